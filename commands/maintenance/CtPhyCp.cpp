#include "commands/maintenance/CtPhyCp.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/maintenance/MaintenanceReply.h"
#include "dispatch/FirmwareCommand.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/DcmdOpcodes.h"

namespace {

const char* kInvalidPhy = "Either PhyNo is Invalid or Exceeded Max phys per controller";
const char* kInvalidSpeed = "Phy-Link-Speed can have only 5 values(0,1.5,3,6 and 12)";
const uint32_t kCtrlInfoSize = sizeof(HX_CTRL_INFO);
// SAS PHY page 1: the four error counters from byte 12.
const size_t kInvalidDword = 12, kDisparity = 16, kLossOfSync = 20, kResetProblem = 24;

} // namespace

CtPhyCp::CtPhyCp()
    : record(), recordPhys(0), ctrlIndex(0), options(nullptr), allPhys(false), showAll(false) {}

std::string CtPhyCp::normaliseLinkSpeed(const std::string& value) {
    DebugScope scope("CtPhyCp::normaliseLinkSpeed");
    size_t point = value.find('.');
    if (point == std::string::npos)
        return value + ".0";
    // One digit after the point, then nothing or a zero.
    if (point + 1 >= value.size())
        return "Not_Valid";
    if (point + 2 < value.size() && value[point + 2] != '0')
        return "Not_Valid";
    return value.substr(0, point + 2);
}

int CtPhyCp::linkSpeedCode(const std::string& normalised) {
    DebugScope scope("CtPhyCp::linkSpeedCode");
    static const struct {
        const char* text;
        int code;
    } kSpeeds[] = {{"0.0", 0}, {"1.5", 1}, {"3.0", 2}, {"6.0", 4}, {"12.0", 8}};
    for (const auto& speed : kSpeeds) {
        if (normalised == speed.text)
            return speed.code;
    }
    return -1;
}

const char* CtPhyCp::linkSpeedText(uint32_t code) {
    DebugScope scope("CtPhyCp::linkSpeedText");
    switch (code) {
    case 0:
        return "No limit ";
    case 1:
        return "1.5Gb/s ";
    case 2:
        return "3.0Gb/s ";
    case 4:
        return "6.0Gb/s ";
    case 8:
        return "12.0Gb/s ";
    default:
        return "Not In Range ";
    }
}

const char* CtPhyCp::deviceTypeText(uint32_t bits) {
    DebugScope scope("CtPhyCp::deviceTypeText");
    static const char* const kTypes[] = {nullptr, "End Device", "Edge Expander", "Fanout Expander"};
    uint32_t type = bits & 0x7;
    if (type >= 1 && type <= 3)
        return kTypes[type];
    static const char* const kFlags[] = {"SATA Device", "SMP Initiator", "STP Initiator", "SSP Initiator",
                                         "SMP Target",  "STP Target",    "SSP Target"};
    for (uint32_t bit = 3; bit <= 9; ++bit) {
        if (bits & (1u << bit))
            return kFlags[bit - 3];
    }
    return "-";
}

int CtPhyCp::fail(int status, const char* text) {
    DebugScope scope("CtPhyCp::fail");
    return scope.exit(handleOuput(status, text));
}

Adapter* CtPhyCp::findAdapter(const CommandContext& context, int* status) {
    DebugScope scope("CtPhyCp::findAdapter");
    maintenance::Target target = maintenance::findAdapter(context);
    if (!target.manager) {
        *status = fail(-1, "Memory Allocation Failed");
        return nullptr;
    }
    if (!target.adapter)
        *status = fail(-1, "Failed to communicate with the controller");
    return target.adapter;
}

void CtPhyCp::fillPhyInfoRow(uint32_t phy, const HX_SAS_PHY_CONNECTION& entry) {
    DebugScope scope("CtPhyCp::fillPhyInfoRow", " phy=%u", phy);
    char address[80] = {};
    uint64_t sasAddress = static_cast<uint64_t>(entry.second) << 32 | entry.first;
    snprintf(address, sizeof(address), "0x%.16" PRIX64, sasAddress);
    uint32_t bits = entry.portWord;
    json::Object row;
    row["PhyNo"] = json::Number(phy);
    row["SAS_Addr"] = json::String(address);
    row["Phy_Identifier"] = json::Number(entry.reserved08[0]);
    row["Link_Speed"] = json::String(linkSpeedText((bits >> 18) & 0x3F));
    row["Device_Type "] = json::String(deviceTypeText(bits));
    row["Port"] = json::Number((bits >> 11) & 0x3F);
    row["Port_valid"] = json::Number((bits >> 17) & 1);
    row["Description"] = json::String("-");
    rows.Insert(row);
}

