// Every SMP, NVMe and SATA pass-through answer of a command, taken from the
// journal of a fault-free run on the default world, delivered empty, at half
// and at 16 bytes: the command answers, in text and in JSON, exactly as when
// that call fails with the short-read status.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/KelvaneRun.h"
#include "transport/ReadLengths.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

// The name becomes part of a parameterized test's name, so it has to be unique in the table and
// made of letters, digits and underscores.
struct Command {
    const char* name;
    std::vector<std::string> args;
};

// The table of cases in the second test points at these entries by index. Add new commands at the
// end, since a moved row would pair those cases with the wrong arguments.
const Command kCommands[] = {
    {"e252_show_phyerrorcounters", {"/c0/e252", "show", "phyerrorcounters"}},
    {"c1_show", {"/c1", "show"}},
    {"c1_sall_show_all", {"/c1/sall", "show", "all"}},
    {"s3_show_smart", {"/c0/e252/s3", "show", "smart"}},
};

// One pass-through answer of the fault-free run: the library command, which
// of its calls it was, and the bytes it brought.
struct Answer {
    std::string command;
    // Counted from 1 within its command name, which is the numbering faultOn passes on to the
    // fault list.
    int call;
    // Greater than zero, because answersOf drops empty answers; a cut to 0 bytes is therefore a
    // real cut for each recorded answer.
    uint32_t delivered;
};

struct Outcome {
    int exitCode;
    std::string out;
};

// The world comes back as JSON text, so that a test makes it once and runWith can give each run
// its own modified copy.
std::string defaultWorld() {
    Kelvane k;
    k({"/c0", "show"}); // writes the built-in world into the folder
    return k.world();
}

// Each call builds a fresh Kelvane from the same world text, so nothing one run changes or
// journals reaches the next. The arguments are taken by value because the JSON switch is appended
// to them.
Outcome runWith(std::vector<std::string> args, bool asJson, const std::string& world, const Json& faults,
                std::vector<Json>* journal = nullptr) {
    Json w = Json::parse(world);
    // Replaces the whole fault list; an empty array gives the fault-free run.
    w["faults"] = faults;
    Kelvane k;
    k.writeWorld(w.dump());
    if (asJson)
        args.push_back("J");
    simtest::RunResult r = k(args);
    if (journal)
        *journal = k.journal();
    // The outputs of separate runs are compared as whole strings, so text that depends on the
    // host's clock has to go first.
    return {r.exitCode, e2e::withoutHostTime(r.out)};
}

std::vector<Answer> answersOf(const std::vector<Json>& journal) {
    std::vector<Answer> answers;
    std::map<std::string, int> calls;
    for (const Json& line : journal) {
        const std::string name = line.value("name", "");
        if (name != "QV_SMP_PASSTHRU" && name != "QV_NVME_PASSTHRU" && name != "QV_STP_PASSTHRU")
            continue;
        // Counted before the filter below, so that a failed or empty answer still uses up its
        // number. If call 1 fails and call 2 brings 512 bytes, the answer is recorded as call 2,
        // and a fault aimed at it hits the same call on the next run.
        const int call = ++calls[name]; // a fault on the command alone counts all its calls
        // A journal line without a status reads as 1, a failure, and is left out.
        if (line.value("status", 1) == 0 && line.value("delivered", 0) > 0)
            answers.push_back({name, call, line.value("delivered", 0u)});
    }
    return answers;
}

// The effect is the JSON key that says what happens to the call: "status" with a status code, or
// "shortData" with a byte count. Both kinds share the same selection by command and call, so the
// compared runs differ in nothing else.
Json faultOn(const std::string& command, int call, const char* effect, uint32_t value) {
    return Json::array({{{"command", command}, {"call", call}, {effect, value}}});
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Command;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

class PassthruShortReadsRun : public ::testing::TestWithParam<std::tuple<Command, bool>> {};

TEST_P(PassthruShortReadsRun, AShortAnswerIsTheFailedCall) {
    const Command& c = std::get<0>(GetParam());
    const bool asJson = std::get<1>(GetParam());
    const std::string world = defaultWorld();
    std::vector<Json> journal;
    // This run gives both the proof that the command works unharmed and the journal from which the
    // calls to cut are chosen.
    const Outcome whole = runWith(c.args, asJson, world, Json::array(), &journal);
    ASSERT_EQ(whole.exitCode, 0) << whole.out;
    const std::vector<Answer> answers = answersOf(journal);
    // Without this check a command that makes no pass-through call would skip the loop and pass
    // untested.
    ASSERT_FALSE(answers.empty());
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.command + " call " + std::to_string(a.call));
        // The reference needs one run per answer, as it does not depend on the length of the cut.
        const Outcome failed =
            runWith(c.args, asJson, world, faultOn(a.command, a.call, "status", kStatusShortRead));
        // The set drops equal lengths: 512 delivered bytes give 0, 16 and 256, while 32 give just
        // 0 and 16.
        for (uint32_t length : std::set<uint32_t>{0u, a.delivered / 2, 16u}) {
            // A length that reaches the delivered size cuts nothing: for an 8-byte answer, 16 is
            // skipped and 0 and 4 remain.
            if (length >= a.delivered)
                continue;
            SCOPED_TRACE("delivered " + std::to_string(length) + " of " + std::to_string(a.delivered));
            const Outcome cut =
                runWith(c.args, asJson, world, faultOn(a.command, a.call, "shortData", length));
            EXPECT_EQ(cut.exitCode, failed.exitCode);
            EXPECT_EQ(cut.out, failed.out);
        }
    }
}

