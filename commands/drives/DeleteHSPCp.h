// Hot spares: take the hot-spare role away from drives.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class CpController;

class DeleteHSPCp : public JqCliRootCp {
public:
    DeleteHSPCp();
    ~DeleteHSPCp() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;

private:
    char text[200];
};
