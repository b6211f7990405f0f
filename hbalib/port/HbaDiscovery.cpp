/*
 * Builds the controller table in two passes and decides which failures stop the work. The listing
 * gives a slot to each adapter it takes, from the management interfaces and, when the transport is
 * not native, from the control device. The second pass walks the slots and runs the information,
 * IOC facts and bring-up steps on records whose failedStatus is still 0. What differs between the
 * libraries comes in through HbaDiscoveryKind, which also holds the table. Ids and handles follow
 * the table's count at the moment of adding, so the order of the additions matters.
 */
#include "hbalib/port/HbaDiscovery.h"

#include <cstring>

#include "hbalib/port/HbaConfigPage.h"
#include "hbalib/port/HbaDriverProbe.h"
#include "hbalib/port/HbaPort.h"
#include "hbalib/port/HbaRequestCache.h"

// The first failure wins: a record that already has a status keeps it, so a later step cannot hide
// the cause. A status of 0 is replaced, because 0 in failedStatus means the adapter works.
void HbaFailAdapter(HbaCtrlCommon* ctrl, uint32_t status, const char* step, HbaLineSink error) {
    if (!ctrl || ctrl->failedStatus != 0)
        return;
    ctrl->failedStatus = status != 0 ? status : static_cast<uint32_t>(QV_ERR_IOCTL_FAILED);
    HbaLogTo(error, "DiscoverCtrl: %s failed (0x%X) for controller 0x%X", step, ctrl->failedStatus,
             ctrl->ctrlId);
}

namespace {

// at() may give null for a slot, so each one is tested; the result is null when no record has the
// id.
HbaCtrlCommon* find(const HbaDiscoveryKind& kind, uint32_t ctrlId) {
    for (uint32_t i = 0; i < kind.count(); ++i) {
        HbaCtrlCommon* ctrl = kind.at(i);
        if (ctrl && ctrl->ctrlId == ctrlId)
            return ctrl;
    }
    return nullptr;
}

HbaCtrlCommon listedRecord(const HbaDiscoveryKind& kind, uint32_t driverIndex) {
    HbaCtrlCommon common;
    std::memset(static_cast<void*>(&common), 0, sizeof(common));
    common.driverIndex = driverIndex;
    // The count before the addition is the index the record will take, so the id carries its
    // place: with two records listed, the next gets 2 | tag. Each record must be added before the
    // next is made, or both would get the same id.
    common.ctrlId = kind.count() | kind.tag();
    return common;
}

// The probe takes plain function pointers, and a lambda converts to one only without captures, so
// the kind reaches the callbacks through this variable. Two probes running at once would share it.
HbaDiscoveryKind* gProbing = nullptr; // the kind whose control-device probe runs

} // namespace

uint32_t HbaListDeviceAdapters(HbaDiscoveryKind& kind) {
    HbaDriverProbe probe;
    probe.adapters = kind.probedPorts();
    probe.adapterType = kind.adapterType();
    probe.maxControllers = QV_MAX_CONTROLLERS;
    gProbing = &kind;
    probe.controllerCount = [] { return gProbing->count(); };
    probe.add = [](uint32_t adapter, const MPT3_IOCTL_IOC_INFO_DATA& info, uint32_t* ctrlId) {
        HbaCtrlCommon common = listedRecord(*gProbing, adapter);
        common.adapterType = static_cast<uint8_t>(info.adapterType);
        *ctrlId = common.ctrlId;
        return gProbing->add(common);
    };
    probe.hostNumber = [](uint32_t ctrlId, uint32_t* host) { return gProbing->hostNumber(ctrlId, host); };
    probe.keepHostNumber = [](uint32_t ctrlId, uint32_t host) {
        if (HbaCtrlCommon* ctrl = find(*gProbing, ctrlId))
            ctrl->m_portNum = host;
    };
    probe.log = [](const char* format, int number) { HbaLogTo(gProbing->errorLine(), format, number); };
    uint32_t status = HbaProbeDriverAdapters(kind.transport().device(), probe);
    // The callbacks use the pointer without a test, so none of them may run after this.
    gProbing = nullptr;
    return status;
}

