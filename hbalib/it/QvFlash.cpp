// Controller firmware flash: the flash command and its worker, the package
// and firmware image checks, FW_DOWNLOAD in 16 KiB pieces, the download that
// keeps the manufacturing pages across a persistent region erase, the flash
// erase through the toolbox and the reset.
#include "hbalib/it/QvFlash.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvUpload.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaFlash.h"

namespace {

const uint16_t kGen3Devices[] = {0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8};
const uint16_t kGen35Devices[] = {0x00E4, 0x00E5, 0x00E6, 0x00E7};
// The one further device id that images of the second generation list for its group.
const uint16_t kGen35ListedDevice = 0x00E3;

// Package component type to flash component type.
const uint8_t kFmpImageTypes[7] = {0, 0, 1, 3, 3, 2, 6};

// Offsets in the two firmware header kinds.
enum : uint32_t {
    kGen3HeaderOffset = 0x2C, // in the first header: where the firmware header starts
    kGen3Version = 0x14,
    kGen3Nvdata = 0x1A,
    kGen3ProductId = 0x22,
    kGenericVersion = 0x54,
    kGenericNvdata = 0x5A,
    kGenericHeaderSize = 0x80, // up to and including the component header offset word's reach
    kPackageHeader = 56,
    kPackageDescriptor = 16,
    kRunningHeaderLimit = 0x1000000, // a running firmware header further in is not believed
};

template <size_t N> bool inGroup(const uint16_t (&group)[N], uint32_t id) {
    for (uint16_t member : group) {
        if (member == id)
            return true;
    }
    return false;
}

bool signatureAccepted(uint32_t word) {
    uint32_t masked = word & 0xA5155AFFu;
    return masked == 0 || masked == 1;
}

// One MPI2 request: frame and reply from the heap, the data written taken in
// place from the caller's buffer (never freed here).
uint32_t sendFrame(uint32_t ctrlId, const void* frame, uint32_t frameSize, uint32_t replySize,
                   const uint8_t* dataOut, uint32_t dataOutSize, uint32_t timeout,
                   MPI2_DEFAULT_REPLY* reply) {
    return HbaSendFrame(gItKind, ctrlId, frame, frameSize, replySize, dataOut, dataOutSize, timeout, 0,
                        reply);
}

// The firmware path of one component record: check, compare with the
// running firmware, download and reset. *ended is set when the command ends
// here (the download road with the manufacturing pages).
uint32_t flashFirmwareComponent(QV_LIB_CMD_PARAM* record, uint8_t noReset, bool* ended) {
    QvTrace trace("flashFirmwareComponent");
    const uint8_t* image = static_cast<const uint8_t*>(record->pData);
    uint32_t size = record->dataSize;
    uint8_t imageFlag = 0;
    uint32_t status = ValidateFirmwareImage(image, size, record->ctrlId, &imageFlag);
    if (status != 0)
        return status;
    uint8_t* first = HbaAllocZeroed(256);
    if (!first)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t actual = 0;
    status = UploadImage(record->ctrlId, MPI2_FW_DOWNLOAD_ITYPE_FW, 0, first, 256, &actual);
    if (status != 0) {
        delete[] first;
        return status;
    }
    uint8_t* running = first;
    uint8_t* whole = nullptr;
    const uint8_t* fresh = image;
    uint32_t versionAt = kGenericVersion, nvdataAt = kGenericNvdata;
    if (imageFlag == 0) {
        uint32_t h = HbaGet32(first + kGen3HeaderOffset);
        if (h > kRunningHeaderLimit) {
            delete[] first;
            return QV_ERR_IMAGE_SIGNATURE;
        }
        whole = HbaAllocZeroed(h + 256);
        if (!whole) {
            delete[] first;
            return QV_ERR_MEMORY_ALLOC;
        }
        status = UploadImage(record->ctrlId, MPI2_FW_DOWNLOAD_ITYPE_FW, 0, whole, h + 256, &actual);
        if (status != 0) {
            delete[] first;
            delete[] whole;
            return status;
        }
        running = whole + h;
        fresh = image + HbaGet32(image + kGen3HeaderOffset); // bounded by ValidateFirmwareImage
        versionAt = kGen3Version;
        nvdataAt = kGen3Nvdata;
    }
    uint8_t runningMajor = running[versionAt + 3], freshMajor = fresh[versionAt + 3];
    uint16_t runningNvdata = HbaGet16(running + nvdataAt), freshNvdata = HbaGet16(fresh + nvdataAt);
    QvDebugLog(QV_DBG_ENTRY, "Running firmware 0x%08x NVDATA 0x%04x, new firmware 0x%08x NVDATA 0x%04x",
               HbaGet32(running + versionAt), runningNvdata, HbaGet32(fresh + versionAt), freshNvdata);
    delete[] first;
    delete[] whole;
    if (record->cmdParam_1b[1] == 1 && runningMajor <= freshMajor)
        return QV_ERR_DOWNGRADE_NOT_ALLOWED;
    if (runningNvdata > freshNvdata) {
        if (noReset)
            return QV_ERR_INVALID_PARAM; // the older NVDATA needs a reset
        *ended = true;
        // The save copy stays in memory: no save file is written, so none is deleted.
        return DownloadFirmware(record->ctrlId, image, size);
    }
    status = doFwDownload(record->ctrlId, MPI2_FW_DOWNLOAD_ITYPE_FW, image, size, 0);
    if (status != 0)
        QvDebugLog(QV_DBG_ERROR, "FlashCtrlFirmware: firmware download failed 0x%x", status);
    if (!noReset)
        ResetControllerFunc(record->ctrlId);
    return status;
}

// The supported-devices check: 0 when the image lists this adapter,
// QV_ERR_IMAGE_SIZE when its list reaches past the image,
// QV_ERR_IMAGE_NOT_COMPATIBLE otherwise.
uint32_t supportedDevicesStatus(const uint8_t* image, uint32_t size, const CQvCtrl* ctrl,
                                uint8_t isGenericImage) {
    QvTrace trace("DoesImageMatchController");
    uint32_t hw = ctrl->pciDeviceId, rev = ctrl->pciRevision;
    const uint8_t* extended = nullptr;
    if (GetFirmwareExtendedImage(ctrl->ctrlId, image, size, &extended, nullptr, 7, isGenericImage) != 0 ||
        !extended || extended < image || extended > image + size) {
        QvDebugLog(QV_DBG_ERROR,
                   "DoesImageMatchController: ERROR: Failed to find Supported Devices Extended Image");
        return QV_ERR_IMAGE_NOT_COMPATIBLE;
    }
    uint32_t at = static_cast<uint32_t>(extended - image);
    if (!HbaSupportedDevicesFit(image, size, at)) {
        QvDebugLog(QV_DBG_ERROR, "DoesImageMatchController: supported device list reaches past the image");
        return QV_ERR_IMAGE_SIZE;
    }
    const uint8_t* devices = image + at + EXT_IMAGE_HEADER_SIZE;
    uint32_t count = devices[SUPPORTED_DEVICES_COUNT];
    bool known = false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = devices + SUPPORTED_DEVICES_ENTRIES + SUPPORTED_DEVICES_ENTRY_SIZE * i;
        if (!DeviceIdCompare(HbaGet16(entry), hw, isGenericImage))
            continue;
        if (entry[8] <= rev && rev <= entry[9])
            return 0;
        known = true;
    }
    if (known) {
        QvDebugLog(QV_DBG_ERROR, "Firmware revision out of supported range");
    } else {
        QvDebugLog(QV_DBG_ERROR, "DoesImageMatchController: adapter device id 0x%04x", hw);
        for (uint32_t i = 0; i < count; ++i)
            QvDebugLog(QV_DBG_ERROR, "  listed device id 0x%04x",
                       HbaGet16(devices + SUPPORTED_DEVICES_ENTRIES + SUPPORTED_DEVICES_ENTRY_SIZE * i));
    }
    return QV_ERR_IMAGE_NOT_COMPATIBLE;
}

} // namespace

