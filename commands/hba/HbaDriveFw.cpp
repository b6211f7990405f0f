// The drive firmware transfers of ITDrEnFwCp: the preparation with its busy
// waits, mode 7 and mode E in 32 KiB pieces, mode 5 in one command, and the
// activation of a deferred image.
#include "commands/hba/HbaDriveFw.h"

#include <cstring>
#include <memory>
#include <new>

#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/ITDrEnFwCp.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "transport/System.h"
#include "transport/abi/LibCmdRecord.h"

namespace hba {
namespace drivefw {

void fillHead(uint8_t* head, uint16_t deviceId, const uint8_t* cdb, uint8_t cdbLength, uint32_t dataLength) {
    DebugScope scope("hba::drivefw::fillHead");
    head[0] = static_cast<uint8_t>(deviceId);
    head[1] = static_cast<uint8_t>(deviceId >> 8);
    head[2] = 1;
    head[3] = 0; // LUN
    head[4] = 1; // data to the drive
    head[8] = 0; // time-out: the library's minimum
    head[9] = 0;
    head[11] = cdbLength;
    std::memcpy(head + 12, cdb, cdbLength);
    for (int i = 0; i < 4; ++i)
        head[60 + i] = static_cast<uint8_t>(dataLength >> (8 * i));
}

void writeBuffer(uint8_t* cdb, uint8_t mode, uint32_t offset, uint32_t length) {
    DebugScope scope("hba::drivefw::writeBuffer");
    std::memset(cdb, 0, 10);
    cdb[0] = 0x3B;
    cdb[1] = mode;
    cdb[3] = static_cast<uint8_t>(offset >> 16);
    cdb[4] = static_cast<uint8_t>(offset >> 8);
    cdb[5] = static_cast<uint8_t>(offset);
    cdb[6] = static_cast<uint8_t>(length >> 16);
    cdb[7] = static_cast<uint8_t>(length >> 8);
    cdb[8] = static_cast<uint8_t>(length);
}

void ataDownload(uint8_t* cdb, uint8_t subcommand, uint32_t blocks, uint32_t blockOffset) {
    DebugScope scope("hba::drivefw::ataDownload");
    std::memset(cdb, 0, 12);
    cdb[0] = 0xA1;
    cdb[1] = 0x0A; // PIO data-out
    cdb[2] = 0x06; // to the device, length in the count field's blocks
    cdb[3] = subcommand;
    cdb[4] = static_cast<uint8_t>(blocks);
    cdb[5] = static_cast<uint8_t>(blocks >> 8);
    cdb[6] = static_cast<uint8_t>(blockOffset);
    cdb[7] = static_cast<uint8_t>(blockOffset >> 8);
    cdb[8] = 0xA0;
    cdb[9] = 0x92; // DOWNLOAD MICROCODE
}

const char* scsiStatusText(uint8_t status) {
    DebugScope scope("hba::drivefw::scsiStatusText");
    switch (status) {
    case 0x00:
        return "Success";
    case 0x02:
        return "Check condition";
    case 0x04:
        return "Condition met";
    case 0x08:
        return "Busy";
    case 0x10:
        return "Intermediate";
    case 0x14:
        return "Intermediate condition met";
    case 0x18:
        return "Reservation conflict";
    case 0x22:
        return "Command terminated";
    case 0x28:
        return "Task set full";
    case 0x30:
        return "ACA active";
    default:
        return nullptr;
    }
}

} // namespace drivefw
} // namespace hba

