// Every firmware read of a command, taken from the journal of a fault-free run
// on the default world, delivered empty and at half its length: the command
// answers exactly as when that read fails with the short-read status (or, for
// a list or a record of its own length whose half still holds all it must, as
// the whole run), and writes no file but the one a failed read leaves.
#include <gtest/gtest.h>

#include <dirent.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/KelvaneRun.h"
#include "transport/ReadLengths.h"

namespace {

using e2e::Kelvane;
using e2e::withoutHostTime;
using Json = nlohmann::ordered_json;

struct Command {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> before; // run first, on the world the command then sees
};

const Command kCommands[] = {
    {"c0_show", {"/c0", "show"}, {}},
    {"c0_show_all", {"/c0", "show", "all"}, {}},
    {"c1_show_all", {"/c1", "show", "all"}, {}},
    {"vall_show_all", {"/c0/vall", "show", "all"}, {}},
    {"eall_sall_show_all", {"/c0/eall/sall", "show", "all"}, {}},
    {"dall_show", {"/c0/dall", "show"}, {}},
    {"bbu_show_all", {"/c0/bbu", "show", "all"}, {}},
    {"e252_show_all", {"/c0/e252", "show", "all"}, {}},
    {"fall_show_all", {"/c1/fall", "show", "all"}, {}},
    {"lnall_show", {"/c0/lnall", "show"}, {}},
    {"get_config", {"/c0", "get", "config", "file=cf.bin"}, {"/c0/e252/s4", "stop", "rebuild"}},
    {"get_snapdump", {"/c0", "get", "snapdump", "id=1", "file=s.zip"}, {}},
    {"lane_set", {"/c0/lnall", "set", "lanespeed=8"}, {}},
};

// One read of the fault-free run: its request and which call of that request it was.
struct Read {
    std::string opcode;
    Json mbox;
    uint32_t delivered;
    int call;
};

struct Outcome {
    int exitCode;
    std::string out;
    std::map<std::string, std::string> files; // written by the command, with their bytes
};

// The files of the folder that the command wrote.
std::map<std::string, std::string> userFiles(const Kelvane& k) {
    std::map<std::string, std::string> files;
    DIR* dir = opendir(k.dir().c_str());
    if (!dir)
        return files;
    while (struct dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "libpellix.so" || name.rfind("world.json", 0) == 0 ||
            name == "journal.jsonl")
            continue;
        files[name] = simtest::readFile(k.path(name));
    }
    closedir(dir);
    return files;
}

// The default world after the command's preparation.
std::string preparedWorld(const Command& c) {
    Kelvane k;
    k({"/c0", "show"}); // writes the built-in world into the folder
    if (!c.before.empty())
        k(c.before);
    return k.world();
}

Outcome runWith(const Command& c, const std::string& world, const Json& faults, std::vector<Json>* journal,
                const std::map<std::string, std::string>& existing = {}) {
    Json w = Json::parse(world);
    w["faults"] = faults;
    Kelvane k;
    k.writeWorld(w.dump());
    for (const auto& file : existing)
        simtest::writeFile(k.path(file.first), file.second);
    simtest::RunResult r = k(c.args);
    if (journal)
        *journal = k.journal();
    return {r.exitCode, withoutHostTime(r.out), userFiles(k)};
}

// The reads of a run: DCMDs that brought data with success.
std::vector<Read> readsOf(const std::vector<Json>& journal) {
    std::vector<Read> reads;
    std::map<std::string, int> calls;
    for (const Json& line : journal) {
        if (line.value("name", "") != "QV_DCMD_PASSTHRU")
            continue;
        const std::string key = line.value("opcode", "") + line["mbox"].dump();
        ++calls[key]; // faults count the calls of an opcode and mailbox
        const int dir = line.value("dir", 0);
        if ((dir != 2 && dir != 3) || line.value("status", 1) != 0 || line.value("delivered", 0) == 0)
            continue;
        reads.push_back({line.value("opcode", ""), line["mbox"], line.value("delivered", 0u), calls[key]});
    }
    return reads;
}

