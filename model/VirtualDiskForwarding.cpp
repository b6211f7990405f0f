// Forwarding methods of the VirtualDisk facade: each passes its arguments unchanged to the
// data object and returns its result.
#include "model/VirtualDisk.h"

#define VD_OP(kind, facade, ret, name, params, args)                                                         \
    DATA_OP_FORWARD(VirtualDisk, vdData, kind, facade, ret, name, params, args)
#include "model/VdData.def"
