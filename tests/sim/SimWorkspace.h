// A private working folder for tests that run a program against the simulated
// RAID controller library: the folder holds a copy of libpellix.so (found by
// the tool as "./libpellix.so"), the world file and the call journal; run()
// starts a program there with KELVANE_SIM_WORLD and KELVANE_SIM_JOURNAL set.
//
//   simtest::SimWorkspace ws;
//   ws.writeWorld(R"({"controllers": [{"id": 0}]})");
//   simtest::RunResult r = ws.run(getenv("KELVANE_BIN"), {"/call", "show"});
//   EXPECT_EQ(r.exitCode, 0);
//   auto calls = ws.journal(); // one JSON object per library call
//   ws.skipSleeps();           // waits of the tool return at once (journaled)
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/Support.h"

namespace simtest {

using support::readFile;
using support::RunResult;
using support::writeFile;

// The simulated library of this build.
inline std::string simLibraryPath() {
#ifdef KELVANE_SIM_LIBRARY
    return KELVANE_SIM_LIBRARY;
#else
    const char* build = getenv("KELVANE_BUILD_DIR");
    return std::string(build ? build : ".") + "/libpellix.so";
#endif
}

// The preloadable library that makes sleep() return at once.
inline std::string noSleepLibraryPath() {
#ifdef KELVANE_NOSLEEP_LIBRARY
    return KELVANE_NOSLEEP_LIBRARY;
#else
    const char* build = getenv("KELVANE_BUILD_DIR");
    return std::string(build ? build : ".") + "/libkelvane_nosleep.so";
#endif
}

class SimWorkspace {
public:
    explicit SimWorkspace(bool withLibrary = true) {
        char pattern[] = "/tmp/kelvane-sim-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "/tmp";
        if (withLibrary)
            installLibrary("libpellix.so", 0755);
    }
    ~SimWorkspace() {
        if (folder != "/tmp")
            support::removeTree(folder);
    }
    SimWorkspace(const SimWorkspace&) = delete;
    SimWorkspace& operator=(const SimWorkspace&) = delete;

    const std::string& dir() const { return folder; }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    std::string worldPath() const { return path("world.json"); }
    std::string journalPath() const { return path("journal.jsonl"); }

    // Copies the simulated library into the folder under a name, with a mode.
    bool installLibrary(const std::string& name, mode_t mode) {
        return writeFile(path(name), readFile(simLibraryPath()), mode);
    }
    void writeWorld(const std::string& json) { writeFile(worldPath(), json); }
    std::string world() const { return readFile(worldPath()); }
    nlohmann::ordered_json worldJson() const { return nlohmann::ordered_json::parse(world()); }
    // The settings file of the tool's debug log.
    void writeSettings(const std::string& text) { writeFile(path("riduvodedav.ini"), text); }
    std::string debugLog() const { return readFile(path("kelvane.log")); }

    // Every journal line, parsed; the journal starts empty for each run unless keepJournal.
    std::vector<nlohmann::ordered_json> journal() const {
        std::vector<nlohmann::ordered_json> lines;
        std::string text = readFile(journalPath());
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            if (end > start)
                lines.push_back(nlohmann::ordered_json::parse(text.substr(start, end - start)));
            start = end + 1;
        }
        return lines;
    }
    // The journal lines of one command name ("QV_DCMD_PASSTHRU").
    std::vector<nlohmann::ordered_json> journal(const std::string& name) const {
        std::vector<nlohmann::ordered_json> lines;
        for (auto& line : journal()) {
            if (line.value("name", "") == name)
                lines.push_back(line);
        }
        return lines;
    }
    void clearJournal() { unlink(journalPath().c_str()); }

    // Extra environment for run(), "NAME=value".
    void setEnv(const std::string& assignment) { extraEnv.push_back(assignment); }
    // Runs return from sleep() at once; each wait is journaled as
    // {"name": "sleep", "seconds": N}.
    void skipSleeps() {
        setEnv("LD_PRELOAD=" + noSleepLibraryPath());
        setEnv("ASAN_OPTIONS=verify_asan_link_order=0");
    }

    // Runs a program in the folder with the world and journal of the folder.
    RunResult run(const std::string& program, const std::vector<std::string>& args,
                  bool keepJournal = false) {
        if (!keepJournal)
            clearJournal();
        support::RunOptions options;
        options.directory = folder;
        options.env = {"KELVANE_SIM_WORLD=" + worldPath(), "KELVANE_SIM_JOURNAL=" + journalPath()};
        options.env.insert(options.env.end(), extraEnv.begin(), extraEnv.end());
        return support::runProgram(program, args, options);
    }

private:
    std::string folder;
    std::vector<std::string> extraEnv;
};

} // namespace simtest
