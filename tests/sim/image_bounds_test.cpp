// The simulated adapters' FW_DOWNLOAD against the bounds of its image: a
// piece whose image passes the adapter's flash is refused as a buffer the
// adapter cannot have (0x0006), and a piece that passes its own image's
// TotalImageSize is refused (0x0007) before the unfinished image the world
// holds is read back, however many bytes that image holds. Nothing is taken.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hbalib/abi/Mpi2FlashFrames.h"
#include "sim/hba/HbaSim.h"
#include "tests/support/Support.h"

namespace {

using sim::Json;
using Bytes = std::vector<uint8_t>;

const uint8_t kRawType = 0x15;

struct Piece {
    uint32_t total;
    uint32_t offset;
    uint32_t size;
};

struct Answer {
    uint16_t iocStatus = 0xFFFF;
    Json line = Json::object();
};

// One piece of image type 0x15 for the adapter at place 0 of the world
// path, its bytes all 0xA5, the last marked when it ends the image.
Answer send(sim::hba::Downloads& downloads, Json& adapter, const std::string& world, const Piece& piece) {
    MPI2_FW_DOWNLOAD_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.Function = MPI2_FUNCTION_FW_DOWNLOAD;
    frame.ImageType = kRawType;
    frame.TotalImageSize = piece.total;
    frame.ImageOffset = piece.offset;
    frame.ImageSize = piece.size;
    frame.MsgFlags =
        uint64_t(piece.offset) + piece.size == piece.total ? MPI2_FW_DOWNLOAD_MSGFLGS_LAST_SEGMENT : 0;
    Bytes data(piece.size, 0xA5);
    MPI2_FW_DOWNLOAD_REPLY reply;
    std::memset(&reply, 0xEE, sizeof(reply));
    sim::hba::MpiRequest request;
    request.frame = reinterpret_cast<const uint8_t*>(&frame);
    request.frameSize = sizeof(frame);
    request.reply = reinterpret_cast<uint8_t*>(&reply);
    request.replySize = sizeof(reply);
    request.dataOut = data.data();
    request.dataOutSize = static_cast<uint32_t>(data.size());
    Answer answer;
    downloads.beginCall();
    downloads.take(adapter, 0, world, request, sim::hba::HbaFault(), answer.line);
    answer.iocStatus = reply.IOCStatus;
    return answer;
}

std::string hexOf(size_t bytes) {
    Bytes held(bytes, 0x5A);
    return sim::toHex(held.data(), held.size());
}

// An unfinished download the world holds, of more bytes than its total or
// fewer: a piece at the offset where they end, or one that passes the
// total, is refused before a byte of them is read back (readBack 0) and
// nothing is taken; a piece within the total goes on from them.
TEST(ImageBounds, APiecePastItsImageIsRefusedBeforeTheHeldBytesAreRead) {
    support::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string world = folder.path("world.json");
    const uint32_t keptBytes = 2u << 20;
    // The pieces an earlier run kept beside the world.
    ASSERT_TRUE(support::writeFile(sim::hba::keptImageFile(world, 0, "flashed.21", keptBytes),
                                   std::string(keptBytes, 'k')));
    const struct {
        const char* label;
        Json flashed; // the adapter's entry for the image type
        Piece piece;
        uint16_t iocStatus;
        uint64_t readBack;
    } cases[] = {
        {"16 KiB of hex held for an image of 100 bytes, the next piece",
         {{"total", 100}, {"hex", hexOf(16384)}},
         {100, 16384, 16384},
         0x0007,
         0},
        {"the same, a piece of one byte",
         {{"total", 100}, {"hex", hexOf(16384)}},
         {100, 16384, 1},
         0x0007,
         0},
        {"2 MiB kept beside the world for an image of 100 bytes",
         {{"total", 100}, {"kept", keptBytes}},
         {100, keptBytes, 16384},
         0x0007,
         0},
        {"a piece that ends past the total",
         {{"total", 40000}, {"hex", hexOf(16384)}},
         {40000, 16384, 30000},
         0x0007,
         0},
        {"an offset past the total, nothing held", nullptr, {100, 200, 1}, 0x0007, 0},
        {"an end past 2^32", nullptr, {0xFFFFFFFFu, 0xFFFFFF00u, 0x200}, 0x0007, 0},
        {"a piece within the total goes on",
         {{"total", 40000}, {"hex", hexOf(16384)}},
         {40000, 16384, 16384},
         0x0000,
         16384},
        {"a piece kept beside the world goes on",
         {{"total", keptBytes + 100}, {"kept", keptBytes}},
         {keptBytes + 100, keptBytes, 100},
         0x0000,
         keptBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Json adapter = {{"images", {{"flash", {{"size", 0xFFFFFFFFu}}}}}};
        if (!c.flashed.is_null())
            adapter["flashed"] = {{"21", c.flashed}};
        const Json before = adapter;
        sim::hba::Downloads downloads;
        Answer answer = send(downloads, adapter, world, c.piece);
        EXPECT_EQ(answer.iocStatus, c.iocStatus);
        EXPECT_EQ(answer.line["iocStatus"], sim::hex32(c.iocStatus));
        EXPECT_EQ(answer.line["readBack"], c.readBack);
        EXPECT_EQ(adapter, before);
        EXPECT_EQ(downloads.unsaved(), c.iocStatus == 0);
        if (c.iocStatus == 0)
            EXPECT_EQ(answer.line["assembled"], c.piece.offset + c.piece.size);
        else
            EXPECT_FALSE(answer.line.contains("assembled"));
    }
}

// The adapter's flash bounds the image: a first piece whose TotalImageSize
// passes it is refused with 0x0006 and nothing is taken; an image as large
// as the flash is taken. The flash is "images" "flash" "size", 16 MiB where
// the adapter gives none.
TEST(ImageBounds, AnImageLargerThanTheFlashIsRefusedAtItsFirstPiece) {
    const Json small = {{"images", {{"flash", {{"size", 4096}}}}}};
    const Json noFlash = {{"images", {{"firmware", {{"size", 8192}}}}}};
    const Json noImages = Json::object();
    const uint32_t sixteen = 16u << 20;
    const struct {
        const char* label;
        const Json& adapter;
        Piece piece;
        uint16_t iocStatus;
    } cases[] = {
        {"one byte past a flash of 4 KiB", small, {4097, 0, 4096}, 0x0006},
        {"a flash of 4 KiB, a whole piece past it", small, {8192, 0, 8192}, 0x0006},
        {"as large as a flash of 4 KiB", small, {4096, 0, 4096}, 0x0000},
        {"one byte past the 16 MiB of a flash with no size", noFlash, {sixteen + 1, 0, 16384}, 0x0006},
        {"one byte past the 16 MiB of an adapter with no images", noImages, {sixteen + 1, 0, 16384}, 0x0006},
        {"the whole 32 bits", noImages, {0xFFFFFFFFu, 0, 16384}, 0x0006},
        {"as large as the 16 MiB of an adapter with no images", noImages, {sixteen, 0, 16384}, 0x0000},
        // Past the flash and past its image: the flash is what refuses it.
        {"a piece past its image of more than the flash", small, {8192, 8192, 1}, 0x0006},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Json adapter = c.adapter;
        sim::hba::Downloads downloads;
        Answer answer = send(downloads, adapter, "/nonexistent/world.json", c.piece);
        EXPECT_EQ(answer.iocStatus, c.iocStatus);
        EXPECT_EQ(adapter, c.adapter);
        EXPECT_EQ(downloads.unsaved(), c.iocStatus == 0);
        EXPECT_EQ(answer.line.contains("assembled"), c.iocStatus == 0);
        EXPECT_EQ(answer.line["readBack"], 0);
    }
}

} // namespace
