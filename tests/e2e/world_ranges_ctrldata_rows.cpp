// A controller's energy pack, schedules, event log, snapdumps and SAS side:
// each number a show command prints, at the end of its field's range.
#include "tests/e2e/WorldRanges.h"

namespace ranges {

namespace {

// A member of the battery of /c0 and of the flash-backed module of /c1.
std::string pack(const char* member) {
    // The std::string wrap makes + join text, since two char pointers cannot be added. The member
    // is appended as it stands, so it takes no leading slash and may go deeper:
    // pack("gauge/chargingCurrent") gives /controllers/0/energyPack/gauge/chargingCurrent, which
    // the test reads as a JSON pointer.
    return std::string("/controllers/0/energyPack/") + member;
}
std::string module(const char* member) {
    // Index 1 must stay in step with the /c1 command that these rows run. In
    // module("pages/0/mfgDate") the 0 is a list index.
    return std::string("/controllers/1/energyPack/") + member;
}

// A table cell's number is a long (u32MaxAsLong), right-aligned to its
// column's width.
std::string u32MaxCell(size_t width) {
    // The padding is worked out from the text's own length, so the column stays right whatever
    // form u32MaxAsLong gives.
    const std::string cell = u32MaxAsLong();
    // The width must be at least the cell's length, because the subtraction is unsigned. A
    // ten-character number in a column of 13 gets three spaces.
    return std::string(width - cell.size(), ' ') + cell;
}

} // namespace

// Appends to the shared table. The test edits a fresh copy of the world for each row, so the other
// values in an expected text are the prepared world's: with only the month at 15, the battery's
// date reads 18/15/2024. The test deals rows out by position, so a row added here moves later ones
// to other parts but drops none.
void addControllerDataRows(std::vector<Row>& rows) {
    const std::vector<std::string> bbu = {"/c0/bbu", "show", "all"};
    // The module page's date is one 16-bit number. With every bit set, the day's 5 bits give 31,
    // the month's 4 give 15 and the remaining 7 give 127, shown as 2107, so years count from 1980.
    const std::vector<std::string> fq = {"/c1/fq", "show", "all"};
    // The newest number is set on events/7. At 4294967295 no other event can have a higher one.
    const std::vector<std::string> eventLog = {"/c0", "show", "eventloginfo"};
    // In the dump table the size fills 13 columns: 70000 is printed after eight spaces of padding
    // and one separator. The row for the largest size builds the same cell with u32MaxCell(13).
    const std::vector<std::string> snapdump = {"/c0", "show", "snapdump"};
    // The excluded list is written as a list of one, "[65535]". onePast steps the number inside
    // it, giving "[65536]", and the refusal must then name entry 0 of the list.
    const std::vector<std::string> patrolRead = {"/c0", "show", "patrolread"};
    const std::vector<std::string> cc = {"/c0", "show", "cc"};
    // One past this 64-bit count does not fit in uint64_t, so pastNumber writes 2^64 as a
    // floating-point number instead.
    const std::vector<std::string> badBlocks = {"/c0", "show", "badblocks"};
    const std::vector<std::string> power = {"/c0", "show", "powermonitoringinfo"};
    // Only the index of configs/2 changes. The lane split after it is kept in the expected text to
    // tie the 255 to that entry.
    const std::vector<std::string> linkConfig = {"/c0", "show", "linkconfig"};
    const std::vector<std::string> phy0 = {"/c0/p0", "show", "all"};
    // The port ends at 63, not at a byte's 255, so the refused value is 64.
    const std::vector<std::string> phy1 = {"/c0/p1", "show", "all"};
    // This lists every lane, so the expected texts carry neighbouring columns to pick out one. The
    // first number stays 0 when lane 0's laneId becomes 65535, which keeps that line recognisable.
    const std::vector<std::string> lanes = {"/c0/lnall", "show"};
    // Values are JSON text, not C++ numbers, so one field type holds unsigned, negative and list
    // values. The signed current needs a row for each end: one past 32767 is 32768, and one past
    // -32768 is -32769.
    const std::vector<Row> table = {
        // The battery's status (its current is signed), capacity, design and properties.
        {pack("temperature"), "65535", bbu, "Temperature   65535 C"},
        {pack("voltage"), "65535", bbu, "Voltage       65535 mV"},
        {pack("current"), "32767", bbu, "Current       32767 mA"},
        {pack("current"), "-32768", bbu, "Current       -32768 mA"},
        {pack("gauge/chargingCurrent"), "65535", bbu, "Charging current           65535 mA"},
        {pack("gauge/chargerSystemState"), "65535", bbu, "Charger System State       65535"},
        {pack("capacity/remainingCapacity"), "65535", bbu, "Remaining Capacity       65535 mAh"},
        {pack("capacity/fullChargeCapacity"), "65535", bbu, "Full Charge Capacity     65535 mAh"},
        {pack("capacity/cycleCount"), "65535", bbu, "Cycle Count              65535"},
        {pack("design/designCapacity"), "65535", bbu, "Design Capacity         65535 mAh"},
        {pack("design/designVoltage"), "65535", bbu, "Design Voltage          65535 mV"},
        {pack("design/serialNumber"), "65535", bbu, "Serial Number           65535"},
        // The date's bit fields: day 5 bits, month 4, year 16.
        {pack("design/mfgYear"), "65535", bbu, "Date of Manufacture     18/11/65535"},
        {pack("design/mfgMonth"), "15", bbu, "Date of Manufacture     18/15/2024"},
        {pack("design/mfgDay"), "31", bbu, "Date of Manufacture     31/11/2024"},
        {pack("design/appData"), "255", bbu, "App Data                255"},
        {pack("properties/autoLearnPeriod"), "4294967295", bbu, "49710d (4294967295 seconds)"},
        {pack("properties/learnDelayInterval"), "255", bbu, "Learn Delay Interval 255 hour(s)"},
        {pack("properties/bbuMode"), "255", bbu, "BBU Mode             255"},
        // The flash-backed module: its energy, capacitance and the module page's date.
        {module("temperature"), "65535", fq, "Temperature 65535 C"},
        {module("gauge/packEnergy"), "65535", fq, "Pack Energy             65535 J"},
        {module("gauge/capacitance"), "255", fq, "Capacitance             255 %"},
        {module("pages/0/mfgDate"), "65535", fq, "zvm Date of Manufacture  31/15/2107"},
        // The event log's sequence numbers.
        {"/controllers/0/eventLog/clearSeqNum", "4294967295", eventLog, "Clear Sequence Number = 0xffffffff"},
        {"/controllers/0/eventLog/shutdownSeqNum", "4294967295", eventLog,
         "Shutdown Sequence Number = 0xffffffff"},
        {"/controllers/0/eventLog/bootSeqNum", "4294967295", eventLog, "Reboot Sequence Number = 0xffffffff"},
        {"/controllers/0/eventLog/events/7/seqNum", "4294967295", eventLog,
         "Newest Sequence Number = 0xffffffff"},
        // Patrol read and the consistency-check schedule.
        {"/controllers/0/patrolRead/iterations", "4294967295", patrolRead,
         "PR iterations completed 4294967295"},
        {"/controllers/0/patrolRead/excluded", "[65535]", patrolRead, "PR Excluded VDs         65535"},
        {"/controllers/0/ccSchedule/iterations", "4294967295", cc, "CC Number of iterations   4294967295"},
        {"/controllers/0/ccSchedule/ldDone", "255", cc, "CC Number of VD completed 255"},
        {"/controllers/0/ccSchedule/excluded", "[65535]", cc, "CC Excluded VDs           65535"},
        // Snapdumps and the flash.
        {"/controllers/0/settings/snapdump/count", "255", snapdump, "Snapdump Save Count    255"},
        {"/controllers/0/settings/snapdump/delayBeforeOcr", "255", snapdump, "Snapdump Delay OCR     255"},
        {"/controllers/0/settings/snapdump/dumps/0/id", "255", snapdump,
         "255         70000 03-12-2025 10:41:07"},
        {"/controllers/0/settings/snapdump/dumps/1/size", "4294967295", snapdump,
         " 2 " + u32MaxCell(13) + " 03-14-2025 08:02:55"},
        {"/controllers/0/settings/flash/badBlocks", "18446744073709551615", badBlocks,
         "Bad Block Count 18446744073709551615"},
        {"/controllers/0/powerMonitor/milliwatts", "65535", power, "         0              65535"},
        // The SAS PHYs and the PCIe lanes.
        {"/controllers/0/sas/phys/1/sasAddress", "18446744073709551615", phy1, "    1 0xFFFFFFFFFFFFFFFF"},
        {"/controllers/0/sas/phys/0/attachedPhy", "255", phy0, "0x5001D4B0C1E2F300            255"},
        {"/controllers/0/sas/phys/1/port", "63", phy1, "-              63          1"},
        {"/controllers/0/sas/phys/1/errors/invalidDword", "4294967295", phy1, "     1 " + u32MaxCell(14)},
        {"/controllers/0/lanes/0/laneId", "65535", lanes, "     0  65535 Yes"},
        {"/controllers/0/lanes/3/connector", "255", lanes, "     3      3 Yes   255"},
        {"/controllers/0/lanes/3/wwid", "18446744073709551615", lanes, "ffffffffffffffff"},
        {"/controllers/0/linkConfig/configs/2/index", "255", linkConfig, "     255 0-1:x2,2-3:x2,4-7:x4"},
    };
    rows.insert(rows.end(), table.begin(), table.end());
}

} // namespace ranges
