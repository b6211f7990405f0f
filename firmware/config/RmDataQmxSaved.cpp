// RmDataQmx: writing the controller's configuration to a file and putting it
// back. The restore checks the whole file before anything reaches the
// controller; only drive spin-ups happen before the configuration is sent.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "firmware/config/ConfigRecord.h"
#include "firmware/config/QmxData.h"
#include "firmware/config/RmDataQmx.h"
#include "firmware/config/SavedConfig.h"
#include "firmware/records/HxConfigData.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "output/UserFile.h"
#include "transport/Controller.h"
#include "transport/ControllerMgmt.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

enum : uint32_t { kAllTargets = 255, kNoDevice = 0xFFFF };

struct OpenFile {
    FileIO* io;
    FileHandle* handle;
    explicit OpenFile(FileIO* io) : io(io), handle(nullptr) {}
    ~OpenFile() {
        if (handle)
            io->close(handle);
    }
    int close() {
        int result = handle ? io->close(handle) : 0;
        handle = nullptr;
        return result;
    }
};

void releaseDrives(PdList* drives) {
    if (!drives)
        return;
    for (uint16_t i = 0; i < drives->getCount(); ++i)
        delete drives->get(i);
    delete drives;
}

PhysicalDevice* findDrive(PdList* drives, uint16_t deviceId) {
    for (uint16_t i = 0; drives && i < drives->getCount(); ++i) {
        uint16_t id = 0;
        PhysicalDevice* drive = drives->get(i);
        if (drive && drive->getDeviceId(&id) == 0 && id == deviceId)
            return drive;
    }
    return nullptr;
}

} // namespace

int32_t RmDataQmx::saveConfiguration(const char* fileName) {
    DebugScope scope("RmDataQmx::saveConfiguration");
    if (!fileName)
        return -1;
    HX_CONFIG_DATA* config = nullptr;
    uint32_t held = 0;
    int32_t status = readConfig(&config, &held);
    if (status != 0)
        return status;
    if (!config || config->size > held || config->size < sizeof(HX_CONFIG_DATA))
        return -1;
    uint8_t props[kSavedPropsSize] = {};
    DcmdQmxDpParams params(HX_DCMD_CTRL_GET_PROPERTIES, 0, 0, 0, props, 0);
    params.setBufferSize(sizeof(props));
    status = controller->execute(&params);
    if (status != 0)
        return status;
    // A save holds every part or is not made.
    void* list = nullptr;
    status = getSscdTargetIdsList(&list, kAllTargets);
    if (status != 0)
        return status;
    uint8_t* block = static_cast<uint8_t*>(list);
    // The block as long as its length field says, within the bytes read.
    uint32_t blockLength = 0;
    if (block) {
        uint32_t readBytes = loadLe32(block + 4) == 0 ? 16u : loadLe32(block + 4) * 16u;
        blockLength = loadLe32(block);
        if (blockLength > readBytes)
            blockLength = readBytes;
    }
    uint8_t header[kSavedHeaderSize];
    const uint8_t* record = reinterpret_cast<const uint8_t*>(config);
    buildSavedHeader(record, config->size, blockLength, header);

    // Whole or not at all: a failed save leaves an earlier file as it was.
    FileIO* io = FileIO::getInstance();
    UserFile file;
    if (file.open(fileName, UserFile::kReplace) != 0) {
        delete[] block;
        return -1;
    }
    bool written = io->write(header, sizeof(header), 1, file.handle()) == 1 &&
                   io->write(record, config->size, 1, file.handle()) == 1 &&
                   io->write(props, sizeof(props), 1, file.handle()) == 1 &&
                   (blockLength == 0 || io->write(block, blockLength, 1, file.handle()) == 1);
    delete[] block;
    return written && file.commit() == 0 ? 0 : -1;
}

