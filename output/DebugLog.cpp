#include "output/DebugLog.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "output/FileIO.h"

// Keeps the allocation hooks in every program that logs.
extern const int gAllocationHooksLinked;

namespace {

const char kSettingsFile[] = "riduvodedav.ini";
const char kDefaultLogName[] = "kelvane.log";
enum { kLogNameSize = 52, kMessageSize = 2048, kLineSize = 256, kBackupNameSize = 100 };

int32_t gDebugLevel = 0;
char gLogFileName[kLogNameSize] = "kelvane.log";
uint32_t gRotateLogSize = 1024u * 1024u;
int32_t gRotateLogCount = 3;

const char* levelTag(int level) {
    switch (level) {
    case 1:
        return "CRITICAL  :";
    case 2:
        return "WARNING   :";
    case 3:
        return "INFO      :";
    case 4:
        return "EVERYTHING:";
    default:
        return "";
    }
}

char* trim(char* text) {
    while (*text && isspace(static_cast<unsigned char>(*text)))
        ++text;
    size_t length = strlen(text);
    while (length > 0 && isspace(static_cast<unsigned char>(text[length - 1])))
        text[--length] = '\0';
    return text;
}

// The settings decide which files a root process appends to, renames and
// deletes, so a file that someone else could have written is not read.
FileHandle* openSettingsFile() {
    int fd = ::open(kSettingsFile, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    const char* refusal = fileRefusal(fd, kTrustedOwner);
    if (refusal) {
        ::close(fd);
        debugLog(2, "Ignoring settings file %s: it %s", kSettingsFile, refusal);
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* stream = fdopen(fd, "r");
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    FileHandleLibStdC* handle = new FileHandleLibStdC(stream);
    if (!handle)
        fclose(stream);
    return handle;
}

// The debug log gets the settings file's rule: a root process appends to it,
// so it must be a regular file that no one else could have placed or changed.
FileHandle* openDebugLog(const char* mode) {
    return openTrustedFileNoFollow(gLogFileName, mode, nullptr);
}

} // namespace

DebugLogConfig::DebugLogConfig() {
    (void)gAllocationHooksLinked;
    readSettings();
}

DebugLogConfig* DebugLogConfig::getInstance() {
    static DebugLogConfig* instance = new DebugLogConfig();
    return instance;
}

int32_t DebugLogConfig::getDebugLevel() {
    return gDebugLevel;
}
const char* DebugLogConfig::getLogFileName() {
    return gLogFileName;
}
uint32_t DebugLogConfig::getRotateLogSize() {
    return gRotateLogSize;
}
int32_t DebugLogConfig::getRotateLogCount() {
    return gRotateLogCount;
}

void DebugLogConfig::resetDefaults() {
    gDebugLevel = 0;
    snprintf(gLogFileName, sizeof(gLogFileName), "%s", kDefaultLogName);
    gRotateLogSize = 1024u * 1024u;
    gRotateLogCount = 3;
}

void DebugLogConfig::parseSettingsLine(char* line) {
    if (!line)
        return;
    char* comment = strchr(line, '#');
    if (comment)
        *comment = '\0';
    if (line[0] == '\0' || line[0] == '\n')
        return;
    line = trim(line);
    char* save = nullptr;
    char* key = strtok_r(line, "=", &save);
    char* value = key ? strtok_r(nullptr, "=", &save) : nullptr;
    if (!key || !value)
        return;
    key = trim(key);
    value = trim(value);
    if (!*key || !*value)
        return;
    if (strcmp(key, "DEBUGLEVEL") == 0)
        gDebugLevel = atoi(value);
    if (strcmp(key, "LOGFILENAME") == 0) {
        if (strlen(value) < sizeof(gLogFileName))
            snprintf(gLogFileName, sizeof(gLogFileName), "%s", value);
        else
            debugLog(2, "LOGFILENAME longer than %u characters ignored", unsigned(sizeof(gLogFileName) - 1));
    }
    if (strcmp(key, "ROTATELOGSIZE") == 0)
        gRotateLogSize = static_cast<uint32_t>(atoi(value)) << 10;
    if (strcmp(key, "ROTATELOGCOUNT") == 0)
        gRotateLogCount = atoi(value);
}

void DebugLogConfig::readSettings() {
    FileHandle* settings = openSettingsFile();
    if (!settings)
        return;
    FileIO* io = FileIO::getInstance();
    char line[kLineSize];
    while (io->gets(line, kLineSize, settings))
        parseSettingsLine(line);
    io->close(settings);
    rotateLog();
}

void DebugLogConfig::rotateLog() {
    FileIO* io = FileIO::getInstance();
    FileHandle* log = openDebugLog("rb");
    if (!log)
        return;
    io->seek(log, 0, kSeekEnd);
    int64_t size = io->tell(log);
    io->close(log);
    if (size < 0 || static_cast<uint64_t>(size) < gRotateLogSize)
        return;
    // rename and remove act on a link itself, never on what it points to.
    char newer[kBackupNameSize];
    char older[kBackupNameSize];
    for (int32_t n = gRotateLogCount; n > 1; --n) {
        snprintf(older, sizeof(older), "%s.%d", gLogFileName, n);
        snprintf(newer, sizeof(newer), "%s.%d", gLogFileName, n - 1);
        if (n == gRotateLogCount)
            io->remove(older);
        io->rename(newer, older);
    }
    snprintf(newer, sizeof(newer), "%s.1", gLogFileName);
    io->rename(gLogFileName, newer);
}

int debugLog(int level, const char* format, ...) {
    if (gDebugLevel <= 0 || gDebugLevel < level || !format)
        return 0;
    char message[kMessageSize];
    memset(message, 0, sizeof(message));
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);

    FileHandle* log = openDebugLog("a");

    struct timeval now;
    gettimeofday(&now, nullptr);
    time_t seconds = now.tv_sec;
    unsigned short milliseconds = static_cast<unsigned short>(now.tv_usec / 1000);
    char timeText[32] = "";
    if (!ctime_r(&seconds, timeText))
        timeText[0] = '\0';
    size_t length = strlen(timeText);
    if (length > 0)
        timeText[length - 1] = '\0';
    char prefix[64];
    snprintf(prefix, sizeof(prefix), "%.19s.%03hu %s ", timeText, milliseconds,
             length > 20 ? timeText + 20 : "");

    if (!log)
        return 0;
    FileIO* io = FileIO::getInstance();
    io->printf(log, "%s: %s %s\n", prefix, levelTag(level), message);
    io->close(log);
    return 0;
}
