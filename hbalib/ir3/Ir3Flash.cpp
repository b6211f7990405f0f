// The IR3 flash worker. A firmware image starts with its MPI2 firmware
// header; it must hold the size that header claims, sum to zero, name the
// running firmware's product, not be older than the running one (unless a
// downgrade was asked for), and its extended images must lie inside it, list
// this adapter among the supported devices and carry NVDATA made for it.
// Nothing is downloaded before every check passed.
#include "hbalib/ir3/Ir3Flash.h"

#include <cstring>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3Images.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaFlash.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kDownloadPiece = 16384;
const uint32_t kSenseSize = 256;
const uint32_t kRunningHeader = 512;
const uint32_t kVersionName = 0x68, kVersionNameSize = 32;
const uint32_t kMajorByte = 0x17, kNvdataMajorByte = 0x1B;
const uint32_t kProductRecordSize = NVDATA_DEVICE_ID + 2;
const uint32_t kMaxExtendedImages = 64;

// One MPI2 request whose data is written from the caller's buffer.
uint32_t sendFrame(uint32_t ctrlId, const void* frame, uint32_t frameSize, uint32_t replySize,
                   const uint8_t* dataOut, uint32_t dataOutSize, MPI2_DEFAULT_REPLY* reply) {
    return HbaSendFrame(gIr3Kind, ctrlId, frame, frameSize, replySize, dataOut, dataOutSize, 0, kSenseSize,
                        reply);
}

bool inside(uint64_t offset, uint64_t count, uint32_t size) {
    return offset + count <= size;
}

void logVersionName(const char* label, const uint8_t* header, uint32_t size) {
    char name[kVersionNameSize + 1];
    std::memset(name, 0, sizeof(name));
    if (size > kVersionName)
        std::memcpy(name, header + kVersionName,
                    size - kVersionName < kVersionNameSize ? size - kVersionName : kVersionNameSize);
    Ir3DebugLog("FlashCtrlFirmware: %s firmware version name %s", label, name);
}

// Sum of the image's little-endian words (whole words only).
bool sumsToZero(const uint8_t* image, uint32_t size) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < size / 4; ++i)
        sum += HbaGet32(image + 4 * i);
    return size / 4 == 0 || sum == 0;
}

} // namespace

uint32_t DecideFlashCommand(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("DecideFlashCommand");
    Ir3DebugLog("DecideFlashCommand: parameters %u %u %u", plcp->cmdParam_1b[0], plcp->cmdParam_1b[1],
                plcp->cmdParam_1b[2]);
    if (plcp->cmdParam_1b[0] <= QV_COMPONENT_EFI_BIOS)
        return FlashCtrlFirmware(plcp);
    return 0;
}

