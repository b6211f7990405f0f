// Image upload and the diagnostic-buffer commands of the IR3 library. The
// diagnostic buffers are named to the driver by a unique id built from the
// buffer type; the host's diagnostic-buffer operation is not provided on the
// hypervisor, so every command that passes its checks ends there.
#include "hbalib/ir3/Ir3Images.h"

#include <cstring>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaImages.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kDiagUniqueIdBase = 0x07075900;
const uint32_t kDiagMinRegisterSize = 16385;
const uint32_t kDiagReadPiece = 32768;
const uint32_t kDiagReadHeader = 16;
const uint32_t kProductWords = 23;

// The driver's diagnostic-buffer operations and their block sizes.
enum : uint32_t { kDiagRegister = 1, kDiagUnregister = 2, kDiagQuery = 3, kDiagRead = 4, kDiagRelease = 5 };
enum : uint32_t { kRegisterBlock = 108, kQueryBlock = 112 };

uint32_t uniqueId(uint8_t bufferType) {
    return kDiagUniqueIdBase | bufferType;
}

// The host's diagnostic-buffer operation; not provided on the hypervisor.
uint32_t QvOsDiagBuffer(uint32_t ctrlId, uint32_t operation, uint8_t* block, uint32_t size) {
    QvScope scope("QvOsDiagBuffer");
    Ir3DebugLog("QvOsDiagBuffer: ctrlId 0x%X operation %u size %u not provided", ctrlId, operation, size);
    (void)block;
    return QV_ERR_INVALID_COMMAND;
}

uint32_t checkType(const uint8_t* record) {
    return record[0] == 0 ? 0u : static_cast<uint32_t>(QV_ERR_DIAG_BUFFER_TYPE);
}

// The record of a command on buffer type 0; null, with the status, otherwise.
const uint8_t* bufferRecord(const QV_LIB_CMD_PARAM* plcp, uint32_t* status) {
    const uint8_t* record = static_cast<const uint8_t*>(plcp->pData);
    *status = !record ? static_cast<uint32_t>(QV_ERR_NULL_POINTER) : checkType(record);
    return *status == 0 ? record : nullptr;
}

// The operations that name the buffer only: its unique id.
uint32_t sendUniqueId(QV_LIB_CMD_PARAM* plcp, uint32_t operation) {
    uint32_t status = 0;
    const uint8_t* record = bufferRecord(plcp, &status);
    if (!record)
        return status;
    uint8_t block[4];
    HbaPut32(block, uniqueId(record[0]));
    return QvOsDiagBuffer(plcp->ctrlId, operation, block, sizeof(block));
}

} // namespace

uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size) {
    uint32_t actual = 0;
    return UploadImage(ctrlId, imageType, offset, buffer, size, &actual);
}

uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size,
                     uint32_t* actualImageSize) {
    QvScope scope("UploadImage");
    if (!GetCtrl(ctrlId))
        return QV_ERR_INVALID_CTRL;
    return HbaUploadImage(gIr3Kind, ctrlId, imageType, offset, buffer, size, actualImageSize);
}

uint32_t ReadIocPage0(uint32_t ctrlId, MPI2_CONFIG_PAGE_IOC_0* ioc0) {
    uint8_t* page = QvAllocZeroed(sizeof(MPI2_CONFIG_PAGE_IOC_0));
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetIOCPage0(ctrlId, &page);
    std::memcpy(ioc0, page, sizeof(*ioc0));
    delete[] page;
    return status;
}

