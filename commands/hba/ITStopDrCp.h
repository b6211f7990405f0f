// /cx[/ex]/sx stop locate on a host bus adapter.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/hba/HbaLocateCp.h"

class ITStopDrCp : public HbaLocateCp {
public:
    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();
    int process(CpController* controller, ParsedObject* command) override;
};
