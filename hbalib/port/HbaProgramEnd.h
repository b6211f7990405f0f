// The clean-up at program end of an HBA library this process initialised, as
// both libraries run it: from the exit handler, or else from the library's
// finaliser, once.
#pragma once
#include <cstdint>
#include <cstdlib>

// The clean-up of a library the process still holds (`held`: initialised,
// and for a library that marks its exit, not exited): `cleanLibrary`, the
// exit mark, and the driver's control device closed. Only the process that
// initialised the library (`parentPid`) runs it.
void HbaFinishAtProgramEnd(int parentPid, bool held, uint32_t (*cleanLibrary)(), uint8_t* exitLib,
                           int32_t* device);

// The library's clean-up at program end, run once: by the exit handler
// (registered once the management library has made its first handle; exit
// handlers run in the reverse order of their registration and all before
// the finalisers, so it runs while that library and the port still stand)
// or else by the library's finaliser. One instance per library, by its own
// function.
template <void (*Finish)()> struct HbaProgramEnd {
    static bool finishedAtExit;
    static void atExit() {
        Finish();
        finishedAtExit = true;
    }
    static void registerAtExit() {
        static bool registered = false;
        if (!registered)
            registered = std::atexit(atExit) == 0;
    }
    static void atFinaliser() {
        if (!finishedAtExit)
            Finish();
    }
};
template <void (*Finish)()> bool HbaProgramEnd<Finish>::finishedAtExit = false;