// Four commands in two output forms make eight tests, with names such as c1_show_json.
INSTANTIATE_TEST_SUITE_P(Commands, PassthruShortReadsRun,
                         ::testing::Combine(::testing::ValuesIn(kCommands), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Command, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_json" : "_text");
                         });

// What the failed call gives, spelled out for the answers the table compares.
TEST(PassthruShortReadsRun, ShortAnswersMeetTheCallersFailurePaths) {
    // The equality test above would also pass if both runs were wrong in the same way, so these
    // cases pin the actual exit code and text.
    struct Case {
        const char* what;
        const Command* command;
        const char* passthru;
        int call;
        uint32_t shortData;
        int exitCode;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    };
    std::string zeroes; // the SMART display of a failed read: 32 lines of 00
    for (int i = 0; i < 32; ++i)
        zeroes += "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \n";
    // Call numbers run across both SMP functions: DISCOVER of phy 12 is call 13, and the error log
    // of phy 1 is call 15. The first loses the whole command with exit code 254, while the second
    // costs one row and leaves the exit code at 0.
    const Case cases[] = {
        {"DISCOVER of phy 12 empty",
         &kCommands[0],
         "QV_SMP_PASSTHRU",
         13,
         0,
         254,
         {"Status = Failure", "Description = Failed to retrieve Phy Error Counters"},
         {"Failed to get Enclosure Phy Information"}},
        {"REPORT PHY ERROR LOG of phy 1 empty",
         &kCommands[0],
         "QV_SMP_PASSTHRU",
         15,
         0,
         0,
         {"Status = Failure", "Failed   254 firmware answer shorter than the record"},
         {"252   1        0         0         0          0"}},
        {"NVMe identify of the PD list empty",
         &kCommands[1],
         "QV_NVME_PASSTHRU",
         1,
         0,
         0,
         {"Status = Success", "NVMe SSD N   N  512B QUILLON QN3200 1 U"},
         {"QUILLON QN3200 1.6TB"}},
        {"NVMe identify of the attributes at 16 bytes",
         &kCommands[2],
         "QV_NVME_PASSTHRU",
         1,
         16,
         0,
         {"Status = Success", "Model Number = QUILLON QN3200 1\n"},
         {"Model = QUILLON QN3200 1.6TB"}},
        {"SMART data at 16 bytes",
         &kCommands[3],
         "QV_STP_PASSTHRU",
         1,
         16,
         0,
         {"Status = Success", "Smart Data Info /c0/e252/s3 = \n" + zeroes},
         {}},
    };
    const std::string world = defaultWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Json> journal;
        const Outcome r = runWith(c.command->args, false, world,
                                  faultOn(c.passthru, c.call, "shortData", c.shortData), &journal);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        for (const std::string& text : c.shown)
            EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
        for (const std::string& text : c.notShown)
            EXPECT_EQ(r.out.find(text), std::string::npos) << text << "\n" << r.out;
        // Wrapping one side in std::string compares the characters; two char pointers would
        // compare addresses.
        if (c.passthru == std::string("QV_STP_PASSTHRU")) {
            // The SMART read failed: the command-status log (0xD5) follows it.
            std::vector<std::string> fises;
            for (const Json& line : journal)
                if (line.value("name", "") == c.passthru)
                    fises.push_back(line.value("fis", "").substr(0, 11));
            // Eleven characters hold four hex bytes with their spaces, enough to tell the two
            // reads apart by the fourth byte. The exact list also proves that the failed read is
            // not retried.
            EXPECT_EQ(fises, (std::vector<std::string>{"27 80 b0 d0", "27 80 b0 d5"}));
        }
    }
}

} // namespace
