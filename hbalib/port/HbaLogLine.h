// One debug line of the code both HBA libraries share: formatted here (1024
// bytes at most) and handed to the library's log sink.
#pragma once
#include <cstdarg>
#include <cstdio>

inline void HbaLogLine(void (*sink)(const char* text), const char* format, ...)
    __attribute__((format(printf, 2, 3)));

inline void HbaLogLine(void (*sink)(const char* text), const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    sink(line);
}

// The same, handed to the log(const char*) member of a library's interface.
template <typename Sink>
void HbaLogLineTo(const Sink& sink, const char* format, ...) __attribute__((format(printf, 2, 3)));

template <typename Sink> void HbaLogLineTo(const Sink& sink, const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    sink.log(line);
}
