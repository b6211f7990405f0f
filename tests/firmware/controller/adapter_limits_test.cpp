// RAID-level limits and virtual-drive defaults from the controller
// information and the manufacturing defaults.
#include <gtest/gtest.h>

#include "firmware/controller/AdapterDataQmx.h"
#include "tests/firmware/controller/FakeFirmware.h"
#include "transport/DcmdOpcodes.h"

using fwtest::FakeController;
using fwtest::FakeFirmware;
using fwtest::RecordBytes;

namespace {

// The members are built in the order they are declared and destroyed in reverse. The adapter holds
// a pointer to the controller, and the controller one to the firmware, so this order must stay.
struct Fixture {
    Fixture() : controller(&firmware), adapter(&controller, nullptr) {}
    FakeFirmware firmware;
    FakeController controller;
    AdapterDataQmx adapter;
};

// Takes over the list and deletes it, so a list may be passed here once and the caller's pointer
// is dead until a getter sets it again. A null list gives an empty vector.
std::vector<uint8_t> codes(ArrayList<uint8_t>* list) {
    std::vector<uint8_t> out;
    for (uint16_t i = 0; list && i < list->getCount(); ++i)
        out.push_back(list->get(i));
    delete list;
    return out;
}

// Packs one limits entry: the minimum in the low 4 bits, the maximum in the 12 bits above.
// counts(3, 31) is 3 + 31 * 16 = 0x1F3. A minimum above 15 would lose its high bits.
uint16_t counts(unsigned minimum, unsigned maximum) {
    return static_cast<uint16_t>((minimum & 0xF) | (maximum << 4));
}

// Drive counts per level: entries 0x760.. as (min, max), maxArms 32, maxSpans 8.
RecordBytes limitsRecord() {
    RecordBytes info(2384);
    info.set(0x53C, 32).set(0x53D, 8).set(0x53F, 64);
    // Some maxima differ on purpose, so that a result reveals its entry: 31 occurs only in the
    // fourth and 30 only in the ninth. The last one, 240, is 30 for each of 8 spans.
    const uint16_t entries[10] = {counts(1, 32), counts(2, 2), counts(3, 32), counts(3, 31), counts(3, 32),
                                  counts(4, 0),  counts(6, 0), counts(7, 0),  counts(3, 30), counts(0, 240)};
    for (unsigned i = 0; i < 10; ++i)
        info.u16(0x760 + 2 * i, entries[i]);
    return info;
}

// Each row gives a level, an OEM id and the prl11 bit with the expected status and count for both
// getters. OEM id 2 raises the minimum of level 6 from 3 to 4. Level 7 is unknown, so both calls
// must fail with all bits set and leave 99 in the output.
TEST(Limits, DrivesPerSpanByLevelAndOemId) {
    struct Case {
        uint8_t level;
        uint8_t oemId;
        bool prl11;
        uint32_t minStatus;
        uint8_t minimum;
        uint32_t maxStatus;
        uint8_t maximum;
    };
    const Case cases[] = {
        {0, 0, false, 0, 1, 0, 32},  {36, 0, false, 0, 1, 0, 32},
        {1, 0, false, 0, 2, 0, 2},   {1, 0, true, 0, 2, 0, 30},
        {5, 0, false, 0, 3, 0, 32},  {17, 0, false, 0, 3, 0, 31},
        {6, 0, false, 0, 3, 0, 32},  {6, 2, false, 0, 4, 0, 32},
        {32, 0, false, 0, 2, 0, 32}, {32, 2, true, 0, 2, 0, 30},
        {33, 0, false, 0, 3, 0, 32}, {34, 2, false, 0, 4, 0, 32},
        {35, 0, false, 0, 3, 0, 30}, {7, 0, false, 0xFFFFFFFF, 99, 0xFFFFFFFF, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << int(c.level) << " oem " << int(c.oemId));
        // A new adapter for each row, because an adapter keeps the controller information it has
        // read and would go on using the previous row's record.
        Fixture f;
        RecordBytes info = limitsRecord();
        if (c.prl11)
            info.bit(0x5DD, 2);
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
        f.firmware.answer(HX_DCMD_CTRL_OEM_INFO_GET, RecordBytes(24).set(0, c.oemId));
        // 99 is no valid answer here, so it shows whether a failing call left the output alone.
        uint8_t minimum = 99, maximum = 99;
        EXPECT_EQ(f.adapter.getMinPdPerSpan(&minimum, c.level), c.minStatus);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(f.adapter.getMaxPdPerSpan(&maximum, c.level), c.maxStatus);
        EXPECT_EQ(maximum, c.maximum);
    }
    // No spans reported: the level-32 rule has no answer instead of dividing by zero.
    Fixture f;
    RecordBytes info = limitsRecord();
    // Overrides the 8 spans that limitsRecord has put at 0x53D, which leaves zero as the divisor.
    info.set(0x53D, 0).bit(0x5DD, 3);
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
    f.firmware.answer(HX_DCMD_CTRL_OEM_INFO_GET, RecordBytes(24).set(0, 2));
    uint8_t maximum = 99;
    EXPECT_EQ(f.adapter.getMaxPdPerSpan(&maximum, 32), 0xFFFFFFFFu);
    EXPECT_EQ(maximum, 99);
}

TEST(Limits, SpansLevelsAndStripeSizes) {
    Fixture f;
    RecordBytes info = limitsRecord();
    info.set(0x5DC, 0xFF).bit(0x5DD, 1).set(0x5E8, 4).set(0x5E9, 8).bit(0x7A6, 4);
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
    ArrayList<uint8_t>* list = nullptr;
    ASSERT_EQ(f.adapter.getSupportedRaidLevels(&list), 0u);
    // The comparison includes the order of the codes, not only their presence. Code 36 is missing
    // here although all bits of 0x5DC are set.
    EXPECT_EQ(codes(list), std::vector<uint8_t>({0, 1, 5, 6, 32, 33, 34})); // RAID 00 disabled
    ASSERT_EQ(f.adapter.getValidStrpSzLst(&list), 0u);
    // The list runs from the smallest code at 0x5E8 to the largest at 0x5E9, both ends included: 4
    // to 8 gives five entries.
    EXPECT_EQ(codes(list), std::vector<uint8_t>({4, 5, 6, 7, 8}));
    uint8_t count = 0;
    EXPECT_EQ(f.adapter.getMaxSpanCount(&count, 1), 0u);
    EXPECT_EQ(count, 8); // uneven spans: RAID 1 spans too
    EXPECT_EQ(f.adapter.getMaxSpanCount(&count, 5), 0u);
    // Level 5 does not span, so the 8 spans of the record do not apply to it.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(f.adapter.getMinSpanCount(&count, 36), 0u);
    // Level 36 is a spanned level and needs at least two spans.
    EXPECT_EQ(count, 2);

    Fixture g;
    // Bits 0 and 5 alone, with the bytes at 0x5DD and 0x7A6 left at zero. Two bits give three
    // codes, as level 36 now follows level 0 in the list.
    g.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384).set(0x5DC, 0x21));
    ASSERT_EQ(g.adapter.getSupportedRaidLevels(&list), 0u);
    EXPECT_EQ(codes(list), std::vector<uint8_t>({0, 36, 32}));
}

