// The debug lines both HBA libraries write: the entry and exit lines of an
// operation ("Entering NAME", "Exiting NAME") and formatted lines, each handed
// whole to the sink the library's kind names (HbaKind::traceLine, debugLine).
// A line is formatted only when the kind writes lines now (HbaKind::writing).
#pragma once
#include "hbalib/port/HbaKind.h"

typedef void (*HbaLineSink)(const char* line);

// Whether the kind writes the lines handed to its sinks now.
inline bool HbaWriting(const HbaKind& kind) {
    return !kind.writing || kind.writing();
}

// The one writer of the entry and exit lines: the entry line when the scope
// opens, the exit line (unless `exitLine` is false) when it closes, each to
// the kind's trace sink.
class HbaScope {
public:
    HbaScope(const HbaKind& kind, const char* name, bool exitLine = true)
        : kind(kind), name(name), exitLine(exitLine) {
        if (HbaWriting(kind))
            write("Entering ");
    }
    ~HbaScope() {
        if (exitLine && HbaWriting(kind))
            write("Exiting ");
    }
    HbaScope(const HbaScope&) = delete;
    HbaScope& operator=(const HbaScope&) = delete;

private:
    void write(const char* what) const;

    const HbaKind& kind;
    const char* name;
    bool exitLine;
};

// One line of at most 1023 characters to the kind's debug sink.
void HbaLog(const HbaKind& kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
