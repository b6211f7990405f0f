// SCSI commands the IR3 library sends itself: to a target id through SCSI IO,
// or to a drive that the RAID firmware hides (a volume member, a hot spare)
// through the RAID SCSI IO pass-through to its device handle.
#pragma once
#include <cstdint>

namespace __VEK_PELLIX_IR3__ {

enum : uint8_t { QV_ADDR_TARGET = 0, QV_ADDR_RAID = 1 };
enum : uint32_t { QV_IR3_SCSI_TIMEOUT = 10 };

// A read command: the data comes back in data (length bytes, zeroed first).
// mode QV_ADDR_TARGET: id is the target id; else id is the device handle.
uint32_t QvScsiRead(uint32_t ctrlId, uint16_t id, uint8_t mode, const uint8_t* cdb, uint8_t cdbLength,
                    uint8_t* data, uint32_t length);
// The same in either direction with the given timeout (seconds); *transferred
// (when given) the bytes moved.
uint32_t QvScsiTransfer(uint32_t ctrlId, uint16_t id, uint8_t mode, const uint8_t* cdb, uint8_t cdbLength,
                        uint8_t* data, uint32_t length, bool write, uint32_t timeout, uint32_t* transferred);
// A caller's SCSI pass-through block (blockSize bytes): mode QV_ADDR_TARGET
// sends SCSI IO to target id id, else the RAID SCSI IO pass-through to device
// handle id. The status, sense and data come back in the block.
uint32_t FireScsiCmd(uint32_t ctrlId, uint16_t id, uint8_t* block, uint32_t blockSize, uint8_t mode);
uint32_t FireSCSIInquiry(uint32_t ctrlId, uint16_t id, uint8_t mode, uint8_t allocationLength,
                         uint8_t* buffer, uint8_t pageCode);

} // namespace __VEK_PELLIX_IR3__
