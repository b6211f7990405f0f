// The stand-in of the hypervisor's user library (libvmkuser.so): the console
// check (never the console operating system), no host programs, and the
// storage interface answered from the simulated host.
#include "sim/Journal.h"
#include "sim/hba/HbaSim.h"

// Exported C entry points that either write fixed answers or forward to the object returned by
// inProcessStorageApi(). The forwarding calls run inside guarded, which turns an exception into a
// plain error code before it can reach a C caller. The VmkuserCompat calls that report through a
// status pointer need no such wrapper: they store constants and check each output pointer for null
// first.
#define KELVANE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Passes the call's own code through unchanged, or returns 1 once an exception has been reported.
// The lambdas capture by reference, which holds because they run before guarded returns.
template <typename Call> uint32_t guarded(Call call) {
    try {
        return call();
    } catch (...) {
        // Must stay inside the handler, where the exception being reported is still the current
        // one.
        sim::reportCaught();
        return 1;
    }
}
} // namespace

KELVANE_EXPORT void VmkuserCompat_InCOS(uint32_t* status, uint32_t* inConsole) {
    if (status)
        *status = 0;
    if (inConsole)
        *inConsole = 0;
}

// Both handles become -1 along with the failure status, so a caller that skips the status still
// holds no usable descriptor.
KELVANE_EXPORT void VmkuserCompat_POpen(uint32_t* status, const char*, const char*, int handle[2]) {
    if (status)
        *status = 1;
    if (handle)
        handle[0] = handle[1] = -1;
}

// The exit code is set to 0 even though the status reports failure, so only the status tells the
// caller that nothing was closed.
KELVANE_EXPORT void VmkuserCompat_PClose(uint32_t* status, int*, int* exitCode) {
    if (status)
        *status = 1;
    if (exitCode)
        *exitCode = 0;
}

KELVANE_EXPORT uint32_t VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier(uint32_t bus, uint32_t slot,
                                                                                 uint32_t function,
                                                                                 char* name, uint32_t size) {
    return guarded(
        [&] { return sim::hba::inProcessStorageApi().mapBusSlotFunc(bus, slot, function, name, size); });
}

KELVANE_EXPORT uint32_t VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier(const char* adapter,
                                                                                        char** uids,
                                                                                        uint32_t max,
                                                                                        uint32_t* count) {
    return guarded(
        [&] { return sim::hba::inProcessStorageApi().activeDeviceUids(adapter, uids, max, count); });
}

KELVANE_EXPORT uint32_t VmkuserStorage_GetVPD83ForVmkernelDeviceUID(const char* uid, uint8_t* buffer,
                                                                    uint32_t size) {
    return guarded([&] { return sim::hba::inProcessStorageApi().vpd83(uid, buffer, size); });
}

KELVANE_EXPORT uint32_t VmkuserStorage_GetAllChannelsTargetsLunsForVmkernelDeviceUID(
    const char* uid, char** paths, uint32_t* channels, uint32_t* targets, uint32_t* luns, uint32_t max,
    uint32_t* count) {
    return guarded([&] {
        return sim::hba::inProcessStorageApi().paths(uid, paths, channels, targets, luns, max, count);
    });
}

KELVANE_EXPORT uint32_t VmkuserCompat_RescanVmkernelHba(const char* adapter) {
    return guarded([&] { return sim::hba::inProcessStorageApi().rescan(adapter); });
}
