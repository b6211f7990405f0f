/*
 * Formats log lines into stack buffers and hands them to a sink, skipping the formatting when the
 * kind is null or not writing. A per-thread pointer holds the calling kind, and each naming scope
 * saves the value it replaces and puts it back, so nested scopes must end in reverse order.
 */
#include "hbalib/port/HbaScope.h"

#include <cstdarg>
#include <cstdio>

namespace {

thread_local const HbaKind* tCallingKind = nullptr;

void writeLine(const HbaKind* kind, const char* format, va_list arguments) {
    if (!kind || !HbaWriting(*kind))
        return;
    char line[1024];
    std::vsnprintf(line, sizeof(line), format, arguments);
    kind->debugLine(line);
}

} // namespace

const HbaKind* HbaCallingKind() {
    return tCallingKind;
}

// With kind A active, a nested scope for B stores A here, and its destructor makes A current
// again.
HbaCallingKindScope::HbaCallingKindScope(const HbaKind& kind) : before(tCallingKind) {
    tCallingKind = &kind;
}

HbaCallingKindScope::~HbaCallingKindScope() {
    tCallingKind = before;
}

void HbaScope::write(const char* what) const {
    char line[1024];
    std::snprintf(line, sizeof(line), "%s%s", what, name);
    kind->traceLine(line);
}

void HbaLog(const HbaKind& kind, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(&kind, format, arguments);
    va_end(arguments);
}

void HbaLog(const HbaKind* kind, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(kind, format, arguments);
    va_end(arguments);
}

void HbaLogTo(HbaLineSink sink, const char* format, ...) {
    if (!sink)
        return;
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    sink(line);
}
