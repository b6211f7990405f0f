// The readers of firmware image files for show file=: the component headers
// of a controller image, and what an adapter image holds (firmware, NVDATA,
// a complete flash image with its option ROMs). Every header, size, offset,
// extended-header chain, region and ROM image is checked against the file;
// what lies outside it ends that part of the reading.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fwimage {

// The positions of the component headers of a controller image, in file
// order, at most 64: after the first accepted header only its signature word
// is accepted; a header of an unknown tag is passed over.
std::vector<size_t> findComponentHeaders(const uint8_t* data, size_t size);
// Whether a file whose headers were searched is an adapter image: no header,
// or one "BOOT" header in a file that starts with the MPI 2 signature words.
bool isAdapterImage(const uint8_t* data, size_t size, const std::vector<size_t>& headers);
uint32_t componentTagWord(const uint8_t* data, size_t size, size_t header);
// The tag text up to its first NUL, within the tag and its padding.
std::string componentTag(const uint8_t* data, size_t size, size_t header);
// The version text (at most 49 characters) the header points to.
std::string componentVersion(const uint8_t* data, size_t size, size_t header);
// The value of the PACKAGE= text of the key/value block; false without one.
bool componentPackage(const uint8_t* data, size_t size, size_t header, std::string* value);
// "%04X_%04X_%04X_%04X" of vendor, device, subsystem vendor and subsystem id
// from the last records of registers 0 and 11 of the SBR window.
std::string sbrPnpId(const uint8_t* data, size_t size, size_t header);
std::string trimTrailingSpaces(std::string text);

struct OpRom {
    uint32_t codeType = 0;
    bool present = false;
    std::string name;
    std::string version;
};

struct AdapterImage {
    enum Result { kRead, kBadSignature, kBadBootBlock };
    Result result = kRead;
    bool bootBlockVerified = false;
    bool fwVerified = false;
    bool checksumOk = true;
    bool nvdataPresent = false;
    bool isFWPresent = false;
    bool completeFlashImage = false;
    std::string fwVersion;
    std::string packageVersion;
    std::string nvdataVersion;
    std::string pnpId;
    OpRom opRoms[3]; // legacy BIOS, EFI BIOS, FCODE
    // The reply's description for a read image.
    const char* description() const;
};

AdapterImage readAdapterImage(const uint8_t* data, size_t size);

} // namespace fwimage