uint32_t CheckExtendedImages(const uint8_t* image, uint32_t size, uint16_t deviceId, uint8_t revisionId) {
    QvScope scope("CheckExtendedImages");
    if (size < FW_HDR_NEXT_IMAGE + 4)
        return QV_ERR_IMAGE_SIZE;
    uint32_t limit = size < EXT_IMAGE_HEADER_SIZE ? 0 : size - EXT_IMAGE_HEADER_SIZE;
    uint32_t e = HbaGet32(image + FW_HDR_NEXT_IMAGE);
    for (uint32_t step = 0; e != 0 && e <= limit; ++step) {
        // A chain that does not lead forward would be walked for ever.
        if (step >= kMaxExtendedImages) {
            Ir3DebugLog("FlashCtrlFirmware: extended image chain does not end");
            return QV_ERR_IMAGE_NOT_COMPATIBLE;
        }
        uint64_t d = static_cast<uint64_t>(e) + EXT_IMAGE_HEADER_SIZE;
        uint8_t type = image[e + EXT_IMAGE_TYPE];
        if (type == EXT_IMAGE_TYPE_SUPPORTED_DEVICES) {
            if (!HbaSupportedDevicesFit(image, size, e)) {
                Ir3DebugLog("FlashCtrlFirmware: supported device list reaches past the image");
                return QV_ERR_IMAGE_SIZE;
            }
            uint32_t count = image[d + SUPPORTED_DEVICES_COUNT];
            bool fits = false;
            for (uint32_t i = 0; i < count && !fits; ++i) {
                const uint8_t* entry =
                    image + d + SUPPORTED_DEVICES_ENTRIES + SUPPORTED_DEVICES_ENTRY_SIZE * i;
                uint16_t id = HbaGet16(entry), mask = HbaGet16(entry + 4);
                fits = id == static_cast<uint16_t>(~mask & deviceId) && entry[8] <= revisionId &&
                       revisionId <= entry[9];
            }
            if (!fits) {
                Ir3DebugLog("Image's Supported Device List appears to be wrong!");
                return QV_ERR_NVDATA_MISMATCH;
            }
        } else if (type == EXT_IMAGE_TYPE_NVDATA) {
            if (!inside(d, NVDATA_RECORD_INDEX + 2, size))
                return QV_ERR_IMAGE_SIZE;
            uint32_t signature = HbaGet32(image + d);
            if (signature != NVDATA_SIGNATURE) {
                Ir3DebugLog("FlashCtrlFirmware: invalid nvdata signature = %x\n", signature);
                return QV_ERR_NVDATA_MISMATCH;
            }
            uint64_t record = d + 4u * HbaGet16(image + d + NVDATA_RECORD_INDEX);
            if (!inside(record, kProductRecordSize, size)) {
                Ir3DebugLog("FlashCtrlFirmware: NVDATA product record reaches past the image");
                return QV_ERR_IMAGE_SIZE;
            }
            if (HbaGet16(image + record + NVDATA_DEVICE_ID) != deviceId) {
                Ir3DebugLog(
                    "FlashCtrlFirmware: Device ID in NVDATA from FW image in file does not matches this "
                    "Controller\n");
                return QV_ERR_NVDATA_MISMATCH;
            }
        }
        e = HbaGet32(image + e + EXT_IMAGE_NEXT);
    }
    return 0;
}

uint32_t FlashCtrlFirmware(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("FlashCtrlFirmware");
    uint32_t ctrlId = plcp->ctrlId;
    if (!GetCtrl(ctrlId))
        return QV_ERR_INVALID_CTRL;
    MPI2_CONFIG_PAGE_IOC_0 ioc0;
    uint32_t status = ReadIocPage0(ctrlId, &ioc0);
    if (status != 0)
        return status;
    if (plcp->cmdParam_1b[0] != QV_COMPONENT_FIRMWARE) {
        status = doBiosFcodeDownload(plcp, ioc0.DeviceID);
        // The next controller information reads the option ROM versions anew.
        if (status == 0) {
            CQvCtrl* ctrl = GetCtrl(ctrlId);
            if (ctrl)
                ctrl->biosVersion = ctrl->efiVersion = ctrl->fcodeVersion = 0;
        }
        return status;
    }
    const uint8_t* image = static_cast<const uint8_t*>(plcp->pData);
    uint32_t size = plcp->dataSize;
    if (!image)
        return QV_ERR_NULL_POINTER;
    // Before anything else: the header compared below lies inside the image
    // and the image holds the size the header claims.
    status = HbaCheckImageSize(image, size, 0);
    if (status != 0) {
        Ir3DebugLog("FlashCtrlFirmware: image of %u bytes is shorter than its header claims", size);
        return status;
    }
    if (!sumsToZero(image, size))
        return QV_ERR_IMAGE_CHECKSUM;
    uint8_t running[kRunningHeader];
    status = UploadImage(ctrlId, MPI2_FW_UPLOAD_ITYPE_FW_FLASH, 0, running, sizeof(running));
    if (status != 0)
        return status;
    logVersionName("running", running, sizeof(running));
    logVersionName("new", image, size);
    if (HbaGet16(image + FW_HDR_PRODUCT_ID) != HbaGet16(running + FW_HDR_PRODUCT_ID))
        return QV_ERR_PRODUCT_ID_MISMATCH;
    uint8_t runningMajor = running[kMajorByte], newMajor = image[kMajorByte];
    if (plcp->cmdParam_1b[1] == 1) {
        if (runningMajor <= newMajor)
            return QV_ERR_DOWNGRADE_NOT_ALLOWED;
        // An older image is downloaded without the adapter checks, but its
        // extended images must still lie inside it.
        status = CheckExtendedImages(image, size, ioc0.DeviceID, ioc0.RevisionID);
        if (status == QV_ERR_IMAGE_SIZE || status == QV_ERR_IMAGE_NOT_COMPATIBLE)
            return status;
        return DownloadFirmware(ctrlId, image, size);
    }
    if (runningMajor > newMajor) {
        Ir3DebugLog("Firmware downgrade is not supported !!!");
        return QV_ERR_DOWNGRADE_NOT_ALLOWED;
    }
    if (runningMajor == newMajor && running[kNvdataMajorByte] > image[kNvdataMajorByte]) {
        Ir3DebugLog("NVDATA version mismatch!!!");
        return QV_ERR_NVDATA_MISMATCH;
    }
    status = CheckExtendedImages(image, size, ioc0.DeviceID, ioc0.RevisionID);
    if (status != 0)
        return status;
    return doFwDownload(ctrlId, MPI2_FW_DOWNLOAD_ITYPE_FW, image, size, 0);
}

