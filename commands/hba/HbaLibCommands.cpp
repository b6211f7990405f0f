#include "commands/hba/HbaLibCommands.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "dispatch/JqCliRootCp.h"
#include "output/CtPrint.h"
#include "output/DebugScope.h"
#include "transport/ControllerId.h"
#include "transport/ITUtils.h"
#include "transport/PellixItDp.h"
#include "transport/abi/HxConfigPageRecords.h"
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
    putU16(request, deviceId);
    request[2] = 1;
    request[4] = 2; // from the device
    putU16(request + 8, 6);
    if (interfaceType == 2 || interfaceType == 5) {
        request[kScsiCdbLength] = sizeof(kInquiry);
        std::memcpy(request + kScsiCdb, kInquiry, sizeof(kInquiry));
    } else if (interfaceType == 3) {
        request[kScsiCdbLength] = sizeof(kIdentify);
        std::memcpy(request + kScsiCdb, kIdentify, sizeof(kIdentify));
    }
    putU32(request + kScsiDataLength, kInquiryBytes);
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
    putU16(r, deviceId);
    r[2] = 2; // from the device
    putU16(r + 6, 180);
    putU16(r + 8, 64);
    r[10] = 0x06;           // Identify
    putU32(r + 10 + 40, 1); // command dword 10: the controller data structure
    putU16(r + 138, 0x32);  // admin queue, forced error response, read
    putU32(r + 224, kNvmeBytes);
    int status =
        ITUtils::sendLibCommand(type, QV_PASSTHRU_CMD_TYPE, kNvmePassthru, ctrlId, 0, r, kNvmeRequest);
    if (status == 0)
        std::memcpy(out4096, r + kNvmeData, kNvmeBytes);
    return scope.exit(status);
}

namespace {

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
    return scope.exit(sendConfigPage(
        type, ctrlId, {p.action, p.pageType, p.number, p.version, p.extType, p.length, 0, 0, 1}, buffer,
        size));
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

int CommandRecords::ctrlInfo(const uint8_t** out) {
    DebugScope scope("hba::CommandRecords::ctrlInfo");
    *out = nullptr;
    if (!info)
        info.reset(new (std::nothrow) uint8_t[kCtrlInfoSize]());
    if (!info)
        return scope.exit(ITUtils::kNoRequest);
    *out = info.get();
    if (infoKept)
        return scope.exit(0);
    int status = getQvCtrlInfo(libType, libCtrlId, info.get());
    infoKept = status == 0;
    return scope.exit(status);
}

int CommandRecords::pdInfo(uint16_t deviceId, _HX_PD_INFO* out) {
    DebugScope scope("hba::CommandRecords::pdInfo", " deviceId=%d", deviceId);
    if (!out)
        return scope.exit(ITUtils::kNoRequest);
    std::map<uint16_t, HX_PD_INFO>::const_iterator kept = drives.find(deviceId);
    if (kept != drives.end()) {
        std::memcpy(out, &kept->second, sizeof(HX_PD_INFO));
        return scope.exit(0);
    }
    HX_PD_INFO work;
    std::memset(&work, 0, sizeof(work));
    int status = getPdInfo(libType, libCtrlId, deviceId, &work);
    if (status != 0)
        return scope.exit(status);
    drives[deviceId] = work;
    std::memcpy(out, &work, sizeof(work));
    return scope.exit(0);
}

void CommandRecords::forget() {
    DebugScope scope("hba::CommandRecords::forget");
    infoKept = false;
    drives.clear();
}

void CommandRecords::serve(uint8_t type, uint32_t ctrlId) {
    if (type == libType && ctrlId == libCtrlId)
        return;
    forget();
    libType = type;
    libCtrlId = ctrlId;
}

int getInfo112(uint8_t type, uint32_t ctrlId, uint8_t cmd, uint8_t* out112) {
    DebugScope scope("hba::getInfo112", " cmd=%d", cmd);
    if (!out112)
        return scope.exit(ITUtils::kNoRequest);
    std::memset(out112, 0, kPciInfoSize);
    return scope.exit(ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, cmd, ctrlId, 0, out112, kPciInfoSize));
}