bool QvIsGen3Device(uint32_t deviceId) {
    return inGroup(kGen3Devices, deviceId);
}

uint32_t DecideFlashCommand(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("DecideFlashCommand");
    QvDebugLog(QV_DBG_ENTRY, "DecideFlashCommand: parameters %u %u %u %u", plcp->cmdParam_1b[0],
               plcp->cmdParam_1b[1], plcp->cmdParam_1b[2], plcp->cmdParam_1b[3]);
    switch (plcp->cmdParam_1b[0]) {
    case QV_COMPONENT_FIRMWARE:
    case QV_COMPONENT_X86_BIOS:
    case QV_COMPONENT_FCODE:
    case QV_COMPONENT_EFI_BIOS:
    case QV_COMPONENT_CPLD:
        return FlashCtrlFirmware(plcp);
    default:
        return 0;
    }
}

uint32_t FlashCtrlFirmware(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("FlashCtrlFirmware");
    if (!GetCtrl(&gQVSystemIT, plcp->ctrlId))
        return QV_ERR_INVALID_CTRL;
    uint8_t noReset = plcp->cmdParam_1b[2];
    const uint8_t* data = static_cast<const uint8_t*>(plcp->pData);
    QV_LIB_CMD_PARAM* table = plcp;
    uint32_t count = 1;
    bool package = plcp->cmdParam_1b[0] == QV_COMPONENT_FIRMWARE && data && plcp->dataSize >= 8 &&
                   HbaGet32(data) == QV_PACKAGE_SIGNATURE0 && HbaGet32(data + 4) == QV_PACKAGE_SIGNATURE1;
    if (package) {
        count = plcp->dataSize > 52 ? data[52] : 0;
        table = new (std::nothrow) QV_LIB_CMD_PARAM[count ? count : 1];
        if (!table)
            return QV_ERR_MEMORY_ALLOC;
        std::memset(static_cast<void*>(table), 0, sizeof(QV_LIB_CMD_PARAM) * (count ? count : 1));
        uint32_t status = ValidateFirmwarePackage(plcp, table);
        if (status != 0 || count == 0) {
            delete[] table;
            return status;
        }
    }
    uint8_t* iocPage0 = HbaAllocZeroed(28);
    if (!iocPage0) {
        if (package)
            delete[] table;
        return QV_ERR_MEMORY_ALLOC;
    }
    uint32_t result = GetIOCPage0(plcp->ctrlId, &iocPage0);
    for (uint32_t i = 0; result == 0 && i < count; ++i) {
        QV_LIB_CMD_PARAM* record = &table[i];
        uint8_t type = record->cmdParam_1b[0];
        switch (type) {
        case QV_COMPONENT_FIRMWARE: {
            bool ended = false;
            result = flashFirmwareComponent(record, noReset, &ended);
            if (ended)
                i = count;
            break;
        }
        case QV_COMPONENT_X86_BIOS:
        case QV_COMPONENT_FCODE:
        case QV_COMPONENT_EFI_BIOS:
        case QV_COMPONENT_OPTION_ROM_REGION:
            result = doBiosFcodeDownload(record, iocPage0);
            // The next controller information reads the option ROM versions anew.
            if (result == 0) {
                if (CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, record->ctrlId))
                    ctrl->biosVersion = ctrl->efiVersion = ctrl->fcodeVersion = 0;
            }
            break;
        case QV_COMPONENT_CPLD:
            result = doFwDownload(record->ctrlId, MPI2_FW_DOWNLOAD_ITYPE_CPLD,
                                  static_cast<const uint8_t*>(record->pData), record->dataSize, 0);
            break;
        default:
            std::printf("FlashCtrlFirmware: Flashing Firmware - Type 0x%x \n", type);
            QvDebugLog(QV_DBG_ERROR, "FlashCtrlFirmware: component type %u is not supported", type);
            break;
        }
        // A package stops at its first failed component and answers its status.
    }
    delete[] iocPage0;
    if (package)
        delete[] table;
    return result;
}

