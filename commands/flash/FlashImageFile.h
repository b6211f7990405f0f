// What the controller firmware flash reads of an image file: its size, the
// component headers at the candidate offsets of each 64 KiB block, the
// version texts and the PACKAGE= value of a component's environment block,
// and the comparison of two version texts. The file is read by seeking, never
// held whole; every offset, length and size read from it is checked against
// the component and the file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "commands/system/FirmwareImageFormat.h"

class FileHandle;

namespace flashimage {

enum : uint32_t { kBlockSize = 65536, kVersionRoom = 80, kCompareRoom = 128 };

// A copy of one component header and the position in the file where it begins.
struct Header {
    uint8_t bytes[fwimage::kCompHeaderSize];
    uint32_t position;
    uint32_t signature() const;
    uint32_t componentSize() const;
    // The tag compared as a NUL-terminated text: "APP " matches only when the
    // byte after the four tag characters is 0.
    bool tagIs(const char* tag) const;
};

// The file's size in bytes, or -1 when it cannot be opened or measured.
int32_t fileSize(const std::string& path);

// The first header at a candidate offset (0, 0x20, 0x2020, 0xFF80) of a block
// from start on, before start + length; false when there is none. A header
// that begins less than 1084 bytes before the end is padded with zeroes.
bool findHeader(FileHandle* file, uint32_t size, uint32_t start, uint32_t length, Header* header);

// The image's components in file order; each follows the previous one by its
// size. False (invalid) for an image without a header, of a size that is not
// a multiple of 64 KiB (any type but the module's), or with a component size
// of 0 or one that runs past the end of the file.
bool findHeaderList(FileHandle* file, uint32_t size, bool moduleImage, std::vector<Header>* headers);

// The component's version text: at most 79 characters, inside the component
// and the file; empty when its offset lies outside them.
std::string versionText(FileHandle* file, uint32_t size, const Header& header);

// The value of the PACKAGE= text of the component's environment block; false
// when the block lies outside the component or holds none.
bool packageVersion(FileHandle* file, uint32_t size, const Header& header, std::string* value);

// Negative when version a is older than b, 0 when equal, positive when newer:
// decimal fields compared as numbers modulo 65,536; a text that ends first is older.
int16_t compareVersion(const char* a, const char* b);

} // namespace flashimage
