// The simulator's configuration changes: clear with and without force,
// virtual-drive delete with a stale sequence number, background operations
// whose progress moves only by the world's step, pauses and reports its time,
// the SSD-caching list and the automatic-configuration parameters, the size a
// new array takes from the configuration record, one handler per opcode, the
// names a foreign import and a mirror join give what they add, and numbers
// at the ends of their ranges read whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLdProgress.h"
#include "sim/Dcmd.h"
#include "sim/World.h"
#include "sim/WorldCheck.h"

namespace {

using sim::Json;

class ConfigWrite : public ::testing::Test {
protected:
    void SetUp() override { world.root() = Json::parse(sim::World::defaultWorldText()); }
    Json& controller() { return world.root()["controllers"][0]; }
    Json& cfg() { return controller()["config"]; }

    uint32_t dcmd(uint32_t opcode, uint32_t mbox0 = 0, uint32_t mbox1 = 0, std::vector<uint8_t> in = {}) {
        sim::DcmdRequest request;
        request.opcode = opcode;
        request.mbox[0] = mbox0;
        request.mbox[1] = mbox1;
        request.in = in;
        request.length = static_cast<uint32_t>(in.size());
        reply.clear();
        sim::DcmdContext context{world, controller(), request, reply};
        sim::DcmdHandler handler = sim::dcmdTable().find(opcode);
        EXPECT_NE(handler, nullptr);
        return handler ? handler(context) : 0xFFFF;
    }

