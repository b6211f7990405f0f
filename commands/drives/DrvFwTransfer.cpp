// The firmware operations of a drive or enclosure firmware download: the
// prepare record and its busy retries, offline-update mode, the image sent
// by pass-through in 32,768-byte chunks or in one piece, the activation of a
// deferred image, the readiness check and the table of downloads in progress.
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "commands/drives/DrvOrEncFWDwnldCp.h"
#include "dispatch/CpController.h"
#include "dispatch/DriveLoopCp.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/System.h"

namespace {

const uint8_t kIntfSata = 3;
const uint32_t kBlock = 512;
const uint32_t kPrepareSends = 11;
const uint32_t kPrepareWaitSeconds = 30;
const uint32_t kCtrlInfoSize = 2384;
const uint32_t kInquirySize = 256;
// The CDBs carry offsets and lengths in 24 bits; the prepare record counts chunks in 8.
const uint32_t kMaxImage = 0xFFFFFFu;
const uint32_t kMaxChunks = 0xFFu;
const char* const kTooLarge = "The image file is too large for a firmware download.";
const char* const kShortRead = "The image file could not be read whole.";

// Chunks of the prepare record: mode 7 counts 32,768-byte chunks and an activation.
uint32_t chunkCount(uint32_t size, uint8_t mode, bool activation) {
    if (mode != 7)
        return 1;
    return size / HX_PD_FW_CHUNK_SIZE + (size % HX_PD_FW_CHUNK_SIZE ? 1 : 0) + (activation ? 1 : 0);
}

uint32_t roundToBlock(uint32_t size) {
    return (size + kBlock - 1) / kBlock * kBlock;
}

void storeBe24(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 16);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value);
}

// WRITE BUFFER with a mode, buffer id 0, offset and length.
void writeBufferCdb(uint8_t* cdb, uint8_t mode, uint32_t offset, uint32_t length) {
    memset(cdb, 0, 10);
    cdb[0] = 0x3B;
    cdb[1] = mode;
    storeBe24(cdb + 3, offset);
    storeBe24(cdb + 6, length);
}

// ATA PASS-THROUGH(12) of DOWNLOAD MICROCODE: PIO data-out, count in blocks.
void downloadMicrocodeCdb(uint8_t* cdb, uint8_t subcommand, uint16_t blocks, uint16_t offsetBlocks) {
    memset(cdb, 0, 12);
    cdb[0] = 0xA1;
    cdb[1] = 0x0A;
    cdb[2] = 0x06;
    cdb[3] = subcommand;
    cdb[4] = static_cast<uint8_t>(blocks);
    cdb[5] = static_cast<uint8_t>(blocks >> 8);
    cdb[6] = static_cast<uint8_t>(offsetBlocks);
    cdb[7] = static_cast<uint8_t>(offsetBlocks >> 8);
    cdb[8] = 0xA0;
    cdb[9] = 0x92;
}

// An open image file, closed when it goes out of scope.
class ImageFile {
public:
    explicit ImageFile(const std::string& path) : handle(FileIO::getInstance()->open(path.c_str(), "rb")) {
        DebugScope scope("ImageFile::ImageFile");
    }
    ~ImageFile() {
        DebugScope scope("ImageFile::~ImageFile");
        if (handle)
            FileIO::getInstance()->close(handle);
    }
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    bool isOpen() const { return handle != nullptr; }
    // Exactly `size` bytes, or false.
    bool readAll(uint8_t* into, uint32_t size) {
        DebugScope scope("ImageFile::readAll");
        return FileIO::getInstance()->read(into, 1, size, handle) == size;
    }

private:
    FileHandle* handle;
};

} // namespace

