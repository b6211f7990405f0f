// The debug lines both HBA libraries write: the entry and exit lines of an
// operation ("Entering NAME", "Exiting NAME") and formatted lines, each handed
// whole to the sink the library's kind names (HbaKind::traceLine, debugLine).
#pragma once
#include "hbalib/port/HbaKind.h"

typedef void (*HbaLineSink)(const char* line);

class HbaScope {
public:
    HbaScope(HbaLineSink sink, const char* name);
    HbaScope(const HbaKind& kind, const char* name) : HbaScope(kind.traceLine, name) {}
    ~HbaScope();
    HbaScope(const HbaScope&) = delete;
    HbaScope& operator=(const HbaScope&) = delete;

private:
    HbaLineSink sink;
    const char* name;
};

// One line of at most 1023 characters to the kind's debug sink.
void HbaLog(const HbaKind& kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same to a sink.
void HbaLogTo(HbaLineSink sink, const char* format, ...) __attribute__((format(printf, 2, 3)));
