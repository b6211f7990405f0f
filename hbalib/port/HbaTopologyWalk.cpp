/*
 * Builds a topology as records appended to one work buffer and addressed by byte offset. The
 * walk's end is both the length of the data and the offset the next record will get, so a lookup
 * that answers it means the record is still to be written. Expanders are recognized again by SAS
 * address through the slot table, end devices through the drive list and the visit array that runs
 * parallel to it. The two reach functions create a record on first contact and afterwards only add
 * a link or a path.
 */
#include "hbalib/port/HbaTopologyWalk.h"

#include <cstring>

#include "hbalib/port/HbaLogLine.h"

bool HbaTopoIsExpander(uint8_t type) {
    return type == HX_TOPO_EDGE_EXPANDER || type == HX_TOPO_FANOUT_EXPANDER;
}

uint8_t HbaTopoProtocolFlags(uint32_t deviceInfo) {
    // Position in this table is the flag's bit number: a DeviceInfo of 0x480 sets bit 4 (0x400)
    // and bit 7 (0x80), giving 0x90.
    static const uint32_t kBits[8] = {0x40, 0x20, 0x10, 0x08, 0x400, 0x200, 0x100, 0x80};
    uint8_t flags = 0;
    for (uint32_t bit = 0; bit < 8; ++bit) {
        if (deviceInfo & kBits[bit])
            flags |= static_cast<uint8_t>(1u << bit);
    }
    return flags;
}

bool HbaTopoRoom(const HbaTopologyWalk* t, uint32_t size) {
    return t->end + size <= t->limit;
}

uint32_t HbaTopoPdCount(const HbaTopologyWalk* t) {
    if (!t->pdList)
        return 0;
    // The clamp keeps the loops over the list inside its array even if the stored count is larger.
    return t->pdList->count < HX_PD_LIST_MAX_ENTRIES ? t->pdList->count : HX_PD_LIST_MAX_ENTRIES;
}

HX_TOPO_EXPANDER* HbaTopoExpanderAt(HbaTopologyWalk* t, uint32_t offset) {
    // The fixed head must lie inside the data before type and numPhys may be read; only then can
    // the length of the PHY array, 8 bytes each, be checked.
    if (offset < HX_TOPOLOGY_HEADER_SIZE || offset + HX_TOPOLOGY_EXPANDER_HEAD > t->end)
        return nullptr;
    HX_TOPO_EXPANDER* record = reinterpret_cast<HX_TOPO_EXPANDER*>(t->buffer + offset);
    if (!HbaTopoIsExpander(record->type) ||
        offset + HX_TOPOLOGY_EXPANDER_HEAD + 8u * record->numPhys > t->end)
        return nullptr;
    return record;
}

HX_TOPO_EXPANDER_PHY* HbaTopoExpanderPhy(HbaTopologyWalk* t, uint32_t offset, uint32_t p) {
    HX_TOPO_EXPANDER* record = HbaTopoExpanderAt(t, offset);
    if (!record || p >= record->numPhys)
        return nullptr;
    return reinterpret_cast<HX_TOPO_EXPANDER_PHY*>(t->buffer + offset + HX_TOPOLOGY_EXPANDER_HEAD + 8 * p);
}

HbaExpanderSlot* HbaTopoSlotOf(HbaTopologyWalk* t, uint64_t address) {
    for (uint32_t i = 0; i < t->expanderCount; ++i) {
        if (t->expanders[i].sasAddress == address)
            return &t->expanders[i];
    }
    return nullptr;
}

HbaExpanderSlot* HbaTopoFindExpander(HbaTopologyWalk* t, uint64_t address, bool* isNew) {
    *isNew = false;
    if (HbaExpanderSlot* slot = HbaTopoSlotOf(t, address))
        return slot;
    if (t->expanderCount >= HBA_TOPO_MAX_EXPANDERS)
        return nullptr;
    HbaExpanderSlot* slot = &t->expanders[t->expanderCount++];
    // A slot can be reused after HbaTopoReachExpander gave it back, so old PHY marks have to be
    // cleared.
    std::memset(slot, 0, sizeof(*slot));
    slot->sasAddress = address;
    // The offset is noted before any record exists there; the caller must append the record next
    // or drop the slot.
    slot->record = t->end;
    *isNew = true;
    return slot;
}

uint8_t HbaTopoIsExpPhyVisited(HbaTopologyWalk* t, uint64_t address, uint32_t phy) {
    HbaExpanderSlot* slot = HbaTopoSlotOf(t, address);
    if (!slot)
        return 0xFF;
    // A PHY number beyond the table counts as visited, since HbaTopoSetExpanderPhyVisited cannot
    // mark it.
    return phy < HBA_TOPO_MAX_EXPANDER_PHYS ? slot->phyVisited[phy] : 1;
}

void HbaTopoSetExpanderPhyVisited(HbaTopologyWalk* t, uint64_t address, uint32_t phy) {
    HbaExpanderSlot* slot = HbaTopoSlotOf(t, address);
    if (slot && phy < HBA_TOPO_MAX_EXPANDER_PHYS)
        slot->phyVisited[phy] = 1;
}

