// MPI2 configuration pages of a simulated adapter: raw pages of the world
// ("pages") first, else pages built from its PCI data, PHYs, enclosures and
// devices.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hbalib/abi/Mpi2Frames.h"
#include "sim/JsonUtil.h"

namespace sim {
namespace hba {

struct Page {
    std::vector<uint8_t> bytes; // the whole page, header included
    uint8_t version = 1;
    uint8_t attributes = 0; // MPI2_CONFIG_PAGEATTR_*
    uint32_t claimed = 0;   // a length in bytes the page claims instead of its own
};

// The page a configuration request names; false when the adapter has none
// (the adapter answers MPI2_IOCSTATUS_CONFIG_INVALID_PAGE).
bool findPage(Json& adapter, const MPI2_CONFIG_REQUEST& request, Page* page);
// IO unit pages 0 and 7 (HbaImages.cpp).
bool ioUnitPage(Json& adapter, uint8_t pageNumber, Page* page);
// The pages of integrated-RAID firmware (IrRaid.cpp): 1 found, 0 the
// adapter has none, -1 not such a page.
int findIrPage(Json& adapter, const MPI2_CONFIG_REQUEST& request, Page* page);
// Stores a written page as a raw page of the world.
void storePage(Json& adapter, const MPI2_CONFIG_REQUEST& request, const uint8_t* data, uint32_t size);

// IOC page 8 from the adapter's "iocPage8" (HbaCmdIdent.cpp; defaults without it).
bool iocPage8(const Json& adapter, Page* page);
// Manufacturing data (HbaMfg.cpp): manufacturing pages 1, 2 and 5 built
// from the adapter (false: the adapter has no such page), the NVRAM copy of
// a manufacturing page in place of its current copy, and a page write
// (action 2 or 4) with what it changes.
bool manufacturingPage(Json& adapter, uint8_t pageNumber, Page* page);
void useNvramCopy(Json& adapter, const MPI2_CONFIG_REQUEST& request, Page* page);
void writePage(Json& adapter, const MPI2_CONFIG_REQUEST& request, uint8_t action, const uint8_t* data,
               uint32_t size);

// Log page 0 built from the adapter's "eventLog" (HbaEvents.cpp); false when it has none.
bool logPage0(const Json& adapter, Page* page);

// The adapter's devices by handle (null when none).
Json* deviceByHandle(Json& adapter, uint32_t handle);
// The expanders whose PHY count the world gives, by handle; the first device
// (other than the parent itself) attached to a PHY of a parent.
std::vector<Json*> expandersOf(Json& adapter);
Json* deviceOnParentPhy(Json& adapter, uint64_t parent, uint64_t phy);
// Whether a device other than besides, neither an expander nor an enclosure
// processor, sits in this slot of the enclosure.
bool slotHoldsDrive(const Json& adapter, const Json& besides, uint64_t enclosure, uint64_t slot);
uint64_t sasAddressOf(const Json& device);
// The MPI2 DeviceInfo of a device: its "deviceInfo", else its interface's.
uint32_t deviceInfoOf(const Json& device);
// The management flags (MPI2_SAS_ENCLS0_FLAGS_MNG_*) of a world enclosure's
// "management" name ("SES", "SGPIO", "SESEnclosure"); 0 for an unknown name.
uint8_t managementCode(const std::string& name);

// The link pages (HbaPhys.cpp): manufacturing page 7, SAS PHY page 1, SAS
// expander pages 0 and 1, PCIe IO unit pages 0 and 1.
bool manufacturingPage7(Json& adapter, Page* page);
bool sasPhyPage1(Json& adapter, uint32_t address, Page* page);
bool expanderPage(Json& adapter, uint8_t pageNumber, uint32_t address, Page* page);
bool pcieIoUnitPage(Json& adapter, uint8_t pageNumber, Page* page);
// The location code (MPI2_MANPAGE7_LOCATION_*) of a world connector's
// "location" name ("internal", "external"); 0 for an unknown name.
uint8_t locationCode(const std::string& name);

} // namespace hba
} // namespace sim