uint32_t doFwDownload(uint32_t ctrlId, uint8_t imageType, const uint8_t* image, uint32_t size,
                      uint32_t startOffset) {
    QvScope scope("doFwDownload");
    if (!GetCtrl(ctrlId))
        return QV_ERR_INVALID_CTRL;
    const HbaFwDownloadRules rules = {kDownloadPiece, 0, kSenseSize, false, false, 0};
    return HbaFwDownload(gIr3Kind, rules, ctrlId, imageType, image, size, startOffset);
}

uint32_t UseToolBoxToClean(uint32_t ctrlId, uint32_t flags) {
    QvScope scope("UseToolBoxToClean");
    MPI2_TOOLBOX_CLEAN_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.Tool = MPI2_TOOLBOX_CLEAN_TOOL;
    frame.Function = MPI2_FUNCTION_TOOLBOX;
    frame.Flags = flags;
    MPI2_DEFAULT_REPLY reply;
    uint32_t status =
        sendFrame(ctrlId, &frame, sizeof(frame), sizeof(MPI2_TOOLBOX_REPLY), nullptr, 0, &reply);
    if (status != 0) {
        Ir3DebugLog("Failed to erase man pages in persistent region");
        return status;
    }
    uint32_t masked = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
    return masked ? (QV_MPI_STATUS_FLAG | masked) : 0;
}

// Save the changed manufacturing pages, erase the persistent region,
// download, reset and write the pages back (which resets once more).
uint32_t DownloadFirmware(uint32_t ctrlId, const uint8_t* image, uint32_t size) {
    QvScope scope("DownloadFirmware");
    QvResetManPageSaveState();
    if (gMaxManPage != 0)
        StoreOrRestoreConfigPage(ctrlId, QV_MAN_PAGE_SAVE);
    uint32_t status = UseToolBoxToClean(ctrlId, MPI2_TOOLBOX_CLEAN_PERSIST_MANUFACT_PAGES);
    if (status != 0)
        return status;
    status = doFwDownload(ctrlId, MPI2_FW_DOWNLOAD_ITYPE_FW, image, size, 0);
    if (status != 0)
        return status;
    uint32_t reset = ResetControllerFunc(ctrlId);
    if (reset != 0)
        Ir3DebugLog("DownloadFirmware: reset failed 0x%x", reset);
    StoreOrRestoreConfigPage(ctrlId, QV_MAN_PAGE_RESTORE);
    return reset;
}

} // namespace __VEK_PELLIX_IR3__
