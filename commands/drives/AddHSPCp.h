// Hot spares: make drives global or dedicated hot spares.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/DriveLoopCp.h"

class Array;
class CmdObject;
class CpController;

class AddHSPCp : public DriveLoopCp {
public:
    AddHSPCp();
    ~AddHSPCp() override;

    // The arrays of the DGs list (or of array references without it); on any
    // failure it replies itself and leaves *list null.
    void getDedicatedArrayList(CommandContext& context, ArrayList<Array*>** list);

protected:
    bool checkController(CommandContext& context, int* status) override;
    DriveStep workOnDrive(CommandContext& context, Drive& drive) override;

private:
    char text[200];
    ArrayList<Array*>* dedicated; // the arrays a dedicated spare serves; null: a global spare
};
