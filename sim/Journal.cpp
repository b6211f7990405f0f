#include "sim/Journal.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

#include "transport/abi/SimWorldFiles.h"

namespace sim {

void appendJournal(const Json& line) {
    const std::string path = simworld::journalPath();
    if (path.empty())
        return;
    // A text of bytes that are not UTF-8 loses them rather than the line.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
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

void reportReason(const std::string& reason) {
    std::fprintf(stderr, "kelvane-sim: %s\n", readableBytes(reason).c_str());
}

void reportCaught() {
    try {
        throw;
    } catch (const std::exception& e) {
        reportReason(std::string("internal error: ") + e.what());
    } catch (...) {
        reportReason("internal error: an exception of no known kind");
    }
}

} // namespace sim
