// The entry and exit lines of a method in the debug log (level 3), on every path
// out of it: "Entering Class::method" when the scope opens, "Exiting
// Class::method" when it closes, with " retCode = N" once a status is recorded.
//
//     uint32_t PdDataQmx::getState(uint8_t* out) {
//         DebugScope scope("PdDataQmx::getState");
//         ...
//         return scope.exit(status);
//     }
#pragma once
#include <cstdint>

#include "output/DebugLog.h"

class DebugScope {
public:
    explicit DebugScope(const char* name) : name(name), hasStatus(false), status(0) {
        debugLog(3, "Entering %s", name);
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