int32_t RmDataQmx::restoreConfiguration(const char* fileName) {
    DebugScope scope("RmDataQmx::restoreConfiguration");
    FileIO* io = FileIO::getInstance();
    if (!fileName || !io)
        return -1;
    OpenFile file(io);
    file.handle = io->open(fileName, "rb");
    if (!file.handle)
        return -1;
    if (io->seek(file.handle, 0, SEEK_END) != 0)
        return -1;
    int64_t length = static_cast<int64_t>(io->tell(file.handle));
    if (length < 0 || io->seek(file.handle, 0, SEEK_SET) != 0)
        return -1;
    uint8_t header[kSavedHeaderSize];
    if (io->read(header, sizeof(header), 1, file.handle) != 1)
        return -1;
    if (checkSavedHeader(header, static_cast<uint64_t>(length)) != 0) {
        debugLog(1, "RmDataQmx::restoreConfiguration: not a saved configuration of this length");
        return -1;
    }
    uint32_t configSize = loadLe32(header + kSavedConfigSizeAt);
    std::vector<uint8_t> saved(configSize);
    if (io->read(saved.data(), configSize, 1, file.handle) != 1)
        return -1;
    if (checkSavedConfig(saved.data(), configSize, loadLe32(header + kSavedChecksumAt)) != 0) {
        debugLog(1, "RmDataQmx::restoreConfiguration: the configuration part is damaged");
        return -1;
    }
    std::vector<uint8_t> send;
    if (buildRestoreRecord(saved.data(), configSize, &send) != 0) {
        debugLog(1, "RmDataQmx::restoreConfiguration: the arrays of a virtual drive are not in the file");
        return -1; // refused before any drive is spun up
    }
    uint8_t props[kSavedPropsSize];
    if (io->read(props, sizeof(props), 1, file.handle) != 1)
        return -1;
    uint32_t blockLength =
        static_cast<uint32_t>(loadLe64(header + kSavedTotalLengthAt) - configSize - kSavedFixedSize);
    std::vector<uint8_t> block(blockLength);
    if (blockLength && io->read(block.data(), blockLength, 1, file.handle) != 1)
        return -1;
    file.close();

    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->refresh() != 0 || manager->getAdapter(&adapter) != 0 || !adapter)
        return -1;
    PdList* drives = nullptr;
    if (getPdList(&drives) != 0 || !drives)
        return -1;

    // Drives of the arrays: the current sequence numbers, each drive spun up.
    HX_CONFIG_DATA* config = reinterpret_cast<HX_CONFIG_DATA*>(saved.data());
    ConfigRecord record(config, configSize);
    bool extended = record.isExtended();
    for (uint16_t a = 0; a < record.arrayCount(); ++a) {
        for (uint16_t p = 0; p < record.driveCountAt(a); ++p) {
            uint8_t* entry = extended ? reinterpret_cast<uint8_t*>(&record.arrayExt(a)->pd[p])
                                      : reinterpret_cast<uint8_t*>(&record.array(a)->pd[p]);
            uint16_t deviceId = loadLe16(entry);
            if (deviceId == kNoDevice)
                continue;
            PhysicalDevice* drive = findDrive(drives, deviceId);
            if (!drive) {
                debugLog(1, "RmDataQmx::restoreConfiguration: drive %u of the file is absent", deviceId);
                releaseDrives(drives);
                return -1;
            }
            uint16_t seqNum = 0;
            drive->getSeqNum(&seqNum);
            storeLe16(entry + 2, seqNum);
            uint32_t spun = drive->spinUp();
            if (spun != 0) {
                releaseDrives(drives);
                return static_cast<int32_t>(spun);
            }
        }
    }
    for (uint16_t l = 0; l < record.ldCount(); ++l)
        record.ld(l)->seqNum = 0;
    for (uint16_t k = 0; k < record.spareCount(); ++k) {
        HX_SPARE* spare = record.spare(k);
        PhysicalDevice* drive = findDrive(drives, spare->deviceId);
        if (!drive) {
            releaseDrives(drives);
            return -1;
        }
        drive->getSeqNum(&spare->seqNum);
    }

    if (buildRestoreRecord(saved.data(), configSize, &send) != 0) {
        releaseDrives(drives);
        return -1;
    }
    DcmdQmxDpParams add(HX_DCMD_CFG_ADD, 0, 0, 0, send.data(), configSize);
    int32_t status = controller->execute(&add);
    if (status != 0) {
        releaseDrives(drives);
        return status;
    }
    ControllerId* id = controller->getControllerId();
    ExpLd* expLd = QvExpLd::getInstance(id ? id->getIndex() : 0);
    // The configuration is on the controller now: a failed later step is
    // answered by its own code, and the steps after it still run.
    int32_t result = 0;
    if (expLd && expLd->prepareLdChange(controller, 0, 0) != 0)
        result = kRestoredHostStepFailed;
    uint16_t propsSeqNum = 0;
    adapter->getseqNum(&propsSeqNum);
    storeLe16(props, propsSeqNum);
    DcmdQmxDpParams setProps(HX_DCMD_CTRL_SET_PROPERTIES, 0, 0, 0, props, sizeof(props));
    if (controller->execute(&setProps) != 0 && result == 0)
        result = kRestoredPropertiesFailed;
    if (blockLength >= 8 && loadLe32(block.data() + 4) != 0) {
        DcmdQmxDpParams setIds(HX_DCMD_LD_SSC_TARGET_IDS_SET, kAllTargets, 0, 0, block.data(), blockLength);
        if (controller->execute(&setIds) != 0 && result == 0)
            result = kRestoredCachePoolFailed;
    }
    // EPD volumes are never re-added: say so rather than report the file as
    // restored whole.
    if (result == 0 && reinterpret_cast<const HX_CONFIG_DATA*>(send.data())->logDrvCount < record.ldCount())
        result = kRestoredWithoutEpds;
    releaseDrives(drives);
    return result;
}
