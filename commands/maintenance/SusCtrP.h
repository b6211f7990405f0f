// /cx pause patrolread, on every controller type: DCMD 0x01070600 with byte 0 = 0.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/maintenance/PatrolReadCp.h"

class SusCtrP : public PatrolReadCp {
public:
    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

protected:
    int changeState(Adapter* adapter, maintenance::MethodRows& rows, bool* abandon) override;
};