namespace {

using namespace hba::drivefw;

const uint32_t kNoMemory = 0x8015;
const uint32_t kPrepareOpcode = 0x01130200;
const uint32_t kBusy = 50;
const int kBusyAnswers = 10;
const uint32_t kBusyWaitSeconds = 30;
const uint32_t kFailed = static_cast<uint32_t>(-1);

// An open image file, closed on every way out.
struct ImageFile {
    explicit ImageFile(const char* path) : io(FileIO::getInstance()) {
        DebugScope scope("ImageFile::ImageFile");
        handle = io && path ? io->open(path, "rb") : nullptr;
    }
    ~ImageFile() {
        if (handle)
            io->close(handle);
    }
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    // The size by seeking to the end (more than 0); the position goes back to the start.
    bool size(uint32_t* out) {
        DebugScope scope("ImageFile::size");
        if (io->seek(handle, 0, kSeekEnd) != 0)
            return false;
        int64_t end = io->tell(handle);
        if (end < 0 || io->seek(handle, 0, kSeekStart) != 0)
            return false;
        *out = static_cast<uint32_t>(end);
        // An empty image (a file emptied since the command's look) is never sent.
        return end > 0 && static_cast<uint64_t>(end) <= 0xFFFFFFFFull;
    }
    FileIO* io;
    FileHandle* handle;
};

uint8_t* newRequest(uint32_t dataBytes) {
    return new (std::nothrow) uint8_t[kHead + dataBytes]();
}

} // namespace

uint32_t ITDrEnFwCp::sendPassthrough(uint16_t deviceId, uint32_t ctrlId, uint8_t* request, uint32_t size) {
    DebugScope scope("ITDrEnFwCp::sendPassthrough");
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_PASSTHRU_CMD_TYPE;
    record.cmd = QV_SCSI_PASSTHRU;
    record.ctrlId = ctrlId;
    record.devId = deviceId;
    record.dataSize = size;
    record.pData = request;
    return scope.exit(IssueSCSIPassthroughCmd(&record));
}

uint32_t ITDrEnFwCp::IssueSCSIPassthroughCmd(QV_LIB_CMD_PARAM* record) {
    DebugScope scope("ITDrEnFwCp::IssueSCSIPassthroughCmd");
    int status = hba::sendRecord(static_cast<uint8_t>(getCtrlType()), record);
    if (status != 0)
        return scope.exit(static_cast<uint32_t>(status));
    // The SCSI status the library wrote into the head (a DCMD input leaves it 0).
    if (!record->pData || record->dataSize < 11)
        return scope.exit(0);
    uint8_t scsi = static_cast<const uint8_t*>(record->pData)[10];
    if (const char* text = scsiStatusText(scsi))
        debugLog(3, "Returned SCSI status for the command : %s\n", text);
    else
        debugLog(3, "Returned SCSI status for the command : 0x%X (Not Defined)\n", scsi);
    return scope.exit(scsi);
}

uint32_t ITDrEnFwCp::PrepareForPDFirmwareDownload(uint8_t type, uint32_t ctrlId, uint16_t deviceId,
                                                  uint8_t mode, HX_PD_FW_DOWNLOAD* param, const char* path) {
    DebugScope scope("ITDrEnFwCp::PrepareForPDFirmwareDownload", " mode=%d", mode);
    (void)type;           // the pass-through finds the provider by the processor's type
    param->reserved1 = 0; // buffer id
    uint32_t size = 0;
    {
        ImageFile file(path);
        if (!file.handle || !file.size(&size))
            return scope.exit(kFailed);
    }
    if (size > kMaxImage) {
        debugLog(
            3, "ITDrEnFwCp::PrepareForPDFirmwareDownload - image of %u bytes does not fit the command blocks",
            size);
        return scope.exit(kFailed);
    }
    param->imageSize = size;
    param->chunkCount = mode == 5 ? 1 : static_cast<uint8_t>(size / kPiece + (size % kPiece ? 1 : 0));
    QV_DCMD_INPUT_S input;
    std::memset(&input, 0, sizeof(input));
    input.dataTransferLength = sizeof(HX_PD_FW_DOWNLOAD);
    input.opcode = kPrepareOpcode;
    input.direction = QV_DIR_TO_CTRL;
    input.mbox[0] = deviceId;
    input.pData = param;
    QV_LIB_CMD_PARAM record;
    uint32_t status = 0;
    for (int busy = 0;;) {
        std::memset(&record, 0, sizeof(record));
        record.cmdType = QV_PASSTHRU_CMD_TYPE;
        record.cmd = QV_DCMD_PASSTHRU;
        record.ctrlId = ctrlId;
        record.dataSize = sizeof(input); // 32 bytes on the 32-bit target
        record.pData = &input;
        status = IssueSCSIPassthroughCmd(&record);
        if (status != kBusy)
            break;
        ++busy;
        System::getInstance()->sleep(kBusyWaitSeconds);
        if (busy > kBusyAnswers)
            break;
    }
    return scope.exit(status);
}

