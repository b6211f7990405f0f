// Drive operation pause: rebuild and copyback.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class CpController;

class PauseDrvOps : public JqCliRootCp {
public:
    PauseDrvOps() {}
    ~PauseDrvOps() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
};
