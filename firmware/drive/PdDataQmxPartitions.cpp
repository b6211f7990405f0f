// Partition scan of a drive: its first blocks read with READ(10) through the
// controller, the MBR and, behind a protective MBR, the GPT walked by the
// bounded decoder.
#include <cstring>

#include "firmware/drive/DriveDecode.h"
#include "firmware/drive/PdDataQmx.h"
#include "output/DebugLog.h"

namespace {

enum : uint8_t { kSenseSize = 32 };

} // namespace

int32_t PdDataQmx::readSector(uint8_t* buffer, uint32_t firstLba, int32_t count) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::readSector) ", logDeviceId());
    uint16_t blockSize = 0;
    if (getBlockSize(&blockSize) != 0 || blockSize == 0)
        blockSize = 512;
    if (getHxPdInfo() != 0)
        return 0;
    if (!buffer)
        return static_cast<int32_t>(kPdFailure);
    uint32_t lba = firstLba;
    uint8_t* at = buffer;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t cdb[10] = {0x28,
                           0x00,
                           static_cast<uint8_t>(lba >> 24),
                           static_cast<uint8_t>(lba >> 16),
                           static_cast<uint8_t>(lba >> 8),
                           static_cast<uint8_t>(lba),
                           0x00,
                           0x00,
                           0x01,
                           0x00};
        uint32_t status = sendDriveScsi(cdb, sizeof(cdb), at, blockSize, kSenseSize,
                                        static_cast<uint8_t>(pdInfo->deviceId));
        if (status != 0)
            return static_cast<int32_t>(status);
        ++lba;
        at += blockSize;
    }
    return 0;
}

uint32_t PdDataQmx::scanPdPartitions() {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::scanPdPartitions) ", logDeviceId());
    uint16_t blockSize = 0;
    if (getBlockSize(&blockSize) != 0)
        return 1;
    if (blockSize == 0)
        blockSize = 512;
    uint64_t coercedSize = 0;
    if (getCoercedSize(&coercedSize) != 0)
        return 1;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::scanPdPartitions) coercedSize=%llu ", logDeviceId(),
             static_cast<unsigned long long>(coercedSize));
    drivedecode::PartitionFindings findings;
    bool found = drivedecode::scanPartitions(
        [this](uint32_t lba, uint32_t count, uint8_t* buffer) {
            return static_cast<uint32_t>(readSector(buffer, lba, static_cast<int32_t>(count)));
        },
        blockSize, coercedSize, &findings);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::scanPdPartitions) _hasGPT=%d ", logDeviceId(),
             findings.hasGpt ? 1 : 0);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::scanPdPartitions) _hasBootPartition=%d, _hasUserPartition=%d ",
             logDeviceId(), findings.hasBoot ? 1 : 0, findings.hasUser ? 1 : 0);
    return found ? 1 : 0;
}