    sim::World world;
    std::vector<uint8_t> reply;
};

TEST_F(ConfigWrite, ClearNeedsForceWhileAnSsdCacheHoldsData) {
    std::set<int> configured;
    for (const Json& array : cfg()["arrays"])
        for (const Json& drive : array["drives"])
            configured.insert(drive.get<int>());
    for (const Json& spare : cfg()["spares"])
        configured.insert(spare["deviceId"].get<int>());
    cfg()["virtualDrives"][1]["sscd"] = 1;
    EXPECT_EQ(dcmd(0x04030000, 0), 102u);
    EXPECT_EQ(cfg()["virtualDrives"].size(), 2u);
    EXPECT_FALSE(world.isChanged());
    EXPECT_EQ(dcmd(0x04030000, 1), 0u);
    EXPECT_TRUE(cfg()["virtualDrives"].empty());
    EXPECT_TRUE(cfg()["arrays"].empty());
    EXPECT_TRUE(cfg()["spares"].empty());
    // Every drive the configuration held is free again; the others keep their state.
    for (const Json& drive : controller()["drives"]) {
        if (configured.count(drive["deviceId"].get<int>())) {
            EXPECT_EQ(drive["state"], "unconfiguredGood") << drive["deviceId"];
        }
    }
    EXPECT_EQ(cfg()["seqNum"], 1);
}

TEST_F(ConfigWrite, DeleteChecksTheSequenceNumberAndFreesTheArray) {
    cfg()["virtualDrives"][0]["seqNum"] = 4;
    EXPECT_EQ(dcmd(0x03090000, 0x00030000), 103u); // stale: 3
    EXPECT_EQ(dcmd(0x03090000, 0x00040009), 12u);  // no target id 9
    EXPECT_EQ(cfg()["virtualDrives"].size(), 2u);
    EXPECT_EQ(dcmd(0x03090000, 0x00040000), 0u);
    ASSERT_EQ(cfg()["virtualDrives"].size(), 1u);
    ASSERT_EQ(cfg()["arrays"].size(), 1u);
    EXPECT_EQ(cfg()["arrays"][0]["ref"], 1);
    EXPECT_EQ(controller()["drives"][0]["state"], "unconfiguredGood");
    EXPECT_EQ(controller()["drives"][0]["seqNum"], 1);
}

TEST_F(ConfigWrite, ProgressMovesOnlyByTheWorldsStep) {
    ASSERT_EQ(dcmd(0x03050200, 0x00000001), 0u);     // the default world's check on target 1 stopped
    EXPECT_EQ(dcmd(0x03050100, 0x00000001), 0u);     // CC on target 1
    EXPECT_EQ(dcmd(0x03060100, 0x00000001, 1), 23u); // initialisation while CC runs
    auto progress = [&]() {
        EXPECT_EQ(dcmd(0x03080000, 1), 0u);
        uint16_t value = 0;
        memcpy(&value, reply.data() + 4, 2);
        return std::make_pair(reply[0], value);
    };
    EXPECT_EQ(progress(), std::make_pair(uint8_t(1), uint16_t(0)));
    EXPECT_EQ(progress(), std::make_pair(uint8_t(1), uint16_t(0))); // no step: it stays
    cfg()["progressStep"] = 60;
    EXPECT_EQ(progress(), std::make_pair(uint8_t(1), uint16_t(60 * 0xFFFF / 100)));
    EXPECT_EQ(progress(), std::make_pair(uint8_t(0), uint16_t(0))); // reached 100 %: done
    EXPECT_EQ(dcmd(0x03050200, 0x00000001), 5u);                    // nothing left to stop
}

TEST_F(ConfigWrite, SscdListAndAutomaticParameters) {
    std::vector<uint8_t> list(16, 0);
    list[0] = 12;
    list[4] = 1;
    list[11] = 1;
    EXPECT_EQ(dcmd(0x03100100, 1, 0, list), 0u);
    EXPECT_EQ(cfg()["sscTargetIds"], Json::parse("[1]"));
    list[11] = 9; // not a virtual drive
    EXPECT_EQ(dcmd(0x03100100, 255, 0, list), 12u);
    EXPECT_EQ(dcmd(0x03100200, 0), 0u); // target 0 is not in the list
    EXPECT_EQ(reply[4], 0);
    EXPECT_EQ(dcmd(0x03100200, 1), 0u);
    EXPECT_EQ(reply[4], 1);
    EXPECT_EQ(reply[11], 1);

    std::vector<uint8_t> params(16, 0);
    params[6] = 5;
    EXPECT_EQ(dcmd(0x04070100, 1, 0, params), 0u);
    EXPECT_EQ(cfg()["autoParams"]["current"], sim::toHex(params.data(), params.size()));
    EXPECT_FALSE(controller().contains("settings") && controller()["settings"].contains("autoConfig"));
    EXPECT_EQ(dcmd(0x04070100, 0), 0u);
    EXPECT_EQ(reply, params);
    EXPECT_EQ(dcmd(0x04070100, 3), 0u);
    EXPECT_EQ(reply, std::vector<uint8_t>(16, 0));
    cfg()["autoParams"]["supported"] = "FF 01";
    EXPECT_EQ(dcmd(0x04070100, 3), 0u);
    EXPECT_EQ(reply[0], 0xFF);
    EXPECT_EQ(reply[1], 0x01);
    EXPECT_EQ(reply.size(), 16u);
}

// A suspended consistency check is flagged in the paused word instead of the
// active one and stands still; its entry keeps the percent and the elapsed
// seconds of the world. Resume and stop undo it.
TEST_F(ConfigWrite, SuspendedOperationsArePausedAndReportTheirTime) {
    ASSERT_EQ(dcmd(0x03050200, 1), 0u);    // the default world's check on target 1 stopped
    EXPECT_EQ(dcmd(0x03120200, 1, 0), 5u); // nothing to suspend
    ASSERT_EQ(dcmd(0x03050100, 1), 0u);    // CC on target 1
    cfg()["progressStep"] = 5;
    Json& vd = cfg()["virtualDrives"][1]; // (the config object gains no member after this)
    vd["progress"]["cc"] = 10;
    vd["elapsed"] = {{"cc", 120}};
    auto read = [&]() {
        EXPECT_EQ(dcmd(0x03080000, 1), 0u);
        HX_LD_PROGRESS progress = {};
        EXPECT_EQ(reply.size(), sizeof(progress));
        memcpy(&progress, reply.data(), std::min(reply.size(), sizeof(progress)));
        return progress;
    };
    HX_LD_PROGRESS p = read();
    EXPECT_EQ(p.active, HX_LD_PROGRESS_CC);
    EXPECT_EQ(p.paused, 0u);
    EXPECT_EQ(p.cc.progress * 100 / 65535, 15);
    EXPECT_EQ(p.cc.elapsedSeconds, 120);

    ASSERT_EQ(dcmd(0x03120200, 1, 0), 0u); // suspend
    EXPECT_EQ(vd["paused"], Json::parse(R"(["cc"])"));
    for (int i = 0; i < 2; ++i) {
        p = read();
        EXPECT_EQ(p.active, 0u);
        EXPECT_EQ(p.paused, HX_LD_PROGRESS_CC);
        EXPECT_EQ(p.cc.progress * 100 / 65535, 15) << "a paused check stands still";
        EXPECT_EQ(p.cc.elapsedSeconds, 120);
    }
    ASSERT_EQ(dcmd(0x03120200, 1, 1), 0u); // resume
    p = read();
    EXPECT_EQ(p.active, HX_LD_PROGRESS_CC);
    EXPECT_EQ(p.paused, 0u);
    EXPECT_EQ(p.cc.progress * 100 / 65535, 20);

    ASSERT_EQ(dcmd(0x03120200, 1, 0), 0u);
    ASSERT_EQ(dcmd(0x03050200, 1), 0u); // stop forgets all of it
    EXPECT_EQ(vd["operations"], Json::array());
    EXPECT_EQ(vd["paused"], Json::array());
    EXPECT_FALSE(vd["progress"].contains("cc"));
    EXPECT_FALSE(vd["elapsed"].contains("cc"));
    p = read();
    EXPECT_EQ(p.active | p.paused, 0u);
}

// Every percent of the world reads back as itself, whatever operation and
// entry: erase reports in the consistency check's entry, the others in their
// own, recon paused by the world.
TEST_F(ConfigWrite, ProgressPercentsReadBackAsTheWorldGivesThem) {
    Json& vd = cfg()["virtualDrives"][0];
    struct Case {
        const char* operation;
        uint32_t bit;
        size_t entry;
        bool paused;
    };
    const Case cases[] = {
        {"cc", HX_LD_PROGRESS_CC, offsetof(HX_LD_PROGRESS, cc), false},
        {"bgi", HX_LD_PROGRESS_BGI, offsetof(HX_LD_PROGRESS, bgi), false},
        {"fgi", HX_LD_PROGRESS_FGI, offsetof(HX_LD_PROGRESS, fgi), false},
        {"recon", HX_LD_PROGRESS_RECON, offsetof(HX_LD_PROGRESS, recon), true},
        {"erase", HX_LD_PROGRESS_ERASE, offsetof(HX_LD_PROGRESS, cc), false},
    };
    for (const Case& c : cases) {
        vd["operations"] = Json::array({c.operation});
        vd["paused"] = c.paused ? Json::array({c.operation}) : Json::array();
        vd["elapsed"] = {{c.operation, 3600}};
        for (unsigned percent = 0; percent < 100; ++percent) {
            vd["progress"] = {{c.operation, percent}};
            ASSERT_EQ(dcmd(0x03080000, 0), 0u);
            uint32_t active = 0, paused = 0;
            uint16_t value = 0, seconds = 0;
            memcpy(&active, reply.data(), 4);
            memcpy(&paused, reply.data() + 24, 4);
            memcpy(&value, reply.data() + c.entry, 2);
            memcpy(&seconds, reply.data() + c.entry + 2, 2);
            EXPECT_EQ(value * 100u / 65535u, percent) << c.operation;
            EXPECT_EQ(seconds, 3600) << c.operation;
            EXPECT_EQ(c.paused ? paused : active, c.bit) << c.operation;
            EXPECT_EQ(c.paused ? active : paused, 0u) << c.operation;
        }
    }
    // A running check holds the entry that an erase beside it would share.
    vd["operations"] = Json::array({"erase", "cc"});
    vd["paused"] = Json::array();
    vd["progress"] = {{"erase", 70}, {"cc", 30}};
    ASSERT_EQ(dcmd(0x03080000, 0), 0u);
    EXPECT_EQ(reply[0], HX_LD_PROGRESS_CC | HX_LD_PROGRESS_ERASE);
    uint16_t value = 0;
    memcpy(&value, reply.data() + 4, 2);
    EXPECT_EQ(value * 100u / 65535u, 30u);
}

// One handler per opcode: a second registration is refused, the first stays
// and the table names it (the library then refuses QV_INIT_LIB); the areas'
// own table has none.
TEST(DcmdTable, ASecondRegistrationOfAnOpcodeIsRefused) {
    struct Handlers {
        static uint32_t first(sim::DcmdContext&) { return 1; }
        static uint32_t second(sim::DcmdContext&) { return 2; }
    };
    sim::DcmdTable table;
    EXPECT_TRUE(table.add(0x04070100, "FIRST", &Handlers::first));
    EXPECT_FALSE(table.add(0x04070100, "SECOND", &Handlers::second));
    EXPECT_EQ(table.find(0x04070100), &Handlers::first);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.duplicates(),
              std::vector<std::string>{"0x04070100 SECOND is registered twice (first as FIRST)"});
    EXPECT_EQ(sim::dcmdTable().duplicates(), std::vector<std::string>{});
    EXPECT_TRUE(sim::dcmdTable().journalsData(0x04070100));
}

