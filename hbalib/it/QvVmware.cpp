/*
 * Ties the IT library to the shared HBA port code in both directions. One constant transport tells
 * that code which device, management handles and driver route a controller has, and the senders
 * here are thin calls that pass it on. One constant kind lets the shared code send requests and
 * write log lines through this library. The transport reads the global device handle, native flag
 * and handle table at the time of each call, so these must be set up before a request is sent.
 * Reading PCI configuration space can also fall back to a host tool.
 */
#include "hbalib/it/QvVmware.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvPartition.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/port/HbaDiscovery.h"
#include "hbalib/port/HbaPort.h"
#include "hbalib/port/HbaRequestCache.h"
#include "hbalib/port/HbaTransport.h"

// -1 while no control device is open, and also after a failed open.
int32_t ghHalvDev = -1;
uint32_t VMWARE_NATIVE_DRV_SUPPORT = 0;
// Zero marks an entry without a handle; DestroyMgmtHandles skips those.
vmk_MgmtUserHandle mgmtHandle[QV_MAX_MGMT_INTERFACES];

namespace {

const char* const kControlDevice = "/dev/mpt3ctl";

// handles() passes the bare array without a length, so both sides must agree on the count at
// compile time.
static_assert(static_cast<uint32_t>(HBA_MAX_MGMT_INTERFACES) == static_cast<uint32_t>(QV_MAX_MGMT_INTERFACES),
              "the transport's interface count is the library's");

// How the IT library reaches the driver.
class ItTransport final : public HbaTransport {
public:
    HbaKindId kind() const override { return HbaKindId::It; }
    int32_t device() const override { return ghHalvDev; }
    uint32_t native() const override { return VMWARE_NATIVE_DRV_SUPPORT; }
    const vmk_MgmtUserHandle* handles() const override { return mgmtHandle; }
    // Looks the controller up on each call, so the route follows its current fields; for an
    // unknown controller *route stays untouched.
    bool route(uint32_t ctrlId, HbaRoute* route) const override {
        CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
        if (!ctrl)
            return false;
        *route = {ctrl->driverIndex, ctrl->driverIocNumber, ctrl->adapterType};
        return true;
    }
    bool iocInfoNeedsDevice() const override { return true; }
    uint32_t driverRequest(uint32_t ctrlId, uint32_t request, void* data, uint32_t size) const override {
        return DriverPassThru(ctrlId, request, data, size);
    }
};

const ItTransport kTransport{};

} // namespace

VMK_MGMT_CALLBACK_INFO msgptIoctl[MSGPT_CALLBACK_COUNT] = {
    HbaKernelCallback(92, 0x10), HbaKernelCallback(152, 0x11), HbaKernelCallback(56, 0x12),
    HbaKernelCallback(32, 0x13), HbaKernelCallback(28, 0x14),  HbaKernelCallback(40012, 0x15),
    HbaKernelCallback(12, 0x16), HbaKernelCallback(24, 0x17),  HbaNewEventsCallback(&RetrieveNewAens),
};

void QvFreeMpiIoctl(QV_MPI_IOCTL* request) {
    HbaFreeMpiRequest(request);
}

// A missing control device is no error: the answer is 0 and ghHalvDev keeps its value. Only a
// device that exists but cannot be opened fails.
uint32_t init_ioctl_handler() {
    QvTrace trace("init_ioctl_handler", HbaScopeLines::EntryOnly);
    HbaPort& port = hbaPort();
    if (!port.pathExists(kControlDevice))
        return 0;
    ghHalvDev = port.openDevice(kControlDevice);
    return ghHalvDev != -1 ? 0u : static_cast<uint32_t>(QV_ERR_OS_INIT_FAILED);
}

uint32_t SendMpiIoctl(QV_MPI_IOCTL* request) {
    QvTrace trace("SendMpiIoctl", HbaScopeLines::EntryOnly);
    // Both ways end in HbaSendMpi with the same transport. The transport reports the native flag
    // itself, so this branch adds only the trace of SendMsgptIoctl.
    if (VMWARE_NATIVE_DRV_SUPPORT)
        return SendMsgptIoctl(request);
    return HbaSendMpi(kTransport, request);
}

uint32_t SendMsgptIoctl(QV_MPI_IOCTL* request) {
    QvTrace trace("SendMsgptIoctl", HbaScopeLines::EntryOnly);
    return HbaSendMpi(kTransport, request);
}

uint32_t DriverPassThru(uint32_t ctrlId, uint32_t request, void* data, uint32_t size) {
    return HbaDriverRequest(kTransport, ctrlId, request, data, size);
}

uint32_t GetAdapterInfoCommon(uint32_t ctrlId, void* info80) {
    return HbaGetIocInfo(kTransport, ctrlId, info80);
}

uint32_t GetEventQuery(uint32_t ctrlId, void* query20) {
    return HbaGetEventQuery(kTransport, ctrlId, query20);
}

uint32_t EnableEvent(uint32_t ctrlId, void* masks16) {
    return HbaEnableEvents(kTransport, ctrlId, masks16);
}

uint32_t GetEventsPage(uint32_t ctrlId, void* buffer, uint32_t size) {
    return HbaGetEventReport(kTransport, ctrlId, buffer, size);
}

uint32_t ResetControllerFunc(uint32_t ctrlId) {
    QvTrace trace("ResetControllerFunc", HbaScopeLines::EntryOnly);
    return HbaHardReset(kTransport, ctrlId);
}

int32_t vmwareNativeDriverDiscovery() {
    QvTrace trace("vmwareNativeDriverDiscovery", HbaScopeLines::EntryOnly);
    return static_cast<int32_t>(HbaListManagedAdapters(QvDiscoveryKind()));
}

