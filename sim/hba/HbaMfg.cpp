// The manufacturing data of a simulated adapter: manufacturing pages 1 (the
// VPD area), 2 (the SBR settings, whose current and NVRAM copies can differ)
// and 5 (per-PHY WWID and device name), IOC page 8 (the device-mapping mode),
// and what a page write changes: the copies of a manufacturing page, the PHY
// flags of SAS IO unit page 1, every other page as a raw page.
#include <algorithm>
#include <cstring>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"
#include "transport/abi/HxConfigPageRecords.h"

namespace sim {
namespace hba {

// The tool reads SAS IO unit page 0 at the stride the simulated adapter and
// the libraries build it with.
static_assert(sizeof(MPI2_SAS_IO_UNIT0_PHY_DATA) == HX_IOUNIT0_PHY_SIZE, "SAS IO unit page 0 PHY entry");

namespace {

const Json& member(const Json& object, const char* name) {
    static const Json empty = Json::object();
    auto it = object.find(name);
    return it == object.end() ? empty : *it;
}

void pageHeader(std::vector<uint8_t>& bytes, uint8_t type, uint8_t number) {
    bytes.resize((bytes.size() + 3) & ~static_cast<size_t>(3), 0);
    ByteWriter w(bytes);
    w.u8(1, bytes.size() / 4);
    w.u8(2, number);
    w.u8(3, type);
}

// Page 1: the 256-byte VPD area from "vpd" (hex, zero-filled; never more than the area).
bool mfgPage1(const Json& adapter, Page* page) {
    if (!adapter.contains("vpd"))
        return false;
    std::vector<uint8_t> vpd = hexBytes(text(adapter, "vpd"));
    page->bytes.assign(HX_MFG1_SIZE, 0);
    // An empty "vpd" leaves the area zero (no copy from an empty vector).
    std::copy_n(vpd.begin(), std::min<size_t>(vpd.size(), HX_MFG1_VPD_SIZE),
                page->bytes.begin() + HX_MFG1_VPD);
    pageHeader(page->bytes, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 1);
    return true;
}

// Page 2: the chip id (PCI device id and revision), then the SBR settings of
// "sbr": "current" (hex, 28 zero bytes by default) or, for the NVRAM copy,
// "nvram" (the current copy when absent).
bool mfgPage2(const Json& adapter, bool nvram, Page* page) {
    if (!adapter.contains("sbr"))
        return false;
    const Json& sbr = member(adapter, "sbr");
    const Json& pci = member(adapter, "pci");
    std::string settings = text(sbr, "current");
    if (nvram && sbr.contains("nvram"))
        settings = text(sbr, "nvram");
    std::vector<uint8_t> bytes = settings.empty() ? std::vector<uint8_t>(28, 0) : hexBytes(settings);
    page->bytes.assign(8, 0);
    page->bytes.insert(page->bytes.end(), bytes.begin(), bytes.end());
    pageHeader(page->bytes, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 2);
    ByteWriter w(page->bytes);
    w.u16(4, number(pci, "deviceId"));
    w.u8(6, number(pci, "revision"));
    return true;
}

// Page 5: one entry per PHY, the PHY's "wwid" and "deviceName" (default: the
// adapter's "wwid" and 0).
bool mfgPage5(const Json& adapter, Page* page) {
    if (!adapter.contains("wwid"))
        return false;
    const Json& phys = member(adapter, "phys");
    const size_t count = phys.is_array() ? phys.size() : 0;
    page->bytes.assign(HX_MFG5_PHYS + HX_MFG5_PHY_SIZE * (count ? count : 1), 0);
    pageHeader(page->bytes, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 5);
    ByteWriter w(page->bytes);
    w.u8(HX_MFG5_NUM_PHYS, count);
    const uint64_t wwid = number(adapter, "wwid");
    for (size_t i = 0; i < (count ? count : 1); ++i) {
        const Json& phy = i < count ? phys[i] : Json::object();
        size_t at = HX_MFG5_PHYS + HX_MFG5_PHY_SIZE * i;
        w.u64(at + HX_MFG5_WWID, number(phy, "wwid", wwid));
        w.u64(at + HX_MFG5_DEVICE_NAME, number(phy, "deviceName"));
    }
    return true;
}

bool builtMfgPage(const Json& adapter, uint8_t pageNumber, bool nvram, Page* page) {
    switch (pageNumber) {
    case 1:
        return mfgPage1(adapter, page);
    case 2:
        return mfgPage2(adapter, nvram, page);
    case 5:
        return mfgPage5(adapter, page);
    default:
        return false;
    }
}

bool isManufacturing(const MPI2_CONFIG_REQUEST& request) {
    return (request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_MANUFACTURING;
}

bool isSasIoUnit1(const MPI2_CONFIG_REQUEST& request) {
    return (request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_EXTENDED &&
           request.ExtPageType == MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT && request.Header.PageNumber == 1;
}

Json* rawPage(Json& adapter, const MPI2_CONFIG_REQUEST& request) {
    if (!adapter.contains("pages") || !adapter["pages"].is_array())
        return nullptr;
    for (Json& raw : adapter["pages"]) {
        if (number(raw, "type") == (request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) &&
            number(raw, "number") == request.Header.PageNumber &&
            number(raw, "address") == request.PageAddress && !raw.contains("extType"))
            return &raw;
    }
    return nullptr;
}

// SAS IO unit page 1 written: stored as a raw page over what the page held
// (a write of its first bytes keeps the PHY entries after them), and the
// disable flag of each PHY it holds goes back into the adapter's "phys", which
// SAS IO unit page 0 reports.
void writeSasIoUnit1(Json& adapter, const MPI2_CONFIG_REQUEST& request, const uint8_t* data, uint32_t size) {
    Page before;
    std::vector<uint8_t> page(data, data + size);
    if (findPage(adapter, request, &before) && before.bytes.size() > page.size())
        page.insert(page.end(), before.bytes.begin() + page.size(), before.bytes.end());
    storePage(adapter, request, page.data(), static_cast<uint32_t>(page.size()));
    if (!adapter.contains("phys") || !adapter["phys"].is_array())
        return;
    Json& phys = adapter["phys"];
    for (size_t i = 0; i < phys.size(); ++i) {
        const size_t at = HX_IOUNIT1_PHYS + HX_IOUNIT1_PHY_SIZE * i;
        if (at + HX_IOUNIT1_PHY_SIZE > size)
            break;
        phys[i]["disabled"] = (data[at + HX_IOUNIT1_PHY_FLAGS] & HX_IOUNIT1_PHY_DISABLED) != 0;
    }
}

} // namespace

bool manufacturingPage(Json& adapter, uint8_t pageNumber, Page* page) {
    return builtMfgPage(adapter, pageNumber, false, page);
}

void useNvramCopy(Json& adapter, const MPI2_CONFIG_REQUEST& request, Page* page) {
    if (!isManufacturing(request))
        return;
    if (Json* raw = rawPage(adapter, request)) {
        if (raw->contains("nvram")) {
            page->bytes = hexBytes(text(*raw, "nvram"));
            page->bytes.resize((page->bytes.size() + 3) & ~static_cast<size_t>(3), 0);
        }
        return;
    }
    Page nvram;
    if (builtMfgPage(adapter, request.Header.PageNumber, true, &nvram))
        page->bytes = nvram.bytes;
}

void writePage(Json& adapter, const MPI2_CONFIG_REQUEST& request, uint8_t action, const uint8_t* data,
               uint32_t size) {
    if (isSasIoUnit1(request)) {
        writeSasIoUnit1(adapter, request, data, size);
        return;
    }
    if (!isManufacturing(request)) {
        storePage(adapter, request, data, size);
        return;
    }
    // What the page held before: its NVRAM copy, and the factory copy of a
    // built page, which stays the page's default.
    Page before;
    bool found = findPage(adapter, request, &before);
    if (found)
        useNvramCopy(adapter, request, &before);
    Json* raw = rawPage(adapter, request);
    Page built;
    const bool keepBuilt = !raw && builtMfgPage(adapter, request.Header.PageNumber, false, &built);
    storePage(adapter, request, data, size);
    raw = rawPage(adapter, request);
    if (!raw)
        return;
    if (keepBuilt)
        (*raw)["default"] = toHex(built.bytes.data(), built.bytes.size());
    // An NVRAM write changes both copies; a current write leaves the NVRAM copy.
    if (action == MPI2_CONFIG_ACTION_PAGE_WRITE_NVRAM)
        raw->erase("nvram");
    else if (found)
        (*raw)["nvram"] = toHex(before.bytes.data(), before.bytes.size());
}

} // namespace hba
} // namespace sim
