#include "commands/hba/HbaLibCommands.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "output/DebugScope.h"
#include "transport/ControllerId.h"
#include "transport/ITUtils.h"
#include "transport/abi/HxDriveRecords.h"
#include "transport/abi/HxEnclRecords.h"
#include "transport/abi/LibCmdRecord.h"

namespace hba {

int getPdInfo(uint8_t type, uint32_t ctrlId, uint16_t deviceId, _HX_PD_INFO* out) {
    DebugScope scope("hba::getPdInfo");
    if (!out)
        return scope.exit(ITUtils::kNoRequest);
    HX_PD_INFO work;
    std::memset(&work, 0, sizeof(work));
    int status = ITUtils::sendLibCommand(type, QV_PD_CMD_TYPE, kCmdGetPdInfo, ctrlId, deviceId, &work,
                                         HX_PD_INFO_SIZE);
    if (status == 0)
        std::memcpy(out, &work, sizeof(work));
    return scope.exit(status);
}

int qvResetCtrl(uint8_t type, uint32_t ctrlId) {
    DebugScope scope("hba::qvResetCtrl");
    return scope.exit(ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, kCmdResetCtrl, ctrlId, 0, nullptr, 0));
}

int locatePd(uint8_t type, uint32_t ctrlId, uint16_t deviceId, bool start) {
    DebugScope scope("hba::locatePd");
    return scope.exit(ITUtils::sendLibCommand(
        type, QV_PD_CMD_TYPE, start ? kCmdStartLocatePd : kCmdStopLocatePd, ctrlId, deviceId, nullptr, 0));
}

} // namespace hba

