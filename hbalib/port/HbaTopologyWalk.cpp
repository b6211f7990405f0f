#include "hbalib/port/HbaTopologyWalk.h"

#include <cstring>

bool HbaTopoIsExpander(uint8_t type) {
    return type == HX_TOPO_EDGE_EXPANDER || type == HX_TOPO_FANOUT_EXPANDER;
}

uint8_t HbaTopoProtocolFlags(uint32_t deviceInfo) {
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
    return t->pdList->count < HX_PD_LIST_MAX_ENTRIES ? t->pdList->count : HX_PD_LIST_MAX_ENTRIES;
}

HX_TOPO_EXPANDER* HbaTopoExpanderAt(HbaTopologyWalk* t, uint32_t offset) {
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
    std::memset(slot, 0, sizeof(*slot));
    slot->sasAddress = address;
    slot->record = t->end;
    *isNew = true;
    return slot;
}

uint8_t HbaTopoIsExpPhyVisited(HbaTopologyWalk* t, uint64_t address, uint32_t phy) {
    HbaExpanderSlot* slot = HbaTopoSlotOf(t, address);
    if (!slot)
        return 0xFF;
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
        if (visit.visited)
            return visit.record;
        if (!canCreate)
            return HBA_TOPO_NONE;
        visit.visited = 1;
        visit.record = t->end;
        return t->end;
    }
    return canCreate ? t->end : HBA_TOPO_NONE;
}
