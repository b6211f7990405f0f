// /cx restart and /cx shutdown: one firmware command (DCMD 0x01050000) with
// mailbox byte 1 (restart) or byte 0 (shutdown) set to 1. Both answer with one
// row, shown also on success.
#pragma once
#include <cstdint>

#include "dispatch/JqCliRootCp.h"

class Adapter;

class ControllerResetCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

protected:
    struct Texts {
        const char* operation; // "Ctrl_Oper" of the failure row
        const char* property;  // "Property" of the success row
        const char* done;      // the description on success
    };
    virtual const Texts& texts() const = 0;
    virtual int send(Adapter* adapter) = 0;
};
