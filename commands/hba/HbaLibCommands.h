// Library commands that only the processors of host bus adapters send: each
// fills one library command record for one request and passes the library
// status back unchanged.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "transport/abi/HxDriveRecords.h"

struct _HX_PD_INFO;
struct _QV_LIB_CMD_PARAM;
struct QV_ENCL_INFO_EXT;
class JqCliRootCp;
class QvItCtrlId;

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

// The 128 bytes of a standard INQUIRY (interfaces 2 and 5) or, for SATA
// (interface 3), of ATA IDENTIFY DEVICE inside ATA PASS-THROUGH (12).
int readInquiryData(uint8_t type, uint32_t ctrlId, uint8_t interfaceType, uint16_t deviceId, uint8_t* out128);
// Serial number (20), model number (40) and firmware revision (8) of a SATA
// drive's IDENTIFY data, in text order, into out (68 bytes).
int getAtaIdentifyStrings(uint8_t type, uint32_t ctrlId, uint8_t interfaceType, uint16_t deviceId,
                          char* out68);
// The 4096-byte NVMe Identify Controller data of a drive.
int getNvmeIdentifyController(uint8_t type, uint32_t ctrlId, uint16_t deviceId, uint8_t* out4096);

enum : uint32_t {
    kCtrlInfoSize = 2384,
    kPciInfoSize = 112,
    kMfgPage0Size = 76,
    kMfgPage5Size = 32,
    kBiosPage2Size = 112,
    // An image component's version text may run from its byte 8 to the
    // component's end: the NVDATA text with both versions is longer than
    // the 32 bytes the field is given.
    kComponentTextRoom = 64,
};

// The controller information record (zeros when the read failed).
int getQvCtrlInfo(uint8_t type, uint32_t ctrlId, uint8_t* out2384);

// The records one command on an adapter reads, each asked of the library once
// while the command runs: the controller information and the information of
// each drive. A successful answer is kept; a failed one is asked again at the
// next call. A processor whose command changes the adapter forgets them.
class CommandRecords {
public:
    CommandRecords(uint8_t type, uint32_t ctrlId) : libType(type), libCtrlId(ctrlId) {}
    CommandRecords(const CommandRecords&) = delete;
    CommandRecords& operator=(const CommandRecords&) = delete;

    uint8_t type() const { return libType; }
    uint32_t ctrlId() const { return libCtrlId; }
    // The controller information (kCtrlInfoSize bytes, zeros when the read
    // failed) into *out, null only when no memory is left; the library status.
    int ctrlInfo(const uint8_t** out);
    // The drive information of one drive into *out, as getPdInfo.
    int pdInfo(uint16_t deviceId, _HX_PD_INFO* out);
    // Drops every kept answer.
    void forget();
    // Serves the adapter (type, ctrlId) from now on: another adapter forgets.
    void serve(uint8_t type, uint32_t ctrlId);

private:
    uint8_t libType;
    uint32_t libCtrlId;
    std::unique_ptr<uint8_t[]> info;
    bool infoKept = false;
    std::map<uint16_t, HX_PD_INFO> drives;
};
// The PCI information record (112 bytes).
int getCtrlPciIds(uint8_t type, uint32_t ctrlId, uint8_t* out112);
// Library commands of 112-byte answers: PCI information (11), driver information (19).
int getInfo112(uint8_t type, uint32_t ctrlId, uint8_t cmd, uint8_t* out112);
// MPI2 configuration pages through the firmware-command pass-through.
int GetManufacturingPage0(uint8_t type, uint32_t ctrlId, uint8_t* out76);
int GetManufacturingPage5(uint8_t type, uint32_t ctrlId, uint8_t* out32);
// The number of PHYs of manufacturing page 5 (page byte 4) into *out: -1
// without a provider for the adapter's library or when a read failed.
int getManPage5PhyCount(const QvItCtrlId& adapter, uint8_t* out);
int GetBiosPage2(uint8_t type, uint32_t ctrlId, uint8_t* out112);
// Uploads image kind 0 (firmware): first the length, then the image. On
// success *image holds it (the caller deletes it) and *length its size;
// lengthStatus tells a failed length query from a failed upload.
int uploadFirmwareImage(uint8_t type, uint32_t ctrlId, uint8_t** image, uint32_t* length, bool* lengthFailed);
// The same for any image kind (record byte 16).
int uploadImage(uint8_t type, uint32_t ctrlId, uint8_t kind, uint8_t** image, uint32_t* length,
                bool* lengthFailed);
