// Forwarding methods of the Adapter facade: each passes its arguments unchanged to the
// data object and returns its result.
#include "model/Adapter.h"

#define ADAPTER_OP(kind, facade, ret, name, params, args)                                                    \
    DATA_OP_FORWARD(Adapter, adapterData, kind, facade, ret, name, params, args)
#include "model/AdapterData.def"