namespace {

// The adapter's PCI location from its information.
void keepLocation(HbaCtrlCommon* ctrl, const MPT3_IOCTL_IOC_INFO_DATA& info) {
    // The bus is in bits 8 to 15, the function in bits 5 to 7 and the device in bits 0 to 4:
    // 0x0341 gives bus 3, device 1, function 2.
    ctrl->pciBus = static_cast<uint8_t>(info.pciLocation >> 8);
    ctrl->pciDevice = static_cast<uint8_t>(info.pciLocation & 0x1Fu);
    ctrl->pciFunction = static_cast<uint8_t>((info.pciLocation >> 5) & 0x7u);
}

// The steps of one listed adapter; only an allocation failure is returned.
uint32_t bringUp(HbaDiscoveryKind& kind, HbaCtrlCommon* ctrl) {
    HbaLineSink error = kind.errorLine();
    MPT3_IOCTL_IOC_INFO_DATA info;
    uint32_t status = kind.adapterInfo(ctrl->ctrlId, &info);
    if (status != 0) {
        HbaFailAdapter(ctrl, status, "adapter information", error);
        return 0;
    }
    // Another adapter type is only logged: the location and the kind's own fields are not taken
    // from this answer, and the IOC facts are still asked.
    if (info.adapterType == kind.adapterType()) {
        keepLocation(ctrl, info);
        kind.keepAdapterInfo(ctrl, info);
    } else {
        HbaLogTo(error, "DiscoverCtrl: adapter information names adapter type %u for controller 0x%X",
                 info.adapterType, ctrl->ctrlId);
    }
    std::memset(&ctrl->m_iocFactsReply, 0, sizeof(ctrl->m_iocFactsReply));
    status = kind.iocFacts(ctrl->ctrlId, &ctrl->m_iocFactsReply);
    // The request can go through and the adapter still refuse it, so the reply's own IOCStatus is
    // turned into a status too, but only when there is a reply to read.
    if (status == 0)
        status = HbaMpiStatus(ctrl->m_iocFactsReply.IOCStatus, ctrl->m_iocFactsReply.IOCLogInfo, false);
    if (status != 0) {
        HbaFailAdapter(ctrl, status, "IOC facts", error);
        return 0;
    }
    status = kind.bringUp(ctrl);
    // Running out of memory is no fault of this adapter, so the record is not marked and the
    // status goes up to end discovery.
    if (status == QV_ERR_MEMORY_ALLOC)
        return status;
    if (status != 0)
        HbaFailAdapter(ctrl, status, "bring-up", error);
    return 0;
}

} // namespace