int getCtrlPciIds(uint8_t type, uint32_t ctrlId, uint8_t* out112) {
    DebugScope scope("hba::getCtrlPciIds");
    return scope.exit(getInfo112(type, ctrlId, QV_GET_PCI_INFO, out112));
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

int getManPage5PhyCount(const QvItCtrlId& adapter, uint8_t* out) {
    DebugScope scope("hba::getManPage5PhyCount");
    const uint8_t type = static_cast<uint8_t>(adapter.getType());
    if (!out || !PellixItDp::getInstance(type))
        return scope.exit(-1);
    uint8_t page[kMfgPage5Size];
    if (GetManufacturingPage5(type, adapter.getCtrlId(), page) != 0)
        return scope.exit(-1);
    *out = page[4];
    return scope.exit(0);
}

int GetBiosPage2(uint8_t type, uint32_t ctrlId, uint8_t* out112) {
    DebugScope scope("hba::GetBiosPage2");
    return scope.exit(readPage(type, ctrlId, {1, 2, 2, 0, 0, kBiosPage2Size / 4}, kBiosPage2Size, out112));
}

int uploadFirmwareImage(uint8_t type, uint32_t ctrlId, uint8_t** image, uint32_t* length,
                        bool* lengthFailed) {
    DebugScope scope("hba::uploadFirmwareImage");
    return scope.exit(uploadImage(type, ctrlId, 0, image, length, lengthFailed));
}

int uploadImage(uint8_t type, uint32_t ctrlId, uint8_t kind, uint8_t** image, uint32_t* length,
                bool* lengthFailed) {
    DebugScope scope("hba::uploadImage", " kind=%d", kind);
    *image = nullptr;
    *length = 0;
    *lengthFailed = false;
    uint32_t answered = 0;
    int status =
        ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, kUploadImage, ctrlId, 0, nullptr, 0, kind, &answered);
    if (status != 0 || answered == 0) {
        *lengthFailed = true;
        return scope.exit(status != 0 ? status : -1);
    }
    uint8_t* buffer = new (std::nothrow) uint8_t[answered]();
    if (!buffer)
        return scope.exit(ITUtils::kNoRequest);
    status = ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, kUploadImage, ctrlId, 0, buffer, answered, kind);
    if (status != 0) {
        delete[] buffer;
        return scope.exit(status);
    }
    *image = buffer;
    *length = answered;
    return scope.exit(0);
}

const char* componentVersion(const uint8_t* info, const char* prefix) {
    DebugScope scope("hba::componentVersion", " %s", prefix);
    const uint32_t kCount = 180, kComponents = 184, kSize = 72, kVersion = 8;
    uint32_t count = loadLe32(info + kCount);
    // Components that the record does not hold are not read.
    const uint32_t room = (kCtrlInfoSize - kComponents) / kSize;
    if (count > room)
        count = room;
    for (uint32_t i = 0; i < count; ++i) {
        const char* c = reinterpret_cast<const char*>(info + kComponents + kSize * i);
        if (std::strncmp(c, prefix, std::strlen(prefix)) == 0)
            return c + kVersion;
    }
    return nullptr;
}

const char* uploadFailureText(int status, bool lengthFailed) {
    DebugScope scope("hba::uploadFailureText");
    if (lengthFailed)
        return "Failed to Get the Length of Image.\n";
    return status == ITUtils::kNoRequest ? "Failed to Allocate memory.\n" : "Failed to upload the image \n";
}

int sendRecord(uint8_t type, QV_LIB_CMD_PARAM* record) {
    DebugScope scope("hba::sendRecord");
    PellixItDp* provider = PellixItDp::getInstance(type);
    if (!provider || !record)
        return scope.exit(ITUtils::kNoRequest);
    return scope.exit(static_cast<int>(provider->processLibCommand(record)));
}

void putU16(uint8_t* p, uint16_t v) {
    storeLe16(p, v);
}
void putU32(uint8_t* p, uint32_t v) {
    storeLe32(p, v);
}
void putU64(uint8_t* p, uint64_t v) {
    storeLe64(p, v);
}

uint8_t hexDigitValue(char c, uint8_t base) {
    static const char kDigits[] = "0123456789ABCDEF";
    if (c > 0x60)
        c = static_cast<char>(c - 0x20);
    for (uint8_t i = 0; i < base && i < 16; ++i) {
        if (kDigits[i] == c)
            return i;
    }
    return 255;
}

bool hexWord(const char* from, const char* to, uint32_t* out) {
    uint32_t value = 0;
    unsigned used = 0;
    for (const char* p = from; p < to; ++p) {
        if (*p == ' ')
            continue;
        uint8_t digit = hexDigitValue(*p, 16);
        if (digit == 255 || used == 8)
            return false;
        value |= static_cast<uint32_t>(digit) << (28 - 4 * used);
        ++used;
    }
    *out = used ? value >> (4 * (8 - used)) : 0;
    return true;
}

