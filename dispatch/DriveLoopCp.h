// The shared sequence of a processor that works on the drives named on the
// command line, one reply row per drive:
//
//   1. the controller's RAID manager ("Memory Allocation Failed" without one),
//   2. checkController: what the controller must allow before any drive,
//   3. expandDrives: the drive-list expansion (its rows for drives not found
//      come first),
//   4. beforeDrives: checks of the whole selection,
//   5. for each drive readDrive (enclosure and slot) and workOnDrive, which
//      ends with a row (refuse, failDrive, finishDrive),
//   6. replyDrives: the reply, failed when any row failed.
//
// A processor derives from DriveLoopCp and fills in the steps its command has
// (workOnDrive at least); process runs the sequence. Each step reads the
// command's context, handed to it:
//
//     DriveLoopCp::DriveStep DeleteHSPCp::workOnDrive(CommandContext&, Drive& drive) {
//         uint8_t valid = 0;
//         if (drive.pd->isPdValidToRemoveSpare(&valid) != 0 || !valid)
//             return refuse(drive, "Device state invalid");
//         return finishDrive(drive, drive.pd->removeHsp());
//     }
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/ArrayList.h"
#include "base/ParseResults.h"
#include "dispatch/JqCliRootCp.h"

class PhysicalDevice;

// "/c%d/e%d/s%d", or "/c%d/s%d" for a drive without enclosure (0xFFFF).
inline void formatDriveName(char* out, size_t size, uint8_t ctrl, uint16_t encl, uint8_t slot) {
    if (encl != 0xFFFF)
        snprintf(out, size, "/c%d/e%d/s%d", ctrl, encl, slot);
    else
        snprintf(out, size, "/c%d/s%d", ctrl, slot);
}

class DriveLoopCp : public JqCliRootCp {
public:
    DriveLoopCp();
    ~DriveLoopCp() override;
    DriveLoopCp(const DriveLoopCp&) = delete;
    DriveLoopCp& operator=(const DriveLoopCp&) = delete;

    // What the loop does after one drive.
    enum DriveStep {
        kNextDrive,    // go on with the next drive
        kLastDrive,    // no further drive; the reply follows
        kCommandEnded, // the reply is out (endCommand); nothing follows
    };

    // One drive of the selection as the loop hands it to workOnDrive.
    struct Drive {
        PhysicalDevice* pd;
        uint16_t index; // its position in the selection
        uint16_t encl;  // 0xFFFF: directly attached
        uint8_t slot;
        char name[64]; // its row's name, "/c0/e252/s3"
    };

    // The sequence above; the status of the command.
    int process(CommandContext& context) override;

protected:
    // Step 2, before the drive list: false ends the command with *status (the
    // reply is out). The context has a RAID manager.
    virtual bool checkController(CommandContext& context, int* status) {
        return (void)context, (void)status, true;
    }
    // Step 3: fills drives; 0, or the status that ends the command.
    virtual int expandDrives(CommandContext& context);
    // Step 4, after the expansion: false ends the command with *status.
    virtual bool beforeDrives(CommandContext& context, int* status) {
        return (void)context, (void)status, true;
    }
    // Step 5: the drive's enclosure and slot, then the work on it.
    virtual void readDrive(CommandContext& context, Drive& drive);
    virtual DriveStep workOnDrive(CommandContext& context, Drive& drive) = 0;
    // Step 6: the reply after the last drive; the command's status.
    virtual int replyDrives(CommandContext& context);

    // Rows. refuse: a rule of the tool refuses the drive; finishDrive: the
    // firmware's status of the drive's operation ("-" on success, else its text).
    DriveStep refuse(const Drive& drive, const char* text);
    DriveStep finishDrive(const Drive& drive, uint32_t status);
    // A failed step of a drive with the text given; the command fails.
    DriveStep failDrive(const Drive& drive, const char* text, uint32_t status);
    // Prints the reply with the text and ends the command with its status.
    DriveStep endCommand(const char* text);

    ArrayList<PhysicalDevice*>* drives; // the selection, from step 3 on
    int overall;                        // the reply's status: 0 until a row fails

    // How the shape of a processor differs; set in its constructor.
    const char* noMemoryText; // reply without a RAID manager or a list
    int refusedStatus;        // overall after a refused drive
    bool byteStatus;          // a firmware status is kept as its low byte

private:
    int endStatus; // the status of a command that endCommand ended
};