uint32_t GetFirmwareExtendedImage(uint32_t ctrlId, const uint8_t* image, uint32_t imageSize,
                                  const uint8_t** header, uint32_t* size, uint8_t type) {
    QvScope scope("GetFirmwareExtendedImage");
    if (!GetCtrl(ctrlId))
        return QV_ERR_INVALID_CTRL;
    if (!image || !header)
        return QV_ERR_NULL_POINTER;
    MPI2_CONFIG_PAGE_IOC_0 ioc0;
    uint32_t status = ReadIocPage0(ctrlId, &ioc0);
    if (status != 0)
        return status;
    if (imageSize < FW_HDR_NEXT_IMAGE + 4)
        return QV_ERR_IMAGE_NOT_PRESENT;
    bool classic = HbaGet32(image + FW_HDR_SIGNATURE) == FW_SIGNATURE &&
                   HbaGet32(image + FW_HDR_SIGNATURE0) == FW_SIGNATURE0 &&
                   HbaGet32(image + FW_HDR_SIGNATURE1) == FW_SIGNATURE1;
    uint32_t masked = HbaGet32(image + FW_HDR_SIGNATURE0) & FW_SIGNATURE0_MASK;
    if (!(classic ? HbaGet32(image + FW_HDR_SIGNATURE2) == FW_SIGNATURE2 : (masked == 0 || masked == 1)))
        return QV_ERR_IMAGE_NOT_PRESENT;
    // The chain is followed while each header lies inside the image and after
    // the one before it.
    uint32_t previous = 0;
    for (uint32_t e = HbaGet32(image + FW_HDR_NEXT_IMAGE); e != 0;) {
        if (e <= previous || static_cast<uint64_t>(e) + EXT_IMAGE_HEADER_SIZE > imageSize)
            break;
        previous = e;
        uint8_t found = image[e + EXT_IMAGE_TYPE];
        bool match = found == type;
        if (match && type == EXT_IMAGE_TYPE_NVDATA) {
            uint64_t data = static_cast<uint64_t>(e) + EXT_IMAGE_HEADER_SIZE;
            uint64_t record = data + NVDATA_RECORD_INDEX + 2 <= imageSize
                                  ? data + 4u * HbaGet16(image + data + NVDATA_RECORD_INDEX)
                                  : imageSize;
            match = record + NVDATA_REVISION + 1 <= imageSize &&
                    HbaGet16(image + record + NVDATA_DEVICE_ID) == ioc0.DeviceID &&
                    image[record + NVDATA_REVISION] == ioc0.RevisionID &&
                    HbaGet16(image + record + NVDATA_VENDOR_ID) == ioc0.VendorID;
        }
        if (match) {
            *header = image + e;
            if (size) {
                uint32_t claimed = HbaGet32(image + e + EXT_IMAGE_SIZE);
                *size = claimed < imageSize - e ? claimed : imageSize - e;
            }
            return 0;
        }
        e = HbaGet32(image + e + EXT_IMAGE_NEXT);
    }
    return QV_ERR_IMAGE_NOT_PRESENT;
}

uint32_t UploadCtrlImage(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("UploadCtrlImage");
    if (!GetCtrl(plcp->ctrlId))
        return QV_ERR_INVALID_CTRL;
    uint8_t type = plcp->cmdParam_1b[0];
    if (type > 10 || type == 4 || type == 7 || type == 8 || type == 9) {
        Ir3DebugLog("UploadCtrlImage: ImageType entered is not Supported\n");
        return QV_ERR_INVALID_PARAM;
    }
    bool nvdata = type == MPI2_FW_UPLOAD_ITYPE_NVDATA;
    // NVDATA comes out of the firmware image as the flash holds it.
    uint8_t uploaded = nvdata ? static_cast<uint8_t>(MPI2_FW_UPLOAD_ITYPE_FW_FLASH) : type;
    uint32_t size = 0;
    uint32_t status = UploadImage(plcp->ctrlId, uploaded, 0, nullptr, 0, &size);
    if (status != 0)
        Ir3DebugLog("UploadCtrlImage: size of type %u: 0x%x", uploaded, status);
    if (!nvdata && !plcp->pData) {
        plcp->dataSize = size;
        return 0;
    }
    if (size == 0 || (!nvdata && plcp->dataSize == 0))
        return QV_ERR_IMAGE_NOT_PRESENT;
    uint8_t* image = QvAllocZeroed(size);
    if (!image)
        return QV_ERR_MEMORY_ALLOC;
    status = UploadImage(plcp->ctrlId, uploaded, 0, image, size, nullptr);
    if (status == 0 && !nvdata) {
        std::memcpy(plcp->pData, image, plcp->dataSize < size ? plcp->dataSize : size);
    } else if (status == 0) {
        const uint8_t* header = nullptr;
        uint32_t extendedSize = 0;
        status = GetFirmwareExtendedImage(plcp->ctrlId, image, size, &header, &extendedSize,
                                          EXT_IMAGE_TYPE_NVDATA);
        if (status == 0 && (plcp->dataSize == 0 || !plcp->pData))
            plcp->dataSize = extendedSize; // without a buffer the caller learns the size
        else if (status == 0)
            std::memcpy(plcp->pData, header, plcp->dataSize < extendedSize ? plcp->dataSize : extendedSize);
        else
            status = QV_ERR_IMAGE_NOT_PRESENT;
    }
    delete[] image;
    return status;
}

