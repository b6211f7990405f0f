#include "commands/hba/ITStCtPrCp.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/ParseResults.h"
#include "commands/hba/HbaLibCommands.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/abi/HxConfigPageRecords.h"

namespace {

const uint32_t kOperationFailed = 0x36113; // "Adapter %d: Operation failed.\n"
const size_t kFixedFieldLimit = 18;        // assembly and tracer numbers of this length or more are refused

bool has(KeyValueView& view, uint16_t key) {
    return view.count(key) > 0;
}

std::string valueOf(KeyValueView& view, uint16_t key) {
    KeyValue* option = view.get(key, 0);
    return option ? option->getValue() : std::string();
}

bool isHexAddress(const std::string& text) {
    return text.size() == 16 &&
           std::all_of(text.begin(), text.end(), [](char c) { return hba::hexDigitValue(c, 16) != 255; });
}

hba::ConfigPage mfgRequest(uint8_t action, uint8_t number, uint8_t units) {
    return {action, HX_PAGE_TYPE_MANUFACTURING, number, 0, 0, units, 0, 0, 1};
}

} // namespace

ITStCtPrCp::ITStCtPrCp() : adapter{0, 0, 0}, adapterIndex(0), splitAddress(0), deviceName(0), methodPort(0) {}

bool ITStCtPrCp::ConvertHex(const char* text, uint32_t* low, uint32_t* high) {
    DebugScope scope("ITStCtPrCp::ConvertHex");
    if (!text || !low || !high)
        return false;
    const char* digits = text;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        digits += 2;
    const size_t n = strcspn(text, " ");
    const char* end = text + n;
    if (n > 16 || digits > end)
        return false;
    if (n <= 8)
        return hba::hexWord(digits, end, low);
    const char* split = std::min(digits + 8, end);
    return hba::hexWord(digits, split, high) && hba::hexWord(split, end, low);
}

int ITStCtPrCp::ComparePageData(const uint8_t* a, const uint8_t* b, uint32_t count) {
    DebugScope scope("ITStCtPrCp::ComparePageData");
    return count == 0 || std::memcmp(a, b, count) == 0 ? 1 : 0;
}

void ITStCtPrCp::fillPropertyRow(int status, const char* name, const std::string& text) {
    DebugScope scope("ITStCtPrCp::fillPropertyRow");
    json::Object row;
    if (status == 0) {
        row["Ctrl_Prop"] = json::String(name);
        row["Value"] = json::String(text);
    } else {
        row["Ctrl"] = json::Number(getCtrlIndex());
        row["Status"] = json::String("Failed");
        row["Ctrl_Prop"] = json::String(name);
        row["Value"] = json::String("-");
        row["ErrMsg"] = json::String(text);
        row["ErrCd"] = json::Number(status);
    }
    detailedStatus->Insert(row);
}

int ITStCtPrCp::SetManufacturingPage0(KeyValueView& view) {
    DebugScope scope("ITStCtPrCp::SetManufacturingPage0");
    std::vector<uint8_t> request(HX_CONFIG_PAGE_HEAD + HX_MFG0_SIZE, 0);
    int status = hba::sendConfigPage(adapter.libType, adapter.libCtrlId,
                                     mfgRequest(HX_PAGE_ACTION_READ_NVRAM, 0, HX_MFG0_SIZE / 4),
                                     request.data(), static_cast<uint32_t>(request.size()));
    if (status != 0) {
        CtMessage::print(kOperationFailed, adapterIndex);
        return scope.exit(-1);
    }
    uint8_t* page = request.data() + HX_CONFIG_PAGE_HEAD;
    const bool assembly = has(view, TOKEN_ASSEMBLYNUMBER);
    if (assembly || has(view, TOKEN_TRACERNUMBER)) {
        const std::string value = valueOf(view, assembly ? TOKEN_ASSEMBLYNUMBER : TOKEN_TRACERNUMBER);
        if (value.size() >= kFixedFieldLimit) {
            handleOuput(-1, assembly ? "Invalid Assembly Number. \n" : "Invalid Tracer Number. \n");
            return scope.exit(-1);
        }
        // The field holds 16 characters; a shorter value is padded with zeros.
        uint8_t field[HX_MFG0_TEXT];
        std::memset(field, 0, sizeof(field));
        std::memcpy(field, value.data(), std::min<size_t>(value.size(), sizeof(field)));
        std::memcpy(page + (assembly ? HX_MFG0_ASSEMBLY : HX_MFG0_TRACER), field, sizeof(field));
    }
    const uint8_t units = std::min<uint8_t>(page[1], HX_MFG0_SIZE / 4);
    status = hba::sendConfigPage(adapter.libType, adapter.libCtrlId,
                                 mfgRequest(HX_PAGE_ACTION_WRITE_NVRAM, 0, units), request.data(),
                                 static_cast<uint32_t>(request.size()));
    if (status != 0) {
        CtMessage::print(kOperationFailed, adapterIndex);
        return scope.exit(-1);
    }
    return scope.exit(0);
}

