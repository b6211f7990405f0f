// The entry and exit lines of a method in the debug log (level 3), on every path
// out of it: "Entering Class::method" when the scope opens, "Exiting
// Class::method" when it closes, with " retCode = N" once a status is recorded.
//
//     uint32_t PdDataQmx::getState(uint8_t* out) {
//         DebugScope scope("PdDataQmx::getState");
//         ...
//         return scope.exit(status);
//     }
//
// Values that belong on the entry line follow the name as a format:
//
//     DebugScope scope("JqCliRootCp::printError", " retCode=%d, adpId=%d", retCode, id);
//
// writes "Entering JqCliRootCp::printError retCode=1, adpId=0" and, on the way
// out, "Exiting JqCliRootCp::printError".
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "output/DebugLog.h"

class DebugScope {
public:
    explicit DebugScope(const char* name) : name(name), hasStatus(false), status(0) {
        debugLog(3, "Entering %s", name);
    }
    DebugScope(const char* name, const char* detailFormat, ...) __attribute__((format(printf, 3, 4)))
    : name(name), hasStatus(false), status(0) {
        char detail[256];
        va_list args;
        va_start(args, detailFormat);
        vsnprintf(detail, sizeof(detail), detailFormat, args);
        va_end(args);
        debugLog(3, "Entering %s%s", name, detail);
    }
    ~DebugScope() {
        if (hasStatus)
            debugLog(3, "Exiting %s retCode = %d", name, status);
        else
            debugLog(3, "Exiting %s", name);
    }
    // Records the status for the exit line and hands it back, for `return scope.exit(s);`.
    template <class T> T exit(T value) {
        hasStatus = true;
        status = static_cast<int>(value);
        return value;
    }
    DebugScope(const DebugScope&) = delete;
    DebugScope& operator=(const DebugScope&) = delete;

private:
    const char* name;
    bool hasStatus;
    int status;
};