// The version text (kComponentTextRoom bytes, not always terminated) of the first image
// component of a controller information record whose name begins with
// prefix; null when the record lists none.
const char* componentVersion(const uint8_t* info2384, const char* prefix);
// The reply text of a failed uploadImage.
const char* uploadFailureText(int status, bool lengthFailed);

// Sends a record the caller filled through the provider of the library type;
// ITUtils::kNoRequest without one.
int sendRecord(uint8_t type, _QV_LIB_CMD_PARAM* record);

// One configuration-page request (opcode 0x07040000): the fields of the
// request head; every other head byte is zero.
struct ConfigPage {
    uint8_t action;
    uint8_t pageType;
    uint8_t number;
    uint8_t version;
    uint8_t extType;    // extended pages
    uint8_t length;     // in 4-byte units (byte 21)
    uint16_t extLength; // in 4-byte units (bytes 4 and 5)
    uint32_t address;
    uint8_t flag; // byte 1
};

// Sends one request in buffer (size bytes: the 31-byte head, then the page
// area, which the caller fills for a write and which a read fills).
int sendConfigPage(uint8_t type, uint32_t ctrlId, const ConfigPage& page, uint8_t* buffer, uint32_t size);
// A page read in two requests: the header (a zeroed request of headerSize
// bytes, action 0, page length 4), then the page with read.action in a
// request of 31 + 4 x L bytes, L being the length the header answered (for an
// extended page the u16 at 4 of the request, else byte 1 of the page header).
// read.length gets L's low 8 bits and, with setExtLength, read.extLength L.
// out receives the 4 x L page bytes. -1 when the header request fails, else
// the status of the read.
int readSizedPage(uint8_t type, uint32_t ctrlId, ConfigPage read, uint32_t headerSize, bool setExtLength,
                  std::vector<uint8_t>* out);
// The whole MPI2 SAS IO unit page 1, read from non-volatile memory: -1 when
// the header cannot be read, else the read's status.
int GetSasIoUnit1(uint8_t type, uint32_t ctrlId, std::vector<uint8_t>* out);
// MPI2 IOC page 8 (24 bytes, current copy).
int GetIocPage8(uint8_t type, uint32_t ctrlId, uint8_t* out24);
// Sends a record the caller filled; -1 without a provider for the library type.
int sendLibRecord(uint8_t type, _QV_LIB_CMD_PARAM* record);

// The value of a digit among the first base characters of
// "0123456789ABCDEF" (letters in either case); 255 when it is none of them.
uint8_t hexDigitValue(char c, uint8_t base);
// Up to eight hexadecimal digits of [from, to) into a word, right-aligned;
// blanks are skipped. False for more digits or a character that is no digit.
bool hexWord(const char* from, const char* to, uint32_t* out);
// Hexadecimal text (a 0x prefix skipped) into two words: up to 8 digits give
// the low word, 9 to 16 the high word (all but the last 8) and the low word.
// 1 on success; 0 for null pointers, more than 16 digits or a non-digit.
int parseHex64(const char* text, uint32_t* low, uint32_t* high);

// u16, u32 and u64 little-endian fields of a request being built (reads go
// through base/ByteOrder.h).
void putU16(uint8_t* p, uint16_t v);
void putU32(uint8_t* p, uint32_t v);
void putU64(uint8_t* p, uint64_t v);

enum : uint32_t { kCtrlPropSize = 64 };
enum : uint8_t { kCmdGetCtrlProp = 1 }; // controller command: the properties record

// The controller properties record (zeros when the read failed).
int getQvCtrlProp(uint8_t type, uint32_t ctrlId, uint8_t* out64);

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

// One SCSI command to a drive: a pass-through request of the 64-byte head
// and dataLength + 1 bytes of data, sending the data (direction 1) or taking
// it back after success (direction 2). -1 for a CDB longer than 16 bytes.
int SendScsiPassThrough(uint8_t type, uint32_t ctrlId, uint16_t deviceId, uint8_t* data, uint32_t dataLength,
                        const uint8_t* cdb, uint8_t cdbLength, uint8_t byte2, uint8_t direction);

// The failure of a command on its processor: "Invalid input parameter" for
// 0x8019, else "Command Failed. error 0x<status>". The status back.
int SetErrorResponse(JqCliRootCp* processor, int status);

// ASCII letters and digits only; a null text is not.
int isAlnumChar(char c);
int isAlnumString(const char* text);

// MPI2 Ethernet page 0 (size bytes, at least 156) as labelled console lines;
// empty for a shorter page.
std::string ethernetPage0Text(const uint8_t* page, uint32_t size);
// Prints that text on the console; 1, or 0 for a page too short to show.
int printEthernetPage0(const uint8_t* page, uint32_t size);

} // namespace hba
