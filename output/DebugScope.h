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
//
// A helper serving several methods of one class names the class and the method
// apart (DebugScope scope(DebugScope::member, "AdapterDataQmx", name)). A method
// whose exit line words its value otherwise gives the wording before the number
// (scope.exit(0, " retcode = ")). The few methods that log their entry line
// only, or no line, say so with kEntryOnly or kNone.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "output/DebugLog.h"

class DebugScope {
public:
    enum Lines { kBoth, kEntryOnly, kNone };
    struct Member {};
    static constexpr Member member{};

    explicit DebugScope(const char* name, Lines lines = kBoth) : DebugScope(member, name, nullptr, lines) {}
    DebugScope(Member, const char* className, const char* method, Lines lines = kBoth)
        : className(className), method(method), label(nullptr), status(0), lines(lines) {
        if (lines != kNone)
            debugLog(3, "Entering %s%s%s", className, method ? "::" : "", method ? method : "");
    }
    DebugScope(const char* name, const char* detailFormat, ...) __attribute__((format(printf, 3, 4)))
    : className(name), method(nullptr), label(nullptr), status(0), lines(kBoth) {
        char detail[256];
        va_list args;
        va_start(args, detailFormat);
        vsnprintf(detail, sizeof(detail), detailFormat, args);
        va_end(args);
        debugLog(3, "Entering %s%s", name, detail);
    }
    ~DebugScope() {
        if (lines != kBoth)
            return;
        const char* separator = method ? "::" : "";
        const char* second = method ? method : "";
        if (label)
            debugLog(3, "Exiting %s%s%s%s%d", className, separator, second, label, status);
        else
            debugLog(3, "Exiting %s%s%s", className, separator, second);
    }
    // Records the status for the exit line and hands it back, for `return scope.exit(s);`.
    template <class T> T exit(T value) { return exit(value, " retCode = "); }
    // The same with the method's own wording before the number.
    template <class T> T exit(T value, const char* wording) {
        label = wording;
        status = static_cast<int>(value);
        return value;
    }
    DebugScope(const DebugScope&) = delete;
    DebugScope& operator=(const DebugScope&) = delete;

private:
    const char* className;
    const char* method;
    const char* label;
    int status;
    Lines lines;
};