uint32_t HbaListManagedAdapters(HbaDiscoveryKind& kind) {
    const HbaTransport& transport = kind.transport();
    // A new run of the library: nothing it was answered before holds.
    HbaRequestCacheReset(transport.kind());
    HbaPort& port = hbaPort();
    // Success with nothing listed, so that the caller can go on to the control device.
    if (!port.mgmtAvailable())
        return 0;
    vmk_MgmtUserHandle* handles = kind.managementHandles();
    for (uint32_t i = 0; i < HBA_MAX_MGMT_INTERFACES; ++i) {
        // This is also the slot the next record takes, so handles is indexed by slot and not by
        // interface: from an empty table, if interfaces 0 and 2 begin and 1 does not, their
        // handles land at 0 and 1.
        uint32_t count = kind.count();
        if (count >= QV_MAX_CONTROLLERS) {
            HbaLogTo(kind.errorLine(), "controller count has reached QV_MAX_CONTROLLERS");
            break;
        }
        VMK_MGMT_SIGNATURE signature;
        std::memset(&signature, 0, sizeof(signature));
        // The interface number goes into bits 16 to 23 of the version: interface 3 sets 0x30000.
        signature.version = kind.managementVersion() | ((i & 0xFFu) << 16);
        port.nameFormat(signature.name, "%s%d", "msgptIoctlInterface", static_cast<int>(i));
        port.nameInitialize(signature.vendor, "VEK");
        signature.numCallbacks = MSGPT_CALLBACK_COUNT;
        signature.callbacks = kind.managementCallbacks();
        vmk_MgmtUserHandle handle = 0;
        if (port.mgmtUserInit(&signature, 0, &handle) != 0)
            continue;
        kind.managementStarted();
        if (port.mgmtUserBegin(handle) != 0)
            continue;
        kind.useManagement();
        MPT3_IOCTL_IOC_INFO info;
        std::memset(&info, 0, sizeof(info));
        int error = 0;
        // An adapter whose information cannot be read is listed all the same,
        // failed: it keeps its place, and its steps are not run.
        const bool known = port.mgmtCallbackInvoke(handle, 0, MSGPT_CB_IOC_INFO, 1, &info, &error) == 0;
        // Only a type that was really read can end the listing; an adapter that did not answer is
        // still added below.
        if (known && info.data.adapterType != kind.adapterType() && kind.endAtOtherType())
            break;
        HbaCtrlCommon common = listedRecord(kind, i);
        common.adapterType = known ? static_cast<uint8_t>(info.data.adapterType) : 0;
        common.m_portNum = info.data.portNumber;
        common.driverIocNumber = info.hdr.adapterNumber;
        if (!known)
            common.failedStatus = HBA_ERR_IOCTL_FAILED;
        // The handle is in place before add() runs and is taken back if add() fails, so no handle
        // stays at a slot without a record.
        handles[count] = handle;
        uint32_t status = kind.add(common);
        if (status != 0) {
            handles[count] = 0;
            return status;
        }
        if (!known) {
            HbaLogTo(kind.errorLine(),
                     "vmwareNativeDriverDiscovery: adapter information failed for interface %d",
                     static_cast<int>(i));
            continue;
        }
        // The probe's answer is the IOC information the library asks again.
        MPT3_IOCTL_IOC_INFO_DATA asked;
        std::memset(&asked, 0, sizeof(asked));
        HbaRequestCacheKeepDriver(transport.kind(), HbaRoutePath({i, info.hdr.adapterNumber, 0}),
                                  common.ctrlId, MSGPT_CB_IOC_INFO, &asked, &info.data, sizeof(asked));
    }
    return 0;
}

uint32_t HbaDiscoverAdapters(HbaDiscoveryKind& kind) {
    uint32_t status = HbaListManagedAdapters(kind);
    if (status != 0)
        HbaLogTo(kind.errorLine(), "DiscoverCtrl: vmwareNativeDriverDiscovery failed");
    // Asked only after the management listing, because useManagement() may have been called during
    // it.
    if (!kind.transport().native()) {
        status = kind.openControlDevice();
        if (status == 0)
            status = HbaListDeviceAdapters(kind);
        if (status != 0)
            return status;
    }
    // Records that already failed in the listing are passed over and keep their status. The others
    // are brought up in slot order, and one that fails does not stop those after it.
    for (uint32_t i = 0; i < kind.count(); ++i) {
        HbaCtrlCommon* ctrl = kind.at(i);
        if (!ctrl || ctrl->failedStatus != 0)
            continue;
        status = bringUp(kind, ctrl);
        if (status != 0)
            return status;
    }
    return 0;
}

uint32_t HbaStartCtrlInfo(HbaCtrlCommon* ctrl, uint8_t* block,
                          uint32_t (*ctrlInfo)(uint32_t ctrlId, uint8_t* block)) {
    // ctrlInfo is called only for a record that exists and has not failed; a failed one gives back
    // its stored status.
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    if (ctrl->failedStatus != 0)
        return ctrl->failedStatus;
    return ctrlInfo(ctrl->ctrlId, block);
}
