// What a topology walk of either HBA library remembers: the work buffer of
// records, the expanders it reached with their PHYs, and the drives of the
// drive list it gave a record. Pure bookkeeping, no request is sent here.
#pragma once
#include <cstdint>

#include "transport/abi/HxLibRecords.h"
#include "transport/abi/HxPhyRecords.h"

enum : uint32_t {
    HBA_TOPO_MAX_EXPANDERS = 128,
    HBA_TOPO_MAX_EXPANDER_PHYS = 128,
    HBA_TOPO_NONE = 0xFFFFFFFFu,
};

struct HbaExpanderSlot {
    uint32_t record; // offset of its record
    uint64_t sasAddress;
    uint8_t phyVisited[HBA_TOPO_MAX_EXPANDER_PHYS];
    uint32_t visited;
};

struct HbaPdVisit {
    uint32_t record;
    uint32_t visited;
};

struct HbaTopologyWalk {
    uint8_t* buffer;
    HX_PD_LIST* pdList;
    HbaExpanderSlot expanders[HBA_TOPO_MAX_EXPANDERS];
    HbaPdVisit* m_pPdVisited;
    uint32_t ctrlId;
    uint32_t expanderCount;
    uint32_t end;   // the end of the data, an offset into buffer
    uint32_t limit; // the data never reach past this
};

bool HbaTopoIsExpander(uint8_t type);
// The record's protocol flags from an MPI2 DeviceInfo.
uint8_t HbaTopoProtocolFlags(uint32_t deviceInfo);
bool HbaTopoRoom(const HbaTopologyWalk* t, uint32_t size);
uint32_t HbaTopoPdCount(const HbaTopologyWalk* t);
// The expander record at an offset (null when none lies there) and its PHY p.
HX_TOPO_EXPANDER* HbaTopoExpanderAt(HbaTopologyWalk* t, uint32_t offset);
HX_TOPO_EXPANDER_PHY* HbaTopoExpanderPhy(HbaTopologyWalk* t, uint32_t offset, uint32_t p);
HbaExpanderSlot* HbaTopoSlotOf(HbaTopologyWalk* t, uint64_t address);
// The slot of an address; a new one is registered with the current end as
// its record. Null when the table is full.
HbaExpanderSlot* HbaTopoFindExpander(HbaTopologyWalk* t, uint64_t address, bool* isNew);
// 1 visited, 0 not, 0xFF when the expander is not in the table.
uint8_t HbaTopoIsExpPhyVisited(HbaTopologyWalk* t, uint64_t address, uint32_t phy);
void HbaTopoSetExpanderPhyVisited(HbaTopologyWalk* t, uint64_t address, uint32_t phy);
uint16_t HbaTopoFindDeviceID(HbaTopologyWalk* t, uint64_t address);
// The record of a drive reached before, or the current end for a new one
// (the drive is marked with it). HBA_TOPO_NONE when a new record may not be made.
uint32_t HbaTopoFindIfVisited(HbaTopologyWalk* t, uint64_t address, bool canCreate);
