// Pause and resume of a drive's rebuild or copyback: one flow, with what the
// two verbs say and call as data. The controller must allow suspending and
// resuming background operations, then each drive its own operation.
#pragma once
#include <cstdint>

#include "dispatch/DriveLoopCp.h"

class CpController;
class PhysicalDevice;

class SuspendResumeDrvOp : public DriveLoopCp {
public:
    struct Verb {
        const char* logName;          // "PauseDrvOps::process"
        bool passQueryStatus;         // a failed controller query ends with its own status (else -1)
        const char* notAllowedFormat; // "On Controller %d, ... is not allowed"
        bool describeQueryFailure;    // a failed drive query is worded by getfwerrordescription
        const char* rebuildName;      // the operation name of a rebuild
        const char* copybackName;     // ... of a copyback
        const char* rebuildRefused;   // the drive row when the rebuild may not
        const char* copybackRefused;  // ... when the copyback may not
        uint32_t (PhysicalDevice::*rebuildAllowed)(uint8_t*);
        uint32_t (PhysicalDevice::*copybackAllowed)(uint8_t*);
        uint32_t (PhysicalDevice::*rebuild)();
        uint32_t (PhysicalDevice::*copyback)();
    };

protected:
    explicit SuspendResumeDrvOp(const Verb& chosen) : verb(&chosen) {}
    bool checkController(CommandContext& context, int* status) override;
    DriveStep workOnDrive(CommandContext& context, Drive& drive) override;

private:
    const Verb* verb; // the verb of the class: a table of its file
};
