// Drive operation resume: a paused rebuild or copyback.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/drives/SuspendResumeDrvOp.h"

class CpController;

class ResumeDrvOps : public SuspendResumeDrvOp {
public:
    ResumeDrvOps() {}
    ~ResumeDrvOps() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
};
