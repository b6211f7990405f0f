// Drive operation pause: rebuild and copyback.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/drives/SuspendResumeDrvOp.h"

class CpController;

class PauseDrvOps : public SuspendResumeDrvOp {
public:
    PauseDrvOps();
};