uint32_t ValidateFirmwarePackage(QV_LIB_CMD_PARAM* plcp, QV_LIB_CMD_PARAM* table) {
    QvTrace trace("ValidateFirmwarePackage");
    const uint8_t* data = static_cast<const uint8_t*>(plcp->pData);
    uint32_t size = plcp->dataSize;
    if (!data || size < kPackageHeader)
        return QV_ERR_IMAGE_CHECKSUM;
    uint8_t sum = 0;
    for (uint32_t i = 0; i < size; ++i)
        sum = static_cast<uint8_t>(sum + data[i]);
    if (sum != 0) {
        QvDebugLog(QV_DBG_ERROR, "ValidateFirmwarePackage: Image's checksum is invalid!");
        return QV_ERR_IMAGE_CHECKSUM;
    }
    if (data[8] == 1)
        QvDebugLog(QV_DBG_ENTRY, "Gen3 Package");
    else if (data[8] == 2)
        QvDebugLog(QV_DBG_ENTRY, "Gen35 Package");
    else
        return QV_ERR_IMAGE_CHECKSUM;
    uint32_t count = data[52];
    if (count == 0)
        return 0;
    // The descriptors and every component they name lie inside the package.
    if (kPackageHeader + kPackageDescriptor * count > size)
        return QV_ERR_IMAGE_CHECKSUM;
    uint32_t front = 0;
    bool lastTaken = false;
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t* descriptor = data + kPackageHeader + kPackageDescriptor * k;
        uint8_t type = descriptor[0];
        if (type >= 7) {
            QvDebugLog(QV_DBG_ERROR, "Image Type unknown %d", type);
            return QV_ERR_DOWNGRADE_NOT_ALLOWED;
        }
        uint32_t offset = HbaGet32(descriptor + 4), length = HbaGet32(descriptor + 8);
        if (offset > size || length > size - offset) {
            QvDebugLog(QV_DBG_ERROR, "ValidateFirmwarePackage: component %u lies outside the package", k);
            return QV_ERR_IMAGE_CHECKSUM;
        }
        uint32_t slot;
        if (type == 1) {
            // One firmware component goes last; a second would leave a slot empty.
            if (lastTaken)
                return QV_ERR_IMAGE_CHECKSUM;
            lastTaken = true;
            slot = count - 1;
        } else {
            slot = front++;
        }
        table[slot] = *plcp;
        table[slot].cmdParam_1b[0] = kFmpImageTypes[type];
        table[slot].pData = const_cast<uint8_t*>(data + offset);
        table[slot].dataSize = length;
    }
    return 0;
}

