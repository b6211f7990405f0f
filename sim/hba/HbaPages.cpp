#include "sim/hba/HbaPages.h"

#include <algorithm>
#include <cstring>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "sim/LittleEndian.h"

namespace sim {
namespace hba {

namespace {

bool extended(const MPI2_CONFIG_REQUEST& request) {
    return (request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_EXTENDED;
}

Json& list(Json& adapter, const char* name) {
    if (!adapter.contains(name) || !adapter[name].is_array())
        adapter[name] = Json::array();
    return adapter[name];
}

std::string interfaceOf(const Json& device) {
    return text(device, "interface", "SAS");
}

bool isNvme(const Json& device) {
    return interfaceOf(device) == "NVMe";
}

uint8_t managementOf(const Json& enclosure) {
    const Json& value = enclosure.contains("management") ? enclosure["management"] : Json();
    if (value.is_string() && !isNumberLike(value)) {
        std::string name = value.get<std::string>();
        if (name == "SES")
            return MPI2_SAS_ENCLS0_FLAGS_MNG_IOC_SES;
        if (name == "SGPIO")
            return MPI2_SAS_ENCLS0_FLAGS_MNG_IOC_SGPIO;
        if (name == "SESEnclosure")
            return MPI2_SAS_ENCLS0_FLAGS_MNG_SES_ENCLOSURE;
        return 0;
    }
    return static_cast<uint8_t>(toNumber(value));
}

void extendedHeader(std::vector<uint8_t>& bytes, uint8_t number, uint8_t extType) {
    ByteWriter w(bytes);
    w.u8(2, number);
    w.u8(3, MPI2_CONFIG_PAGETYPE_EXTENDED);
    w.u16(4, bytes.size() / 4);
    w.u8(6, extType);
}

// Devices of one page family sorted by handle.
std::vector<Json*> devicesOf(Json& adapter, bool nvme) {
    std::vector<Json*> out;
    for (Json& device : list(adapter, "devices")) {
        if (isNvme(device) == nvme)
            out.push_back(&device);
    }
    std::sort(out.begin(), out.end(),
              [](const Json* a, const Json* b) { return number(*a, "handle") < number(*b, "handle"); });
    return out;
}

Json* selectDevice(Json& adapter, bool nvme, uint32_t address) {
    uint32_t handle = address & MPI2_PGAD_HANDLE_MASK;
    uint32_t form = address & MPI2_PGAD_FORM_MASK;
    for (Json* device : devicesOf(adapter, nvme)) {
        uint32_t own = static_cast<uint32_t>(number(*device, "handle"));
        if (form == MPI2_SAS_DEVICE_PGAD_FORM_HANDLE && own == handle)
            return device;
        if (form == MPI2_SAS_DEVICE_PGAD_FORM_GET_NEXT_HANDLE && (handle == 0xFFFF || own > handle))
            return device;
    }
    return nullptr;
}

bool sasDevicePage(Json& adapter, uint32_t address, Page* page) {
    Json* device = selectDevice(adapter, false, address);
    if (!device)
        return false;
    page->bytes.assign(sizeof(MPI2_CONFIG_PAGE_SAS_DEV_0), 0);
    extendedHeader(page->bytes, 0, MPI2_CONFIG_EXTPAGETYPE_SAS_DEVICE);
    ByteWriter w(page->bytes);
    w.u16(offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, Slot), number(*device, "slot"));
    w.u16(offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, EnclosureHandle), number(*device, "enclosureHandle"));
    w.u64(offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, SASAddressLow), sasAddressOf(*device));
    w.u16(offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, ParentDevHandle), number(*device, "parentHandle"));
    w.u8(offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, PhyNum), number(*device, "phy"));
    w.u8(offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, AccessStatus), number(*device, "accessStatus"));
    w.u16(offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, DevHandle), number(*device, "handle"));
    w.u32(offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, DeviceInfo), deviceInfoOf(*device));
    return true;
}

