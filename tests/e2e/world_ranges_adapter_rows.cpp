#include "tests/e2e/WorldRanges.h"

namespace ranges {

void addAdapterRows(std::vector<Row>& rows) {
    const std::vector<std::string> show = {"/c2", "show"};
    const std::vector<std::string> showAll = {"/c2", "show", "all"};
    const std::vector<std::string> drive = {"/c2/e3/s0", "show", "all"};
    const std::vector<std::string> enclosures = {"/c2/eall", "show", "J"};
    const std::vector<std::string> counters = {"/c2/p0", "show", "phyerrorcounters", "J"};
    const std::string backplane = "/adapters/0/devices/4/ses/";
    std::vector<Row> own = {
        // The PCI location word holds the bus in bits 8..31; the library
        // keeps its low byte.
        {"/adapters/0/pci/bus", "16777215", show, "Bus Number = 255"},
        {"/adapters/1/pci/bus", "16777215", {"/c3", "show"}, "Bus Number = 255"},
        {"/adapters/0/pci/bus", "255", show, "Bus Number = 255", true},
        {"/adapters/0/pci/device", "31", show, "Device Number = 31"},
        {"/adapters/0/pci/function", "7", show, "Function Number = 7"},
        {"/adapters/0/pci/vendorId", "65535", show, "Vendor Id = 0xFFFF"},
        {"/adapters/0/pci/deviceId", "65535", show, "Device Id = 0xFFFF"},
        {"/adapters/0/pci/subVendorId", "65535", show, "SubVendor Id = 0xFFFF"},
        {"/adapters/0/pci/subDeviceId", "65535", show, "SubDevice Id = 0xFFFF"},
        {"/adapters/0/wwid", "18446744073709551615", show, "SAS Address =  ffffffffffffffff"},
        // A version text holds 31 characters: the persistent version's
        // mark is cut.
        {"/adapters/0/nvdata/default", "4294967295", show,
         "NVDATA Version = 255.255.255.255 (D) 24.00.01.00"},
        {"/adapters/0/nvdata/persistent", "4294967295", show,
         "NVDATA Version = 24.00.00.00 (D) 255.255.255.255"},
        {"/adapters/0/iocFacts/requestCredit", "65535", showAll, "Concurrent commands supported = 65535"},
        {"/adapters/0/iocFacts/requestFrameSize", "65535", showAll, "Max Data Transfer Size = 65535 sectors"},
        // A temperature in degrees Celsius is the low byte of the page's.
        {"/adapters/0/ioUnit7/iocTemperature", "65535", showAll, "ROC temperature(Degree Celcius) = 255"},
        // The library keeps the low byte of a drive's slot.
        {"/adapters/0/devices/1/slot", "65535", show, "3:255 "},
        // The sizes shown are the last block's address.
        {"/adapters/0/devices/1/sectors", "18446744073709551615", drive,
         "Number of Blocks = 18446744073709551614"},
        {"/adapters/0/devices/1/sasAddress", "18446744073709551615", drive,
         "Active 12.0Gb/s  0xffffffffffffffff"},
        {backplane + "slots", "255", enclosures, "\"Slots\" : 255,"},
        {backplane + "powerSupplies", "255", enclosures, "\"PS\" : 255,"},
        {backplane + "fans", "255", enclosures, "\"Fans\" : 255,"},
        {backplane + "temperatureSensors", "255", enclosures, "\"TSs\" : 255,"},
        {backplane + "alarms", "255", enclosures, "\"Alms\" : 255,"},
        {backplane + "sims", "255", enclosures, "\"SIM\" : 255,"},
        // A sensor's temperature is a byte of degrees plus 20; no show
        // command prints it: the world is taken and the enclosure listed.
        {backplane + "temperatureSensors/0/temperature", "235", enclosures, "\"TSs\" : 2,"},
        {backplane + "temperatureSensors/1/temperature", "-20", enclosures, "\"TSs\" : 2,"},
        // A counter is shown as a signed 32-bit number, and the writers
        // print a negative number as 255.
        {"/adapters/0/phys/0/errors/invalidDword", "4294967295", counters, "\"InvldDwrdCount\" : 255,"},
        {"/adapters/0/phys/0/errors/phyResetProblem", "2147483647", counters,
         "\"PhyResetPrbCnt\" : 2147483647", true},
    };
    rows.insert(rows.end(), own.begin(), own.end());
}

} // namespace ranges