int parseHex64(const char* text, uint32_t* low, uint32_t* high) {
    DebugScope scope("hba::parseHex64");
    if (!low || !high)
        return 0;
    *low = 0;
    *high = 0;
    if (!text)
        return 0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    const size_t n = strlen(text);
    if (n > 16)
        return 0;
    if (n <= 8)
        return hexWord(text, text + n, low) ? 1 : 0;
    return hexWord(text, text + n - 8, high) && hexWord(text + n - 8, text + n, low) ? 1 : 0;
}

int sendConfigPage(uint8_t type, uint32_t ctrlId, const ConfigPage& page, uint8_t* buffer, uint32_t size) {
    DebugScope scope("hba::sendConfigPage", " action=%d type=%d number=%d", page.action, page.pageType,
                     page.number);
    if (!buffer || size < HX_CONFIG_PAGE_HEAD)
        return scope.exit(ITUtils::kNoRequest);
    HX_SAS_CONFIG_PAGE_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.action = page.action;
    head.flag = page.flag;
    head.extLength = page.extLength;
    head.extType = page.extType;
    head.version = page.version;
    head.length = page.length;
    head.number = page.number;
    head.pageType = page.pageType;
    head.address = page.address;
    std::memcpy(buffer, &head, sizeof(head));
    QV_DCMD_INPUT_S input;
    std::memset(&input, 0, sizeof(input));
    input.dataTransferLength = size;
    input.opcode = HX_CONFIG_PAGE_OPCODE;
    input.direction = 3;
    input.pData = buffer;
    return scope.exit(ITUtils::sendLibCommand(type, QV_PASSTHRU_CMD_TYPE, kDcmdPassthru, ctrlId, 0, &input,
                                              sizeof(input), 1));
}

int readSizedPage(uint8_t type, uint32_t ctrlId, ConfigPage read, uint32_t headerSize, bool setExtLength,
                  std::vector<uint8_t>* out) {
    DebugScope scope("hba::readSizedPage");
    if (!out || headerSize < HX_CONFIG_PAGE_HEAD + 4)
        return scope.exit(ITUtils::kNoRequest);
    std::vector<uint8_t> header(headerSize, 0);
    ConfigPage ask = read;
    ask.action = HX_PAGE_ACTION_HEADER;
    ask.length = 4;
    ask.extLength = 0;
    if (sendConfigPage(type, ctrlId, ask, header.data(), headerSize) != 0)
        return scope.exit(-1);
    const bool extended = read.pageType == HX_PAGE_TYPE_EXTENDED;
    const uint32_t units = extended ? loadLe16(header.data() + 4) : header[HX_CONFIG_PAGE_HEAD + 1];
    const uint32_t size = HX_CONFIG_PAGE_HEAD + 4 * units;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]());
    if (!buffer)
        return scope.exit(ITUtils::kNoRequest);
    read.length = static_cast<uint8_t>(units);
    if (setExtLength)
        read.extLength = static_cast<uint16_t>(units);
    int status = sendConfigPage(type, ctrlId, read, buffer.get(), size);
    if (status == 0)
        out->assign(buffer.get() + HX_CONFIG_PAGE_HEAD, buffer.get() + size);
    return scope.exit(status);
}

int GetSasIoUnit1(uint8_t type, uint32_t ctrlId, std::vector<uint8_t>* out) {
    DebugScope scope("hba::GetSasIoUnit1");
    ConfigPage read = {
        HX_PAGE_ACTION_READ_NVRAM, HX_PAGE_TYPE_EXTENDED, 1, 9, HX_EXT_PAGE_SAS_IO_UNIT, 0, 0, 0, 1};
    return scope.exit(readSizedPage(type, ctrlId, read, 63, true, out));
}

int GetIocPage8(uint8_t type, uint32_t ctrlId, uint8_t* out24) {
    DebugScope scope("hba::GetIocPage8");
    return scope.exit(
        readPage(type, ctrlId, {1, HX_PAGE_TYPE_IOC, 8, 0, 0, HX_IOC8_SIZE / 4}, HX_IOC8_SIZE, out24));
}