uint32_t ValidateFirmwareImage(const uint8_t* image, uint32_t size, uint32_t ctrlId, uint8_t* imageFlag) {
    QvTrace trace("ValidateFirmwareImage");
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    // Every header the checks read lies inside the image, and a Gen3 image
    // holds the size its firmware header claims.
    if (!image || size < kGen3HeaderOffset + 4)
        return QV_ERR_IMAGE_SIZE;
    const uint8_t* extended = nullptr;
    uint32_t status = 0;
    if (HbaGet32(image) == QV_GENERIC_IMAGE_SIGNATURE) {
        if (size < kGenericHeaderSize)
            return QV_ERR_IMAGE_SIZE;
        if (HbaGet32(image + 0x10) != 0x20424243)
            return QV_ERR_IMAGE_SIGNATURE;
        uint32_t component = HbaGet32(image + CBB_COMPONENT_OFFSET);
        if (component > size || size - component < CBB_NEXT_IMAGE + 4)
            return QV_ERR_IMAGE_SIZE;
        status = supportedDevicesStatus(image, size, ctrl, 1);
        if (status != 0)
            return status;
        if (GetFirmwareExtendedImage(ctrlId, image, size, &extended, nullptr, 3, 1) == 0)
            QvDebugLog(QV_DBG_ENTRY, "NVDATA %02x.%02x.%02x.%02x", image[0x5B], image[0x5A], image[0x59],
                       image[0x58]);
        *imageFlag = 1;
        return 0;
    }
    if (!signatureAccepted(HbaGet32(image + 4)))
        return QV_ERR_IMAGE_SIGNATURE;
    uint32_t h = HbaGet32(image + kGen3HeaderOffset);
    status = HbaCheckImageSize(image, size, h);
    if (status != 0) {
        QvDebugLog(QV_DBG_ERROR, "ValidateFirmwareImage: image of %u bytes is shorter than its header claims",
                   size);
        return status;
    }
    const uint8_t* header = image + h;
    if (!signatureAccepted(HbaGet32(header + 4)))
        return QV_ERR_IMAGE_SIGNATURE;
    if (size >= 4) {
        uint32_t sum = 0;
        for (uint32_t i = 0; i + 4 <= size; i += 4)
            sum += HbaGet32(image + i);
        if (sum != 0)
            return QV_ERR_IMAGE_CHECKSUM;
    }
    if ((HbaGet16(header + kGen3ProductId) & 0x0F00) == 0x0700) {
        QvDebugLog(QV_DBG_ERROR, "IR FW flashing unsupported!!!");
        return QV_ERR_IR_FIRMWARE;
    }
    status = supportedDevicesStatus(image, size, ctrl, 0);
    if (status != 0)
        return status;
    if (GetFirmwareExtendedImage(ctrlId, image, size, &extended, nullptr, 3, 0) == 0)
        QvDebugLog(QV_DBG_ENTRY, "NVDATA %02x.%02x.%02x.%02x", header[0x1B], header[0x1A], header[0x19],
                   header[0x18]);
    *imageFlag = 0;
    return 0;
}

uint8_t DoesImageMatchController(const uint8_t* image, uint32_t size, const CQvCtrl* ctrl,
                                 uint8_t isGenericImage) {
    return supportedDevicesStatus(image, size, ctrl, isGenericImage) == 0;
}

uint8_t DeviceIdCompare(uint16_t imageDeviceId, uint32_t ctrlDeviceId, uint8_t isGenericImage) {
    if (isGenericImage) {
        if (inGroup(kGen35Devices, ctrlDeviceId))
            return inGroup(kGen35Devices, imageDeviceId) || imageDeviceId == kGen35ListedDevice;
        return imageDeviceId == ctrlDeviceId;
    }
    if (inGroup(kGen3Devices, ctrlDeviceId))
        return inGroup(kGen3Devices, imageDeviceId);
    return imageDeviceId == ctrlDeviceId;
}

