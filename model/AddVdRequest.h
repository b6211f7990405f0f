// The caller's description of one new virtual drive for the direct builders
// (RaidManager::addVd, RaidManager::CreateSvd).
#pragma once
#include <cstdint>

#include "base/ArrayList.h"

class EnclSlotId;
class VdId;

struct AddVdRequest {
    uint8_t raidLevel;        // 0, 1, 5 or 6 for addVd
    uint8_t stripeSize;       // stripe code: LD stripe size and the size mask's shift
    uint8_t readPolicy;       // 0 read ahead, 1 adaptive, other none
    uint8_t writePolicy;      // 0 write back
    uint8_t ioPolicy;         // 0 cached IO
    uint8_t diskCachePolicy;  // LD properties byte 22
    uint8_t writeCacheBadBbu; // 1: write back also with a bad energy pack
    uint8_t powerSavings;     // LD properties bytes 26 and 27
    uint8_t encryptionType;   // LD parameters byte 10
    uint32_t protectionInfo;  // low byte to LD parameters byte 17
    uint8_t paramByte15;      // LD parameters byte 15
    uint8_t unused;
    uint8_t exclusiveAccess;        // bit 0 to bit 2 of LD properties byte 25
    uint8_t propByte24;             // LD properties byte 24
    uint8_t emulation;              // 0 or 1: bit 3 of byte 25; 2: bit 5
    uint64_t startBlock;            // start block of span 0 (addVd)
    uint64_t size;                  // requested capacity in blocks
    uint64_t maxSize;               // CreateSvd: the size counts only when non-zero and below this
    ArrayList<EnclSlotId*>* drives; // addVd: the drives by enclosure device id and slot
    VdId* result;                   // set to the new drive's identity (the caller deletes it)
};