int ITStCtPrCp::SetManufacturingPage2(uint32_t* updated) {
    DebugScope scope("ITStCtPrCp::SetManufacturingPage2");
    *updated = 0;
    uint8_t header[HX_CONFIG_PAGE_HEAD + 4];
    std::memset(header, 0, sizeof(header));
    if (hba::sendConfigPage(adapter.libType, adapter.libCtrlId, mfgRequest(HX_PAGE_ACTION_HEADER, 2, 1),
                            header, sizeof(header)) != 0)
        return scope.exit(-1);
    const uint8_t units = header[HX_CONFIG_PAGE_HEAD + 1];
    if (units == 0)
        return scope.exit(0);
    const uint32_t size = HX_CONFIG_PAGE_HEAD + 4u * units;
    std::vector<uint8_t> current(size, 0), nvram(size, 0);
    if (hba::sendConfigPage(adapter.libType, adapter.libCtrlId,
                            mfgRequest(HX_PAGE_ACTION_READ_CURRENT, 2, units), current.data(), size) != 0 ||
        hba::sendConfigPage(adapter.libType, adapter.libCtrlId,
                            mfgRequest(HX_PAGE_ACTION_READ_NVRAM, 2, units), nvram.data(), size) != 0)
        return scope.exit(-1);
    if (ComparePageData(current.data() + HX_CONFIG_PAGE_HEAD, nvram.data() + HX_CONFIG_PAGE_HEAD, 4u * units))
        return scope.exit(0);
    int status = hba::sendConfigPage(adapter.libType, adapter.libCtrlId,
                                     mfgRequest(HX_PAGE_ACTION_WRITE_NVRAM, 2, units), nvram.data(), size);
    if (status == 0)
        *updated = 1;
    return scope.exit(status);
}

std::string ITStCtPrCp::getSASaddress(KeyValueView& view) {
    DebugScope scope("ITStCtPrCp::getSASaddress");
    if (splitAddress)
        return valueOf(view, TOKEN_SASADDHI).substr(0, 7) + valueOf(view, TOKEN_SASADDLOW).substr(0, 9);
    return valueOf(view, TOKEN_SASADD);
}

int ITStCtPrCp::SetManufacturingPage5(KeyValueView& view) {
    DebugScope scope("ITStCtPrCp::SetManufacturingPage5");
    std::vector<uint8_t> page;
    if (hba::readSizedPage(adapter.libType, adapter.libCtrlId, mfgRequest(HX_PAGE_ACTION_READ_NVRAM, 5, 0),
                           67, false, &page) != 0)
        return scope.exit(-1);
    std::vector<uint8_t> unit1;
    if (methodPort) {
        int status = hba::GetSasIoUnit1(adapter.libType, adapter.libCtrlId, &unit1);
        if (status != 0)
            return scope.exit(handleOuput(status, "Failed to get GetSasIoUnit1"));
    }
    const std::string address = getSASaddress(view);
    uint32_t base = 0, high = 0;
    // Only the sixteen digits of a whole address are taken: anything else
    // would program addresses the user did not give.
    if (!isHexAddress(address) || !ConvertHex(address.c_str(), &base, &high))
        return scope.exit(handleOuput(-1, "Invalid SAS Address"));

    // The entries used lie within the pages as read.
    uint32_t phys = page.size() > HX_MFG5_NUM_PHYS ? page[HX_MFG5_NUM_PHYS] : 0;
    const uint32_t held =
        page.size() > HX_MFG5_PHYS ? static_cast<uint32_t>(page.size() - HX_MFG5_PHYS) / 16 : 0;
    if (phys > held) {
        debugLog(1, "ITStCtPrCp::SetManufacturingPage5 - %u PHYs claimed, %u held", phys, held);
        phys = held;
    }
    if (methodPort && unit1.size() < HX_IOUNIT1_PHYS + static_cast<size_t>(phys) * HX_IOUNIT1_PHY_SIZE)
        return scope.exit(handleOuput(-1, "Failed to get GetSasIoUnit1"));
    for (uint32_t i = 0; i < phys; ++i) {
        uint8_t* entry = page.data() + HX_MFG5_PHYS + HX_MFG5_PHY_SIZE * i;
        if (deviceName) {
            hba::putU64(entry + HX_MFG5_DEVICE_NAME, (static_cast<uint64_t>(high) << 32) | base);
        } else if (methodPort) {
            const uint32_t low = base + unit1[HX_IOUNIT1_PHYS + HX_IOUNIT1_PHY_SIZE * i + HX_IOUNIT1_PORT];
            hba::putU64(entry + HX_MFG5_WWID, (static_cast<uint64_t>(high) << 32) | low);
            continue;
        } else {
            hba::putU64(entry + HX_MFG5_WWID, (static_cast<uint64_t>(high) << 32) | (base + i));
        }
        // Past the low word's last value the high word steps within its low four bits.
        if (base + i == 0xFFFFFFFFu)
            high = (high & 0xF) != 0xF ? high + 1 : high & ~0xFu;
    }

    std::vector<uint8_t> request(HX_CONFIG_PAGE_HEAD + page.size(), 0);
    std::memcpy(request.data() + HX_CONFIG_PAGE_HEAD, page.data(), page.size());
    int status =
        hba::sendConfigPage(adapter.libType, adapter.libCtrlId,
                            mfgRequest(HX_PAGE_ACTION_WRITE_NVRAM, 5, static_cast<uint8_t>(page.size() / 4)),
                            request.data(), static_cast<uint32_t>(request.size()));
    if (status != 0)
        return scope.exit(status);
    // The new addresses take effect with a reset of the adapter, sent at once.
    status = hba::qvResetCtrl(adapter.libType, adapter.libCtrlId);
    if (status != 0) {
        handleOuput(status, "Reset Controller failed.");
        return scope.exit(-1);
    }
    return scope.exit(0);
}

