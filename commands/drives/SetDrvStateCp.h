// The drive state commands: online, offline, missing, JBOD, good, JBOD security,
// the boot drive, deletion of a JBOD and task management on a drive.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/DriveLoopCp.h"

class Adapter;
class CpController;
class PhysicalDevice;
class VirtualDisk;

class SetDrvStateCp : public DriveLoopCp {
public:
    SetDrvStateCp();
    ~SetDrvStateCp() override {}

protected:
    bool checkController(CommandContext& context, int* status) override;
    bool beforeDrives(CommandContext& context, int* status) override;
    DriveStep workOnDrive(CommandContext& context, Drive& drive) override;

private:
    enum Action { kSetState, kBootDrive, kTaskMgmt, kMissing, kSecurity, kDeleteJbod };
    // The change the options ask of one drive.
    struct Change {
        uint16_t state;      // the drive's firmware state
        uint32_t epd;        // the drive is an EPD
        uint8_t valid;       // the firmware allows the change
        uint16_t requested;  // the state asked for (kNoStateChange: none)
        uint32_t result;     // status of a change already made (task management)
        Action action;       // how the change is made
        const char* refusal; // the row's text when a rule of the tool refuses
    };
    // The change, its name and whether the drive allows it.
    void chooseChange(CommandContext& context, PhysicalDevice* pd, Change& change);
    // Makes the change and ends the drive's row.
    DriveStep applyChange(CommandContext& context, Drive& drive, Change& change, VirtualDisk* owner);

    Adapter* adapter;
    uint8_t autoConfig; // the controller's automatic configuration of new drives
};
