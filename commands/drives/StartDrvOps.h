// Drive operation start: rebuild, initialization, locate, copyback, erase,
// sanitize, secure erase, spin-down and spin-up.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/DriveLoopCp.h"

class Adapter;
class CpController;
class PhysicalDevice;
class VirtualDisk;

class StartDrvOps : public DriveLoopCp {
public:
    StartDrvOps() : adapter(nullptr), epd(0), owner(nullptr) {}
    ~StartDrvOps() override {}

protected:
    bool checkController(CommandContext& context, int* status) override;
    bool beforeDrives(CommandContext& context, int* status) override;
    DriveStep workOnDrive(CommandContext& context, Drive& drive) override;

private:
    // The operation the options name: its name, whether the drive allows it
    // and, for spin-down and spin-up, the status of doing it. False: none named.
    bool checkOperation(CommandContext& context, PhysicalDevice* pd, uint8_t* valid, uint32_t* status);
    DriveStep startCopyBack(CommandContext& context, Drive& drive);
    DriveStep startSecureErase(Drive& drive, bool force);
    DriveStep startSanitize(CommandContext& context, Drive& drive);
    DriveStep startErase(CommandContext& context, Drive& drive);

    Adapter* adapter;
    uint32_t epd;       // the drive in hand is an EPD
    VirtualDisk* owner; // ... of this virtual drive
};
