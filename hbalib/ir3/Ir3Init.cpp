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
#include "hbalib/port/HbaDiscovery.h"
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

// IOC page 6 of an integrated-RAID adapter: its capabilities and limits.
uint32_t keepRaidLimits(CQvCtrl* ctrl) {
    if (!(ctrl->m_iocFactsReply.IOCCapabilities & MPI2_IOCFACTS_CAPABILITY_INTEGRATED_RAID)) {
        Ir3DebugLog("DiscoverCtrl: I am an IT controller\n");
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
        ctrl->raidCapabilities = HbaGet32(page + MPI2_IOC6_CAPABILITIES);
        ctrl->maxVolumes = page[MPI2_IOC6_MAX_VOLUMES];
        ctrl->maxPhysDisks = page[MPI2_IOC6_MAX_PHYS_DISKS];
    } else {
        Ir3DebugLog("DiscoverCtrl: GetIOCPage6 failed 0x%X", status);
    }
    delete[] page;
    ctrl->protocol = ctrl->maxVolumes >= 1 ? 3 : 2;
    return 0;
}

// The IR3 kind of the shared discovery: its steps after the IOC facts are
// IOC page 6, the device cache, the SAS addresses, the package version and
// the drive-list pass.
class Ir3Discovery : public HbaDiscoveryKind {
public:
    const HbaTransport& transport() const override { return QvTransport(); }
    uint32_t managementVersion() const override { return VMK_MGMT_VERSION_IR3; }
    VMK_MGMT_CALLBACK_INFO* managementCallbacks() const override { return QvManagementCallbacks(); }
    vmk_MgmtUserHandle* managementHandles() const override { return mgmtHandle; }
    void useManagement() override { VMWARE_NATIVE_DRV_SUPPORT = 1; }
    void managementStarted() override { RegisterExitCleanUp(); }
    uint32_t adapterType() const override { return QV_IR3_ADAPTER_TYPE; }
    bool endAtOtherType() const override { return false; }
    uint32_t probedPorts() const override { return kMaxProbedPorts; }
    uint32_t openControlDevice() override { return init_ioctl_handler(); }
    uint32_t tag() const override { return QV_IR3_CTRL_TAG; }

    uint32_t count() const override { return gQVSystemIR.ctrlCount; }
    HbaCtrlCommon* at(uint32_t index) const override { return GetCtrlByIndex(index); }
    uint32_t add(const HbaCtrlCommon& common) override {
        return QvCtrlTable().addFrom(common, [](CQvCtrl& record) {
            record.pdInfo.construct();
            record.protocol = 2;
        });
    }
    uint32_t hostNumber(uint32_t ctrlId, uint32_t* host) override {
        return qv_proc_get_host_no(ctrlId, host);
    }

    uint32_t adapterInfo(uint32_t ctrlId, MPT3_IOCTL_IOC_INFO_DATA* info) override {
        return GetAdapterInfoCommon(ctrlId, info);
    }
    uint32_t iocFacts(uint32_t ctrlId, MPI2_IOC_FACTS_REPLY* reply) override {
        return GetIOCFacts(ctrlId, reply);
    }
    uint32_t bringUp(HbaCtrlCommon* common) override {
        CQvCtrl* ctrl = static_cast<CQvCtrl*>(common);
        uint32_t status = keepRaidLimits(ctrl);
        if (status != 0)
            return status;
        uint32_t cache = UpdateCtrlCache(ctrl);
        if (cache != 0)
            Ir3DebugLog("DiscoverCtrl: UpdateCtrlCache failed 0x%X", cache);
        status = SetSASAddresses(ctrl);
        if (status != 0)
            return status;
        char package[16];
        std::memset(package, 0, sizeof(package));
        // An image the adapter does not keep (an IOC status) leaves the
        // version empty; a request that could not be sent fails the adapter.
        status = GetPackageVersion(ctrl->ctrlId, package);
        if (status != 0 && (status & QV_MPI_STATUS_FLAG) == 0)
            return status;
        std::memcpy(ctrl->packageVersion, package, sizeof(ctrl->packageVersion));
        ctrl->packageVersion[sizeof(ctrl->packageVersion) - 1] = '\0';
        return DiscoverDriveListPass(ctrl->ctrlId);
    }

    HbaLineSink errorLine() const override { return &QvDebugLine; }
};

uint32_t DiscoverCtrl(void* list) {
    QvScope scope("DiscoverCtrl");
    uint32_t status = HbaDiscoverAdapters(QvDiscoveryKind());
    if (status != 0)
        return status;
    FillCtrlList(list);
    return 0;
}

void finishAtProgramEnd() {
    HbaFinishAtProgramEnd(gParentPid, gQVSystemIR.initialised && !gExitLib, CleanLibrary, &gExitLib,
                          &ghHalvDev);
}

using ProgramEnd = HbaProgramEnd<finishAtProgramEnd>;

} // namespace

HbaDiscoveryKind& QvDiscoveryKind() {
    static Ir3Discovery kind;
    return kind;
}

uint32_t OSSpecificDiscoverCtrl() {
    QvScope scope("OSSpecificDiscoverCtrl");
    return HbaListDeviceAdapters(QvDiscoveryKind());
}

uint32_t InitLib(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("InitLib");
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, QV_INIT_DATA_SIZE);
    if (QvCleanUpPending()) {
        Ir3DebugLog("InitLib: the last exit's clean-up has not ended");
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
        Ir3DebugLog("\n VmWare Library on Non VmWare System Exiting..");
        return QV_ERR_OS_INIT_FAILED;
    }
    status = DiscoverCtrl(plcp->pData);
    if (status != 0)
        return status;
    PrintVersions();
    setConfigPageSize();
    gQVSystemIR.initialised = 1;
    FillCtrlList(plcp->pData);
    // The library's own registration covers the adapters that were brought up.
    uint8_t working[QV_CTRL_LIST_SIZE];
    QvCtrlTable().workingList(plcp->pData, working);
    if (HbaGet16(working) != 0) {
        uint32_t registered = InternalRegisterForAEN(working);
        if (registered != 0)
            Ir3DebugLog("InitLib: Internal cache may not be updated (0x%X)", registered);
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
        Ir3DebugLog("CleanLibrary: freeing waits for the event threads still running");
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
    CQvCtrl* first = QvCtrlTable().firstWorking();
    HbaVersionFacts facts = HbaCollectVersionFacts(
        first ? first->ctrlId : 0, gQVSystemIR.ctrlCount, GetDriverInfo, [](uint32_t index, uint8_t* block) {
            return HbaStartCtrlInfo(GetCtrlByIndex(index), block, GetCtrlInfoFunc);
        });
    Ir3DebugLog("Library version : %s.%s\n", kLibVersionMajor, kLibVersionMinor);
    for (const std::string& line : HbaVersionLines(HbaReportWording::Ir3, "PrintVersions", facts))
        Ir3DebugLog("%s", line.c_str());
}

uint32_t GetConfigAllowedOperation(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetConfigAllowedOperation");
    if (plcp->dataSize < 4)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* word = static_cast<uint8_t*>(plcp->pData);
    HbaPut32(word, 0);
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
    if (volumes < ctrl->maxVolumes && HbaGet32(unconfigured) > 1)
        allowed |= 0x1u;
    HbaPut32(word, allowed);
    return 0;
}

} // namespace __VEK_PELLIX_IR3__

// The finaliser: the clean-up of a library this process initialised and did
// not exit.
__attribute__((destructor)) static void Pellixir_fini() {
    __VEK_PELLIX_IR3__::ProgramEnd::atFinaliser();
}
