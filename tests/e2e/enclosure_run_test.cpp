// The enclosure display and the energy-pack status through the binary: the
// properties rows and their legend, show all, the element tables of the
// enclosure services pages, the phy error counters of the expander found by
// the topology walk, their failures, and the bytes sent.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;

namespace {

const e2e::GoldenCase kCases[] = {
    {"every enclosure, text with the legend",
     "enclosure-pages",
     {"/c0/eall", "show"},
     0,
     "enclosure/eall-show.txt"},
    {"every enclosure, JSON without the legend",
     "enclosure-pages",
     {"/c0/eall", "show", "J"},
     0,
     "enclosure/eall-show.json"},
    {"one enclosure found, one not",
     "enclosure-pages",
     {"/c0/e252,254", "show"},
     0,
     "enclosure/named-one-missing.txt"},
    {"show all: information, inquiry data, properties",
     "enclosure-pages",
     {"/c0/e252", "show", "all"},
     0,
     "enclosure/e252-show-all.txt"},
    {"status: fan speeds, temperature, an invalid status code",
     "enclosure-pages",
     {"/c0/e252", "show", "status"},
     0,
     "enclosure/e252-status.txt"},
    {"extended status: positive and negative voltages",
     "enclosure-pages",
     {"/c0/e252", "show", "status", "extended", "J"},
     0,
     "enclosure/e252-status-extended.json"},
    {"every enclosure's status, one configuration page refused",
     "enclosure-refused",
     {"/c0/eall", "show", "status"},
     0,
     "enclosure/eall-status-page-refused.txt"},
    {"phy error counters, phy 3 without a log",
     "enclosure-pages",
     {"/c0/e252", "show", "phyerrorcounters"},
     0,
     "enclosure/e252-phyerrorcounters.txt"},
    {"phy error counters, DISCOVER refused",
     "enclosure-refused",
     {"/c0/e252", "show", "phyerrorcounters"},
     4,
     "enclosure/phyerrorcounters-discover-refused.txt"},
    {"edition-3 wording: legends and port texts without lanes",
     "enclosure-oem",
     {"/c0/eall", "show"},
     0,
     "enclosure/oem-eall-show.txt"},
    {"edition-3 phy legend; a counter past 2^31",
     "enclosure-oem",
     {"/c0/e252", "show", "phyerrorcounters"},
     0,
     "enclosure/oem-phyerrorcounters.txt"},
    {"no enclosures", "enclosure-none", {"/c0/eall", "show", "status"}, 0, "enclosure/none-status.txt"},
    {"energy pack optimal",
     "energypack-states",
     {"/c0", "show", "energypack"},
     0,
     "enclosure/energypack-optimal.txt"},
    {"energy pack missing: bit 0 before bit 3",
     "energypack-states",
     {"/c1", "show", "energypack", "J"},
     0,
     "enclosure/energypack-missing.json"},
    {"energy pack cable missing",
     "energypack-states",
     {"/c2", "show", "energypack", "J"},
     0,
     "enclosure/energypack-missing-cable.json"},
    {"no energy pack fitted",
     "energypack-states",
     {"/c3", "show", "energypack"},
     255,
     "enclosure/energypack-none.txt"},
};

TEST(EnclosureRun, Golden) {
    e2e::runGoldenCases(kCases);
}

std::vector<nlohmann::ordered_json> linesNamed(Kelvane& k, const std::string& name) {
    std::vector<nlohmann::ordered_json> lines;
    for (auto& line : k.journal())
        if (line.value("name", "") == name)
            lines.push_back(line);
    return lines;
}

std::string worldText(const char* name) {
    return simtest::readFile(e2e::e2eSourcePath(std::string("worlds/") + name + ".json"));
}

TEST(EnclosureRun, StatusReadsBothPagesOfTheEnclosureDevice) {
    Kelvane k;
    k.writeWorld(worldText("enclosure-pages"));
    auto r = k({"/c0/e252", "show", "status", "J"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    std::vector<std::string> cdbs;
    for (auto& line : linesNamed(k, "QV_SCSI_PASSTHRU")) {
        EXPECT_EQ(252, line.value("target", 0));
        cdbs.push_back(line.value("cdb", ""));
    }
    EXPECT_EQ((std::vector<std::string>{"1c 01 01 03 f0 00", "1c 01 02 08 00 00"}), cdbs);
}

TEST(EnclosureRun, TopologyAsksOnlyThePhysNotLeadingBack) {
    Kelvane k;
    k.writeWorld(worldText("enclosure-pages"));
    auto r = k({"/c0/e252", "show", "phyerrorcounters", "J"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    std::vector<std::string> requests;
    for (auto& line : linesNamed(k, "QV_SMP_PASSTHRU")) {
        std::string request = line.value("request", "");
        requests.push_back(request.substr(0, 5) + "/" + (request.size() > 28 ? request.substr(27, 2) : ""));
    }
    // One REPORT GENERAL, DISCOVER of phys 4-7 (0-3 lead to the controller),
    // then the error log of each of the eight phys.
    EXPECT_EQ((std::vector<std::string>{"40 00/", "40 10/04", "40 10/05", "40 10/06", "40 10/07", "40 11/00",
                                        "40 11/01", "40 11/02", "40 11/03", "40 11/04", "40 11/05",
                                        "40 11/06", "40 11/07"}),
              requests);
}

TEST(EnclosureRun, EnergyPackStatusIsReadOnlyWithAPack) {
    Kelvane k;
    k.writeWorld(worldText("energypack-states"));
    auto r = k({"/c0", "show", "energypack"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    int reads = 0;
    for (auto& line : k.journal())
        reads += line.value("opcode", "") == "0x05010000";
    EXPECT_EQ(1, reads);

    Kelvane none;
    none.writeWorld(worldText("energypack-states"));
    r = none({"/c3", "show", "energypack", "J"});
    EXPECT_EQ(255, r.exitCode);
    for (auto& line : none.journal())
        EXPECT_NE("0x05010000", line.value("opcode", ""));
    EXPECT_EQ(std::string::npos, r.out.find("Energy Pack Status"));
}

} // namespace
