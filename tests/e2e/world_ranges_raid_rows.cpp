/*
 * Adds rows that set one adapter number to the end of its range and name the command and text that
 * must show it. Rows under /adapters/1 are asked through /c3 and rows under /adapters/0 through
 * /c2, so path and command must change together. The test then tries one past each value and
 * expects a refusal.
 */
#include "tests/e2e/WorldRanges.h"

namespace ranges {

// The integrated-RAID adapter's settings and physical disks, and both
// adapters' flash images, as /c2 and /c3 show them. The package version is
// kept as 12 bytes of text by both libraries: its largest value shows its
// first eleven characters.
void addRaidRows(std::vector<Row>& rows) {
    const std::string ir = "/adapters/1", it = "/adapters/0";
    const std::vector<std::string> irShow = {"/c3", "show"}, irAll = {"/c3", "show", "all"};
    const std::vector<std::string> irDrive = {"/c3/e4/s0", "show", "all"};
    const std::string most64 = "18446744073709551615";
    // Starts at the equals sign so that each of the three size rows adds only its label.
    const std::string sectors64 = " = 7.999 ZB [0xffffffffffffffff Sectors]";
    rows.push_back({ir + "/raid/settings/resyncRate", "255", irAll, "Rebuild Rate                    255 %"});
    rows.push_back({ir + "/raid/physDisks/0/deviceMaxLba", most64, irDrive, "Raw size" + sectors64});
    rows.push_back({ir + "/raid/physDisks/0/hostMaxLba", most64, irDrive, "Non Coerced size" + sectors64});
    rows.push_back({ir + "/raid/physDisks/0/coercedMaxLba", most64, irDrive, "Coerced size" + sectors64});
    // The inner quotes make this a JSON string, so the refused value is hex text too:
    // "0x100000000".
    rows.push_back(
        {ir + "/images/firmware/version", "\"0xFFFFFFFF\"", irShow, "FW Version = 255.255.255.255\n"});
    rows.push_back(
        {ir + "/images/firmware/package", "\"0xFFFFFFFF\"", irShow, "FW Package Build = 255.255.255\n"});
    rows.push_back({ir + "/images/firmware/productId", "65535", irShow, "Firmware Product ID = 0xFFFF\n"});
    // The code revision fills the first two numbers, 0xFF and 0xFF; the vendor version fills the
    // last two.
    rows.push_back(
        {ir + "/images/optionRom/0/codeRevision", "65535", irShow, "BIOS Version = 255.255.00.00\n"});
    rows.push_back(
        {ir + "/images/optionRom/0/vendorVersion", "65535", irShow, "BIOS Version = 08.01.255.255\n"});
    // Whole megabytes only: 4294967295 / 1048576 is just under 4096.
    rows.push_back({ir + "/images/flash/size", "4294967295", irAll, "Flash Size = 4095MB\n"});
    rows.push_back({it + "/images/firmware/version",
                    "4294967295",
                    {"/c2", "show", "all"},
                    "Firmware Version = 255.255.255.255\n"});
    rows.push_back({it + "/images/firmware/package",
                    "4294967295",
                    {"/c2", "show", "all"},
                    "Firmware Package Build = 255.255.255\n"});
    // The second option ROM's version follows the underscore.
    rows.push_back({it + "/images/optionRom/1/codeRevision",
                    "65535",
                    {"/c2", "show"},
                    "BIOS Version = 10.01.00.00_255.255.00.00\n"});
}

} // namespace ranges
