/*
 * Passes the IR3 library's MPI and driver requests to the transport code shared under hbalib/port.
 * Each request function hands over kTransport, through which the shared code asks back for the
 * device descriptor, the management handles and the route to a controller. init_ioctl_handler
 * fills the descriptor, while DestroyMgmtHandles releases the handles; both live in globals that
 * the transport object reads at each call. A second object, kKind, offers the same senders, the
 * log sink and the status texts to shared code that works on a firmware kind.
 */
#include "hbalib/ir3/Ir3Transport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaDiscovery.h"
#include "hbalib/port/HbaPort.h"
#include "hbalib/port/HbaRequestCache.h"
#include "hbalib/port/HbaTransport.h"

namespace __VEK_PELLIX_IR3__ {

// Stays -1 until init_ioctl_handler has opened the control device; a failed open leaves it at -1
// too.
int32_t ghHalvDev = -1;
uint32_t VMWARE_NATIVE_DRV_SUPPORT = 0;
vmk_MgmtUserHandle mgmtHandle[QV_MAX_MGMT_INTERFACES];

namespace {

const char* const kControlDevice = "/dev/mpt3ctl";

static_assert(static_cast<uint32_t>(HBA_MAX_MGMT_INTERFACES) == static_cast<uint32_t>(QV_MAX_MGMT_INTERFACES),
              "the transport's interface count is the library's");

void newEventsCallback(uint64_t cookie, uint64_t instance, void* param) {
    RetrieveNewAens(cookie, instance, param);
}

// An initialiser missing from this table would still compile and leave a zeroed entry at the end,
// so the list has to grow together with MSGPT_CALLBACK_COUNT.
VMK_MGMT_CALLBACK_INFO msgptIoctl[MSGPT_CALLBACK_COUNT] = {
    HbaKernelCallback(92, 0x10), HbaKernelCallback(152, 0x11), HbaKernelCallback(56, 0x12),
    HbaKernelCallback(32, 0x13), HbaKernelCallback(28, 0x14),  HbaKernelCallback(40012, 0x15),
    HbaKernelCallback(12, 0x16), HbaKernelCallback(24, 0x17),  HbaNewEventsCallback(&newEventsCallback),
};

// How the IR3 library reaches the driver.
class Ir3Transport final : public HbaTransport {
public:
    HbaKindId kind() const override { return HbaKindId::Ir3; }
    int32_t device() const override { return ghHalvDev; }
    uint32_t native() const override { return VMWARE_NATIVE_DRV_SUPPORT; }
    const vmk_MgmtUserHandle* handles() const override { return mgmtHandle; }
    bool route(uint32_t ctrlId, HbaRoute* route) const override {
        CQvCtrl* ctrl = GetCtrl(ctrlId);
        // For an unknown controller id the caller's route is left as it was, so it may be used
        // only after a true result.
        if (!ctrl)
            return false;
        *route = {ctrl->driverIndex, ctrl->driverIocNumber, ctrl->adapterType};
        return true;
    }
    bool iocInfoNeedsDevice() const override { return false; }
    uint32_t driverRequest(uint32_t ctrlId, uint32_t request, void* data, uint32_t size) const override {
        // Goes through DriverPassThru instead of calling HbaDriverRequest directly, so that these
        // requests open the same trace scope as the library's own.
        return DriverPassThru(ctrlId, request, data, size);
    }
};

const Ir3Transport kTransport{};

} // namespace

void QvFreeMpiIoctl(QV_MPI_IOCTL* request) {
    HbaFreeMpiRequest(request);
}

uint32_t init_ioctl_handler() {
    QvScope scope("init_ioctl_handler");
    HbaPort& port = hbaPort();
    // A missing control device is no failure: the result is 0 and ghHalvDev is left alone. Success
    // therefore does not prove that a descriptor is open.
    if (!port.pathExists(kControlDevice))
        return 0;
    ghHalvDev = port.openDevice(kControlDevice);
    return ghHalvDev != -1 ? 0u : static_cast<uint32_t>(QV_ERR_OS_INIT_FAILED);
}

uint32_t SendMpiIoctl(QV_MPI_IOCTL* request) {
    QvScope scope("SendMpiIoctl");
    return HbaSendMpi(kTransport, request);
}

uint32_t DriverPassThru(uint32_t ctrlId, uint32_t request, void* data, uint32_t size) {
    QvScope scope("DriverPassThru");
    return HbaDriverRequest(kTransport, ctrlId, request, data, size);
}

uint32_t GetAdapterInfoCommon(uint32_t ctrlId, void* info80) {
    return HbaGetIocInfo(kTransport, ctrlId, info80);
}

uint32_t ResetControllerFunc(uint32_t ctrlId) {
    QvScope scope("ResetControllerFunc");
    return HbaHardReset(kTransport, ctrlId);
}

uint32_t GetEventQuery(uint32_t ctrlId, void* query20) {
    return HbaGetEventQuery(kTransport, ctrlId, query20);
}

uint32_t EnableEvent(uint32_t ctrlId, void* masks16) {
    return HbaEnableEvents(kTransport, ctrlId, masks16);
}

uint32_t GetConfigSpaceFromBSF(uint32_t ctrlId, void* output, uint32_t size) {
    QvScope scope("GetConfigSpaceFromBSF");
    // Tested here, before the shared code is given the output pointer.
    if (!output)
        return QV_ERR_NULL_POINTER;
    return HbaGetPciConfig(kTransport, ctrlId, output, size);
}

// Every adapter that answers the IOC information under the IR3 signature is
// a controller, whatever its adapter type; the probe stops at 64.
int32_t vmwareNativeDriverDiscovery() {
    QvScope scope("vmwareNativeDriverDiscovery");
    // The count comes back as a signed number. The probing itself is shared code, steered by the
    // discovery kind this library supplies.
    return static_cast<int32_t>(HbaListManagedAdapters(QvDiscoveryKind()));
}

const HbaTransport& QvTransport() {
    return kTransport;
}

VMK_MGMT_CALLBACK_INFO* QvManagementCallbacks() {
    return msgptIoctl;
}

void DestroyMgmtHandles() {
    // Bounded by the controller count and by the array size, so a larger controller count cannot
    // run past the handles.
    for (uint32_t i = 0; i < gQVSystemIR.ctrlCount && i < QV_MAX_MGMT_INTERFACES; ++i) {
        if (mgmtHandle[i] != 0 && hbaPort().mgmtUserDestroy(mgmtHandle[i]) != 0)
            Ir3DebugLog("DestroyMgmtHandles: vmk_MgmtUserDestroy failed");
        // Cleared even if the destroy call failed, so that a second call does not pass the same
        // handle again.
        mgmtHandle[i] = 0;
    }
}

namespace {

// The IR3 library's firmware kind: its senders, and one sink for every line.
class Ir3Kind final : public HbaKind {
public:
    HbaKindId id() const override { return HbaKindId::Ir3; }
    const char* name() const override { return "IR3"; }
    uint32_t sendMpi(HbaMpiRequest* request) const override { return SendMpiIoctl(request); }
    uint32_t driverPassThru(uint32_t ctrlId, uint32_t request, void* data, uint32_t size) const override {
        return DriverPassThru(ctrlId, request, data, size);
    }
    void traceLine(const char* line) const override { QvDebugLine(line); }
    void debugLine(const char* line) const override { QvDebugLine(line); }
    uint32_t uploadPiece() const override { return 16384; }
    const char* iocStatusText(uint32_t status) const override { return GetIOCStatusString(status); }
    bool writing() const override { return QvDebugWriting(); }
};

// Constant-initialised and never destroyed (HbaKind).
constexpr Ir3Kind kKind{};

} // namespace

// Gives the object in the unnamed namespace a name other source files can use. Binding the
// reference to it needs no code at run time, so it can be used from their static initialisers.
const HbaKind& gIr3Kind = kKind;

} // namespace __VEK_PELLIX_IR3__