uint16_t HbaTopoFindDeviceID(HbaTopologyWalk* t, uint64_t address) {
    for (uint32_t i = 0; i < HbaTopoPdCount(t); ++i) {
        const HX_PD_LIST_ENTRY& e = t->pdList->addr[i];
        // A drive may be reached through either of its two addresses, and both lead to the same
        // entry.
        if (e.sasAddr[0] == address || e.sasAddr[1] == address)
            return e.deviceId;
    }
    return 0xFFFF;
}

uint32_t HbaTopoFindIfVisited(HbaTopologyWalk* t, uint64_t address, bool canCreate) {
    for (uint32_t i = 0; i < HbaTopoPdCount(t); ++i) {
        const HX_PD_LIST_ENTRY& e = t->pdList->addr[i];
        if (e.sasAddr[0] != address && e.sasAddr[1] != address)
            continue;
        HbaPdVisit& visit = t->m_pPdVisited[i];
        // Checked before canCreate, so a drive that already has a record is still found when the
        // buffer is full.
        if (visit.visited)
            return visit.record;
        if (!canCreate)
            return HBA_TOPO_NONE;
        visit.visited = 1;
        visit.record = t->end;
        return t->end;
    }
    // An address outside the drive list has nowhere to be remembered, so each time it is reached
    // it is treated as new.
    return canCreate ? t->end : HBA_TOPO_NONE;
}

uint32_t HbaTopoReachExpander(const HbaTopoRecordKind& kind, HbaTopologyWalk* t, uint64_t address,
                              uint8_t type, uint8_t protocol, uint32_t attachedPhy, uint8_t linkType,
                              uint8_t linkPhy, uint16_t linkOffset) {
    bool isNew = false;
    HbaExpanderSlot* slot = HbaTopoFindExpander(t, address, &isNew);
    if (!slot)
        return t->end;
    uint32_t offset = slot->record;
    if (isNew) {
        uint32_t numPhys = kind.numPhys(t, address);
        if (numPhys > HBA_TOPO_MAX_EXPANDER_PHYS)
            numPhys = HBA_TOPO_MAX_EXPANDER_PHYS;
        // An expander with 36 PHYs needs the head plus 288 bytes.
        uint32_t size = HX_TOPOLOGY_EXPANDER_HEAD + 8 * numPhys;
        if (numPhys == 0 || !HbaTopoRoom(t, size)) {
            kind.log(numPhys == 0 ? "number of phys is 0" : "topology buffer full");
            // A new slot is the last in the table, so lowering the count removes exactly that one.
            --t->expanderCount; // the slot just registered
            return t->end;
        }
        HX_TOPO_EXPANDER* record = reinterpret_cast<HX_TOPO_EXPANDER*>(t->buffer + offset);
        record->type = type;
        record->numPhys = static_cast<uint8_t>(numPhys);
        record->protocol = protocol;
        record->sasAddress = address;
        // The end must move before the PHY is linked: HbaTopoExpanderAt rejects a record that
        // reaches past it.
        t->end += size;
    }
    // Runs for new and known expanders alike; an attachedPhy beyond the record's PHY count yields
    // null and no link is written.
    if (HX_TOPO_EXPANDER_PHY* phy = HbaTopoExpanderPhy(t, offset, attachedPhy)) {
        phy->attachedType = linkType;
        phy->attachedPhy = linkPhy;
        phy->offset = linkOffset;
    }
    HbaTopoSetExpanderPhyVisited(t, address, attachedPhy);
    return offset;
}

uint32_t HbaTopoReachEndDevice(const HbaTopoRecordKind& kind, HbaTopologyWalk* t, uint64_t address,
                               uint8_t protocol) {
    uint32_t offset = HbaTopoFindIfVisited(t, address, HbaTopoRoom(t, HX_TOPOLOGY_END_DEVICE_SIZE));
    // Creation was judged against the walk's limit; this also holds the record, new or old, to the
    // size of the work buffer.
    if (offset == HBA_TOPO_NONE || offset + HX_TOPOLOGY_END_DEVICE_SIZE > kind.bufferSize()) {
        kind.log("topology buffer full");
        return kind.endOnFailure() ? t->end : HBA_TOPO_NONE;
    }
    HX_TOPO_END_DEVICE_RECORD* record = reinterpret_cast<HX_TOPO_END_DEVICE_RECORD*>(t->buffer + offset);
    // An offset equal to the end marks a new record. Any other offset is an earlier one, which
    // gains a path until its path array is full.
    if (offset == t->end) {
        record->type = HX_TOPO_END_DEVICE;
        record->numPaths = 1;
        record->deviceId = HbaTopoFindDeviceID(t, address);
        record->protocol = protocol;
        record->paths[0].sasAddress = address;
        t->end += HX_TOPOLOGY_END_DEVICE_SIZE;
    } else if (record->type == HX_TOPO_END_DEVICE && record->numPaths < HX_TOPOLOGY_MAX_PATHS) {
        record->paths[record->numPaths++].sasAddress = address;
    }
    return offset;
}

uint8_t HbaTopoDeviceType(const HbaTopoRecordKind& kind, uint32_t type) {
    switch (type) {
    case 0:
    case HX_TOPO_EDGE_EXPANDER:
    case HX_TOPO_FANOUT_EXPANDER:
        return static_cast<uint8_t>(type);
    // Type 0 and the expander types carry over unchanged; only the end device needs translating.
    case 1:
        return HX_TOPO_END_DEVICE;
    default:
        HbaLogLineTo(kind, "Invalid Type Field %u", type);
        return HX_TOPO_NONE;
    }
}
