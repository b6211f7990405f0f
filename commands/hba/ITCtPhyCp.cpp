#include "commands/hba/ITCtPhyCp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/hba/HbaLibCommands.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/abi/HxConfigPageRecords.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

const uint8_t kLibPhyReset = 48; // controller command: reset one PHY
const uint8_t kHardReset = 7;
const uint8_t kLinkReset = 6;
const uint8_t kIrLibrary = 16;

// Expected texts of compare linkspeed=0..7: 0 to 3 are SAS texts, 4 to 7 PCIe
// texts, 0 both.
const char* const kExpectedLink[] = {"Link Down", "3.0 Gbps", "6.0 Gbps", "12.0 Gbps",
                                     "2.5 GTps",  "5.0 GTps", "8.0 GTps", "16.0 GTps"};

bool has(KeyValueView& view, uint16_t key) {
    return view.count(key) > 0;
}

int phyAt(KeyValueView& view, int n) {
    KeyValue* option = view.get(TOKEN_OBJ_PHY, static_cast<uint32_t>(n));
    return option ? option->getIntValue() : -1;
}

} // namespace

ITCtPhyCp::ITCtPhyCp() : phyLoop(0), adapter{0, 0, 0}, hasPciePage(false) {}

const char* ITCtPhyCp::GetSASPhyLinkSpeed(uint8_t code) {
    DebugScope scope("ITCtPhyCp::GetSASPhyLinkSpeed", " code=%d", code);
    static const char* const kTexts[] = {"Unknown",  "Phy disabled", "Link Down", "N/A",
                                         "N/A",      "N/A",          "N/A",       "N/A",
                                         "1.5 Gbps", "3.0 Gbps",     "6.0 Gbps",  "12.0 Gbps"};
    return code < sizeof(kTexts) / sizeof(kTexts[0]) ? kTexts[code] : "N/A";
}

const char* ITCtPhyCp::GetPCIePhyLinkRate(uint8_t code) {
    DebugScope scope("ITCtPhyCp::GetPCIePhyLinkRate", " code=%d", code);
    static const char* const kTexts[] = {"Unknown",  "Phy disabled", "2.5 GTps",
                                         "5.0 GTps", "8.0 GTps",     "16.0 GTps"};
    return code < sizeof(kTexts) / sizeof(kTexts[0]) ? kTexts[code] : "N/A";
}

std::string ITCtPhyCp::getLegend() {
    DebugScope scope("ITCtPhyCp::getLegend");
    return "PhyNo-Phy Number |InvalDwdCnt-Invalid dword count |\nRungDispartyErrCnt-Running Disparity count "
           "|LosOfDwrdSynCnt-Loss of dword count |\nPhyResetPrbCnt-Phy reset prob count\n";
}

uint32_t ITCtPhyCp::phyCountOf(const std::vector<uint8_t>& page) {
    DebugScope scope("ITCtPhyCp::phyCountOf");
    return page.size() > HX_IOUNIT0_NUM_PHYS ? page[HX_IOUNIT0_NUM_PHYS] : 0;
}

uint8_t ITCtPhyCp::linkRateOf(const std::vector<uint8_t>& page, uint32_t phy) {
    DebugScope scope("ITCtPhyCp::linkRateOf");
    // A PHY beyond the page's own count or its bytes reads as code 0 ("Unknown").
    const size_t at = HX_IOUNIT0_PHYS + static_cast<size_t>(phy) * HX_IOUNIT0_PHY_SIZE;
    if (phy >= phyCountOf(page) || at + HX_IOUNIT0_PHY_SIZE > page.size())
        return 0;
    return page[at + HX_IOUNIT0_LINK_RATE];
}

// ---- rows -------------------------------------------------------------------

void ITCtPhyCp::crtPhyInfoRow(int phy, const char* sas, const char* pcie) {
    DebugScope scope("ITCtPhyCp::crtPhyInfoRow");
    row.Clear();
    row["PhyNo"] = json::Number(phy);
    row["SAS Link Speed"] = json::String(sas);
    row["PCIe Link Rate"] = json::String(pcie);
    rows.Insert(row);
}

