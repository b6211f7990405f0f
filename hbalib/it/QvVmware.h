// The host layer's driver transport: MPI2 requests, driver pass-through
// requests and the hard reset, sent through the management interface when
// discovery found it, else by ioctl on the driver's control device. Every
// system call goes through the platform port (hbalib/port).
#pragma once
#include <cstdint>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/VmkMgmtApi.h"
#include "hbalib/port/HbaKind.h"

class HbaDiscoveryKind;
struct HbaTransport;

using QV_MPI_IOCTL = HbaMpiRequest;

enum : uint32_t {
    QV_MPI_MIN_TIMEOUT = 180,
    QV_MAX_MGMT_INTERFACES = 1024,
};

extern int32_t ghHalvDev;
extern uint32_t VMWARE_NATIVE_DRV_SUPPORT;
extern vmk_MgmtUserHandle mgmtHandle[QV_MAX_MGMT_INTERFACES];
extern VMK_MGMT_CALLBACK_INFO msgptIoctl[MSGPT_CALLBACK_COUNT];

// Frees the five buffers of a request block and clears the pointers.
void QvFreeMpiIoctl(QV_MPI_IOCTL* request);

uint32_t init_ioctl_handler();
uint32_t SendMpiIoctl(QV_MPI_IOCTL* request);
uint32_t SendMsgptIoctl(QV_MPI_IOCTL* request);
uint32_t DriverPassThru(uint32_t ctrlId, uint32_t request, void* data, uint32_t size);
uint32_t GetAdapterInfoCommon(uint32_t ctrlId, void* info80);
uint32_t GetEventQuery(uint32_t ctrlId, void* query20);
uint32_t EnableEvent(uint32_t ctrlId, void* masks16);
uint32_t GetEventsPage(uint32_t ctrlId, void* buffer, uint32_t size);
uint32_t ResetControllerFunc(uint32_t ctrlId);
// The listing through the management interfaces alone (hbalib/port/HbaDiscovery.h).
int32_t vmwareNativeDriverDiscovery();
// The library's transport, and its kind of the shared discovery (QvDiscovery.cpp).
const HbaTransport& QvTransport();
HbaDiscoveryKind& QvDiscoveryKind();
void DestroyMgmtHandles();
// Has the library's clean-up run at program end before the exit-time
// teardown of everything set up so far (the platform port, the management
// library): called once the first management handle exists. The finaliser
// then finds the library clean.
void RegisterExitCleanUp();
uint32_t GetConfigSpaceFromBSF(uint32_t ctrlId, void* output, uint32_t size);
uint32_t QVOsRead(int fd, void* buffer, uint32_t count);

// The user-side new-event callback handed to the management library (and the
// notification of the monitor threads): collects the new events of every
// registration (QvEventsAen.cpp).
void RetrieveNewAens(uint64_t cookie, uint64_t instance, void* param);

// This library's firmware kind, for the code it shares with the IR3 library.
extern const HbaKind& gItKind;
