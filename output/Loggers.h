// The logging layer of the older command-line tool: module loggers writing
// "./Trevok.log" and "./CtDbg.log", their modes and levels, and three tables of
// numbered texts. No present command writes to these files.
#pragma once
#include <cstdint>
#include <string>

class BrisantLog {
public:
    static BrisantLog* getInstance();
    virtual ~BrisantLog() {}
    // "Unknown Module" from 8 on; "Fatal" from 5 on.
    const std::string& getModuleName(uint8_t module) const;
    const std::string& getLevelName(uint8_t level) const;

private:
    BrisantLog();
    std::string modules[8];
    std::string levels[5];
};

class Logger {
public:
    Logger(uint8_t moduleId, uint8_t minimumLevel);
    virtual void write(const char* sourceFile, int32_t line, uint8_t moduleId, uint8_t level,
                       const std::string& text) = 0;
    virtual ~Logger() {}
    uint8_t getMinLevel() const { return minLevel; }
    void setMinLevel(uint8_t level) { minLevel = level; }

protected:
    uint8_t module;
    uint8_t minLevel;
    BrisantLog* names;
};

class FileLogger : public Logger {
public:
    FileLogger(const std::string& filePath, uint8_t moduleId, uint8_t minimumLevel);
    void write(const char* sourceFile, int32_t line, uint8_t moduleId, uint8_t level,
               const std::string& text) override;
    void setMode(int32_t newMode) { mode = newMode; }
    int32_t getMode() const { return mode; }
    void setPath(const std::string& filePath) { path = filePath; }
    const std::string& getPath() const { return path; }
    // Size of the file in bytes, -1 when it cannot be opened or examined.
    long getFileSize() const;

    enum { kRotateSize = 0x80000 };

private:
    std::string path;
    int32_t mode; // 0 append, 1 new file
};

FileLogger& getAppLogger();   // "./Trevok.log"
FileLogger& getDebugLogger(); // "./CtDbg.log"
uint32_t getAppLogMode();     // 0 normal, 1 new file, 2 off
uint8_t getDebugLogMode();

// Legacy texts by code: high byte group 0..7, low byte index 0..31; the empty
// text outside the tables.
const char* getTrevokErrorString(uint16_t code);
const char* getAppLogString(uint16_t code);
const char* getTrevokDebugString(uint16_t code);

void setAppLogMode(uint8_t mode);
void setDebugLogMode(uint8_t mode);
void setDebugLogLevel(uint8_t level);
void setAppLogFile(const std::string& path);

void writeAppLog(const char* sourceFile, int32_t line, uint8_t module, uint8_t level,
                 const std::string& text);
void logAppMessage(const char* sourceFile, int32_t line, uint8_t module, uint8_t level, uint16_t code, ...);
void logAppPrintf(const char* sourceFile, int32_t line, uint8_t module, uint8_t level, const char* format,
                  ...) __attribute__((format(printf, 5, 6)));
void logAppText(const char* sourceFile, int32_t line, uint8_t module, uint8_t level, const std::string& text);
void logDebugMessage(const char* sourceFile, int32_t line, uint8_t module, uint8_t level, uint16_t code, ...);
