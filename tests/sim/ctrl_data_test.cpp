// The simulator's setters of a controller's data on the default world: a
// value past the record field that reports it is refused and changes
// nothing; one at the field's end is kept, and the world stays one the
// check takes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/Dcmd.h"
#include "sim/World.h"
#include "sim/WorldCheck.h"

namespace {

using sim::Json;

class CtrlDataWrites : public ::testing::Test {
protected:
    void SetUp() override {
        world.reset(new sim::World);
        world->root() = Json::parse(sim::World::defaultWorldText());
    }
    Json& controller() { return world->root()["controllers"][0]; }

    uint32_t dcmd(uint32_t opcode, uint32_t mbox0 = 0) {
        sim::DcmdRequest request;
        request.opcode = opcode;
        request.mbox[0] = mbox0;
        std::vector<uint8_t> reply;
        sim::DcmdContext context{*world, controller(), request, reply};
        sim::DcmdHandler handler = sim::dcmdTable().find(opcode);
        EXPECT_NE(handler, nullptr) << std::hex << opcode;
        return handler ? handler(context) : 0xFFFF;
    }
    void expectTaken() {
        std::string error;
        EXPECT_TRUE(sim::checkWorldContent("", world->root(), &error)) << error;
    }

    std::unique_ptr<sim::World> world;
};

// The DPM state and the requested personality come back in a byte.
TEST_F(CtrlDataWrites, ASetPastItsFieldsByteIsRefused) {
    const struct {
        const char* name;
        uint32_t opcode;
        uint32_t last; // the mailbox of the largest value the byte holds
        uint32_t past;
        const char* at;
    } cases[] = {
        {"dpm state", 0x0A030000, 0xFF, 0x100, "/settings/dpm/state"},
        {"personality", 0x011C0200, 0x000500FF, 0x00050100, "/settings/personality/requested"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Json before = world->root();
        EXPECT_EQ(dcmd(c.opcode, c.past), 0x03u);
        EXPECT_FALSE(world->isChanged());
        EXPECT_TRUE(world->root() == before) << "the world changed";

        EXPECT_EQ(dcmd(c.opcode, c.last), 0u);
        EXPECT_EQ(controller()[Json::json_pointer(c.at)], 0xFF);
        expectTaken();
    }
}

// A triggered snapdump takes the lowest free id once the next one is past
// the header entry's byte; with all 256 held it is refused.
TEST_F(CtrlDataWrites, ASnapdumpTakesAnIdItsEntryHolds) {
    const uint32_t kTrigger = 0x01200600;
    Json& dumps = controller()["settings"]["snapdump"]["dumps"];
    dumps = Json::array();
    for (int id = 0; id < 256; ++id)
        dumps.push_back({{"id", id}, {"time", "2025-03-12 10:41:07"}, {"size", 16}});
    const Json before = world->root();
    EXPECT_EQ(dcmd(kTrigger), 0x03u);
    EXPECT_FALSE(world->isChanged());
    EXPECT_TRUE(world->root() == before) << "the world changed";

    dumps.erase(7);
    ASSERT_EQ(dcmd(kTrigger), 0u);
    EXPECT_EQ(dumps.back()["id"], 7);
    expectTaken();
}

} // namespace
