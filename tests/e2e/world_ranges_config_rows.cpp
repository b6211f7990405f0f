#include "tests/e2e/WorldRanges.h"

namespace ranges {

void addConfigRows(std::vector<Row>& rows) {
    const std::string vd1 = "/controllers/0/config/virtualDrives/1";
    // A target id is a byte of the LD records.
    rows.push_back({vd1 + "/targetId", "255", {"/c0/vall", "show"}, "1/255 RAID5 Dgrd"});
    // An array drive's 16-bit id no drive holds is a missing drive, as 0xFFFF is.
    rows.push_back({"/controllers/0/config/arrays/1/drives/2",
                    "65535",
                    {"/c0", "show"},
                    " 1 0   2   -        -   DRIVE Msng"});
    // An operation at 100 percent is done: the firmware no longer reports it in progress.
    rows.push_back(
        {vd1 + "/progress/cc", "100", {"/c0/v1", "show", "cc"}, " 1 CC        -         Not in progress -"});
    // The number of blocks is printed as a signed 64-bit number.
    rows.push_back(
        {vd1 + "/sizeBlocks", "18446744073709551615", {"/c0/v1", "show", "all"}, "Number of Blocks = -1\n"});
    // A creation time whose top byte is 0xFF is no time.
    rows.push_back({vd1 + "/createTime",
                    "4294967295",
                    {"/c0/v1", "show", "all"},
                    "Creation Date = N/A\nCreation Time = N/A\n"});
    // The tool keeps a bad-block count in 32 signed bits and prints a negative one as 255.
    rows.push_back({vd1 + "/bbm/corrected",
                    "18446744073709551615",
                    {"/c0/v1", "show", "bbmt"},
                    " 1 data               255                    1 \n"});
}

} // namespace ranges
