// Initialisation, discovery and exit of the IR3 library, its version and the
// allowed configuration operations.
#include "hbalib/ir3/Ir3Init.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3CtrlInfo.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3EnclosureMonitor.h"
#include "hbalib/ir3/Ir3Events.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaDriverProbe.h"
#include "hbalib/port/HbaPort.h"
#include "hbalib/port/HbaProgramEnd.h"
#include "hbalib/port/HbaVersionReport.h"

namespace __VEK_PELLIX_IR3__ {

uint8_t gExitLib = 0;
int gParentPid = 0;

namespace {

const char* const kHypervisorMarker = "/etc/vmware";
const uint32_t kMaxProbedPorts = 255;
const char* const kLibVersionMajor = "05-0";
const char* const kLibVersionMinor = "16";

void writeField(uint8_t* out, const char* text, size_t width) {
    std::memset(out, 0, width);
    std::memcpy(out, text, std::strlen(text));
}

// PCI location of an adapter whose information names an IR3 adapter.
void keepAdapterInfo(CQvCtrl* ctrl) {
    MPT3_IOCTL_IOC_INFO_DATA info;
    uint32_t status = GetAdapterInfoCommon(ctrl->ctrlId, &info);
    if (status != 0 || info.adapterType != QV_IR3_ADAPTER_TYPE) {
        QvDebugLog("DiscoverCtrl: adapter information failed (0x%X) for controller 0x%X", status,
                   ctrl->ctrlId);
        return;
    }
    ctrl->pciBus = static_cast<uint8_t>(info.pciLocation >> 8);
    ctrl->pciDevice = static_cast<uint8_t>(info.pciLocation & 0x1Fu);
    ctrl->pciFunction = static_cast<uint8_t>((info.pciLocation >> 5) & 0x7u);
}

// IOC page 6 of an integrated-RAID adapter: its capabilities and limits.
uint32_t keepRaidLimits(CQvCtrl* ctrl) {
    if (!(ctrl->m_iocFactsReply.IOCCapabilities & MPI2_IOCFACTS_CAPABILITY_INTEGRATED_RAID)) {
        QvDebugLog("DiscoverCtrl: I am an IT controller\n");
        ctrl->raidCapabilities = 0;
        ctrl->maxVolumes = 0;
        ctrl->maxPhysDisks = 0;
        ctrl->protocol = 2;
        return 0;
    }
    uint8_t* page = QvAllocZeroed(MPI2_IOC6_SIZE);
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetIOCPage6(ctrl->ctrlId, &page);
    if (status == 0) {
        ctrl->raidCapabilities = QvGet32(page + MPI2_IOC6_CAPABILITIES);
        ctrl->maxVolumes = page[MPI2_IOC6_MAX_VOLUMES];
        ctrl->maxPhysDisks = page[MPI2_IOC6_MAX_PHYS_DISKS];
    } else {
        QvDebugLog("DiscoverCtrl: GetIOCPage6 failed 0x%X", status);
    }
    delete[] page;
    ctrl->protocol = ctrl->maxVolumes >= 1 ? 3 : 2;
    return 0;
}

uint32_t bringUp(CQvCtrl* ctrl) {
    keepAdapterInfo(ctrl);
    std::memset(&ctrl->m_iocFactsReply, 0, sizeof(ctrl->m_iocFactsReply));
    if (GetIOCFacts(ctrl->ctrlId, &ctrl->m_iocFactsReply) != 0) {
        QvDebugLog("DiscoverCtrl: GetIOCFacts failed for controller 0x%X", ctrl->ctrlId);
        return 0;
    }
    uint32_t status = keepRaidLimits(ctrl);
    if (status != 0)
        return status;
    uint32_t cache = UpdateCtrlCache(ctrl);
    if (cache != 0)
        QvDebugLog("DiscoverCtrl: UpdateCtrlCache failed 0x%X", cache);
    SetSASAddresses(ctrl);
    char package[16];
    std::memset(package, 0, sizeof(package));
    GetPackageVersion(ctrl->ctrlId, package);
    std::memcpy(ctrl->packageVersion, package, sizeof(ctrl->packageVersion));
    ctrl->packageVersion[sizeof(ctrl->packageVersion) - 1] = '\0';
    return DiscoverDriveListPass(ctrl->ctrlId);
}

uint32_t DiscoverCtrl(void* list) {
    QvScope scope("DiscoverCtrl");
    if (vmwareNativeDriverDiscovery() != 0)
        QvDebugLog("DiscoverCtrl: vmwareNativeDriverDiscovery failed");
    if (!VMWARE_NATIVE_DRV_SUPPORT) {
        uint32_t status = init_ioctl_handler();
        if (status == 0)
            status = OSSpecificDiscoverCtrl();
        if (status != 0)
            return status;
    }
    for (uint32_t i = 0; i < gQVSystemIR.ctrlCount; ++i) {
        CQvCtrl* ctrl = GetCtrlByIndex(i);
        if (!ctrl)
            continue;
        uint32_t status = bringUp(ctrl);
        if (status != 0)
            return status;
    }
    FillCtrlList(list);
    return 0;
}

void finishAtProgramEnd() {
    HbaFinishAtProgramEnd(gParentPid, gQVSystemIR.initialised && !gExitLib, CleanLibrary, &gExitLib,
                          &ghHalvDev);
}

using ProgramEnd = HbaProgramEnd<finishAtProgramEnd>;

// The record of a probed adapter the driver names as an IR3 adapter.
uint32_t addProbedAdapter(uint32_t port, const MPT3_IOCTL_IOC_INFO_DATA& info, uint32_t* ctrlId) {
    CQvCtrl* record = new (std::nothrow) CQvCtrl;
    if (!record)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(static_cast<void*>(record), 0, sizeof(CQvCtrl));
    record->pdInfo.construct();
    record->driverIndex = port;
    record->ctrlId = gQVSystemIR.ctrlCount | QV_IR3_CTRL_TAG;
    record->protocol = 2;
    record->adapterType = static_cast<uint8_t>(info.adapterType);
    *ctrlId = record->ctrlId;
    uint32_t status = AddCtrl(record);
    delete record;
    return status;
}

} // namespace

uint32_t OSSpecificDiscoverCtrl() {
    QvScope scope("OSSpecificDiscoverCtrl");
    HbaDriverProbe probe;
    probe.adapters = kMaxProbedPorts;
    probe.adapterType = QV_IR3_ADAPTER_TYPE;
    probe.maxControllers = QV_MAX_CONTROLLERS;
    probe.controllerCount = [] { return gQVSystemIR.ctrlCount; };
    probe.add = addProbedAdapter;
    probe.hostNumber = qv_proc_get_host_no;
    probe.keepHostNumber = [](uint32_t ctrlId, uint32_t host) {
        if (CQvCtrl* ctrl = GetCtrl(ctrlId))
            ctrl->m_portNum = host;
    };
    probe.log = [](const char* format, int number) { QvDebugLog(format, number); };
    return HbaProbeDriverAdapters(ghHalvDev, probe);
}

uint32_t InitLib(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("InitLib");
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, QV_INIT_DATA_SIZE);
    if (QvCleanUpPending()) {
        QvDebugLog("InitLib: the last exit's clean-up has not ended");
        return QV_ERR_LIB_NOT_READY;
    }
    if (gQVSystemIR.initialised) {
        FillCtrlList(plcp->pData);
        return 0;
    }
    gExitLib = 0;
    gQVSystemIR.setDefaults();
    gQVDebugIR.ReadIniFile();
    uint32_t status = QVInitMutex(&gQVSystemIR.lock);
    if (status == 0)
        status = QVInitMutex(&gQVSystemIR.m_CacheUpdateMutex);
    if (status == 0 && !gQVDebugIR.lockCreated) {
        status = QVInitMutex(&gQVDebugIR.lock);
        gQVDebugIR.lockCreated = status == 0;
    }
    if (status == 0)
        status = gAenRegIR.InitLock();
    if (status != 0)
        return status;
    gQVSystemIR.params.debugLevel = gQVDebugIR.debugLevel;
    gQVSystemIR.params.flags = gQVDebugIR.appendFlag ? 0u : static_cast<uint8_t>(QV_LIB_PARAMS_OVERWRITE);
    gParentPid = hbaPort().getPid();
    if (!hbaPort().hostMarkerExists(kHypervisorMarker)) {
        QvDebugLog("\n VmWare Library on Non VmWare System Exiting..");
        return QV_ERR_OS_INIT_FAILED;
    }
    status = DiscoverCtrl(plcp->pData);
    if (status != 0)
        return status;
    PrintVersions();
    setConfigPageSize();
    gQVSystemIR.initialised = 1;
    FillCtrlList(plcp->pData);
    if (QvGet16(static_cast<uint8_t*>(plcp->pData)) != 0) {
        uint32_t registered = InternalRegisterForAEN(static_cast<uint8_t*>(plcp->pData));
        if (registered != 0)
            QvDebugLog("InitLib: Internal cache may not be updated (0x%X)", registered);
    }
    return 0;
}

