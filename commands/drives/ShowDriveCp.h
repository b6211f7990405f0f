// The drive display: the drive table, the detail of each drive, power-on hours,
// the security key identifier and the JBOD view.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include <string>

#include "dispatch/DriveLoopCp.h"

class CpController;
namespace json {
class UnknownElement;
}

class ShowDriveCp : public DriveLoopCp {
public:
    ShowDriveCp();
    ~ShowDriveCp() override {}

    int process(CommandContext& context) override;

protected:
    bool checkController(CommandContext& context, int* status) override;
    int expandDrives(CommandContext& context) override;
    void readDrive(CommandContext& context, Drive& drive) override;
    DriveStep workOnDrive(CommandContext& context, Drive& drive) override;
    int replyDrives(CommandContext& context) override;

private:
    // One view of a drive each: show all, show poh, show securitykey keyid,
    // the drive table row, the JBOD view.
    DriveStep showDetails(Drive& drive);
    DriveStep showPowerOnHours(CommandContext& context, Drive& drive);
    DriveStep showKeyId(Drive& drive);
    DriveStep showRow(Drive& drive);
    DriveStep showJbod(CommandContext& context, Drive& drive, uint32_t epd, uint16_t state);
    // A row of the drive's name and one value in the reply, and its success row.
    DriveStep addDriveValue(const Drive& drive, const char* name, const json::UnknownElement& value);
    // The drive's row with "-" and the status; a failed status fails the reply.
    DriveStep recordRow(const Drive& drive, uint32_t status);
    // The drive's row with the firmware's text of the status.
    DriveStep failWithFirmwareText(const Drive& drive, uint32_t status);

    char text[256];
    uint16_t nonDisk;       // drives of the selection that are no disks
    uint8_t jbodDetail;     // a JBOD's detailed view is in the reply
    uint8_t deviceType;     // of the drive in hand
    std::string jbodLegend; // the legend under the JBOD list
};
