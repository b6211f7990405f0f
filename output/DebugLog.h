// The debug log: one time-stamped line per call, filtered by the level that the
// settings file "riduvodedav.ini" of the current directory sets (0, no log, by
// default). Levels: 1 critical, 2 warning, 3 method entry and exit, 4 details.
#pragma once
#include <cstdint>

// Appends one line when level is at most the configured DEBUGLEVEL; always 0.
int debugLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The settings of the debug log. The single instance reads the settings file and
// rotates the log once, on the first getInstance call.
class DebugLogConfig {
public:
    static DebugLogConfig* getInstance();
    virtual ~DebugLogConfig() {}

    static int32_t getDebugLevel();
    static const char* getLogFileName();
    static uint32_t getRotateLogSize();
    static int32_t getRotateLogCount();

    // The steps that the constructor runs, public so that they can be exercised
    // on their own: read the settings file of the current directory (an unsafe or
    // missing file leaves the settings as they are), rotate the log by the size
    // limit, and put the four settings back to their defaults.
    static void readSettings();
    static void rotateLog();
    static void resetDefaults();

    // Handles one piece of the settings file (the line reader's output).
    static void parseSettingsLine(char* line);

    DebugLogConfig(const DebugLogConfig&) = delete;
    DebugLogConfig& operator=(const DebugLogConfig&) = delete;

private:
    DebugLogConfig();
};
