// Partition tables of the adapter's host disks. The disk is found by its
// position among the host devices of the adapter, opened read-only and its
// first sector decides the style: a protective MBR (type 0xEE in slot 0)
// leads to the GPT header and its entry array, anything else is read as the
// four MBR slots.
#include "hbalib/ir3/Ir3Partition.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaHostNodes.h"
#include "hbalib/port/HbaPort.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kSector = 512;
const uint32_t kNameBuffer = 256;
const uint32_t kMbrSlots = 446, kMbrSlotSize = 16, kProtectiveType = 450;
const uint8_t kGptType = 0xEE, kMbrBootable = 0x80;
const uint32_t kGptEntryCount = 80, kGptEntrySize = 84;
const uint32_t kGptEntryType = 0, kGptEntryFirst = 32, kGptEntryLast = 40, kGptEntryName = 56;
const uint32_t kGuidSize = 16, kNameSize = 72;
const uint32_t kEntriesPerBlock = 4;
// The EFI system partition's type GUID as stored on disk.
const uint8_t kEfiSystemGuid[kGuidSize] = {0x28, 0x73, 0x2A, 0xC1, 0x1F, 0xF8, 0xD2, 0x11,
                                           0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B};

uint32_t room(uint32_t size) {
    return size < QV_PARTITION_HEADER ? 0 : (size - QV_PARTITION_HEADER) / QV_PARTITION_ENTRY_SIZE;
}

uint8_t* entryAt(uint8_t* info, uint32_t index) {
    return info + QV_PARTITION_HEADER + QV_PARTITION_ENTRY_SIZE * index;
}

void putSize(uint8_t* entry, uint64_t sectors) {
    HbaPut64(entry + QV_PARTITION_ENTRY_SECTORS, sectors);
    HbaPut64(entry + QV_PARTITION_ENTRY_MIB, sectors >> 11);
}

// One 512-byte block: the bytes read (a short read is a failed one), -1
// when the read failed, 0 at the end of the device.
int readBlock(int fd, uint8_t* block) {
    std::memset(block, 0, kSector);
    int got = hbaPort().read(fd, block, kSector);
    if (got < 0)
        Ir3DebugLog("QVOsRead: read failed errno %d", errno);
    return got;
}

bool whole(int got) {
    return got == static_cast<int>(kSector);
}

uint32_t partitionInfo(QV_LIB_CMD_PARAM* plcp, uint32_t deviceNumber) {
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, plcp->dataSize);
    uint32_t status =
        GetPartitionInfoFunc(plcp->ctrlId, deviceNumber, static_cast<uint8_t*>(plcp->pData), plcp->dataSize);
    if (status != 0)
        Ir3DebugLog("GetPartitionInfo: GetPartitionInfoFunc failed rval = 0x%x\n", status);
    return status;
}

} // namespace

uint32_t GetPartitionInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetPartitionInfo");
    return partitionInfo(plcp, plcp->cmdParam_1b[0]);
}

uint32_t GetPartitionInfoEx(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetPartitionInfoEx");
    return partitionInfo(plcp, HbaGet16(plcp->cmdParam_1b));
}

