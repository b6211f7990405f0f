// Block reads of a virtual drive through SCSI pass-through, the partition scan
// that tells whether the drive holds an operating system or a file system, and
// the creation date of the drive.
#include <cstdio>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "firmware/config/VdDataQmx.h"
#include "firmware/records/HxLdInfo.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DpParams.h"

namespace {

const uint32_t kFailure = static_cast<uint32_t>(-1);

enum : uint32_t {
    kSectorBufferSize = 4096,
    kSenseSize = 32,
    kMbrEntries = 446,
    kGptEntrySize = 128,
    // The partition table comes from a disk a guest writes: its entry count is
    // capped and so is the area read for it.
    kMaxGptEntries = 4096,
    kMaxGptArea = 1024 * 1024,
};

// EFI system partition and the reserved partition of another system, as stored on disk.
const uint8_t kEfiSystemGuid[16] = {0x28, 0x73, 0x2A, 0xC1, 0x1F, 0xF8, 0xD2, 0x11,
                                    0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B};
const uint8_t kReservedGuid[16] = {0x16, 0xE3, 0xC9, 0xE3, 0x5C, 0x0B, 0xB8, 0x4D,
                                   0x81, 0x7D, 0xF9, 0x2D, 0xF0, 0x02, 0x15, 0xAE};

bool isLeapYear(uint32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

uint32_t VdDataQmx::readVdBlocks(void* buffer, uint32_t firstBlock, int32_t blockCount) {
    DebugScope scope("VdDataQmx::readVdBlocks");
    if (!buffer || blockCount < 0 || !ldInfo)
        return kFailure;
    uint16_t blockSize = 0;
    getBlockSizeOfVd(&blockSize);
    if (blockSize == 0)
        blockSize = 512;
    uint64_t size = ldInfo->size;
    if (size == 0 || firstBlock > size - 1 || uint64_t(firstBlock) + uint64_t(blockCount) > size ||
        blockSize % 512 != 0)
        return kFailure;
    uint8_t* at = static_cast<uint8_t*>(buffer);
    uint32_t status = 0;
    for (int32_t i = 0; i < blockCount; ++i) {
        uint32_t block = firstBlock + static_cast<uint32_t>(i);
        uint8_t cdb[10] = {0x28,
                           0,
                           static_cast<uint8_t>(block >> 24),
                           static_cast<uint8_t>(block >> 16),
                           static_cast<uint8_t>(block >> 8),
                           static_cast<uint8_t>(block),
                           0,
                           0,
                           1,
                           0};
        uint8_t sense[kSenseSize] = {};
        DcdbQmxDpParams params(3, static_cast<uint8_t>(targetId()), 0, sizeof(cdb), cdb, blockSize, at, 2,
                               kSenseSize, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(sense)), 0, 0);
        int32_t result = controller ? controller->execute(&params) : -1;
        status = static_cast<uint32_t>(result);
        if (status != 0)
            return status;
        at += blockSize;
    }
    return status;
}

uint32_t VdDataQmx::scanPartitions() {
    DebugScope scope("VdDataQmx::scanPartitions");
    bootPartition = 0;
    userPartition = 0;
    uint16_t blockSize = 0;
    uint32_t status = getBlockSizeOfVd(&blockSize);
    if (status != 0)
        return status;
    if (blockSize == 0)
        blockSize = 512;
    status = getHxLdInfo();
    if (status != 0 && !ldInfo)
        return status;
    if (!ldInfo)
        return kFailure;
    if (blockSize > kSectorBufferSize)
        return 0; // a block does not fit the sector buffer: nothing to look at
    uint64_t driveSize = ldInfo->size;
    uint8_t* sector = new (std::nothrow) uint8_t[kSectorBufferSize]();
    if (!sector)
        return kFailure;
    if (readVdBlocks(sector, 0, 1) != 0) {
        delete[] sector;
        return 0;
    }
    debugLog(4, "VdDataQmx::scanPartitions ID=%d Sec0[508]=%d, Sec0[509]=%d", targetId(), sector[508],
             sector[509]);
    if (sector[510] != 0x55 || sector[511] != 0xAA) {
        delete[] sector;
        return 0;
    }
    bool gpt = false;
    for (int e = 0; e < 4; ++e) {
        const uint8_t* entry = sector + kMbrEntries + 16 * e;
        if (entry[4] == 0xEE) {
            gpt = true;
            break;
        }
        uint32_t first = loadLe32(entry + 8), count = loadLe32(entry + 12);
        if (first < driveSize && count != 0) {
            userPartition = 1;
            if (entry[0] == 0x80)
                bootPartition = 1;
        }
    }
    debugLog(4, "VdDataQmx::scanPartitions _hasUserPartition=%d, _hasBootPartition=%d hasGPT=%d\n",
             userPartition, bootPartition, gpt ? 1 : 0);
    if (!gpt) {
        delete[] sector;
        return 0;
    }
    memset(sector, 0, kSectorBufferSize);
    if (readVdBlocks(sector, 1, 1) != 0 || memcmp(sector, "EFI PART", 8) != 0) {
        delete[] sector;
        return 0;
    }
    uint64_t entryStart = loadLe64(sector + 72) & 0xFFFFFFFFu;
    uint64_t entries = loadLe32(sector + 80);
    delete[] sector;
    if (entries > kMaxGptEntries)
        entries = kMaxGptEntries;
    uint64_t areaBlocks = (entries * kGptEntrySize + blockSize - 1) / blockSize;
    uint64_t areaBytes = areaBlocks * blockSize;
    if (entries == 0 || areaBytes > kMaxGptArea || entryStart < 1 || entryStart >= driveSize ||
        areaBlocks > driveSize - entryStart)
        return 0;
    uint8_t* area = new (std::nothrow) uint8_t[areaBytes]();
    if (!area)
        return kFailure;
    if (readVdBlocks(area, static_cast<uint32_t>(entryStart), static_cast<int32_t>(areaBlocks)) != 0) {
        delete[] area;
        return 0;
    }
    for (uint64_t i = 0; i < entries && (i + 1) * kGptEntrySize <= areaBytes; ++i) {
        const uint8_t* entry = area + i * kGptEntrySize;
        if (memcmp(entry, kReservedGuid, 16) == 0)
            continue;
        if (memcmp(entry, kEfiSystemGuid, 16) == 0) {
            bootPartition = 1;
            debugLog(4, "VdDataQmx::scanPartitions GPTPartArr[i].TypeGUID=%d boot matched \n",
                     static_cast<int>(i));
            continue;
        }
        uint64_t first = loadLe64(entry + 32), last = loadLe64(entry + 40);
        if (last > first && first < driveSize && last < driveSize) {
            userPartition = 1;
            debugLog(
                4,
                "VdDataQmx::scanPartitions vdsz=%ld GPTPartArr[i].lastLBA=%ld GPTPartArr[i].FirstLBA =%ld "
                "user matched \n",
                static_cast<long>(driveSize), static_cast<long>(last), static_cast<long>(first));
        }
    }
    delete[] area;
    return 0;
}

uint32_t VdDataQmx::hasBootPartition() {
    DebugScope scope("VdDataQmx::hasBootPartition");
    uint32_t status = scanPartitions();
    return status != 0 ? status : bootPartition;
}

uint32_t VdDataQmx::hasUserPartition() {
    DebugScope scope("VdDataQmx::hasUserPartition");
    uint32_t status = scanPartitions();
    return status != 0 ? status : userPartition;
}

uint32_t VdDataQmx::hasOsOrFs() {
    DebugScope scope("VdDataQmx::hasOsOrFs");
    return hasUserPartition();
}

uint32_t VdDataQmx::convertSecondsToDateTime(uint32_t seconds, uint8_t* record) {
    DebugScope scope("VdDataQmx::convertSecondsToDateTime");
    uint32_t days = seconds / 86400, rest = seconds % 86400;
    uint32_t hour = rest / 3600, minute = rest % 3600 / 60, second = rest % 60;
    uint32_t year = 2000;
    while (days >= 365) {
        if (days == 365 && isLeapYear(year))
            break;
        days -= isLeapYear(year) ? 366 : 365;
        ++year;
    }
    static const uint8_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    uint32_t month = 0;
    while (month < 12) {
        uint32_t length = kMonthDays[month] + (month == 1 && isLeapYear(year) ? 1 : 0);
        if (days < length)
            break;
        days -= length;
        ++month;
    }
    if (record) {
        storeLe16(record, static_cast<uint16_t>(year));
        record[2] = static_cast<uint8_t>(month + 1);
        record[3] = static_cast<uint8_t>(days + 1);
        record[4] = static_cast<uint8_t>(hour);
        record[5] = static_cast<uint8_t>(minute);
        record[6] = static_cast<uint8_t>(second);
    }
    return 0;
}

uint32_t VdDataQmx::getVdCreatedDateTime(char* date, char* time) {
    DebugScope scope("VdDataQmx::getVdCreatedDateTime");
    uint32_t status = getHxLdInfo();
    if (status != 0)
        return status;
    if (!ldInfo || !date || !time)
        return kFailure;
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&ldInfo->createTime);
    uint32_t seconds = (uint32_t(raw[0]) << 24) | (uint32_t(raw[1]) << 16) | (uint32_t(raw[2]) << 8) | raw[3];
    if ((seconds >> 24) == 0xFF) {
        strcpy(date, "N/A");
        strcpy(time, "N/A");
        return 0;
    }
    if (seconds == 0)
        return kFailure; // never set
    uint8_t record[7] = {};
    convertSecondsToDateTime(seconds, record);
    uint32_t hour = record[4];
    uint32_t clock = (hour == 0 || hour == 12) ? 12 : hour % 12;
    // The texts are 10 and 11 characters; callers give at least 16 bytes each.
    char dateText[32], timeText[32];
    snprintf(dateText, sizeof(dateText), "%02d-%02d-%02d", record[3], record[2], loadLe16(record));
    snprintf(timeText, sizeof(timeText), "%02d:%02d:%02d %2s", clock, record[5], record[6],
             hour > 11 ? "PM" : "AM");
    snprintf(date, 16, "%.15s", dateText);
    snprintf(time, 16, "%.15s", timeText);
    debugLog(3, "VdDataQmx::getVdCreatedDateTime ID=%d date=%s time=%s", targetId(), date, time);
    return 0;
}
