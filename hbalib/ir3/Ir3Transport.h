// The IR3 library's driver transport: MPI2 requests and driver requests sent
// through the management interface when discovery found it, else by ioctl on
// the driver's control device; the discovery probe of the management
// interface under the IR3 signature.
#pragma once
#include <cstdint>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/VmkMgmtApi.h"
#include "hbalib/ir3/Ir3Status.h"
#include "hbalib/port/HbaKind.h"

class HbaDiscoveryKind;
struct HbaTransport;

namespace __VEK_PELLIX_IR3__ {

using QV_MPI_IOCTL = HbaMpiRequest;

enum : uint32_t { QV_MPI_MIN_TIMEOUT = 180 };

extern int32_t ghHalvDev;
extern uint32_t VMWARE_NATIVE_DRV_SUPPORT;
extern vmk_MgmtUserHandle mgmtHandle[QV_MAX_MGMT_INTERFACES];

void QvFreeMpiIoctl(QV_MPI_IOCTL* request);
uint32_t init_ioctl_handler();
uint32_t SendMpiIoctl(QV_MPI_IOCTL* request);
uint32_t DriverPassThru(uint32_t ctrlId, uint32_t request, void* data, uint32_t size);
uint32_t GetAdapterInfoCommon(uint32_t ctrlId, void* info80);
uint32_t GetEventQuery(uint32_t ctrlId, void* query20);
uint32_t EnableEvent(uint32_t ctrlId, void* masks16);
// The driver's hard reset; the raw result of the request (0 success).
uint32_t ResetControllerFunc(uint32_t ctrlId);
uint32_t GetConfigSpaceFromBSF(uint32_t ctrlId, void* output, uint32_t size);
// The listing through the management interfaces alone (hbalib/port/HbaDiscovery.h).
int32_t vmwareNativeDriverDiscovery();
// The library's transport and management callbacks, and its kind of the
// shared discovery (Ir3Init.cpp).
const HbaTransport& QvTransport();
VMK_MGMT_CALLBACK_INFO* QvManagementCallbacks();
HbaDiscoveryKind& QvDiscoveryKind();
void DestroyMgmtHandles();
void RegisterExitCleanUp();
void RetrieveNewAens(uint64_t cookie, uint64_t instance, void* param);

// This library's firmware kind, for the code it shares with the IT library.
extern const HbaKind& gIr3Kind;

} // namespace __VEK_PELLIX_IR3__
