// The functions of the hypervisor's management and user libraries that the
// HBA libraries call, as loaded at run time (the libraries are not linked).
// The simulated stand-ins in sim/hba export exactly these.
#pragma once
#include <cstdint>

#include "hbalib/abi/DriverIoctl.h"

extern "C" {
typedef uint32_t vmk_MgmtUserHandle;

// Management library ("libvmkmgmt.so"). Every call returns 0 on success; a
// failed call returns -1 with errno set (EAGAIN: the driver is busy, try again).
typedef int (*vmk_MgmtUserInit_t)(VMK_MGMT_SIGNATURE* signature, uint64_t cookie, vmk_MgmtUserHandle* handle);
typedef int (*vmk_MgmtUserBegin_t)(vmk_MgmtUserHandle handle);
typedef int (*vmk_MgmtUserCallbackInvokeInt_t)(vmk_MgmtUserHandle handle, uint64_t instanceId,
                                               uint64_t callbackId, uint32_t numParams, void* param);
typedef int (*vmk_MgmtUserDestroy_t)(vmk_MgmtUserHandle handle);
typedef int (*vmk_NameInitialize_t)(char* name, const char* text);    // name: 32 bytes
typedef int (*vmk_NameFormat_t)(char* name, const char* format, ...); // name: 32 bytes
// Optional, only the simulated stand-in exports it: 1 when the simulated host
// has the hypervisor's marker folder (path), 0 when it has not.
typedef int (*kelvane_SimHostPathExists_t)(const char* path);

// User compatibility library ("libvmkuser.so").
typedef void (*VmkuserCompat_InCOS_t)(uint32_t* status, uint32_t* inConsole);
typedef void (*VmkuserCompat_POpen_t)(uint32_t* status, const char* command, const char* mode, int handle[2]);
typedef void (*VmkuserCompat_PClose_t)(uint32_t* status, int handle[2], int* exitCode);
// Its storage interface; every call returns 0 on success. Strings it hands
// back (device UIDs, path names) are allocated with malloc; the caller frees them.
typedef uint32_t (*VmkuserStorage_MapBusSlotFunc_t)(uint32_t bus, uint32_t slot, uint32_t function,
                                                    char* name, uint32_t size);
typedef uint32_t (*VmkuserStorage_GetActiveDeviceUIDs_t)(const char* adapter, char** uids, uint32_t max,
                                                         uint32_t* count);
typedef uint32_t (*VmkuserStorage_GetVPD83_t)(const char* uid, uint8_t* buffer, uint32_t size);
typedef uint32_t (*VmkuserStorage_GetPaths_t)(const char* uid, char** paths, uint32_t* channels,
                                              uint32_t* targets, uint32_t* luns, uint32_t max,
                                              uint32_t* count);
// The adapter rescan (VmkuserCompat_RescanVmkernelHba); 0 when it was done.
typedef uint32_t (*VmkuserCompat_RescanVmkernelHba_t)(const char* adapter);
}

// The user library's storage functions in one table (exported as
// VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier,
// VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier,
// VmkuserStorage_GetVPD83ForVmkernelDeviceUID and
// VmkuserStorage_GetAllChannelsTargetsLunsForVmkernelDeviceUID).
struct VmkUserStorageApi {
    VmkuserStorage_MapBusSlotFunc_t mapBusSlotFunc = nullptr;
    VmkuserStorage_GetActiveDeviceUIDs_t activeDeviceUids = nullptr;
    VmkuserStorage_GetVPD83_t vpd83 = nullptr;
    VmkuserStorage_GetPaths_t paths = nullptr;
    VmkuserCompat_RescanVmkernelHba_t rescan = nullptr; // optional: without it no rescan succeeds
    bool complete() const { return mapBusSlotFunc && activeDeviceUids && vpd83 && paths; }
};

// The management functions in one table.
struct VmkMgmtApi {
    vmk_MgmtUserInit_t userInit = nullptr;
    vmk_MgmtUserBegin_t userBegin = nullptr;
    vmk_MgmtUserCallbackInvokeInt_t callbackInvoke = nullptr;
    vmk_MgmtUserDestroy_t userDestroy = nullptr;
    vmk_NameInitialize_t nameInitialize = nullptr;
    vmk_NameFormat_t nameFormat = nullptr;
    kelvane_SimHostPathExists_t hostPathExists = nullptr; // optional
    bool complete() const {
        return userInit && userBegin && callbackInvoke && userDestroy && nameInitialize && nameFormat;
    }
};
