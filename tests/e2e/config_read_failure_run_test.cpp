// A controller whose configuration cannot be read still answers: one reply with
// Status "Failure" and the firmware status's text, and the status as exit code.
// Scripts that read the first reply's "Command Status" find the reason there.
#include "tests/e2e/GoldenRunner.h"

namespace {

const e2e::GoldenCase kCases[] = {
    {"controller summary, text",
     "config-read-fails",
     {"/c0", "show"},
     3,
     "prechecks/c0-show-config-fails.txt"},
    {"controller summary, JSON",
     "config-read-fails",
     {"/c0", "show", "J"},
     3,
     "prechecks/c0-show-config-fails.json"},
    {"virtual-drive summary, JSON",
     "config-read-fails",
     {"/c0/vall", "show", "J"},
     3,
     "prechecks/vall-show-config-fails.json"},
    // Every controller of the run has its own reply, in controller order.
    {"all controllers, both fail",
     "config-read-fails",
     {"/call", "show", "J"},
     3,
     "prechecks/call-show-config-fails.json"},
    {"all controllers, the second fails",
     "config-read-fails-c1",
     {"/call/vall", "show", "J"},
     12,
     "prechecks/call-vall-show-second-fails.json"},
};

TEST(ConfigReadFailureRun, Golden) {
    e2e::runGoldenCases(kCases);
}

// The default world with one controller's configuration read failing once, at
// its first or second call: the system overview answers without that
// controller's row and lists the drives that need attention of every
// controller, that one's read without a configuration (the sanitizer build
// sees the list of all drives leaked or freed too early); the controllers'
// show all answers the failure for it and the other in full.
TEST(ConfigReadFailureRun, ShowAllWithAReadFailingOnce) {
    struct Case {
        const char* what;
        int controller;
        int call;
        std::vector<std::string> args;
        const char* golden;
    };
    const Case cases[] = {
        {"the first controller's second read", 0, 2, {"show", "all"}, "prechecks/show-all-c0-read-fails.txt"},
        {"the first controller's second read, all controllers",
         0,
         2,
         {"/call", "show", "all"},
         "prechecks/call-show-all-c0-read-fails.txt"},
        {"the first controller's first read", 0, 1, {"show", "all"}, "prechecks/show-all-c0-read-fails.txt"},
        {"the second controller's first read", 1, 1, {"show", "all"}, "prechecks/show-all-c1-read-fails.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Kelvane k;
        k({"/c0", "show"}); // writes the default world
        nlohmann::ordered_json world = k.worldJson();
        world["faults"] = nlohmann::ordered_json::array({{{"opcode", "0x04010000"},
                                                          {"controller", c.controller},
                                                          {"mbox0", 1},
                                                          {"call", c.call},
                                                          {"status", 3}}});
        k.writeWorld(world.dump());
        simtest::RunResult r = k(c.args);
        r.out = e2e::withoutHostTime(r.out);
        e2e::expectGolden(r, 0, c.golden);
    }
}

} // namespace
