#include "hbalib/it/QvPassthru.h"

#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaPassthru.h"

namespace {

// Whether an area of size bytes at offset lies inside the caller's block.
bool fits(uint64_t offset, uint64_t size, uint32_t blockSize) {
    return offset + size <= blockSize;
}

struct Request {
    QV_MPI_IOCTL io;
    Request() { std::memset(&io, 0, sizeof(io)); }
    ~Request() { QvFreeMpiIoctl(&io); }
};

// The SCSI sense rule: which sense makes the command worth sending again.
bool worthRetry(uint8_t key, uint8_t asc, uint8_t ascq) {
    if (key == 2 && asc == 0 && ascq == 0)
        return true;
    if (key == 2 && asc == 4) {
        switch (ascq) {
        case 0:
        case 1:
        case 2:
        case 7:
        case 9:
        case 0x11:
        case 0x1A:
        case 0xF2:
            return true;
        default:
            return false;
        }
    }
    if (asc == 0x29)
        return true;
    return key == 6 && asc == 0x2A && ascq == 0x10;
}

uint32_t fireSata(uint32_t ctrlId, uint16_t targetId, uint8_t* block, uint32_t blockSize);

uint32_t checkDevice(QV_LIB_CMD_PARAM* plcp, uint16_t deviceId, uint16_t* targetId) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, plcp->ctrlId);
    if (!ctrl) {
        QvDebugLog(QV_DBG_ERROR, "Error: Invalid ctrlId %d", plcp->ctrlId);
        return QV_ERR_INVALID_CTRL;
    }
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(&ctrl->pdInfo, deviceId);
    if (!entry)
        return QV_ERR_DEVICE_NOT_PRESENT;
    *targetId = entry->targetId;
    return 0;
}

} // namespace

uint32_t SendSCSIPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("SendSCSIPassthru", HbaScopeLines::EntryOnly);
    if (plcp->dataSize < QV_SCSI_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* block = static_cast<uint8_t*>(plcp->pData);
    uint16_t target = 0;
    uint32_t status = checkDevice(plcp, HbaGet16(block + QV_SCSI_PT_TARGET), &target);
    if (status != 0)
        return status;
    HbaPut16(block + QV_SCSI_PT_TARGET, target);
    return FireScsiCmd(plcp->ctrlId, block, plcp->dataSize);
}

uint32_t SendSMPPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("SendSMPPassthru", HbaScopeLines::EntryOnly);
    if (plcp->dataSize < QV_SMP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return FireSMPCmd(plcp->ctrlId, static_cast<uint8_t*>(plcp->pData), plcp->dataSize);
}

uint32_t SendSTPPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("SendSTPPassthru", HbaScopeLines::EntryOnly);
    if (plcp->dataSize < QV_STP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* block = static_cast<uint8_t*>(plcp->pData);
    uint16_t target = 0;
    uint32_t status = checkDevice(plcp, block[QV_STP_PT_TARGET], &target);
    if (status != 0)
        return status;
    // The block holds 8 bits of the target id; the request is addressed by
    // the whole id so that a drive above 255 never reaches another drive.
    block[QV_STP_PT_TARGET] = static_cast<uint8_t>(target);
    return fireSata(plcp->ctrlId, target, block, plcp->dataSize);
}

uint32_t SendNVMEEncapPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("SendNVMEEncapPassthru", HbaScopeLines::EntryOnly);
    if (plcp->dataSize < QV_NVME_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* block = static_cast<uint8_t*>(plcp->pData);
    uint16_t target = 0;
    uint32_t status = checkDevice(plcp, HbaGet16(block + QV_NVME_PT_TARGET), &target);
    if (status != 0)
        return status;
    HbaPut16(block + QV_NVME_PT_TARGET, target);
    return FireNVMECmd(plcp->ctrlId, block, plcp->dataSize);
}

