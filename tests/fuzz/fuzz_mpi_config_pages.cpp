// MPI configuration pages as the IT library reads them: the simulated adapter
// answers every page kind the library reads with the same body from the input,
// optionally claiming a longer page than it holds, and the library discovers
// the adapter (IOC facts, device cache, SAS addresses) and runs its one-page
// readers over it. Input: byte 0 the claimed length in words (0: the body's
// own), byte 1 the number of phys the adapter reports, then the page body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/hbalib/HbaTestWorld.h"

namespace {

struct PageKind {
    uint8_t type;
    uint8_t extType;
    uint8_t number;
};

const PageKind kKinds[] = {
    {MPI2_CONFIG_PAGETYPE_IO_UNIT, 0, 0},
    {MPI2_CONFIG_PAGETYPE_IO_UNIT, 0, 1},
    {MPI2_CONFIG_PAGETYPE_IO_UNIT, 0, 7},
    {MPI2_CONFIG_PAGETYPE_IOC, 0, 0},
    {MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 0},
    {MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 5},
    {MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 7},
    {MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT, 0},
    {MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT, 1},
    {MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_PHY, 0},
    {MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_PHY, 1},
    {MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_PCIE_IO_UNIT, 0},
    {MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_PCIE_IO_UNIT, 1},
};

std::string hexOf(const uint8_t* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (i)
            text += ' ';
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

// Runs a reader on a heap buffer larger than any reader's minimum length (the
// reader may replace it by a larger one) and frees what it hands back.
template <class Reader> void readAndFree(Reader reader) {
    uint8_t* page = new uint8_t[128]();
    reader(&page);
    delete[] page;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 4096)
        return 0;
    const uint32_t claimed = data[0] * 4u;
    const size_t phys = data[1] % 8;
    const std::string body = hexOf(data + 2, size - 2);

    hbatest::Json adapter = hbatest::smallAdapter();
    adapter["phys"] = hbatest::Json::array();
    for (size_t i = 0; i < phys; ++i)
        adapter["phys"].push_back({{"port", i % 2}, {"attachedHandle", 9}});
    adapter["pages"] = hbatest::Json::array();
    for (const PageKind& kind : kKinds) {
        hbatest::Json page = {{"type", kind.type}, {"number", kind.number}, {"hex", body}};
        if (kind.type == MPI2_CONFIG_PAGETYPE_EXTENDED)
            page["extType"] = kind.extType;
        if (claimed)
            page["claimLength"] = claimed;
        adapter["pages"].push_back(page);
    }

    hbatest::HbaWorld world;
    world.writeWorld(hbatest::Json::array({adapter}));
    world.discover();
    const uint32_t ctrl = hbatest::firstCtrl();
    readAndFree([&](uint8_t** p) { return GetIOUnitPage0(ctrl, p); });
    readAndFree([&](uint8_t** p) { return GetIOUnitPage7(ctrl, p); });
    readAndFree([&](uint8_t** p) { return GetIOCPage0(ctrl, p); });
    readAndFree([&](uint8_t** p) { return GetManufacturingPage0(ctrl, p); });
    readAndFree([&](uint8_t** p) { return GetManufacturingPage5(ctrl, p); });
    readAndFree([&](uint8_t** p) { return GetManufacturingPage7(ctrl, p); });
    readAndFree([&](uint8_t** p) { return GetSasIOUnitPage0(ctrl, p); });
    readAndFree([&](uint8_t** p) { return GetSasIOUnitPage1(ctrl, p); });
    readAndFree([&](uint8_t** p) { return GetSASPhyPage0(ctrl, 0, p); });
    readAndFree([&](uint8_t** p) { return GetSASPhyPage1(ctrl, 0, p); });
    readAndFree([&](uint8_t** p) { return GetPcieIOUnitPage0(ctrl, p); });
    readAndFree([&](uint8_t** p) { return GetPcieIOUnitPage1(ctrl, p); });
    return 0;
}