namespace {

// What the exit frees once no delivery or notification runs.
void freeLibrary() {
    gAenRegIR.CleanUp();
    if (VMWARE_NATIVE_DRV_SUPPORT)
        DestroyMgmtHandles();
    CleanUpSystem();
    gQVSystemIR.initialised = 0;
    gQVSystemIR.ctrlCount = 0;
    VMWARE_NATIVE_DRV_SUPPORT = 0;
    gQVDebugIR.CleanUp();
}

} // namespace

uint32_t CleanLibrary() {
    QvScope scope("CleanLibrary");
    if (gExitLib)
        return 0;
    // A delivery still running after the exit's wait (or the one whose
    // callback exits) may use the registrations, the locks, the controller
    // slots and the management handles: the last one to end frees them.
    QvStopEventThreads();
    if (QvDeferCleanUp(freeLibrary)) {
        QvDebugLog("CleanLibrary: freeing waits for the event threads still running");
        return 0;
    }
    freeLibrary();
    return 0;
}

void ExitLib() {
    QvScope scope("ExitLib");
    CleanLibrary();
    gExitLib = 1;
}

void RegisterExitCleanUp() {
    ProgramEnd::registerAtExit();
}

uint32_t GetLibVersion(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetLibVersion");
    if (plcp->dataSize < 15)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    writeField(out, kLibVersionMajor, 7);
    writeField(out + 7, kLibVersionMinor, 8);
    return 0;
}

