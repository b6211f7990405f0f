// The controller data object's record cache and write-back protocols, against
// an in-process controller whose answers and received commands the tests see.
#include <gtest/gtest.h>

#include "firmware/controller/AdapterDataQmx.h"
#include "tests/firmware/controller/FakeFirmware.h"
#include "transport/DcmdOpcodes.h"
#include "transport/ReadLengths.h"

using fwtest::FakeController;
using fwtest::FakeFirmware;
using fwtest::RecordBytes;

namespace {

// The tests call the adapter directly and look at three things: the returned status, whether the
// output was touched, and how many commands the fake firmware received. The members must stay in
// this order, since each one is built on a pointer to the one before it.
class AdapterRecords : public ::testing::Test {
protected:
    AdapterRecords() : controller(&firmware), adapter(&controller, nullptr) {}
    FakeFirmware firmware;
    FakeController controller;
    AdapterDataQmx adapter;
};

// A failed load must leave no trace: the firmware's status comes back unchanged, the output keeps
// its 99 and no record is held, so the next getter asks again.
TEST_F(AdapterRecords, ARecordIsReadOnceAndAFailedReadIsNotKept) {
    firmware.fail(HX_DCMD_CTRL_GET_PROPERTIES, 0x2D);
    uint8_t rate = 99;
    EXPECT_EQ(adapter.getRebuildRate(&rate), 0x2Du);
    EXPECT_EQ(rate, 99);
    EXPECT_EQ(adapter.ctlrPropRecord(), nullptr);

    // The rebuild rate is byte 8 and the patrol read rate byte 9 of the same record, so one good
    // read must satisfy both getters.
    firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, RecordBytes(64).set(8, 40).set(9, 25));
    EXPECT_EQ(adapter.getRebuildRate(&rate), 0u);
    uint8_t patrol = 0;
    EXPECT_EQ(adapter.getpatrolReadRate(&patrol), 0u);
    EXPECT_EQ(rate, 40);
    EXPECT_EQ(patrol, 25);
    // The failed read, then one read for both getters.
    EXPECT_EQ(firmware.count(HX_DCMD_CTRL_GET_PROPERTIES), 2u);
}

TEST_F(AdapterRecords, AShortAnswerIsAFailureAndLeavesNothingBehind) {
    // 100 of the 2384 bytes come back: the getter fails as the short read
    // does and nothing is held.
    firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(100).text(0x10, "x"));
    uint16_t count = 7;
    EXPECT_EQ(adapter.getVdCount(&count), static_cast<uint32_t>(kStatusShortRead));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(adapter.ctrlInfoRecord(), nullptr);
    // This call and the next return the answer itself and have no status to report, so each falls
    // back to its own default when the read fails: 1 here, 0 for the next.
    EXPECT_EQ(adapter.isNCQSupported(), 1u); // true when unreadable
    EXPECT_EQ(adapter.isLDHideSupported(), 0u);

    firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384).u16(0x5C0, 3));
    EXPECT_EQ(adapter.getVdCount(&count), 0u);
    EXPECT_EQ(count, 3);
    // Three reads that came back short, one for each of the calls above that needed the record,
    // and then the good one. Nothing was held in between, so each call had to try again.
    EXPECT_EQ(firmware.count(HX_DCMD_CTRL_GET_INFO), 4u);
}

// A list read into its whole record is whole at its header and count times
// its entry: 16 PHYs in 8 + 16 x 16 of the record's 392 bytes.
TEST_F(AdapterRecords, AListAtItsRealSizeIsWhole) {
    // One byte less than the 264 that a count of 16 needs, so the last entry is cut and the read
    // counts as short. The next answer has exactly 264 bytes and is accepted, although it is still
    // smaller than the full record.
    firmware.answer(HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, RecordBytes(263).u32(0, 16));
    uint32_t phys = 0;
    EXPECT_EQ(adapter.getPhyCount(&phys), static_cast<uint32_t>(kStatusShortRead));
    firmware.answer(HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, RecordBytes(264).u32(0, 16));
    EXPECT_EQ(adapter.getPhyCount(&phys), 0u);
    EXPECT_EQ(phys, 16u);
}

