// Drive operation start: rebuild, initialization, locate, copyback, erase,
// sanitize, secure erase, spin-down and spin-up.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class CpController;

class StartDrvOps : public JqCliRootCp {
public:
    StartDrvOps() {}
    ~StartDrvOps() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
};
