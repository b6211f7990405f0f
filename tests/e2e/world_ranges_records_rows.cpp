// A controller's PCI identity and address, and the information record's
// sizes and temperatures, at the largest value each field holds.
#include "tests/e2e/WorldRanges.h"

namespace ranges {

void addRecordRows(std::vector<Row>& rows) {
    const std::vector<std::string> showAll = {"/c0", "show", "all"};
    rows.push_back({"/controllers/0/pci/slotNumber", "255", showAll, "PCI Slot Number = 255\n"});
    // The tool keeps the bus in a long.
    rows.push_back(
        {"/controllers/0/pci/bus", "4294967295", showAll, "Bus Number = " + u32MaxAsLong() + "\n"});
    rows.push_back({"/controllers/0/pci/device", "255", showAll, "Device Number = 255\n"});
    rows.push_back({"/controllers/0/pci/function", "255", showAll, "Function Number = 255\n"});
    rows.push_back({"/controllers/0/pci/vendorId", "65535", showAll, "Vendor Id = 0xFFFF\n"});
    rows.push_back({"/controllers/0/pci/subDeviceId", "\"0xFFFF\"", showAll, "SubDevice Id = 0xFFFF\n"});
    rows.push_back({"/controllers/0/info/memorySize", "65535", showAll, "On Board Memory Size = 65535MB\n"});
    rows.push_back(
        {"/controllers/0/info/rocTemperature", "255", showAll, "ROC temperature(Degree Celsius) = 255\n"});
    rows.push_back(
        {"/controllers/0/info/ctrlTemperature", "255", showAll, "Ctrl temperature(Degree Celsius) = 255\n"});
}

} // namespace ranges