bool pcieDevicePage(Json& adapter, uint32_t address, Page* page) {
    Json* device = selectDevice(adapter, true, address);
    if (!device)
        return false;
    page->bytes.assign(sizeof(MPI26_CONFIG_PAGE_PCIEDEV_0), 0);
    extendedHeader(page->bytes, 0, MPI2_CONFIG_EXTPAGETYPE_PCIE_DEVICE);
    ByteWriter w(page->bytes);
    w.u16(offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, Slot), number(*device, "slot"));
    w.u16(offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, EnclosureHandle), number(*device, "enclosureHandle"));
    w.u64(offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, WWIDLow), sasAddressOf(*device));
    w.u16(offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, ParentDevHandle), number(*device, "parentHandle"));
    w.u8(offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, AccessStatus), number(*device, "accessStatus"));
    w.u16(offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, DevHandle), number(*device, "handle"));
    w.u32(offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, DeviceInfo), deviceInfoOf(*device));
    w.u8(offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, SupportedLinkRates), number(*device, "supportedLinkRates"));
    w.u8(offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, NegotiatedLinkRate), number(*device, "linkRate"));
    w.u8(offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, EnclosureLevel), number(*device, "enclosureLevel"));
    return true;
}

bool enclosurePage(Json& adapter, uint32_t address, Page* page) {
    if ((address & MPI2_PGAD_FORM_MASK) != MPI2_SAS_ENCLOS_PGAD_FORM_HANDLE)
        return false;
    uint32_t handle = address & MPI2_PGAD_HANDLE_MASK;
    for (Json& enclosure : list(adapter, "enclosures")) {
        if (number(enclosure, "handle") != handle)
            continue;
        page->bytes.assign(sizeof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0), 0);
        extendedHeader(page->bytes, 0, MPI2_CONFIG_EXTPAGETYPE_ENCLOSURE);
        ByteWriter w(page->bytes);
        w.u64(offsetof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0, EnclosureLogicalIDLow),
              number(enclosure, "logicalId"));
        w.u16(offsetof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0, Flags),
              managementOf(enclosure) | (number(enclosure, "flags") & ~0x000Fu));
        w.u8(offsetof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0, ChassisSlot), number(enclosure, "chassisSlot"));
        w.u8(offsetof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0, EnclosureLevel), number(enclosure, "level"));
        w.u8(32, number(enclosure, "oemrd")); // OEMRD
        w.u16(offsetof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0, EnclosureHandle), handle);
        w.u16(offsetof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0, NumSlots), number(enclosure, "slots"));
        w.u16(offsetof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0, StartSlot), number(enclosure, "startSlot"));
        w.u16(offsetof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0, SEPDevHandle), number(enclosure, "sepHandle"));
        return true;
    }
    return false;
}

bool ioUnitPage0(Json& adapter, Page* page) {
    Json& phys = list(adapter, "phys");
    page->bytes.assign(16 + 12 * (phys.empty() ? 1 : phys.size()), 0);
    extendedHeader(page->bytes, 0, MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT);
    ByteWriter w(page->bytes);
    w.u8(12, phys.size());
    for (size_t i = 0; i < phys.size(); ++i) {
        size_t at = 16 + 12 * i;
        w.u8(at, number(phys[i], "port"));
        w.u8(at + 2, boolean(phys[i], "disabled") ? MPI2_SASIOUNIT0_PHYFLAGS_PHY_DISABLED : 0);
        w.u8(at + 3, number(phys[i], "linkRate", 0x0B));
        w.u32(at + 4, number(phys[i], "deviceInfo", 0x70));
        w.u16(at + 8, number(phys[i], "attachedHandle"));
    }
    return true;
}

bool ioUnitPage1(Json& adapter, Page* page) {
    Json& phys = list(adapter, "phys");
    page->bytes.assign(20 + 8 * (phys.empty() ? 1 : phys.size()), 0);
    extendedHeader(page->bytes, 1, MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT);
    page->attributes = MPI2_CONFIG_PAGEATTR_CHANGEABLE;
    ByteWriter w(page->bytes);
    const Json& unit = adapter.contains("ioUnit1") ? adapter["ioUnit1"] : Json::object();
    w.u8(16, phys.size());
    w.u8(18, number(unit, "reportDeviceMissingDelay"));
    w.u8(19, number(unit, "ioDeviceMissingDelay"));
    return true;
}

