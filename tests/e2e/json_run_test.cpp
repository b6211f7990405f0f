// JSON output end to end: whatever mix of replies a line produces, standard
// output holds exactly one document with the one member "Controllers", and the
// console lines around it go to standard error; in text mode they stay on
// standard output. Also the exit code of a failed library exit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using e2e::plainWorld;

namespace {

// The one document of a run's standard output (a parser reads it whole, or the
// test fails), with its replies' status blocks in order.
std::vector<nlohmann::json> replies(const simtest::RunResult& r) {
    // The parser accepts one JSON value and then expects the end of the input, so a second
    // document or a stray console line makes the parse throw.
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(r.out);
    } catch (const std::exception& e) {
        // The failure is recorded without stopping the test, since gtest's fatal macros cannot be
        // used in a function that returns a value. The empty list that follows may equal what a
        // caller expects, as in the "no reply at all" row, but the recorded failure still fails
        // the test.
        ADD_FAILURE() << "not one JSON document: " << e.what() << "\n" << r.out;
        return {};
    }
    EXPECT_TRUE(document.is_object());
    EXPECT_EQ(document.size(), 1u) << r.out;
    EXPECT_TRUE(document.contains("Controllers")) << r.out;
    std::vector<nlohmann::json> blocks;
    // With "Controllers" absent from the object, the subscript inserts a null, which iterates zero
    // times: the list stays empty and the check above has already reported the cause.
    for (auto& reply : document["Controllers"])
        blocks.push_back(reply["Command Status"]);
    return blocks;
}

// "Controller" member (-1 when absent) and description of each reply.
std::vector<std::pair<int, std::string>> summary(const simtest::RunResult& r) {
    // Pairs keep the order of the replies, so a comparison with an expected list checks the order
    // as well as the texts. A block without "Description" gives an empty text.
    std::vector<std::pair<int, std::string>> out;
    for (auto& block : replies(r))
        out.emplace_back(block.contains("Controller") ? block["Controller"].get<int>() : -1,
                         block.value("Description", ""));
    return out;
}

using Summary = std::vector<std::pair<int, std::string>>;

// One row: a simulated world, the command line run against it, the replies expected in order and
// the process exit code. Reply and exit code are separate checks: several rows expect a failure
// text together with exit code 0.
struct Mix {
    const char* what;
    std::string world;
    std::vector<std::string> args;
    Summary expected;
    int exitCode;
};

