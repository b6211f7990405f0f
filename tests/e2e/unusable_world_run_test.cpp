// Worlds the simulator cannot use (a lock that is a folder, a file too large
// to be a world) are refused alike and at once by the RAID library and by the
// adapters: the run ends as on a world that is not JSON, with the
// simulator's reason, and no adapter takes a controller's number.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using hbaworlds::Json;

// Runs under a 2 GiB address-space limit, as a small host would; the
// sanitizer's shadow memory does not fit in one, so its build runs without.
simtest::RunResult runLimited(Kelvane& k, const std::vector<std::string>& args) {
#if defined(__SANITIZE_ADDRESS__)
    return k(args);
#else
    std::vector<std::string> shell = {"-c", "ulimit -v 2097152 && exec \"$0\" \"$@\"", e2e::kelvaneBinary()};
    shell.insert(shell.end(), args.begin(), args.end());
    simtest::RunResult r = k.run("/bin/sh", shell);
    r.out = e2e::withOs(r.out);
    return r;
#endif
}

// A run's standard error with the simulator's reason in each of its lines
// put as "kelvane-sim: <reason>".
std::string withReason(const std::string& text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        out += (line.rfind("kelvane-sim: ", 0) == 0 ? "kelvane-sim: <reason>" : line) + "\n";
        start = end + 1;
    }
    return out;
}

struct Unusable {
    const char* what;
    void (*make)(Kelvane& k);
    std::string (*reason)(Kelvane& k);
};

const Unusable kWorlds[] = {
    {"a lock that is a folder",
     [](Kelvane& k) {
         unlink((k.worldPath() + ".lock").c_str());
         ASSERT_EQ(mkdir((k.worldPath() + ".lock").c_str(), 0700), 0);
     },
     [](Kelvane& k) { return k.worldPath() + ".lock: Is a directory"; }},
    {"a world of 5 GiB", [](Kelvane& k) { ASSERT_EQ(truncate(k.worldPath().c_str(), 5LL << 30), 0); },
     [](Kelvane& k) {
         return k.worldPath() + ": 5368709120 bytes, larger than a world may be (at most 268435456 bytes)";
     }},
};

TEST(UnusableWorldRun, BothLibrariesRefuseItAsAWorldThatIsNoJson) {
    // What a world that is not JSON gives: the reference every unusable world answers as.
    Kelvane reference;
    hbaworlds::prepare(reference);
    reference.writeWorld("{\"format\": ");
    const simtest::RunResult show = reference({"show"});
    const simtest::RunResult addressed = reference({"/c0", "show", "J"});
    ASSERT_NE(show.exitCode, 0);
    ASSERT_GE(std::count(show.err.begin(), show.err.end(), '\n'), 2) << show.err;
    ASSERT_NE(show.out.find("Number of Controllers = 0\n"), std::string::npos) << show.out;
    ASSERT_NE(addressed.out.find("\"Description\" : \"Controller 0 not found\""), std::string::npos)
        << addressed.out;

    for (const Unusable& w : kWorlds) {
        SCOPED_TRACE(w.what);
        Kelvane k;
        hbaworlds::prepare(k);
        w.make(k);
        struct stat before;
        ASSERT_EQ(stat(k.worldPath().c_str(), &before), 0);
        const std::string refusal = "kelvane-sim: " + w.reason(k);

        for (const auto& run : {std::make_pair(std::vector<std::string>{"show"}, show),
                                std::make_pair(std::vector<std::string>{"/c0", "show", "J"}, addressed)}) {
            const auto start = std::chrono::steady_clock::now();
            simtest::RunResult r = runLimited(k, run.first);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_LT(seconds, 5.0) << "the world was read";
            EXPECT_EQ(r.exitCode, run.second.exitCode) << r.err;
            EXPECT_EQ(r.out, run.second.out);
            // The RAID library's start and the adapters' calls give the reason.
            EXPECT_EQ(withReason(r.err), withReason(run.second.err)) << r.err;
            EXPECT_NE(r.err.find(refusal + "\n"), std::string::npos) << r.err;
            std::vector<Json> journal = k.journal();
            ASSERT_FALSE(journal.empty());
            EXPECT_EQ(journal[0].value("name", ""), "QV_INIT_LIB");
            EXPECT_EQ(journal[0].value("error", ""), w.reason(k));
            for (const Json& line : journal)
                EXPECT_NE(line.value("lib", ""), "hba") << line.dump();
        }
        struct stat after;
        ASSERT_EQ(stat(k.worldPath().c_str(), &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    }
}

} // namespace
