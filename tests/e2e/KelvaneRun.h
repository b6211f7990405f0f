// Runs of the real kelvane binary in a private folder with a simulated world.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/sim/SimWorkspace.h"

namespace e2e {

inline std::string kelvaneBinary() {
    const char* bin = getenv("KELVANE_BIN");
    return bin ? bin : "kelvane";
}

// The operating-system line differs between machines: tests compare against
// "@OS@" in its place.
inline std::string osName() {
    struct utsname;
    std::string text = simtest::readFile("/proc/sys/kernel/ostype");
    std::string release = simtest::readFile("/proc/sys/kernel/osrelease");
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    while (!release.empty() && release.back() == '\n')
        release.pop_back();
    return text + " " + release;
}

inline std::string withOs(std::string text) {
    const std::string os = osName();
    for (size_t at = text.find(os); at != std::string::npos; at = text.find(os, at))
        text.replace(at, os.size(), "@OS@");
    return text;
}

// The host's clock is what two runs may differ in: its lines, in text and in
// JSON, read @TIME@ from the value on.
inline std::string withoutHostTime(std::string text) {
    for (const std::string key : {"System Time = ", "Current System Date/time = ", "\"System Time\" : ",
                                  "\"Current System Date/time\" : "}) {
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            size_t end = text.find('\n', at);
            text.replace(at + key.size(), (end == std::string::npos ? text.size() : end) - at - key.size(),
                         "@TIME@");
        }
    }
    return text;
}

// A world of n plain RAID controllers with library ids 0..n-1.
inline std::string plainWorld(int controllers, const std::string& faults = "[]") {
    std::string text = "{\"format\": 1, \"controllers\": [";
    for (int i = 0; i < controllers; ++i)
        text += (i ? ", " : "") + std::string("{\"id\": ") + std::to_string(i) + "}";
    return text + "], \"faults\": " + faults + "}";
}

class Kelvane : public simtest::SimWorkspace {
public:
    simtest::RunResult operator()(const std::vector<std::string>& args) {
        simtest::RunResult r = run(kelvaneBinary(), args);
        r.out = withOs(r.out);
        return r;
    }
    // The journal lines of one DCMD opcode ("0x01200300").
    std::vector<nlohmann::ordered_json> dcmds(const std::string& opcode) const {
        std::vector<nlohmann::ordered_json> lines;
        for (auto& line : journal())
            if (line.value("opcode", "") == opcode)
                lines.push_back(line);
        return lines;
    }
    // The journal's command names in order.
    std::vector<std::string> calls() {
        std::vector<std::string> names;
        for (auto& line : journal())
            names.push_back(line.value("name", ""));
        return names;
    }
    // The last journaled command name; empty when the run journaled nothing
    // (a crashed run must fail the test, not the test process).
    std::string lastCall() {
        std::vector<std::string> names = calls();
        return names.empty() ? std::string() : names.back();
    }
};

// Runs under an address-space limit of `kib` KiB, as a small host would; the
// sanitizer's shadow memory does not fit in one, so its build runs without.
inline simtest::RunResult runUnderLimit(Kelvane& k, const std::vector<std::string>& args, unsigned long kib) {
#if defined(__SANITIZE_ADDRESS__)
    (void)kib;
    return k(args);
#else
    std::vector<std::string> shell = {"-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\" \"$@\"",
                                      kelvaneBinary()};
    shell.insert(shell.end(), args.begin(), args.end());
    simtest::RunResult r = k.run("/bin/sh", shell);
    r.out = withOs(r.out);
    return r;
#endif
}

// The stand-ins' reasons on standard error ("kelvane-sim: ..."): how many,
// and how many of them start with line (both stand-ins refusing a world
// alike write the same one).
struct Reasons {
    size_t total = 0, same = 0;
};
inline Reasons reasonsOf(const std::string& err, const std::string& line) {
    Reasons reasons;
    for (size_t at = err.find("kelvane-sim: "); at != std::string::npos;
         at = err.find("kelvane-sim: ", at + 1)) {
        ++reasons.total;
        reasons.same += err.compare(at, line.size(), line) == 0;
    }
    return reasons;
}

} // namespace e2e