bool phyPage0(Json& adapter, uint32_t address, Page* page) {
    Json& phys = list(adapter, "phys");
    if (address >= phys.size())
        return false;
    page->bytes.assign(sizeof(MPI2_CONFIG_PAGE_SAS_PHY_0), 0);
    extendedHeader(page->bytes, 0, MPI2_CONFIG_EXTPAGETYPE_SAS_PHY);
    ByteWriter w(page->bytes);
    w.u16(offsetof(MPI2_CONFIG_PAGE_SAS_PHY_0, AttachedDevHandle), number(phys[address], "attachedHandle"));
    w.u8(offsetof(MPI2_CONFIG_PAGE_SAS_PHY_0, AttachedPhyIdentifier), number(phys[address], "attachedPhy"));
    w.u8(offsetof(MPI2_CONFIG_PAGE_SAS_PHY_0, NegotiatedLinkRate), number(phys[address], "linkRate", 0x0B));
    return true;
}

bool iocPage0(Json& adapter, Page* page) {
    const Json& pci = adapter.contains("pci") ? adapter["pci"] : Json::object();
    page->bytes.assign(sizeof(MPI2_CONFIG_PAGE_IOC_0), 0);
    ByteWriter w(page->bytes);
    w.u8(1, page->bytes.size() / 4);
    w.u8(3, MPI2_CONFIG_PAGETYPE_IOC);
    w.u16(offsetof(MPI2_CONFIG_PAGE_IOC_0, VendorID), number(pci, "vendorId"));
    w.u16(offsetof(MPI2_CONFIG_PAGE_IOC_0, DeviceID), number(pci, "deviceId"));
    w.u8(offsetof(MPI2_CONFIG_PAGE_IOC_0, RevisionID), number(pci, "revision"));
    w.u32(offsetof(MPI2_CONFIG_PAGE_IOC_0, ClassCode), 0x010700);
    w.u16(offsetof(MPI2_CONFIG_PAGE_IOC_0, SubsystemVendorID), number(pci, "subVendorId"));
    w.u16(offsetof(MPI2_CONFIG_PAGE_IOC_0, SubsystemID), number(pci, "subDeviceId"));
    return true;
}

// Manufacturing page 0: chip, board name, assembly and tracer number from
// the adapter's "board" member.
bool manufacturingPage0(Json& adapter, Page* page) {
    const Json& board = adapter.contains("board") ? adapter["board"] : Json::object();
    page->bytes.assign(76, 0);
    ByteWriter w(page->bytes);
    w.u8(1, page->bytes.size() / 4);
    w.u8(3, MPI2_CONFIG_PAGETYPE_MANUFACTURING);
    w.text(4, 16, text(board, "chip"));
    w.text(28, 16, text(board, "name"));
    w.text(44, 16, text(board, "assembly"));
    w.text(60, 16, text(board, "tracer"));
    return true;
}

// Manufacturing page 5: one WWID per PHY, the adapter's "wwid" member.
bool manufacturingPage5(Json& adapter, Page* page) {
    size_t phys = list(adapter, "phys").size();
    page->bytes.assign(16 + 16 * (phys ? phys : 1), 0);
    ByteWriter w(page->bytes);
    w.u8(1, page->bytes.size() / 4);
    w.u8(3, MPI2_CONFIG_PAGETYPE_MANUFACTURING);
    w.u8(4, phys);
    for (size_t i = 0; i < (phys ? phys : 1); ++i)
        w.u64(16 + 16 * i, number(adapter, "wwid"));
    return true;
}

bool samePage(const Json& raw, const MPI2_CONFIG_REQUEST& request) {
    uint8_t type = request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK;
    if (number(raw, "type") != type || number(raw, "number") != request.Header.PageNumber)
        return false;
    if (type == MPI2_CONFIG_PAGETYPE_EXTENDED && number(raw, "extType") != request.ExtPageType)
        return false;
    return number(raw, "address") == request.PageAddress;
}

} // namespace

uint32_t deviceInfoOf(const Json& device) {
    if (device.contains("deviceInfo"))
        return static_cast<uint32_t>(number(device, "deviceInfo"));
    std::string kind = interfaceOf(device);
    if (kind == "SATA")
        return 0x00000081;
    if (kind == "SEP")
        return 0x00004401;
    if (kind == "NVMe")
        return MPI26_PCIE_DEVINFO_NVME;
    if (kind == "expander")
        return 0x00000002;
    return 0x00000401;
}

uint64_t sasAddressOf(const Json& device) {
    return number(device, "sasAddress");
}

Json* deviceByHandle(Json& adapter, uint32_t handle) {
    for (Json& device : list(adapter, "devices")) {
        if (number(device, "handle") == handle)
            return &device;
    }
    return nullptr;
}