namespace hba {
namespace {

// SCSI pass-through request: a 64-byte head, then the data.
enum : uint32_t {
    kScsiHead = 64,
    kScsiCdbLength = 11,
    kScsiCdb = 12,
    kScsiDataLength = 60,
    kInquiryBytes = 128,
    kInquiryRequest = 192,
    // NVMe pass-through request.
    kNvmeRequest = 4324,
    kNvmeData = 228,
    kNvmeBytes = 4096,
};
const uint8_t kNvmePassthru = 4;
const uint8_t kScsiPassthru = 0;

void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

int readInquiryData(uint8_t type, uint32_t ctrlId, uint8_t interfaceType, uint16_t deviceId,
                    uint8_t* out128) {
    DebugScope scope("hba::readInquiryData");
    if (!out128)
        return scope.exit(ITUtils::kNoRequest);
    static const uint8_t kInquiry[6] = {0x12, 0x00, 0x00, 0x00, 0x80, 0x00};
    static const uint8_t kIdentify[12] = {0xA1, 0x08, 0x0B, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0xEC, 0x00, 0x00};
    uint8_t request[kInquiryRequest];
    std::memset(request, 0, sizeof(request));
    put16(request, deviceId);
    request[2] = 1;
    request[4] = 2; // from the device
    put16(request + 8, 6);
    if (interfaceType == 2 || interfaceType == 5) {
        request[kScsiCdbLength] = sizeof(kInquiry);
        std::memcpy(request + kScsiCdb, kInquiry, sizeof(kInquiry));
    } else if (interfaceType == 3) {
        request[kScsiCdbLength] = sizeof(kIdentify);
        std::memcpy(request + kScsiCdb, kIdentify, sizeof(kIdentify));
    }
    put32(request + kScsiDataLength, kInquiryBytes);
    int status = ITUtils::sendLibCommand(type, QV_PASSTHRU_CMD_TYPE, kScsiPassthru, ctrlId, 0, request,
                                         sizeof(request));
    if (status == 0)
        std::memcpy(out128, request + kScsiHead, kInquiryBytes);
    return scope.exit(status);
}

int getAtaIdentifyStrings(uint8_t type, uint32_t ctrlId, uint8_t interfaceType, uint16_t deviceId,
                          char* out68) {
    DebugScope scope("hba::getAtaIdentifyStrings");
    uint8_t identify[kInquiryBytes];
    int status = readInquiryData(type, ctrlId, interfaceType, deviceId, identify);
    if (status != 0 || !out68)
        return scope.exit(status);
    // Serial number (bytes 20..39), model (54..93), firmware (46..53); each
    // word's two bytes come swapped in the IDENTIFY data.
    struct Field {
        uint32_t from, length;
    };
    static const Field kFields[] = {{20, 20}, {54, 40}, {46, 8}};
    char* to = out68;
    for (const Field& f : kFields) {
        for (uint32_t i = 0; i < f.length; i += 2) {
            to[i] = static_cast<char>(identify[f.from + i + 1]);
            to[i + 1] = static_cast<char>(identify[f.from + i]);
        }
        to += f.length;
    }
    return scope.exit(status);
}

int getNvmeIdentifyController(uint8_t type, uint32_t ctrlId, uint16_t deviceId, uint8_t* out4096) {
    DebugScope scope("hba::getNvmeIdentifyController");
    if (!out4096)
        return scope.exit(ITUtils::kNoRequest);
    std::unique_ptr<uint8_t[]> request(new (std::nothrow) uint8_t[kNvmeRequest]());
    if (!request)
        return scope.exit(ITUtils::kNoRequest);
    uint8_t* r = request.get();
    put16(r, deviceId);
    r[2] = 2; // from the device
    put16(r + 6, 180);
    put16(r + 8, 64);
    r[10] = 0x06;          // Identify
    put32(r + 10 + 40, 1); // command dword 10: the controller data structure
    put16(r + 138, 0x32);  // admin queue, forced error response, read
    put32(r + 224, kNvmeBytes);
    int status =
        ITUtils::sendLibCommand(type, QV_PASSTHRU_CMD_TYPE, kNvmePassthru, ctrlId, 0, r, kNvmeRequest);
    if (status == 0)
        std::memcpy(out4096, r + kNvmeData, kNvmeBytes);
    return scope.exit(status);
}

} // namespace hba

namespace hba {
namespace {

const uint32_t kConfigPageOpcode = 0x07040000;
const uint32_t kConfigHead = 31;
const uint8_t kDcmdPassthru = 3;
const uint8_t kUploadImage = 44;

struct PageRequest {
    uint8_t action, pageType, number, version, extType;
    uint8_t length; // in 4-byte units
};

// One configuration-page request in a buffer of size bytes (head and data).
int sendPage(uint8_t type, uint32_t ctrlId, const PageRequest& p, uint8_t* buffer, uint32_t size) {
    DebugScope scope("hba::sendPage");
    std::memset(buffer, 0, size);
    buffer[0] = p.action;
    buffer[1] = 1;
    buffer[6] = p.extType;
    buffer[20] = p.version;
    buffer[21] = p.length;
    buffer[22] = p.number;
    buffer[23] = p.pageType;
    QV_DCMD_INPUT_S input;
    std::memset(&input, 0, sizeof(input));
    input.dataTransferLength = size;
    input.opcode = kConfigPageOpcode;
    input.direction = 3;
    input.pData = buffer;
    return scope.exit(ITUtils::sendLibCommand(type, QV_PASSTHRU_CMD_TYPE, kDcmdPassthru, ctrlId, 0, &input,
                                              sizeof(input), 1));
}

// A page read in one request of page bytes: out gets them on success.
int readPage(uint8_t type, uint32_t ctrlId, const PageRequest& p, uint32_t page, uint8_t* out) {
    DebugScope scope("hba::readPage");
    if (!out)
        return scope.exit(ITUtils::kNoRequest);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kConfigHead + page]);
    if (!buffer)
        return scope.exit(ITUtils::kNoRequest);
    int status = sendPage(type, ctrlId, p, buffer.get(), kConfigHead + page);
    if (status == 0)
        std::memcpy(out, buffer.get() + kConfigHead, page);
    return scope.exit(status);
}

} // namespace

