// Capacities as display texts, decimal drive sizes, and the parsing of sizes and
// numbers that users type. Size texts need buffers of at least 80 bytes.
#pragma once
#include <cstdint>

// Size in KB (1,024-byte units): "512 KB", "1.500 MB", "1.000 GB" ... (cut, not rounded).
int formatSize(uint64_t sizeKb, char* out);
// The same with "KiB", "MiB", "GiB" ... units.
int formatSizeIec(uint64_t sizeKb, char* out);
// The number of formatSize in the first buffer ("1.500 " or "512 "), its unit alone in the second.
int formatSizeSplit(uint64_t sizeKb, char* numberOut, char* unitOut);
// value / 1024 with three cut decimals and a trailing blank: "1.500 ".
int formatFraction(uint64_t value, char* out);
// A drive's capacity in decimal units as drive makers state it: "%.2f %s".
// A block size of 0 counts as 512.
int formatMarketingSize(uint64_t sectors, char* out, int32_t blockSize);
// Decimal digits, NUL-terminated ("0" for 0).
int uintToDecimal(uint32_t value, char* out);
uint32_t strLength(const char* text);
// "12.25" gives whole 12 and thousandths 250; without a '.', thousandths 0.
int parseDecimal(const char* text, uint64_t* whole, uint32_t* thousandths);
// Unit 0 MB, 1 GB, 2 TB: the size as a count of 512-byte sectors; other units
// leave the output unchanged.
int sizeToSectors(int16_t unit, uint64_t whole, uint32_t thousandths, int8_t hasFraction, uint64_t* out);
// Blanks, an optional "0x"/"0X", then hexadecimal digits while they last (0 without any).
uint64_t hexToU64(const char* text);
// "%d" of the value, or "N/A" for 0xFFFF, in one static buffer that each call overwrites.
const char* u16ToTextOrNA(uint16_t value);
// Ends the line at its first '#' (before its end or a line feed) and returns the
// position of that '#', or null when there is none.
char* cutAtComment(char* line);
