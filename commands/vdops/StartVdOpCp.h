// The start verb on virtual drives, EPDs and JBODs: fast or full
// initialisation, consistency check, erase and migration, one drive after the
// other.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "commands/vdops/VdOpLoopCp.h"

class PhysicalDevice;

class StartVdOpCp : public VdOpLoopCp {
public:
    StartVdOpCp() {}
    int process(CommandContext& context) override;
    // Spins up the listed drives that need it: 0, a firmware status, or -1
    // when fewer than needed were spun up.
    int32_t SpinUpDrives(ArrayList<ArrayList<PhysicalDevice*>*>* lists);

protected:
    DriveEnd workOnVd(VirtualDisk* vd, uint8_t targetId) override;
    std::string closingText() override;

private:
    DriveEnd startInit(VirtualDisk* vd, uint8_t targetId);
    DriveEnd startCc(VirtualDisk* vd, uint8_t targetId);
    DriveEnd startErase(VirtualDisk* vd, uint8_t targetId);
    // StartVdOpCpMigrate.cpp
    DriveEnd startMigration(VirtualDisk* vd, uint8_t targetId);
    // Ends the command with its reply.
    DriveEnd endWith(int32_t replyStatus, const std::string& text, int32_t result);
    // The checks of one drive to be added: kAddOk, or the command ended, or
    // a failed row for a read that failed.
    enum AddCheck { kAddOk, kAddEnded, kAddFailedRow };
    AddCheck checkAddedDrive(VirtualDisk* vd, uint8_t targetId, PhysicalDevice* drive, uint16_t blockSizeOfVd,
                             uint32_t currentCount, uint8_t* level);
};
