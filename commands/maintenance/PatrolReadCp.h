// /cx start|stop|pause|resume patrolread: asks the firmware to change the state
// of the controller's patrol read and reports its answer, one row per
// patrol-read option of the command.
#pragma once
#include <cstdint>

#include "commands/maintenance/MaintenanceReply.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;

class PatrolReadCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

protected:
    // The work of one patrol-read option: rows into rows, the status back. With
    // *abandon set the command ends with that status and no reply of its own.
    virtual int changeState(Adapter* adapter, maintenance::MethodRows& rows, bool* abandon) = 0;
    // Pause and resume: the support flag, or the query's status (non-zero).
    static int suspendResumeSupport(Adapter* adapter, uint8_t* supported);
};