// The length sent with each command must be the size of that record, so that the controller never
// gets a length meant for another one.
TEST_F(AdapterRecords, RecordsAreReadIntoBuffersOfTheirOwnSize) {
    firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384));
    firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, RecordBytes(64));
    firmware.answer(HX_DCMD_CTRL_MFC_DEFAULTS_GET, RecordBytes(76));
    firmware.answer(HX_DCMD_CTRL_BIOS_DATA_GET, RecordBytes(64));
    ASSERT_EQ(adapter.getCtlrInfo(), 0u);
    ASSERT_EQ(adapter.getHxCtlrProp(), 0u);
    ASSERT_EQ(adapter.getMFCdata(), 0u);
    ASSERT_EQ(adapter.getBIOSData(), 0u);
    const uint32_t expected[][2] = {{HX_DCMD_CTRL_GET_INFO, 2384},
                                    {HX_DCMD_CTRL_GET_PROPERTIES, 64},
                                    {HX_DCMD_CTRL_MFC_DEFAULTS_GET, 76},
                                    {HX_DCMD_CTRL_BIOS_DATA_GET, 64}};
    for (const auto& row : expected) {
        const fwtest::SentCommand* sent = firmware.last(row[0]);
        // Stops here if the command was never sent, since the next line reads through the pointer.
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->length, row[1]) << std::hex << row[0];
    }
}

TEST_F(AdapterRecords, APropertySetterWritesTheRecordBackOnceAtTheEnd) {
    // The bytes at 0x25 and 0x3F are markers that no setter in this test touches. They must come
    // back in the write exactly as they were read.
    RecordBytes read(64);
    read.u16(0, 12).set(8, 30).set(0x20, 0xA6).set(0x25, 0x5A).set(0x3F, 0x77);
    firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, read);
    firmware.answer(HX_DCMD_CTRL_SET_PROPERTIES, {});
    EXPECT_EQ(adapter.endCtlrPropUpdate(), 0u); // nothing changed: nothing sent
    // Begin loads the record, and the two setters then work on that same copy. This is why the
    // test ends with a single read.
    EXPECT_EQ(adapter.beginCtlrPropUpdate(), 0u);
    uint8_t rate = 55;
    uint32_t copyback = 3;
    EXPECT_EQ(adapter.setRebuildRate(&rate), 0u);
    EXPECT_EQ(adapter.setCopyBackState(&copyback), 0u);
    EXPECT_EQ(firmware.count(HX_DCMD_CTRL_SET_PROPERTIES), 0u); // setters send nothing
    EXPECT_EQ(adapter.endCtlrPropUpdate(), 0u);
    EXPECT_EQ(adapter.endCtlrPropUpdate(), 0u);
    // Two setters and three calls to end produce one write. The first end comes before any change
    // and the last after the change was already sent.
    ASSERT_EQ(firmware.count(HX_DCMD_CTRL_SET_PROPERTIES), 1u);
    // Starts from the bytes that were read and applies only the two changes, so any other
    // difference in the write fails the comparison.
    std::vector<uint8_t> expected = read.bytes;
    expected[8] = 55;
    expected[0x20] = 0xA7; // bit 0 from the argument 3, bits 1-7 kept
    EXPECT_EQ(firmware.last(HX_DCMD_CTRL_SET_PROPERTIES)->data, expected);
    EXPECT_EQ(firmware.count(HX_DCMD_CTRL_GET_PROPERTIES), 1u);
}

// Without a record there is nothing to change, so the setter passes on the read's status 4 and
// marks nothing as changed. End then has nothing to write and reports success.
TEST_F(AdapterRecords, ASetterWhoseReadFailsChangesNothingAndNothingIsWritten) {
    firmware.fail(HX_DCMD_CTRL_GET_PROPERTIES, 4);
    uint8_t rate = 55;
    EXPECT_EQ(adapter.setRebuildRate(&rate), 4u);
    EXPECT_EQ(adapter.endCtlrPropUpdate(), 0u);
    EXPECT_EQ(firmware.count(HX_DCMD_CTRL_SET_PROPERTIES), 0u);
}