void ITCtPhyCp::crtLinkTestRow(int phy, bool passed) {
    DebugScope scope("ITCtPhyCp::crtLinkTestRow");
    row.Clear();
    row["PhyNo"] = json::Number(phy);
    row["Link_Test"] = json::String(passed ? "Passed" : "Failed");
    rows.Insert(row);
}

void ITCtPhyCp::crtErrorCounterRow(int phy, const uint8_t* page1) {
    DebugScope scope("ITCtPhyCp::crtErrorCounterRow");
    row.Clear();
    row["PhyNo"] = json::Number(phy);
    row["InvldDwrdCount"] = json::Number(static_cast<int32_t>(loadLe32(page1 + HX_PHY1_INVALID_DWORD)));
    row["RungDispartyErrCnt"] =
        json::Number(static_cast<int32_t>(loadLe32(page1 + HX_PHY1_RUNNING_DISPARITY)));
    row["LosOfDwrdSynCnt"] = json::Number(static_cast<int32_t>(loadLe32(page1 + HX_PHY1_LOSS_DWORD_SYNC)));
    row["PhyResetPrbCnt"] = json::Number(static_cast<int32_t>(loadLe32(page1 + HX_PHY1_RESET_PROBLEM)));
    rows.Insert(row);
}

void ITCtPhyCp::crtErrorCounterStatus(int phy, int status, const char* text) {
    DebugScope scope("ITCtPhyCp::crtErrorCounterStatus");
    failureRow["PhyNo"] = json::Number(phy);
    failureRow["Status"] = json::String(status != 0 ? "Failure" : "Success");
    failureRow["ErrCd"] = json::Number(status);
    failureRow["ErrMsg"] = json::String(text);
    failureRows.Insert(failureRow);
}

void ITCtPhyCp::crtPhyOperationRow(int phy, const std::string& operation, int status,
                                   const std::string& text) {
    DebugScope scope("ITCtPhyCp::crtPhyOperationRow");
    if (status != 0) {
        failureRow["PhyNo"] = json::Number(phy);
        failureRow["Operation"] = json::String(operation);
        failureRow["Status"] = json::String("Failed");
        failureRow["ErrMsg"] = json::String(text);
        failureRow["ErrCd"] = json::Number(status);
        failureRows.Insert(failureRow);
        return;
    }
    row.Clear();
    row["PhyNo"] = json::Number(phy);
    if (!operation.empty())
        row["Operation"] = json::String(operation);
    row["Description"] = json::String("Success");
    rows.Insert(row);
}

void ITCtPhyCp::crtDtldStatusForPhy(int phy, int code, const char* text) {
    DebugScope scope("ITCtPhyCp::crtDtldStatusForPhy");
    char name[32];
    snprintf(name, sizeof(name), "/c%d/p%d", getCtrlIndex(), phy);
    json::Object status;
    status["Phy"] = json::String(name);
    status["Status"] = json::String(code != 0 ? "Failure" : "Success");
    status["ErrCd"] = json::Number(code);
    status["ErrMsg"] = json::String(code != 0 ? text : "-");
    detailedStatus->Insert(status);
}

// ---- pages and library commands ---------------------------------------------

int ITCtPhyCp::readUnitPage0(uint8_t extType, uint8_t version, std::vector<uint8_t>* page) {
    DebugScope scope("ITCtPhyCp::readUnitPage0", " extType=0x%x", extType);
    // The unit pages 0 are asked for with byte 1 left 0.
    hba::ConfigPage read = {
        HX_PAGE_ACTION_READ_CURRENT, HX_PAGE_TYPE_EXTENDED, 0, version, extType, 0, 0, 0, 0};
    int status = hba::readSizedPage(adapter.libType, adapter.libCtrlId, read, 67, false, page);
    if (status != 0 && status != -1)
        handleOuput(-1, "Failed to retrieve phy information.");
    return scope.exit(status);
}

