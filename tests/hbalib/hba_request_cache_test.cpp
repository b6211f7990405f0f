// The adapter request cache on its own, with a sender made up by the test:
// which requests one kept answer serves (the key is what the request asks,
// compared in place), that a driver request is keyed by its block as asked
// and not as answered, and that a change forgets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/port/HbaRequestCache.h"

namespace {

const uint32_t kCtrl = 7;
const uint64_t kPath = 0x0102;

uint32_t gSends = 0;
uint8_t gAnswer = 0;

uint32_t sendMpi(void*, HbaMpiRequest* request) {
    ++gSends;
    std::memset(request->pReplyFrame, 0, request->replyFrameSize); // IOCStatus 0: success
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
    explicit Inquiry(uint16_t handle, uint8_t page) {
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
        request.ctrlId = kCtrl;
    }
    uint32_t send() { return HbaCachedMpi(HbaKindId::It, kPath, &request, &sendMpi, nullptr); }
};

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

} // namespace