// After a failed write the object still answers with the new value of 45 while the firmware never
// accepted it. Calling end again does not repeat the write, because the change mark is cleared
// even on failure. Another setter call is needed before end sends anything.
TEST_F(AdapterRecords, TheWrittenRecordKeepsItsChangesWhenTheWriteFails) {
    firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, RecordBytes(64));
    firmware.fail(HX_DCMD_CTRL_SET_PROPERTIES, 0x0D);
    EXPECT_EQ(adapter.setSpinDownTime(45), 0u);
    EXPECT_EQ(adapter.endCtlrPropUpdate(), 0x0Du);
    uint16_t minutes = 0;
    EXPECT_EQ(adapter.getSpinDownTime(&minutes), 0u);
    EXPECT_EQ(minutes, 45);
    EXPECT_EQ(adapter.endCtlrPropUpdate(), 0u); // the flag was cleared
    EXPECT_EQ(firmware.count(HX_DCMD_CTRL_SET_PROPERTIES), 1u);
}

TEST_F(AdapterRecords, TheBiosWriteCarriesAChecksumThatMakesTheSumZero) {
    // The test bytes are chosen so that their sum is not zero. With the exposure of 7 they add up
    // to 255 + 255 + 1 + 156 + 238 + 7 = 912, which is 144 modulo 256, so the record passes only
    // if the checksum is worked out before the write.
    firmware.answer(HX_DCMD_CTRL_BIOS_DATA_GET,
                    RecordBytes(64).u16(0, 0xFFFF).set(3, 1).set(0x20, 0x9C).set(0x3F, 0xEE));
    firmware.answer(HX_DCMD_CTRL_BIOS_DATA_SET, {});
    // As with the properties, an end without a change sends nothing, not even a corrected
    // checksum.
    EXPECT_EQ(adapter.endBIOSDataUpdate(), 0u);
    EXPECT_EQ(firmware.count(HX_DCMD_CTRL_BIOS_DATA_SET), 0u);
    EXPECT_EQ(adapter.beginBIOSDataUpdate(), 0u);
    EXPECT_EQ(adapter.setbiosDeviceExposure(7), 0u);
    EXPECT_EQ(adapter.endBIOSDataUpdate(), 0u);
    const fwtest::SentCommand* sent = firmware.last(HX_DCMD_CTRL_BIOS_DATA_SET);
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ(sent->data.size(), 64u);
    // An 8-bit sum wraps by itself, so the total is already modulo 256.
    uint8_t sum = 0;
    for (uint8_t byte : sent->data)
        sum = static_cast<uint8_t>(sum + byte);
    EXPECT_EQ(sum, 0);
    // The exposure is byte 6 of the record.
    EXPECT_EQ(sent->data[6], 7);
    EXPECT_EQ(sent->data[0x20], 0x9C);
}

TEST_F(AdapterRecords, AnObjectThatLoadedNothingSendsNothing) {
    { AdapterDataQmx unused(&controller, nullptr); }
    EXPECT_TRUE(firmware.sent().empty());
}

// With no controller to ask, the loads of the properties, the BIOS data and the OEM record all
// fail with all bits set, and the outputs stay as they were.
TEST_F(AdapterRecords, WithoutAProviderEveryLoadFails) {
    AdapterDataQmx orphan(nullptr, nullptr);
    uint8_t value = 9;
    EXPECT_EQ(orphan.getRebuildRate(&value), 0xFFFFFFFFu);
    EXPECT_EQ(orphan.getbiosStatus(&value), 0xFFFFFFFFu);
    EXPECT_EQ(value, 9);
    uint32_t oem = 5;
    EXPECT_EQ(orphan.getOem(&oem), 0xFFFFFFFFu);
    EXPECT_EQ(oem, 5u);
}

} // namespace