const HbaTransport& QvTransport() {
    return kTransport;
}

// Bounded by the table as well as by the controller count. A handle that cannot be destroyed is
// logged and the loop goes on with the rest.
void DestroyMgmtHandles() {
    for (uint32_t i = 0; i < gQVSystemIT.ctrlCount && i < QV_MAX_MGMT_INTERFACES; ++i) {
        if (mgmtHandle[i] != 0 && hbaPort().mgmtUserDestroy(mgmtHandle[i]) != 0)
            QvDebugLog(QV_DBG_ERROR, "DestroyMgmtHandles: vmk_MgmtUserDestroy failed");
    }
}

// Asks the driver first and runs the host's PCI tool only if that fails. The tool's output goes
// through a local buffer, so this second way writes to output only after a successful read.
uint32_t GetConfigSpaceFromBSF(uint32_t ctrlId, void* output, uint32_t size) {
    QvTrace trace("GetConfigSpaceFromBSF", HbaScopeLines::EntryOnly);
    if (!output)
        return QV_ERR_NULL_POINTER;
    // Without this cap the final memcpy could read past the local space buffer.
    if (size > MPT3_PCI_CONFIG_SPACE_SIZE)
        size = MPT3_PCI_CONFIG_SPACE_SIZE;
    if (HbaGetPciConfig(kTransport, ctrlId, output, size) == 0)
        return 0;
    // The host's PCI tool, from the host's fixed program folders.
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    char tool[128] = "pci-info";
    // The length passed leaves out the last byte, which the initialiser set to 0, so the path
    // stays terminated.
    if (!GetConfigUtility(tool, sizeof(tool) - 1))
        std::snprintf(tool, sizeof(tool), "%s", "/usr/libexec/pci-info");
    char command[256];
    // Bus 3, device 0, function 1 give "-b 3 -s 0 -f 1 -c" after the tool's path. Only the pipe
    // branch uses this string; the direct run builds its own argument list.
    std::snprintf(command, sizeof(command), "%s -b %d -s %d -f %d -c", tool, ctrl->pciBus, ctrl->pciDevice,
                  ctrl->pciFunction);
    HbaPort& port = hbaPort();
    uint32_t status = 0;
    uint32_t inConsole = 0;
    port.vmkuserInCOS(&status, &inConsole);
    if (status != 0)
        return QV_ERR_IOCTL_FAILED;
    uint8_t space[MPT3_PCI_CONFIG_SPACE_SIZE];
    // Zeroed so that a short read leaves zeros behind it, not old stack contents.
    std::memset(space, 0, sizeof(space));
    bool read = false;
    if (inConsole) {
        // Run directly, without a shell.
        char bus[8], device[8], function[8];
        std::snprintf(bus, sizeof(bus), "%d", ctrl->pciBus);
        std::snprintf(device, sizeof(device), "%d", ctrl->pciDevice);
        std::snprintf(function, sizeof(function), "%d", ctrl->pciFunction);
        const char* const argv[] = {tool, "-b", bus, "-s", device, "-f", function, "-c", nullptr};
        read = port.runProgram(tool, argv, space, sizeof(space)) >= 0;
    } else {
        int handle[2] = {-1, -1};
        port.vmkuserPOpen(&status, command, "r", handle);
        if (status != 0)
            return QV_ERR_IOCTL_FAILED;
        // The result is kept and tested only after the close, so a failed read still closes the
        // pipe.
        read = port.read(handle[1], space, sizeof(space)) >= 0;
        int exitCode = 0;
        port.vmkuserPClose(&status, handle, &exitCode);
        // A failed close is only logged, since the bytes have already been read.
        if (status != 0)
            QvDebugLog(QV_DBG_ERROR, "GetConfigSpaceFromBSF: VmkuserCompat_PClose failed");
    }
    if (!read)
        return QV_ERR_IOCTL_FAILED;
    std::memcpy(output, space, size);
    return 0;
}

// Only -1 counts as failure; a short read or end of file also answers 0, and the caller does not
// learn how many bytes came.
uint32_t QVOsRead(int fd, void* buffer, uint32_t count) {
    return hbaPort().read(fd, buffer, count) == -1 ? static_cast<uint32_t>(QV_ERR_IOCTL_FAILED) : 0u;
}

namespace {

// The IT library's firmware kind: its senders, the entry and exit lines to
// the trace sink and every other line to the error sink.
class ItKind final : public HbaKind {
public:
    HbaKindId id() const override { return HbaKindId::It; }
    const char* name() const override { return "IT"; }
    uint32_t sendMpi(HbaMpiRequest* request) const override { return SendMpiIoctl(request); }
    uint32_t driverPassThru(uint32_t ctrlId, uint32_t request, void* data, uint32_t size) const override {
        return DriverPassThru(ctrlId, request, data, size);
    }
    void traceLine(const char* line) const override { QvTraceLine(line); }
    void debugLine(const char* line) const override { QvErrorLine(line); }
    // 64 KiB per upload request: an image of 150000 bytes takes pieces of 65536, 65536 and 18928.
    uint32_t uploadPiece() const override { return 65536; }
    const char* iocStatusText(uint32_t status) const override { return GetIOCStatusString(status); }
    bool writing() const override { return QvDebugWriting(); }
};

// Constant-initialised and never destroyed (HbaKind).
constexpr ItKind kKind{};

} // namespace

// Bound to a constant-initialised object, so it can be used even while other files' globals are
// being set up.
const HbaKind& gItKind = kKind;
