#include "sim/hba/HbaPages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

#include "sim/hba/HbaSim.h"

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
    if (value.is_string() && !isNumberLike(value))
        return managementCode(value.get_ref<const std::string&>());
    return static_cast<uint8_t>(toNumber(value));
}

void extendedHeader(std::vector<uint8_t>& bytes, uint8_t number, uint8_t extType) {
    ByteWriter w(bytes);
    w.u8(2, number);
    w.u8(3, MPI2_CONFIG_PAGETYPE_EXTENDED);
    w.u16(4, bytes.size() / 4);
    w.u8(6, extType);
}

// An adapter's devices indexed once per version of the world (the simulator
// never adds, removes or renumbers a device itself, and every call that
// changes the world starts a new version): by handle, each page family in
// handle order, and the drives by enclosure slot. A request's cost so does
// not grow with the device count.
struct DeviceIndex {
    bool built = false;
    Json* devices = nullptr; // where the list is now
    size_t count = 0;
    std::map<uint64_t, size_t> byHandle;                // the first device of a handle
    std::vector<std::pair<uint64_t, size_t>> family[2]; // SAS and SATA, NVMe: (handle, position)
    std::map<std::pair<uint64_t, uint64_t>, std::vector<size_t>> drivesInSlot; // (enclosure, slot)
    std::vector<std::pair<uint64_t, size_t>> expanders;                        // with a PHY count, by handle
    std::map<std::pair<uint64_t, uint64_t>, size_t> onParentPhy; // (parent handle, PHY): the first device
};

const Json* devicesMember(const Json& adapter) {
    const Json* devices = findMember(adapter, "devices");
    return devices && devices->is_array() ? devices : nullptr;
}

const DeviceIndex& indexOf(const Json& adapter) {
    static std::map<const Json*, DeviceIndex> indexes;
    static uint64_t builtFor = ~0ULL;
    uint64_t version = HbaSession::instance().worldVersion();
    if (version != builtFor) {
        indexes.clear();
        builtFor = version;
    }
    DeviceIndex& index = indexes[&adapter];
    // A member added to the adapter moves its device list: it is looked up
    // at every use, the positions stay.
    const Json* devices = devicesMember(adapter);
    size_t count = devices ? devices->size() : 0;
    // The session's own copy of the world: the devices are its to hand out.
    index.devices = const_cast<Json*>(devices);
    if (index.built && index.count == count)
        return index;
    Json* held = index.devices;
    index = DeviceIndex();
    index.built = true;
    index.devices = held;
    index.count = count;
    for (size_t i = 0; i < count; ++i) {
        const Json& device = (*devices)[i];
        uint64_t handle = number(device, "handle");
        index.byHandle.emplace(handle, i);
        index.family[isNvme(device) ? 1 : 0].emplace_back(handle, i);
        std::string kind = interfaceOf(device);
        if (kind != "expander" && kind != "SEP" && device.contains("slot"))
            index.drivesInSlot[{number(device, "enclosureHandle"), number(device, "slot")}].push_back(i);
        if (text(device, "interface") == "expander" && device.contains("phys"))
            index.expanders.emplace_back(handle, i);
        uint64_t parent = number(device, "parentHandle");
        if (device.contains("phy") && handle != parent)
            index.onParentPhy.emplace(std::make_pair(parent, number(device, "phy")), i);
    }
    std::stable_sort(index.expanders.begin(), index.expanders.end(),
                     [](const std::pair<uint64_t, size_t>& a, const std::pair<uint64_t, size_t>& b) {
                         return a.first < b.first;
                     });
    for (auto& family : index.family)
        std::stable_sort(family.begin(), family.end(),
                         [](const std::pair<uint64_t, size_t>& a, const std::pair<uint64_t, size_t>& b) {
                             return a.first < b.first;
                         });
    return index;
}

