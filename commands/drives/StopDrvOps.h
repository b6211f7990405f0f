// Drive operation stop: rebuild, initialization, locate, copyback and erase.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/DriveLoopCp.h"

class CpController;
class PhysicalDevice;
class VirtualDisk;

class StopDrvOps : public DriveLoopCp {
public:
    StopDrvOps() {}
    ~StopDrvOps() override {}

protected:
    DriveStep workOnDrive(CommandContext& context, Drive& drive) override;

private:
    // Stops what runs on the drive (status of the stop in *status); the row's
    // text when nothing runs or the firmware does not allow it, else null.
    const char* stopInit(PhysicalDevice* pd, uint32_t epd, VirtualDisk* owner, uint32_t* status);
    const char* stopErase(PhysicalDevice* pd, uint32_t epd, VirtualDisk* owner, uint32_t* status);
};
