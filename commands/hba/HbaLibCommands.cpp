#include "commands/hba/HbaLibCommands.h"

#include <cstring>
#include <memory>
#include <new>

#include "output/DebugScope.h"
#include "transport/ITUtils.h"
#include "transport/PellixItDp.h"
#include "transport/abi/HxDriveRecords.h"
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
    uint32_t count =
        static_cast<uint32_t>(info[kCount] | (info[kCount + 1] << 8) | (info[kCount + 2] << 16)) |
        (static_cast<uint32_t>(info[kCount + 3]) << 24);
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

} // namespace hba
