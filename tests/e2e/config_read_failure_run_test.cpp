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

} // namespace
