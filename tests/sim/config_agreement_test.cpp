// What a controller's configurations say together, over the default world
// and the worlds of shapes/: each rule broken once in every configuration
// (the local one and each foreign one) is refused with its place, both
// places for a drive in two arrays; what the rules leave alone (a missing
// drive's place named again, a local spare on an array's drive) is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/records/HxConfigData.h"
#include "sim/Dcmd.h"
#include "sim/World.h"
#include "sim/WorldCheck.h"
#include "tests/sim/ShapeWorlds.h"

namespace {

using sim::Json;

using shapeworlds::NamedWorld;
using shapeworlds::worlds;

std::string refusal(const Json& world) {
    std::string error;
    return sim::checkWorldContent("", world, &error) ? std::string() : error;
}

// One configuration of a controller: where it is in the world and how a
// refusal names it ("config", "config: foreign 0").
struct Configuration {
    Json::json_pointer at;
    std::string named;
    bool foreign;
};

// Every configuration of every controller of the world, each with its owner.
struct Owned {
    std::string owner; // "controller 0: "
    Json::json_pointer controller;
    Configuration configuration;
};
std::vector<Owned> configurations(const Json& world) {
    std::vector<Owned> out;
    if (!world.contains("controllers"))
        return out;
    for (size_t c = 0; c < world["controllers"].size(); ++c) {
        const Json& controller = world["controllers"][c];
        if (!controller.contains("config"))
            continue;
        const Json::json_pointer at = Json::json_pointer("/controllers") / c;
        const std::string owner = "controller " + controller["id"].dump() + ": ";
        out.push_back({owner, at, {at / "config", "config", false}});
        const Json& foreign = controller["config"].value("foreign", Json::array());
        for (size_t f = 0; f < foreign.size(); ++f)
            out.push_back(
                {owner, at, {at / "config" / "foreign" / f, "config: foreign " + std::to_string(f), true}});
    }
    return out;
}

bool holdsDrive(const Json& controller, const Json& id) {
    if (id.is_null() || sim::toNumber(id) == 0xFFFF)
        return false;
    for (const Json& drive : controller.value("drives", Json::array()))
        if (sim::number(drive, "deviceId") == sim::toNumber(id))
            return true;
    return false;
}

// The first array row of the configuration that names a drive the controller holds.
bool firstPresentRow(const Json& controller, const Json& config, size_t* array, size_t* row) {
    const Json& arrays = config.value("arrays", Json::array());
    for (size_t a = 0; a < arrays.size(); ++a) {
        const Json& drives = arrays[a].value("drives", Json::array());
        for (size_t r = 0; r < drives.size(); ++r) {
            if (holdsDrive(controller, drives[r])) {
                *array = a;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

Json* driveOf(Json& controller, uint64_t id) {
    for (Json& drive : controller["drives"])
        if (sim::number(drive, "deviceId") == id)
            return &drive;
    return nullptr;
}

// A reference no array of the configuration holds.
uint64_t freeRef(const Json& config) {
    uint64_t ref = 0;
    for (const Json& array : config.value("arrays", Json::array()))
        ref = std::max(ref, sim::number(array, "ref") + 1);
    return ref;
}

void expectRefused(const Json& world, const std::string& reason, const std::string& what) {
    const std::string error = refusal(world);
    EXPECT_EQ(error, reason) << what;
}

// A drive named by a second array row, in the same configuration and from
// another one; a foreign configuration's drive without its mark, in a row
// and as a spare.
TEST(ConfigAgreement, ADriveInTwoArraysOrAForeignOneUnmarkedIsRefused) {
    size_t checked = 0;
    for (const NamedWorld& named : worlds()) {
        SCOPED_TRACE(named.name);
        ASSERT_EQ(refusal(named.world), "");
        for (const Owned& owned : configurations(named.world)) {
            SCOPED_TRACE(owned.configuration.named);
            const Json& controller = named.world[owned.controller];
            const Json& config = named.world[owned.configuration.at];
            const std::string& where = owned.configuration.named;
            size_t a = 0, r = 0;
            if (!firstPresentRow(controller, config, &a, &r))
                continue;
            const Json id = config["arrays"][a]["drives"][r];
            const std::string first = where + ": array " + std::to_string(a) + ": drive " + std::to_string(r);
            // The same drive again, in a new row of the same array.
            Json world = named.world;
            Json& rows = world[owned.configuration.at]["arrays"][a]["drives"];
            rows.push_back(id);
            expectRefused(world,
                          owned.owner + where + ": array " + std::to_string(a) + ": drive " +
                              std::to_string(rows.size() - 1) + " " + id.dump() + " is the drive of " +
                              first + " too",
                          "twice in one array");
            ++checked;
            // The drive again in the other kind of configuration: a local
            // one in a new foreign configuration (marked foreign, so that only
            // the clash refuses it), a foreign one in a new local array. The
            // local row is always the one named first.
            world = named.world;
            Json& local = world[owned.controller]["config"];
            const Json carrier = {{"targetId", 254}, {"arrays", Json::array({0})}};
            std::string second;
            if (owned.configuration.foreign) {
                const uint64_t ref = freeRef(local);
                local["arrays"].push_back({{"ref", ref}, {"drives", Json::array({id})}});
                Json vd = carrier;
                vd["arrays"][0] = ref;
                local["virtualDrives"].push_back(vd);
                second = "config: array " + std::to_string(local["arrays"].size() - 1) + ": drive 0";
                expectRefused(world,
                              owned.owner + first + " " + id.dump() + " is the drive of " + second + " too",
                              "in a foreign and a local array");
            } else {
                if (!local["foreign"].is_array())
                    local["foreign"] = Json::array();
                local["foreign"].push_back(
                    {{"arrays", Json::array({{{"ref", 0}, {"drives", Json::array({id})}}})},
                     {"virtualDrives", Json::array({carrier})}});
                (*driveOf(world[owned.controller], sim::toNumber(id)))["foreign"] = true;
                second =
                    "config: foreign " + std::to_string(local["foreign"].size() - 1) + ": array 0: drive 0";
                expectRefused(world,
                              owned.owner + second + " " + id.dump() + " is the drive of " + first + " too",
                              "in a local and a foreign array");
            }
            ++checked;
            if (!owned.configuration.foreign)
                continue;
            // Without its mark, in the row and as a foreign spare.
            world = named.world;
            driveOf(world[owned.controller], sim::toNumber(id))->erase("foreign");
            expectRefused(world,
                          owned.owner + first + " " + std::to_string(sim::toNumber(id)) +
                              " is a drive not marked \"foreign\"",
                          "a foreign row unmarked");
            for (const Json& drive : controller["drives"]) {
                if (sim::boolean(drive, "foreign"))
                    continue;
                world = named.world;
                Json& spares = world[owned.configuration.at]["spares"];
                if (!spares.is_array())
                    spares = Json::array();
                spares.push_back({{"deviceId", drive["deviceId"]}, {"kind", "global"}});
                expectRefused(world,
                              owned.owner + where + ": spare " + std::to_string(spares.size() - 1) +
                                  ": \"deviceId\" " + std::to_string(sim::number(drive, "deviceId")) +
                                  " is a drive not marked \"foreign\"",
                              "a foreign spare unmarked");
                ++checked;
                break;
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 8u);
}

// A span on an array the configuration does not hold, and an array no
// virtual drive names (a dedicated spare's arrays do not count).
TEST(ConfigAgreement, ASpanOnNoArrayOrAnArrayWithoutAVirtualDriveIsRefused) {
    size_t checked = 0;
    for (const NamedWorld& named : worlds()) {
        SCOPED_TRACE(named.name);
        for (const Owned& owned : configurations(named.world)) {
            SCOPED_TRACE(owned.configuration.named);
            const Json& config = named.world[owned.configuration.at];
            const std::string& where = owned.configuration.named;
            const uint64_t ref = freeRef(config);
            const Json& vds = config.value("virtualDrives", Json::array());
            for (size_t v = 0; v < vds.size(); ++v) {
                if (vds[v].value("arrays", Json::array()).empty())
                    continue;
                Json world = named.world;
                world[owned.configuration.at]["virtualDrives"][v]["arrays"][0] = ref;
                expectRefused(world,
                              owned.owner + where + ": virtualDrive " + std::to_string(v) + ": array 0 " +
                                  std::to_string(ref) + " is the ref of no array",
                              "a span on no array");
                ++checked;
                break;
            }
            Json world = named.world;
            Json& arrays = world[owned.configuration.at]["arrays"];
            arrays.push_back({{"ref", ref}, {"drives", Json::array({nullptr})}});
            Json& spares = world[owned.configuration.at]["spares"];
            if (!spares.is_array())
                spares = Json::array();
            spares.push_back({{"deviceId", 0xFFFF}, {"kind", "dedicated"}, {"arrays", Json::array({ref})}});
            expectRefused(world,
                          owned.owner + where + ": array " + std::to_string(arrays.size() - 1) +
                              ": \"ref\" " + std::to_string(ref) + " is named by no virtual drive",
                          "an array without a virtual drive");
            ++checked;
        }
    }
    EXPECT_GE(checked, 4u);
}

// A missing drive's place (null, 0xFFFF, an id no drive holds) may repeat,
// within an array and across configurations; a local spare on an array's
// drive is no array row.
TEST(ConfigAgreement, MissingPlacesRepeatAndLocalSparesAreNotRows) {
    for (const NamedWorld& named : worlds()) {
        SCOPED_TRACE(named.name);
        Json world = named.world;
        size_t taken = 0;
        for (const Owned& owned : configurations(named.world)) {
            Json& config = world[owned.configuration.at];
            if (config.value("arrays", Json::array()).empty())
                continue;
            for (Json missing : {Json(nullptr), Json(0xFFFF), Json("0xFFFF"), Json(65000)}) {
                config["arrays"][0]["drives"].push_back(missing);
                config["arrays"][0]["drives"].push_back(missing);
            }
            ++taken;
            size_t a = 0, r = 0;
            if (owned.configuration.foreign ||
                !firstPresentRow(named.world[owned.controller], config, &a, &r))
                continue;
            if (!config["spares"].is_array())
                config["spares"] = Json::array();
            config["spares"].push_back({{"deviceId", config["arrays"][a]["drives"][r]}, {"kind", "global"}});
        }
        EXPECT_EQ(refusal(world), "") << taken;
    }
}

// The rules come after every earlier one: a world that also breaks a name
// keeps that reason.
TEST(ConfigAgreement, AnEarlierRuleKeepsItsReason) {
    Json world = sim::parseJson(sim::World::defaultWorldText());
    Json& config = world["controllers"][0]["config"];
    config["arrays"][1]["drives"][0] = 8; // in array 0 too
    config["virtualDrives"][1]["targetId"] = 300;
    EXPECT_EQ(refusal(world), "controller 0: config: virtualDrive 1: \"targetId\" 300 is not within 0..255");
    config["virtualDrives"][1]["targetId"] = 1;
    EXPECT_EQ(refusal(world),
              "controller 0: config: array 1: drive 0 8 is the drive of config: array 0: drive 0 too");
}

// The changing commands that could make a configuration the check refuses
// from one it takes answer their firmware failure first, nothing changed;
// the others leave a world the check takes.
class ConfigAgreementCommands : public ::testing::Test {
protected:
    void SetUp() override { world.root() = Json::parse(sim::World::defaultWorldText()); }
    Json& controller() { return world.root()["controllers"][0]; }
    Json& cfg() { return controller()["config"]; }
    Json& drive(int id) { return *driveOf(controller(), static_cast<uint64_t>(id)); }

    uint32_t dcmd(uint32_t opcode, uint32_t mbox0 = 0, uint32_t mbox1 = 0, std::vector<uint8_t> in = {}) {
        sim::DcmdRequest request;
        request.opcode = opcode;
        request.mbox[0] = mbox0;
        request.mbox[1] = mbox1;
        request.in = in;
        request.length = static_cast<uint32_t>(in.size());
        std::vector<uint8_t> reply;
        sim::DcmdContext context{world, controller(), request, reply};
        sim::DcmdHandler handler = sim::dcmdTable().find(opcode);
        EXPECT_NE(handler, nullptr);
        return handler ? handler(context) : 0xFFFF;
    }
    // The command answers status and changes nothing, on a world the check takes.
    void expectRefusedFirst(uint32_t status, uint32_t opcode, uint32_t mbox0, uint32_t mbox1 = 0,
                            std::vector<uint8_t> in = {}) {
        ASSERT_EQ(refusal(world.root()), "");
        const std::string before = world.root().dump();
        EXPECT_EQ(dcmd(opcode, mbox0, mbox1, in), status);
        EXPECT_TRUE(world.root().dump() == before);
        EXPECT_FALSE(world.isChanged());
    }
    // Drives 16 and 17 marked foreign, a RAID 1 of a foreign configuration.
    Json foreignMirror(const Json& spares = Json::array()) {
        drive(16)["foreign"] = true;
        drive(17)["foreign"] = true;
        return {{"arrays", Json::array({{{"ref", 0}, {"drives", {16, 17}}}})},
                {"virtualDrives",
                 Json::array({{{"targetId", 0}, {"raidLevel", 1}, {"arrays", {0}}, {"sizeBlocks", 2048}}})},
                {"spares", spares}};
    }

    sim::World world;
};

const uint32_t kImport = 0x04060400, kClear = 0x04060500, kAdd = 0x04020000;
const uint32_t kResourcesInUse = 11, kStateRefused = 0x32, kInvalidArguments = 3;

TEST_F(ConfigAgreementCommands, AnImportOfDrivesInUseAnswersItsFailureFirst) {
    // A foreign spare on the local spare (marked foreign, which the rules take).
    drive(13)["foreign"] = true;
    cfg()["foreign"] = Json::array({foreignMirror(Json::array({{{"deviceId", 13}, {"kind", "global"}}}))});
    expectRefusedFirst(kResourcesInUse, kImport, 255);
    // A foreign spare on a drive of a local array.
    drive(8)["foreign"] = true;
    cfg()["foreign"][0]["spares"][0]["deviceId"] = 8;
    expectRefusedFirst(kResourcesInUse, kImport, 255);
    // One configuration's spare on another's array drive: importing the
    // first would leave the second over a drive no longer foreign, importing
    // both would make the drive a spare inside an array.
    drive(8).erase("foreign");
    drive(18)["foreign"] = true;
    cfg()["foreign"][0]["spares"][0]["deviceId"] = 18;
    Json second = foreignMirror();
    second["arrays"][0]["drives"] = {18, 14};
    drive(14)["foreign"] = true;
    cfg()["foreign"].push_back(second);
    expectRefusedFirst(kResourcesInUse, kImport, 0);
    expectRefusedFirst(kResourcesInUse, kImport, 1);
    expectRefusedFirst(kResourcesInUse, kImport, 255);
}

// A clear drops the mark of the drives only the cleared configuration
// names; an import makes its drives the local configuration's.
TEST_F(ConfigAgreementCommands, AClearOrAnImportOfOneConfigurationLeavesAWorldTheCheckTakes) {
    cfg()["foreign"] = Json::array({foreignMirror()});
    Json second = foreignMirror(Json::array({{{"deviceId", 15}, {"kind", "global"}}}));
    second["arrays"][0]["drives"] = {14, 18};
    for (int id : {14, 15, 18})
        drive(id)["foreign"] = true;
    cfg()["foreign"].push_back(second);
    ASSERT_EQ(refusal(world.root()), "");
    ASSERT_EQ(dcmd(kClear, 0), 0u);
    EXPECT_FALSE(sim::boolean(drive(16), "foreign"));
    EXPECT_TRUE(sim::boolean(drive(14), "foreign"));
    EXPECT_EQ(refusal(world.root()), "");
    ASSERT_EQ(dcmd(kImport, 0), 0u);
    EXPECT_EQ(refusal(world.root()), "");
    EXPECT_TRUE(cfg()["foreign"].empty());
    EXPECT_EQ(drive(14)["state"], "online");
    EXPECT_EQ(drive(15)["state"], "hotSpare");
}

TEST_F(ConfigAgreementCommands, AClearKeepsTheMarkOfADriveAnotherConfigurationNames) {
    // Drive 18 is a spare of both configurations.
    drive(18)["foreign"] = true;
    const Json spare = Json::array({{{"deviceId", 18}, {"kind", "global"}}});
    cfg()["foreign"] = Json::array({foreignMirror(spare)});
    Json second = foreignMirror(spare);
    second["arrays"][0]["drives"] = {14};
    drive(14)["foreign"] = true;
    cfg()["foreign"].push_back(second);
    ASSERT_EQ(refusal(world.root()), "");
    ASSERT_EQ(dcmd(kClear, 0), 0u);
    EXPECT_TRUE(sim::boolean(drive(18), "foreign"));
    EXPECT_FALSE(sim::boolean(drive(16), "foreign"));
    EXPECT_EQ(refusal(world.root()), "");
}

// Configuration add, missing-drive replace, JBOD volume and mirror join on a
// drive an array holds (local, or foreign and so marked foreign).
TEST_F(ConfigAgreementCommands, ADriveAnArrayHoldsIsRefusedByEveryCommandThatConfiguresIt) {
    // Drive 16 unconfigured good by its state, yet a row of local array 0.
    cfg()["arrays"][0]["drives"].push_back(16);
    std::vector<uint8_t> record(sizeof(HX_CONFIG_DATA) + sizeof(HX_ARRAY) + sizeof(HX_LD_CONFIG), 0);
    HX_CONFIG_DATA header = {};
    header.size = static_cast<uint32_t>(record.size());
    header.arrayCount = 1;
    header.arraySize = sizeof(HX_ARRAY);
    header.logDrvCount = 1;
    header.logDrvSize = sizeof(HX_LD_CONFIG);
    header.sparesSize = sizeof(HX_SPARE);
    HX_ARRAY array = {};
    array.numDrives = 2;
    array.arrayRef = 5;
    array.pd[0].deviceId = 17;
    array.pd[1].deviceId = 16;
    HX_LD_CONFIG ld = {};
    ld.targetId = 5;
    ld.numDrives = 2;
    ld.spanDepth = 1;
    ld.span[0].numBlocks = 1048576;
    ld.span[0].arrayRef = 5;
    memcpy(record.data(), &header, sizeof(header));
    memcpy(record.data() + sizeof(header), &array, sizeof(array));
    memcpy(record.data() + sizeof(header) + sizeof(array), &ld, sizeof(ld));
    expectRefusedFirst(kResourcesInUse, kAdd, 0, 0, record);
    expectRefusedFirst(kStateRefused, 0x04070200, 16); // JBOD volume
    cfg()["arrays"][0]["drives"].erase(2);

    // Drive 16 in a foreign array: a missing row, a JBOD volume, a mirror's half.
    cfg()["foreign"] = Json::array({foreignMirror()});
    cfg()["arrays"][1]["drives"][2] = nullptr;
    expectRefusedFirst(kStateRefused, 0x02080200, 16, 1u | (2u << 16)); // array 1, row 2
    expectRefusedFirst(kStateRefused, 0x04070200, 16);
    cfg()["virtualDrives"][0]["splitMirror"] = {{"drives", {16}}, {"name", "half"}};
    expectRefusedFirst(kInvalidArguments, 0x03110300, 0, 2);
    expectRefusedFirst(kInvalidArguments, 0x03110300, 0, 0);
    // A half naming one drive twice.
    cfg()["virtualDrives"][0]["splitMirror"] = {{"drives", {18, 18}}, {"name", "half"}};
    expectRefusedFirst(kInvalidArguments, 0x03110300, 0, 2);
    // The half on a free drive joins and leaves a world the check takes.
    cfg()["virtualDrives"][0]["splitMirror"] = {{"drives", {18}}, {"name", "half"}};
    ASSERT_EQ(dcmd(0x03110300, 0, 2), 0u);
    EXPECT_EQ(refusal(world.root()), "");
}

} // namespace
