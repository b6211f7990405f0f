// Adapter discovery at library initialisation: the hypervisor check, and the
// IT kind of the shared discovery (hbalib/port/HbaDiscovery.h): after the
// adapter information and IOC facts, the device cache, SAS addresses,
// package version, IOC page 0 and the drive-list pass.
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
#include "hbalib/port/HbaDiscovery.h"
#include "hbalib/port/HbaPort.h"

extern int gParentPid;

namespace {

const char* const kHypervisorMarker = "/etc/vmware";
const uint32_t kMaxProbedPorts = 128;

// The IT kind of the shared discovery: its steps after the IOC facts are the
// device cache, the SAS addresses, the package version, IOC page 0 and the
// drive-list pass.
class ItDiscovery : public HbaDiscoveryKind {
public:
    const HbaTransport& transport() const override { return QvTransport(); }
    uint32_t managementVersion() const override { return VMK_MGMT_VERSION_IT; }
    VMK_MGMT_CALLBACK_INFO* managementCallbacks() const override { return msgptIoctl; }
    vmk_MgmtUserHandle* managementHandles() const override { return mgmtHandle; }
    void useManagement() override { VMWARE_NATIVE_DRV_SUPPORT = 1; }
    void managementStarted() override { RegisterExitCleanUp(); }
    uint32_t adapterType() const override { return MPT3_ADAPTER_TYPE_SAS3; }
    bool endAtOtherType() const override { return true; }
    uint32_t probedPorts() const override { return kMaxProbedPorts; }
    uint32_t openControlDevice() override {
        QvTrace trace("OsSpecificInit", HbaScopeLines::EntryOnly);
        return init_ioctl_handler();
    }
    uint32_t tag() const override { return QV_IT_CTRL_TAG; }

    uint32_t count() const override { return gQVSystemIT.ctrlCount; }
    HbaCtrlCommon* at(uint32_t index) const override { return GetCtrlByIndex(&gQVSystemIT, index); }
    uint32_t add(const HbaCtrlCommon& common) override {
        return QvCtrlTable(&gQVSystemIT).addFrom(common, [](CQvCtrl&) {});
    }
    uint32_t hostNumber(uint32_t ctrlId, uint32_t* host) override {
        return qv_proc_get_host_no(ctrlId, host);
    }

    uint32_t adapterInfo(uint32_t ctrlId, MPT3_IOCTL_IOC_INFO_DATA* info) override {
        return GetAdapterInfoCommon(ctrlId, info);
    }
    void keepAdapterInfo(HbaCtrlCommon* ctrl, const MPT3_IOCTL_IOC_INFO_DATA& info) override {
        if (VMWARE_NATIVE_DRV_SUPPORT)
            return;
        CQvCtrl* record = static_cast<CQvCtrl*>(ctrl);
        record->pciDeviceId = info.pciId;
        record->pciRevision = info.hwRev;
    }
    uint32_t iocFacts(uint32_t ctrlId, MPI2_IOC_FACTS_REPLY* reply) override {
        return GetIOCFacts(ctrlId, reply);
    }
    uint32_t bringUp(HbaCtrlCommon* common) override;

    HbaLineSink errorLine() const override { return &QvErrorLine; }
};

// The package version is read from the image header; an image the adapter
// does not keep (an IOC status) leaves the version empty. A request that
// could not be sent or answered fails the adapter.
bool failsStart(uint32_t status) {
    return status != 0 && (status & QV_MPI_STATUS_FLAG) == 0;
}

uint32_t ItDiscovery::bringUp(HbaCtrlCommon* common) {
    CQvCtrl* ctrl = static_cast<CQvCtrl*>(common);
    if (ctrl->m_iocFactsReply.IOCCapabilities & MPI2_IOCFACTS_CAPABILITY_INTEGRATED_RAID) {
        QvDebugLog(QV_DBG_ERROR, "DiscoverCtrl: IR Unsupported");
        return 0;
    }
    ctrl->protocol = 2;
    UpdateCtrlCache(ctrl);
    uint32_t status = SetSASAddresses(ctrl);
    if (status != 0)
        return status;
    // The text can take 16 bytes (three-digit parts); the record keeps 12.
    char package[16];
    std::memset(package, 0, sizeof(package));
    status = GetPackageVersion(ctrl->ctrlId, package);
    if (failsStart(status))
        return status;
    std::memcpy(ctrl->packageVersion, package, sizeof(ctrl->packageVersion));
    ctrl->packageVersion[sizeof(ctrl->packageVersion) - 1] = '\0';
    uint8_t* page = new (std::nothrow) uint8_t[sizeof(MPI2_CONFIG_PAGE_IOC_0)];
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(page, 0, sizeof(MPI2_CONFIG_PAGE_IOC_0));
    status = GetIOCPage0(ctrl->ctrlId, &page);
    if (status == 0 && page) {
        MPI2_CONFIG_PAGE_IOC_0 ioc0;
        std::memcpy(&ioc0, page, sizeof(ioc0));
        ctrl->pciDeviceId = ioc0.DeviceID;
        ctrl->pciRevision = ioc0.RevisionID;
    }
    delete[] page;
    if (status != 0)
        return status;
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

uint32_t GetAdapterInfo(uint32_t ctrlId, void* info80) {
    QvTrace trace("GetAdapterInfo", HbaScopeLines::EntryOnly);
    return GetAdapterInfoCommon(ctrlId, info80);
}

HbaDiscoveryKind& QvDiscoveryKind() {
    static ItDiscovery kind;
    return kind;
}

uint32_t DiscoverCtrl(void* list) {
    QvTrace trace("DiscoverCtrl");
    uint32_t status = HbaDiscoverAdapters(QvDiscoveryKind());
    if (status != 0)
        return status;
    FillCtrlList(list);
    return 0;
}
