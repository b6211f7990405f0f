// /cx shutdown: background operations are held and every cache is flushed.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/maintenance/ControllerResetCp.h"

class ShutDownCp : public ControllerResetCp {
public:
protected:
    const Texts& texts() const override;
    int send(Adapter* adapter) override;
};