int DrvOrEncFWDwnldCp::getFileSize(const std::string& path, uint32_t& size) {
    DebugScope scope("DrvOrEncFWDwnldCp::getFileSize");
    FileIO* io = FileIO::getInstance();
    FileHandle* handle = io->open(path.c_str(), "rb");
    if (!handle)
        return scope.exit(-1);
    int result = -1;
    if (io->seek(handle, 0, kSeekEnd) == 0) {
        int64_t end = io->tell(handle);
        if (end >= 0) {
            // A file past 4 GiB counts as the largest size, which no download takes.
            size = static_cast<uint64_t>(end) > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(end);
            result = 0;
        }
    }
    io->close(handle);
    return scope.exit(result);
}

int DrvOrEncFWDwnldCp::getImageInfo(const std::string& path, uint32_t& size, uint32_t& chunks, uint8_t mode,
                                    bool activation) {
    DebugScope scope("DrvOrEncFWDwnldCp::getImageInfo");
    if (getFileSize(path, size) != 0)
        return scope.exit(-1);
    chunks = chunkCount(size, mode, activation);
    return scope.exit(0);
}

int DrvOrEncFWDwnldCp::imageSize(const std::string& path, uint32_t& size, std::string& error) {
    DebugScope scope("DrvOrEncFWDwnldCp::imageSize");
    if (getFileSize(path, size) != 0) {
        error = "File open failed.";
        return scope.exit(-1);
    }
    if (size == 0) {
        error = "Empty File provided.";
        return scope.exit(-1);
    }
    if (size > kMaxImage) {
        error = kTooLarge;
        return scope.exit(-1);
    }
    return scope.exit(0);
}

int DrvOrEncFWDwnldCp::prepareForDownload(uint16_t deviceId, const std::string& path, uint8_t mode,
                                          bool activation, std::string& error) {
    DebugScope scope("DrvOrEncFWDwnldCp::prepareForDownload", " deviceId=%d mode=%d", deviceId, mode);
    uint32_t size = 0;
    if (imageSize(path, size, error) != 0)
        return scope.exit(-1);
    const uint32_t chunks = chunkCount(size, mode, activation);
    if (chunks > kMaxChunks) {
        error = kTooLarge;
        return scope.exit(-1);
    }
    if (mode == 5)
        size = roundToBlock(size);
    for (uint32_t send = 0; send < kPrepareSends; ++send) {
        HX_PD_FW_DOWNLOAD record;
        memset(&record, 0, sizeof(record));
        record.chunkCount = static_cast<uint8_t>(chunks);
        record.imageSize = size;
        if (!ctrl)
            return scope.exit(-1);
        DcmdQmxDpParams params(HX_DCMD_CTRL_PD_FW_DOWNLOAD, deviceId, 0, 0, &record, sizeof(record));
        int status = ctrl->execute(&params);
        switch (status) {
        case 0:
            return scope.exit(0);
        case 1:
            error = "Firmware doesn't support microcode update to multiple drives";
            return scope.exit(status);
        case 3:
            error = "One or more input Parameters is invalid";
            return scope.exit(status);
        case 12:
            error = "Invalid device ID";
            return scope.exit(status);
        case 32:
            error = "Firmware can't allocate sufficient memory";
            return scope.exit(status);
        case 50:
            error = "A MicroCode Update is already in progress. Retrying...";
            System::getInstance()->sleep(kPrepareWaitSeconds);
            break;
        case 61:
            error = "Unsupported Hardware";
            return scope.exit(status);
        case 64:
            error = "Only one Drive can be updated within an array at once";
            return scope.exit(status);
        default:
            error = "Prepare for download failed";
            return scope.exit(-1);
        }
    }
    error = "MicroCode Update failed due to another microcode update in progress. Try again later";
    return scope.exit(50);
}

int DrvOrEncFWDwnldCp::prepareParallelDownload(HX_PD_FW_DOWNLOAD& record, bool force, std::string& error) {
    DebugScope scope("DrvOrEncFWDwnldCp::prepareParallelDownload");
    if (!ctrl)
        return scope.exit(-1);
    const uint32_t mbox0 = 0x01u | (0x01u << 16) | (static_cast<uint32_t>(force ? 1 : 0) << 24);
    DcmdQmxDpParams params(HX_DCMD_CTRL_PD_FW_DOWNLOAD, mbox0, 0, 0, &record, sizeof(record));
    int status = ctrl->execute(&params);
    error = getfwerrordescription(status);
    return scope.exit(status);
}

