// Forwarding methods of the PhysicalDevice facade: each passes its arguments unchanged to the
// data object and returns its result.
#include "model/PhysicalDevice.h"

#define PD_OP(kind, facade, ret, name, params, args)                                                         \
    DATA_OP_FORWARD(PhysicalDevice, pdData, kind, facade, ret, name, params, args)
#include "model/PdData.def"
