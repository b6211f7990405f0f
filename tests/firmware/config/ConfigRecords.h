// Byte-built configuration lists for the configuration layer's tests: the
// drive list and the virtual-drive list as the controller sends them.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/ByteOrder.h"
#include "firmware/records/HxLists.h"
#include "transport/abi/HxLibRecords.h"

namespace configtest {

// The fields of a drive entry that a test chooses. pdList() leaves all others zero.
struct Entry {
    uint16_t deviceId;
    uint16_t enclosure;
    uint8_t slot;
    uint8_t type;
};

inline std::vector<uint8_t> pdList(const std::vector<Entry>& entries) {
    // An 8-byte header, the total size in bytes and then the entry count, both little-endian,
    // followed by the packed entries. An empty list is just the header, with size 8 and count 0.
    std::vector<uint8_t> bytes(8 + sizeof(HX_PD_LIST_ENTRY) * entries.size(), 0);
    storeLe32(bytes.data(), static_cast<uint32_t>(bytes.size()));
    storeLe32(bytes.data() + 4, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        HX_PD_LIST_ENTRY entry = {};
        entry.deviceId = entries[i].deviceId;
        entry.enclDeviceId = entries[i].enclosure;
        entry.slotNumber = entries[i].slot;
        entry.scsiDevType = entries[i].type;
        memcpy(bytes.data() + 8 + sizeof(entry) * i, &entry, sizeof(entry));
    }
    return bytes;
}

// The buffer is always one whole HX_LD_LIST, however few ids are given, and there must be no more
// ids than its ldList has room for. Sequence numbers follow the position, so the third drive gets
// 12, and each drive is in state 3, optimal.
inline std::vector<uint8_t> ldList(const std::vector<uint8_t>& targetIds) {
    std::vector<uint8_t> bytes(sizeof(HX_LD_LIST), 0);
    HX_LD_LIST* list = reinterpret_cast<HX_LD_LIST*>(bytes.data());
    list->ldCount = static_cast<uint32_t>(targetIds.size());
    for (size_t i = 0; i < targetIds.size(); ++i) {
        list->ldList[i].targetId = targetIds[i];
        list->ldList[i].seqNum = static_cast<uint16_t>(10 + i);
        list->ldList[i].state = 3;
    }
    return bytes;
}

} // namespace configtest
