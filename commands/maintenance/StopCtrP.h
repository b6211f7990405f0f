// /cx stop patrolread: DCMD 0x01070500 unless no patrol read is in progress.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/maintenance/PatrolReadCp.h"

class StopCtrP : public PatrolReadCp {
public:
protected:
    int changeState(Adapter* adapter, maintenance::MethodRows& rows, bool* abandon) override;
};