uint32_t ITDrEnFwCp::DoPDFirmwareDownload(uint16_t deviceId, uint32_t ctrlId, uint8_t interfaceType,
                                          uint8_t mode, HX_PD_FW_DOWNLOAD param, const char* path) {
    DebugScope scope("ITDrEnFwCp::DoPDFirmwareDownload", " mode=%d", mode);
    ImageFile file(path);
    if (!file.handle) {
        CtMessage::print(0x30009, path);
        return scope.exit(kFailed);
    }
    file.io->seek(file.handle, 0, kSeekStart);
    const uint32_t size = param.imageSize;
    if (mode != 7)
        return scope.exit(DoPDFirmwareDownloadMode5(deviceId, ctrlId, interfaceType, param, file.handle,
                                                    static_cast<int32_t>(size)));
    uint32_t offset = 0, length = kPiece;
    do {
        int32_t sent = 0;
        uint32_t status =
            DoPDFirmwareDownloadMode7(deviceId, ctrlId, interfaceType, param, file.handle,
                                      static_cast<int32_t>(offset), static_cast<int32_t>(length), &sent);
        if (status != 0)
            return scope.exit(status);
        // A file that ends before the size the preparation found has changed.
        uint32_t expected = size - offset < length ? size - offset : length;
        if (static_cast<uint32_t>(sent) < expected)
            return scope.exit(kFailed);
        offset += length;
        if (offset < size && size - offset < length)
            length = size - offset;
    } while (offset < size);
    return scope.exit(0);
}

uint32_t ITDrEnFwCp::DoPDFirmwareDownloadMode7(uint16_t deviceId, uint32_t ctrlId, uint8_t interfaceType,
                                               const HX_PD_FW_DOWNLOAD& param, FileHandle* file,
                                               int32_t offset, int32_t length, int32_t* sent) {
    DebugScope scope("ITDrEnFwCp::DoPDFirmwareDownloadMode7", " dataOffset=%lX dataLength=%ld",
                     static_cast<long>(offset), static_cast<long>(length));
    (void)param;
    // Room for a SATA piece raised to whole blocks.
    const uint32_t room = (static_cast<uint32_t>(length) + kSector - 1) / kSector * kSector;
    std::unique_ptr<uint8_t[]> request(newRequest(room));
    if (!request)
        return scope.exit(kNoMemory);
    FileIO* io = FileIO::getInstance();
    uint32_t got = io->read(request.get() + kHead, 1, static_cast<uint32_t>(length), file);
    *sent = static_cast<int32_t>(got);
    uint8_t cdb[16];
    uint8_t cdbLength = 10;
    uint32_t dataLength = got;
    if (interfaceType == kSata) {
        // DOWNLOAD MICROCODE moves whole blocks: a last piece that ends inside
        // a block goes out padded with zeros rather than cut short.
        dataLength = (got + kSector - 1) / kSector * kSector;
        ataDownload(cdb, 0x03, dataLength / kSector, static_cast<uint32_t>(offset) / kSector);
        cdbLength = 12;
    } else {
        writeBuffer(cdb, kModeOffsets, static_cast<uint32_t>(offset), got);
    }
    fillHead(request.get(), deviceId, cdb, cdbLength, dataLength);
    debugLog(3,
             "DoPDFirmwareDownloadMode7 cdb %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X datalength=%lX",
             cdb[0], cdb[1], cdb[2], cdb[3], cdb[4], cdb[5], cdb[6], cdb[7], cdb[8], cdb[9],
             static_cast<unsigned long>(dataLength));
    uint32_t status = sendPassthrough(deviceId, ctrlId, request.get(), kHead + dataLength);
    debugLog(3, "Exiting ITDrEnFwCp::DoPDFirmwareDownloadMode7 rval=%d scsistat=%d", static_cast<int>(status),
             request[10]);
    return scope.exit(status);
}

