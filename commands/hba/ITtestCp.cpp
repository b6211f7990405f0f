#include "commands/hba/ITtestCp.h"

#include <cstring>
#include <memory>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

namespace {

enum : uint32_t {
    kSubVendorId = 4,
    kSubDeviceId = 6,
    kProductIdAt = 34,
};

} // namespace

int ITtestCp::parseHexValue(const char* text, uint64_t* value) {
    DebugScope scope("ITtestCp::parseHexValue");
    *value = 0;
    for (int i = 0; text && text[i]; ++i) {
        if (i == 16)
            return scope.exit(1);
        char c = text[i];
        if (c == 'x')
            continue;
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
        if (digit < 0)
            return scope.exit(1);
        *value = *value * 16 + static_cast<uint64_t>(digit);
    }
    return scope.exit(0);
}

void ITtestCp::compareComponent(const uint8_t* info, int infoStatus, const std::string& given,
                                const char* prefix, const char* what) {
    DebugScope scope("ITtestCp::compareComponent", " %s", what);
    std::string running;
    // A version that could not be read matches nothing.
    const char* version = infoStatus == 0 ? hba::componentVersion(info, prefix) : nullptr;
    if (version)
        running.assign(version, strnlen(version, hba::kComponentTextRoom));
    bool found = version != nullptr;
    std::string text = what;
    if (found && running == given)
        handleOuput(0, text + " Version check SUCCESSFUL.");
    else
        handleOuput(-1, text + " Version check FAILED.");
}

void ITtestCp::compareSsid(const uint8_t* info, int infoStatus, const std::string& given) {
    DebugScope scope("ITtestCp::compareSsid");
    // strtok rules: empty parts between separators are skipped.
    std::string parts[2];
    int found = 0;
    size_t from = 0;
    while (found < 2 && from < given.size()) {
        size_t colon = given.find(':', from);
        size_t end = colon == std::string::npos ? given.size() : colon;
        if (end > from)
            parts[found++] = given.substr(from, end - from);
        from = end + 1;
    }
    uint64_t vendor = 0, device = 0;
    if (found > 0)
        parseHexValue(parts[0].c_str(), &vendor);
    if (found > 1)
        parseHexValue(parts[1].c_str(), &device);
    bool match =
        infoStatus == 0 && vendor == loadLe16(info + kSubVendorId) && device == loadLe16(info + kSubDeviceId);
    if (match)
        handleOuput(0, "Current adapter verified for SSVID:SSDID.");
    else
        handleOuput(-1, "SSVID:SSDID Version check Failed");
}

int ITtestCp::compareProductId(uint8_t libType, uint32_t libCtrlId, const std::string& given) {
    DebugScope scope("ITtestCp::compareProductId");
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    bool lengthFailed = false;
    int status = hba::uploadImage(libType, libCtrlId, 0, &bytes, &length, &lengthFailed);
    std::unique_ptr<uint8_t[]> image(bytes);
    if (status != 0) {
        handleOuput(-1, hba::uploadFailureText(status, lengthFailed));
        return scope.exit(status);
    }
    uint64_t value = 0;
    parseHexValue(given.c_str(), &value);
    // An image too short for its header has no product id to match.
    bool match = length >= kProductIdAt + 2 && (value >> 16) == 0 &&
                 (value & 0xFFFF) == loadLe16(image.get() + kProductIdAt);
    if (match)
        handleOuput(0, "Firmware Product ID Version check SUCCESSFUL.");
    else
        handleOuput(-1, "Firmware Product ID Version check FAILED.");
    return scope.exit(0);
}

int ITtestCp::process(CommandContext& context) {
    DebugScope scope("ITtestCp::process");
    hba::Adapter adapter;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    uint8_t info[hba::kCtrlInfoSize];
    int infoStatus = hba::getQvCtrlInfo(adapter.libType, adapter.libCtrlId, info);
    // No RAID manager is asked for: an adapter has none, and the compare uses none.
    KeyValueView& view = context.options;
    std::string given;
    if (view.count(TOKEN_VER) > 0)
        given = view.get(TOKEN_VER, 0)->getValue();
    if (view.count(TOKEN_FIRMWARE) > 0) {
        debugLog(4, "ITtestCp::process - Testing firware version");
        compareComponent(info, infoStatus, given, "APP", "Firmware");
    } else if (view.count(TOKEN_BIOS) > 0) {
        debugLog(4, "ITtestCp::process - Testing BIOS version");
        compareComponent(info, infoStatus, given, "BIOS", "BIOS");
    } else if (view.count(TOKEN_SSID) > 0) {
        debugLog(4, "ITtestCp::process - Testing SSID");
        compareSsid(info, infoStatus, given);
    } else if (view.count(TOKEN_FWPRODID) > 0) {
        debugLog(4, "ITtestCp::process - Testing Firmware product ID");
        int status = compareProductId(adapter.libType, adapter.libCtrlId, given);
        if (status != 0)
            return scope.exit(status);
    }
    return scope.exit(handleOuput(0, ""));
}