// A configuration add of one RAID 0 of 1048576 blocks per drive on the free
// drives 16 and 17 (2344222720 usable blocks each) in a new array of the given size.
std::vector<uint8_t> raid0Record(uint64_t arrayBlocks) {
    std::vector<uint8_t> record(sizeof(HX_CONFIG_DATA) + sizeof(HX_ARRAY) + sizeof(HX_LD_CONFIG), 0);
    HX_CONFIG_DATA header = {};
    header.size = static_cast<uint32_t>(record.size());
    header.arrayCount = 1;
    header.arraySize = sizeof(HX_ARRAY);
    header.logDrvCount = 1;
    header.logDrvSize = sizeof(HX_LD_CONFIG);
    header.sparesSize = sizeof(HX_SPARE);
    HX_ARRAY array = {};
    array.size = arrayBlocks;
    array.numDrives = 2;
    array.arrayRef = 5;
    array.pd[0].deviceId = 16;
    array.pd[1].deviceId = 17;
    HX_LD_CONFIG ld = {};
    ld.targetId = 5;
    ld.primaryRaidLevel = 0;
    ld.numDrives = 2;
    ld.spanDepth = 1;
    ld.span[0].numBlocks = 1048576;
    ld.span[0].arrayRef = 5;
    memcpy(record.data(), &header, sizeof(header));
    memcpy(record.data() + sizeof(header), &array, sizeof(array));
    memcpy(record.data() + sizeof(header) + sizeof(array), &ld, sizeof(ld));
    return record;
}

