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

protected:
    DriveStep workOnDrive(CommandContext& context, Drive& drive) override;

private:
    char text[200];
};
