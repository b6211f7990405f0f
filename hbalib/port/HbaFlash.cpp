#include "hbalib/port/HbaFlash.h"

#include <cstring>

#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaScope.h"
#include "hbalib/port/HbaStatus.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

const uint32_t kMpiStatusFlag = 0x4000;
const uint32_t kMemoryAlloc = 0x8015;
const uint32_t kPowerOnResetRequired = 0x8160;
const uint32_t kIocStatusBusy = 2;

bool holds(uint64_t offset, uint64_t count, uint32_t size) {
    return offset + count <= size;
}

} // namespace

uint32_t HbaSendFrame(const HbaKind& kind, uint32_t ctrlId, const void* frame, uint32_t frameSize,
                      uint32_t replySize, const uint8_t* dataOut, uint32_t dataOutSize, uint32_t timeout,
                      uint32_t senseSize, MPI2_DEFAULT_REPLY* reply) {
    HbaMpiRequest request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = ctrlId;
    request.pMessageFrame = HbaAllocZeroed(frameSize);
    request.pReplyFrame = HbaAllocZeroed(replySize);
    request.pSenseData = senseSize ? HbaAllocZeroed(senseSize) : nullptr;
    uint32_t status = kMemoryAlloc;
    if (request.pMessageFrame && request.pReplyFrame && (request.pSenseData || !senseSize)) {
        std::memcpy(request.pMessageFrame, frame, frameSize);
        request.messageFrameSize = frameSize;
        request.replyFrameSize = replySize;
        request.senseDataSize = senseSize;
        request.pDataWrite = const_cast<uint8_t*>(dataOut);
        request.dataWriteSize = dataOut ? dataOutSize : 0;
        request.timeout = timeout;
        status = kind.sendMpi(&request);
        std::memset(reply, 0, sizeof(*reply));
        if (status == 0)
            std::memcpy(reply, request.pReplyFrame, replySize < sizeof(*reply) ? replySize : sizeof(*reply));
    }
    delete[] request.pMessageFrame;
    delete[] request.pReplyFrame;
    delete[] request.pSenseData;
    return status;
}

uint32_t HbaFwDownload(const HbaKind& kind, const HbaFwDownloadRules& rules, uint32_t ctrlId,
                       uint8_t imageType, const uint8_t* image, uint32_t size, uint32_t startOffset) {
    if (size < 1)
        return 0;
    if (!image)
        return QV_ERR_NULL_POINTER;
    MPI2_FW_DOWNLOAD_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.ImageType = imageType;
    frame.Function = MPI2_FUNCTION_FW_DOWNLOAD;
    frame.TotalImageSize = size;
    uint32_t remaining = size, offset = startOffset;
    const uint8_t* position = image;
    while (remaining > 0) {
        uint32_t piece = remaining < rules.piece ? remaining : rules.piece;
        frame.MsgFlags = piece == remaining ? MPI2_FW_DOWNLOAD_MSGFLGS_LAST_SEGMENT : 0;
        frame.ImageOffset = offset;
        frame.ImageSize = piece;
        MPI2_DEFAULT_REPLY reply;
        uint32_t status = HbaSendFrame(kind, ctrlId, &frame, sizeof(frame), sizeof(MPI2_FW_DOWNLOAD_REPLY),
                                       position, piece, rules.timeout, rules.senseSize, &reply);
        if (status != 0) {
            HbaLog(kind, "doFwDownload : request failed 0x%x", status);
            return status;
        }
        uint32_t masked = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
        if (masked == kIocStatusBusy && rules.busyUnlogged)
            return kMpiStatusFlag | masked;
        if (masked != 0) {
            if (rules.logInfoShown)
                HbaLog(kind, "doFwDownload : %s, IOCLogInfo 0x%08x", kind.iocStatusText(masked),
                       reply.IOCLogInfo);
            else
                HbaLog(kind, "doFwDownload : %s", kind.iocStatusText(masked));
            return kMpiStatusFlag | masked;
        }
        if (rules.powerOnResetLogInfo != 0 && reply.IOCLogInfo == rules.powerOnResetLogInfo) {
            HbaLog(kind, "doFwDownload : Power on reset required");
            return kPowerOnResetRequired;
        }
        offset += piece;
        position += piece;
        remaining -= piece;
    }
    return 0;
}

uint32_t HbaCheckImageSize(const uint8_t* image, uint32_t size, uint32_t header) {
    bool holdsClaim =
        holds(header, FW_HDR_NEXT_IMAGE + 4, size) && HbaGet32(image + header + FW_HDR_IMAGE_SIZE) <= size;
    return holdsClaim ? 0u : static_cast<uint32_t>(QV_ERR_IMAGE_SIZE);
}

bool HbaSupportedDevicesFit(const uint8_t* image, uint32_t size, uint64_t extended) {
    uint64_t list = extended + EXT_IMAGE_HEADER_SIZE;
    if (!holds(list, SUPPORTED_DEVICES_ENTRIES, size))
        return false;
    return holds(list + SUPPORTED_DEVICES_ENTRIES,
                 static_cast<uint64_t>(image[list + SUPPORTED_DEVICES_COUNT]) * SUPPORTED_DEVICES_ENTRY_SIZE,
                 size);
}