int DrvOrEncFWDwnldCp::isAdapterReady() {
    DebugScope scope("DrvOrEncFWDwnldCp::isAdapterReady");
    if (!ctrl) {
        CtMessage::print(0x36016, getCtrlIndex());
        return scope.exit(-1);
    }
    std::vector<uint8_t> info(kCtrlInfoSize, 0);
    DcmdQmxDpParams params(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, info.data(), kCtrlInfoSize);
    params.setFromFirmware(true); // the controller's state now, not a copy
    int status = ctrl->execute(&params);
    if (status != 0)
        CtMessage::print(0x36017, getCtrlIndex(), "Get Controller Info command failed");
    return scope.exit(status);
}

int DrvOrEncFWDwnldCp::sendEnableOfflineCmd(bool enable) {
    DebugScope scope("DrvOrEncFWDwnldCp::sendEnableOfflineCmd", " enable=%d", enable ? 1 : 0);
    if (!ctrl)
        return scope.exit(-1);
    DcmdQmxDpParams params(HX_DCMD_CTRL_PD_FW_ENABLE_OFFLINE, enable ? 1u : 0u, 0, 0, nullptr, 0);
    return scope.exit(ctrl->execute(&params));
}

int DrvOrEncFWDwnldCp::sendDcmd(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                                void* buffer) {
    DebugScope scope("DrvOrEncFWDwnldCp::sendDcmd");
    if (!ctrl)
        return scope.exit(-1);
    DcmdQmxDpParams params(opcode, mbox0, mbox1, mbox2, buffer, 0);
    return scope.exit(ctrl->execute(&params));
}

int DrvOrEncFWDwnldCp::IssueSCSIPassthroughCmd(uint8_t target, uint8_t direction, uint8_t cdbLength,
                                               const uint8_t* cdb, uint32_t length, void* buffer,
                                               std::string& error) {
    DebugScope scope("DrvOrEncFWDwnldCp::IssueSCSIPassthroughCmd");
    debugLog(3,
             "IssueSCSIPassthroughCmd cdb %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X datalength=%lX",
             cdb[0], cdb[1], cdb[2], cdb[3], cdb[4], cdb[5], cdb[6], cdb[7], cdb[8], cdb[9],
             static_cast<unsigned long>(length));
    if (!ctrl) {
        error = "Failed to get QMX DataProvider Instance.";
        return scope.exit(-1);
    }
    DcdbQmxDpParams params(kFrameCmdPdScsi, target, 0, cdbLength, cdb, length, buffer, direction, 0, 0, 0, 0);
    return scope.exit(ctrl->execute(&params));
}

int DrvOrEncFWDwnldCp::sendChunks(uint16_t deviceId, const std::string& path, uint8_t intf, uint8_t writeMode,
                                  const char* openFailure, std::string& error) {
    DebugScope scope("DrvOrEncFWDwnldCp::sendChunks", " deviceId=%d mode=0x%02X", deviceId, writeMode);
    uint32_t size = 0;
    if (imageSize(path, size, error) != 0)
        return scope.exit(-1);
    ImageFile file(path);
    if (!file.isOpen()) {
        if (openFailure)
            error = openFailure;
        else
            CtMessage::print(0x30009, path.c_str());
        return scope.exit(-1);
    }
    uint8_t* buffer = new (std::nothrow) uint8_t[HX_PD_FW_CHUNK_SIZE];
    if (!buffer)
        return scope.exit(-1);
    const bool sata = intf == kIntfSata;
    int status = 0;
    for (uint32_t offset = 0; offset < size && status == 0;) {
        const uint32_t chunk = size - offset < HX_PD_FW_CHUNK_SIZE ? size - offset : HX_PD_FW_CHUNK_SIZE;
        memset(buffer, 0, HX_PD_FW_CHUNK_SIZE);
        if (!file.readAll(buffer, chunk)) {
            error = kShortRead;
            status = -1;
            break;
        }
        uint8_t cdb[12];
        uint32_t length = chunk;
        if (sata) {
            // A last chunk that is not whole blocks goes out zero-padded to the next block.
            length = roundToBlock(chunk);
            downloadMicrocodeCdb(cdb, 0x03, static_cast<uint16_t>(length / kBlock),
                                 static_cast<uint16_t>(offset / kBlock));
        } else {
            writeBufferCdb(cdb, writeMode, offset, chunk);
        }
        status = IssueSCSIPassthroughCmd(static_cast<uint8_t>(deviceId), kDirToCtrl, sata ? 12 : 10, cdb,
                                         length, buffer, error);
        if (status != 0)
            error = getfwerrordescription(status);
        offset += chunk;
    }
    delete[] buffer;
    return scope.exit(status);
}

