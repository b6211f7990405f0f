// /cx resume patrolread: DCMD 0x01070600 with byte 0 = 1.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/maintenance/PatrolReadCp.h"

class ResCtrP : public PatrolReadCp {
public:
protected:
    int changeState(Adapter* adapter, maintenance::MethodRows& rows, bool* abandon) override;
};
