// What the start and stop locate processors of host bus adapters share: one
// locate command per disk of the drive selection, one row per disk.
#pragma once
#include <cstdint>

#include "dispatch/JqCliRootCp.h"

class HbaLocateCp : public JqCliRootCp {
protected:
    struct Texts {
        const char* className;  // for the log lines
        const char* operation;  // "Start Drive Locate", "Stop Drive Locate"
        const char* succeeded;  // the description on success
        bool start;             // start or stop the indication
        bool readFailureStatus; // a failed drive read returns its status (else -1)
    };
    int runLocate(CommandContext& context, const Texts& texts);
};
