#include "hbalib/port/HbaScope.h"

#include <cstdarg>
#include <cstdio>

void HbaScope::write(const char* what) const {
    if (!kind.traceLine)
        return;
    char line[1024];
    std::snprintf(line, sizeof(line), "%s%s", what, name);
    kind.traceLine(line);
}

void HbaLog(const HbaKind& kind, const char* format, ...) {
    if (!kind.debugLine || !HbaWriting(kind))
        return;
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    kind.debugLine(line);
}
