// The saved-configuration file: an 88-byte header, the configuration record as
// the controller returned it, the 64-byte controller properties and the
// SSD-caching target-id block. Little-endian, no padding. The functions here
// work on bytes only, so that the reader can be checked on its own.
#pragma once
#include <cstdint>
#include <vector>

enum : uint32_t {
    kSavedHeaderSize = 88,
    kSavedPropsSize = 64,
    kSavedFixedSize = kSavedHeaderSize + kSavedPropsSize, // 152
    kSavedVersionAt = 0,
    kSavedSignatureAt = 8,
    kSavedConfigSizeAt = 40,
    kSavedChecksumAt = 44,
    kSavedTotalLengthAt = 48,
    // Larger than any configuration a controller holds.
    kSavedMaxConfigSize = 16u * 1024 * 1024,
    kSavedMaxBlock = 4096,
};

extern const char kSavedVersion[];
extern const char kSavedSignature[];

// The two's complement of the wrapping sum of the whole u32 words.
// What a restore answers once the configuration add succeeded but a later
// step failed: the configuration is on the controller, the step is not.
enum : int32_t {
    kRestoredHostStepFailed = -2,
    kRestoredPropertiesFailed = -3,
    kRestoredCachePoolFailed = -4,
    kRestoredWithoutEpds = -5, // the file's EPD volumes cannot be re-added and were left out
};

uint32_t savedConfigChecksum(const uint8_t* config, uint32_t size);

// The 88-byte header of a file with that configuration and block length.
void buildSavedHeader(const uint8_t* config, uint32_t configSize, uint32_t blockLength, uint8_t* header);

// Checks a header against the file's length: total length, signature, and a
// configuration size that leaves room for the properties, and an SSD-caching
// block no longer than a target-id list can be. 0 or -1.
int32_t checkSavedHeader(const uint8_t* header, uint64_t fileLength);

// Checks the configuration part like a record read from firmware: the header's
// size equals the part's size, element sizes are usable, the counts fit the
// size, every LD's span depth is at most 8 and its spans name arrays that
// exist. Checksum included. 0 or -1.
int32_t checkSavedConfig(const uint8_t* config, uint32_t size, uint32_t checksum);

// The record to send for a restore (arrays and LDs of EPD volumes left out,
// spanned arrays kept together), in a zeroed buffer of the saved size. The
// saved record must have passed checkSavedConfig. 0 or -1.
int32_t buildRestoreRecord(const uint8_t* saved, uint32_t size, std::vector<uint8_t>* out);
