#include "hbalib/ir3/Ir3Scsi.h"

#include <cstring>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/abi/QvPassthruBlocks.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

// Sense that makes the command worth sending again: becoming ready, a reset
// or a changed parameter.
bool worthRetry(const uint8_t* sense, uint32_t count) {
    if (count < 14 || ((sense[0] & 0x7F) != 0x70 && (sense[0] & 0x7F) != 0x71))
        return false;
    uint8_t key = sense[2] & 0x0F, asc = sense[12];
    return (key == 2 && (asc == 0 || asc == 4)) || asc == 0x29 || (key == 6 && asc == 0x2A);
}

} // namespace

uint32_t QvScsiRead(uint32_t ctrlId, uint16_t id, uint8_t mode, const uint8_t* cdb, uint8_t cdbLength,
                    uint8_t* data, uint32_t length) {
    return QvScsiTransfer(ctrlId, id, mode, cdb, cdbLength, data, length, false, QV_IR3_SCSI_TIMEOUT,
                          nullptr);
}

uint32_t QvScsiTransfer(uint32_t ctrlId, uint16_t id, uint8_t mode, const uint8_t* cdb, uint8_t cdbLength,
                        uint8_t* data, uint32_t length, bool write, uint32_t timeout, uint32_t* transferred) {
    QvScope scope("FireScsiCmd");
    if (transferred)
        *transferred = 0;
    if (!write)
        std::memset(data, 0, length);
    uint16_t handle = id;
    if (mode == QV_ADDR_TARGET) {
        uint32_t status = mapBusTargetToDevHandle(ctrlId, 0, id, &handle, QV_MAP_IDENTITY);
        if (status != 0)
            return status;
    }
    QV_MPI_IOCTL io;
    std::memset(&io, 0, sizeof(io));
    io.ctrlId = ctrlId;
    io.timeout = timeout;
    io.pMessageFrame = QvAllocZeroed(sizeof(MPI2_SCSI_IO_REQUEST));
    io.pReplyFrame = QvAllocZeroed(256);
    io.pSenseData = QvAllocZeroed(256);
    uint8_t*& buffer = write ? io.pDataWrite : io.pDataRead;
    buffer = QvAllocZeroed(length);
    if (!io.pMessageFrame || !io.pReplyFrame || !io.pSenseData || !buffer) {
        QvFreeMpiIoctl(&io);
        return QV_ERR_MEMORY_ALLOC;
    }
    MPI2_SCSI_IO_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.DevHandle = handle;
    frame.Function = static_cast<uint8_t>(mode == QV_ADDR_TARGET
                                              ? static_cast<uint8_t>(MPI2_FUNCTION_SCSI_IO_REQUEST)
                                              : static_cast<uint8_t>(MPI2_FUNCTION_RAID_SCSI_IO_PASSTHROUGH));
    frame.DataLength = length;
    frame.IoFlags = cdbLength;
    frame.SenseBufferLength = 255;
    frame.SGLOffset0 = 24;
    frame.Control = write ? MPI2_SCSIIO_CONTROL_WRITE : MPI2_SCSIIO_CONTROL_READ;
    std::memcpy(frame.CDB, cdb, cdbLength < 16 ? cdbLength : 16);
    std::memcpy(io.pMessageFrame, &frame, sizeof(frame));
    io.messageFrameSize = sizeof(frame);
    io.replyFrameSize = 256;
    io.senseDataSize = 256;
    if (write) {
        std::memcpy(io.pDataWrite, data, length);
        io.dataWriteSize = length;
    } else {
        io.dataReadSize = length;
    }
    uint32_t status = 0;
    for (uint32_t attempt = 0;; ++attempt) {
        std::memset(io.pReplyFrame, 0, 256);
        std::memset(io.pSenseData, 0, 256);
        status = SendMpiIoctl(&io);
        if (status != 0)
            break;
        MPI2_SCSI_IO_REPLY reply;
        std::memcpy(&reply, io.pReplyFrame, sizeof(reply));
        uint32_t ioc = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
        bool sense = reply.SCSIStatus == 2 && (reply.SCSIState & MPI2_SCSI_STATE_AUTOSENSE_VALID);
        uint32_t senseCount = reply.SenseCount < 256 ? reply.SenseCount : 256;
        if (ioc == MPI2_IOCSTATUS_SUCCESS && reply.SCSIStatus == 0) {
            status = 0;
        } else if (ioc == MPI2_IOCSTATUS_SCSI_DATA_UNDERRUN && reply.SCSIStatus == 0) {
            status = 0;
        } else if (ioc != MPI2_IOCSTATUS_SUCCESS) {
            status = QV_MPI_STATUS_FLAG | ioc;
        } else {
            status = QV_MPI_STATUS_FLAG | MPI2_IOCSTATUS_SCSI_DATA_UNDERRUN;
        }
        if (status == 0) {
            uint32_t count = reply.TransferCount < length ? reply.TransferCount : length;
            if (ioc == MPI2_IOCSTATUS_SUCCESS)
                count = length;
            if (!write)
                std::memcpy(data, io.pDataRead, count);
            if (transferred)
                *transferred = count;
            break;
        }
        if (!sense || !worthRetry(io.pSenseData, senseCount) || attempt >= gQVSystemIR.scsiCommandRetryCount)
            break;
        QVSleep(1000);
    }
    QvFreeMpiIoctl(&io);
    return status;
}

