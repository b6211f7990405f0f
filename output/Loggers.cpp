#include "output/Loggers.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output/CtPrint.h"
#include "output/FileIO.h"

namespace {

enum { kGroups = 8, kIndexes = 32, kTextSize = 1024 };

typedef const char* TextTable[kGroups][kIndexes];

const char* lookup(const TextTable& table, uint16_t code) {
    unsigned group = code >> 8;
    unsigned index = code & 0xFF;
    if (group >= kGroups || index >= kIndexes || !table[group][index])
        return "";
    return table[group][index];
}

const TextTable& trevokErrorStrings() {
    static TextTable table = {};
    static bool filled = false;
    if (!filled) {
        table[0][1] = "Fatal error - Trevok invoked with wrong parameters";
        table[1][1] = "Error - Invalid option %s specified";
        filled = true;
    }
    return table;
}

const TextTable kAppLogStrings = {
    {},
    {},
    {},
    {"AdpAllInfo option execution started", "AdpAllInfo option execution completed successfully",
     "AdpAlarm option execution started", "AdpAlarm option execution completed successfully",
     "CfgDisplay option execution started", "CfgDisplay option execution completed successfully",
     "LdAdd option execution started", "LdAdd option execution completed successfully"},
};

const TextTable kTrevokDebugStrings = {
    {"Fatal error - cannot get CTM instance", "CTM instance created successfully",
     "Fatal error - cannot create a new tokenizer", "Created a new tokenizer successfully",
     "Parser has parsed token list successfully", "Get Instance of CpCtMgmt successfull"},
    {"tokenize() method called on Tokenizer "},
    {"Fatal error - cannot get Parser Factory Instance", "Parser Factory Instance get successfull"},
    {"Fatal error - failed to open file %s", "QMX opcode 0x%.8x returned with error code 0x%.8x",
     "Event Opcode: 0x%.8x, seqNum: %d, retCode: %d, Event Count: %d"},
};

uint32_t gAppLogMode = 0;
uint8_t gDebugLogMode = 0;
const uint8_t kModeNewFile = 1;
const uint8_t kModeOff = 2;
const uint8_t kMaxLevel = 4;

} // namespace

BrisantLog* BrisantLog::getInstance() {
    static BrisantLog instance;
    return &instance;
}

BrisantLog::BrisantLog()
    : modules{"Brisant Monitor", "Controller Mgmt", "Halvlib Wrapper", "Trevok",
              "Brisant Log",     "Popup Log",       "Email Log",       "Unknown Module"},
      levels{"Debug", "Info", "Warning", "Error", "Fatal"} {}

const std::string& BrisantLog::getModuleName(uint8_t module) const {
    return modules[module < 8 ? module : 7];
}

const std::string& BrisantLog::getLevelName(uint8_t level) const {
    return levels[level < 5 ? level : 4];
}

Logger::Logger(uint8_t moduleId, uint8_t minimumLevel)
    : module(moduleId), minLevel(minimumLevel), names(BrisantLog::getInstance()) {}

FileLogger::FileLogger(const std::string& filePath, uint8_t moduleId, uint8_t minimumLevel)
    : Logger(moduleId, minimumLevel), path(filePath), mode(0) {}

long FileLogger::getFileSize() const {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    long size = fstat(fd, &info) == 0 ? static_cast<long>(info.st_size) : -1;
    ::close(fd);
    return size;
}

void FileLogger::write(const char* sourceFile, int32_t line, uint8_t moduleId, uint8_t level,
                       const std::string& text) {
    if (level < minLevel || text.empty())
        return;
    time_t now = time(nullptr);
    struct tm local;
    char stamp[64] = "";
    if (localtime_r(&now, &local))
        snprintf(stamp, sizeof(stamp), "%02d/%02d/%04d %2.2d:%2.2d:%2.2d ", local.tm_mon + 1, local.tm_mday,
                 local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);

    FileIO* io = FileIO::getInstance();
    long size = getFileSize();
    if (size >= kRotateSize) {
        // rename and remove act on a link itself, never on what it points to.
        std::string backup = path + ".1";
        if (io->remove(backup.c_str()) != 0 && errno != ENOENT)
            io->remove(path.c_str());
        else if (io->rename(path.c_str(), backup.c_str()) != 0)
            io->remove(path.c_str());
    }
    FileHandle* file = openFileNoFollow(path.c_str(), mode == kModeNewFile ? "w" : "a");
    if (!file)
        return;
    io->printf(file, "%s (%s)(%s) %s %d : %s\n", stamp, names->getModuleName(moduleId).c_str(),
               names->getLevelName(level).c_str(), sourceFile ? sourceFile : "", line, text.c_str());
    io->close(file);
}

FileLogger& getAppLogger() {
    static FileLogger logger("./Trevok.log", 3, 0);
    return logger;
}

FileLogger& getDebugLogger() {
    static FileLogger logger("./CtDbg.log", 3, 0);
    return logger;
}

uint32_t getAppLogMode() {
    return gAppLogMode;
}
uint8_t getDebugLogMode() {
    return gDebugLogMode;
}

const char* getTrevokErrorString(uint16_t code) {
    return lookup(trevokErrorStrings(), code);
}
const char* getAppLogString(uint16_t code) {
    return lookup(kAppLogStrings, code);
}
const char* getTrevokDebugString(uint16_t code) {
    return lookup(kTrevokDebugStrings, code);
}

void setAppLogMode(uint8_t mode) {
    gAppLogMode = mode < kModeOff ? mode : kModeOff;
    if (gAppLogMode == kModeNewFile)
        getAppLogger().setMode(kModeNewFile);
}

void setDebugLogMode(uint8_t mode) {
    gDebugLogMode = mode < kModeOff ? mode : kModeOff;
    if (gDebugLogMode == kModeNewFile)
        getDebugLogger().setMode(kModeNewFile);
}

void setDebugLogLevel(uint8_t level) {
    getDebugLogger().setMinLevel(level < kMaxLevel ? level : kMaxLevel);
}

void setAppLogFile(const std::string& path) {
    getAppLogger().setPath(path);
}

void writeAppLog(const char* sourceFile, int32_t line, uint8_t module, uint8_t level,
                 const std::string& text) {
    FileLogger& logger = getAppLogger();
    if (gAppLogMode != kModeOff && level >= logger.getMinLevel())
        logger.write(sourceFile, line, module, level, text);
}

void logAppMessage(const char* sourceFile, int32_t line, uint8_t module, uint8_t level, uint16_t code, ...) {
    const char* format = getAppLogString(code);
    if (!*format)
        return;
    char text[kTextSize];
    va_list args;
    va_start(args, code);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    writeAppLog(sourceFile, line, module, level, text);
}

void logAppPrintf(const char* sourceFile, int32_t line, uint8_t module, uint8_t level, const char* format,
                  ...) {
    if (!format)
        return;
    char text[kTextSize];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    writeAppLog(sourceFile, line, module, level, text);
}

void logAppText(const char* sourceFile, int32_t line, uint8_t module, uint8_t level,
                const std::string& text) {
    writeAppLog(sourceFile, line, module, level, text);
    CtPrint::printText(text);
}

void logDebugMessage(const char* sourceFile, int32_t line, uint8_t module, uint8_t level, uint16_t code,
                     ...) {
    FileLogger& logger = getDebugLogger();
    if (gDebugLogMode == kModeOff || level < logger.getMinLevel())
        return;
    const char* format = getTrevokDebugString(code);
    if (!*format)
        return;
    char text[kTextSize];
    va_list args;
    va_start(args, code);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    logger.write(sourceFile, line, module, level, text);
}
