// The worlds the generated world tests walk: the default world, then every
// world of tests/sim/shapes/ (KELVANE_SHAPE_WORLDS), by file name.
#pragma once
#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/JsonUtil.h"
#include "sim/World.h"

namespace shapeworlds {

struct NamedWorld {
    std::string name;
    sim::Json world;
};

// The result is never empty, since the default world is added before the directory is touched. If
// the directory cannot be opened, it is the only entry.
inline std::vector<NamedWorld> worlds() {
    std::vector<NamedWorld> out;
    out.push_back({"the default world", sim::parseJson(sim::World::defaultWorldText())});
    std::vector<std::string> files;
    if (DIR* dir = opendir(KELVANE_SHAPE_WORLDS)) {
        while (const dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            // The length check keeps the subtraction from wrapping and skips a file called just
            // ".json".
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
                files.push_back(name);
        }
        closedir(dir);
    }
    // readdir gives no fixed order; sorting makes each run visit the worlds in the same sequence.
    std::sort(files.begin(), files.end());
    for (const std::string& name : files) {
        std::ifstream in(std::string(KELVANE_SHAPE_WORLDS) + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        out.push_back({name, sim::parseJson(text.str())});
    }
    return out;
}

} // namespace shapeworlds
