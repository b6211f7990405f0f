// The adapter request cache on its own, with a sender made up by the test:
// which requests one kept answer serves (the key is what the request asks,
// compared in place), that a driver request is keyed by its block as asked
// and not as answered, that a change forgets, that an image upload's pieces
// are never kept, and that what memory does not allow is not kept.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/port/HbaRequestCache.h"

namespace {

const uint32_t kCtrl = 7;
const uint64_t kPath = 0x0102;

uint32_t gSends = 0;
uint8_t gAnswer = 0;

uint32_t sendMpi(void*, HbaMpiRequest* request) {
    ++gSends;
    std::memset(request->pReplyFrame, 0, request->replyFrameSize); // IOCStatus 0: success
    if (request->pDataRead)
        std::memset(request->pDataRead, gAnswer, request->dataReadSize);
    return 0;
}

// A SCSI IO frame of an INQUIRY to a device handle.
struct Inquiry {
    uint8_t frame[96] = {};
    uint8_t reply[32] = {};
    uint8_t data[8] = {};
    uint8_t sense[18] = {};
    HbaMpiRequest request = {};
    explicit Inquiry(uint16_t handle, uint8_t page, uint32_t ctrlId = kCtrl) {
        frame[3] = MPI2_FUNCTION_SCSI_IO_REQUEST;
        std::memcpy(frame, &handle, sizeof(handle));
        frame[64] = 0x12;
        frame[65] = 1;
        frame[66] = page;
        request.pMessageFrame = frame;
        request.messageFrameSize = sizeof(frame);
        request.pReplyFrame = reply;
        request.replyFrameSize = sizeof(reply);
        request.pDataRead = data;
        request.dataReadSize = sizeof(data);
        request.pSenseData = sense;
        request.senseDataSize = sizeof(sense);
        request.ctrlId = ctrlId;
    }
    uint32_t send() { return HbaCachedMpi(HbaKindId::It, kPath, &request, &sendMpi, nullptr); }
};

// One FW_UPLOAD of size bytes of the firmware image from offset, as the
// libraries send each piece.
struct Upload {
    MPI2_FW_UPLOAD_REQUEST frame = {};
    uint8_t reply[sizeof(MPI2_FW_UPLOAD_REPLY)] = {};
    uint8_t sense[256] = {};
    std::vector<uint8_t> data;
    HbaMpiRequest request = {};
    Upload(uint32_t offset, uint32_t size, uint32_t ctrlId = kCtrl) : data(size) {
        frame.ImageType = MPI2_FW_UPLOAD_ITYPE_FW_FLASH;
        frame.Function = MPI2_FUNCTION_FW_UPLOAD;
        frame.ImageOffset = offset;
        frame.ImageSize = size;
        request.pMessageFrame = reinterpret_cast<uint8_t*>(&frame);
        request.messageFrameSize = sizeof(frame);
        request.pReplyFrame = reply;
        request.replyFrameSize = sizeof(reply);
        request.pDataRead = size ? data.data() : nullptr;
        request.dataReadSize = size;
        request.pSenseData = sense;
        request.senseDataSize = sizeof(sense);
        request.ctrlId = ctrlId;
    }
    uint32_t send() { return HbaCachedMpi(HbaKindId::It, kPath, &request, &sendMpi, nullptr); }
};

// Sends each of the uploads twice; the sends the second round made.
uint32_t sendsAskedAgain(const std::vector<std::pair<uint32_t, uint32_t>>& pieces, uint32_t ctrlId = kCtrl) {
    for (const auto& piece : pieces)
        Upload(piece.first, piece.second, ctrlId).send();
    const uint32_t before = gSends;
    for (const auto& piece : pieces)
        Upload(piece.first, piece.second, ctrlId).send();
    return gSends - before;
}

TEST(HbaRequestCache, AKeptAnswerServesTheSameRequestOnly) {
    HbaRequestCacheReset(HbaKindId::It);
    gSends = 0;
    gAnswer = 0x11;
    Inquiry first(10, 0x83);
    ASSERT_EQ(first.send(), 0u);
    gAnswer = 0x22;
    struct Case {
        const char* name;
        uint16_t handle;
        uint8_t page;
        uint8_t answer; // the byte of the data read
        uint32_t sends; // after the request
    };
    const std::vector<Case> cases = {
        {"the same request is answered from the copy", 10, 0x83, 0x11, 1},
        {"another device is sent", 11, 0x83, 0x22, 2},
        {"another page of the device is sent", 10, 0x80, 0x22, 3},
        {"and is kept in turn", 10, 0x80, 0x22, 3},
        {"the first is still kept", 10, 0x83, 0x11, 3},
    };
    for (const Case& c : cases) {
        Inquiry again(c.handle, c.page);
        EXPECT_EQ(again.send(), 0u) << c.name;
        EXPECT_EQ(again.data[0], c.answer) << c.name;
        EXPECT_EQ(gSends, c.sends) << c.name;
    }
    // A shorter buffer is not answered from a longer copy's key: its sizes differ.
    Inquiry shorter(10, 0x83);
    shorter.request.dataReadSize = 4;
    EXPECT_EQ(shorter.send(), 0u);
    EXPECT_EQ(gSends, 4u);

    // Anything else sent (here an unknown function) forgets the adapter's answers.
    Inquiry change(10, 0x83);
    change.frame[3] = 0x7F;
    change.send();
    Inquiry after(10, 0x83);
    after.send();
    EXPECT_EQ(after.data[0], 0x22);
    EXPECT_EQ(gSends, 6u);
}

uint8_t* gBlock = nullptr;
uint32_t sendDriver(void*) {
    ++gSends;
    gBlock[0] = 0xAA; // the answer overwrites what was asked
    return 0;
}

TEST(HbaRequestCache, ADriverRequestIsKeyedByItsBlockAsAsked) {
    HbaRequestCacheReset(HbaKindId::It);
    gSends = 0;
    uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    gBlock = block;
    ASSERT_EQ(HbaCachedDriver(HbaKindId::It, kPath, kCtrl, MPT3_IOCTL_CODE_IOC_INFO, block, sizeof(block),
                              &sendDriver, nullptr),
              0u);
    EXPECT_EQ(block[0], 0xAA);
    EXPECT_EQ(gSends, 1u);
    uint8_t asked[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    gBlock = asked;
    EXPECT_EQ(HbaCachedDriver(HbaKindId::It, kPath, kCtrl, MPT3_IOCTL_CODE_IOC_INFO, asked, sizeof(asked),
                              &sendDriver, nullptr),
              0u);
    EXPECT_EQ(gSends, 1u) << "the same block as asked is answered from the copy";
    EXPECT_EQ(asked[0], 0xAA);
    uint8_t other[8] = {9, 2, 3, 4, 5, 6, 7, 8};
    gBlock = other;
    HbaCachedDriver(HbaKindId::It, kPath, kCtrl, MPT3_IOCTL_CODE_IOC_INFO, other, sizeof(other), &sendDriver,
                    nullptr);
    EXPECT_EQ(gSends, 2u) << "another block is sent";
    uint8_t elsewhere[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    gBlock = elsewhere;
    HbaCachedDriver(HbaKindId::It, kPath + 1, kCtrl, MPT3_IOCTL_CODE_IOC_INFO, elsewhere, sizeof(elsewhere),
                    &sendDriver, nullptr);
    EXPECT_EQ(gSends, 3u) << "another path is another adapter";
}

// The pieces of an image are read once: none is kept, whatever its size;
// the size question and a head read again are. An adapter keeps little of
// the images: many small reads are not all kept, and what one adapter keeps
// leaves another's room whole.
TEST(HbaRequestCache, AnUploadsPiecesAreNotKept) {
    HbaRequestCacheReset(HbaKindId::It);
    gSends = 0;
    gAnswer = 0x5A;
    struct Case {
        const char* name;
        uint32_t offset, size;
        uint32_t sendsAgain; // of the request asked a second time
    };
    const std::vector<Case> cases = {
        {"the size question is kept", 0, 0, 0},
        {"the image's head is kept", 0, 256, 0},
        {"a piece of the IT adapter's upload is sent again", 0, 65536, 1},
        {"a piece of the IR adapter's upload is sent again", 16384, 16384, 1},
        {"the IT adapter's last piece of an image", 65536 * 3, 40000, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sendsAskedAgain({{c.offset, c.size}}), c.sendsAgain) << c.name;
        Upload again(c.offset, c.size);
        gAnswer = 0xA5;
        EXPECT_EQ(again.send(), 0u);
        if (c.size) {
            EXPECT_EQ(again.data[c.size - 1], c.sendsAgain ? 0xA5 : 0x5A) << c.name;
        }
        gAnswer = 0x5A;
    }

    // 64 small reads of 4 KiB (256 KiB in all): an adapter keeps at most
    // 64 KiB of them, the first of them among what it keeps.
    HbaRequestCacheReset(HbaKindId::It);
    std::vector<std::pair<uint32_t, uint32_t>> small;
    for (uint32_t i = 0; i < 64; ++i)
        small.push_back({4096 * i, 4096});
    const uint32_t again = sendsAskedAgain(small);
    EXPECT_GE(again, 48u) << "at most 16 of them kept";
    EXPECT_LT(again, 64u) << "the small reads are kept within the bound";
    EXPECT_EQ(sendsAskedAgain({{0, 4096}}), 0u) << "the first stays kept";
    EXPECT_EQ(sendsAskedAgain({{0, 256}}, kCtrl + 1), 0u) << "another adapter keeps its own";
    // A change forgets the adapter's answers and gives their room back.
    Inquiry change(10, 0x83);
    change.frame[3] = 0x7F;
    change.send();
    EXPECT_EQ(sendsAskedAgain({{4096 * 63, 4096}}), 0u);
}

// The test seam: the allocation numbered gFailAt from gAllocations' reset
// fails, as when memory runs out; every other is made.
uint32_t gAllocations = 0, gFailAt = 0;
bool failOne() {
    return ++gAllocations != gFailAt;
}
bool failAll() {
    return false;
}

struct AllocationSeam {
    explicit AllocationSeam(bool (*may)()) { gHbaRequestCacheMayAllocate = may; }
    ~AllocationSeam() { gHbaRequestCacheMayAllocate = nullptr; }
};

// Each allocation that keeping an answer makes (the adapter's record, its
// table, the answer, its key and its bytes), failed in turn, keeps nothing:
// the request is answered by the adapter, the same request after it is sent
// again and kept then. Without a failure the answer is kept at once.
TEST(HbaRequestCache, AnAnswerWhoseAllocationFailsIsNotKept) {
    uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t answered[8] = {0xAA, 2, 3, 4, 5, 6, 7, 8};
    struct Keeper {
        const char* name;
        // Asks (or keeps) once on the adapter: whether the adapter was sent to.
        std::function<bool(uint32_t ctrlId)> first;
        // Asks again: whether the adapter was sent to, and the answer is right.
        std::function<bool(uint32_t ctrlId)> again;
    };
    auto inquiry = [](uint32_t ctrlId) {
        const uint32_t before = gSends;
        Inquiry ask(10, 0x83, ctrlId);
        EXPECT_EQ(ask.send(), 0u);
        EXPECT_EQ(ask.data[7], gAnswer);
        return gSends != before;
    };
    auto driver = [&](uint32_t ctrlId) {
        const uint32_t before = gSends;
        uint8_t asked[8];
        std::memcpy(asked, block, sizeof(asked));
        gBlock = asked;
        EXPECT_EQ(HbaCachedDriver(HbaKindId::It, kPath, ctrlId, MPT3_IOCTL_CODE_IOC_INFO, asked,
                                  sizeof(asked), &sendDriver, nullptr),
                  0u);
        EXPECT_EQ(std::memcmp(asked, answered, sizeof(asked)), 0);
        return gSends != before;
    };
    const std::vector<Keeper> keepers = {
        {"an MPI request", inquiry, inquiry},
        {"a driver request", driver, driver},
        {"a driver answer kept from outside",
         [&](uint32_t ctrlId) {
             HbaRequestCacheKeepDriver(HbaKindId::It, kPath, ctrlId, MPT3_IOCTL_CODE_IOC_INFO, block,
                                       answered, sizeof(block));
             return false;
         },
         driver},
    };
    uint32_t ctrlId = 100;
    for (const Keeper& keeper : keepers) {
        SCOPED_TRACE(keeper.name);
        for (uint32_t failAt = 1;; ++failAt) {
            SCOPED_TRACE(failAt);
            ++ctrlId; // an adapter the cache holds nothing of yet
            gAnswer = static_cast<uint8_t>(failAt);
            bool failed = false;
            {
                AllocationSeam seam(&failOne);
                gAllocations = 0;
                gFailAt = failAt;
                keeper.first(ctrlId);
                failed = gAllocations >= failAt;
            }
            if (!failed) {
                EXPECT_FALSE(keeper.again(ctrlId)) << "kept without a failure";
                EXPECT_GE(failAt, 6u) << "the record, its table, the answer, its key and its bytes";
                break;
            }
            EXPECT_TRUE(keeper.again(ctrlId)) << "not kept";
            EXPECT_FALSE(keeper.again(ctrlId)) << "kept once memory allows";
        }
    }

    // Where not even an adapter's record can be had, nothing is kept, and a
    // change still gives it a new number: what a library built from the
    // adapter's answers before the change does not stand.
    const uint32_t bare = 99;
    uint64_t before = 0, after = 0;
    {
        AllocationSeam seam(&failAll);
        before = HbaRequestCacheChanges(HbaKindId::It, bare);
        EXPECT_TRUE(inquiry(bare));
        EXPECT_TRUE(inquiry(bare));
        Inquiry change(10, 0x83, bare);
        change.frame[3] = 0x7F;
        change.send();
        after = HbaRequestCacheChanges(HbaKindId::It, bare);
    }
    EXPECT_NE(after, before);
    const uint64_t made = HbaRequestCacheChanges(HbaKindId::It, bare);
    EXPECT_NE(made, before);
    EXPECT_NE(made, after);
    EXPECT_TRUE(inquiry(bare));
    EXPECT_FALSE(inquiry(bare));
}

} // namespace
