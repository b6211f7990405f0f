// /cx start patrolread: DCMD 0x01070400, no check of the current state.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/maintenance/PatrolReadCp.h"

class StrtCtrP : public PatrolReadCp {
public:
protected:
    int changeState(Adapter* adapter, maintenance::MethodRows& rows, bool* abandon) override;
};
