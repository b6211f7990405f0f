// /cx restart: the controller restarts without a system reboot.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/maintenance/ControllerResetCp.h"

class RestartCp : public ControllerResetCp {
public:
protected:
    const Texts& texts() const override;
    int send(Adapter* adapter) override;
};
