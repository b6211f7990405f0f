// The stand-in of the hypervisor's management library (libvmkmgmt.so): the
// entry points the HBA libraries load, answered by the simulated adapters.
#include <cstdarg>

#include "sim/Journal.h"
#include "sim/hba/HbaSim.h"

// No exception leaves an entry point: the caller is C, and a throw through it
// would end the run.

#define KELVANE_EXPORT extern "C" __attribute__((visibility("default")))

KELVANE_EXPORT int vmk_MgmtUserInit(VMK_MGMT_SIGNATURE* signature, uint64_t cookie,
                                    vmk_MgmtUserHandle* handle) {
    try {
        return sim::hba::HbaSession::instance().userInit(signature, cookie, handle);
    } catch (...) {
        sim::reportCaught();
        return -1;
    }
}

KELVANE_EXPORT int vmk_MgmtUserBegin(vmk_MgmtUserHandle handle) {
    try {
        return sim::hba::HbaSession::instance().userBegin(handle);
    } catch (...) {
        sim::reportCaught();
        return -1;
    }
}

KELVANE_EXPORT int vmk_MgmtUserCallbackInvokeInt(vmk_MgmtUserHandle handle, uint64_t instanceId,
                                                 uint64_t callbackId, uint32_t numParams, void* param) {
    try {
        return sim::hba::HbaSession::instance().invoke(handle, instanceId, callbackId, numParams, param);
    } catch (...) {
        sim::reportCaught();
        return -1;
    }
}

KELVANE_EXPORT int vmk_MgmtUserDestroy(vmk_MgmtUserHandle handle) {
    try {
        return sim::hba::HbaSession::instance().destroy(handle);
    } catch (...) {
        sim::reportCaught();
        return -1;
    }
}

KELVANE_EXPORT int vmk_NameInitialize(char* name, const char* text) {
    sim::hba::initializeName(name, text);
    return 0;
}

KELVANE_EXPORT int vmk_NameFormat(char* name, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    sim::hba::formatName(name, format, arguments);
    va_end(arguments);
    return 0;
}

KELVANE_EXPORT int kelvane_SimHostPathExists(const char* path) {
    try {
        return sim::hba::HbaSession::instance().hostPathExists(path);
    } catch (...) {
        sim::reportCaught();
        return 0;
    }
}
