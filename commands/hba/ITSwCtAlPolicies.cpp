// Show all on a host bus adapter: the adapter's settings ("Policies",
// "Boot", "Defaults"), from its controller information and properties.
#include <cstdio>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/ITSwCtAlCp.h"
#include "output/DebugScope.h"
#include "transport/ITUtils.h"

namespace {

// The manufacturing-defaults record: no command reads it on an adapter, so
// its rows are those of a zero record.
const uint32_t kMfcDefaultsSize = 76;

// Any non-zero value counts as set, so a masked bit can be passed in without being shifted down
// first: 0x80 gives "On" and 0 gives "Off".
const char* onWhenSet(uint8_t value) {
    return value ? "On" : "Off";
}
// The inverse, for bytes and bits where zero means the setting is active: 0 gives "On" and 0x08
// gives "Off".
const char* offWhenSet(uint8_t value) {
    return value ? "Off" : "On";
}

} // namespace

// All three members are assigned on each call, so a caller can reuse one row object in a loop
// without text from the previous row staying behind.
void ITSwCtAlCp::addPolicyRow(const std::string& policy, const std::string& current,
                              const std::string& byDefault, json::Object* row) {
    DebugScope scope("ITSwCtAlCp::addPolicyRow");
    (*row)["Policy"] = json::String(policy);
    (*row)["Current"] = json::String(current);
    (*row)["Default"] = json::String(byDefault);
}

// Runs the two reads in order and returns the first non-zero status; the properties are not
// requested once the controller information has failed. props must have room for
// hba::kCtrlPropSize bytes. Callers leave on a non-zero status before looking at either buffer.
uint32_t ITSwCtAlCp::readInfoAndProps(uint8_t type, uint32_t ctrlId, CtrlInfo* info, uint8_t* props) {
    DebugScope scope("ITSwCtAlCp::readInfoAndProps");
    uint32_t status = readCtrlInfo(type, ctrlId, info);
    if (status != 0)
        return scope.exit(status);
    return scope.exit(static_cast<uint32_t>(hba::getQvCtrlProp(type, ctrlId, props)));
}

