// Rates, intervals, counts and modes of the controller set by a number: each
// checks its capability and range and stages its field of the properties
// record, which the frame writes back after the last option.
#include <cstdio>
#include <string>

#include "base/Globals.h"
#include "commands/controller/StCtPrCp.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {

// What setNumeric asks before it looks at the number: kCcRate tests a flag in the controller
// information, kThermalPoll asks the adapter.
enum class Gate { kNone, kCcRate, kThermalPoll };

// How a success shows its value: the text as typed (upper-cased) or the number.
enum class Display { kText, kTextPercent, kBytePercent, kTextSeconds, kWordSeconds, kWordMinutes };

// One row holds everything setNumeric needs for a keyword, so a new numeric key that fits these
// gates and displays needs only a row here.
struct NumericKey {
    uint16_t key;
    // A null label also makes failureText and rangeText formats with one %s each; in the other
    // rows they are plain text and are never formatted.
    const char* label; // null: the reconstruction rate's edition label
    Gate gate;
    // Both bounds are inclusive.
    uint32_t min;
    uint32_t max;
    ValueSetter set;
    // The choice shows when a value has no digits and is taken as 0: the text forms repeat what
    // was typed, the byte and word forms print 0.
    Display display;
    const char* failureText;
    const char* rangeText;
};

// The setter's template type gives the width of the field, and max has to fit it: 255 at most for
// the uint8_t rows, 65535 for the uint16_t rows. The range test in setNumeric relies on max alone.
const NumericKey kNumericKeys[] = {
    {TOKEN_PATROLREADRATE, "Patrol Read Rate", Gate::kNone, 0, 100,
     &setByPointer<uint8_t, &Adapter::setpatrolReadRate>, Display::kTextPercent, "setpatrolReadRate failed",
     "Valid range for Patrol read rate is from 0 to 100"},
    {TOKEN_REBUILDRATE, "Rebuildrate", Gate::kNone, 0, 100, &setByPointer<uint8_t, &Adapter::setRebuildRate>,
     Display::kBytePercent, "setRebuildRate failed", "range 0<=val<=100"},
    {TOKEN_BGIRATE, "BGI Rate", Gate::kNone, 0, 100, &setByPointer<uint8_t, &Adapter::setbgiRate>,
     Display::kTextPercent, "setbgiRate failed",
     "Valid range for Background initialization rate is from 0 to 100"},
    {TOKEN_CCRATE, "CC Rate", Gate::kCcRate, 0, 100, &setByPointer<uint8_t, &Adapter::setccRate>,
     Display::kTextPercent, "Failed to set ccRate", "Valid range for Check Consistency  is from 0 to 100"},
    {TOKEN_RECONRATE, nullptr, Gate::kNone, 0, 100, &setByPointer<uint8_t, &Adapter::setreconRate>,
     Display::kTextPercent, "set%s failed", "Valid range for %s is from 0 to 100"},
    {TOKEN_CACHEFLUSH_INTERVAL, "Cache Flush Interval", Gate::kNone, 0, 255,
     &setByPointer<uint8_t, &Adapter::setcacheFlushInterval>, Display::kText, "setcacheFlushInterval failed",
     "Valid range for Cache flush interval is from 0 to 255"},
    {TOKEN_SPINUPDRVCNT, "Spin Up Drive Count", Gate::kNone, 0, 255,
     &setByPointer<uint8_t, &Adapter::setspinupDriveCount>, Display::kText, "setspinupDriveCount failed",
     "Valid range for spinup drive count is from 0 to 255"},
    {TOKEN_SPINUPDELAY, "Spin Up Delay", Gate::kNone, 0, 255,
     &setByPointer<uint8_t, &Adapter::setspinupDelay>, Display::kTextSeconds, "setspinupDelay failed",
     "Valid range for Spin up delay is from 0 to 255"},
    {TOKEN_MCOERCIONMODE, "Coercion Mode", Gate::kNone, 0, 2,
     &setByPointer<uint8_t, &Adapter::setcoercionMode>, Display::kText, "setcoercionMode failed",
     "Valid range for Coercion mode is from 0 to 2"},
    {TOKEN_SMARTPOLLINTERVAL, "SmartPollInterval", Gate::kNone, 0, 65535,
     &setByPointer<uint16_t, &Adapter::setpredFailPollInterval>, Display::kWordSeconds,
     "setpredFailPollInterval failed", "Valid range for SmartPollInterval is from 0 to 65535"},
    {TOKEN_ECCBUCKETSIZE, "EccBucketSize", Gate::kNone, 0, 255,
     &setByValue<uint8_t, &Adapter::setEccBucketSize>, Display::kText, "Failed to set EccBucketSize",
     "Valid range for ECC Bucket size is from 0 to 255"},
    {TOKEN_ECCBUCKETLEAKRATE, "EccBucketLeakRate", Gate::kNone, 0, 65535,
     &setByValue<uint16_t, &Adapter::setEccBucketLeakRate>, Display::kWordMinutes,
     "setEccBucketLeakRate failed", "Valid range for ECC Bucket Leake is from 0 to 65535"},
    // The poll intervals take 1 and more, though their range text names 0.
    {TOKEN_HDDTHERMALPOLLINT, "HDD ThermalPollInterval", Gate::kThermalPoll, 1, 65535,
     &setByPointer<uint16_t, &Adapter::setHDDThermalPollInterval>, Display::kWordSeconds,
     "setHDDThermalPollInterval failed", "Valid range for ThermalPollInterval is from 0 to 65535"},
    {TOKEN_SSDTHERMALPOLLINT, "SSD ThermalPollInterval", Gate::kThermalPoll, 1, 65535,
     &setByPointer<uint16_t, &Adapter::setSSDThermalPollInterval>, Display::kWordSeconds,
     "setSSDThermalPollInterval failed", "Valid range for SSD ThermalPollInterval is from 0 to 65535"},
};

