// Hot spares: take the hot-spare role away from drives.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/DriveLoopCp.h"

class CpController;

class DeleteHSPCp : public DriveLoopCp {
public:
    DeleteHSPCp();
    ~DeleteHSPCp() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;

protected:
    DriveStep workOnDrive(Drive& drive) override;

private:
    char text[200];
};