int sendLibRecord(uint8_t type, QV_LIB_CMD_PARAM* record) {
    DebugScope scope("hba::sendLibRecord");
    PellixItDp* provider = PellixItDp::getInstance(type);
    if (!provider || !record)
        return scope.exit(ITUtils::kNoRequest);
    return scope.exit(static_cast<int>(provider->processLibCommand(record)));
}

int getQvCtrlProp(uint8_t type, uint32_t ctrlId, uint8_t* out64) {
    DebugScope scope("hba::getQvCtrlProp");
    if (!out64)
        return scope.exit(ITUtils::kNoRequest);
    std::memset(out64, 0, kCtrlPropSize);
    uint8_t work[kCtrlPropSize] = {};
    int status =
        ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, kCmdGetCtrlProp, ctrlId, 0, work, kCtrlPropSize);
    if (status == 0)
        std::memcpy(out64, work, kCtrlPropSize);
    return scope.exit(status);
}

namespace {

const uint8_t kExtendedList = 1;
// Beyond this the first answer's total is not believed: 32 enclosures of 255 slots.
const uint32_t kExtListMaxSize =
    QV_ENCL_LIST_EXT_HDR_SIZE + HX_ENCL_LIST_MAX_ENTRIES * (QV_ENCL_INFO_EXT_FIXED + 2 * 255);
const uint32_t kVpdRequest = 64 + 255;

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
    const uint32_t count = loadLe32(first.get() + 4);
    const uint32_t total = loadLe32(first.get());
    if (count <= 1 || total <= QV_ENCL_LIST_EXT_MIN_SIZE) {
        *list = first.release();
        *size = QV_ENCL_LIST_EXT_MIN_SIZE;
        return scope.exit(0);
    }
    const uint32_t room = total < kExtListMaxSize ? total : kExtListMaxSize;
    std::unique_ptr<uint8_t[]> whole(new (std::nothrow) uint8_t[room]());
    if (!whole)
        return scope.exit(ITUtils::kNoRequest);
    putU32(whole.get(), room);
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
    const uint32_t count = loadLe32(list + 4);
    uint32_t at = QV_ENCL_LIST_EXT_HDR_SIZE;
    for (uint32_t i = 0; i < count; ++i) {
        if (size - at < QV_ENCL_INFO_EXT_FIXED)
            return nullptr;
        const QV_ENCL_INFO_EXT* entry = reinterpret_cast<const QV_ENCL_INFO_EXT*>(list + at);
        if (entry->deviceId == deviceId)
            return entry;
        const uint32_t entrySize = loadLe32(list + at);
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
    putU16(request, deviceId);
    request[4] = QV_DIR_FROM_CTRL;
    request[kScsiCdbLength] = sizeof(kVpd83);
    std::memcpy(request + kScsiCdb, kVpd83, sizeof(kVpd83));
    putU32(request + kScsiDataLength, 255);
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

int SendScsiPassThrough(uint8_t type, uint32_t ctrlId, uint16_t deviceId, uint8_t* data, uint32_t dataLength,
                        const uint8_t* cdb, uint8_t cdbLength, uint8_t byte2, uint8_t direction) {
    DebugScope scope("hba::SendScsiPassThrough", " device=%d length=%u", deviceId, dataLength);
    if (cdbLength > 16 || (cdbLength && !cdb))
        return scope.exit(-1);
    if ((direction == QV_DIR_TO_CTRL || direction == QV_DIR_FROM_CTRL) && dataLength && !data)
        return scope.exit(ITUtils::kNoRequest);
    // The request's own size must fit its u32; the library reads the data length from the head.
    if (dataLength > 0xFFFFFFFFu - (kScsiHead + 1))
        return scope.exit(ITUtils::kNoRequest);
    const uint32_t size = kScsiHead + dataLength + 1;
    std::unique_ptr<uint8_t[]> request(new (std::nothrow) uint8_t[size]());
    if (!request)
        return scope.exit(ITUtils::kNoRequest);
    uint8_t* r = request.get();
    putU16(r, deviceId);
    r[2] = byte2;
    r[4] = direction;
    r[kScsiCdbLength] = cdbLength;
    if (cdbLength)
        std::memcpy(r + kScsiCdb, cdb, cdbLength);
    putU32(r + kScsiDataLength, dataLength);
    if (direction == QV_DIR_TO_CTRL && dataLength)
        std::memcpy(r + kScsiHead, data, dataLength);
    int status =
        ITUtils::sendLibCommand(type, QV_PASSTHRU_CMD_TYPE, kScsiPassthru, ctrlId, deviceId, r, size);
    if (status == 0 && direction == QV_DIR_FROM_CTRL && dataLength)
        std::memcpy(data, r + kScsiHead, dataLength);
    return scope.exit(status);
}

int SetErrorResponse(JqCliRootCp* processor, int status) {
    DebugScope scope("hba::SetErrorResponse", " status=0x%x", status);
    char text[64];
    if (static_cast<uint32_t>(status) == 0x8019u)
        std::snprintf(text, sizeof(text), "Invalid input parameter");
    else
        std::snprintf(text, sizeof(text), "Command Failed. error 0x%x", static_cast<unsigned>(status));
    if (processor)
        processor->setStatus(status, text);
    return scope.exit(status);
}

int isAlnumChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? 1 : 0;
}

int isAlnumString(const char* text) {
    DebugScope scope("hba::isAlnumString");
    if (!text)
        return scope.exit(0);
    for (const char* p = text; *p; ++p) {
        if (!isAlnumChar(*p))
            return scope.exit(0);
    }
    return scope.exit(1);
}

namespace {

// MPI2 Ethernet page 0.
enum : uint32_t {
    kEthInterfaces = 8,
    kEthStatus = 12,
    kEthMediaState = 16,
    kEthMac = 20,
    kEthAddresses = 28, // six 16-byte addresses
    kEthHostName = 124,
    kEthHostNameLength = 32,
    kEthPage0Size = kEthHostName + kEthHostNameLength,
};

std::string labelled(const char* label, const std::string& value) {
    char text[160];
    std::snprintf(text, sizeof(text), "\t%-35s: %s\n", label, value.c_str());
    return text;
}

// An address field: eight 16-bit groups from the last word to the first,
// each word's high half first; else dotted IPv4 from the first word.
std::string addressText(const uint8_t* field, bool ipv6) {
    char text[64];
    if (!ipv6) {
        const uint32_t word = loadLe32(field);
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u", word >> 24, (word >> 16) & 0xFF, (word >> 8) & 0xFF,
                      word & 0xFF);
        return text;
    }
    std::string out;
    for (int w = 3; w >= 0; --w) {
        const uint32_t word = loadLe32(field + 4 * w);
        std::snprintf(text, sizeof(text), "%s%x:%x", w == 3 ? "" : ":", word >> 16, word & 0xFFFF);
        out += text;
    }
    return out;
}

} // namespace

