#include "hbalib/ir3/Ir3Passthru.h"

#include <cstring>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Scsi.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kSenseSize = 256;

bool fits(uint64_t offset, uint64_t size, uint32_t blockSize) {
    return offset + size <= blockSize;
}

struct Request {
    QV_MPI_IOCTL io;
    Request() { std::memset(&io, 0, sizeof(io)); }
    ~Request() { QvFreeMpiIoctl(&io); }
};

// The cached drive of a device id: its target id, device handle and
// physical disk number, copied under the reader gate.
uint32_t cachedDrive(uint32_t ctrlId, uint16_t deviceId, QV_PD_ENTRY* drive) {
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl) {
        QvDebugLog("Error: Invalid ctrlId %d", ctrlId);
        return QV_ERR_INVALID_CTRL;
    }
    WaitAndGetReadAccess(0);
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(&ctrl->pdInfo, deviceId);
    if (entry)
        *drive = *entry;
    ReleaseReadAccess();
    return entry ? 0u : static_cast<uint32_t>(QV_ERR_DEVICE_NOT_PRESENT);
}

uint32_t fireSata(uint32_t ctrlId, uint16_t targetId, uint8_t* block, uint32_t blockSize) {
    if (blockSize < QV_STP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint16_t handle = 0;
    uint32_t status = mapBusTargetToDevHandle(ctrlId, 0, targetId, &handle, QV_MAP_IDENTITY);
    if (status != 0)
        return status;
    uint8_t direction = block[QV_STP_PT_DIRECTION];
    if (direction == QV_PT_DIR_REFUSED)
        return QV_ERR_INVALID_DIRECTION;
    uint32_t statusLength = QvGet32(block + QV_STP_PT_STATUS_LENGTH);
    uint32_t dataLength = QvGet32(block + QV_STP_PT_DATA_LENGTH);
    if (!fits(QV_STP_PT_HEADER, static_cast<uint64_t>(statusLength) + dataLength, blockSize))
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* data = block + QV_STP_PT_HEADER + statusLength;
    Request r;
    r.io.ctrlId = ctrlId;
    r.io.timeout = QvGet16(block + QV_STP_PT_TIMEOUT);
    r.io.pMessageFrame = QvAllocZeroed(sizeof(MPI2_SATA_PASSTHROUGH_REQUEST));
    r.io.pReplyFrame = QvAllocZeroed(sizeof(MPI2_SATA_PASSTHROUGH_REPLY));
    r.io.pSenseData = QvAllocZeroed(kSenseSize);
    if (!r.io.pMessageFrame || !r.io.pReplyFrame || !r.io.pSenseData)
        return QV_ERR_MEMORY_ALLOC;
    MPI2_SATA_PASSTHROUGH_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.DevHandle = handle;
    frame.Function = MPI2_FUNCTION_SATA_PASSTHROUGH;
    frame.PassthroughFlags = QvGet16(block + QV_STP_PT_FLAGS);
    frame.DataLength = dataLength;
    std::memcpy(frame.CommandFIS, block + QV_STP_PT_FIS, sizeof(frame.CommandFIS));
    if (direction == QV_PT_DIR_READ) {
        r.io.pDataRead = QvAllocZeroed(dataLength);
        if (!r.io.pDataRead)
            return QV_ERR_MEMORY_ALLOC;
        r.io.dataReadSize = dataLength;
    } else if (dataLength) {
        r.io.pDataWrite = QvAllocZeroed(dataLength);
        if (!r.io.pDataWrite)
            return QV_ERR_MEMORY_ALLOC;
        std::memcpy(r.io.pDataWrite, data, dataLength);
        r.io.dataWriteSize = dataLength;
    }
    std::memcpy(r.io.pMessageFrame, &frame, sizeof(frame));
    r.io.messageFrameSize = sizeof(frame);
    r.io.replyFrameSize = sizeof(MPI2_SATA_PASSTHROUGH_REPLY);
    r.io.senseDataSize = kSenseSize;
    status = SendMpiIoctl(&r.io);
    if (status != 0)
        return status;
    MPI2_SATA_PASSTHROUGH_REPLY reply;
    std::memcpy(&reply, r.io.pReplyFrame, sizeof(reply));
    block[QV_STP_PT_SAS_STATUS] = reply.SASStatus;
    uint32_t s = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
    if (s != 0) {
        QvDebugLog("FireSATACmd: IOCStatus 0x%x", s);
        return s + QV_MPI_STATUS_FLAG;
    }
    uint32_t fis = statusLength < sizeof(reply.StatusFIS) ? statusLength : sizeof(reply.StatusFIS);
    std::memcpy(block + QV_STP_PT_HEADER, reply.StatusFIS, fis);
    if (direction == QV_PT_DIR_READ)
        std::memcpy(data, r.io.pDataRead, dataLength);
    return 0;
}

} // namespace

uint32_t SendSCSIPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("SendSCSIPassthru");
    if (plcp->dataSize < QV_SCSI_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* block = static_cast<uint8_t*>(plcp->pData);
    QV_PD_ENTRY drive;
    uint32_t status = cachedDrive(plcp->ctrlId, QvGet16(block + QV_SCSI_PT_TARGET), &drive);
    if (status != 0)
        return status;
    // A drive the RAID firmware hides is reached through its device handle.
    if (drive.physDiskNum < 0xFF) {
        QvPut16(block + QV_SCSI_PT_TARGET, drive.physDiskNum);
        return FireScsiCmd(plcp->ctrlId, drive.DeviceHandle, block, plcp->dataSize, QV_ADDR_RAID);
    }
    QvPut16(block + QV_SCSI_PT_TARGET, drive.targetId);
    return FireScsiCmd(plcp->ctrlId, drive.targetId, block, plcp->dataSize, QV_ADDR_TARGET);
}

