#include <gtest/gtest.h>

#include "firmware/config/ElementData.h"
#include "firmware/config/ElementIds.h"
#include "firmware/records/HxConfigData.h"

namespace {

class OtherVdId : public VdId {
public:
    explicit OtherVdId(uint8_t id) : VdId(id) {}
    uint16_t getTargetId() override { return getId(); }
    uint32_t isEqual(VdId*) override { return 0; }
};

TEST(VdIdQmx, EqualityByTargetIdOnly) {
    VdIdQmx first(255, 7, 1);
    VdIdQmx sameTarget(255, 7, 99);
    VdIdQmx otherTarget(255, 8, 1);
    OtherVdId otherKind(7);
    EXPECT_EQ(1u, first.isEqual(&sameTarget));
    EXPECT_EQ(0u, first.isEqual(&otherTarget));
    EXPECT_EQ(0u, first.isEqual(&otherKind));
    EXPECT_EQ(0u, first.isEqual(nullptr));
    // Target ids beyond 8 bits still compare in full.
    VdIdQmx wide(255, 300, 0);
    VdIdQmx narrow(255, 44, 0);
    EXPECT_EQ(0u, wide.isEqual(&narrow));
}

TEST(VdIdQmx, TargetIdKeepsSixteenBitsAndBaseKeepsEight) {
    VdIdQmx id(255, 1, VdIdQmx::kSeqNumUnassigned);
    EXPECT_EQ(1, id.getId());
    id.setTargetId(300);
    EXPECT_EQ(300, id.getTargetId());
    EXPECT_EQ(44, id.getId());
    id.setSeqNum(12);
    EXPECT_EQ(12, id.getSeqNum());
    VdIdQmx constructed(0, 0x1FF, 3);
    EXPECT_EQ(0xFF, constructed.getId());
    EXPECT_EQ(0x1FF, constructed.getTargetId());
}

TEST(PdIdQmx, KeepsItsFields) {
    PdIdQmx id(2, 7, 0x1234, 0xFC);
    EXPECT_EQ(2, id.getEnclIndex());
    EXPECT_EQ(7, id.getSlotNumber());
    EXPECT_EQ(0x1234, id.getDeviceId());
    EXPECT_EQ(0xFC, id.getEnclDeviceId());
    ArrayIdQmx array(0x321);
    EXPECT_EQ(0x321, array.getArrayRef());
}

TEST(ArrayDataQmx, ExtendedRecordIsPresentButNotResized) {
    HX_ARRAY_EXT ext = {};
    ext.size = 1000;
    ext.arrayRef = 7;
    ArrayDataQmx data(nullptr, new ArrayIdQmx(7));
    data.setSecondData(&ext);
    uint8_t missing = 1;
    EXPECT_EQ(0u, data.isMissing(&missing));
    EXPECT_EQ(0, missing);
    uint64_t size = 5;
    uint16_t ref = 0;
    EXPECT_EQ(0u, data.getSize(&size));
    EXPECT_EQ(1000u, size);
    EXPECT_EQ(0u, data.getArrayRef(&ref));
    EXPECT_EQ(7, ref);
    EXPECT_EQ(static_cast<uint32_t>(-1), data.expandArray(2000));
    EXPECT_EQ(1000u, ext.size);
}

TEST(ArrayDataQmx, NoRecordIsMissing) {
    ArrayDataQmx data(nullptr, nullptr);
    uint8_t missing = 0;
    uint64_t size = 5;
    uint16_t ref = 9;
    EXPECT_EQ(0u, data.isMissing(&missing));
    EXPECT_EQ(1, missing);
    EXPECT_EQ(static_cast<uint32_t>(-1), data.getSize(&size));
    EXPECT_EQ(static_cast<uint32_t>(-1), data.getArrayRef(&ref));
    EXPECT_EQ(5u, size);
    EXPECT_EQ(9, ref);
}

TEST(ArrayDataQmx, ReadsItsRecord) {
    HX_ARRAY array = {};
    array.size = 0x123456789ULL;
    array.arrayRef = 3;
    ArrayDataQmx data(nullptr, new ArrayIdQmx(3));
    data.setArray(&array);
    uint8_t missing = 1;
    uint64_t size = 0;
    uint16_t ref = 0;
    EXPECT_EQ(0u, data.isMissing(&missing));
    EXPECT_EQ(0, missing);
    EXPECT_EQ(0u, data.getSize(&size));
    EXPECT_EQ(0x123456789ULL, size);
    EXPECT_EQ(0u, data.getArrayRef(&ref));
    EXPECT_EQ(3, ref);
}

TEST(SpareDataQmx, FlagBits) {
    struct Case {
        uint8_t flags;
        uint8_t affinity;
        uint8_t revertible;
    } cases[] = {{0x06, 1, 1}, {0x01, 0, 0}, {0x02, 0, 1}, {0x04, 1, 0}, {0xF9, 0, 0}};
    for (const Case& c : cases) {
        HX_SPARE record = {};
        record.flags = c.flags;
        SpareDataQmx data(nullptr, nullptr);
        uint8_t affinity = 9;
        uint8_t revertible = 9;
        EXPECT_EQ(static_cast<uint32_t>(-1), data.isEnclAffinity(&affinity));
        data.setSpare(&record);
        EXPECT_EQ(0u, data.isEnclAffinity(&affinity));
        EXPECT_EQ(0u, data.isRevertible(&revertible));
        EXPECT_EQ(c.affinity, affinity) << int(c.flags);
        EXPECT_EQ(c.revertible, revertible) << int(c.flags);
    }
}

TEST(SpanDataQmx, ReadsEntryOrFails) {
    HX_SPAN span = {};
    span.startBlock = 2048;
    span.numBlocks = 1ULL << 33;
    SpanDataQmx data(nullptr, nullptr);
    uint64_t value = 0;
    EXPECT_EQ(static_cast<uint32_t>(-1), data.getStartBlock(&value));
    EXPECT_EQ(static_cast<uint32_t>(-1), data.getNumBlocks(&value));
    data.setSpan(&span);
    EXPECT_EQ(0u, data.getStartBlock(&value));
    EXPECT_EQ(2048u, value);
    EXPECT_EQ(0u, data.getNumBlocks(&value));
    EXPECT_EQ(1ULL << 33, value);
}

} // namespace
