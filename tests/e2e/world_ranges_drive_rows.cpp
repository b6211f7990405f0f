// The numbers of a controller's drives and enclosures that the drive and
// enclosure show commands print, each at the end of its range.
#include "tests/e2e/WorldRanges.h"

namespace ranges {

namespace {

// Kept as text because a row's value is parsed as JSON. The refusal step then tries 256.
const char kU8Max[] = "255";
// The two deviceId rows use 65534 instead, so that their refused value is 65535, the number that
// means no device.
const char kU16Max[] = "65535";
// The world holds this same value for error counts and link errors, but the expected texts differ:
// count() for the former, the plain number for the latter.
const char kU32Max[] = "4294967295";
// The wwn row writes this number as quoted hex text instead, which the test's textNumber turns
// back into the same value.
const char kU64Max[] = "18446744073709551615";

// A drive's error counts are the tool's signed longs (u32MaxAsLong).
std::string count(const char* name) {
    // The name must be the printed label to the letter, since the test searches the output for
    // this exact text.
    return std::string(name) + " = " + u32MaxAsLong();
}

} // namespace

// Where an edit changes the address itself, the command follows it: drive 1 moved to slot 255 is
// asked for as s255, and the enclosure with the new device id is listed through eall.
void addDriveRows(std::vector<Row>& rows) {
    // Several values change form on the way out. Port 255 is 0xFF, whose low nibble is 15; 255 C
    // is 255 * 9 / 5 + 32 = 491 F; 65535 bytes are 63 whole kilobytes. The largest sector count at
    // 512 bytes each is just under 2^73 bytes, or 8 units of 2^70, so it is cut to 7.999 ZB.
    const std::vector<std::string> driveAll = {"/c0/e252/s0", "show", "all"};
    const std::vector<std::string> sataAll = {"/c0/e252/s2", "show", "all"};
    // The whole line of counts is expected, not just the edited one: slots at 255 replaces the 12
    // while 11, 2, 3, 1, 1 and 0 stay. A value landing in a neighbour's column therefore fails the
    // row.
    const std::vector<std::string> enclosure = {"/c0/e252", "show"};
    // PHYs are numbered from 0, so a phyCount of 255 is checked by the line of PHY 254. The
    // phyErrors/1 rows keep that entry's reset count of 1 in the last column, except where the
    // resets are the edited number.
    const std::vector<std::string> enclosurePhys = {"/c0/e252", "show", "phyerrorcounters"};
    // Each expected text includes zeros from the columns beside the edited one, and the spacing
    // tells which of the four counters holds the large value.
    const std::vector<std::string> drivePhys = {"/c0/e252/s0", "show", "phyerrorcounters"};
    // The device and slot counts share one line, so each row expects 65535 in its own column and 0
    // in the other.
    const std::vector<std::string> counters = {"/c0/e252/s0", "show", "errorcounters"};
    // These prefixes end in a slash so that a member's name can be added directly. Index 0 must
    // match the drive at s0.
    const std::string drive0 = "/controllers/0/drives/0/";
    // List index 2 is the drive that the s2 commands address.
    const std::string sata = "/controllers/0/drives/2/";
    const std::string encl = "/controllers/0/enclosures/0/";
    // Percent 100 is still accepted for a rebuild and shown as Completed; the refused value is
    // 101.
    rows.insert(
        rows.end(),
        {
            // The drive's place and name: 0xFFFF is no device, 0xFFFE the largest id.
            {"/controllers/0/drives/1/slot", kU8Max, {"/c0/e252/s255", "show"}, "252:255   9 Onln"},
            {"/controllers/0/drives/6/deviceId", "65534", {"/c0/e252/s6", "show"}, "252:6   65534 UGood"},
            {drive0 + "seqNum", kU16Max, driveAll, "Sequence Number = 65535"},
            // The tool shows the low nibble of the port byte as path 0's port.
            {drive0 + "port", kU8Max, driveAll, "Connected Port Number = 15(path0)"},
            {drive0 + "temperature", kU8Max, driveAll, "Drive Temperature =  255C (491.00 F)"},
            {drive0 + "mediaErrors", kU32Max, driveAll, count("Media Error Count")},
            {drive0 + "otherErrors", kU32Max, driveAll, count("Other Error Count")},
            {drive0 + "predictiveFailures", kU32Max, driveAll, count("Predictive Failure Count")},
            {drive0 + "sectors", kU64Max, driveAll, "Raw size = 7.999 ZB [0xffffffffffffffff Sectors]"},
            {drive0 + "coercedSectors", kU64Max, driveAll,
             "Coerced size = 7.999 ZB [0xffffffffffffffff Sectors]"},
            // The logical sector size is shown in whole kilobytes.
            {drive0 + "blockSize", kU16Max, driveAll, "Logical Sector Size = 63 KB"},
            {drive0 + "wwn", "\"0xFFFFFFFFFFFFFFFF\"", driveAll, "WWN = FFFFFFFFFFFFFFFF"},
            {drive0 + "sasAddress", kU64Max, driveAll, "   0 Active 12.0Gb/s  0xffffffffffffffff"},
            {sata + "smart/tempWarning", kU8Max, sataAll, "Drive Temperature Warning Threshold = 255"},
            {sata + "smart/tempError", kU8Max, sataAll, "Drive Temperature Error Threshold = 255"},
            {sata + "smart/lifeLeft", kU8Max, sataAll, "SSD Life Left =  255.00"},
            {sata + "smart/lifeLeftWarning", kU8Max, sataAll, "SSD Life Left Warning Threshold = 255"},
            {sata + "smart/lifeLeftError", kU8Max, sataAll, "SSD Life Left Error Threshold = 255"},
            {"/controllers/0/drives/4/progress/rebuild/percent",
             "100",
             {"/c0/e252/s4", "show", "rebuild"},
             "/c0/e252/s4       100 Completed"},
            {drive0 + "errorStats/device", kU16Max, counters,
             "/c0/e252/s0                   65535                      0"},
            {drive0 + "errorStats/slot", kU16Max, counters,
             "/c0/e252/s0                       0                  65535"},
            {drive0 + "linkErrors/invalidDwords", kU32Max, drivePhys,
             "/c0/e252/s0     0  4294967295                  0"},
            {drive0 + "linkErrors/disparityErrors", kU32Max, drivePhys,
             "           0         4294967295               0"},
            {drive0 + "linkErrors/lossOfSync", kU32Max, drivePhys,
             "                  0      4294967295              0"},
            {drive0 + "linkErrors/phyResets", kU32Max, drivePhys, "               0     4294967295"},
            // A SATA drive's PHY event counters log keeps 16 bits of a counter
            // and stops at their largest value.
            {sata + "linkErrors/phyResets",
             kU32Max,
             {"/c0/e252/s2", "show", "phyerrorcounters"},
             "Signature device-to-host register FISes due to COMRESET = 65535"},

            {encl + "deviceId", "65534", {"/c0/eall", "show"}, "65534 OK       12 11  2    3   1    1   0"},
            {encl + "slots", kU8Max, enclosure, "252 OK      255 11  2    3   1    1   0"},
            {encl + "powerSupplies", kU8Max, enclosure, "252 OK       12 11 255    3   1    1   0"},
            {encl + "fans", kU8Max, enclosure, "252 OK       12 11  2  255   1    1   0"},
            {encl + "temperatureSensors", kU8Max, enclosure, "252 OK       12 11  2    3 255    1   0"},
            {encl + "alarms", kU8Max, enclosure, "252 OK       12 11  2    3   1  255   0"},
            {encl + "sims", kU8Max, enclosure, "252 OK       12 11  2    3   1    1 255"},
            {encl + "position", kU8Max, {"/c0/e252", "show", "all"}, "Chassis slot ID = 255"},
            {encl + "expander/phyCount", kU8Max, enclosurePhys,
             "252 254        0         0         0          0"},
            {encl + "phyErrors/1/invalidDwords", kU32Max, enclosurePhys,
             "252  12 4294967295         0         0          1"},
            {encl + "phyErrors/1/disparityErrors", kU32Max, enclosurePhys,
             "252  12        0 4294967295         0          1"},
            {encl + "phyErrors/1/lossOfSync", kU32Max, enclosurePhys,
             "252  12        0         0 4294967295          1"},
            {encl + "phyErrors/1/phyResets", kU32Max, enclosurePhys,
             "252  12        0         0         0 4294967295"},
        });
}

} // namespace ranges