int ITCtPhyCp::GetSasIoUnitPage0(std::vector<uint8_t>* page) {
    DebugScope scope("ITCtPhyCp::GetSasIoUnitPage0");
    return scope.exit(readUnitPage0(HX_EXT_PAGE_SAS_IO_UNIT, 5, page));
}

int ITCtPhyCp::GetPcieIoUnitPage0(std::vector<uint8_t>* page) {
    DebugScope scope("ITCtPhyCp::GetPcieIoUnitPage0");
    return scope.exit(readUnitPage0(HX_EXT_PAGE_PCIE_IO_UNIT, 0, page));
}

int ITCtPhyCp::SetPhyState(uint8_t enable, uint8_t phy, std::string* error) {
    DebugScope scope("ITCtPhyCp::SetPhyState", " enable=%d phy=%d", enable, phy);
    std::vector<uint8_t> page;
    hba::ConfigPage read = {
        HX_PAGE_ACTION_READ_CURRENT, HX_PAGE_TYPE_EXTENDED, 1, 9, HX_EXT_PAGE_SAS_IO_UNIT, 0, 0, 0, 1};
    int status = hba::readSizedPage(adapter.libType, adapter.libCtrlId, read, 63, true, &page);
    if (status != 0) {
        *error = "Unable to retrieve Phy Information";
        return scope.exit(status);
    }
    // Only an entry the page holds is changed.
    const size_t at = HX_IOUNIT1_PHYS + static_cast<size_t>(phy) * HX_IOUNIT1_PHY_SIZE;
    if (page.size() <= HX_IOUNIT1_NUM_PHYS || phy >= page[HX_IOUNIT1_NUM_PHYS] ||
        at + HX_IOUNIT1_PHY_SIZE > page.size()) {
        *error = "Invalid phy";
        return scope.exit(-1);
    }
    uint8_t& flags = page[at + HX_IOUNIT1_PHY_FLAGS];
    flags = enable ? static_cast<uint8_t>(flags & ~HX_IOUNIT1_PHY_DISABLED)
                   : static_cast<uint8_t>(flags | HX_IOUNIT1_PHY_DISABLED);
    std::vector<uint8_t> request(HX_CONFIG_PAGE_HEAD + page.size(), 0);
    std::memcpy(request.data() + HX_CONFIG_PAGE_HEAD, page.data(), page.size());
    const uint16_t units = static_cast<uint16_t>(page.size() / 4);
    // The page goes to its non-volatile copy: the libraries carry out no
    // write of the current copy, which would answer success and change nothing.
    hba::ConfigPage write = {HX_PAGE_ACTION_WRITE_NVRAM,
                             HX_PAGE_TYPE_EXTENDED,
                             1,
                             9,
                             HX_EXT_PAGE_SAS_IO_UNIT,
                             static_cast<uint8_t>(units),
                             units,
                             0,
                             1};
    status = hba::sendConfigPage(adapter.libType, adapter.libCtrlId, write, request.data(),
                                 static_cast<uint32_t>(request.size()));
    if (status != 0)
        *error = "Unable to complete Phy operation";
    return scope.exit(status);
}

int ITCtPhyCp::PhyLinkReset(uint8_t hard, uint16_t phy, std::string* error) {
    DebugScope scope("ITCtPhyCp::PhyLinkReset", " hard=%d phy=%d", hard, phy);
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = kLibPhyReset;
    record.ctrlId = adapter.libCtrlId;
    record.cmdParam_1b[0] = hard ? kHardReset : kLinkReset;
    record.cmdParam_1b[1] = static_cast<uint8_t>(phy);
    int status = hba::sendLibRecord(adapter.libType, &record);
    if (status != 0)
        *error = "Reset Phy failed";
    return scope.exit(status);
}

