// What the processors of this family share: the adapter lookup of the
// one-command maintenance processors with its replies.
#pragma once
#include <cstdint>
#include <cstdio>
#include <new>

#include "base/ArrayList.h"
#include "base/ControllerCodes.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

// A processor of one firmware command on the controller itself.
class ControllerOpCp : public JqCliRootCp {
protected:
    // The controller's adapter; null once the reply is out, with the status.
    Adapter* controllerAdapter(CommandContext& context, int* status) {
        DebugScope scope("ControllerOpCp::controllerAdapter");
        if (!context.manager) {
            *status = handleOuput(-1, "Failed to get RAID Manager Instance.");
            return nullptr;
        }
        Adapter* adapter = context.adapter();
        if (!adapter) {
            snprintf(message, sizeof(message), "Failed to communicate with the %s.",
                     Resource::getInstance()->ctrlTerm);
            *status = handleOuput(-1, message);
            return nullptr;
        }
        return adapter;
    }
};
