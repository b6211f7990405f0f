#include "sim/Journal.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "transport/abi/SimWorldFiles.h"

namespace sim {

void appendJournal(const Json& line) {
    const std::string path = simworld::journalPath();
    if (path.empty())
        return;
    std::string text = line.dump() + "\n";
    // Without blocking: a FIFO nobody reads is skipped, never waited on.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // One write per line, so that lines of concurrent runs never interleave.
    ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
}

bool journalOpen() {
    return !simworld::journalPath().empty();
}

} // namespace sim
