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

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;

protected:
    bool checkController(int* status) override;
    bool beforeDrives(int* status) override;
    DriveStep workOnDrive(Drive& drive) override;

private:
    // The operation the options name: its name, whether the drive allows it
    // and, for spin-down and spin-up, the status of doing it. False: none named.
    bool checkOperation(PhysicalDevice* pd, uint8_t* valid, uint32_t* status);
    DriveStep startCopyBack(Drive& drive);
    DriveStep startSecureErase(Drive& drive, bool force);
    DriveStep startSanitize(Drive& drive);
    DriveStep startErase(Drive& drive);

    Adapter* adapter;
    uint32_t epd;       // the drive in hand is an EPD
    VirtualDisk* owner; // ... of this virtual drive
};
