// The simulator's drive firmware download against pending entries the world
// writes itself: an entry that has taken as many segments as its count
// announced takes no more, whatever number its segments hold.
#include <gtest/gtest.h>

#include <vector>

#include "sim/Passthru.h"
#include "sim/World.h"

namespace {

using sim::Json;

// Each of the four runs builds a fresh default world, sends one SCSI command for device 8 through
// answerPassthru and expects a return of 46 with SCSI status 2 (CHECK CONDITION). The world must
// then show the entry's segments unchanged and its status moved from 0 to 46.
TEST(DriveFirmware, AnEntryWithItsSegmentsTakenRefusesMore) {
    struct Case {
        const char* what;
        std::vector<uint8_t> cdb;
        size_t bytes;
    };
    // Both commands are WRITE BUFFER: mode 0x07 sends data, its length in bytes 6 to 8 (0x000200 =
    // 512, as in bytes), and mode 0x0F sends none.
    const Case cases[] = {
        {"a segment", {0x3B, 0x07, 0, 0, 0, 0, 0, 0x02, 0x00, 0}, 512},
        {"an activation", {0x3B, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        // The count is 1, so 1 is the exact limit. At ~0, adding one before comparing would wrap
        // to 0 and look like room.
        for (uint64_t segments : {uint64_t(1), ~uint64_t(0)}) {
            SCOPED_TRACE(std::string(c.what) + ", segments " + std::to_string(segments));
            sim::World world;
            world.root() = Json::parse(sim::World::defaultWorldText());
            Json& controller = world.root()["controllers"][0];
            controller["firmwareDownload"]["pending"] = Json::parse(
                R"([{"devices": [8], "count": 1, "size": 512, "received": 0, "complete": false, "status": 0}])");
            controller["firmwareDownload"]["pending"][0]["segments"] = segments;
            controller["drives"][0]["download"]["deferred"] = {{"size", 512}, {"digest", "0x1"}};
            sim::PassRequest request;
            request.kind = sim::PassKind::Scsi;
            request.target = 8;
            request.command = c.cdb;
            request.in.assign(c.bytes, 0xA5);
            std::vector<uint8_t> reply;
            sim::PassContext context{world, controller, request, reply};
            EXPECT_EQ(sim::answerPassthru(context), 46u);
            EXPECT_EQ(context.scsiStatus, 2);
            EXPECT_EQ(controller["firmwareDownload"]["pending"][0]["segments"], segments);
            EXPECT_EQ(controller["firmwareDownload"]["pending"][0]["status"], 46);
        }
    }
}

} // namespace