int ITCtPhyCp::GetPhyLinkErrorStat(uint32_t phy) {
    DebugScope scope("ITCtPhyCp::GetPhyLinkErrorStat", " phy=%u", phy);
    std::vector<uint8_t> page;
    hba::ConfigPage read = {
        HX_PAGE_ACTION_READ_CURRENT, HX_PAGE_TYPE_EXTENDED, 1, 1, HX_EXT_PAGE_SAS_PHY, 0, 0, phy, 1};
    int status = hba::readSizedPage(adapter.libType, adapter.libCtrlId, read, 59, false, &page);
    if (status == 0 && page.size() < HX_PHY1_SIZE)
        status = -1; // the page must hold the four counters
    if (status != 0) {
        debugLog(4, "ITCtPhyCp::GetPhyLinkErrorStat - Error reading phy error counters");
        crtErrorCounterStatus(static_cast<int>(phy), status, "error reading phy error counters");
        return scope.exit(status);
    }
    crtErrorCounterRow(static_cast<int>(phy), page.data());
    return scope.exit(0);
}

// ---- operations -------------------------------------------------------------

int ITCtPhyCp::endOperation(int result, const char* member, const char* text, bool legend) {
    DebugScope scope("ITCtPhyCp::endOperation");
    if (!failureRows.Empty())
        *detailedStatus = failureRows;
    if (!rows.Empty()) {
        (*responseObject)[member] = rows;
        if (legend)
            (*responseObject)[json::kLegacyMessage] = json::String(getLegend());
    }
    return scope.exit(handleOuput(result, text));
}

bool ITCtPhyCp::firstPhyValid(KeyValueView& view, int* status) {
    DebugScope scope("ITCtPhyCp::firstPhyValid");
    const int first = phyAt(view, 0);
    if (first >= 0 && static_cast<uint32_t>(first) < phyCountOf(sasPage))
        return true;
    char text[64];
    snprintf(text, sizeof(text), "Invalid PHY Number %d. ", first);
    *status = handleOuput(-1, text);
    return false;
}

int ITCtPhyCp::errorCounters(KeyValueView& view, bool all) {
    DebugScope scope("ITCtPhyCp::errorCounters");
    debugLog(3, "ITCtPhyCp::process - Request for PHY error counters");
    int result = 0;
    if (all) {
        for (uint32_t phy = 0; phy < phyCountOf(sasPage); ++phy)
            result = GetPhyLinkErrorStat(phy) != 0 ? -1 : result;
    } else {
        int status = 0;
        if (!firstPhyValid(view, &status))
            return scope.exit(status);
        for (int n = 0; n < view.count(TOKEN_OBJ_PHY); ++n)
            result = GetPhyLinkErrorStat(static_cast<uint32_t>(phyAt(view, n))) != 0 ? -1 : result;
    }
    return scope.exit(endOperation(result, "Phy Info", "Show Phy Error Counters", true));
}

int ITCtPhyCp::phyOperation(KeyValueView& view, bool all, bool reset) {
    DebugScope scope("ITCtPhyCp::phyOperation");
    const bool hard = has(view, TOKEN_HARD);
    std::string operation;
    uint8_t enable = 1;
    if (reset) {
        operation = hard ? "hard reset" : "reset";
    } else {
        operation = view.get(TOKEN_STATE, 0)->getValue();
        enable = operation == "off" ? 0 : 1;
    }
    std::vector<int> phys;
    if (all) {
        for (phyLoop = 0; phyLoop < phyCountOf(sasPage); ++phyLoop)
            phys.push_back(static_cast<int>(phyLoop));
    } else {
        int status = 0;
        if (!firstPhyValid(view, &status))
            return scope.exit(status);
        for (int n = 0; n < view.count(TOKEN_OBJ_PHY); ++n)
            phys.push_back(phyAt(view, n));
    }
    int result = 0;
    for (int phy : phys) {
        std::string error;
        int status = reset ? PhyLinkReset(hard ? 1 : 0, static_cast<uint16_t>(phy), &error)
                           : SetPhyState(enable, static_cast<uint8_t>(phy), &error);
        if (status != 0)
            result = -1;
        crtPhyOperationRow(phy, operation, status, error);
    }
    return scope.exit(endOperation(result, "Phy Info", reset ? "Reset Phy" : "Set Phy state", false));
}

