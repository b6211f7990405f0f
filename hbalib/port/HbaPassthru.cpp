/*
 * Turns a caller's block into one MPI2 pass-through request, sends it and writes the answer back
 * into the same block. In both entry points the lengths are checked first, then a request object
 * takes zeroed buffers, the frame is filled and sendMpi runs. After the header the block holds the
 * answer area (SMP response or status FIS), followed by the SMP request bytes or the SATA data.
 * Failures of the send and of the IOC come back as the return value, while the SAS status goes
 * into a byte of the block, so a caller has to look at both.
 */
#include "hbalib/port/HbaPassthru.h"

#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/abi/QvPassthruBlocks.h"
#include "hbalib/port/HbaLogLine.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

const uint32_t kSenseSize = 256;

// A size of 0 still allocates one byte, so null can only mean that memory ran out, and a read of
// length 0 passes the callers' null checks.
uint8_t* allocateZeroed(size_t size) {
    uint8_t* block = new (std::nothrow) uint8_t[size ? size : 1];
    if (block)
        std::memset(block, 0, size ? size : 1);
    return block;
}

// Whether an area of size bytes at offset lies inside the caller's block.
bool fits(uint64_t offset, uint64_t size, uint32_t blockSize) {
    // The sum is formed in 64 bits, and callers widen their two lengths before adding them.
    // Lengths 0xFFFFFFFF and 2 thus give 0x100000001 and are refused; in 32 bits they would wrap
    // to 1 and pass.
    return offset + size <= blockSize;
}

// A request whose buffers are freed with it.
struct Request {
    HbaMpiRequest io;
    // Zeroing sets all five pointers to null, so the destructor can run after any early return,
    // whichever buffers were allocated by then.
    Request() { std::memset(&io, 0, sizeof(io)); }
    ~Request() {
        delete[] io.pDataWrite;
        delete[] io.pMessageFrame;
        delete[] io.pReplyFrame;
        delete[] io.pDataRead;
        delete[] io.pSenseData;
    }
    // A copy would hold the same pointers, and both destructors would free them.
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
};

} // namespace

