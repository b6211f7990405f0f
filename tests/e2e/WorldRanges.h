// A number of the world at the end of its field's range, and what a command
// that shows it prints: the value itself, or the tool's own reading where
// its library keeps fewer bits. Each area of the world has its file of rows
// (world_ranges_*_rows.cpp); world_ranges_run_test.cpp runs them all.
#pragma once
#include <string>
#include <vector>

namespace ranges {

struct Row {
    // A JSON pointer into the default world (adapters included), and the
    // JSON value put there.
    std::string at;
    std::string value;
    std::vector<std::string> command;
    // A piece of standard output the run prints.
    std::string shows;
};

// How the tool prints 0xFFFFFFFF that it keeps in a long: in the 32-bit
// build it is negative there, and a negative long prints as 255.
inline std::string u32MaxAsLong() {
    return sizeof(long) == 4 ? "255" : "4294967295";
}

void addRecordRows(std::vector<Row>& rows);         // a controller's records: PCI, information, properties
void addControllerDataRows(std::vector<Row>& rows); // a controller's settings, energy pack, logs, SAS side
void addConfigRows(std::vector<Row>& rows);         // the configuration
void addDriveRows(std::vector<Row>& rows);          // drives, enclosures, fixtures
void addAdapterRows(std::vector<Row>& rows);        // an adapter's own members, its devices and pages
void addRaidRows(std::vector<Row>& rows);           // integrated-RAID volumes and disks, the flash images

} // namespace ranges