TEST_F(ConfigWrite, NewArrayTakesTheSizeOfItsRecord) {
    EXPECT_EQ(dcmd(0x04020000, 0, 0, raid0Record(2344222720ull + 1)), 13u); // beyond the drives
    EXPECT_EQ(cfg()["arrays"].size(), 2u);
    EXPECT_FALSE(world.isChanged());

    ASSERT_EQ(dcmd(0x04020000, 0, 0, raid0Record(2000000)), 0u);
    ASSERT_EQ(cfg()["arrays"].size(), 3u);
    EXPECT_EQ(cfg()["arrays"][2]["ref"], 5);
    EXPECT_EQ(cfg()["arrays"][2]["sizeBlocks"], 2000000);
    EXPECT_EQ(cfg()["virtualDrives"][2]["sizeBlocks"], 2097152);
}

// Two foreign configurations, each naming its array 0 and a target id the
// controller holds: the import gives each array a reference of its own past
// the controller's last (past 0xFFFF from 0 again), each virtual drive the
// next free target id (past 255 from 0 again), and the spans and the
// dedicated spare the new references. The preview answers the same, and the
// world written is taken.
TEST_F(ConfigWrite, ForeignImportGivesEachConfigurationsNamesFreeOnes) {
    cfg()["arrays"][1]["ref"] = 0xFFFF;
    cfg()["virtualDrives"][1]["arrays"] = Json::array({0xFFFF});
    cfg()["virtualDrives"][1]["targetId"] = 255;
    for (int id : {14, 16, 17})
        controller()["drives"][id - 8]["foreign"] = true;
    cfg()["foreign"] = Json::parse(R"([
        {"arrays": [{"ref": 0, "drives": [14]}],
         "virtualDrives": [{"targetId": 255, "name": "a", "raidLevel": 0, "arrays": [0], "sizeBlocks": 2048}],
         "spares": [{"deviceId": 16, "kind": "dedicated", "arrays": [0]}]},
        {"arrays": [{"ref": 0, "drives": [17]}],
         "virtualDrives": [{"targetId": 1, "name": "b", "raidLevel": 0, "arrays": [0], "sizeBlocks": 2048}],
         "spares": []}])");
    std::string error;
    ASSERT_TRUE(sim::checkWorldContent("", world.root(), &error)) << error;

    ASSERT_EQ(dcmd(0x04060300, 255), 0u);
    HX_CONFIG_DATA header = {};
    memcpy(&header, reply.data(), sizeof(header));
    ASSERT_EQ(header.arrayCount, 2u);
    ASSERT_EQ(header.logDrvCount, 2u);
    ASSERT_EQ(header.sparesCount, 1u);
    const size_t lds = sizeof(header) + 2 * size_t(header.arraySize);
    std::vector<std::pair<int, int>> previewed; // target id, its span's array
    for (size_t l = 0; l < 2; ++l) {
        HX_LD_CONFIG ld = {};
        memcpy(&ld, reply.data() + lds + l * sizeof(ld), sizeof(ld));
        previewed.emplace_back(ld.targetId, ld.span[0].arrayRef);
    }
    EXPECT_EQ(previewed, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
    HX_SPARE spare = {};
    memcpy(&spare, reply.data() + lds + 2 * sizeof(HX_LD_CONFIG), sizeof(spare));
    EXPECT_EQ(spare.arrayRef[0], 1);

    ASSERT_EQ(dcmd(0x04060400, 255), 0u);
    EXPECT_EQ(cfg()["arrays"].dump(), R"([{"ref":0,"drives":[8,9],"sizeBlocks":2344222720},)"
                                      R"({"ref":65535,"drives":[10,11,12],"sizeBlocks":7814033408},)"
                                      R"({"ref":1,"drives":[14]},{"ref":2,"drives":[17]}])");
    std::vector<std::string> vds;
    for (const Json& vd : cfg()["virtualDrives"])
        vds.push_back(vd["name"].get<std::string>() + " " + vd["targetId"].dump() + " " +
                      vd["arrays"].dump());
    EXPECT_EQ(vds, (std::vector<std::string>{"system 0 [0]", "data 255 [65535]", "a 1 [1]", "b 2 [2]"}));
    EXPECT_EQ(cfg()["spares"].back()["arrays"], Json::array({1}));
    EXPECT_TRUE(cfg()["foreign"].empty());
    EXPECT_TRUE(sim::checkWorldContent("", world.root(), &error)) << error;
}

