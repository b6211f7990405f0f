// The run's copies of firmware records: which reads keep one, what an answer
// from a copy holds, and what drops the copies.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "transport/DpParams.h"
#include "transport/RecordCache.h"

namespace {

// A DCMD input over a buffer, as the provider fills it before sending.
QV_DCMD_INPUT_S input(uint32_t opcode, uint32_t length, void* buffer, uint32_t mbox0 = 0,
                      uint8_t direction = kDirFromCtrl) {
    QV_DCMD_INPUT_S in = {};
    in.opcode = opcode;
    in.dataTransferLength = length;
    in.direction = direction;
    in.mbox[0] = mbox0;
    in.pData = buffer;
    return in;
}

// Notes an answer of `delivered` bytes 0x5A to a read of `length` bytes.
void answered(RecordCache& cache, uint32_t ctrl, uint32_t opcode, uint32_t length, uint32_t delivered,
              uint32_t status = 0, uint32_t mbox0 = 0) {
    std::vector<uint8_t> buffer(length + 16, 0x5A);
    QV_DCMD_INPUT_S in = input(opcode, delivered, buffer.data(), mbox0);
    cache.noteDcmd(ctrl, in, length, status);
}

TEST(RecordCache, ClassifiesByOpcodeMailboxAndDirection) {
    const struct {
        uint32_t opcode;
        uint32_t mbox0;
        uint8_t direction;
        RecordUse use;
    } cases[] = {
        {0x01010000, 1, kDirFromCtrl, kRecordKept},     // controller information
        {0x010E8481, 0, kDirFromCtrl, kRecordKept},     // OEM information
        {0x04010000, 1, kDirFromCtrl, kRecordKept},     // configuration
        {0x02020000, 8, kDirFromCtrl, kRecordKept},     // drive information
        {0x01070100, 0, kDirFromCtrl, kRecordReadAnew}, // patrol-read state
        {0x03080000, 0, kDirFromCtrl, kRecordReadAnew}, // progress
        {0x04070000, 1, kDirFromCtrl, kRecordReadAnew}, // allowed operations
        {0x01140200, 0, kDirFromCtrl, kRecordKept},     // consistency-check schedule
        {0x01140200, 1, kDirFromCtrl, kRecordReadAnew}, // its compact form
        {0x010EE100, 4, kDirFromCtrl, kRecordReadAnew}, // SBR bytes: a raw dump
        {0x010F0600, 1, kDirBoth, kRecordReadAnew},     // flash erase: only the question
        {0x010F0600, 0, kDirBoth, kRecordChanges},      // flash erase itself
        {0x01010000, 1, kDirToCtrl, kRecordChanges},    // a kept opcode in another direction
        {0x01120100, 0, kDirFromCtrl, kRecordChanges},  // diagnostics start: reads, but changes
        {0x01FF0000, 0, kDirFromCtrl, kRecordChanges},  // unknown
        {0x04020000, 0, kDirToCtrl, kRecordChanges},    // configuration add
    };
    for (const auto& c : cases) {
        uint32_t mbox[3] = {c.mbox0, 0, 0};
        EXPECT_EQ(RecordCache::classify(c.opcode, mbox, c.direction), c.use) << std::hex << c.opcode;
    }
}

TEST(RecordCache, ACopyAnswersOnlyTheSameRequestWithTheFirmwaresLength) {
    RecordCache cache;
    // The configuration's header read: 872 asked, 32 came (a record of the caller's length).
    answered(cache, 0, 0x04010000, 872, 32, 0, 1);
    std::vector<uint8_t> buffer(872, 0);
    QV_DCMD_INPUT_S in = input(0x04010000, 872, buffer.data(), 1);
    ASSERT_TRUE(cache.answer(0, &in));
    EXPECT_EQ(in.dataTransferLength, 32u);
    EXPECT_EQ(buffer[31], 0x5A);
    EXPECT_EQ(buffer[32], 0); // nothing beyond what the firmware gave
    // Another length, mailbox, controller or direction is another request.
    QV_DCMD_INPUT_S longer = input(0x04010000, 1160, buffer.data(), 1);
    QV_DCMD_INPUT_S otherMbox = input(0x04010000, 872, buffer.data(), 0);
    QV_DCMD_INPUT_S otherWay = input(0x04010000, 872, buffer.data(), 1, kDirBoth);
    QV_DCMD_INPUT_S same = input(0x04010000, 872, buffer.data(), 1);
    EXPECT_FALSE(cache.answer(0, &longer));
    EXPECT_FALSE(cache.answer(0, &otherMbox));
    EXPECT_FALSE(cache.answer(0, &otherWay));
    EXPECT_FALSE(cache.answer(1, &same));
    QV_DCMD_INPUT_S noBuffer = input(0x04010000, 872, nullptr, 1);
    EXPECT_FALSE(cache.answer(0, &noBuffer));
}

TEST(RecordCache, OnlyWholeSuccessfulAnswersOfKeptRecordsAreKept) {
    RecordCache cache;
    answered(cache, 0, 0x01020100, 64, 64, 3); // failed
    answered(cache, 0, 0x01010000, 2384, 100); // short answer of a fixed-length record
    answered(cache, 0, 0x02010000, 32, 40);    // more than was asked for
    answered(cache, 0, 0x01070100, 16, 16);    // read anew
    EXPECT_EQ(cache.getCount(0), 0u);
    answered(cache, 0, 0x02010100, 32, 8); // a list shorter than the room: its own length
    answered(cache, 0, 0x01020100, 64, 64);
    answered(cache, 0, 0x01020100, 64, 64); // the same record once
    EXPECT_EQ(cache.getCount(0), 2u);
}

TEST(RecordCache, ChangesDropTheControllersCopiesAndDriveReadsKeepThem) {
    RecordCache cache;
    answered(cache, 0, 0x01010000, 2384, 2384, 0, 1);
    answered(cache, 1, 0x01010000, 2384, 2384, 0, 1);
    answered(cache, 0, 0x01070100, 16, 16);
    cache.noteOther(0, kFrameCmdPdScsi, kDirFromCtrl);
    cache.noteOther(0, kFrameCmdNvme, kDirFromCtrl);
    EXPECT_EQ(cache.getCount(0), 1u);
    cache.noteOther(0, kFrameCmdPdScsi, kDirNone); // e.g. a start-stop unit
    EXPECT_EQ(cache.getCount(0), 0u);
    EXPECT_EQ(cache.getCount(1), 1u);
    answered(cache, 0, 0x01010000, 2384, 2384, 0, 1);
    cache.noteOther(0, kFrameCmdSmp, kDirFromCtrl);
    EXPECT_EQ(cache.getCount(0), 0u);
    uint8_t properties[64] = {};
    QV_DCMD_INPUT_S write = input(0x01020200, 64, properties, 0, kDirToCtrl);
    cache.noteDcmd(1, write, 64, 3); // a properties write, however it ended
    EXPECT_EQ(cache.getCount(1), 0u);
}

} // namespace