// The first write to section comes after both reads have succeeded, so a failed read returns its
// status and leaves section as it was.
uint32_t ITSwCtAlCp::getShowPolicies(uint8_t type, uint32_t ctrlId, json::Object* section) {
    DebugScope scope("ITSwCtAlCp::getShowPolicies");
    CtrlInfo info;
    uint8_t props[hba::kCtrlPropSize];
    if (uint32_t status = readInfoAndProps(type, ctrlId, &info, props))
        return scope.exit(status);
    ByteReader ci = info.reader();
    ByteReader p(props, sizeof(props));

    // Each entry gives a property's byte offset, its width and the format for its value. A word of
    // 300 at offset 2 shows as "300 sec", and a byte of 30 at offset 8 as "30 %". A new format
    // must take exactly one integer, and its result must fit the 40-byte text buffer below,
    // terminator included.
    static const struct {
        const char* policy;
        const char* format;
        uint32_t offset;
        bool word; // u16, else u8
        const char* byDefault;
    } kRows[] = {
        {"Predictive Fail Poll Interval", "%d sec", 2, true, ""},
        {"Interrupt Throttle Active Count", "%d", 4, true, ""},
        {"Interrupt Throttle Completion", "%d us", 6, true, ""},
        {"Rebuild Rate", "%d %%", 8, false, "30%"},
        {"PR Rate", "%d %%", 9, false, "30%"},
        {"BGI Rate", "%d %%", 10, false, "30%"},
        {"Check Consistency Rate", "%d %%", 11, false, "30%"},
        {"Reconstruction Rate", "%d %%", 12, false, "30%"},
        {"Cache Flush Interval", "%ds", 13, false, ""},
    };
    json::Array table;
    json::Object row;
    for (const auto& k : kRows) {
        char text[40];
        // The conditional brings both widths to one type, which is why a single "%d" can serve
        // word and byte entries alike.
        snprintf(text, sizeof(text), k.format, k.word ? p.u16(k.offset) : p.u8(k.offset));
        addPolicyRow(k.policy, text, k.byDefault, &row);
        table.Insert(row);
    }
    json::Object& out = *section;
    out["Policies Table"] = table;
    out["Flush Time(Default)"] = json::String("4s");
    // Only 1 and 2 select a size; 0 and every other value show "none".
    const uint8_t coercion = p.u8(17);
    out["Drive Coercion Mode"] = json::String(coercion == 1 ? "128MB" : coercion == 2 ? "1GB" : "none");
    out["Auto Rebuild"] = json::String(offWhenSet(p.u8(19)));
    out["Battery Warning"] = json::String(offWhenSet(p.u8(20)));
    out["ECC Bucket Size"] = json::Number(p.u8(21));
    // Integer division drops the remainder: 1440 shows as 24, 90 as 1, and anything under 60 as 0.
    out["ECC Bucket Leak Rate (hrs)"] = json::Number(p.u16(22) / 60);
    out["Restore HotSpare on Insertion"] = json::String(onWhenSet(p.u8(24)));
    out["Expose Enclosure Devices"] = json::String(onWhenSet(p.u8(25)));
    out["Maintain PD Fail History"] = json::String(onWhenSet(p.u8(26)));
    out["Reorder Host Requests"] = json::String(offWhenSet(p.u8(27)));
    // The byte is compared as a whole number, not bit by bit, so 3 has its own text and 0 or
    // anything above 3 falls through to "SGPIO/i2c SEP".
    const uint8_t backplane = p.u8(30);
    out["Auto detect BackPlane"] = json::String(backplane == 1   ? "disable auto detect SGPIO"
                                                : backplane == 2 ? "disable i2c SEP auto detect"
                                                : backplane == 3 ? "disable both auto detect"
                                                                 : "SGPIO/i2c SEP");
    out["Load Balance Mode"] = json::String(p.u8(29) ? "None" : "Auto");
    // The one row of this section taken from the controller information; the others read the
    // properties or are fixed text.
    out["Security Key Assigned"] = json::String(onWhenSet(ci.u8(1528) & 0x02));
    // The byte at offset 33 packs several flags. This section uses 0x04 and 0x80, and getShowBoot
    // uses 0x08, so each must be masked before it is shown.
    out["Disable Online Controller Reset"] = json::String(onWhenSet(p.u8(33) & 0x04));
    out["Use drive activity for locate"] = json::String(onWhenSet(p.u8(33) & 0x80));
    return scope.exit(0u);
}

// Draws on both records: the per-minute spin-up count comes from the controller information, the
// other rows from the properties. As in getShowPolicies, section stays untouched when a read
// fails.
uint32_t ITSwCtAlCp::getShowBoot(uint8_t type, uint32_t ctrlId, json::Object* section) {
    DebugScope scope("ITSwCtAlCp::getShowBoot");
    CtrlInfo info;
    uint8_t props[hba::kCtrlPropSize];
    if (uint32_t status = readInfoAndProps(type, ctrlId, &info, props))
        return scope.exit(status);
    ByteReader ci = info.reader();
    ByteReader p(props, sizeof(props));
    json::Object& out = *section;
    out["Max Drives to Spinup at One Time"] = json::Number(p.u8(14));
    out["Maximum number of direct attached drives to spin up in 1 min"] = json::Number(ci.u8(1992));
    out["Delay Among Spinup Groups (sec)"] = json::Number(p.u8(15));
    // Here a set bit means "Off", unlike the other two flags taken from this byte in
    // getShowPolicies.
    out["Allow Boot with Preserved Cache"] = json::String(offWhenSet(p.u8(33) & 0x08));
    return scope.exit(0u);
}