int ITCtPhyCp::showPhys(KeyValueView& view, bool all) {
    DebugScope scope("ITCtPhyCp::showPhys");
    const uint32_t total = std::max(phyCountOf(sasPage), hasPciePage ? phyCountOf(pciePage) : 0u);
    std::vector<int> phys;
    if (all) {
        for (uint32_t phy = 0; phy < total; ++phy)
            phys.push_back(static_cast<int>(phy));
    } else {
        for (int n = 0; n < view.count(TOKEN_OBJ_PHY); ++n)
            phys.push_back(phyAt(view, n));
    }
    int result = 0;
    for (int phy : phys) {
        if (phy < 0 || static_cast<uint32_t>(phy) >= total) {
            crtDtldStatusForPhy(phy, -1, "Invalid phy");
            result = -1;
            continue;
        }
        const char* sas = GetSASPhyLinkSpeed(static_cast<uint8_t>(linkRateOf(sasPage, phy) >> 4));
        const char* pcie = "N/A";
        if (hasPciePage) {
            pcie = GetPCIePhyLinkRate(static_cast<uint8_t>(linkRateOf(pciePage, phy) & 0x0F));
            const bool bothUnknown = !strcmp(sas, "Unknown") && !strcmp(pcie, "Unknown");
            if (!bothUnknown && !strcmp(sas, "Unknown"))
                sas = "N/A";
            if (!bothUnknown && !strcmp(pcie, "Unknown"))
                pcie = "N/A";
        }
        if (!all)
            crtDtldStatusForPhy(phy, 0, "Sucess");
        crtPhyInfoRow(phy, sas, pcie);
    }
    debugLog(3, "Exiting ITCtPhyCp::process");
    return scope.exit(endOperation(result, "Test Link State", "", false));
}

int ITCtPhyCp::comparePhys(KeyValueView& view, bool all) {
    DebugScope scope("ITCtPhyCp::comparePhys");
    debugLog(3, "ITCtPhyCp::process - Compare linkspeed test");
    if (all) {
        debugLog(1, "ITCtPhyCp::process - Comparing phy all is not supported");
        return scope.exit(handleOuput(-1, "Unsupported Command."));
    }
    const uint8_t state = static_cast<uint8_t>(view.get(TOKEN_PHY_LINK_SPEED, 0)->getIntValue());
    debugLog(3, "ITCtPhyCp::process - Linkstate:%d", state);
    if (state > 7) {
        debugLog(1, "ITCtPhyCp::process - Incorrect link state provided. Link test failed.");
        return scope.exit(handleOuput(-1, "Test Link State Failed."));
    }
    const char* expected = kExpectedLink[state];
    debugLog(3, "ITCtPhyCp::process - actualLinkRate:%s", expected);
    const uint32_t total = std::max(phyCountOf(sasPage), hasPciePage ? phyCountOf(pciePage) : 0u);
    debugLog(3, "ITCtPhyCp::process - UserPhyCount:%d", view.count(TOKEN_OBJ_PHY));
    int result = 0;
    for (int n = 0; n < view.count(TOKEN_OBJ_PHY); ++n) {
        const int phy = phyAt(view, n);
        if (phy < 0 || static_cast<uint32_t>(phy) >= total) {
            crtDtldStatusForPhy(phy, -1, "Invalid phy");
            result = -1;
            continue;
        }
        debugLog(3, "ITCtPhyCp::process - phyNum:%d", phy);
        bool passed = false;
        if (state <= 3) {
            const uint8_t code = static_cast<uint8_t>(linkRateOf(sasPage, phy) >> 4);
            const char* sas = GetSASPhyLinkSpeed(code);
            debugLog(3, "ITCtPhyCp::process - sasLogicalLinkSpeed:%d", code);
            debugLog(3, "ITCtPhyCp::process - sasPhyLinkSpeed:%s", sas);
            passed = !strcmp(sas, expected);
            debugLog(3, "ITCtPhyCp::process - SAS Test - phyLinkTest:%d", passed ? 1 : 0);
        }
        if ((state == 0 || state >= 4) && hasPciePage) {
            const uint8_t code = static_cast<uint8_t>(linkRateOf(pciePage, phy) & 0x0F);
            const char* pcie = GetPCIePhyLinkRate(code);
            debugLog(3, "ITCtPhyCp::process - pcieLogicalLinkRate:%d", code);
            debugLog(3, "ITCtPhyCp::process - pciePhyLinkRate:%s", pcie);
            passed = !strcmp(pcie, expected); // the PCIe comparison decides
            debugLog(3, "ITCtPhyCp::process - PCIe Test - phyLinkTest:%d", passed ? 1 : 0);
        }
        crtDtldStatusForPhy(phy, 0, "Success");
        crtLinkTestRow(phy, passed);
    }
    debugLog(3, "Exiting ITCtPhyCp::process");
    return scope.exit(endOperation(result, "Test Link State", "", false));
}

