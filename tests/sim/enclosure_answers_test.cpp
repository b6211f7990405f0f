// The simulator's enclosure services pages and expander model, answered from
// the default world: the page bytes cut to the allocation length or the
// world's short answer, DISCOVER's fields, and the phy error log's function
// result.
#include <gtest/gtest.h>

#include <vector>

#include "sim/Passthru.h"
#include "sim/World.h"

namespace {

using sim::Json;

struct Answer {
    uint32_t status;
    uint8_t scsiStatus;
    std::vector<uint8_t> data;
};

class EnclosureAnswers : public ::testing::Test {
protected:
    void SetUp() override { world.root() = Json::parse(sim::World::defaultWorldText()); }
    Json& controller() { return world.root()["controllers"][0]; }
    Json& enclosure() { return controller()["enclosures"][0]; }

    Answer scsi(uint16_t target, std::vector<uint8_t> cdb) {
        sim::PassRequest request;
        request.kind = sim::PassKind::Scsi;
        request.target = target;
        request.command = cdb;
        return send(request);
    }
    Answer smp(uint64_t address, std::vector<uint8_t> frame) {
        sim::PassRequest request;
        request.kind = sim::PassKind::Smp;
        request.sasAddress = address;
        request.command = frame;
        return send(request);
    }
    Answer send(const sim::PassRequest& request) {
        std::vector<uint8_t> reply;
        sim::PassContext context{world, controller(), request, reply};
        uint32_t status = sim::answerPassthru(context);
        return {status, context.scsiStatus, reply};
    }

    sim::World world;
};

const uint64_t kExpander = 0x5001D4B0C1E2F300ull;

TEST_F(EnclosureAnswers, PagesKeepToTheAllocationLength) {
    Answer whole = scsi(252, {0x1C, 0x01, 0x01, 0x03, 0xF0, 0x00});
    ASSERT_EQ(0u, whole.status);
    ASSERT_EQ(76u, whole.data.size()); // the page as the world gives it
    EXPECT_EQ(0x01, whole.data[0]);
    Answer cut = scsi(252, {0x1C, 0x01, 0x02, 0x00, 0x0A, 0x00});
    EXPECT_EQ(10u, cut.data.size());
    EXPECT_EQ(0x02, cut.data[0]);

    enclosure()["ses"]["shortData"] = {{"2", 12}};
    EXPECT_EQ(12u, scsi(252, {0x1C, 0x01, 0x02, 0x08, 0x00, 0x00}).data.size());
    // A short answer of more bytes than the page holds cuts nothing, in every
    // build (a 32-bit one kept only the low 32 bits of it: none).
    enclosure()["ses"]["shortData"] = {{"2", 0x100000000ull}};
    EXPECT_EQ(120u, scsi(252, {0x1C, 0x01, 0x02, 0x08, 0x00, 0x00}).data.size());

    // Another page goes to the drive area's answer; a device without pages too.
    Answer other = scsi(252, {0x1C, 0x01, 0x0A, 0x00, 0x20, 0x00});
    ASSERT_FALSE(other.data.empty());
    EXPECT_EQ(0x0A, other.data[0]);
    enclosure().erase("ses");
    EXPECT_EQ(2, scsi(252, {0x1C, 0x01, 0x01, 0x03, 0xF0, 0x00}).scsiStatus);
}

TEST_F(EnclosureAnswers, ExpanderGeneralAndDiscover) {
    Answer general = smp(kExpander, {0x40, 0x00, 0x00, 0x00});
    ASSERT_GE(general.data.size(), 10u);
    EXPECT_EQ(0, general.data[2]);
    EXPECT_EQ(13, general.data[9]);

    Answer virtualPhy = smp(kExpander, {0x40, 0x10, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0});
    ASSERT_GE(virtualPhy.data.size(), 44u);
    EXPECT_EQ(0x10, virtualPhy.data[12]); // an end device
    EXPECT_EQ(0x08, virtualPhy.data[15]); // SSP target
    EXPECT_EQ(0x50, virtualPhy.data[24]); // the address, most significant byte first
    EXPECT_EQ(0x7D, virtualPhy.data[31]);
    EXPECT_EQ(0x80, virtualPhy.data[43] & 0x80);

    Answer back = smp(kExpander, {0x40, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(0x0E, back.data[14]); // SSP, STP and SMP initiator
    EXPECT_EQ(0, back.data[43] & 0x80);

    EXPECT_EQ(0x10, smp(kExpander, {0x40, 0x10, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0}).data[2]); // no such phy
    EXPECT_EQ(0x01, smp(0x1234, {0x40, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).data[2]);     // no such expander
}

TEST_F(EnclosureAnswers, PhyErrorLogOfTheExpanderAndItsFunctionResult) {
    Answer counted = smp(kExpander, {0x40, 0x11, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0});
    ASSERT_GE(counted.data.size(), 28u);
    EXPECT_EQ(0, counted.data[2]);
    EXPECT_EQ(2, counted.data[15]); // invalid dwords
    EXPECT_EQ(1, counted.data[19]); // running disparity

    enclosure()["phyErrors"][0]["functionResult"] = 1;
    Answer refused = smp(kExpander, {0x40, 0x11, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0});
    EXPECT_EQ(1, refused.data[2]);
}

} // namespace
