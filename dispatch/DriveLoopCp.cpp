#include "dispatch/DriveLoopCp.h"

#include <cstring>

#include "model/PhysicalDevice.h"
#include "output/DebugScope.h"
#include "output/Json.h"

namespace {
const uint32_t kRuleFailure = static_cast<uint32_t>(-1);
} // namespace

DriveLoopCp::DriveLoopCp()
    : drives(nullptr), overall(0), noMemoryText("Memory Allocation Failed"), refusedStatus(0xFF),
      byteStatus(true), endStatus(0) {}

DriveLoopCp::~DriveLoopCp() {
    delete drives;
}

int DriveLoopCp::process(CommandContext& context) {
    DebugScope scope("DriveLoopCp::process");
    overall = 0;
    if (!context.manager)
        return scope.exit(handleOuput(-1, noMemoryText));
    int status = 0;
    if (!checkController(context, &status))
        return scope.exit(status);

    delete drives;
    drives = new ArrayList<PhysicalDevice*>(4);
    if (!drives)
        return scope.exit(handleOuput(-1, noMemoryText));
    int expanded = expandDrives(context);
    if (expanded != 0)
        return scope.exit(expanded);
    if (detailedStatus->Size() > 0)
        overall = refusedStatus;
    if (!beforeDrives(context, &status))
        return scope.exit(status);

    const uint8_t ctrl = getCtrlIndex();
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        Drive drive;
        drive.pd = drives->get(i);
        drive.index = i;
        drive.encl = 0xFFFF;
        drive.slot = 0;
        readDrive(context, drive);
        formatDriveName(drive.name, sizeof(drive.name), ctrl, drive.encl, drive.slot);
        DriveStep step = workOnDrive(context, drive);
        if (step == kCommandEnded)
            return scope.exit(endStatus);
        if (step == kLastDrive)
            break;
    }
    return scope.exit(replyDrives(context));
}

int DriveLoopCp::expandDrives(CommandContext& context) {
    DebugScope scope("DriveLoopCp::expandDrives");
    return scope.exit(extractDriveList(context.wrapper, &context.command, drives, nullptr));
}

void DriveLoopCp::readDrive(CommandContext&, Drive& drive) {
    DebugScope scope("DriveLoopCp::readDrive");
    drive.pd->getEnclDeviceId(&drive.encl);
    drive.pd->getSlotNumber(&drive.slot);
}

int DriveLoopCp::replyDrives(CommandContext&) {
    DebugScope scope("DriveLoopCp::replyDrives");
    return scope.exit(handleOuput(overall, ""));
}

DriveLoopCp::DriveStep DriveLoopCp::refuse(const Drive& drive, const char* text) {
    DebugScope scope("DriveLoopCp::refuse");
    crtDtldStatusForPdOp(drive.name, text, kRuleFailure);
    overall = refusedStatus;
    return kNextDrive;
}

DriveLoopCp::DriveStep DriveLoopCp::finishDrive(const Drive& drive, uint32_t status) {
    DebugScope scope("DriveLoopCp::finishDrive");
    if (status == 0) {
        crtDtldStatusForPdOp(drive.name, "-", 0);
        return kNextDrive;
    }
    overall = byteStatus ? static_cast<uint8_t>(status) : static_cast<int>(status);
    char text[256];
    memset(text, 0, sizeof(text));
    getFWErrorMsg(status, text);
    crtDtldStatusForPdOp(drive.name, text, status);
    return kNextDrive;
}

DriveLoopCp::DriveStep DriveLoopCp::failDrive(const Drive& drive, const char* text, uint32_t status) {
    DebugScope scope("DriveLoopCp::failDrive");
    crtDtldStatusForPdOp(drive.name, text, status);
    overall = refusedStatus;
    return kNextDrive;
}

DriveLoopCp::DriveStep DriveLoopCp::endCommand(const char* text) {
    DebugScope scope("DriveLoopCp::endCommand");
    endStatus = handleOuput(-1, text);
    return kCommandEnded;
}
