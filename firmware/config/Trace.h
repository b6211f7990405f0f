// "Entering"/"Exiting" debug lines (level 3) around a method of the firmware
// configuration layer.
#pragma once
#include "output/DebugLog.h"

class MethodTrace {
public:
    explicit MethodTrace(const char* name) : name(name) { debugLog(3, "Entering %s", name); }
    ~MethodTrace() { debugLog(3, "Exiting %s", name); }
    MethodTrace(const MethodTrace&) = delete;
    MethodTrace& operator=(const MethodTrace&) = delete;

private:
    const char* name;
};