uint32_t ITDrEnFwCp::DoPDFirmwareDownloadMode5(uint16_t deviceId, uint32_t ctrlId, uint8_t interfaceType,
                                               const HX_PD_FW_DOWNLOAD& param, FileHandle* file,
                                               int32_t size) {
    DebugScope scope("ITDrEnFwCp::DoPDFirmwareDownloadMode5");
    (void)param;
    const uint32_t bytes = static_cast<uint32_t>(size);
    const uint32_t padded = (bytes + kSector - 1) / kSector * kSector;
    std::unique_ptr<uint8_t[]> request(newRequest(padded));
    if (!request)
        return scope.exit(kNoMemory);
    FileIO* io = FileIO::getInstance();
    uint32_t got = bytes ? io->read(request.get() + kHead, 1, bytes, file) : 0;
    if (got < bytes)
        return scope.exit(kFailed); // the file changed since the preparation
    uint8_t cdb[16];
    std::memset(cdb, 0, sizeof(cdb));
    uint8_t cdbLength = 16;
    if (interfaceType == kSata) {
        ataDownload(cdb, 0x07, padded / kSector, 0);
        cdbLength = 12;
    } else {
        writeBuffer(cdb, kModeWhole, 0, got);
    }
    fillHead(request.get(), deviceId, cdb, cdbLength, padded);
    uint32_t status = sendPassthrough(deviceId, ctrlId, request.get(), kHead + padded);
    debugLog(3, "Exiting ITDrEnFwCp::DoPDFirmwareDownloadMode5 rval=%d scsistat=%d", static_cast<int>(status),
             request[10]);
    return scope.exit(status);
}

uint32_t ITDrEnFwCp::ModeEPdFwdownLoad(uint16_t deviceId, uint32_t ctrlId, uint8_t interfaceType,
                                       HX_PD_FW_DOWNLOAD param, const char* path) {
    DebugScope scope("ITDrEnFwCp::ModeEPdFwdownLoad");
    (void)interfaceType;
    (void)param;
    ImageFile file(path);
    uint32_t size = 0;
    if (!file.handle) {
        CtMessage::print(0x30009, path);
        return scope.exit(kFailed);
    }
    if (!file.size(&size) || size > kMaxImage)
        return scope.exit(kFailed);
    uint32_t offset = 0, length = kPiece;
    do {
        std::unique_ptr<uint8_t[]> request(newRequest(length));
        if (!request)
            return scope.exit(kFailed);
        uint32_t got = file.io->read(request.get() + kHead, 1, length, file.handle);
        // A read that ends before the size found has nothing more to send.
        uint32_t expected = size - offset < length ? size - offset : length;
        if (got < expected)
            return scope.exit(kFailed);
        uint8_t cdb[10];
        writeBuffer(cdb, kModeDeferred, offset, got);
        fillHead(request.get(), deviceId, cdb, sizeof(cdb), got);
        uint32_t status = sendPassthrough(deviceId, ctrlId, request.get(), kHead + got);
        if (status != 0) {
            debugLog(3, "Exiting ITDrEnFwCp::ModeEPdFwdownLoad rval=%d scsistat=%d", static_cast<int>(status),
                     request[10]);
            return scope.exit(status);
        }
        offset += got;
        if (offset < size && size - offset < length)
            length = size - offset;
    } while (offset < size);
    return scope.exit(0);
}

uint32_t ITDrEnFwCp::ModeFPdFwdownLoad(uint16_t deviceId, uint32_t ctrlId, uint8_t interfaceType) {
    DebugScope scope("ITDrEnFwCp::ModeFPdFwdownLoad");
    (void)interfaceType;
    std::unique_ptr<uint8_t[]> request(newRequest(kActivationData));
    if (!request)
        return scope.exit(kFailed);
    uint8_t cdb[10];
    writeBuffer(cdb, kModeActivate, 0, 0);
    fillHead(request.get(), deviceId, cdb, sizeof(cdb), 0);
    uint32_t status = sendPassthrough(deviceId, ctrlId, request.get(), kHead + kActivationData);
    debugLog(3, "Exiting ITDrEnFwCp::ModeFPdFwdownLoad rval=%d", static_cast<int>(status));
    return scope.exit(status);
}