uint32_t SendReceiveDiagBufferQueryFunc(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("SendReceiveDiagBufferQueryFunc");
    uint8_t* record = static_cast<uint8_t*>(plcp->pData);
    if (!record) {
        Ir3DebugLog("SendReceiveDiagBufferQueryFunc: Memory alloc failed for PtrDiagnosticBufferQuery");
        return QV_ERR_MEMORY_ALLOC;
    }
    uint32_t status = checkType(record);
    if (status != 0)
        return status;
    uint8_t block[kQueryBlock];
    std::memset(block, 0, sizeof(block));
    block[1] = record[0];
    HbaPut32(block + 108, uniqueId(record[0]));
    status = QvOsDiagBuffer(plcp->ctrlId, kDiagQuery, block, sizeof(block));
    if (status != 0)
        return status;
    std::memcpy(record + 2, block + 2, 2);
    std::memcpy(record + 4, block + 100, 4);
    return 0;
}

uint32_t RegisterDiagBuffer(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("RegisterDiagBuffer");
    uint32_t status = 0;
    const uint8_t* record = bufferRecord(plcp, &status);
    if (!record)
        return status;
    uint32_t requested = HbaGet32(record + 4);
    if (requested < kDiagMinRegisterSize || requested % 4 != 0)
        return QV_ERR_DIAG_BUFFER_PARAM;
    uint8_t block[kRegisterBlock];
    std::memset(block, 0, sizeof(block));
    block[0] = record[1];
    block[1] = record[0];
    std::memcpy(block + 4, record + 8, 4);
    std::memcpy(block + 8, record + 12, 4 * kProductWords);
    HbaPut32(block + 100, requested);
    HbaPut32(block + 104, uniqueId(record[0]));
    return QvOsDiagBuffer(plcp->ctrlId, kDiagRegister, block, sizeof(block));
}

uint32_t ReadDiagBuffer(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ReadDiagBuffer");
    uint32_t status = 0;
    const uint8_t* record = bufferRecord(plcp, &status);
    if (!record)
        return status;
    // The record carries the destination and the count's address in 32-bit
    // fields: only a 32-bit build can take pointers from them; elsewhere they
    // name nothing.
    uint8_t* destination = nullptr;
    uint32_t* countPointer = nullptr;
    if (sizeof(void*) == sizeof(uint32_t)) {
        std::memcpy(&destination, record + 4, sizeof(uint32_t));
        std::memcpy(&countPointer, record + 8, sizeof(uint32_t));
    }
    if (!destination || !countPointer || *countPointer == 0)
        return QV_ERR_DIAG_BUFFER_PARAM;
    uint32_t total = *countPointer;
    uint8_t* request = QvAllocZeroed(kDiagReadHeader + kDiagReadPiece);
    if (!request)
        return QV_ERR_MEMORY_ALLOC;
    for (uint32_t offset = 0; offset < total;) {
        uint32_t piece = total - offset < kDiagReadPiece ? total - offset : kDiagReadPiece;
        std::memset(request, 0, kDiagReadHeader + kDiagReadPiece);
        HbaPut32(request + 4, offset);
        HbaPut32(request + 8, piece);
        HbaPut32(request + 12, uniqueId(record[0]));
        status = QvOsDiagBuffer(plcp->ctrlId, kDiagRead, request, kDiagReadHeader + piece);
        if (status != 0)
            break;
        std::memcpy(destination + offset, request + kDiagReadHeader, piece);
        offset += piece;
    }
    delete[] request;
    return status;
}

uint32_t ReleaseDiagBuffer(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ReleaseDiagBuffer");
    return sendUniqueId(plcp, kDiagRelease);
}

uint32_t UnregisterDiagBuffer(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("UnregisterDiagBuffer");
    return sendUniqueId(plcp, kDiagUnregister);
}

} // namespace __VEK_PELLIX_IR3__