int DrvOrEncFWDwnldCp::Mode7PdFwDownload(uint16_t deviceId, const std::string& path, uint8_t intf,
                                         bool forceActivate, std::string& error) {
    DebugScope scope("DrvOrEncFWDwnldCp::Mode7PdFwDownload");
    const bool activation = forceActivate && intf != kIntfSata;
    int status = sendChunks(deviceId, path, intf, activation ? 0x0E : 0x07, nullptr, error);
    if (status != 0 || !activation)
        return scope.exit(status);
    uint8_t cdb[10];
    writeBufferCdb(cdb, 0x0F, 0, 0);
    status = IssueSCSIPassthroughCmd(static_cast<uint8_t>(deviceId), kDirToCtrl, 10, cdb, 0, nullptr, error);
    if (status != 0)
        error = getfwerrordescription(status);
    return scope.exit(status);
}

int DrvOrEncFWDwnldCp::ModeEPdFwDownload(uint16_t deviceId, const std::string& path, uint8_t intf,
                                         std::string& error) {
    DebugScope scope("DrvOrEncFWDwnldCp::ModeEPdFwDownload");
    if (intf == kIntfSata) {
        error = "ModeE PD FW Flash is not supported on SATA Drives.";
        return scope.exit(-1);
    }
    std::string detail;
    int status = sendChunks(deviceId, path, intf, 0x0E, "Failed to open file.", detail);
    if (status != 0)
        error = status == -1 && !detail.empty() ? detail : "ModeE PD FW Download failed.";
    return scope.exit(status);
}

int DrvOrEncFWDwnldCp::ModeFPdFwdownLoad(uint16_t deviceId, std::string& error) {
    DebugScope scope("DrvOrEncFWDwnldCp::ModeFPdFwdownLoad");
    uint8_t cdb[10];
    writeBufferCdb(cdb, 0x0F, 0, 0);
    int status =
        IssueSCSIPassthroughCmd(static_cast<uint8_t>(deviceId), kDirToCtrl, 10, cdb, 0, nullptr, error);
    if (status != 0)
        error = "ModeF PD FW Download failed.";
    return scope.exit(status);
}

int DrvOrEncFWDwnldCp::Mode5PdFwDownload(uint16_t deviceId, const std::string& path, uint8_t intf,
                                         std::string& error) {
    DebugScope scope("DrvOrEncFWDwnldCp::Mode5PdFwDownload");
    uint32_t size = 0;
    if (imageSize(path, size, error) != 0)
        return scope.exit(-1);
    ImageFile file(path);
    if (!file.isOpen()) {
        CtMessage::print(0x30009, path.c_str());
        return scope.exit(-1);
    }
    const uint32_t rounded = roundToBlock(size);
    std::vector<uint8_t> image;
    try {
        image.assign(rounded, 0);
    } catch (const std::bad_alloc&) {
        return scope.exit(-1);
    }
    // "Download and save" goes out only with the whole image read.
    if (!file.readAll(image.data(), size)) {
        error = kShortRead;
        return scope.exit(-1);
    }
    uint8_t cdb[12];
    const bool sata = intf == kIntfSata;
    if (sata)
        downloadMicrocodeCdb(cdb, 0x07, static_cast<uint16_t>(rounded / kBlock), 0);
    else
        writeBufferCdb(cdb, 0x05, 0, size);
    int status = IssueSCSIPassthroughCmd(static_cast<uint8_t>(deviceId), kDirToCtrl, sata ? 12 : 10, cdb,
                                         rounded, image.data(), error);
    error = getfwerrordescription(status);
    return scope.exit(status);
}

