#include "hbalib/port/HbaScope.h"

#include <cstdarg>
#include <cstdio>

namespace {

void writeLine(HbaLineSink sink, const char* format, va_list arguments) {
    if (!sink)
        return;
    char line[1024];
    std::vsnprintf(line, sizeof(line), format, arguments);
    sink(line);
}

void writeFormatted(HbaLineSink sink, const char* format, ...) __attribute__((format(printf, 2, 3)));
void writeFormatted(HbaLineSink sink, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(sink, format, arguments);
    va_end(arguments);
}

} // namespace

HbaScope::HbaScope(HbaLineSink sink, const char* name) : sink(sink), name(name) {
    writeFormatted(sink, "Entering %s", name);
}

HbaScope::~HbaScope() {
    writeFormatted(sink, "Exiting %s", name);
}

void HbaLog(const HbaKind& kind, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(kind.debugLine, format, arguments);
    va_end(arguments);
}

void HbaLogTo(HbaLineSink sink, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(sink, format, arguments);
    va_end(arguments);
}