void PrintVersions() {
    QvScope scope("PrintVersions");
    CQvCtrl* first = GetCtrlByIndex(0);
    HbaVersionFacts facts = HbaCollectVersionFacts(
        first ? first->ctrlId : 0, gQVSystemIR.ctrlCount, GetDriverInfo, [](uint32_t index, uint8_t* block) {
            CQvCtrl* ctrl = GetCtrlByIndex(index);
            return ctrl ? GetCtrlInfoFunc(ctrl->ctrlId, block) : static_cast<uint32_t>(QV_ERR_INVALID_CTRL);
        });
    QvDebugLog("Library version : %s.%s\n", kLibVersionMajor, kLibVersionMinor);
    for (const std::string& line : HbaVersionLines(HbaReportWording::Ir3, "PrintVersions", facts))
        QvDebugLog("%s", line.c_str());
}

uint32_t GetConfigAllowedOperation(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetConfigAllowedOperation");
    if (plcp->dataSize < 4)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* word = static_cast<uint8_t*>(plcp->pData);
    QvPut32(word, 0);
    if (IsCtrlIT(plcp->ctrlId))
        return 0;
    uint32_t volumes = 0;
    uint32_t status = GetNumberOfNativeVolumes(plcp->ctrlId, &volumes);
    if (status != 0)
        return status;
    uint32_t allowed = volumes ? 0x2u : 0u;
    uint8_t unconfigured[516];
    GetUnconfigPds(plcp->ctrlId, unconfigured);
    CQvCtrl* ctrl = GetCtrl(plcp->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    if (volumes < ctrl->maxVolumes && QvGet32(unconfigured) > 1)
        allowed |= 0x1u;
    QvPut32(word, allowed);
    return 0;
}

} // namespace __VEK_PELLIX_IR3__

// The finaliser: the clean-up of a library this process initialised and did
// not exit.
__attribute__((destructor)) static void Pellixir_fini() {
    __VEK_PELLIX_IR3__::ProgramEnd::atFinaliser();
}