void CtPhyCp::fillLinkSpeedRow(int status, uint32_t phy, const std::string& speed, const std::string& text) {
    DebugScope scope("CtPhyCp::fillLinkSpeedRow", " phy=%u", phy);
    json::Object row;
    if (status == 0) {
        row["Phy No"] = json::Number(phy);
        row["LinkSpeed"] = json::String(speed);
        row["Description"] = json::String("-");
        rows.Insert(row);
        return;
    }
    row["Ctrl"] = json::Number(ctrlIndex);
    row["Status"] = json::String("Failed");
    row["Phy No"] = json::Number(phy);
    row["LinkSpeed"] = json::String(speed);
    row["ErrMsg"] = json::String(text);
    row["ErrCd"] = json::Number(status);
    failures.Insert(row);
}

int CtPhyCp::buildPhyList(Adapter* adapter, std::vector<uint32_t>* phys) {
    DebugScope scope("CtPhyCp::buildPhyList");
    if (allPhys) {
        uint32_t count = 0;
        int status = static_cast<int>(adapter->getPhyCount(&count));
        if (status != 0)
            return scope.exit(fail(status, "Failed to get Phy count"));
        debugLog(4, "CtPhyCp::handleSetCommand - Phy count:%u", count);
        // Only the entries of this command's own record are shown.
        if (count > recordPhys)
            count = recordPhys;
        for (uint32_t phy = 0; phy < count; ++phy)
            phys->push_back(phy);
        return scope.exit(0);
    }
    int named = options.count(TOKEN_OBJ_PHY);
    for (int i = 0; i < named; ++i) {
        KeyValue* option = options.get(TOKEN_OBJ_PHY, static_cast<uint32_t>(i));
        int64_t phy = option ? option->getLongValue() : -1;
        if (named > static_cast<int>(hxsas::kMaxPhys) || phy < 0 || phy >= recordPhys)
            return scope.exit(fail(-1, kInvalidPhy));
        phys->push_back(static_cast<uint32_t>(phy));
    }
    return scope.exit(0);
}

void CtPhyCp::addErrorCounterRows(Adapter* adapter, const std::vector<uint32_t>& phys) {
    DebugScope scope("CtPhyCp::addErrorCounterRows");
    uint8_t pageModel = 0;
    adapter->isGen2Card(&pageModel);
    for (uint32_t phy : phys) {
        uint8_t disabled = 0;
        if (adapter->isPhyDisable(phy, &disabled) != 0 || disabled)
            continue;
        uint8_t page[hxsas::kPhyPageSize] = {};
        uint32_t status =
            pageModel ? adapter->getConfigPageInfoMPI2(phy, page) : adapter->getConfigPageInfo(phy, page);
        if (status != 0)
            continue;
        ByteReader counters(page, sizeof(page));
        json::Object row;
        row["Phy_No"] = json::Number(phy);
        row["Invld_Dwrd_Cnt"] = json::Number(counters.u32(kInvalidDword));
        row["Dis_Prt_Err_Cnt"] = json::Number(counters.u32(kDisparity));
        row["Ls_Dwrd_Syn_Cnt"] = json::Number(counters.u32(kLossOfSync));
        row["Phy_Rst_Prbl_Cnt"] = json::Number(counters.u32(kResetProblem));
        rows.Insert(row);
    }
    if (rows.Empty())
        return;
    (*responseObject)["Phy Error Counters"] = rows;
    (*responseObject)["Legacy Message"] = json::String(
        "Invld_Dwrd_Cnt=Invalid DWord Count|\nDis_Prt_Err_Cnt=Running Disparity Error Count|\n"
        "Ls_Dwrd_Syn_Cnt=Loss of DWord Synch Count|\nPhy_Rst_Prbl_Cnt=Phy Reset problem Count|\n");
    rows.Clear();
}

int CtPhyCp::handleShowCommand(const CommandContext& context) {
    DebugScope scope("CtPhyCp::handleShowCommand");
    int status = 0;
    Adapter* adapter = findAdapter(context, &status);
    if (!adapter)
        return scope.exit(status);
    std::vector<uint32_t> phys;
    status = buildPhyList(adapter, &phys);
    if (status != 0)
        return scope.exit(status);
    for (uint32_t phy : phys)
        fillPhyInfoRow(phy, record.phys[phy]);
    if (!rows.Empty())
        (*responseObject)["PhyInfo"] = rows;
    rows.Clear();
    if (showAll)
        addErrorCounterRows(adapter, phys);
    return scope.exit(0);
}

