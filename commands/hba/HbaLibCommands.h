// Library commands that only the processors of host bus adapters send: each
// fills one library command record for one request and passes the library
// status back unchanged.
#pragma once
#include <cstdint>

struct _HX_PD_INFO;

namespace hba {

// Command codes of the library command record used here.
enum : uint8_t {
    kCmdResetCtrl = 26,    // controller command: hard reset of the adapter
    kCmdGetPdInfo = 0,     // drive command: the drive information record
    kCmdStartLocatePd = 8, // drive command: identify light on
    kCmdStopLocatePd = 9,  // drive command: identify light off
};

// The drive information of one drive, read from the library on every call;
// out is left untouched when the read fails.
int getPdInfo(uint8_t type, uint32_t ctrlId, uint16_t deviceId, _HX_PD_INFO* out);
// Hard reset of the adapter; no data.
int qvResetCtrl(uint8_t type, uint32_t ctrlId);
// Starts (start true) or stops the locate indication of one drive.
int locatePd(uint8_t type, uint32_t ctrlId, uint16_t deviceId, bool start);

} // namespace hba

namespace hba {

// The 128 bytes of a standard INQUIRY (interfaces 2 and 5) or, for SATA
// (interface 3), of ATA IDENTIFY DEVICE inside ATA PASS-THROUGH (12).
int readInquiryData(uint8_t type, uint32_t ctrlId, uint8_t interfaceType, uint16_t deviceId, uint8_t* out128);
// Serial number (20), model number (40) and firmware revision (8) of a SATA
// drive's IDENTIFY data, in text order, into out (68 bytes).
int getAtaIdentifyStrings(uint8_t type, uint32_t ctrlId, uint8_t interfaceType, uint16_t deviceId,
                          char* out68);
// The 4096-byte NVMe Identify Controller data of a drive.
int getNvmeIdentifyController(uint8_t type, uint32_t ctrlId, uint16_t deviceId, uint8_t* out4096);

} // namespace hba

namespace hba {

enum : uint32_t {
    kCtrlInfoSize = 2384,
    kPciInfoSize = 112,
    kMfgPage0Size = 76,
    kMfgPage5Size = 32,
    kBiosPage2Size = 112,
};

// The controller information record (zeros when the read failed).
int getQvCtrlInfo(uint8_t type, uint32_t ctrlId, uint8_t* out2384);
// Library commands of 112-byte answers: PCI information (11), driver information (19).
int getInfo112(uint8_t type, uint32_t ctrlId, uint8_t cmd, uint8_t* out112);
// MPI2 configuration pages through the firmware-command pass-through.
int GetManufacturingPage0(uint8_t type, uint32_t ctrlId, uint8_t* out76);
int GetManufacturingPage5(uint8_t type, uint32_t ctrlId, uint8_t* out32);
int GetBiosPage2(uint8_t type, uint32_t ctrlId, uint8_t* out112);
// Uploads image kind 0 (firmware): first the length, then the image. On
// success *image holds it (the caller deletes it) and *length its size;
// lengthStatus tells a failed length query from a failed upload.
int uploadFirmwareImage(uint8_t type, uint32_t ctrlId, uint8_t** image, uint32_t* length, bool* lengthFailed);

} // namespace hba

#include <string>

struct QV_ENCL_INFO_EXT;

namespace hba {

// The extended enclosure list: read with 40 bytes, and read again with the
// total size that first answer reported only when it counts more than one
// enclosure. On success *list holds it (the caller deletes it) and *size the
// bytes it holds.
int GetEnclListFuncExt(uint8_t type, uint32_t ctrlId, uint8_t** list, uint32_t* size);
// The entry of enclosure device id in an extended list of size bytes, walked
// by the entries' own sizes; null when none is there or an entry does not fit.
const QV_ENCL_INFO_EXT* findExtEnclEntry(const uint8_t* list, uint32_t size, uint16_t deviceId);
// Adds to *count the disks and tapes of the drive list in the enclosure; -1
// when the list cannot be read.
int GetEnclPdCount(uint8_t type, uint32_t ctrlId, uint16_t enclDeviceId, uint64_t* count);
// 128 bytes of the drive's VPD page 0x83.
int FirePDInfo(uint8_t type, uint32_t ctrlId, uint16_t deviceId, uint8_t* out128);
// The drive's world wide name as text; empty when none is found.
std::string getPdWwn(uint8_t type, uint32_t ctrlId, const _HX_PD_INFO& info);
// The inquiry data of a drive record as four texts in out (90 bytes, zeroed
// by the caller): vendor at 0, product at 20, revision at 40, vendor-specific
// at 60; unprintable bytes become blanks, trailing blanks go, an empty text
// is one blank.
void GetInquiryData(const _HX_PD_INFO& info, char* out90);
enum : uint32_t {
    kInquiryTextSize = 90,
    kInquiryVendor = 0,
    kInquiryProduct = 20,
    kInquiryRevision = 40,
    kInquiryVendorSpecific = 60
};

} // namespace hba
