// Hot spares: make drives global or dedicated hot spares.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Array;
class CmdObject;
class CpController;

class AddHSPCp : public JqCliRootCp {
public:
    AddHSPCp();
    ~AddHSPCp() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
    // The arrays of the DGs list (or of array references without it); on any
    // failure it replies itself and leaves *list null.
    void getDedicatedArrayList(CmdObject* command, ArrayList<Array*>** list);

private:
    char text[200];
};