// The order of the expected replies is part of the test. For "/c0,251,1" the reply of 251 comes
// ahead of those of 0 and 1, while for "/c0,5" controller 5 is reported in its turn, after 0. The
// two "not found" texts also differ by a trailing space.
TEST(JsonRun, EveryMixOfRepliesIsOneDocument) {
    // Faults can be keyed by opcode or, as in failedInfo, by the name of a library command. Both
    // busy faults concern the same condition at different steps: status 3 for controller 1 ends in
    // exit code 250, whereas busyOem delivers 250 itself and the run ends with 0.
    const std::string busyInfo = R"([{"opcode": "0x01010000", "controller": 1, "status": 3}])";
    const std::string busyOem = R"([{"opcode": "0x010E8481", "status": 250}])";
    const std::string failedInfo =
        R"([{"command": "QV_GET_CTRL_INFO", "controller": 1, "status": "0x1234"}])";
    const Mix mixes[] = {
        {"a number no controller can have, then a present one",
         plainWorld(1),
         {"/c0,252", "delete", "nvram", "J"},
         {{252, "Controller 252 not found "}, {0, "Un-supported command"}},
         0},
        {"impossible number between present ones",
         plainWorld(2),
         {"/c0,251,1", "delete", "nvram", "J"},
         {{251, "Controller 251 not found "}, {0, "Un-supported command"}, {1, "Un-supported command"}},
         0},
        {"only impossible numbers",
         plainWorld(1),
         {"/c251,252", "show", "J"},
         {{251, "Controller 251 not found "}, {252, "Controller 252 not found "}},
         0},
        {"a controller not found after discovery",
         plainWorld(1),
         {"/c0,5", "delete", "nvram", "J"},
         {{0, "Un-supported command"}, {5, "Controller 5 not found"}},
         0},
        {"a busy controller among others",
         plainWorld(2, busyInfo),
         {"/c0,1", "delete", "nvram", "J"},
         {{0, "Un-supported command"}, {1, "At least one controller is busy, try after some time"}},
         250},
        {"a busy controller and an impossible number",
         plainWorld(2, busyInfo),
         {"/c1,252", "show", "J"},
         {{252, "Controller 252 not found "}, {1, "At least one controller is busy, try after some time"}},
         250},
        // A controller busy while being numbered: a missing number then gets no reply at all.
        {"no reply at all", plainWorld(1, busyOem), {"/c5", "show", "J"}, {}, 0},
        {"a controller whose information the library cannot give",
         plainWorld(3, failedInfo),
         {"/call", "delete", "nvram", "J"},
         {{0, "Un-supported command"},
          {1, "Failed to get controller information"},
          {2, "Un-supported command"}},
         0},
        {"no controller for all", plainWorld(0), {"/call", "show", "J"}, {{-1, "No Controller found"}}, 0},
        {"a failing library exit",
         plainWorld(1, R"([{"command": "QV_EXIT_LIB", "status": 5}])"),
         {"/c0", "delete", "nvram", "J"},
         {{0, "Un-supported command"}},
         5},
        {"a syntax error",
         plainWorld(1),
         {"/c0", "foo", "J"},
         {{-1, "syntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_FLUSH"}},
         0},
        {"a syntax error after a whole command",
         plainWorld(2),
         {"/c0,252", "show", "foo", "J"},
         {{-1, "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"}},
         0},
    };
    for (const Mix& mix : mixes) {
        // A new runner for each row keeps the world and output of one row out of the next.
        Kelvane k;
        k.writeWorld(mix.world);
        auto r = k(mix.args);
        EXPECT_EQ(r.exitCode, mix.exitCode) << mix.what;
        // The comparison goes through replies(), so the one-document check runs for each row, also
        // where no reply is expected.
        EXPECT_EQ(summary(r), mix.expected) << mix.what << "\n" << r.out;
    }
}

TEST(JsonRun, ExactDocumentWithAnImpossibleNumberFirst) {
    Kelvane k;
    k.writeWorld(plainWorld(1));
    auto r = k({"/c0,252", "delete", "nvram", "J"});
    e2e::expectGolden(r.out, "json/impossible-number-first-json.txt");
    EXPECT_EQ(r.err, "");

    // Two commands: each command's closing newline stays where a text run has it.
    k.writeWorld(plainWorld(2));
    // The second run reuses the runner with a rewritten world and checks just the seams of the
    // document: the comma and blank line between two replies, then the closing brackets.
    r = k({"/c0,1", "show", "J"});
    EXPECT_NE(r.out.find("\t}\n},\n\n{\n"), std::string::npos) << r.out;
    // A shorter output would make the unsigned subtraction below wrap around and substr throw, so
    // the test stops here instead. The expected tail is exactly 10 characters long.
    ASSERT_GE(r.out.size(), 10u);
    EXPECT_EQ(r.out.substr(r.out.size() - 10), "\t}\n}\n]\n}\n\n");
}

// Console lines printed around the answer: on standard error under J, on
// standard output in text mode.
struct ConsoleLine {
    const char* what;
    std::string world;
    std::vector<std::string> args; // the text-mode line; J is appended for JSON
    std::string line;
    // False removes the library from the runner's directory before the run, so that loading it
    // fails.
    bool withLibrary;
};