bool findPage(Json& adapter, const MPI2_CONFIG_REQUEST& request, Page* page) {
    for (Json& raw : list(adapter, "pages")) {
        if (!samePage(raw, request))
            continue;
        page->bytes = hexBytes(text(raw, "hex"));
        page->claimed = static_cast<uint32_t>(number(raw, "claimLength"));
        page->bytes.resize((page->bytes.size() + 3) & ~static_cast<size_t>(3), 0);
        page->version = static_cast<uint8_t>(number(raw, "version", 1));
        page->attributes = static_cast<uint8_t>(number(raw, "attributes"));
        return true;
    }
    int irPage = findIrPage(adapter, request, page);
    if (irPage >= 0)
        return irPage == 1;
    uint8_t type = request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK;
    uint8_t pageNumber = request.Header.PageNumber;
    if (type == MPI2_CONFIG_PAGETYPE_IOC && pageNumber == 0)
        return iocPage0(adapter, page);
    if (type == MPI2_CONFIG_PAGETYPE_IOC && pageNumber == 8)
        return iocPage8(adapter, page);
    if (type == MPI2_CONFIG_PAGETYPE_IO_UNIT)
        return ioUnitPage(adapter, pageNumber, page);
    if (type == MPI2_CONFIG_PAGETYPE_MANUFACTURING && pageNumber == 0 && adapter.contains("board"))
        return manufacturingPage0(adapter, page);
    if (type == MPI2_CONFIG_PAGETYPE_MANUFACTURING && pageNumber == 5 && adapter.contains("wwid"))
        return manufacturingPage5(adapter, page);
    if (type == MPI2_CONFIG_PAGETYPE_MANUFACTURING && pageNumber == 7 && adapter.contains("connectors"))
        return manufacturingPage7(adapter, page);
    if (!extended(request))
        return false;
    switch (request.ExtPageType) {
    case MPI2_CONFIG_EXTPAGETYPE_SAS_DEVICE:
        return pageNumber == 0 && sasDevicePage(adapter, request.PageAddress, page);
    case MPI2_CONFIG_EXTPAGETYPE_PCIE_DEVICE:
        return pageNumber == 0 && pcieDevicePage(adapter, request.PageAddress, page);
    case MPI2_CONFIG_EXTPAGETYPE_ENCLOSURE:
        return pageNumber == 0 && enclosurePage(adapter, request.PageAddress, page);
    case MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT:
        return pageNumber == 0 ? ioUnitPage0(adapter, page) : pageNumber == 1 && ioUnitPage1(adapter, page);
    case MPI2_CONFIG_EXTPAGETYPE_SAS_PHY:
        return pageNumber == 0 ? phyPage0(adapter, request.PageAddress, page)
                               : pageNumber == 1 && sasPhyPage1(adapter, request.PageAddress, page);
    case MPI2_CONFIG_EXTPAGETYPE_SAS_EXPANDER:
        return expanderPage(adapter, pageNumber, request.PageAddress, page);
    case MPI2_CONFIG_EXTPAGETYPE_PCIE_IO_UNIT:
        return pcieIoUnitPage(adapter, pageNumber, page);
    case MPI2_CONFIG_EXTPAGETYPE_LOG:
        return pageNumber == 0 && logPage0(adapter, page);
    default:
        return false;
    }
}

void storePage(Json& adapter, const MPI2_CONFIG_REQUEST& request, const uint8_t* data, uint32_t size) {
    Json& pages = list(adapter, "pages");
    Page existing;
    uint8_t attributes = MPI2_CONFIG_PAGEATTR_CHANGEABLE;
    if (findPage(adapter, request, &existing))
        attributes = existing.attributes;
    Json defaults; // a write changes the page, not its default copy
    for (size_t i = 0; i < pages.size(); ++i) {
        if (samePage(pages[i], request)) {
            if (pages[i].contains("default"))
                defaults = pages[i]["default"];
            pages.erase(pages.begin() + static_cast<long>(i));
            break;
        }
    }
    Json raw = Json::object();
    raw["type"] = request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK;
    raw["number"] = request.Header.PageNumber;
    if (extended(request))
        raw["extType"] = request.ExtPageType;
    raw["address"] = request.PageAddress;
    raw["attributes"] = attributes;
    raw["hex"] = toHex(data, size);
    if (!defaults.is_null())
        raw["default"] = defaults;
    pages.push_back(raw);
}

} // namespace hba
} // namespace sim
