// The command blocks and the pass-through head of a drive firmware transfer
// behind a host bus adapter: SCSI WRITE BUFFER for SAS and NVMe drives, ATA
// DOWNLOAD MICROCODE inside ATA PASS-THROUGH (12) for SATA drives.
#pragma once
#include <cstdint>

namespace hba {
namespace drivefw {

enum : uint32_t {
    kPiece = 32768,       // modes 7 and E
    kSector = 512,        // ATA counts
    kHead = 64,           // the SCSI pass-through head before the data
    kActivationData = 32, // the mode F request's data part
    // WRITE BUFFER offsets and lengths hold 24 bits, ATA block counts 16.
    kMaxImage = 0xFFFFFF,
};

enum : uint8_t { kSas = 2, kSata = 3, kNvme = 5 };

// WRITE BUFFER modes.
enum : uint8_t { kModeWhole = 0x05, kModeOffsets = 0x07, kModeDeferred = 0x0E, kModeActivate = 0x0F };

// Fills the pass-through head: device id, LUN 0, data to the drive, time-out
// 0, the command block and its length, the data length.
void fillHead(uint8_t* head, uint16_t deviceId, const uint8_t* cdb, uint8_t cdbLength, uint32_t dataLength);
// WRITE BUFFER (10 bytes) of a mode, buffer id 0, with offset and length.
void writeBuffer(uint8_t* cdb10, uint8_t mode, uint32_t offset, uint32_t length);
// ATA PASS-THROUGH (12) of DOWNLOAD MICROCODE: subcommand 03h (offsets) or
// 07h (whole), count and offset in 512-byte blocks.
void ataDownload(uint8_t* cdb12, uint8_t subcommand, uint32_t blocks, uint32_t blockOffset);
// The debug line of a pass-through's SCSI status.
const char* scsiStatusText(uint8_t status);

} // namespace drivefw
} // namespace hba