uint32_t doFwDownload(uint32_t ctrlId, uint8_t imageType, const uint8_t* image, uint32_t size,
                      uint32_t startOffset) {
    QvTrace trace("doFwDownload");
    if (!GetCtrl(&gQVSystemIT, ctrlId))
        return QV_ERR_INVALID_CTRL;
    const HbaFwDownloadRules rules = {
        QV_FW_DOWNLOAD_PIECE,      CQvDebug_GetFwDownloadTimeout(&gQVDebugIT), 0, true, true,
        QV_POWER_ON_RESET_LOG_INFO};
    return HbaFwDownload(gItKind, rules, ctrlId, imageType, image, size, startOffset);
}

uint32_t DownloadFirmware(uint32_t ctrlId, const uint8_t* image, uint32_t size) {
    QvTrace trace("DownloadFirmware");
    QvResetManPageSaveState();
    if (gMaxManPage != 0)
        StoreOrRestoreConfigPage(ctrlId, QV_MAN_PAGE_SAVE);
    uint32_t status = UseToolBoxToClean(ctrlId, MPI2_TOOLBOX_CLEAN_PERSIST_MANUFACT_PAGES);
    if (status != 0)
        return status;
    uint32_t downloaded = doFwDownload(ctrlId, MPI2_FW_DOWNLOAD_ITYPE_FW, image, size, 0);
    if (downloaded != 0 && downloaded != QV_ERR_POWER_ON_RESET_REQUIRED)
        return downloaded;
    uint32_t reset = ResetControllerFunc(ctrlId);
    if (reset != 0)
        QvDebugLog(QV_DBG_ERROR, "DownloadFirmware: reset failed 0x%x", reset);
    StoreOrRestoreConfigPage(ctrlId, QV_MAN_PAGE_RESTORE);
    return downloaded == QV_ERR_POWER_ON_RESET_REQUIRED ? downloaded : reset;
}

uint32_t UseToolBoxToClean(uint32_t ctrlId, uint32_t flags) {
    QvTrace trace("UseToolBoxToClean");
    if (flags != MPI2_TOOLBOX_CLEAN_BOOT_SERVICES && flags != MPI2_TOOLBOX_CLEAN_PERSIST_MANUFACT_PAGES)
        return QV_ERR_INVALID_CLEAN_FLAGS;
    if (!GetCtrl(&gQVSystemIT, ctrlId))
        return QV_ERR_INVALID_CTRL;
    MPI2_TOOLBOX_CLEAN_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.Tool = MPI2_TOOLBOX_CLEAN_TOOL;
    frame.Function = MPI2_FUNCTION_TOOLBOX;
    frame.Flags = flags;
    MPI2_DEFAULT_REPLY reply;
    uint32_t status = sendFrame(ctrlId, &frame, sizeof(frame), sizeof(MPI2_TOOLBOX_REPLY), nullptr, 0,
                                QV_MPI_MIN_TIMEOUT, &reply);
    if (status != 0) {
        QvDebugLog(QV_DBG_ERROR, "Failed to erase man pages in persistent region");
        return status;
    }
    uint32_t masked = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
    if (masked == MPI2_IOCSTATUS_INVALID_FIELD)
        QvDebugLog(QV_DBG_ERROR, "Existing firmware does not support this operation");
    // Any refusal of the adapter is its status, never a success.
    return masked ? (QV_MPI_STATUS_FLAG | masked) : 0;
}

uint32_t ClearCtrlFlash(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("ClearCtrlFlash");
    static const uint32_t kCleanFlags[11] = {0,   0x1,        0x08000000, 0x20000000, 0x40000000, 0x80000000,
                                             0x4, 0xC0000004, 0x02000000, 0x10,       0x8};
    if (!GetCtrl(&gQVSystemIT, plcp->ctrlId))
        return QV_ERR_INVALID_CTRL;
    uint8_t option = plcp->cmdParam_1b[0];
    if (option == 0 || option > 10)
        return QV_ERR_INVALID_ERASE_OPTION;
    return UseToolBoxToClean(plcp->ctrlId, kCleanFlags[option]);
}

uint32_t ResetController(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("ResetController");
    uint32_t status = ResetControllerFunc(plcp->ctrlId);
    if (status != 0)
        QvDebugLog(QV_DBG_ERROR, "ResetController: reset failed 0x%x", status);
    return status;
}