int DrvOrEncFWDwnldCp::standardInquiry(uint16_t deviceId) {
    DebugScope scope("DrvOrEncFWDwnldCp::standardInquiry");
    const uint8_t cdb[10] = {0x12, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0};
    uint8_t data[kInquirySize];
    memset(data, 0, sizeof(data));
    std::string error;
    return scope.exit(IssueSCSIPassthroughCmd(static_cast<uint8_t>(deviceId), kDirFromCtrl, 6, cdb,
                                              sizeof(data), data, error));
}

int DrvOrEncFWDwnldCp::DisplayFWDwnloadStatus(ArrayList<PhysicalDevice*>* drives, Adapter* adapter) {
    DebugScope scope("DrvOrEncFWDwnldCp::DisplayFWDwnloadStatus");
    *operationName = "Firmware Download Status";
    if (!adapter) {
        handleOuput(-1, "Failed to communicate with the controller.");
        return scope.exit(-1);
    }
    if (!adapter->isParallelPDFwUpdateSupported())
        return scope.exit(handleOuput(-1, "FW doesnot support Parallel Drive FW Update."));
    std::vector<uint8_t> table(sizeof(HX_PD_FW_STATUS), 0);
    int status = sendDcmd(HX_DCMD_CTRL_PD_FW_STATUS_GET, 0, 0, 0, table.data());
    if (status != 0)
        return scope.exit(handleOuput(status, getfwerrordescription(status)));
    const HX_PD_FW_STATUS* record = reinterpret_cast<const HX_PD_FW_STATUS*>(table.data());
    statusEntries.clear();
    for (uint16_t id = 0; id < HX_PD_FW_STATUS_DEVICES; ++id) {
        if (record->inProgress[id / 8] & (1u << (id % 8)))
            statusEntries.push_back(StatusEntry{id, record->status[id]});
    }
    if (statusEntries.empty()) {
        // Asked for by the status form; after a failed parallel download the
        // caller's reply says why.
        if (statusRequested)
            return scope.exit(handleOuput(-1, "Drive FW Update is not in progress"));
        return scope.exit(-1);
    }
    json::Array rows;
    const uint16_t count = drives ? drives->getCount() : 0;
    for (uint16_t i = 0; i < count; ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint16_t deviceId = 0xFFFF;
        if (pd->getDeviceId(&deviceId) != 0)
            deviceId = 0xFFFF;
        char name[64];
        driveName(pd, name, sizeof(name));
        json::Object summary;
        pd->PdInfo(&summary);
        const StatusEntry* entry = nullptr;
        for (const StatusEntry& e : statusEntries)
            if (e.deviceId == deviceId)
                entry = &e;
        json::Object row;
        json::Object::iterator slot = summary.Find("EID:Slt");
        row["EID:Slot"] = slot != summary.End() ? summary["EID:Slt"] : json::UnknownElement(json::String(""));
        row["DeviceID"] = json::Number(deviceId);
        row["RetCode"] = json::Number(entry ? entry->status : -1);
        if (!entry)
            row["Description"] = json::String("Firmware update not in progress");
        else if (entry->status == 0)
            row["Description"] = json::String("Success");
        else
            row["Description"] = json::String(getfwerrordescription(entry->status));
        rows.Insert(row);
        if (statusRequested)
            crtDtldStatusForPdOp(name, "-", 0);
    }
    if (rows.Size() > 0) {
        (*responseObject)["Drive Firmware Download status"] = rows;
        (*responseObject)["Legacy Message"] = json::String(getLegend());
    }
    return scope.exit(0);
}
