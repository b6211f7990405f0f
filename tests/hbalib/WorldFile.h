// Writes the world of an in-process test the way the simulator does (under
// the write lock, raising the generation), so that the simulated adapters of
// this process see the new world at their next call.
#pragma once
#include <string>

#include "hbalib/port/HbaRequestCache.h"
#include "sim/World.h"

namespace hbaworld {

// A new world starts a new run: neither library replays what the old one
// answered.
inline void newRun() {
    HbaRequestCacheReset(HbaKindId::It);
    HbaRequestCacheReset(HbaKindId::Ir3);
}

inline bool writeWorldFile(const std::string& path, const std::string& text) {
    newRun();
    std::string error;
    return sim::World::replaceWhole(path, text, &error);
}

} // namespace hbaworld