uint32_t SendSMPPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("SendSMPPassthru");
    if (plcp->dataSize < QV_SMP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return FireSMPCmd(plcp->ctrlId, static_cast<uint8_t*>(plcp->pData), plcp->dataSize);
}

uint32_t SendSTPPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("SendSTPPassthru");
    if (plcp->dataSize < QV_STP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* block = static_cast<uint8_t*>(plcp->pData);
    QV_PD_ENTRY drive;
    uint32_t status = cachedDrive(plcp->ctrlId, block[QV_STP_PT_TARGET], &drive);
    if (status != 0)
        return status;
    // The block holds 8 bits of the target id; the request is addressed by
    // the whole id so that a drive above 255 never reaches another drive.
    block[QV_STP_PT_TARGET] = static_cast<uint8_t>(drive.targetId);
    return fireSata(plcp->ctrlId, drive.targetId, block, plcp->dataSize);
}

uint32_t FireSMPCmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize) {
    QvScope scope("FireSMPCmd");
    if (blockSize < QV_SMP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint32_t responseLength = QvGet32(block + QV_SMP_PT_RESPONSE_LENGTH);
    uint32_t requestLength = QvGet32(block + QV_SMP_PT_REQUEST_LENGTH);
    if (!fits(QV_SMP_PT_HEADER, static_cast<uint64_t>(responseLength) + requestLength, blockSize) ||
        requestLength > 0xFFFF)
        return QV_ERR_INCORRECT_DATA_SIZE;
    Request r;
    r.io.ctrlId = ctrlId;
    r.io.timeout = QvGet16(block + QV_SMP_PT_TIMEOUT);
    uint32_t frameSize = requestLength + sizeof(MPI2_SMP_PASSTHROUGH_REQUEST);
    uint32_t replySize = responseLength + sizeof(MPI2_SMP_PASSTHROUGH_REPLY);
    if (responseLength == 0)
        replySize = 28;
    r.io.pMessageFrame = QvAllocZeroed(frameSize);
    r.io.pReplyFrame = QvAllocZeroed(replySize);
    r.io.pSenseData = QvAllocZeroed(kSenseSize);
    if (!r.io.pMessageFrame || !r.io.pReplyFrame || !r.io.pSenseData)
        return QV_ERR_MEMORY_ALLOC;
    MPI2_SMP_PASSTHROUGH_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.PassthroughFlags = 0x80;
    frame.PhysicalPort = 0xFF;
    frame.Function = MPI2_FUNCTION_SMP_PASSTHROUGH;
    frame.RequestDataLength = static_cast<uint16_t>(requestLength);
    frame.SASAddressLow = QvGet32(block + QV_SMP_PT_SAS_ADDRESS);
    frame.SASAddressHigh = QvGet32(block + QV_SMP_PT_SAS_ADDRESS + 4);
    std::memcpy(r.io.pMessageFrame, &frame, sizeof(frame));
    std::memcpy(r.io.pMessageFrame + sizeof(frame), block + QV_SMP_PT_HEADER + responseLength, requestLength);
    r.io.messageFrameSize = frameSize;
    r.io.replyFrameSize = replySize;
    r.io.senseDataSize = kSenseSize;
    uint32_t status = SendMpiIoctl(&r.io);
    if (status != 0)
        return status;
    MPI2_SMP_PASSTHROUGH_REPLY reply;
    std::memcpy(&reply, r.io.pReplyFrame, sizeof(reply));
    uint32_t s = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
    block[QV_SMP_PT_SAS_STATUS] = reply.SASStatus;
    if (s != 0 && s != MPI2_IOCSTATUS_INTERNAL_ERROR && s != MPI2_IOCSTATUS_INVALID_FIELD &&
        s != MPI2_IOCSTATUS_SAS_SMP_DATA_OVERRUN) {
        QvDebugLog("FireSMPCmd: IOCStatus 0x%x", s);
        return s + QV_MPI_STATUS_FLAG;
    }
    if (s == MPI2_IOCSTATUS_INTERNAL_ERROR || s == MPI2_IOCSTATUS_INVALID_FIELD) {
        CQvCtrl* ctrl = GetCtrl(ctrlId);
        if (!ctrl || replySize <= static_cast<uint32_t>(ctrl->m_iocFactsReply.ReplyFrameSize) * 4u)
            return s + QV_MPI_STATUS_FLAG;
        QvDebugLog("FireSMPCmd: requested reply frame is larger than the adapter's");
    }
    if (reply.SASStatus != 0) {
        QvDebugLog("FireSMPCmd: SASStatus 0x%x", reply.SASStatus);
        return 0;
    }
    if (reply.ResponseDataLength == 0) {
        QvDebugLog("FireSMPCmd: no response data");
        return 0;
    }
    uint32_t count = reply.ResponseDataLength < responseLength ? reply.ResponseDataLength : responseLength;
    std::memcpy(block + QV_SMP_PT_HEADER, r.io.pReplyFrame + sizeof(reply), count);
    return s == MPI2_IOCSTATUS_SAS_SMP_DATA_OVERRUN ? (QV_MPI_STATUS_FLAG | s) : 0;
}

uint32_t FireSATACmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize) {
    QvScope scope("FireSATACmd");
    if (blockSize < QV_STP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    return fireSata(ctrlId, block[QV_STP_PT_TARGET], block, blockSize);
}

} // namespace __VEK_PELLIX_IR3__
