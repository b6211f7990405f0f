// The simulator's world reader: a world file of any content is opened (read,
// parsed and checked) and closed without a crash or a hang.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "sim/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* folder = std::getenv("KELVANE_FUZZ_TMP");
    static const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/fuzz-world-" +
                                    std::to_string(getpid()) + ".json";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    sim::World world;
    std::string error;
    if (world.open(path, &error))
        world.abandon();
    std::remove(path.c_str());
    std::remove((path + ".lock").c_str());
    std::remove((path + ".write.lock").c_str());
    return 0;
}
