// A number of the world at the end of its field's range, and what a command
// that shows it prints: the value itself, or the tool's own reading where
// its library keeps fewer bits. Each row also gives the value one past that
// end (onePast), which the world must refuse with the member's place and the
// range the row's value ends: a range made wider in its shape fails the row.
// Each area of the world has its file of rows (world_ranges_*_rows.cpp);
// world_ranges_run_test.cpp runs them all.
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
    // A value inside its range rather than at an end (a library's reading of
    // a low byte): no value is one past it.
    bool inside = false;
};

// The JSON value one past a row's value at the end of its range: the next
// number after a top (2^64 as a float after 2^64 - 1; number text stays
// text, in its base), the number before a negative bottom, and for a list of
// one number the list of the number one past it. Empty for any other value.
std::string onePast(const std::string& value);
// The row's value as the range of a refusal writes its end, in decimal.
std::string rangeEnd(const std::string& value);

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