TEST(Limits, DefaultPoliciesOfNewVirtualDrives) {
    struct Case {
        uint8_t readPolicy;
        uint32_t status;
        uint8_t value;
    };
    // Stored 0 is reported as 2, and stored 1 and 2 both as 0. An unknown value such as 7 fails,
    // yet unlike the limit getters this one still hands the raw 7 to the caller, so the status
    // must be checked before the value is used.
    const Case cases[] = {{0, 0, 2}, {1, 0, 0}, {2, 0, 0}, {7, 0xFFFFFFFF, 7}};
    for (const Case& c : cases) {
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_MFC_DEFAULTS_GET, RecordBytes(76).set(0x0D, c.readPolicy));
        uint8_t value = 99;
        EXPECT_EQ(f.adapter.getDefaultRdPolicy(&value), c.status);
        EXPECT_EQ(value, c.value);
    }
    Fixture f;
    // One record serves all the getters below. The read policy at 0x0D stays 0, which is reported
    // as 2.
    f.firmware.answer(
        HX_DCMD_CTRL_MFC_DEFAULTS_GET,
        RecordBytes(76).set(0x0A, 7).set(0x0C, 2).set(0x0F, 1).set(0x31, 2).set(0x32, 5).set(0x37, 0));
    f.firmware.answer(HX_DCMD_CTRL_OEM_INFO_GET, RecordBytes(24).set(0, 7));
    uint8_t value = 99;
    EXPECT_EQ(f.adapter.getDefaultStrpSz(&value), 0u);
    EXPECT_EQ(value, 7); // 64 KB stripes
    EXPECT_EQ(f.adapter.getDefaultWrPolicy(&value), 0u);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(f.adapter.getDefaultCachePolicy(&value), 0u);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(f.adapter.getDiskCertificationPolicy(&value), 0u);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(f.adapter.isTreatR1EAsR10(&value), 0u);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(f.adapter.isPowerSavingsSupported(&value), 0u);
    EXPECT_EQ(value, 0); // only 0xFF means disabled
    EXPECT_EQ(f.adapter.getDefaultDiskCachePolicy(&value), 0u);
    EXPECT_EQ(value, 2);
    ArrayList<uint8_t>* list = nullptr;
    ASSERT_EQ(f.adapter.getValidRdPolicyLst(&list), 0u);
    // The default policy, 2, comes first and the other one follows.
    EXPECT_EQ(codes(list), std::vector<uint8_t>({2, 0}));
}

} // namespace
