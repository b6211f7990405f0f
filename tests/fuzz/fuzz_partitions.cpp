// The partition scan over a drive image: bytes 0-1 the block size (512 to
// 4096), bytes 2-9 the coerced size in blocks, the rest the drive's blocks.
#include <cstring>
#include <vector>

#include "base/ByteOrder.h"
#include "firmware/drive/DriveDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 10)
        return 0;
    uint32_t blockSize = 512u << (loadLe16(data) % 4);
    uint64_t coercedSize = loadLe64(data + 2);
    const uint8_t* image = data + 10;
    size_t imageSize = size - 10;
    drivedecode::BlockReader read = [&](uint32_t lba, uint32_t count, uint8_t* out) -> uint32_t {
        uint64_t from = static_cast<uint64_t>(lba) * blockSize;
        uint64_t bytes = static_cast<uint64_t>(count) * blockSize;
        std::memset(out, 0, bytes);
        if (from < imageSize)
            std::memcpy(out, image + from, imageSize - from < bytes ? imageSize - from : bytes);
        return lba > 1u << 20 ? 2 : 0;
    };
    drivedecode::scanPartitions(read, blockSize, coercedSize, nullptr);
    return 0;
}
