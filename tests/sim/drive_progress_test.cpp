// The simulator's drive progress record: every percent of the world reads back
// as itself through the whole part of value x 100 / 65535, in each
// operation's entry (copyback in the rebuild entry, erase and sanitize in the
// clear entry), with its seconds and its active or paused bit.
#include <gtest/gtest.h>

#include <cstring>

#include "firmware/records/HxPdProgress.h"
#include "sim/Dcmd.h"
#include "sim/World.h"

namespace {

using sim::Json;

TEST(DriveProgress, PercentsReadBackAsTheWorldGivesThem) {
    sim::World world;
    world.root() = Json::parse(sim::World::defaultWorldText());
    Json& controller = world.root()["controllers"][0];
    Json& drive = controller["drives"][0];
    const uint16_t deviceId = drive["deviceId"].get<uint16_t>();
    struct Case {
        const char* operation;
        uint8_t bit;
        size_t entry;
        bool paused;
    };
    const Case cases[] = {
        {"rebuild", HX_PD_PROGRESS_REBUILD, offsetof(HX_PD_PROGRESS, rebuild), false},
        {"copyback", HX_PD_PROGRESS_COPYBACK, offsetof(HX_PD_PROGRESS, rebuild), true},
        {"patrol", HX_PD_PROGRESS_PATROL, offsetof(HX_PD_PROGRESS, patrol), false},
        {"clear", HX_PD_PROGRESS_CLEAR, offsetof(HX_PD_PROGRESS, clear), false},
        {"erase", HX_PD_PROGRESS_ERASE, offsetof(HX_PD_PROGRESS, clear), true},
        {"sanitize", HX_PD_PROGRESS_SANITIZE, offsetof(HX_PD_PROGRESS, clear), false},
    };
    sim::DcmdHandler handler = sim::dcmdTable().find(0x02060000);
    ASSERT_NE(handler, nullptr);
    for (const Case& c : cases) {
        for (unsigned percent = 0; percent <= 100; ++percent) {
            drive["progress"] = {
                {c.operation, {{"percent", percent}, {"seconds", 600}, {"paused", c.paused}}}};
            sim::DcmdRequest request;
            request.opcode = 0x02060000;
            request.mbox[0] = deviceId;
            std::vector<uint8_t> reply;
            sim::DcmdContext context{world, controller, request, reply};
            ASSERT_EQ(handler(context), 0u) << c.operation;
            ASSERT_EQ(reply.size(), HX_PD_PROGRESS_SIZE);
            HX_PD_PROGRESS record;
            memcpy(&record, reply.data(), sizeof(record));
            HX_PROGRESS entry;
            memcpy(&entry, reply.data() + c.entry, sizeof(entry));
            EXPECT_EQ(entry.progress * 100u / 65535u, percent) << c.operation;
            EXPECT_EQ(entry.elapsedSeconds, 600) << c.operation;
            EXPECT_EQ(c.paused ? record.paused : record.active, c.bit) << c.operation;
            EXPECT_EQ(c.paused ? record.active : record.paused, 0u) << c.operation;
        }
    }
}

// The drive's progressStep moves a running operation on after each read, to
// 100 % at most: a step as large as its 64 bits hold too (the sum wrapped
// past 2^64 and the operation went back).
TEST(DriveProgress, AStepEndsAtAHundredPercent) {
    sim::World world;
    world.root() = Json::parse(sim::World::defaultWorldText());
    Json& controller = world.root()["controllers"][0];
    Json& drive = controller["drives"][4]; // rebuilding at 37 %
    sim::DcmdHandler handler = sim::dcmdTable().find(0x02060000);
    ASSERT_NE(handler, nullptr);
    for (uint64_t step : {uint64_t(63), uint64_t(64), ~uint64_t(0)}) {
        drive["progress"]["rebuild"]["percent"] = 37;
        drive["progressStep"] = step;
        sim::DcmdRequest request;
        request.opcode = 0x02060000;
        request.mbox[0] = drive["deviceId"].get<uint16_t>();
        std::vector<uint8_t> reply;
        sim::DcmdContext context{world, controller, request, reply};
        ASSERT_EQ(handler(context), 0u);
        EXPECT_EQ(drive["progress"]["rebuild"]["percent"], 100) << step;
    }
}

} // namespace