// Every target id taken: the import answers 26 and changes nothing.
TEST_F(ConfigWrite, ForeignImportWithoutAFreeTargetIdChangesNothing) {
    Json& vds = cfg()["virtualDrives"];
    for (int id = 2; id < 256; ++id) {
        Json vd = vds[1];
        vd["targetId"] = id;
        vds.push_back(vd);
    }
    controller()["drives"][6]["foreign"] = true;
    cfg()["foreign"] = Json::parse(R"([{"arrays": [{"ref": 0, "drives": [14]}],
        "virtualDrives": [{"targetId": 0, "raidLevel": 0, "arrays": [0], "sizeBlocks": 2048}]}])");
    const std::string before = world.root().dump();
    EXPECT_EQ(dcmd(0x04060300, 255), 26u);
    EXPECT_EQ(dcmd(0x04060400, 255), 26u);
    EXPECT_TRUE(world.root().dump() == before);
    EXPECT_FALSE(world.isChanged());
}

// A mirror joined back as a virtual drive of its own: its array takes the
// reference after the others, from 0 again past 0xFFFF.
TEST_F(ConfigWrite, JoinedMirrorsArrayTakesAFreeReference) {
    cfg()["arrays"][1]["ref"] = 0xFFFF;
    cfg()["virtualDrives"][1]["arrays"] = Json::array({0xFFFF});
    cfg()["virtualDrives"][0]["splitMirror"] = {{"drives", {16}}, {"name", "half"}};
    ASSERT_EQ(dcmd(0x03110300, 0, 2), 0u);
    ASSERT_EQ(cfg()["arrays"].size(), 3u);
    EXPECT_EQ(cfg()["arrays"][2]["ref"], 1);
    EXPECT_EQ(cfg()["virtualDrives"][2]["arrays"], Json::array({1}));
    std::string error;
    EXPECT_TRUE(sim::checkWorldContent("", world.root(), &error)) << error;
}

