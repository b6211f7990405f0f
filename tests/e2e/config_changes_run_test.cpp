// The commands that change a controller's configuration each leave a world
// the next run takes: a drive marked missing, a virtual drive deleted, the
// configuration cleared, a foreign configuration imported or cleared, a hot
// spare removed. They run on the default world, whose second controller
// holds a foreign configuration, and on one whose foreign configurations
// name arrays and target ids the controller holds already.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

// The default world; with clashing, its first controller's virtual drive 1
// holds target id 255 and two foreign configurations wait beside it, each
// naming its array and its virtual drive as the controller's own are named
// (array 0 and target id 255 over drive 16 with a hot spare dedicated to it,
// array 1 and target id 1 over drive 17).
void writeWorld(Kelvane& k, bool clashing) {
    k({"show", "ctrlcount"});
    if (!clashing)
        return;
    Json world = k.worldJson();
    Json& controller = world["controllers"][0];
    controller["config"]["virtualDrives"][1]["targetId"] = 255;
    for (Json& drive : controller["drives"]) {
        if (drive["deviceId"] == 14 || drive["deviceId"] == 16 || drive["deviceId"] == 17)
            drive["foreign"] = true;
    }
    controller["config"]["foreign"] = Json::parse(R"([
        {"arrays": [{"ref": 0, "drives": [16]}],
         "virtualDrives": [{"targetId": 255, "name": "moveda", "raidLevel": 0, "arrays": [0],
                            "sizeBlocks": 2097152, "state": "optimal"}],
         "spares": [{"deviceId": 14, "kind": "dedicated", "arrays": [0]}]},
        {"arrays": [{"ref": 1, "drives": [17]}],
         "virtualDrives": [{"targetId": 1, "name": "movedb", "raidLevel": 0, "arrays": [1],
                            "sizeBlocks": 2097152, "state": "optimal"}],
         "spares": []}])");
    k.writeWorld(world.dump());
}

TEST(ConfigChangesRun, EachChangeLeavesAWorldTheNextRunTakes) {
    struct Case {
        const char* name;
        bool clashing;
        std::vector<std::vector<std::string>> changes;
        // A run after the changes and pieces of what it prints.
        std::vector<std::string> show;
        std::vector<std::string> shows;
    };
    const Case cases[] = {
        {"a drive marked missing",
         false,
         {{"/c0/e252/s3", "set", "offline"}, {"/c0/e252/s3", "set", "missing"}},
         {"/c0", "show"},
         {" 1 0   1   -        -   DRIVE Msng"}},
        {"a virtual drive deleted", false, {{"/c0/v1", "del"}}, {"/c0/vall", "show"}, {"0/0   RAID1 Optl"}},
        {"every virtual drive deleted",
         false,
         {{"/c0/vall", "del"}},
         {"/c0/vall", "show"},
         {"Description = No VD's have been configured.\n"}},
        {"the configuration cleared",
         false,
         {{"/c0", "delete", "config"}},
         {"/c0", "show"},
         {"252:0     8 UGood -    1.090 TB", "252:5    13 UGood -"}},
        {"a hot spare removed",
         false,
         {{"/c0/e252/s5", "delete", "hotsparedrive"}},
         {"/c0/e252/s5", "show"},
         {"252:5    13 UGood -  3.638 TB"}},
        {"a foreign configuration imported",
         false,
         {{"/c1/fall", "import"}},
         {"/c1/vall", "show"},
         {"0/0   RAID1 Optl  RW     No      NRWTD -   OFF 447.128 GB moved"}},
        {"a foreign configuration cleared",
         false,
         {{"/c1/fall", "del"}},
         {"/c1/fall", "show"},
         {"Description = Couldn't find any foreign Configuration\n"}},
        {"an imported configuration cleared",
         false,
         {{"/c1/fall", "import"}, {"/c1", "delete", "config"}},
         {"/c1", "show"},
         {" :0       0 UGood -    1.455 TB", " :1       1 UGood -  447.129 GB"}},
        // Each imported array takes a reference of its own, each virtual drive
        // the next free target id (past 255 from 0 again), and the dedicated
        // spare the new reference of its array.
        {"foreign configurations imported beside the names they hold",
         true,
         {{"/c0/fall", "import"}},
         {"/c0", "show"},
         {"1/255 RAID5 Dgrd  RW     No      RWBD  -   ON  7.276 TB data   \n"
          "2/1   RAID0 Optl  RW     No      NRWTD -   ON  1.000 GB moveda \n"
          "3/2   RAID0 Optl  RW     No      NRWTD -   ON  1.000 GB movedb \n",
          " 2 -   -   252:6    14  DRIVE DHS "}},
        {"foreign configurations cleared beside the names they hold",
         true,
         {{"/c0/fall", "del"}},
         {"/c0/fall", "show"},
         {"Description = Couldn't find any foreign Configuration\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        writeWorld(k, c.clashing);
        for (const std::vector<std::string>& change : c.changes) {
            simtest::RunResult r = k(change);
            EXPECT_EQ(r.exitCode, 0) << change[0] << " " << change[1] << "\n" << r.out;
            EXPECT_NE(r.out.find("Status = Success\n"), std::string::npos) << r.out;
            EXPECT_EQ(r.err, "");
        }
        simtest::RunResult all = k({"/call", "show"});
        EXPECT_EQ(all.exitCode, 0);
        EXPECT_EQ(all.err, "");
        simtest::RunResult shown = k(c.show);
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_EQ(shown.err, "");
        for (const std::string& piece : c.shows)
            EXPECT_NE(shown.out.find(piece), std::string::npos) << piece << "\n" << shown.out;
    }
}

} // namespace