Json faultOn(const Read& read, const char* effect, uint32_t value) {
    return Json::array({{{"opcode", read.opcode},
                         {"mbox0", read.mbox[0]},
                         {"mbox1", read.mbox[1]},
                         {"mbox2", read.mbox[2]},
                         {"call", read.call},
                         {effect, value}}});
}

void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

// Each command's reads are shared out over this many cases, which run in
// parallel: every read of the run belongs to exactly one of them.
const int kParts = 4;

class ShortReadsRun : public ::testing::TestWithParam<std::tuple<Command, int>> {};

TEST_P(ShortReadsRun, AShortReadIsTheFailedRead) {
    const Command& c = std::get<0>(GetParam());
    const int part = std::get<1>(GetParam());
    const std::string world = preparedWorld(c);
    std::vector<Json> journal;
    const Outcome whole = runWith(c, world, Json::array(), &journal);
    ASSERT_EQ(whole.exitCode, 0) << whole.out;
    const std::vector<Read> reads = readsOf(journal);
    ASSERT_FALSE(reads.empty());
    for (size_t n = part; n < reads.size(); n += kParts) {
        const Read& read = reads[n];
        SCOPED_TRACE(read.opcode + " mbox " + read.mbox.dump() + " call " + std::to_string(read.call));
        const Outcome failed = runWith(c, world, faultOn(read, "status", kStatusShortRead), nullptr);
        const bool hasShape =
            readlengths::findShape(static_cast<uint32_t>(std::stoul(read.opcode, nullptr, 16)),
                                   read.mbox[0].get<uint32_t>()) != nullptr;
        for (uint32_t length : {0u, read.delivered / 2}) {
            SCOPED_TRACE("delivered " + std::to_string(length));
            const Outcome cut = runWith(c, world, faultOn(read, "shortData", length), nullptr);
            // Half of a list or of a record of its own length may still hold all it must.
            const bool likeWhole = length > 0 && hasShape && cut.exitCode == whole.exitCode &&
                                   cut.out == whole.out && cut.files == whole.files;
            if (likeWhole)
                continue;
            EXPECT_EQ(cut.exitCode, failed.exitCode);
            EXPECT_EQ(cut.out, failed.out);
            EXPECT_EQ(cut.files, failed.files);
            // A file saved all the same holds nothing of the short read.
            for (const auto& file : cut.files)
                EXPECT_EQ(file.second, whole.files.count(file.first) ? whole.files.at(file.first) : "")
                    << file.first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ShortReadsRun,
                         ::testing::Combine(::testing::ValuesIn(kCommands), ::testing::Range(0, kParts)),
                         [](const ::testing::TestParamInfo<std::tuple<Command, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_part" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The saves and the set of the reported runs, spelled out: a short read
// writes no file (an earlier one stays) and sets nothing.
TEST(ShortReadsRun, SavesAndSetsFailWithoutWriting) {
    struct Case {
        const char* what;
        const Command* command;
        const char* opcode;
        uint32_t shortData;
        const char* notSent; // a change the command must not send
    };
    const Case cases[] = {
        {"configuration save, SSD-cache targets empty", &kCommands[10], "0x03100200", 0, nullptr},
        {"configuration save, properties at half", &kCommands[10], "0x01020100", 32, nullptr},
        {"snapdump, header at half", &kCommands[11], "0x01200300", 20, nullptr},
        {"lane set, lane list empty", &kCommands[12], "0x0C010000", 0, "0x0C040000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string world = preparedWorld(*c.command);
        std::vector<Json> journal;
        // A file of an earlier save stays as it was.
        const std::map<std::string, std::string> earlier = {{"cf.bin", "earlier"}, {"s.zip", "earlier"}};
        Outcome r = runWith(*c.command, world,
                            Json::array({{{"opcode", c.opcode}, {"call", 1}, {"shortData", c.shortData}}}),
                            &journal, earlier);
        EXPECT_NE(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("Status = Failure"), std::string::npos) << r.out;
        EXPECT_EQ(r.files, earlier);
        if (c.notSent) {
            for (const Json& line : journal)
                EXPECT_NE(line.value("opcode", ""), c.notSent) << line.dump();
            // The short read's status prints its own meaning.
            EXPECT_NE(r.out.find("firmware answer shorter than the record"), std::string::npos) << r.out;
        }
    }
}

} // namespace