std::string ethernetPage0Text(const uint8_t* page, uint32_t size) {
    DebugScope scope("hba::ethernetPage0Text");
    if (!page || size < kEthPage0Size)
        return std::string();
    const char* name = reinterpret_cast<const char*>(page + kEthHostName);
    std::string out = labelled("HostName", std::string(name, strnlen(name, kEthHostNameLength)));
    char text[64];
    std::snprintf(text, sizeof(text), "0x%x", page[kEthInterfaces]);
    out += labelled("NumInterfaces", text);
    const uint32_t status = loadLe32(page + kEthStatus);
    const bool enabled = status & 0x1;
    out += labelled("Status", enabled ? "Enabled" : "Disabled");
    if (!enabled)
        return out;
    const uint32_t media = loadLe32(page + kEthMediaState);
    static const char* const kSpeeds[] = {"Not Connected", "Connected at 10 Mb/s", "Connected at 100 Mb/s",
                                          "Connected at 1 Gb/s"};
    const uint32_t speed = media & 0x7;
    out += labelled("MediaState", std::string(media & 0x80 ? "Full Duplex, " : "Half Duplex, ") +
                                      kSpeeds[speed <= 3 ? speed : 0]);
    const uint8_t* mac = page + kEthMac;
    std::snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x", mac[5], mac[4], mac[3], mac[2], mac[1],
                  mac[0]);
    out += labelled("MacAddress", text);
    static const char* const kAddresses[] = {"IpAddress",     "SubnetMask",    "GatewayIpAddress",
                                             "DNS1IpAddress", "DNS2IpAddress", "DhcpIpAddress"};
    for (uint32_t i = 0; i < 6; ++i)
        out += labelled(kAddresses[i], addressText(page + kEthAddresses + 16 * i, status & 0x2));
    return out;
}

int printEthernetPage0(const uint8_t* page, uint32_t size) {
    DebugScope scope("hba::printEthernetPage0");
    const std::string text = ethernetPage0Text(page, size);
    if (text.empty())
        return scope.exit(0);
    CtPrint::printText(text);
    return scope.exit(1);
}

} // namespace hba
