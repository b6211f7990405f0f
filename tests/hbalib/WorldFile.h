// Writes the world of an in-process test the way the simulator does (under
// the write lock, raising the generation), so that the simulated adapters of
// this process see the new world at their next call.
#pragma once
#include <string>

#include "sim/World.h"

namespace hbaworld {

inline bool writeWorldFile(const std::string& path, const std::string& text) {
    std::string error;
    return sim::World::replaceWhole(path, text, &error);
}

} // namespace hbaworld