Json* selectDevice(Json& adapter, bool nvme, uint32_t address) {
    uint32_t handle = address & MPI2_PGAD_HANDLE_MASK;
    uint32_t form = address & MPI2_PGAD_FORM_MASK;
    const DeviceIndex& index = indexOf(adapter);
    const auto& family = index.family[nvme ? 1 : 0];
    auto at = family.end();
    if (form == MPI2_SAS_DEVICE_PGAD_FORM_HANDLE) {
        at = std::lower_bound(family.begin(), family.end(),
                              std::make_pair(static_cast<uint64_t>(handle), size_t(0)));
        if (at != family.end() && at->first != handle)
            at = family.end();
    } else if (form == MPI2_SAS_DEVICE_PGAD_FORM_GET_NEXT_HANDLE) {
        at = handle == 0xFFFF ? family.begin()
                              : std::upper_bound(family.begin(), family.end(),
                                                 std::make_pair(static_cast<uint64_t>(handle), SIZE_MAX));
    }
    return at == family.end() ? nullptr : &(*index.devices)[at->second];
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
    const size_t entry = sizeof(MPI2_SAS_IO_UNIT0_PHY_DATA);
    page->bytes.assign(16 + entry * (phys.empty() ? 1 : phys.size()), 0);
    extendedHeader(page->bytes, 0, MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT);
    ByteWriter w(page->bytes);
    w.u8(12, phys.size());
    for (size_t i = 0; i < phys.size(); ++i) {
        size_t at = 16 + entry * i;
        const bool disabled = boolean(phys[i], "disabled");
        // The logical rate (high nibble) follows the physical one unless the
        // world gives both; a disabled PHY answers rate 1 in both.
        uint64_t rate = disabled ? 0x11 : number(phys[i], "linkRate", 0x0B);
        if (rate < 0x10)
            rate |= rate << 4;
        w.u8(at, number(phys[i], "port"));
        w.u8(at + 2, disabled ? MPI2_SASIOUNIT0_PHYFLAGS_PHY_DISABLED : 0);
        w.u8(at + 3, rate);
        w.u32(at + 4, number(phys[i], "deviceInfo", 0x70));
        w.u16(at + 8, number(phys[i], "attachedHandle"));
    }
    return true;
}

bool ioUnitPage1(Json& adapter, Page* page) {
    Json& phys = list(adapter, "phys");
    page->bytes.assign(20 + 12 * (phys.empty() ? 1 : phys.size()), 0);
    extendedHeader(page->bytes, 1, MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT);
    page->attributes = MPI2_CONFIG_PAGEATTR_CHANGEABLE;
    ByteWriter w(page->bytes);
    const Json& unit = adapter.contains("ioUnit1") ? adapter["ioUnit1"] : Json::object();
    w.u8(16, phys.size());
    for (size_t i = 0; i < phys.size(); ++i) {
        size_t at = 20 + 12 * i;
        w.u8(at, number(phys[i], "port"));
        w.u8(at + 2, boolean(phys[i], "disabled") ? MPI2_SASIOUNIT0_PHYFLAGS_PHY_DISABLED : 0);
        w.u8(at + 3, number(phys[i], "maxMinLinkRate"));
    }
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

bool samePage(const Json& raw, const MPI2_CONFIG_REQUEST& request) {
    uint8_t type = request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK;
    if (number(raw, "type") != type || number(raw, "number") != request.Header.PageNumber)
        return false;
    if (type == MPI2_CONFIG_PAGETYPE_EXTENDED && number(raw, "extType") != request.ExtPageType)
        return false;
    return number(raw, "address") == request.PageAddress;
}

} // namespace

uint8_t managementCode(const std::string& name) {
    if (name == "SES")
        return MPI2_SAS_ENCLS0_FLAGS_MNG_IOC_SES;
    if (name == "SGPIO")
        return MPI2_SAS_ENCLS0_FLAGS_MNG_IOC_SGPIO;
    if (name == "SESEnclosure")
        return MPI2_SAS_ENCLS0_FLAGS_MNG_SES_ENCLOSURE;
    return 0;
}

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
    const DeviceIndex& index = indexOf(adapter);
    auto it = index.byHandle.find(handle);
    return it == index.byHandle.end() ? nullptr : &(*index.devices)[it->second];
}

std::vector<Json*> expandersOf(Json& adapter) {
    const DeviceIndex& index = indexOf(adapter);
    std::vector<Json*> out;
    for (const auto& expander : index.expanders)
        out.push_back(&(*index.devices)[expander.second]);
    return out;
}

Json* deviceOnParentPhy(Json& adapter, uint64_t parent, uint64_t phy) {
    const DeviceIndex& index = indexOf(adapter);
    auto it = index.onParentPhy.find({parent, phy});
    return it == index.onParentPhy.end() ? nullptr : &(*index.devices)[it->second];
}

bool slotHoldsDrive(const Json& adapter, const Json& besides, uint64_t enclosure, uint64_t slot) {
    const DeviceIndex& index = indexOf(adapter);
    auto it = index.drivesInSlot.find({enclosure, slot});
    if (it == index.drivesInSlot.end())
        return false;
    for (size_t position : it->second) {
        if (&(*index.devices)[position] != &besides)
            return true;
    }
    return false;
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
    if (type == MPI2_CONFIG_PAGETYPE_MANUFACTURING && (pageNumber == 1 || pageNumber == 2 || pageNumber == 5))
        return manufacturingPage(adapter, pageNumber, page);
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