// The format must hold exactly one %s and no other conversion, since text is the only argument. A
// result longer than 199 characters is cut, and the return copies the buffer into a string.
std::string formatted(const char* format, const std::string& text) {
    char buffer[200];
    snprintf(buffer, sizeof(buffer), format, text.c_str());
    return buffer;
}

// Builds the success text from the typed text or the checked number: 30 becomes 30% for a
// percentage, 300 becomes 300 second(s) for a poll interval.
std::string display(const NumericKey& row, const std::string& text, uint32_t value) {
    char buffer[100];
    switch (row.display) {
    case Display::kText:
        return text;
    case Display::kTextPercent:
        return text + "%";
    case Display::kBytePercent:
        // The mask matches the one-byte field and changes nothing within the row's range of 0 to
        // 100. The doubled percent sign prints one.
        snprintf(buffer, sizeof(buffer), "%d%%", static_cast<int>(value & 0xFFu));
        return buffer;
    case Display::kTextSeconds:
        return text + " second(s)";
    case Display::kWordSeconds:
        // Masked to the field's 16 bits, which leaves every value up to 65535 as it is.
        snprintf(buffer, sizeof(buffer), "%d second(s)", static_cast<int>(value & 0xFFFFu));
        return buffer;
    case Display::kWordMinutes:
        snprintf(buffer, sizeof(buffer), "%d minutes", static_cast<int>(value & 0xFFFFu));
        return buffer;
    }
    // Reached only with a display value outside the enumeration; it gives every path a return
    // value.
    return text;
}

} // namespace

// A value without any digit counts as 0 for these keys; digits followed by
// anything else, and numbers out of the key's range, are refused with its range text.
StCtPrCp::Step StCtPrCp::setNumeric(SetRun& run) {
    // The order is row, label, capability, range, setter. The label is set before the first
    // refusal so that each reply names its option, and the setter runs only after all checks have
    // passed.
    DebugScope scope("StCtPrCp::setNumeric");
    // A key without a row is passed over with no reply, and run.label keeps its earlier value.
    const NumericKey* row = findKeyRow(kNumericKeys, run.key);
    if (!row)
        return Step::kNext;
    // The reconstruction rate has two wordings: its range text uses this term, while its label and
    // failure text use the name chosen by gOemWording.
    const char* reconTerm = Resource::getInstance()->reconTerm;
    run.label = row->label ? row->label : (gOemWording ? "TransRate" : "ReconRate");

    // Capabilities come before the number, so an unsupported option is reported as such even when
    // its value is bad too.
    if (row->gate == Gate::kCcRate && !hxrec::flag(run.info, hxinfo::adapterOperations_ccRate)) {
        addFailure(run, -1, "Operation not supported");
        return Step::kNext;
    }
    if (row->gate == Gate::kThermalPoll && !run.adapter->isSupportThermalPollInterval()) {
        addFailure(run, -1, "Controller does not support ThermalPollInterval");
        return Step::kNext;
    }
    int64_t value = 0;
    // The value is compared only once wholeNumber has accepted the text. The bounds are widened to
    // signed 64 bits so that a negative number stays below min instead of turning into a large
    // unsigned one. For the thermal poll intervals min is 1, so a value without digits, counted as
    // 0, is refused here.
    if (!wholeNumber(run.text, true, &value) || value < static_cast<int64_t>(row->min) ||
        value > static_cast<int64_t>(row->max)) {
        addFailure(run, -1, row->label ? row->rangeText : formatted(row->rangeText, reconTerm));
        return Step::kNext;
    }
    // Nothing is lost in the cast, because the value now lies between 0 and 65535.
    uint32_t number = static_cast<uint32_t>(value);
    int32_t status = static_cast<int32_t>(row->set(run.adapter, number));
    // For the reconstruction rate this gives setReconRate failed or setTransRate failed, depending
    // on the label chosen above.
    std::string failureText = row->label ? row->failureText : formatted(row->failureText, run.label);
    // Both texts are prepared whatever the status is, and report receives them together with it.
    report(run, status, display(*row, run.text, number), failureText);
    return Step::kNext;
}