int ITStCtPrCp::setSasAddress(KeyValueView& view) {
    DebugScope scope("ITStCtPrCp::setSasAddress");
    methodPort = 0;
    if (has(view, TOKEN_DEVICENAME))
        deviceName = 1;
    else if (has(view, TOKEN_METHODPORT))
        methodPort = 1;
    std::string address;
    if (has(view, TOKEN_SASADDHI)) {
        splitAddress = 1;
        if (valueOf(view, TOKEN_SASADDHI).size() != 7)
            return scope.exit(handleOuput(-1, "Partial SAS Address should be 7 hex digits only\n"));
        address = getSASaddress(view);
    } else {
        address = valueOf(view, TOKEN_SASADD);
        if (address.size() != 16)
            return scope.exit(handleOuput(-1, "Invalid SAS Address \n"));
    }
    int status = SetManufacturingPage5(view);
    if (status != 0) {
        fillPropertyRow(status, "SAS Address", "Failed to programmed SAS Address ");
        return scope.exit(status);
    }
    fillPropertyRow(0, "SAS Address", address);
    return scope.exit(0);
}

int ITStCtPrCp::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("ITStCtPrCp::process");
    KeyValueView& view = context.options;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    adapterIndex = controller->getController()->getControllerId()->getIndex();
    splitAddress = deviceName = methodPort = 0;

    const bool assembly = has(view, TOKEN_ASSEMBLYNUMBER);
    if (assembly || has(view, TOKEN_TRACERNUMBER)) {
        const uint16_t key = assembly ? TOKEN_ASSEMBLYNUMBER : TOKEN_TRACERNUMBER;
        const char* name = assembly ? "Assembly Number" : "Tracer Number";
        if (SetManufacturingPage0(view) != 0) {
            fillPropertyRow(-1, name,
                            assembly ? "Failed to programmed Assembly Number"
                                     : "Failed to programmed Tracer Number ");
            return scope.exit(-1);
        }
        fillPropertyRow(0, name, valueOf(view, key));
    } else if (has(view, TOKEN_SBR)) {
        uint32_t updated = 0;
        int status = SetManufacturingPage2(&updated);
        if (status != 0) {
            fillPropertyRow(status, "SBR", "Failed to update the SBR.");
            return scope.exit(status);
        }
        fillPropertyRow(0, "SBR",
                        updated ? "SBR has been updated.Please reset the adapter."
                                : "SBR update is not required.");
    } else if (has(view, TOKEN_SASADD) || has(view, TOKEN_SASADDHI)) {
        int status = setSasAddress(view);
        if (status != 0)
            return scope.exit(status);
    }
    (*responseObject)["Controller Properties"] = *detailedStatus;
    handleOuput(0, "");
    return scope.exit(0);
}
