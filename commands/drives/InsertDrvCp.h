// Drive insertion: one drive takes the row of an array whose drive is missing.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class CpController;
class PhysicalDevice;

class InsertDrvCp : public JqCliRootCp {
public:
    InsertDrvCp();
    ~InsertDrvCp() override {}

    int process(CommandContext& context) override;

private:
    // The array reference of array `array` of drive group `group`, after the
    // checks of the three numbers; false when the command has ended (*status).
    bool findMissingRow(CommandContext& context, uint16_t* arrayRef, int* status);
    // The drive of the selection into the row; the command's status.
    int insertDrive(CpController* controller, CmdObject* command, uint16_t arrayRef, uint8_t row);
};