uint32_t FireScsiCmd(uint32_t ctrlId, uint16_t id, uint8_t* block, uint32_t blockSize, uint8_t mode) {
    QvScope scope("FireScsiCmd");
    if (blockSize < QV_SCSI_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint32_t length = HbaGet32(block + QV_SCSI_PT_DATA_LENGTH);
    uint8_t direction = block[QV_SCSI_PT_DIRECTION];
    if (direction == QV_PT_DIR_REFUSED)
        return QV_ERR_INVALID_DIRECTION;
    bool moves = direction == QV_PT_DIR_READ || direction == QV_PT_DIR_WRITE;
    if (moves && static_cast<uint64_t>(QV_SCSI_PT_HEADER) + length > blockSize)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint16_t handle = id;
    if (mode == QV_ADDR_TARGET) {
        uint32_t status = mapBusTargetToDevHandle(ctrlId, 0, id, &handle, QV_MAP_IDENTITY);
        if (status != 0)
            return status;
    }
    QV_MPI_IOCTL io;
    std::memset(&io, 0, sizeof(io));
    io.ctrlId = ctrlId;
    io.timeout = HbaGet16(block + QV_SCSI_PT_TIMEOUT);
    io.pMessageFrame = QvAllocZeroed(sizeof(MPI2_SCSI_IO_REQUEST));
    io.pReplyFrame = QvAllocZeroed(256);
    io.pSenseData = QvAllocZeroed(256);
    if (direction == QV_PT_DIR_READ) {
        io.pDataRead = QvAllocZeroed(length);
        io.dataReadSize = length;
    } else if (direction == QV_PT_DIR_WRITE) {
        io.pDataWrite = QvAllocZeroed(length);
        io.dataWriteSize = length;
        if (io.pDataWrite)
            std::memcpy(io.pDataWrite, block + QV_SCSI_PT_HEADER, length);
    }
    if (!io.pMessageFrame || !io.pReplyFrame || !io.pSenseData ||
        (direction == QV_PT_DIR_READ && !io.pDataRead) || (direction == QV_PT_DIR_WRITE && !io.pDataWrite)) {
        QvFreeMpiIoctl(&io);
        return QV_ERR_MEMORY_ALLOC;
    }
    MPI2_SCSI_IO_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.DevHandle = handle;
    frame.Function = static_cast<uint8_t>(mode == QV_ADDR_TARGET
                                              ? static_cast<uint8_t>(MPI2_FUNCTION_SCSI_IO_REQUEST)
                                              : static_cast<uint8_t>(MPI2_FUNCTION_RAID_SCSI_IO_PASSTHROUGH));
    frame.DataLength = moves ? length : 0;
    frame.IoFlags = block[QV_SCSI_PT_CDB_LENGTH];
    frame.LUN[1] = block[QV_SCSI_PT_LUN];
    frame.SenseBufferLength = 255;
    frame.SGLOffset0 = 24;
    std::memcpy(frame.CDB, block + QV_SCSI_PT_CDB, 16);
    if (direction == QV_PT_DIR_READ && block[QV_SCSI_PT_READ_MARK] <= 1)
        frame.Control = MPI2_SCSIIO_CONTROL_READ;
    else if (direction == QV_PT_DIR_WRITE)
        frame.Control = MPI2_SCSIIO_CONTROL_WRITE;
    std::memcpy(io.pMessageFrame, &frame, sizeof(frame));
    io.messageFrameSize = sizeof(frame);
    io.replyFrameSize = 256;
    io.senseDataSize = 256;
    uint32_t status = 0;
    for (uint32_t retries = 0;; ++retries) {
        std::memset(io.pReplyFrame, 0, 256);
        std::memset(io.pSenseData, 0, 256);
        status = SendMpiIoctl(&io);
        if (status != 0)
            break;
        MPI2_SCSI_IO_REPLY reply;
        std::memcpy(&reply, io.pReplyFrame, sizeof(reply));
        uint32_t ioc = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
        block[QV_SCSI_PT_SCSI_STATUS] = reply.SCSIStatus;
        if (direction == QV_PT_DIR_READ)
            std::memcpy(block + QV_SCSI_PT_HEADER, io.pDataRead, length);
        bool retry = false;
        if (reply.SCSIStatus == 2 && (reply.SCSIState & MPI2_SCSI_STATE_AUTOSENSE_VALID)) {
            // Only the sense bytes the adapter says it returned are used.
            uint32_t count =
                reply.SenseCount < QV_SCSI_PT_SENSE_SIZE ? reply.SenseCount : QV_SCSI_PT_SENSE_SIZE;
            std::memset(block + QV_SCSI_PT_SENSE, 0, QV_SCSI_PT_SENSE_SIZE);
            std::memcpy(block + QV_SCSI_PT_SENSE, io.pSenseData, count);
            retry = worthRetry(io.pSenseData, count);
        }
        if (ioc == MPI2_IOCSTATUS_SUCCESS) {
            status = 0;
            block[QV_SCSI_PT_SCSI_STATUS] = 0;
        } else if (ioc == MPI2_IOCSTATUS_SCSI_DATA_UNDERRUN && reply.TransferCount != 0) {
            HbaPut32(block + QV_SCSI_PT_DATA_LENGTH,
                     reply.TransferCount < length ? reply.TransferCount : length);
            status = 0;
        } else {
            status = QV_MPI_STATUS_FLAG | ioc;
        }
        if (!(retry && status != 0 && retries < gQVSystemIR.scsiCommandRetryCount))
            break;
        QVSleep(1000);
    }
    QvFreeMpiIoctl(&io);
    return status;
}

uint32_t FireSCSIInquiry(uint32_t ctrlId, uint16_t id, uint8_t mode, uint8_t allocationLength,
                         uint8_t* buffer, uint8_t pageCode) {
    uint8_t cdb[6] = {0x12, 0, 0, 0, allocationLength, 0};
    if (pageCode != 0) {
        cdb[1] = 0x01;
        cdb[2] = pageCode == 0x84 ? 0x00 : pageCode;
    }
    return QvScsiRead(ctrlId, id, mode, cdb, sizeof(cdb), buffer, allocationLength);
}

} // namespace __VEK_PELLIX_IR3__