uint32_t HbaSmpPassthru(const HbaPassthruKind& lib, uint32_t ctrlId, uint8_t* block, uint32_t blockSize) {
    if (blockSize < QV_SMP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint32_t responseLength = loadLe32(block + QV_SMP_PT_RESPONSE_LENGTH);
    uint32_t requestLength = loadLe32(block + QV_SMP_PT_REQUEST_LENGTH);
    // The frame's RequestDataLength has 16 bits, so a request of 0x10000 bytes would be announced
    // as 0; it is refused instead.
    if (!fits(QV_SMP_PT_HEADER, static_cast<uint64_t>(responseLength) + requestLength, blockSize) ||
        requestLength > 0xFFFF)
        return QV_ERR_INCORRECT_DATA_SIZE;
    Request r;
    r.io.ctrlId = ctrlId;
    r.io.timeout = loadLe16(block + QV_SMP_PT_TIMEOUT);
    uint32_t frameSize = requestLength + sizeof(MPI2_SMP_PASSTHROUGH_REQUEST);
    uint32_t replySize = responseLength + sizeof(MPI2_SMP_PASSTHROUGH_REPLY);
    if (responseLength == 0)
        replySize = 28;
    r.io.pMessageFrame = allocateZeroed(frameSize);
    r.io.pReplyFrame = allocateZeroed(replySize);
    r.io.pSenseData = allocateZeroed(kSenseSize);
    if (!r.io.pMessageFrame || !r.io.pReplyFrame || !r.io.pSenseData)
        return HBA_ERR_MEMORY;
    MPI2_SMP_PASSTHROUGH_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.PassthroughFlags = 0x80;
    frame.PhysicalPort = 0xFF;
    frame.Function = MPI2_FUNCTION_SMP_PASSTHROUGH;
    frame.RequestDataLength = static_cast<uint16_t>(requestLength);
    frame.SASAddressLow = loadLe32(block + QV_SMP_PT_SAS_ADDRESS);
    frame.SASAddressHigh = loadLe32(block + QV_SMP_PT_SAS_ADDRESS + 4);
    std::memcpy(r.io.pMessageFrame, &frame, sizeof(frame));
    // The request bytes travel inside the message frame, right behind the fixed part. With a
    // response area of 8 bytes and a request of 12, they are read from 8 to 20 bytes past the
    // header.
    std::memcpy(r.io.pMessageFrame + sizeof(frame), block + QV_SMP_PT_HEADER + responseLength, requestLength);
    r.io.messageFrameSize = frameSize;
    r.io.replyFrameSize = replySize;
    r.io.senseDataSize = kSenseSize;
    uint32_t status = lib.kind().sendMpi(&r.io);
    if (status != 0)
        return status;
    MPI2_SMP_PASSTHROUGH_REPLY reply;
    std::memcpy(&reply, r.io.pReplyFrame, sizeof(reply));
    uint32_t s = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
    // Stored before the IOC status is judged, so the caller gets it even when the call then
    // returns an error.
    block[QV_SMP_PT_SAS_STATUS] = reply.SASStatus;
    if (s != 0 && s != MPI2_IOCSTATUS_INTERNAL_ERROR && s != MPI2_IOCSTATUS_INVALID_FIELD &&
        s != MPI2_IOCSTATUS_SAS_SMP_DATA_OVERRUN) {
        HbaLogLineTo(lib, "FireSMPCmd: IOCStatus 0x%x", s);
        return s + HBA_MPI_STATUS;
    }
    // These two statuses stand when the reply asked for fits the adapter's
    // reply frame; a larger one was cut short and its data are taken.
    if (s == MPI2_IOCSTATUS_INTERNAL_ERROR || s == MPI2_IOCSTATUS_INVALID_FIELD) {
        uint32_t limit = 0;
        // With a limit of 128 bytes, a replySize of 100 returns the status as an error, while one
        // of 1000 goes on to the response data. If the limit cannot be read, the status stands
        // too.
        if (!lib.replyFrameBytes(ctrlId, &limit) || replySize <= limit)
            return s + HBA_MPI_STATUS;
        HbaLogLineTo(lib, "FireSMPCmd: requested reply frame is larger than the adapter's");
    }
    // The call returns 0 here and leaves the response area as it was; the status byte in the block
    // is what tells the caller of the failure.
    if (reply.SASStatus != 0) {
        HbaLogLineTo(lib, "FireSMPCmd: SASStatus 0x%x", reply.SASStatus);
        return 0;
    }
    if (reply.ResponseDataLength == 0) {
        HbaLogLineTo(lib, "FireSMPCmd: no response data");
        return 0;
    }
    // The smaller length wins: 1032 bytes reported for an area of 1024 copy 1024. More would run
    // past the reply buffer and over the request bytes that follow the area in the block.
    uint32_t count = reply.ResponseDataLength < responseLength ? reply.ResponseDataLength : responseLength;
    std::memcpy(block + QV_SMP_PT_HEADER, r.io.pReplyFrame + sizeof(reply), count);
    // An overrun is still returned as an error, but the part of the response that fits is already
    // in the block.
    return s == MPI2_IOCSTATUS_SAS_SMP_DATA_OVERRUN ? (HBA_MPI_STATUS | s) : 0;
}

uint32_t HbaSataPassthru(const HbaPassthruKind& lib, uint32_t ctrlId, uint16_t targetId, uint8_t* block,
                         uint32_t blockSize) {
    if (blockSize < QV_STP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint16_t handle = 0;
    uint32_t status = lib.deviceHandle(ctrlId, targetId, &handle);
    if (status != 0)
        return status;
    uint8_t direction = block[QV_STP_PT_DIRECTION];
    if (direction == QV_PT_DIR_REFUSED)
        return HBA_ERR_INVALID_DIRECTION;
    uint32_t statusLength = loadLe32(block + QV_STP_PT_STATUS_LENGTH);
    uint32_t dataLength = loadLe32(block + QV_STP_PT_DATA_LENGTH);
    if (!fits(QV_STP_PT_HEADER, static_cast<uint64_t>(statusLength) + dataLength, blockSize))
        return QV_ERR_INCORRECT_DATA_SIZE;
    // The same area is the source of a write and the target of a read.
    uint8_t* data = block + QV_STP_PT_HEADER + statusLength;
    Request r;
    r.io.ctrlId = ctrlId;
    r.io.timeout = loadLe16(block + QV_STP_PT_TIMEOUT);
    r.io.pMessageFrame = allocateZeroed(sizeof(MPI2_SATA_PASSTHROUGH_REQUEST));
    r.io.pReplyFrame = allocateZeroed(sizeof(MPI2_SATA_PASSTHROUGH_REPLY));
    r.io.pSenseData = allocateZeroed(kSenseSize);
    if (!r.io.pMessageFrame || !r.io.pReplyFrame || !r.io.pSenseData)
        return HBA_ERR_MEMORY;
    MPI2_SATA_PASSTHROUGH_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.DevHandle = handle;
    frame.Function = MPI2_FUNCTION_SATA_PASSTHROUGH;
    frame.PassthroughFlags = loadLe16(block + QV_STP_PT_FLAGS);
    frame.DataLength = dataLength;
    std::memcpy(frame.CommandFIS, block + QV_STP_PT_FIS, sizeof(frame.CommandFIS));
    // Any direction other than read counts as a write when there are data; with a length of 0 it
    // sends no data buffer.
    if (direction == QV_PT_DIR_READ) {
        r.io.pDataRead = allocateZeroed(dataLength);
        if (!r.io.pDataRead)
            return HBA_ERR_MEMORY;
        r.io.dataReadSize = dataLength;
    } else if (dataLength) {
        r.io.pDataWrite = allocateZeroed(dataLength);
        if (!r.io.pDataWrite)
            return HBA_ERR_MEMORY;
        std::memcpy(r.io.pDataWrite, data, dataLength);
        r.io.dataWriteSize = dataLength;
    }
    std::memcpy(r.io.pMessageFrame, &frame, sizeof(frame));
    r.io.messageFrameSize = sizeof(frame);
    r.io.replyFrameSize = sizeof(MPI2_SATA_PASSTHROUGH_REPLY);
    r.io.senseDataSize = kSenseSize;
    status = lib.kind().sendMpi(&r.io);
    if (status != 0)
        return status;
    MPI2_SATA_PASSTHROUGH_REPLY reply;
    std::memcpy(&reply, r.io.pReplyFrame, sizeof(reply));
    block[QV_STP_PT_SAS_STATUS] = reply.SASStatus;
    uint32_t s = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
    if (s != 0) {
        HbaLogLineTo(lib, "FireSATACmd: IOCStatus 0x%x", s);
        return s + HBA_MPI_STATUS;
    }
    // A status area of 8 bytes gets just the first 8 bytes of the FIS, since more would spill into
    // the data area behind it. A longer area keeps its old bytes past the FIS.
    uint32_t fis = statusLength < sizeof(reply.StatusFIS) ? statusLength : sizeof(reply.StatusFIS);
    std::memcpy(block + QV_STP_PT_HEADER, reply.StatusFIS, fis);
    // Read data reach the block only after an IOC status of 0; on an earlier return the caller's
    // data area is unchanged.
    if (direction == QV_PT_DIR_READ)
        std::memcpy(data, r.io.pDataRead, dataLength);
    return 0;
}
