// /cx pause patrolread, on every controller type: DCMD 0x01070600 with byte 0 = 0.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/maintenance/PatrolReadCp.h"

class SusCtrP : public PatrolReadCp {
public:
protected:
    int changeState(Adapter* adapter, maintenance::MethodRows& rows, bool* abandon) override;
};