uint32_t GetPartitionInfoFunc(uint32_t ctrlId, uint32_t deviceNumber, uint8_t* info, uint32_t size) {
    QvScope scope("GetPartitionInfoFunc");
    if (!info) {
        Ir3DebugLog("GetPartitionInfoFunc: QV_PARTITION_INFO_T passed in as NULL");
        return QV_ERR_NULL_POINTER;
    }
    // Below the header there is no room for the two words the parsers write.
    if (size < QV_PARTITION_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    char name[kNameBuffer];
    std::memset(name, 0, sizeof(name));
    HbaPort& port = hbaPort();
    uint32_t consoleStatus = 1, inConsole = 0;
    port.vmkuserInCOS(&consoleStatus, &inConsole);
    if (consoleStatus != 0)
        return QV_HOST_FAILURE;
    uint32_t status = get_vm_os_device_name_from_device_number(ctrlId, deviceNumber, name);
    if (status != 0)
        return status;
    name[kNameBuffer - 1] = '\0';
    // The identifier becomes part of a path: one that could leave the disks'
    // folder is refused.
    if (std::strchr(name, '/') || std::strstr(name, ".."))
        return QV_ERR_DEVICE_READ;
    std::string path;
    if (inConsole) {
        char node[kNameBuffer];
        if (HbaNodeOfDeviceUid(name, node) != 0)
            return QV_ERR_DEVICE_READ;
        path = std::string("/dev/") + node;
    } else {
        path = std::string("/dev/disks/") + name;
    }
    int fd = port.openReadOnly(path.c_str());
    if (fd < 0) {
        Ir3DebugLog("GetPartitionInfoFunc: failed to open device %s errno %d", path.c_str(), errno);
        return QV_ERR_DEVICE_READ;
    }
    uint8_t sector[kSector];
    if (!whole(readBlock(fd, sector))) {
        Ir3DebugLog("GetPartitionInfoFunc: failed to read from device %s", path.c_str());
        port.closeDevice(fd);
        return QV_ERR_DEVICE_READ;
    }
    if (sector[kProtectiveType] == kGptType)
        status = ProcessGPTPartition(fd, info, size);
    else
        status = ProcessMBRPartition(sector, info, size);
    port.closeDevice(fd);
    return status;
}

uint32_t ProcessMBRPartition(const uint8_t* sector, uint8_t* info, uint32_t size) {
    QvScope scope("ProcessMBRPartition");
    uint32_t found = 0;
    for (uint32_t slot = 0; slot < 4; ++slot)
        found += HbaGet32(sector + kMbrSlots + kMbrSlotSize * slot + 12) != 0;
    HbaPut32(info, QV_PARTITION_STYLE_MBR);
    HbaPut32(info + 4, found);
    uint32_t limit = room(size), filled = 0;
    for (uint32_t slot = 0; slot < 4 && filled < limit; ++slot) {
        const uint8_t* p = sector + kMbrSlots + kMbrSlotSize * slot;
        uint32_t sectors = HbaGet32(p + 12);
        if (sectors == 0)
            continue;
        uint8_t* entry = entryAt(info, filled++);
        entry[QV_PARTITION_ENTRY_BOOTABLE] = p[0] == kMbrBootable ? 1 : 0;
        entry[QV_PARTITION_ENTRY_TYPE] = p[4];
        putSize(entry, sectors);
    }
    return 0;
}

uint32_t ProcessGPTPartition(int fd, uint8_t* info, uint32_t size) {
    QvScope scope("ProcessGPTPartition");
    HbaPut32(info, QV_PARTITION_STYLE_GPT);
    HbaPut32(info + 4, 0);
    uint8_t header[kSector];
    if (!whole(readBlock(fd, header))) {
        Ir3DebugLog("ProcessGPTPartition: Failed to read GPT Header");
        return QV_ERR_DEVICE_READ;
    }
    uint32_t count = HbaGet32(header + kGptEntryCount);
    uint32_t entrySize = HbaGet32(header + kGptEntrySize);
    // Four entries are looked at in each block: an entry size that does not
    // put four whole entries into a block is not read.
    if (count <= 3 || entrySize == 0 || entrySize > kSector / kEntriesPerBlock) {
        if (count > 3)
            Ir3DebugLog("ProcessGPTPartition: SizeOfPartitionEntry %u not handled", entrySize);
        return 0;
    }
    uint32_t limit = room(size), found = 0, status = 0;
    uint8_t block[kSector];
    for (uint32_t b = 0; b < count / kEntriesPerBlock; ++b) {
        int got = readBlock(fd, block);
        if (!whole(got)) {
            Ir3DebugLog("ProcessGPTPartition: Failed to read GPT Entry... block read #%d", b);
            status = QV_ERR_IOCTL_FAILED;
            // Past the end of the device no further block reads: an entry
            // count larger than the disk ends here.
            if (got == 0)
                break;
            continue;
        }
        status = 0;
        for (uint32_t k = 0; k < kEntriesPerBlock; ++k) {
            const uint8_t* e = block + entrySize * k;
            if (e[0] == 0)
                continue;
            if (found < limit) {
                uint8_t* entry = entryAt(info, found);
                entry[QV_PARTITION_ENTRY_BOOTABLE] =
                    std::memcmp(e + kGptEntryType, kEfiSystemGuid, kGuidSize) == 0 ? 1 : 0;
                entry[QV_PARTITION_ENTRY_TYPE] = kGptType;
                std::memcpy(entry + QV_PARTITION_ENTRY_GUID, e + kGptEntryType, kGuidSize);
                std::memcpy(entry + QV_PARTITION_ENTRY_NAME, e + kGptEntryName, kNameSize);
                putSize(entry, HbaGet64(e + kGptEntryLast) - HbaGet64(e + kGptEntryFirst) + 1);
            }
            ++found;
        }
    }
    HbaPut32(info + 4, found);
    return status;
}

} // namespace __VEK_PELLIX_IR3__
