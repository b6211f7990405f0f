// The simulated world's files, one rule for the simulator that keeps them and
// the tool's writer of user files that must never write them: the world file
// (KELVANE_SIM_WORLD, else "kelvane-sim-world.json" in the working directory)
// and every file the simulator keeps beside it, each named "<world>.<what>"
// in the world's folder (its locks, the adapters' clock and flashed images,
// its temporaries), and the journal of its calls (KELVANE_SIM_JOURNAL),
// wherever that is.
// The simulator names each such file through besideWorld() and
// journalPath(); the writer refuses every name isWorldName() takes and the
// journal, so a file kept there later is refused without a change to the
// writer.
#pragma once
#include <cstdlib>
#include <string>

namespace simworld {

// The world file as named: the environment variable, else the default name.
inline std::string namedPath() {
    const char* named = getenv("KELVANE_SIM_WORLD");
    return named && *named ? named : "kelvane-sim-world.json";
}

// The journal as named, empty when the simulator keeps none.
inline std::string journalPath() {
    const char* named = getenv("KELVANE_SIM_JOURNAL");
    return named ? named : "";
}

// The file "<world>.<what>" that the simulator keeps beside a world file.
inline std::string besideWorld(const std::string& world, const std::string& what) {
    return world + "." + what;
}

// Whether a name (the last component of a path in the world's folder) is
// the world's own, worldName, or one of the files beside it.
inline bool isWorldName(const std::string& worldName, const std::string& name) {
    return !worldName.empty() && name.compare(0, worldName.size(), worldName) == 0 &&
           (name.size() == worldName.size() || name[worldName.size()] == '.');
}

} // namespace simworld
