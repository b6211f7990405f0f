// The drive state commands: online, offline, missing, JBOD, good, JBOD security,
// the boot drive, deletion of a JBOD and task management on a drive.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class CpController;

class SetDrvStateCp : public JqCliRootCp {
public:
    SetDrvStateCp() {}
    ~SetDrvStateCp() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
};