uint32_t FireScsiCmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize) {
    QvTrace trace("FireScsiCmd", HbaScopeLines::EntryOnly);
    if (blockSize < QV_SCSI_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint32_t length = HbaGet32(block + QV_SCSI_PT_DATA_LENGTH);
    uint8_t direction = block[QV_SCSI_PT_DIRECTION];
    if (direction == QV_PT_DIR_REFUSED)
        return QV_ERR_INVALID_DIRECTION;
    bool moves = direction == QV_PT_DIR_READ || direction == QV_PT_DIR_WRITE;
    if (moves && !fits(QV_SCSI_PT_HEADER, length, blockSize))
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint16_t handle = 0;
    uint32_t status = mapBusTargetToDevHandle(ctrlId, 0, HbaGet16(block + QV_SCSI_PT_TARGET), &handle);
    if (status != 0)
        return status;
    Request r;
    r.io.ctrlId = ctrlId;
    r.io.timeout = HbaGet16(block + QV_SCSI_PT_TIMEOUT);
    r.io.pMessageFrame = HbaAllocZeroed(sizeof(MPI2_SCSI_IO_REQUEST));
    r.io.pReplyFrame = HbaAllocZeroed(256);
    r.io.pSenseData = HbaAllocZeroed(256);
    if (!r.io.pMessageFrame || !r.io.pReplyFrame || !r.io.pSenseData)
        return QV_ERR_MEMORY_ALLOC;
    MPI2_SCSI_IO_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.DevHandle = handle;
    frame.Function = MPI2_FUNCTION_SCSI_IO_REQUEST;
    frame.DataLength = length;
    frame.IoFlags = block[QV_SCSI_PT_CDB_LENGTH];
    frame.LUN[1] = block[QV_SCSI_PT_LUN];
    frame.SenseBufferLength = 255;
    frame.SGLOffset0 = 24;
    std::memcpy(frame.CDB, block + QV_SCSI_PT_CDB, 16);
    if (direction == QV_PT_DIR_READ) {
        if (block[QV_SCSI_PT_READ_MARK] <= 1)
            frame.Control = MPI2_SCSIIO_CONTROL_READ;
        r.io.pDataRead = HbaAllocZeroed(length);
        if (!r.io.pDataRead)
            return QV_ERR_MEMORY_ALLOC;
        r.io.dataReadSize = length;
    } else if (direction == QV_PT_DIR_WRITE) {
        frame.Control = MPI2_SCSIIO_CONTROL_WRITE;
        r.io.pDataWrite = HbaAllocZeroed(length);
        if (!r.io.pDataWrite)
            return QV_ERR_MEMORY_ALLOC;
        std::memcpy(r.io.pDataWrite, block + QV_SCSI_PT_HEADER, length);
        r.io.dataWriteSize = length;
    } else {
        frame.DataLength = 0;
    }
    std::memcpy(r.io.pMessageFrame, &frame, sizeof(frame));
    r.io.messageFrameSize = sizeof(frame);
    r.io.replyFrameSize = 256;
    r.io.senseDataSize = 256;
    uint8_t key = 0, asc = 0, ascq = 0;
    bool senseSeen = false;
    uint32_t retries = 0;
    uint32_t retryLimit = CQvDebug_GetScsiCommandRetryCount(&gQVDebugIT);
    for (;;) {
        std::memset(r.io.pReplyFrame, 0, 256);
        std::memset(r.io.pSenseData, 0, 256);
        status = SendMpiIoctl(&r.io);
        if (status != 0)
            return status;
        MPI2_SCSI_IO_REPLY reply;
        std::memcpy(&reply, r.io.pReplyFrame, sizeof(reply));
        uint32_t ioc = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
        block[QV_SCSI_PT_SCSI_STATUS] = reply.SCSIStatus;
        if (direction == QV_PT_DIR_READ)
            std::memcpy(block + QV_SCSI_PT_HEADER, r.io.pDataRead, length);
        bool retry = false;
        if (reply.SCSIStatus == 2 && (reply.SCSIState & MPI2_SCSI_STATE_AUTOSENSE_VALID)) {
            // Only the sense bytes the adapter says it returned are used.
            uint32_t count =
                reply.SenseCount < QV_SCSI_PT_SENSE_SIZE ? reply.SenseCount : QV_SCSI_PT_SENSE_SIZE;
            std::memset(block + QV_SCSI_PT_SENSE, 0, QV_SCSI_PT_SENSE_SIZE);
            std::memcpy(block + QV_SCSI_PT_SENSE, r.io.pSenseData, count);
            const uint8_t* sense = r.io.pSenseData;
            uint8_t code = sense[0] & 0x7F;
            if ((code == 0x70 || code == 0x71) && count >= 14) {
                key = sense[2] & 0x0F, asc = sense[12], ascq = sense[13];
                senseSeen = true;
            } else if ((code == 0x72 || code == 0x73) && count >= 4) {
                key = sense[1] & 0x0F, asc = sense[2], ascq = sense[3];
                senseSeen = true;
            } else {
                key = 5, asc = 0x20, ascq = 0;
                senseSeen = false;
            }
        }
        if (senseSeen)
            retry = worthRetry(key, asc, ascq);
        if (ioc == MPI2_IOCSTATUS_SUCCESS) {
            status = 0;
            block[QV_SCSI_PT_SCSI_STATUS] = 0;
        } else if (ioc == MPI2_IOCSTATUS_SCSI_DEVICE_NOT_THERE) {
            QvDebugLog(QV_DBG_ERROR, "device is not present, it might be removed");
            return QV_ERR_DEVICE_NOT_PRESENT;
        } else if (ioc == MPI2_IOCSTATUS_SCSI_DATA_UNDERRUN && reply.TransferCount != 0) {
            uint32_t transferred = reply.TransferCount < length ? reply.TransferCount : length;
            HbaPut32(block + QV_SCSI_PT_DATA_LENGTH, transferred);
            status = 0;
        } else {
            status = ioc | QV_MPI_STATUS_FLAG;
        }
        if (!(retry && status != 0 && retries < retryLimit))
            return status;
        ++retries;
        QVSleep(1000);
    }
}

namespace {

// What the IT library gives the shared pass-through.
class ItPassthruKind final : public HbaPassthruKind {
public:
    const HbaKind& kind() const override { return gItKind; }
    uint32_t deviceHandle(uint32_t ctrlId, uint16_t targetId, uint16_t* handle) const override {
        return mapBusTargetToDevHandle(ctrlId, 0, targetId, handle);
    }

    bool replyFrameBytes(uint32_t ctrlId, uint32_t* bytes) const override {
        CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
        if (!ctrl)
            return false;
        *bytes = static_cast<uint32_t>(ctrl->m_iocFactsReply.ReplyFrameSize) * 4u;
        return true;
    }

    void log(const char* text) const override { QvDebugLog(QV_DBG_ERROR, "%s", text); }
};

const ItPassthruKind kPassthru{};

uint32_t fireSata(uint32_t ctrlId, uint16_t targetId, uint8_t* block, uint32_t blockSize) {
    return HbaSataPassthru(kPassthru, ctrlId, targetId, block, blockSize);
}

} // namespace

uint32_t FireSMPCmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize) {
    QvTrace trace("FireSMPCmd", HbaScopeLines::EntryOnly);
    return HbaSmpPassthru(kPassthru, ctrlId, block, blockSize);
}

