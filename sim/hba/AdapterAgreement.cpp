// What one adapter's records must say together for the libraries to read
// them whole: every device the adapter's walk caches is in an enclosure
// (both libraries end their device walk at one that is not), and every
// physical disk of integrated-RAID firmware is named by a volume or a
// hot-spare list (the IR library lists a disk only through them).
#include "sim/WorldAgreement.h"

#include <unordered_set>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "sim/hba/HbaPages.h"

namespace sim {

namespace {

bool irFirmware(const Json& adapter) {
    return text(adapter, "firmware", "IT") == "IR";
}

// The DeviceInfo bits the IR library's walk keeps a device by.
const uint32_t kIrWalkKeeps = MPI2_SAS_DEVICE_INFO_SEP | MPI2_SAS_DEVICE_INFO_SSP_TARGET |
                              MPI2_SAS_DEVICE_INFO_STP_TARGET | MPI2_SAS_DEVICE_INFO_SATA_DEVICE;
static_assert(kIrWalkKeeps == 0x4680, "the IR library's device walk mask");

// Whether the adapter's device walk caches the device, by the DeviceInfo
// and access status its device page answers, as the libraries test them:
// the IT library's SAS walk an end device with a target bit, its PCIe walk
// an NVMe device; the IR library's (SAS only) a device with a bit of
// kIrWalkKeeps. A blocked device is skipped by both. Such a device with
// enclosure handle 0 ends the walk.
bool walkCaches(const Json& device, bool ir) {
    if (number(device, "accessStatus") == MPI2_SAS_DEVICE0_ASTATUS_DEVICE_BLOCKED)
        return false;
    const uint32_t info = hba::deviceInfoOf(device);
    const bool nvme = text(device, "interface", "SAS") == "NVMe"; // PCIe device page 0
    if (ir)
        return !nvme && (info & kIrWalkKeeps) != 0;
    if (nvme)
        return (info & MPI26_PCIE_DEVINFO_MASK_DEVICE_TYPE) == MPI26_PCIE_DEVINFO_NVME;
    return (info & MPI2_SAS_DEVICE_INFO_MASK_DEVICE_TYPE) == MPI2_SAS_DEVICE_INFO_END_DEVICE &&
           (info & MPI2_SAS_DEVICE_INFO_TARGETS) != 0;
}

// A device the walk caches names its enclosure: 0 or absent would end the
// walk there and hide the devices after it. (A handle naming no enclosure
// is refused by the references rule before.)
bool devicesAreInEnclosures(const Json& adapter, const Place& place, std::string* error) {
    const bool ir = irFirmware(adapter);
    const Json& devices = listMember(adapter, "devices");
    const Place list(place, "devices");
    for (size_t i = 0; i < devices.size(); ++i) {
        const Json& device = devices[i];
        if (!walkCaches(device, ir))
            continue;
        const Json* enclosure = findMember(device, "enclosureHandle");
        if (enclosure && toNumber(*enclosure) != 0)
            continue;
        const Place entry(list, "device", i);
        const Place at(entry, "enclosureHandle");
        *error = at.named() + (enclosure ? " " + enclosure->dump() + " names no enclosure" : " is missing");
        return false;
    }
    return true;
}

// Every physical disk of IR firmware is named by a volume's members or a
// hot-spare list, of the active configuration or a foreign one.
bool disksAreNamed(const Json& adapter, const Place& place, std::string* error) {
    if (!irFirmware(adapter))
        return true;
    const Json* raid = findMember(adapter, "raid");
    if (!raid || !raid->is_object())
        return true;
    const Json& disks = listMember(*raid, "physDisks");
    if (disks.empty())
        return true;
    std::unordered_set<uint64_t> named;
    auto nameAll = [&](const Json& list) {
        for (const Json& num : list)
            named.insert(toNumber(num));
    };
    auto nameConfiguration = [&](const Json& configuration) {
        nameAll(listMember(configuration, "hotSpares"));
        for (const Json& volume : listMember(configuration, "volumes"))
            nameAll(listMember(volume, "members"));
    };
    nameConfiguration(*raid);
    for (const Json& configuration : listMember(*raid, "foreign"))
        nameConfiguration(configuration);
    const Place raidPlace(place, "raid");
    const Place list(raidPlace, "physDisks");
    for (size_t i = 0; i < disks.size(); ++i) {
        const uint64_t num = number(disks[i], "num");
        if (named.count(num))
            continue;
        *error = Place(list, "physDisk", i).within() + ": num " + std::to_string(num) +
                 " is named by no volume and no hot-spare list";
        return false;
    }
    return true;
}

} // namespace

bool adapterRecordsAgree(const Json& adapter, const Place& place, std::string* error) {
    return devicesAreInEnclosures(adapter, place, error) && disksAreNamed(adapter, place, error);
}

} // namespace sim
