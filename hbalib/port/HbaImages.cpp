#include "hbalib/port/HbaImages.h"

#include <cstring>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaScope.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

const uint32_t kSenseSize = 256;
const uint32_t kMpiStatusFlag = 0x4000;
const uint32_t kMemoryAlloc = 0x8015;

void freeRequest(HbaMpiRequest* request) {
    delete[] request->pMessageFrame;
    delete[] request->pReplyFrame;
    delete[] request->pSenseData;
    request->pMessageFrame = request->pReplyFrame = request->pSenseData = nullptr;
}

} // namespace

uint32_t HbaUploadImage(const HbaKind& kind, uint32_t ctrlId, uint8_t imageType, uint32_t offset,
                        uint8_t* buffer, uint32_t size, uint32_t* actualImageSize) {
    if (size != 0 && !buffer)
        return QV_ERR_NULL_POINTER;
    uint32_t remaining = size;
    uint8_t* position = buffer;
    do {
        uint32_t piece = remaining < kind.uploadPiece() ? remaining : kind.uploadPiece();
        HbaMpiRequest request;
        std::memset(&request, 0, sizeof(request));
        request.ctrlId = ctrlId;
        request.pMessageFrame = HbaAllocZeroed(sizeof(MPI2_FW_UPLOAD_REQUEST));
        request.pReplyFrame = HbaAllocZeroed(sizeof(MPI2_FW_UPLOAD_REPLY));
        request.pSenseData = HbaAllocZeroed(kSenseSize);
        if (!request.pMessageFrame || !request.pReplyFrame || !request.pSenseData) {
            freeRequest(&request);
            return kMemoryAlloc;
        }
        MPI2_FW_UPLOAD_REQUEST frame;
        std::memset(&frame, 0, sizeof(frame));
        frame.ImageType = imageType;
        frame.Function = MPI2_FUNCTION_FW_UPLOAD;
        frame.ImageOffset = offset;
        frame.ImageSize = piece;
        std::memcpy(request.pMessageFrame, &frame, sizeof(frame));
        request.messageFrameSize = sizeof(frame);
        request.replyFrameSize = sizeof(MPI2_FW_UPLOAD_REPLY);
        request.senseDataSize = kSenseSize;
        // The piece lands in the caller's buffer, which is not the request's to free.
        request.pDataRead = piece ? position : nullptr;
        request.dataReadSize = piece;
        uint32_t status = kind.sendMpi(&request);
        MPI2_FW_UPLOAD_REPLY reply;
        std::memcpy(&reply, request.pReplyFrame, sizeof(reply));
        freeRequest(&request);
        if (status != 0) {
            HbaLog(kind, "UploadImage: type %u offset %u failed 0x%x", imageType, offset, status);
            return status;
        }
        uint32_t ioc = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
        if (ioc != 0) {
            HbaLog(kind, "UploadImage: type %u offset %u: %s", imageType, offset, kind.iocStatusText(ioc));
            if (size < reply.ActualImageSize) {
                if (actualImageSize)
                    *actualImageSize = reply.ActualImageSize;
                return QV_ERR_INCORRECT_DATA_SIZE;
            }
            return kMpiStatusFlag | ioc;
        }
        if (actualImageSize)
            *actualImageSize = reply.ActualImageSize;
        offset += piece;
        if (position)
            position += piece;
        remaining -= piece;
    } while (remaining > 0);
    return 0;
}
