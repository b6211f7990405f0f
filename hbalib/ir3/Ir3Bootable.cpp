// Whether a drive of the adapter holds a bootable partition on the host: a
// hot spare is never made of the disk the host may boot from.
#include <cstring>
#include <memory>
#include <new>

#include "hbalib/ir3/Ir3Create.h"
#include "hbalib/ir3/Ir3HostDisk.h"
#include "hbalib/ir3/Ir3Map.h"
#include "hbalib/ir3/Ir3Partition.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaDriveMap.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kPartitionInfoSize = QV_PARTITION_HEADER + 128 * QV_PARTITION_ENTRY_SIZE; // 14,344
const uint32_t kUidTail = 16;
const uint32_t kMaxHostDevices = 1000;
const uint32_t kNameSize = 256;

// The position in the adapter's host device list of the device whose UID ends
// in tail (the map keeps the last 16 characters); false when none does.
bool hostDeviceNumber(uint32_t ctrlId, const char* tail, uint32_t* number) {
    const size_t tailLength = strnlen(tail, kUidTail);
    char name[kNameSize];
    for (uint32_t n = 0; n < kMaxHostDevices; ++n) {
        std::memset(name, 0, sizeof(name));
        if (get_vm_os_device_name_from_device_number(ctrlId, n, name) != 0)
            return false;
        const size_t length = strnlen(name, sizeof(name));
        const char* end = length > kUidTail ? name + length - kUidTail : name;
        if (std::strlen(end) == tailLength && std::memcmp(end, tail, tailLength) == 0) {
            *number = n;
            return true;
        }
    }
    return false;
}

} // namespace

uint32_t IsDiskBootable(uint32_t ctrlId, uint16_t deviceId) {
    QvScope scope("IsDiskBootable");
    std::unique_ptr<uint8_t[]> map(new (std::nothrow) uint8_t[HBA_DRIVE_MAP_SIZE]());
    if (!map)
        return 1; // unknown: not made a spare
    // As the map command answers: what the host did not name is not in the
    // block, whatever the mapping's own status.
    GetKeptDriveMap(ctrlId, map.get());
    ByteReader block(map.get(), HBA_DRIVE_MAP_SIZE);
    uint32_t count = block.u32(0);
    if (count > HBA_DRIVE_MAP_MAX_ENTRIES)
        count = HBA_DRIVE_MAP_MAX_ENTRIES;
    const uint8_t* entry = nullptr;
    for (uint32_t k = 0; k < count && !entry; ++k) {
        const size_t at = 4 + HBA_DRIVE_MAP_ENTRY_SIZE * k;
        if (block.u16(at) == deviceId)
            entry = map.get() + at;
    }
    if (!entry)
        return 0;
    char tail[kUidTail + 1] = {};
    std::memcpy(tail, entry + 16, kUidTail);
    uint32_t number = 0;
    if (!hostDeviceNumber(ctrlId, tail, &number))
        return 0;
    std::unique_ptr<uint8_t[]> info(new (std::nothrow) uint8_t[kPartitionInfoSize]());
    if (!info)
        return 1;
    if (GetPartitionInfoFunc(ctrlId, number, info.get(), kPartitionInfoSize) != 0)
        return 0;
    uint32_t partitions = ByteReader(info.get(), kPartitionInfoSize).u32(4);
    const uint32_t room = (kPartitionInfoSize - QV_PARTITION_HEADER) / QV_PARTITION_ENTRY_SIZE;
    if (partitions > room)
        partitions = room;
    for (uint32_t i = 0; i < partitions; ++i) {
        if (info[QV_PARTITION_HEADER + QV_PARTITION_ENTRY_SIZE * i + QV_PARTITION_ENTRY_BOOTABLE] != 0)
            return 1;
    }
    return 0;
}

} // namespace __VEK_PELLIX_IR3__
