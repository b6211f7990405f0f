#include "commands/maintenance/SetPersonalityCp.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"

namespace {

const uint32_t kRebootStatus = 116;
const size_t kRecordSize = 16;
const size_t kModeAt = 6;

// One switch of the record: the byte, its mask, and the bits an "on" (or
// "low") value stores; the bits of an "off" value are the rest of the mask.
struct Switch {
    uint16_t token;
    const char* name;
    const char* onWord;
    size_t byte;
    uint8_t mask;
    uint8_t onBits;
};

const Switch kSwitches[] = {
    {TOKEN_LOW_LATENCY, "Low Latency", "LOW", 8, 0x03, 0x01},
    {TOKEN_SESMGMT, "SES Management", "ON", 12, 0x04, 0x00},
    {TOKEN_SECURE_SED, "Secure SED", "ON", 12, 0x02, 0x02},
    {TOKEN_MULTI_INIT, "Multi Init", "ON", 9, 0x04, 0x04},
    {TOKEN_MULTIPATH, "Multipath", "ON", 9, 0x01, 0x01},
    {TOKEN_FAILPDONREADME, "Fail Pd On Read Error", "ON", 9, 0x08, 0x08},
};

const size_t kDiscardByte = 9;
const uint8_t kDiscardMask = 0x30;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Applies one option to the record; false when the option is no switch.
bool applySwitch(KeyValue* option, uint32_t oem, uint8_t* record, std::string* name) {
    DebugScope scope("SetPersonalityCp::applySwitch");
    if (option->getKeyId() == TOKEN_AUTOPINNEDCACHEDISCARD) {
        uint8_t bits = static_cast<uint8_t>((option->getIntValue() & 0x03) << 4);
        record[kDiscardByte] = static_cast<uint8_t>((record[kDiscardByte] & ~kDiscardMask) | bits);
        *name = "Discard PinnedCache ";
        return true;
    }
    for (const Switch& s : kSwitches) {
        if (s.token != option->getKeyId())
            continue;
        uint8_t bits =
            upper(option->getValue()) == s.onWord ? s.onBits : static_cast<uint8_t>(s.mask & ~s.onBits);
        record[s.byte] = static_cast<uint8_t>((record[s.byte] & ~s.mask) | bits);
        *name = s.token == TOKEN_SECURE_SED && oem == 2 ? "Auto Secure JBOD SED" : s.name;
        return true;
    }
    return false;
}

} // namespace

void SetPersonalityCp::addResultRow(uint8_t controller, int status, const std::string& name,
                                    const std::string& text, json::Object& row) {
    DebugScope scope("SetPersonalityCp::addResultRow");
    row.Clear();
    row["Ctrl"] = json::Number(controller);
    row["Method"] = json::String(name);
    if (status == 0) {
        row["Result"] = json::String(text);
        return;
    }
    row["Result"] = json::String("-");
    row["ErrMsg"] = json::String(text);
    row["ErrCd"] = json::Number(status);
}

int SetPersonalityCp::process(CommandContext& context) {
    DebugScope scope("SetPersonalityCp::process");
    uint8_t index = getCtrlIndex();
    RaidManager* manager = context.manager;
    if (!manager) {
        handleOuput(-1, "Failed to get RAID Manager Instance.");
        return scope.exit(-1);
    }
    Adapter* adapter = context.adapterOrReply(*this, "Failed to communicate with the adapter.");
    if (!adapter)
        return scope.exit(-1);
    uint32_t oem = 0;
    adapter->getOem(&oem);
    KeyValueView& options = context.options;
    bool immediate = options.count(TOKEN_IMMEDIATE) > 0;
    json::Array resultRows;
    json::Object row;

    uint8_t record[kRecordSize];
    int status = static_cast<int>(adapter->getAutoConfigParam(record, 0, 0));
    bool failed = status != 0;
    if (failed) {
        addResultRow(index, status, "Personality Options", getfwerrordescription(status), row);
        resultRows.Insert(row);
    } else if (immediate && !(record[12] & 0x01)) {
        handleOuput(-1, "Option Immediate is not supported in this behavior mode.");
        return scope.exit(-1);
    }
    KeyValue* behavior = failed ? nullptr : options.get(TOKEN_BEHAVIOR, 0);
    if (behavior) {
        std::string word = upper(behavior->getValue());
        uint16_t mode = word == "JBOD" ? 6 : 0;
        if (mode != loadLe16(record + kModeAt)) {
            // The controller's record for the new mode is the base of the write;
            // without it nothing is written, so no switch falls back to zero.
            uint8_t forMode[kRecordSize];
            status = static_cast<int>(adapter->getAutoConfigParam(forMode, 0, static_cast<uint8_t>(mode)));
            if (status == 0)
                std::memcpy(record, forMode, kRecordSize);
        }
        failed = status != 0;
        addResultRow(index, status, "Behavior Mode", failed ? getfwerrordescription(status) : word, row);
        resultRows.Insert(row);
        record[kModeAt] = static_cast<uint8_t>(mode);
        record[kModeAt + 1] = 0;
    }
    if (!failed) {
        for (int i = 0; i < options.size(); ++i) {
            KeyValue* option = options.at(i);
            std::string name;
            if (option && applySwitch(option, oem, record, &name)) {
                addResultRow(index, 0, name, upper(option->getValue()), row);
                resultRows.Insert(row);
            }
        }
        status = static_cast<int>(adapter->setAutoConfigParam(record, immediate ? 1 : 0));
        if (status != 0) {
            std::string text = getfwerrordescription(status);
            if (text.empty())
                text = "Set personality property failed";
            if (static_cast<uint32_t>(status) == kRebootStatus)
                status = 0;
            handleOuput(status != 0 ? 1 : 0, text);
            return scope.exit(status);
        }
    }
    if (!resultRows.Empty()) {
        if (status != 0)
            *detailedStatus = resultRows;
        else
            (*responseObject)["Controller Properties"] = resultRows;
    }
    handleOuput(failed ? 1 : 0, failed ? "" : "Set personality property success");
    return scope.exit(status);
}
