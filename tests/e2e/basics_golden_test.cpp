// Answers that need no firmware data, as golden files: the version banner, help
// rows, the usage after a line no grammar accepts.
#include "tests/e2e/GoldenRunner.h"

namespace {

const e2e::GoldenCase kCases[] = {
    {"version banner", "plain-1", {"-v"}, 0, "basics/version.txt"},
    {"detailed help of one command",
     "plain-1",
     {"/c0", "show", "maintenance", "help"},
     0,
     "basics/show-maintenance-help.txt"},
    {"syntax rows of the enclosure show",
     "plain-1",
     {"/c0/e0", "show", "help"},
     0,
     "basics/enclosure-show-help.txt"},
    {"unknown word", "plain-1", {"/c0", "show", "bogus"}, 0, "basics/unknown-word.txt"},
};

TEST(BasicsRun, Golden) {
    e2e::runGoldenCases(kCases);
}

} // namespace