int getQvCtrlInfo(uint8_t type, uint32_t ctrlId, uint8_t* out2384) {
    DebugScope scope("hba::getQvCtrlInfo");
    if (!out2384)
        return scope.exit(ITUtils::kNoRequest);
    std::memset(out2384, 0, kCtrlInfoSize);
    std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[kCtrlInfoSize]());
    if (!work)
        return scope.exit(ITUtils::kNoRequest);
    int status = ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO, ctrlId, 0, work.get(),
                                         kCtrlInfoSize);
    if (status == 0)
        std::memcpy(out2384, work.get(), kCtrlInfoSize);
    return scope.exit(status);
}

int getInfo112(uint8_t type, uint32_t ctrlId, uint8_t cmd, uint8_t* out112) {
    DebugScope scope("hba::getInfo112", " cmd=%d", cmd);
    if (!out112)
        return scope.exit(ITUtils::kNoRequest);
    std::memset(out112, 0, kPciInfoSize);
    return scope.exit(ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, cmd, ctrlId, 0, out112, kPciInfoSize));
}

int GetManufacturingPage0(uint8_t type, uint32_t ctrlId, uint8_t* out76) {
    DebugScope scope("hba::GetManufacturingPage0");
    return scope.exit(readPage(type, ctrlId, {6, 9, 0, 0, 0, kMfgPage0Size / 4}, kMfgPage0Size, out76));
}

int GetManufacturingPage5(uint8_t type, uint32_t ctrlId, uint8_t* out32) {
    DebugScope scope("hba::GetManufacturingPage5");
    if (!out32)
        return scope.exit(ITUtils::kNoRequest);
    uint8_t header[63];
    if (sendPage(type, ctrlId, {0, 9, 5, 0, 0, 1}, header, sizeof(header)) != 0)
        return scope.exit(-1);
    const uint8_t units = header[kConfigHead + 1];
    const uint32_t page = 4u * units;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kConfigHead + page]);
    if (!buffer)
        return scope.exit(ITUtils::kNoRequest);
    int status = sendPage(type, ctrlId, {6, 9, 5, 0, 0, units}, buffer.get(), kConfigHead + page);
    if (status == 0) {
        // The first 32 bytes; a shorter page leaves the rest zero.
        std::memset(out32, 0, kMfgPage5Size);
        std::memcpy(out32, buffer.get() + kConfigHead, page < kMfgPage5Size ? page : kMfgPage5Size);
    }
    return scope.exit(status);
}

int GetBiosPage2(uint8_t type, uint32_t ctrlId, uint8_t* out112) {
    DebugScope scope("hba::GetBiosPage2");
    return scope.exit(readPage(type, ctrlId, {1, 2, 2, 0, 0, kBiosPage2Size / 4}, kBiosPage2Size, out112));
}

int uploadFirmwareImage(uint8_t type, uint32_t ctrlId, uint8_t** image, uint32_t* length,
                        bool* lengthFailed) {
    DebugScope scope("hba::uploadFirmwareImage");
    *image = nullptr;
    *length = 0;
    *lengthFailed = false;
    uint32_t answered = 0;
    int status =
        ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, kUploadImage, ctrlId, 0, nullptr, 0, 0, &answered);
    if (status != 0 || answered == 0) {
        *lengthFailed = true;
        return scope.exit(status != 0 ? status : -1);
    }
    uint8_t* buffer = new (std::nothrow) uint8_t[answered]();
    if (!buffer)
        return scope.exit(ITUtils::kNoRequest);
    status = ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, kUploadImage, ctrlId, 0, buffer, answered);
    if (status != 0) {
        delete[] buffer;
        return scope.exit(status);
    }
    *image = buffer;
    *length = answered;
    return scope.exit(0);
}

} // namespace hba

