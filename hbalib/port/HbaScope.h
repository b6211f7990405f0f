// The debug lines both HBA libraries write: the entry and exit lines of an
// operation ("Entering NAME", "Exiting NAME") and formatted lines, each handed
// whole to the sink the library's kind names (HbaKind::traceLine, debugLine).
// A line is formatted only when the kind writes lines now (HbaKind::writing).
#pragma once
#include "hbalib/port/HbaKind.h"

typedef void (*HbaLineSink)(const char* line);

// Whether the kind writes the lines handed to its sinks now.
inline bool HbaWriting(const HbaKind& kind) {
    return kind.writing();
}

// The kind whose library command runs on this thread (the command loop
// names it while a command runs), or null: where the code both libraries
// share and the platform port write their lines when no kind is handed to
// them.
const HbaKind* HbaCallingKind();

// Names the calling kind of this thread while it exists.
class HbaCallingKindScope {
public:
    explicit HbaCallingKindScope(const HbaKind& kind);
    ~HbaCallingKindScope();
    HbaCallingKindScope(const HbaCallingKindScope&) = delete;
    HbaCallingKindScope& operator=(const HbaCallingKindScope&) = delete;

private:
    const HbaKind* before;
};

// Which lines a scope writes.
enum class HbaScopeLines { EntryAndExit, EntryOnly };

// The one writer of the entry and exit lines: the entry line when the scope
// opens, the exit line (unless it writes the entry line only) when it
// closes, each to the kind's trace sink. A scope without a kind (HbaCallingKind() off a
// command's thread) writes nothing.
class HbaScope {
public:
    HbaScope(const HbaKind& kind, const char* name, HbaScopeLines lines = HbaScopeLines::EntryAndExit)
        : HbaScope(&kind, name, lines) {}
    HbaScope(const HbaKind* kind, const char* name, HbaScopeLines lines = HbaScopeLines::EntryAndExit)
        : kind(kind), name(name), exitLine(lines == HbaScopeLines::EntryAndExit) {
        if (kind && HbaWriting(*kind))
            write("Entering ");
    }
    ~HbaScope() {
        if (exitLine && kind && HbaWriting(*kind))
            write("Exiting ");
    }
    HbaScope(const HbaScope&) = delete;
    HbaScope& operator=(const HbaScope&) = delete;

private:
    void write(const char* what) const;

    const HbaKind* kind;
    const char* name;
    bool exitLine;
};

// One line of at most 1023 characters to the kind's debug sink (none without
// a kind).
void HbaLog(const HbaKind& kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
void HbaLog(const HbaKind* kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same to a plain sink (error lines, which every level writes).
void HbaLogTo(HbaLineSink sink, const char* format, ...) __attribute__((format(printf, 2, 3)));
