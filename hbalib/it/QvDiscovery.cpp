// Adapter discovery at library initialisation: the hypervisor check, the
// probe of the management interface (or of the driver's control device), and
// bringing each adapter up: adapter information, IOC facts, device cache,
// SAS addresses, package version, IOC page 0 and the drive-list pass.
#include <cstring>
#include <new>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvDriveList.h"
#include "hbalib/it/QvPartition.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaDriverProbe.h"
#include "hbalib/port/HbaPort.h"

extern int gParentPid;

namespace {

const char* const kHypervisorMarker = "/etc/vmware";
const uint32_t kMaxProbedPorts = 128;

// Stores PCI location (and, on the ioctl path, ids) of an adapter whose
// information reply names a SAS3 adapter.
void keepAdapterInfo(CQvCtrl* ctrl) {
    MPT3_IOCTL_IOC_INFO_DATA info;
    uint32_t status = GetAdapterInfoCommon(ctrl->ctrlId, &info);
    if (status != 0 || info.adapterType != MPT3_ADAPTER_TYPE_SAS3) {
        QvDebugLog(QV_DBG_ERROR, "DiscoverCtrl: adapter information failed (0x%X) for controller 0x%X",
                   status, ctrl->ctrlId);
        return;
    }
    ctrl->pciBus = static_cast<uint8_t>(info.pciLocation >> 8);
    ctrl->pciDevice = static_cast<uint8_t>(info.pciLocation & 0x1Fu);
    ctrl->pciFunction = static_cast<uint8_t>((info.pciLocation >> 5) & 0x7u);
    if (!VMWARE_NATIVE_DRV_SUPPORT) {
        ctrl->pciDeviceId = info.pciId;
        ctrl->pciRevision = info.hwRev;
    }
}

// Brings one adapter up; only an allocation failure is returned, every other
// failure leaves the controller listed without protocol.
uint32_t bringUp(CQvCtrl* ctrl) {
    keepAdapterInfo(ctrl);
    std::memset(&ctrl->m_iocFactsReply, 0, sizeof(ctrl->m_iocFactsReply));
    if (GetIOCFacts(ctrl->ctrlId, &ctrl->m_iocFactsReply) != 0) {
        QvDebugLog(QV_DBG_ERROR, "DiscoverCtrl: GetIOCFacts failed for controller 0x%X", ctrl->ctrlId);
        return 0;
    }
    if (ctrl->m_iocFactsReply.IOCCapabilities & MPI2_IOCFACTS_CAPABILITY_INTEGRATED_RAID) {
        QvDebugLog(QV_DBG_ERROR, "DiscoverCtrl: IR Unsupported");
        return 0;
    }
    ctrl->protocol = 2;
    UpdateCtrlCache(ctrl);
    SetSASAddresses(ctrl);
    // The text can take 16 bytes (three-digit parts); the record keeps 12.
    char package[16];
    std::memset(package, 0, sizeof(package));
    GetPackageVersion(ctrl->ctrlId, package);
    std::memcpy(ctrl->packageVersion, package, sizeof(ctrl->packageVersion));
    ctrl->packageVersion[sizeof(ctrl->packageVersion) - 1] = '\0';
    uint8_t* page = new (std::nothrow) uint8_t[sizeof(MPI2_CONFIG_PAGE_IOC_0)];
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(page, 0, sizeof(MPI2_CONFIG_PAGE_IOC_0));
    if (GetIOCPage0(ctrl->ctrlId, &page) == 0 && page) {
        MPI2_CONFIG_PAGE_IOC_0 ioc0;
        std::memcpy(&ioc0, page, sizeof(ioc0));
        ctrl->pciDeviceId = ioc0.DeviceID;
        ctrl->pciRevision = ioc0.RevisionID;
    }
    delete[] page;
    return DiscoverDriveListPass(ctrl->ctrlId);
}

} // namespace

uint32_t OSSpecificInitialize() {
    QvTrace trace("OSSpecificInitialize");
    gParentPid = hbaPort().getPid();
    if (!hbaPort().hostMarkerExists(kHypervisorMarker)) {
        QvDebugLog(QV_DBG_ERROR, "\n VmWare Library on Non VmWare System Exiting..");
        return QV_ERR_OS_INIT_FAILED;
    }
    return 0;
}

uint32_t OsSpecificInit() {
    QvTrace trace("OsSpecificInit", HbaScopeLines::EntryOnly);
    return init_ioctl_handler();
}

uint32_t GetAdapterInfo(uint32_t ctrlId, void* info80) {
    QvTrace trace("GetAdapterInfo", HbaScopeLines::EntryOnly);
    return GetAdapterInfoCommon(ctrlId, info80);
}

namespace {

// The record of a probed adapter the driver names as a SAS3 adapter.
uint32_t addProbedAdapter(uint32_t port, const MPT3_IOCTL_IOC_INFO_DATA& info, uint32_t* ctrlId) {
    CQvCtrl* record = new (std::nothrow) CQvCtrl;
    if (!record)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(static_cast<void*>(record), 0, sizeof(CQvCtrl));
    record->driverIndex = port;
    record->ctrlId = gQVSystemIT.ctrlCount | QV_IT_CTRL_TAG;
    record->adapterType = static_cast<uint8_t>(info.adapterType);
    *ctrlId = record->ctrlId;
    uint32_t status = AddCtrl(&gQVSystemIT, record);
    delete record;
    return status;
}

} // namespace

uint32_t OSSpecificDiscoverCtrl() {
    QvTrace trace("OSSpecificDiscoverCtrl", HbaScopeLines::EntryOnly);
    HbaDriverProbe probe;
    probe.adapters = kMaxProbedPorts;
    probe.adapterType = MPT3_ADAPTER_TYPE_SAS3;
    probe.maxControllers = QV_MAX_CONTROLLERS;
    probe.controllerCount = [] { return gQVSystemIT.ctrlCount; };
    probe.add = addProbedAdapter;
    probe.hostNumber = qv_proc_get_host_no;
    probe.keepHostNumber = [](uint32_t ctrlId, uint32_t host) {
        if (CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId))
            ctrl->m_portNum = host;
    };
    probe.log = [](const char* format, int number) { QvDebugLog(QV_DBG_ERROR, format, number); };
    return HbaProbeDriverAdapters(ghHalvDev, probe);
}

uint32_t DiscoverCtrl(void* list) {
    QvTrace trace("DiscoverCtrl");
    if (vmwareNativeDriverDiscovery() != 0)
        QvDebugLog(QV_DBG_ERROR, "DiscoverCtrl: vmwareNativeDriverDiscovery failed");
    if (!VMWARE_NATIVE_DRV_SUPPORT) {
        uint32_t status = OsSpecificInit();
        if (status != 0)
            return status;
        status = OSSpecificDiscoverCtrl();
        if (status != 0)
            return status;
    }
    for (uint32_t i = 0; i < gQVSystemIT.ctrlCount; ++i) {
        CQvCtrl* ctrl = GetCtrlByIndex(&gQVSystemIT, i);
        if (!ctrl || ctrl->adapterType != MPT3_ADAPTER_TYPE_SAS3)
            continue;
        uint32_t status = bringUp(ctrl);
        if (status != 0)
            return status;
    }
    FillCtrlList(list);
    return 0;
}