namespace hba {
namespace {

const uint8_t kExtendedList = 1;
// Beyond this the first answer's total is not believed: 32 enclosures of 255 slots.
const uint32_t kExtListMaxSize =
    QV_ENCL_LIST_EXT_HDR_SIZE + HX_ENCL_LIST_MAX_ENTRIES * (QV_ENCL_INFO_EXT_FIXED + 2 * 255);
const uint32_t kVpdRequest = 64 + 255;

uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Trailing white space removed; an empty or all-blank text becomes " ".
void trimTrailingSpaces(char* text, size_t length) {
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t' || text[length - 1] == '\n' ||
                          text[length - 1] == '\r'))
        text[--length] = '\0';
    if (length == 0)
        std::strcpy(text, " ");
}

} // namespace

int GetEnclListFuncExt(uint8_t type, uint32_t ctrlId, uint8_t** list, uint32_t* size) {
    DebugScope scope("hba::GetEnclListFuncExt");
    if (!list || !size)
        return scope.exit(ITUtils::kNoRequest);
    *list = nullptr;
    *size = 0;
    std::unique_ptr<uint8_t[]> first(new (std::nothrow) uint8_t[QV_ENCL_LIST_EXT_MIN_SIZE]());
    if (!first)
        return scope.exit(ITUtils::kNoRequest);
    int status = ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, ctrlId, 0, first.get(),
                                         QV_ENCL_LIST_EXT_MIN_SIZE, kExtendedList);
    if (status != 0)
        return scope.exit(status);
    const uint32_t count = get32(first.get() + 4);
    const uint32_t total = get32(first.get());
    if (count <= 1 || total <= QV_ENCL_LIST_EXT_MIN_SIZE) {
        *list = first.release();
        *size = QV_ENCL_LIST_EXT_MIN_SIZE;
        return scope.exit(0);
    }
    const uint32_t room = total < kExtListMaxSize ? total : kExtListMaxSize;
    std::unique_ptr<uint8_t[]> whole(new (std::nothrow) uint8_t[room]());
    if (!whole)
        return scope.exit(ITUtils::kNoRequest);
    put32(whole.get(), room);
    status = ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, ctrlId, 0, whole.get(), room,
                                     kExtendedList);
    if (status != 0)
        return scope.exit(status);
    *list = whole.release();
    *size = room;
    return scope.exit(0);
}

const QV_ENCL_INFO_EXT* findExtEnclEntry(const uint8_t* list, uint32_t size, uint16_t deviceId) {
    DebugScope scope("hba::findExtEnclEntry");
    if (!list || size < QV_ENCL_LIST_EXT_HDR_SIZE)
        return nullptr;
    const uint32_t count = get32(list + 4);
    uint32_t at = QV_ENCL_LIST_EXT_HDR_SIZE;
    for (uint32_t i = 0; i < count; ++i) {
        if (size - at < QV_ENCL_INFO_EXT_FIXED)
            return nullptr;
        const QV_ENCL_INFO_EXT* entry = reinterpret_cast<const QV_ENCL_INFO_EXT*>(list + at);
        if (entry->deviceId == deviceId)
            return entry;
        const uint32_t entrySize = get32(list + at);
        if (entrySize < QV_ENCL_INFO_EXT_FIXED || entrySize > size - at)
            return nullptr;
        at += entrySize;
    }
    return nullptr;
}

int GetEnclPdCount(uint8_t type, uint32_t ctrlId, uint16_t enclDeviceId, uint64_t* count) {
    DebugScope scope("hba::GetEnclPdCount");
    std::unique_ptr<HX_PD_LIST> drives(new (std::nothrow) HX_PD_LIST());
    if (!drives || !count || ITUtils::GetPdList(type, ctrlId, drives.get()) != 0)
        return scope.exit(-1);
    const uint32_t n = drives->count < HX_PD_LIST_MAX_ENTRIES ? drives->count : HX_PD_LIST_MAX_ENTRIES;
    for (uint32_t i = 0; i < n; ++i) {
        const HX_PD_ENTRY& e = drives->addr[i];
        if (e.scsiDevType <= 1 && e.enclDeviceId == enclDeviceId)
            ++*count;
    }
    return scope.exit(0);
}