// Each case runs twice on the same world, first as text and then with J appended. The expected
// line has to change streams between the runs while the exit code stays the same.
TEST(JsonRun, ConsoleLinesGoToStandardErrorUnderJ) {
    const ConsoleLine cases[] = {
        {"scanner echo", plainWorld(1), {"/c0", "show", "\x80"}, "\x80", true},
        {"failed library exit",
         plainWorld(1, R"([{"command": "QV_EXIT_LIB", "status": 5}])"),
         {"/c0", "show"},
         "Failed to Exit From Pellix HX Library.\n",
         true},
        {"missing library",
         plainWorld(1),
         {"/c0", "show"},
         "./libpellix.so: cannot open shared object file: No such file or directory\n",
         false},
        {"syntax error and its help",
         plainWorld(1),
         {"/c0", "foo"},
         "\nsyntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_FLUSH\n\n",
         true},
    };
    for (const ConsoleLine& c : cases) {
        Kelvane k;
        // The removal has to come before the first run; both the text run and the JSON run then
        // start without the library.
        if (!c.withLibrary)
            unlink(k.path("libpellix.so").c_str());
        k.writeWorld(c.world);
        auto text = k(c.args);
        EXPECT_NE(text.out.find(c.line), std::string::npos) << c.what << "\n" << text.out;
        // Checking the other stream too shows that the line is moved and not printed on both.
        EXPECT_EQ(text.err.find(c.line), std::string::npos) << c.what;

        std::vector<std::string> jsonArgs = c.args;
        jsonArgs.push_back("J");
        auto json = k(jsonArgs);
        EXPECT_EQ(json.exitCode, text.exitCode) << c.what;
        // Even a run that cannot load the library, or that stops at a syntax error, has to answer
        // with at least one reply. Parsing the output here also catches a console line left on
        // standard output.
        EXPECT_FALSE(replies(json).empty()) << c.what;
        EXPECT_NE(json.err.find(c.line), std::string::npos) << c.what << "\n" << json.err;
    }
}

// The library's lines of a failed discovery step go to standard error in both modes.
TEST(JsonRun, LibraryLinesGoToStandardErrorInBothModes) {
    // The status is pasted into the fault as JSON text, hence the inner quotes around the
    // hexadecimal values. The two statuses lead to different lines for the same failed command.
    const struct {
        const char* status;
        const char* line;
    } cases[] = {{"\"0x800A\"", "Invalid controller\n"},
                 {"\"0x1234\"", "GetCtrlInfo : ProcessLibCommand failed; retCode = 0x1234\n"}};
    for (const auto& c : cases) {
        Kelvane k;
        k.writeWorld(
            plainWorld(3, std::string(R"([{"command": "QV_GET_CTRL_INFO", "controller": 1, "status": )") +
                              c.status + "}]"));
        for (bool json : {false, true}) {
            std::vector<std::string> args = {"/call", "delete", "nvram"};
            if (json)
                args.push_back("J");
            auto r = k(args);
            EXPECT_EQ(r.out.find(c.line), std::string::npos) << c.status << json << "\n" << r.out;
            // Equality, not a search: standard error holds this line once and nothing else, in
            // text mode as under J.
            EXPECT_EQ(r.err, c.line) << c.status << json;
            if (json) {
                // The controller whose information fails still gets its reply, so "/call" over
                // three controllers gives three.
                EXPECT_EQ(replies(r).size(), 3u) << r.out;
            }
        }
    }
}

TEST(JsonRun, SyntaxErrorUnderJKeepsTheHelpOffStandardOutput) {
    Kelvane k;
    k.writeWorld(plainWorld(1));
    auto r = k({"/c0", "foo", "J"});
    EXPECT_EQ(r.out.find("List of commands:"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("List of commands:"), std::string::npos) << r.err;
    // The syntax error does not cut the run short of its cleanup: the library exit is still the
    // last call made.
    EXPECT_EQ(k.lastCall(), "QV_EXIT_LIB");
}

// A process exit code keeps the low 8 bits of a status. 0x100 and 0x8000 have a zero low byte and
// would read as success, so 255 is expected for them; 0x105 is 261, and 261 - 256 leaves 5, the
// same as a plain 5.
TEST(JsonRun, FailedLibraryExitNeverReadsAsSuccess) {
    const struct {
        const char* status;
        int exitCode;
    } cases[] = {{"\"0x100\"", 255}, {"\"0x8000\"", 255}, {"\"0x105\"", 5}, {"5", 5}};
    for (const auto& c : cases) {
        Kelvane k;
        k.writeWorld(
            plainWorld(1, std::string(R"([{"command": "QV_EXIT_LIB", "status": )") + c.status + "}]"));
        // Both a version query and a controller command are run, since the failed library exit has
        // to decide the exit code whichever command came before it.
        EXPECT_EQ(k({"-v"}).exitCode, c.exitCode) << c.status;
        EXPECT_EQ(k({"/c0", "show", "J"}).exitCode, c.exitCode) << c.status;
    }
}

} // namespace