int ITCtPhyCp::process(CommandContext& context) {
    DebugScope scope("ITCtPhyCp::process");
    phyLoop = 0;
    KeyValueView& view = context.options;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    KeyValue* first = view.get(TOKEN_OBJ_PHY, 0);
    const bool all = first && first->getIntValue() == TOKEN_OBJ_ALL;
    if (has(view, TOKEN_PHY_LINK_SPEED) && !has(view, TOKEN_COMPARE))
        return scope.exit(handleOuput(-1, "Un-supported command"));

    debugLog(3, "ITCtPhyCp::process - Getting SASIOUnitPage0 ...");
    int status = GetSasIoUnitPage0(&sasPage);
    debugLog(3, "ITCtPhyCp::process - Getting SASIOUnitPage0 retCode:%d", status);
    if (status != 0)
        return scope.exit(handleOuput(status, "Unable to retrieve SAS Phy information"));
    hasPciePage = adapter.libType != kIrLibrary;
    if (hasPciePage) {
        debugLog(3, "ITCtPhyCp::process - Getting PCIE IOUnitPage0");
        status = GetPcieIoUnitPage0(&pciePage);
        debugLog(3, "ITCtPhyCp::process - Getting PCIE IOUnitPage0 retCode:%d", status);
        if (status != 0)
            return scope.exit(handleOuput(status, "Unable to retrieve PCIe Phy information"));
        debugLog(3, "ITCtPhyCp::process - pSasIounitPage0->NumPhys:%d pcieIounitPage0->NumPhys:%d",
                 phyCountOf(sasPage), phyCountOf(pciePage));
    } else {
        debugLog(3, "ITCtPhyCp::process - pSasIounitPage0->NumPhys:%d", phyCountOf(sasPage));
    }
    debugLog(3, "ITCtPhyCp::process - Total phys:%d",
             std::max(phyCountOf(sasPage), hasPciePage ? phyCountOf(pciePage) : 0u));

    if (has(view, TOKEN_PHY_ERROR_COUNTERS))
        return scope.exit(errorCounters(view, all));
    if (has(view, TOKEN_STATE))
        return scope.exit(phyOperation(view, all, false));
    if (has(view, TOKEN_RESET) || has(view, TOKEN_HARD))
        return scope.exit(phyOperation(view, all, true));
    if (has(view, TOKEN_ALL))
        return scope.exit(handleOuput(-1, "Un-supported command"));
    if (has(view, TOKEN_PHY_SHOW))
        return scope.exit(showPhys(view, all));
    if (has(view, TOKEN_COMPARE))
        return scope.exit(comparePhys(view, all));
    return scope.exit(endOperation(0, "Test Link State", "", false));
}
