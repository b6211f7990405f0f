// What a topology walk of either HBA library remembers: the work buffer of
// records, the expanders it reached with their PHYs, and the drives of the
// drive list it gave a record; and the expander and end-device records it
// makes. No request is sent here: an expander's PHY count comes through the
// library's record kind.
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

// What the record makers below need of the library's walk; each library
// implements it once.
class HbaTopoRecordKind {
public:
    virtual ~HbaTopoRecordKind() = default;
    // REPORT GENERAL's PHY count of an expander (0 when it failed).
    virtual uint32_t numPhys(HbaTopologyWalk* t, uint64_t address) const = 0;
    virtual void log(const char* text) const = 0;
    virtual uint32_t bufferSize() const = 0; // the bytes of the work buffer
    // An end device that does not fit answers the current end; else HBA_TOPO_NONE.
    virtual bool endOnFailure() const = 0;
};

// The record of an expander reached over a link, with its PHY attachedPhy
// linked back (linkType, linkPhy, linkOffset). A new expander gets a record
// when REPORT GENERAL gives it PHYs and it fits; otherwise the current end is
// answered and nothing is kept.
uint32_t HbaTopoReachExpander(const HbaTopoRecordKind& kind, HbaTopologyWalk* t, uint64_t address,
                              uint8_t type, uint8_t protocol, uint32_t attachedPhy, uint8_t linkType,
                              uint8_t linkPhy, uint16_t linkOffset);
// The record of an end device, a new one or a further path of one reached before.
uint32_t HbaTopoReachEndDevice(const HbaTopoRecordKind& kind, HbaTopologyWalk* t, uint64_t address,
                               uint8_t protocol);
// A DISCOVER or MPI2 device type as a record type; an unknown one is logged
// and answers HX_TOPO_NONE.
uint8_t HbaTopoDeviceType(const HbaTopoRecordKind& kind, uint32_t type);
