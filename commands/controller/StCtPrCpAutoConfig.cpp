// autoconfig|autopdcache [=none|r0 [immediate]|jbod|off] [sesmgmt=..] ... of
// /cx set: the automatic configuration record, read, changed and written at
// once. It is not the properties record: what other options of the command
// stage there is still written by the frame after the last option.
#include <string>

#include "base/ParseResults.h"
#include "commands/controller/StCtPrCp.h"
#include "commands/controller/StCtPrCpValues.h"
#include "firmware/records/HxDirectCommandRecords.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"

namespace {

// A sub-option's bits in the 16-byte record: the value "on" (upper-cased)
// writes set, any other value clear; a number option writes bits of its value.
struct AutoConfigBits {
    uint16_t key;
    const char* label;
    uint32_t byte;
    uint8_t mask;
    const char* on;    // null: the option's number, shifted into the mask
    uint8_t set;       // what "on" writes into the mask
    uint8_t otherwise; // what any other value writes
};

// In the order of their rows.
const AutoConfigBits kSubOptions[] = {
    {TOKEN_SECURE_SED, "Secure SED", 12, 0x02, "ON", 0x02, 0x00},
    {TOKEN_SESMGMT, "SES Management", 12, 0x04, "ON", 0x00, 0x04},
    {TOKEN_MULTI_INIT, "Multi Init", 9, 0x04, "ON", 0x04, 0x00},
    {TOKEN_MULTIPATH, "Multi Path", 9, 0x01, "ON", 0x01, 0x00},
    {TOKEN_LOW_LATENCY, "Low Latency", 8, 0x03, "LOW", 0x01, 0x00},
    {TOKEN_FAILPDONREADME, "Fail Pd On Read Error", 9, 0x08, "ON", 0x08, 0x00},
    {TOKEN_AUTOPINNEDCACHEDISCARD, "Discard PinnedCache", 9, 0x30, nullptr, 0, 0},
};

void applySubOption(const AutoConfigBits& bits, KeyValue* option, uint8_t* record) {
    uint8_t value = 0;
    if (bits.on)
        value = StCtPrCp::upperCased(option->getValue()) == bits.on ? bits.set : bits.otherwise;
    else
        value = static_cast<uint8_t>((option->getIntValue() & 0x03) << 4);
    record[bits.byte] = static_cast<uint8_t>((record[bits.byte] & ~bits.mask) | (value & bits.mask));
}

} // namespace

StCtPrCp::Step StCtPrCp::setAutoConfig(SetRun& run) {
    DebugScope scope("StCtPrCp::setAutoConfig");
    run.label = run.key == TOKEN_AUTOPDCACHE ? "AutoPDCache" : "AutoConfig";
    HX_AUTO_CFG_PARAMS record = {};
    int32_t status = static_cast<int32_t>(run.adapter->getAutoConfigParam(&record, 0, 0));
    if (status != 0) {
        addFailure(run, status, firmwareText(status, "getautoconfig failed"));
        return Step::kNext;
    }
    // The mode words arrive as options of their own; the loop passes them over.
    const char* modeText = nullptr;
    uint8_t mode = 0;
    if (run.options->get(TOKEN_NONSSCR, 0)) {
        mode = 2;
        modeText = "R0";
    } else if (run.options->get(TOKEN_TAG_JBOD, 0)) {
        mode = 6;
        modeText = "JBOD";
    } else if (run.options->get(TOKEN_OFF, 0)) {
        modeText = "OFF";
    } else if (run.options->get(TOKEN_NONE, 0)) {
        modeText = "NONE";
    }
    bool immediate = run.options->get(TOKEN_IMMEDIATE, 0) != nullptr;
    if (modeText && mode != record.autoConfigMode) {
        // The parameters of the new mode; without them nothing is written.
        status = static_cast<int32_t>(run.adapter->getAutoConfigParam(&record, 0, mode));
        if (status != 0) {
            addFailure(run, status, firmwareText(status, "getautoconfig failed"));
            return Step::kNext;
        }
    }
    if (modeText)
        record.autoConfigMode = mode;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&record);
    for (const AutoConfigBits& bits : kSubOptions) {
        KeyValue* option = run.options->get(bits.key, 0);
        if (option)
            applySubOption(bits, option, bytes);
    }
    status = static_cast<int32_t>(run.adapter->setAutoConfigParam(&record, immediate ? 1 : 0));
    run.status = status;
    if (modeText && status != 0)
        addFailure(run, status, firmwareText(status, "setautoPDCache failed"));
    else if (modeText && !immediate)
        addSuccess(run, modeText);
    for (const AutoConfigBits& bits : kSubOptions) {
        KeyValue* option = run.options->get(bits.key, 0);
        if (!option)
            continue;
        run.label = bits.label;
        report(run, status, option->getValue(), getfwerrordescription(status));
    }
    return Step::kNext;
}
