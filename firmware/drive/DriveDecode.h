// Decoders of data that drives supply through pass-through commands: partition
// tables, log pages, sense data, SMART attributes, the carrier's failure
// record, and the text renderings of the detail display. They read only the
// bytes they are given (every length from the drive is checked against them)
// and send nothing, so the drive object and the fuzz targets share them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace json {
class Object;
}

namespace drivedecode {

// Partition scan over a drive's first blocks. `read` fills count blocks from
// lba into the buffer (count x blockSize bytes) and returns 0 or a status.
typedef std::function<uint32_t(uint32_t lba, uint32_t count, uint8_t* buffer)> BlockReader;

enum : uint32_t {
    kMaxGptEntries = 128,     // entries walked at most
    kGptEntrySize = 128,      // bytes per entry
    kMaxScanBlockSize = 65536 // block sizes above this are not scanned
};

struct PartitionFindings {
    bool hasGpt = false;
    bool hasBoot = false;
    bool hasUser = false;
    uint32_t reads = 0; // read calls made
};

// Walks the MBR of sector 0 and, behind a protective entry, the GPT of sector 1
// and its entries. False when a sector cannot be read, the GPT header is not
// valid or memory is short; otherwise whether a boot or user partition lies
// inside the coerced size (in blocks). A block size of 0 counts as 512.
bool scanPartitions(const BlockReader& read, uint32_t blockSize, uint64_t coercedSize,
                    PartitionFindings* findings);

// Power-on hours from a 512-byte SMART READ DATA answer: the last entry with
// attribute id 9 (milliseconds in the 24-bit part). False without such an entry.
bool sataPowerOnHours(const uint8_t* smart, size_t size, uint64_t* hours);

// Power-on hours from the self-test results log page as read (32 bytes): 1 with
// the hours, 0 when the page holds neither hours nor a clean short self-test.
bool sasPowerOnHours(const uint8_t* page, size_t size, uint64_t* hours);

// Sense key (byte 2 taken whole), ASC and ASCQ of fixed-format sense data.
void senseFields(const uint8_t* sense, size_t size, uint32_t* key, uint32_t* asc, uint32_t* ascq);

// Current temperature of a temperature log page (0x0D): parameter 0000's value,
// 0 when the page holds none or its lengths leave the bytes delivered.
uint8_t logPageTemperature(const uint8_t* page, size_t size);

// The four sections of the carrier's failure record (256 bytes), appended to out.
void failureSections(const uint8_t* record, size_t size, json::Object* out);

// Whether a VPD page 0x00 answer of `size` bytes lists the page.
bool vpdPageListed(const uint8_t* answer, size_t size, uint8_t page);
// The printable characters of a unit serial number page (0x80) within its page
// length and the bytes given, NUL-terminated in out (outSize bytes).
void unitSerialText(const uint8_t* answer, size_t size, char* out, size_t outSize);
// The world wide name text of a device identification page (0x83) for the
// interface type (2 SAS: the NAA designator; 5 NVMe: the EUI-64 in hex; 3
// SATA: bytes 8-15 in hex), appended to the text in out (outSize bytes).
// Returns the length byte of the last descriptor looked at.
uint8_t wwnText(const uint8_t* page, size_t size, uint8_t interfaceType, char* out, size_t outSize);
// Serial number (20), model (40) and firmware revision (8) of ATA IDENTIFY
// data, each word's bytes exchanged into reading order: 68 bytes into out.
bool ataIdentifyStrings(const uint8_t* identify, size_t size, char* out);

// Renderings shared by the detail display.
// Each byte a character when printable, else a blank: always `count` characters.
std::string printableCopy(const void* bytes, size_t count);
// The bytes as characters with zero bytes skipped.
std::string rawCopy(const void* bytes, size_t count);
// Up to `count` characters, ending at the first zero byte.
std::string fieldText(const void* bytes, size_t count);
// The speed name of a speed code ("12.0Gb/s", "8.0GT/s", "Unknown").
const char* speedName(uint8_t code);
// The first 128 bytes as "%02x " each.
std::string hexDump(const uint8_t* bytes, size_t size);
// " %dC (%.2f F)" of a Celsius value.
std::string temperatureText(uint8_t celsius);
// The sanitize text of the 5-bit sanitize support field.
std::string sanitizeText(uint8_t field);

} // namespace drivedecode