uint32_t FireSATACmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize) {
    QvTrace trace("FireSATACmd", HbaScopeLines::EntryOnly);
    if (blockSize < QV_STP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    return fireSata(ctrlId, block[QV_STP_PT_TARGET], block, blockSize);
}

uint32_t FireNVMECmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize) {
    QvTrace trace("FireNVMECmd", HbaScopeLines::EntryOnly);
    if (blockSize < QV_NVME_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint16_t commandLength = HbaGet16(block + QV_NVME_PT_COMMAND_LENGTH);
    uint16_t errorLength = HbaGet16(block + QV_NVME_PT_ERROR_LENGTH);
    if (commandLength > QV_NVME_MAX_CMD_LENGTH) {
        QvDebugLog(QV_DBG_ERROR, "FireNVMECmd: command length above %u", QV_NVME_MAX_CMD_LENGTH);
        return QV_ERR_INCORRECT_DATA_SIZE;
    }
    if (errorLength > QV_NVME_MAX_ERR_RSP_LENGTH) {
        QvDebugLog(QV_DBG_ERROR, "FireNVMECmd: error response length above %u", QV_NVME_MAX_ERR_RSP_LENGTH);
        return QV_ERR_INCORRECT_DATA_SIZE;
    }
    uint32_t dataLength = HbaGet32(block + QV_NVME_PT_DATA_LENGTH);
    if (!fits(QV_NVME_PT_HEADER, dataLength, blockSize))
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint16_t handle = 0;
    uint32_t status = mapBusTargetToDevHandle(ctrlId, 0, HbaGet16(block + QV_NVME_PT_TARGET), &handle);
    if (status != 0) {
        QvDebugLog(QV_DBG_ERROR, "mapBusTargetToDevHandle failed");
        return status;
    }
    uint8_t direction = block[QV_NVME_PT_DIRECTION];
    if (direction == QV_PT_DIR_REFUSED)
        return QV_ERR_INVALID_DIRECTION;
    Request r;
    r.io.ctrlId = ctrlId;
    r.io.timeout = HbaGet16(block + QV_NVME_PT_TIMEOUT);
    uint32_t frameSize = commandLength + sizeof(MPI26_NVME_ENCAPSULATED_REQUEST);
    r.io.pMessageFrame = HbaAllocZeroed(frameSize);
    r.io.pReplyFrame = HbaAllocZeroed(sizeof(MPI26_NVME_ENCAPSULATED_ERROR_REPLY));
    r.io.pSenseData = HbaAllocZeroed(errorLength);
    if (!r.io.pMessageFrame || !r.io.pReplyFrame || !r.io.pSenseData)
        return QV_ERR_MEMORY_ALLOC;
    MPI26_NVME_ENCAPSULATED_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.DevHandle = handle;
    frame.Function = MPI2_FUNCTION_NVME_ENCAPSULATED;
    frame.EncapsulatedCommandLength = commandLength;
    frame.ErrorResponseAllocationLength = 0;
    frame.Flags = HbaGet16(block + QV_NVME_PT_FLAGS);
    frame.DataLength = dataLength;
    std::memcpy(r.io.pMessageFrame, &frame, sizeof(frame));
    std::memcpy(r.io.pMessageFrame + sizeof(frame), block + QV_NVME_PT_COMMAND, commandLength);
    uint8_t* data = block + QV_NVME_PT_HEADER;
    if (direction == QV_PT_DIR_READ) {
        r.io.pDataRead = HbaAllocZeroed(dataLength);
        if (!r.io.pDataRead)
            return QV_ERR_MEMORY_ALLOC;
        r.io.dataReadSize = dataLength;
    } else if (dataLength) {
        r.io.pDataWrite = HbaAllocZeroed(dataLength);
        if (!r.io.pDataWrite)
            return QV_ERR_MEMORY_ALLOC;
        std::memcpy(r.io.pDataWrite, data, dataLength);
        r.io.dataWriteSize = dataLength;
    }
    r.io.messageFrameSize = frameSize;
    r.io.replyFrameSize = sizeof(MPI26_NVME_ENCAPSULATED_ERROR_REPLY);
    r.io.senseDataSize = errorLength;
    status = SendMpiIoctl(&r.io);
    if (status != 0)
        return status;
    std::memcpy(block + QV_NVME_PT_ERROR_REPLY, r.io.pReplyFrame,
                sizeof(MPI26_NVME_ENCAPSULATED_ERROR_REPLY));
    std::memcpy(block + QV_NVME_PT_ERROR_RESPONSE, r.io.pSenseData, errorLength);
    MPI26_NVME_ENCAPSULATED_ERROR_REPLY reply;
    std::memcpy(&reply, r.io.pReplyFrame, sizeof(reply));
    uint32_t s = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
    if (s != 0)
        return s + QV_MPI_STATUS_FLAG;
    if (direction == QV_PT_DIR_READ)
        std::memcpy(data, r.io.pDataRead, dataLength);
    return 0;
}
