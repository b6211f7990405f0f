// A private working folder for tests that run a program against the simulated
// RAID controller library: the folder holds libpellix.so (a hard link to the
// build's, found by the tool as "./libpellix.so"), the world file and the
// call journal; run() starts a program there with KELVANE_SIM_WORLD and
// KELVANE_SIM_JOURNAL set. A folder that cannot be made or a library that
// cannot be linked fails the case (an exception with the reason).
//
//   simtest::SimWorkspace ws;
//   ws.writeWorld(R"({"controllers": [{"id": 0}]})");
//   simtest::RunResult r = ws.run(getenv("KELVANE_BIN"), {"/call", "show"});
//   EXPECT_EQ(r.exitCode, 0);
//   auto calls = ws.journal(); // one JSON object per library call
//   ws.skipSleeps();           // waits of the tool return at once (journaled)
#pragma once
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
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
        if (!mkdtemp(pattern))
            throw std::runtime_error(std::string("no workspace folder under /tmp: ") + std::strerror(errno));
        folder = pattern;
        if (withLibrary && !linkLibrary(simLibraryPath(), "libpellix.so")) {
            std::string reason = std::strerror(errno);
            support::removeTree(folder);
            throw std::runtime_error("cannot put " + simLibraryPath() + " into " + folder + ": " + reason);
        }
    }
    ~SimWorkspace() { support::removeTree(folder); }
    SimWorkspace(const SimWorkspace&) = delete;
    SimWorkspace& operator=(const SimWorkspace&) = delete;

    const std::string& dir() const { return folder; }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    std::string worldPath() const { return path("world.json"); }
    std::string journalPath() const { return path("journal.jsonl"); }

    // A library of the build in the folder under a name: a hard link (no
    // copy of a sanitizer build's large library per case), else a symbolic
    // link. The build's file is shared: replace it (unlink first) before
    // changing its mode or contents.
    bool linkLibrary(const std::string& source, const std::string& name) {
        unlink(path(name).c_str());
        return link(source.c_str(), path(name).c_str()) == 0 ||
               symlink(source.c_str(), path(name).c_str()) == 0;
    }
    // A copy of the simulated library under a name, with a mode: only for a
    // second instance in one process (the loader takes a link to a loaded
    // file for the file itself).
    bool installLibrary(const std::string& name, mode_t mode) {
        unlink(path(name).c_str());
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