int FirePDInfo(uint8_t type, uint32_t ctrlId, uint16_t deviceId, uint8_t* out128) {
    DebugScope scope("hba::FirePDInfo");
    if (type != kLibTypeIt && type != kLibTypeIr3)
        return scope.exit(0);
    if (!out128)
        return scope.exit(ITUtils::kNoRequest);
    static const uint8_t kVpd83[6] = {0x12, 0x01, 0x83, 0x00, 0x80, 0x00};
    uint8_t request[kVpdRequest];
    std::memset(request, 0, sizeof(request));
    put16(request, deviceId);
    request[4] = QV_DIR_FROM_CTRL;
    request[kScsiCdbLength] = sizeof(kVpd83);
    std::memcpy(request + kScsiCdb, kVpd83, sizeof(kVpd83));
    put32(request + kScsiDataLength, 255);
    int status = ITUtils::sendLibCommand(type, QV_PASSTHRU_CMD_TYPE, kScsiPassthru, ctrlId, 0, request,
                                         sizeof(request));
    if (status == 0)
        std::memcpy(out128, request + kScsiHead, kInquiryBytes);
    return scope.exit(status);
}

std::string getPdWwn(uint8_t type, uint32_t ctrlId, const _HX_PD_INFO& info) {
    DebugScope scope("hba::getPdWwn");
    uint8_t page[kInquiryBytes];
    std::memset(page, 0, sizeof(page));
    if (FirePDInfo(type, ctrlId, info.deviceId, page) != 0)
        return std::string();
    std::string out;
    char hex[4];
    const uint8_t intf = info.deviceInterfaceType;
    if (intf == HX_PD_INTF_SATA) {
        for (int i = 8; i < 16; ++i) {
            snprintf(hex, sizeof(hex), "%02X", info.vpdPage83[i]);
            out += hex;
        }
        return out;
    }
    if (intf != HX_PD_INTF_SAS && intf != HX_PD_INTF_NVME)
        return out;
    // Designation descriptors from byte 4, as far as the page says and the
    // 128 bytes read hold.
    int remaining = page[3];
    uint32_t at = 4;
    while (at + 4 <= sizeof(page)) {
        const uint8_t* d = page + at;
        const uint32_t length = d[3];
        remaining -= 4 + static_cast<int>(length);
        const uint32_t room = sizeof(page) - at - 4;
        const uint32_t shown = length < room ? length : room;
        const uint8_t designator = d[1] & 0x0F;
        if (intf == HX_PD_INTF_SAS && designator == 8) {
            // The name string without its first four characters ("naa." and the like).
            out.clear();
            for (uint32_t i = 4; i < shown && d[4 + i]; ++i)
                out += static_cast<char>(d[4 + i]);
        } else if (intf == HX_PD_INTF_NVME && designator == 3) {
            out.clear();
            for (uint32_t i = 0; i < shown; ++i) {
                snprintf(hex, sizeof(hex), "%02X", d[4 + i]);
                out += hex;
            }
        }
        if (remaining <= 0)
            break;
        at += 4 + length;
    }
    return out;
}

void GetInquiryData(const _HX_PD_INFO& info, char* out90) {
    DebugScope scope("hba::GetInquiryData");
    if (!out90)
        return;
    const uint8_t* inquiry = reinterpret_cast<const uint8_t*>(info.inquiryData);
    static const struct {
        uint32_t from, length, to;
    } kTexts[] = {{8, 8, kInquiryVendor},
                  {16, 16, kInquiryProduct},
                  {32, 4, kInquiryRevision},
                  {36, 20, kInquiryVendorSpecific}};
    for (const auto& t : kTexts) {
        char text[24];
        for (uint32_t i = 0; i < t.length; ++i) {
            const uint8_t c = inquiry[t.from + i];
            text[i] = (c < 0x20 || c > 0x7E) ? ' ' : static_cast<char>(c);
        }
        text[t.length] = '\0';
        trimTrailingSpaces(text, t.length);
        std::memcpy(out90 + t.to, text, std::strlen(text));
    }
}

} // namespace hba
