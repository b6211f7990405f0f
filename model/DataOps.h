// Expansions of the operation lists (model/AdapterData.def, PdData.def,
// VdData.def, RmData.def, RaidManager.def). Each list line reads
// OP(kind, facade, ret, name, params, args); an includer defines the list's macro
// as one of these and includes the list:
//
//   #define ADAPTER_OP DATA_OP_PURE          // the pure virtuals of AdapterData
//   #define ADAPTER_OP DATA_OP_FACADE        // the forwarding methods of Adapter
//   #define ADAPTER_OP DATA_OP_OVERRIDE      // an implementation's declarations
//   #define ADAPTER_OP DATA_OP_NOT_BUILT     // a failing override of every one
//
// An implementation (AdapterDataQmx, ...) declares every operation of its list
// with DATA_OP_OVERRIDE, so each keeps the list's exact signature; a body not
// built yet answers like an operation whose data cannot be obtained. A test stub
// takes DATA_OP_NOT_BUILT, which answers a status of -1, an answer of 0, an empty
// text, or nothing.
#pragma once
#include <cstdint>
#include <string>

namespace dataops {
// Marks the parameters of a body that does not use them.
template <class... T> inline void unused(const T&...) {}
} // namespace dataops

#define DATA_OP_PURE(kind, facade, ret, name, params, args) virtual ret name params = 0;

// An implementation's declaration of the operation.
#define DATA_OP_OVERRIDE(kind, facade, ret, name, params, args) ret name params override;

// The facade's declaration of a forwarded operation; nothing for NoFacade.
#define DATA_OP_FACADE(kind, facade, ret, name, params, args) DATA_OP_FACADE_##facade(ret, name, params)
#define DATA_OP_FACADE_Forward(ret, name, params) ret name params;
#define DATA_OP_FACADE_NoFacade(ret, name, params)

// The facade's definition of a forwarded operation: the arguments go unchanged to
// the data object `member` of class `cls`, its result comes back unchanged.
#define DATA_OP_FORWARD(cls, member, kind, facade, ret, name, params, args)                                  \
    DATA_OP_FORWARD_##facade(cls, member, ret, name, params, args)
#define DATA_OP_FORWARD_Forward(cls, member, ret, name, params, args)                                        \
    ret cls::name params {                                                                                   \
        return member->name args;                                                                            \
    }
#define DATA_OP_FORWARD_NoFacade(cls, member, ret, name, params, args)

#define DATA_OP_NOT_BUILT(kind, facade, ret, name, params, args)                                             \
    ret name params override {                                                                               \
        dataops::unused args;                                                                                \
        DATA_OP_FAIL_##kind(ret)                                                                             \
    }
#define DATA_OP_FAIL_Status(ret) return static_cast<ret>(-1);
#define DATA_OP_FAIL_Answer(ret) return 0;
#define DATA_OP_FAIL_Text(ret) return std::string();
#define DATA_OP_FAIL_Nothing(ret)