int CtPhyCp::handleSetCommand(const CommandContext& context) {
    DebugScope scope("CtPhyCp::handleSetCommand");
    CpController* controller = context.wrapper;
    int status = 0;
    Adapter* adapter = findAdapter(context, &status);
    if (!adapter)
        return scope.exit(status);
    int code = linkSpeedCode(linkSpeed);
    if (code < 0)
        return scope.exit(fail(-1, kInvalidSpeed));
    std::unique_ptr<uint8_t[]> info(new (std::nothrow) uint8_t[kCtrlInfoSize]());
    if (!info)
        return scope.exit(fail(-1, "Failed to get controller information"));
    status = fwcommand::sendDcmd(controller, HX_DCMD_CTRL_GET_INFO, 0, 0, 0, info.get(), kCtrlInfoSize);
    if (status != 0)
        return scope.exit(fail(status, "Failed to get controller information"));
    const hxrec::Bit sas12g = hxinfo::deviceInterface_sas12g;
    if (code == 8 && !(info[sas12g.byte] & (1u << sas12g.bit)))
        return scope.exit(fail(-1, "Requested Phy-Link-Speed is not supported on this controller"));
    std::vector<uint32_t> phys;
    status = buildPhyList(adapter, &phys);
    if (status != 0)
        return scope.exit(status);
    // Every PHY is sent; the command fails when any of them failed.
    const std::string shown = linkSpeed + "Gb/s";
    for (uint32_t phy : phys) {
        debugLog(4,
                 "CtPhyCp::handleSetCommand - Issuing HX_DCMD_SAS_CONFIG_SET_LINK_SPEED DCMD - Phy number:%u "
                 "Phy Link speed:%d",
                 phy, code);
        int result = fwcommand::sendDcmd(controller, HX_DCMD_SAS_CONFIG_SET_LINK_SPEED,
                                         (phy & 0xFF) | static_cast<uint32_t>(code) << 8, 0, 0, nullptr, 0);
        std::string text;
        if (result != 0) {
            text = getfwerrordescription(result);
            if (text.empty())
                text = "Set link speed failed";
            status = result;
        }
        fillLinkSpeedRow(result, phy, shown, text);
    }
    return scope.exit(status);
}

int CtPhyCp::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("CtPhyCp::process");
    ctrlIndex = getCtrlIndex();
    options = context.options;
    uint16_t verb = context.command.getTokenId();

    debugLog(4, "CtPhyCp::process - Issuing HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS DCMD");
    std::memset(&record, 0, sizeof(record));
    uint32_t moved = 0;
    int status = fwcommand::sendDcmd(controller, HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, 0, 0, 0, &record,
                                     sizeof(record), &moved);
    if (status != 0)
        return scope.exit(fail(status, "Failed to get phy information !!"));
    // The PHYs the count names, the record holds and the read filled.
    const size_t kEntries = offsetof(HX_SAS_PHY_CONNECTIONS, phys);
    uint32_t filled =
        moved > kEntries ? static_cast<uint32_t>((moved - kEntries) / sizeof(HX_SAS_PHY_CONNECTION)) : 0;
    recordPhys = record.count < filled ? record.count : filled;
    if (options.count(TOKEN_PHY_ERROR_COUNTERS) || options.count(TOKEN_STATE) || options.count(TOKEN_RESET) ||
        options.count(TOKEN_HARD))
        return scope.exit(fail(-1, "Un-supported command"));
    KeyValue* first = options.get(TOKEN_OBJ_PHY, 0);
    allPhys = first && first->getIntValue() == TOKEN_OBJ_ALL;
    showAll = options.count(TOKEN_ALL) > 0;
    KeyValue* speed = options.get(TOKEN_PHY_LINK_SPEED, 0);
    linkSpeed = speed ? normaliseLinkSpeed(speed->getValue()) : "";

    std::string text;
    if (verb == TOKEN_SET) {
        status = handleSetCommand(context);
        debugLog(4, "CtPhyCp::process - handleSetCommand retCode:%d", status);
        if (!failures.Empty())
            *detailedStatus = failures;
        if (!rows.Empty()) {
            (*responseObject)["Phy Info"] = rows;
            text = "System reboot required";
        }
    } else if (verb == TOKEN_COMPARE) {
        status = -1;
        text = "Unsupported command";
    } else if (verb == TOKEN_SHOW) {
        status = handleShowCommand(context);
        debugLog(4, "CtPhyCp::process - handleShowCommand retCode:%d", status);
    }
    options = KeyValueView(nullptr);
    return scope.exit(handleOuput(status, text));
}
