// Every firmware read of a command, taken from the journal of a fault-free run
// on the default world, delivered empty and at half its length: the command
// answers exactly as when that read fails with the short-read status (or, for
// a list or a record of its own length whose half still holds all it must, as
// the whole run), and writes no file but the one a failed read leaves. Every
// list or record of its own length it reads, delivered at exactly the size its
// layout gives (tests/transport/DcmdLayouts), answers as the whole run. The reads that count or measure
// themselves are also run in small worlds where their real size is below the length asked.
#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "base/ByteOrder.h"
#include "tests/e2e/KelvaneRun.h"
#include "tests/transport/DcmdLayouts.h"
#include "transport/ReadLengths.h"
#include "transport/abi/LibCmdRecord.h"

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
    {"pall_show", {"/c0/pall", "show"}, {}},
    {"c0_show_linkconfig", {"/c0", "show", "linkconfig"}, {}},
};

// One read of the fault-free run: its request and which call of that request it was.
struct Read {
    std::string opcode;
    Json mbox;
    uint32_t delivered;
    int call;
    Json line; // the journal's line of it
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
        reads.push_back(
            {line.value("opcode", ""), line["mbox"], line.value("delivered", 0u), calls[key], line});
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

uint32_t opcodeOf(const Read& read) {
    return static_cast<uint32_t>(std::stoul(read.opcode, nullptr, 16));
}

// The answer the simulated library gives the read on the world, asked again
// in this process: the bytes it delivers.
std::vector<uint8_t> answerOf(const std::string& world, const Read& read) {
    Kelvane ws;
    ws.writeWorld(world);
    setenv("KELVANE_SIM_WORLD", ws.worldPath().c_str(), 1);
    setenv("KELVANE_SIM_JOURNAL", ws.journalPath().c_str(), 1);
    std::vector<uint8_t> bytes(read.line.value("length", 0u), 0);
    void* handle = dlopen(ws.path("libpellix.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    QV_PROCESS_LIB_COMMAND entry =
        handle ? reinterpret_cast<QV_PROCESS_LIB_COMMAND>(dlsym(handle, "ProcessLibCommand")) : nullptr;
    uint32_t status = 1;
    if (entry) {
        uint8_t initData[QV_INIT_DATA_SIZE] = {};
        QV_LIB_CMD_PARAM init = {};
        init.cmd = QV_INIT_LIB;
        init.initFlag = 1;
        init.dataSize = sizeof(initData);
        init.pData = initData;
        if (entry(&init) == 0) {
            QV_DCMD_INPUT_S input = {};
            input.opcode = opcodeOf(read);
            for (int i = 0; i < 3; ++i)
                input.mbox[i] = read.mbox[i].get<uint32_t>();
            input.direction = read.line.value("dir", 2);
            input.dataTransferLength = static_cast<uint32_t>(bytes.size());
            input.pData = bytes.data();
            QV_LIB_CMD_PARAM record = {};
            record.cmdType = QV_PASSTHRU_CMD_TYPE;
            record.cmd = QV_DCMD_PASSTHRU;
            record.ctrlId = read.line.value("ctrl", 0u);
            record.dataSize = sizeof(input);
            record.pData = &input;
            status = entry(&record);
            bytes.resize(input.dataTransferLength < bytes.size() ? input.dataTransferLength : bytes.size());
            QV_LIB_CMD_PARAM exit = {};
            exit.cmd = QV_EXIT_LIB;
            entry(&exit);
        }
    }
    if (handle)
        dlclose(handle);
    unsetenv("KELVANE_SIM_WORLD");
    unsetenv("KELVANE_SIM_JOURNAL");
    EXPECT_EQ(status, 0u) << read.opcode;
    return bytes;
}

// The real size of the answer of a list or of a record of its own length, by
// the layout its record gives (not the transport's table, which is under
// test); 0 for any other read.
uint32_t realSize(const Read& read, const std::vector<uint8_t>& answer) {
    const DcmdLayout* layout =
        dcmdlayouts::findLayout(opcodeOf(read), read.mbox[0].get<uint32_t>(), read.mbox[1].get<uint32_t>());
    if (!layout)
        return 0;
    switch (layout->kind) {
    case kLayoutCounted:
    case kLayoutOwnLength:
    case kLayoutCountedStep:
    case kLayoutTwoCounts:
        return dcmdlayouts::layoutRealSize(*layout, answer.data(), answer.size());
    default:
        return 0;
    }
}

void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

// Each command's reads are shared out over this many cases, which run in
// parallel: every read of the run belongs to exactly one of them.
const int kParts = 4;

// A case: the command's prepared world, its fault-free run and the case's
// share of the reads of that run.
class ShortReadsRun : public ::testing::TestWithParam<std::tuple<Command, int>> {
protected:
    void SetUp() override {
        world = preparedWorld(command());
        std::vector<Json> journal;
        whole = runWith(command(), world, Json::array(), &journal);
        const std::vector<Read> all = readsOf(journal);
        allReads = all.size();
        for (size_t n = std::get<1>(GetParam()); n < all.size(); n += kParts)
            reads.push_back(all[n]);
    }
    const Command& command() const { return std::get<0>(GetParam()); }
    Outcome cutRun(const Read& read, const char* effect, uint32_t value) const {
        return runWith(command(), world, faultOn(read, effect, value), nullptr);
    }

    std::string world;
    Outcome whole;
    size_t allReads = 0;
    std::vector<Read> reads;
};

TEST_P(ShortReadsRun, AShortReadIsTheFailedRead) {
    ASSERT_EQ(whole.exitCode, 0) << whole.out;
    ASSERT_GT(allReads, 0u);
    for (const Read& read : reads) {
        SCOPED_TRACE(read.opcode + " mbox " + read.mbox.dump() + " call " + std::to_string(read.call));
        const Outcome failed = cutRun(read, "status", kStatusShortRead);
        const bool hasShape = readlengths::findShape(opcodeOf(read), read.mbox[0].get<uint32_t>(),
                                                     read.mbox[1].get<uint32_t>()) != nullptr;
        for (uint32_t length : {0u, read.delivered / 2}) {
            SCOPED_TRACE("delivered " + std::to_string(length));
            const Outcome cut = cutRun(read, "shortData", length);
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

// A list or a record of its own length delivered at exactly the size its
// layout gives is whole, whichever call reads it.
TEST_P(ShortReadsRun, AListAtItsRealSizeIsWhole) {
    ASSERT_EQ(whole.exitCode, 0) << whole.out;
    int lists = 0;
    for (const Read& read : reads) {
        const uint32_t size = realSize(read, answerOf(world, read));
        if (size == 0 || size > read.delivered)
            continue;
        ++lists;
        SCOPED_TRACE(read.opcode + " mbox " + read.mbox.dump() + " call " + std::to_string(read.call) +
                     " at " + std::to_string(size) + " of " + std::to_string(read.delivered));
        const Outcome cut = cutRun(read, "shortData", size);
        EXPECT_EQ(cut.exitCode, whole.exitCode);
        EXPECT_EQ(cut.out, whole.out);
        EXPECT_EQ(cut.files, whole.files);
    }
    RecordProperty("lists", lists);
}

INSTANTIATE_TEST_SUITE_P(Commands, ShortReadsRun,
                         ::testing::Combine(::testing::ValuesIn(kCommands), ::testing::Range(0, kParts)),
                         [](const ::testing::TestParamInfo<std::tuple<Command, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_part" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The files a run wrote without the host's clock (the support log's date line).
std::map<std::string, std::string> withoutDates(std::map<std::string, std::string> files) {
    const std::string key = "Date/Time:";
    for (auto& file : files) {
        std::string& text = file.second;
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            const size_t end = text.find('\n', at);
            text.replace(at, (end == std::string::npos ? text.size() : end) - at, key + " @DATE@");
        }
    }
    return files;
}

// The reads whose answer gives its own count or length, each in a small world
// where that is below what the tool asks for (and a non-empty one beside it):
// delivered at exactly that size the command answers as the fault-free run,
// one byte less as the same read failing with the short-read status.
TEST(ShortReadsRun, OwnCountsAndLengthsAtTheirRealSize) {
    using Patch = void (*)(Json & controller);
    const Patch none = [](Json&) {};
    const Patch dualImage = [](Json& c) {
        c["info"]["flags"].push_back("adapterOperations4.supportDualFwImage");
    };
    const Patch noLinkConfigs = [](Json& c) { c["linkConfig"]["configs"] = Json::array(); };
    // The four profiles written with a 32-byte step: each entry's first 32 bytes.
    const Patch profilesAt32 = [](Json& c) {
        Json& profiles = c["settings"]["personality"]["profiles"];
        const std::string hex = profiles.get<std::string>();
        std::string head = hex.substr(0, 32);
        head.replace(8, 4, "2000");
        std::string text = head;
        for (size_t at = 32; at + 128 <= hex.size(); at += 128)
            text += hex.substr(at, 64);
        profiles = text;
    };
    struct Case {
        const char* what;
        Patch patch; // on the default world's first controller
        std::vector<std::vector<std::string>> commands;
        Json match; // the read
        uint32_t real;
    };
    const std::vector<std::string> show = {"/c0", "show"}, showJ = {"/c0", "show", "J"},
                                   showAll = {"/c0", "show", "all"}, showAllJ = {"/c0", "show", "all", "J"};
    const std::vector<std::string> link = {"/c0", "show", "linkconfig"},
                                   linkJ = {"/c0", "show", "linkconfig", "J"},
                                   setLink = {"/c0", "set", "linkconfig", "configid=1"},
                                   setLinkJ = {"/c0", "set", "linkconfig", "configid=1", "J"};
    const Case cases[] = {
        {"dual image, no pending image",
         dualImage,
         {show, showJ, showAll, showAllJ},
         {{"opcode", "0x010F0500"}, {"mbox0", 1}},
         8},
        {"dual image, five active components",
         dualImage,
         {show, showAllJ},
         {{"opcode", "0x010F0500"}, {"mbox0", 0}, {"call", 2}},
         8 + 5 * 72},
        {"no link configuration",
         noLinkConfigs,
         {link, linkJ, setLink, setLinkJ},
         {{"opcode", "0x0C020000"}, {"call", 1}},
         48},
        {"three link configurations",
         none,
         {link, setLinkJ},
         {{"opcode", "0x0C020000"}, {"call", 2}},
         48 + 3 * 32},
        {"the terminal log's last chunk",
         none,
         {{"/c0", "show", "termlog"},
          {"/c0", "show", "termlog", "J"},
          {"/c0", "show", "alilog", "logfile=a.log"}},
         {{"opcode", "0x01090200"}, {"mbox0", 1016}},
         8 + 182},
        {"four profiles at a 32-byte step",
         profilesAt32,
         {{"/c0", "show", "profile"}, {"/c0", "show", "profile", "J"}},
         {{"opcode", "0x011C0300"}, {"call", 2}},
         16 + 4 * 32},
    };
    const std::string base = preparedWorld({"default", {}, {}});
    for (const Case& c : cases) {
        Json world = Json::parse(base);
        c.patch(world["controllers"][0]);
        const std::string fixture = world.dump();
        const auto fault = [&c](const char* effect, uint32_t value) {
            Json f = c.match;
            f[effect] = value;
            return Json::array({f});
        };
        for (const std::vector<std::string>& args : c.commands) {
            const Command command = {c.what, args, {}};
            std::string line;
            for (const std::string& arg : args)
                line += " " + arg;
            SCOPED_TRACE(std::string(c.what) + ":" + line);
            const Outcome whole = runWith(command, fixture, Json::array(), nullptr);
            const Outcome real = runWith(command, fixture, fault("shortData", c.real), nullptr);
            EXPECT_EQ(real.exitCode, whole.exitCode);
            EXPECT_EQ(real.out, whole.out);
            EXPECT_EQ(withoutDates(real.files), withoutDates(whole.files));
            const Outcome failed = runWith(command, fixture, fault("status", kStatusShortRead), nullptr);
            const Outcome cut = runWith(command, fixture, fault("shortData", c.real - 1), nullptr);
            EXPECT_NE(failed.out + withoutDates(failed.files)["a.log"],
                      whole.out + withoutDates(whole.files)["a.log"]);
            EXPECT_EQ(cut.exitCode, failed.exitCode);
            EXPECT_EQ(cut.out, failed.out);
            EXPECT_EQ(withoutDates(cut.files), withoutDates(failed.files));
        }
    }
}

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

// The SBR read takes any answer, none included: the dump shows the bytes
// delivered from byte 7 on, then 00, always 16 lines, and the run succeeds.
TEST(ShortReadsRun, SbrDumpShowsTheBytesDelivered) {
    Kelvane k;
    k({"/c0", "show"}); // writes the built-in world into the folder
    Json world = Json::parse(k.world());
    std::string sbr;
    for (int i = 0; i < 256; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof(hex), "%02x", (i * 7 + 1) % 255 + 1); // no byte is 00
        sbr += hex;
    }
    world["controllers"][0]["sbr"] = sbr;
    const Command show = {"show_sbr", {"/c0", "show", "sbr"}, {}};
    const Outcome whole = runWith(show, world.dump(), Json::array(), nullptr);
    ASSERT_EQ(whole.exitCode, 0) << whole.out;
    const size_t dumpAt = whole.out.find("Description = SBR\n");
    ASSERT_NE(dumpAt, std::string::npos) << whole.out;
    for (uint32_t delivered : {0u, 7u, 8u, 100u, 262u}) {
        SCOPED_TRACE("delivered " + std::to_string(delivered));
        const Outcome cut = runWith(
            show, world.dump(),
            Json::array({{{"opcode", "0x010EE100"}, {"mbox0", 4}, {"shortData", delivered}}}), nullptr);
        // The whole run's text with every byte from the first one not delivered on as 00.
        std::string expected = whole.out;
        const uint32_t kept = delivered > 7 ? delivered - 7 : 0;
        uint32_t byte = 0;
        for (size_t at = dumpAt; at + 2 < expected.size(); ++at) {
            const bool item = std::isxdigit(static_cast<unsigned char>(expected[at])) &&
                              std::isxdigit(static_cast<unsigned char>(expected[at + 1])) &&
                              expected[at + 2] == ' ' &&
                              (expected[at - 1] == ' ' || expected[at - 1] == '\n');
            if (!item)
                continue;
            if (byte++ >= kept)
                expected.replace(at, 2, "00");
            at += 2;
        }
        EXPECT_EQ(byte, 256u);
        EXPECT_EQ(cut.exitCode, 0);
        EXPECT_NE(cut.out.find("Status = Success"), std::string::npos) << cut.out;
        EXPECT_EQ(cut.out, expected);
    }
}

// New virtual drives under faults of the reads they make. On a controller
// with SSD caching a new one takes the first target id no drive uses and
// neither target-id list names: 2, whether the list holds ids elsewhere or is
// empty and comes at its real size of 11 bytes. With its third
// configuration read failing, `add vd each` still makes the first drive's
// and names the drive that failed; with its fourth one short, it makes both.
TEST(ShortReadsRun, AddVdUnderReadFaultsTakesTheFreeTargetIds) {
    const std::vector<std::string> addR1 = {"/c0", "add", "vd", "r1", "drives=252:8-9"},
                                   eachR0 = {"/c0", "add", "vd", "each", "r0", "drives=252:8-9"};
    const std::string head = "CLI Version = 007.0916.0000.0000 Apr 05, 2019\nOperating system = @OS@\n"
                             "Controller = 0\n";
    const std::string added = head + "Status = Success\nDescription = Add VD Succeeded.\n\n\n";
    const std::string rule = "------------------------------------------------------\n";
    const std::string secondFailed = head +
                                     "Status = Failure\nDescription = check the configuration and retry\n\n"
                                     "Detailed Status :\n===============\n\n" +
                                     rule + "Drive ErrCd Status  Description                       \n" +
                                     rule +
                                     "252:8     0 Success -                                 \n"
                                     "252:9     4 Failed  check the configuration and retry \n" +
                                     rule + "\n\n\n";
    const Json configRead = {{"opcode", "0x04010000"}, {"controller", 0}, {"mbox0", 1}};
    const auto configFault = [&configRead](int call, const char* effect, int value) {
        Json fault = configRead;
        fault["call"] = call;
        fault[effect] = value;
        return Json::array({fault});
    };
    struct Case {
        const char* what;
        std::vector<std::string> args;
        Json peers; // of a controller with SSD caching; null: the default world's controller as it is
        Json faults;
        int exitCode;
        std::string out;
        std::vector<int> targetIds; // of the virtual drives after the run
    };
    const Case cases[] = {
        {"peer ids 5 and 6", addR1, Json::array({5, 6}), Json::array(), 0, added, {0, 1, 2}},
        {"peer ids 5 and 6 at their size",
         addR1,
         Json::array({5, 6}),
         Json::array({{{"opcode", "0x03010100"}, {"shortData", 13}}}),
         0,
         added,
         {0, 1, 2}},
        {"an empty list at 11 bytes",
         addR1,
         Json::array(),
         Json::array({{{"opcode", "0x03010100"}, {"call", 1}, {"shortData", 11}}}),
         0,
         added,
         {0, 1, 2}},
        {"each, the configuration read failing",
         eachR0,
         nullptr,
         configFault(3, "status", 3),
         255,
         secondFailed,
         {0, 1, 2}},
        {"each, the configuration read short",
         eachR0,
         nullptr,
         configFault(4, "shortData", 1703),
         0,
         added,
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kelvane k;
        k({"/c0", "show"});
        Json world = Json::parse(k.world());
        if (!c.peers.is_null()) {
            world["controllers"][0]["info"]["maxConfigurableCindrelSize"] = 1;
            world["controllers"][0]["config"]["peerTargetIds"] = c.peers;
        }
        world["faults"] = c.faults;
        k.writeWorld(world.dump());
        simtest::RunResult r = k(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_EQ(r.out, c.out);
        const Json after = Json::parse(k.world());
        std::vector<int> targetIds;
        for (const Json& vd : after["controllers"][0]["config"]["virtualDrives"])
            targetIds.push_back(vd.value("targetId", -1));
        EXPECT_EQ(targetIds, c.targetIds);
        EXPECT_EQ(k.dcmds("0x03010100").empty(), c.peers.is_null());
    }
}

} // namespace
