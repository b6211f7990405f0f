// Test seam for runs of the real binary: preloaded (LD_PRELOAD), this library's
// sleep() returns at once instead of waiting, and records the wait in the
// simulator's journal as {"name": "sleep", "seconds": N}. A normal run never
// loads it, so what the tool does is unchanged.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "transport/abi/SimWorldFiles.h"

extern "C" __attribute__((visibility("default"))) unsigned int sleep(unsigned int seconds) {
    const std::string path = simworld::journalPath();
    if (!path.empty()) {
        char line[64];
        int n = std::snprintf(line, sizeof(line), "{\"name\":\"sleep\",\"seconds\":%u}\n", seconds);
        int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (n > 0 && write(fd, line, static_cast<size_t>(n)) < 0) {
                // nothing to do: the journal is best effort
            }
            close(fd);
        }
    }
    return 0;
}