// Only the spin-down time and the coercion mode vary with the adapter, as they come from its
// properties; the other rows are worked out from the zero record. A failed read still ends the
// whole section with its status.
uint32_t ITSwCtAlCp::getShowDefaults(uint8_t type, uint32_t ctrlId, json::Object* section) {
    DebugScope scope("ITSwCtAlCp::getShowDefaults");
    CtrlInfo info;
    uint8_t props[hba::kCtrlPropSize];
    if (uint32_t status = readInfoAndProps(type, ctrlId, &info, props))
        return scope.exit(status);
    ByteReader p(props, sizeof(props));
    // The initializer matters because nothing fills this array later. The highest offset read
    // below is 68, inside the 76 bytes.
    uint8_t defaults[kMfcDefaultsSize] = {};
    ByteReader d(defaults, sizeof(defaults));
    json::Object& out = *section;
    // "Yes" only for exactly 1.
    auto yesIfOne = [&d](uint32_t offset) { return json::String(d.u8(offset) == 1 ? "Yes" : "No"); };
    // Takes a bit number rather than a mask, since three separate flags are read at offset 64.
    auto yesIfBit = [&d](uint32_t offset, unsigned bit) {
        return json::String(d.bit(offset, bit) ? "Yes" : "No");
    };
    out["Phy Polarity"] = json::Number(d.u8(8));
    out["Phy PolaritySplit"] = json::Number(d.u8(30));
    out["Cached IO"] = json::String(onWhenSet(d.u8(15)));
    out["Default spin down time (mins)"] = json::Number(p.u16(38));
    // The same property byte as "Drive Coercion Mode" in getShowPolicies, but the texts differ:
    // "128 MB" here, "128MB" there.
    const uint8_t coercion = p.u8(17);
    out["Coercion Mode"] = json::String(coercion == 1 ? "128 MB" : coercion == 2 ? "1 GB" : "None");
    // Exactly 1, or the range 16 to 31 with both ends included, has a name; 0, 2 to 15 and 32
    // upwards show "Unknown".
    const uint8_t zcr = d.u8(19);
    out["ZCR Config"] = json::String(zcr == 1 ? "RADIOS" : (zcr >= 16 && zcr <= 31) ? "IDSEL" : "Unknown");
    out["Max Chained Enclosures"] = json::Number(d.u8(27));
    out["Direct PD Mapping"] = yesIfOne(31);
    out["Restore Hot Spare on Insertion"] = yesIfOne(33);
    out["Expose Enclosure Devices"] = yesIfOne(34);
    out["Maintain PD Fail History"] = yesIfOne(35);
    out["Zero Based Enclosure Enumeration"] = yesIfOne(37);
    out["Disable Puncturing"] = yesIfOne(36);
    // Zero is not "Allow": anything other than 1 or 2 shows "Block".
    const uint8_t uncertified = d.u8(49);
    out["Un-Certified Hard Disk Drives"] = json::String(uncertified == 1   ? "Allow"
                                                        : uncertified == 2 ? "Warn & Allow"
                                                                           : "Block");
    // Zero takes the last branch and shows "Mode 6".
    const uint8_t smart = d.u8(16);
    out["SMART Mode"] = json::String(smart == 1 ? "Disable" : smart == 2 ? "Mode 2" : "Mode 6");
    out["Enable LED Header"] = yesIfOne(43);
    out["LED Show Drive Activity"] = yesIfOne(40);
    out["Dirty LED Shows Drive Activity"] = yesIfOne(20);
    out["EnableCrashDump"] = yesIfOne(47);
    out["Disable Online Controller Reset"] = yesIfOne(54);
    out["Treat Single span R1E as R10"] = yesIfOne(50);
    // The test is for the disabled state, so zero shows "Enable".
    out["Power Saving option"] = json::String(d.u8(55) == 1 ? "Disable" : "Enable");
    out["TTY Log In Flash"] = yesIfBit(64, 0);
    out["Auto Enhanced Import"] = yesIfBit(64, 1);
    out["Enable Shield State"] = yesIfBit(64, 7);
    char text[24];
    // Zero stands for 60 seconds and is not printed as "0 sec"; any other value is shown as it is,
    // so 90 gives "90 sec".
    const uint8_t cme = d.u8(68);
    if (cme == 0)
        snprintf(text, sizeof(text), "60 sec");
    else
        snprintf(text, sizeof(text), "%d sec", cme);
    out["Time taken to detect CME"] = json::String(text);
    return scope.exit(0u);
}
