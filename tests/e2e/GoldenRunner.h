// End-to-end cases as one table: each case names a world, the arguments, the
// exit code and a golden file with the exact standard output. A golden file
// ending in .json is compared as JSON (member order included); any other is
// compared byte for byte. The operating-system line reads "@OS@" in golden files,
// the host name "@HOST@". Tests whose world is built in code or whose run comes
// after others compare one output with expectGolden.
//
//   const e2e::GoldenCase kCases[] = {
//       {"version banner", "plain-1", {"-v"}, 0, "basics/version.txt"},
//   };
//   TEST(BasicsRun, Golden) { e2e::runGoldenCases(kCases); }
//
// Worlds are tests/e2e/worlds/<name>.json. KELVANE_UPDATE_GOLDEN=1 writes the
// actual output into the golden files of the source tree instead of comparing:
// review the diff before committing it.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace e2e {

struct GoldenCase {
    const char* name;
    const char* world; // tests/e2e/worlds/<world>.json; null: the built-in default world
    std::vector<std::string> args;
    int exitCode;
    const char* golden; // tests/e2e/golden/<golden>
};

inline std::string e2eSourcePath(const std::string& relative) {
    const char* source = getenv("KELVANE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/e2e/" + relative;
}

inline bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The host name differs between machines: "@HOST@" in its place on the host
// lines of the system show.
inline std::string withHost(std::string text) {
    char name[256] = {};
    gethostname(name, sizeof(name) - 1);
    for (const char* prefix : {"Host Name = ", "\"Host Name\" : \""}) {
        const std::string from = std::string(prefix) + name;
        size_t at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, from.size(), std::string(prefix) + "@HOST@");
    }
    return text;
}

// Compares an output with tests/e2e/golden/<golden>: as JSON when the name ends
// in .json, else byte for byte. In update mode it writes the file instead.
inline void expectGolden(const std::string& output, const std::string& golden) {
    SCOPED_TRACE(golden);
    const std::string actual = withHost(output);
    const std::string goldenPath = e2eSourcePath("golden/" + golden);
    const char* update = getenv("KELVANE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        EXPECT_TRUE(simtest::writeFile(goldenPath, actual)) << "cannot write " << goldenPath;
        return;
    }
    const std::string expected = simtest::readFile(goldenPath);
    ASSERT_FALSE(expected.empty()) << "no golden file " << goldenPath;
    if (endsWith(golden, ".json")) {
        auto parsedExpected = nlohmann::ordered_json::parse(expected, nullptr, false);
        auto parsedActual = nlohmann::ordered_json::parse(actual, nullptr, false);
        ASSERT_FALSE(parsedExpected.is_discarded()) << "golden file is no JSON: " << goldenPath;
        ASSERT_FALSE(parsedActual.is_discarded()) << "output is no single JSON document:\n" << actual;
        EXPECT_EQ(parsedExpected.dump(2), parsedActual.dump(2));
    } else {
        EXPECT_EQ(expected, actual);
    }
}

// A run's exit code and its standard output against the golden file.
inline void expectGolden(const simtest::RunResult& r, int exitCode, const std::string& golden) {
    EXPECT_EQ(exitCode, r.exitCode) << golden << "\n" << r.err;
    expectGolden(r.out, golden);
}

inline void runGoldenCase(const GoldenCase& c) {
    SCOPED_TRACE(c.name);
    Kelvane k;
    if (c.world) {
        const std::string world =
            simtest::readFile(e2eSourcePath(std::string("worlds/") + c.world + ".json"));
        ASSERT_FALSE(world.empty()) << "no world " << c.world;
        k.writeWorld(world);
    }
    simtest::RunResult r = k(c.args);
    expectGolden(r, c.exitCode, c.golden);
}

template <size_t N> void runGoldenCases(const GoldenCase (&cases)[N]) {
    for (const GoldenCase& c : cases)
        runGoldenCase(c);
}

} // namespace e2e
