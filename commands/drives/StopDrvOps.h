// Drive operation stop: rebuild, initialization, locate, copyback and erase.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class CpController;

class StopDrvOps : public JqCliRootCp {
public:
    StopDrvOps() {}
    ~StopDrvOps() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
};
