// Drive operation resume: a paused rebuild or copyback.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/drives/SuspendResumeDrvOp.h"

class CpController;

class ResumeDrvOps : public SuspendResumeDrvOp {
public:
    ResumeDrvOps();
};