// Numbers at the ends of their ranges read whole: a bad-block log of
// 2^64 - 1 corrected entries and one more uncorrected still holds entries, a
// RAID 1 of 2^64 - 1 blocks gives each drive all of them, and a progress
// step of 2^64 - 1 ends the check.
TEST_F(ConfigWrite, NumbersAtTheEndsOfTheirRangesReadWhole) {
    Json& mirror = cfg()["virtualDrives"][0];
    mirror["sizeBlocks"] = UINT64_MAX;
    mirror["bbm"] = {{"corrected", UINT64_MAX}, {"uncorrected", 1}};
    ASSERT_EQ(dcmd(0x04010000), 0u);
    HX_CONFIG_DATA header = {};
    memcpy(&header, reply.data(), sizeof(header));
    HX_LD_CONFIG ld = {};
    memcpy(&ld, reply.data() + sizeof(header) + size_t(header.arrayCount) * header.arraySize, sizeof(ld));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&ld)[offsetof(HX_LD_CONFIG, primaryRaidLevel) + 12], 1);
    EXPECT_EQ(ld.span[0].numBlocks, UINT64_MAX);

    cfg()["progressStep"] = UINT64_MAX;
    ASSERT_EQ(dcmd(0x03080000, 1), 0u);
    EXPECT_EQ(reply[0], 0) << "the check at 37 % ends";
    EXPECT_EQ(cfg()["virtualDrives"][1]["operations"], Json::array());
}

// An SSD-cache drive of 2^41 blocks (1048576 GB): the pool's size, 16 bits
// in the information record, counts 65535 GB.
TEST_F(ConfigWrite, CachePoolSizeStaysWithinItsField) {
    for (int id : {16, 17})
        controller()["drives"][id - 8]["sectors"] = (1ull << 41) + (1ull << 20);
    std::vector<uint8_t> record = raid0Record(0);
    const size_t ld = sizeof(HX_CONFIG_DATA) + sizeof(HX_ARRAY);
    HX_LD_CONFIG config = {};
    memcpy(&config, record.data() + ld, sizeof(config));
    config.sscdFlag = 1;
    config.span[0].numBlocks = 1ull << 40;
    memcpy(record.data() + ld, &config, sizeof(config));
    controller()["info"]["currentSscSize"] = 100;
    ASSERT_EQ(dcmd(0x04020000, 0, 0, record), 0u);
    EXPECT_EQ(cfg()["virtualDrives"][2]["sizeBlocks"], 1ull << 41);
    EXPECT_EQ(controller()["info"]["currentSscSize"], 0xFFFF);
}

} // namespace
