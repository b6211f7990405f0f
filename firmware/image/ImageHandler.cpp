#include "firmware/image/ImageHandler.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "base/ByteOrder.h"
#include "firmware/image/ComponentWalk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace fwimage {

int sendFlashCommand(Controller* ctrl, uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length) {
    DebugScope scope("fwimage::sendFlashCommand", " opcode=0x%x", opcode);
    if (!ctrl)
        return scope.exit(-1);
    if (length)
        debugLog(3, "SendFlashCmd - Executing command - Data length=%ld", static_cast<long>(length));
    else
        debugLog(3, "SendFlashCmd - Executing command - Data length is zero");
    DcmdQmxDpParams params(opcode, mbox0, 0, 0, buffer, length);
    return scope.exit(static_cast<int>(ctrl->execute(&params)));
}

} // namespace fwimage

namespace {

// The component types a controller flash accepts.
bool flashTag(uint32_t word) {
    for (const auto& tag : fwimage::kComponentTags)
        if (fwimage::tagWord(tag) == word)
            return true;
    for (const auto& tag : fwimage::kModuleTags)
        if (fwimage::tagWord(tag) == word)
            return true;
    return false;
}

} // namespace

ImageHandler::ImageHandler() : headerCount(0), imageBuffer(nullptr), imageSize(0) {
    DebugScope scope("ImageHandler::ImageHandler");
    memset(slots, 0, sizeof(slots));
}

ImageHandler::~ImageHandler() {
    DebugScope scope("ImageHandler::~ImageHandler");
    delete[] imageBuffer;
}

uint8_t* ImageHandler::readFile2Buffer(const char* path) {
    DebugScope scope("ImageHandler::readFile2Buffer");
    FileIO* io = FileIO::getInstance();
    FileHandle* file = io->open(path, "rb");
    if (!file) {
        printf("Image file %s open failed \n\n", path);
        return nullptr;
    }
    int64_t end = -1;
    if (io->seek(file, 0, kSeekEnd) == 0)
        end = io->tell(file);
    if (end < 0 || end > 0x7FFFFFFFL || io->seek(file, 0, kSeekStart) != 0)
        end = 0; // not measurable: nothing is read
    imageSize = static_cast<uint32_t>(end);
    uint8_t* buffer = new (std::nothrow) uint8_t[imageSize ? imageSize : 1];
    if (!buffer) {
        io->close(file);
        printf("Could not allocate buffer of %u bytes \n\n", imageSize);
        return nullptr;
    }
    if (imageSize == 0 || io->read(buffer, imageSize, 1, file) != 1) {
        delete[] buffer;
        io->close(file);
        printf("Could not read file into buffer \n\n");
        return nullptr;
    }
    io->close(file);
    delete[] imageBuffer;
    imageBuffer = buffer;
    return imageBuffer;
}

uint32_t ImageHandler::getFlashHeadersInMem() {
    DebugScope scope("ImageHandler::getFlashHeadersInMem");
    headerCount = 0;
    memset(slots, 0, sizeof(slots));
    if (!imageBuffer)
        return scope.exit(0u);
    std::vector<size_t> found = fwimage::walkComponentHeaders(imageBuffer, imageSize, &flashTag);
    for (size_t position : found) {
        if (headerCount == kMaxSlots)
            break;
        memcpy(slots[headerCount].header, imageBuffer + position, fwimage::kCompHeaderSize);
        slots[headerCount].position = position;
        ++headerCount;
    }
    return scope.exit(headerCount);
}

int ImageHandler::SendFlashCmd(uint32_t opcode, uint32_t mbox0, void* buffer, Controller* ctrl,
                               uint32_t length) {
    DebugScope scope("ImageHandler::SendFlashCmd");
    return scope.exit(fwimage::sendFlashCommand(ctrl, opcode, mbox0, buffer, length));
}

int ImageHandler::FlashImage(const FlashHeaderSlot& slot, Controller* ctrl) {
    DebugScope scope("ImageHandler::FlashImage");
    ByteReader copy(slot.header, sizeof(slot.header));
    const uint32_t size = copy.u32(fwimage::kCompSize);
    if (!imageBuffer || slot.position > imageSize || size > imageSize - slot.position)
        return scope.exit(kMalformed);
    SendFlashCmd(HX_DCMD_CTRL_FLASH_FW_CLOSE, 0, nullptr, ctrl, 0);
    int status = SendFlashCmd(HX_DCMD_CTRL_FLASH_FW_OPEN, size, nullptr, ctrl, 0);
    if (status != 0)
        return scope.exit(status);
    for (uint32_t offset = 0; offset < size;) {
        const uint32_t piece = size - offset < kPiece ? size - offset : static_cast<uint32_t>(kPiece);
        status = SendFlashCmd(HX_DCMD_CTRL_FLASH_FW_DOWNLOAD, offset, imageBuffer + slot.position + offset,
                              ctrl, piece);
        if (status != 0) {
            SendFlashCmd(HX_DCMD_CTRL_FLASH_FW_CLOSE, 0, nullptr, ctrl, 0);
            return scope.exit(status);
        }
        offset += piece;
    }
    status = SendFlashCmd(HX_DCMD_CTRL_FLASH_FW_FLASH, 0, nullptr, ctrl, 0);
    if (status != 0)
        SendFlashCmd(HX_DCMD_CTRL_FLASH_FW_CLOSE, 0, nullptr, ctrl, 0);
    return scope.exit(status);
}
