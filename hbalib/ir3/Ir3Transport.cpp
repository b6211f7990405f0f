#include "hbalib/ir3/Ir3Transport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaPort.h"

namespace __VEK_PELLIX_IR3__ {

int32_t ghHalvDev = -1;
uint32_t VMWARE_NATIVE_DRV_SUPPORT = 0;
vmk_MgmtUserHandle mgmtHandle[QV_MAX_MGMT_INTERFACES];

namespace {

const char* const kControlDevice = "/dev/mpt3ctl";
const uint32_t kEagainWaitSeconds = 2;
const uint32_t kEagainBudgetSeconds = 360;

VMK_MGMT_CALLBACK_INFO kernelCallback(uint32_t paramSize, uint64_t id) {
    VMK_MGMT_CALLBACK_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.location = 1;
    info.synchronous = 0x00000101;
    info.paramSize = paramSize;
    info.numParams = 2;
    info.callbackId = id;
    return info;
}

void newEventsCallback(uint64_t cookie, uint64_t instance, void* param) {
    RetrieveNewAens(cookie, instance, param);
}

VMK_MGMT_CALLBACK_INFO userCallback() {
    VMK_MGMT_CALLBACK_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.location = 2;
    info.callback = reinterpret_cast<void*>(&newEventsCallback);
    info.numParams = 2;
    info.callbackId = MSGPT_CB_NEW_EVENTS;
    return info;
}

VMK_MGMT_CALLBACK_INFO msgptIoctl[MSGPT_CALLBACK_COUNT] = {
    kernelCallback(92, 0x10), kernelCallback(152, 0x11), kernelCallback(56, 0x12),
    kernelCallback(32, 0x13), kernelCallback(28, 0x14),  kernelCallback(40012, 0x15),
    kernelCallback(12, 0x16), kernelCallback(24, 0x17),  userCallback(),
};

vmk_MgmtUserHandle handleOf(uint32_t ctrlId) {
    return mgmtHandle[ctrlId & 0xFFFFu & (QV_MAX_MGMT_INTERFACES - 1)];
}

template <typename Block> void fillBlock(Block* block, const QV_MPI_IOCTL* request, uint32_t adapter) {
    block->hdr.adapterNumber = adapter;
    block->hdr.portNumber = 0;
    block->hdr.maxDataSize = 0;
    block->timeout = request->timeout < QV_MPI_MIN_TIMEOUT ? QV_MPI_MIN_TIMEOUT : request->timeout;
    block->replyFrameBufPtr = request->pReplyFrame;
    block->dataInBufPtr = request->pDataRead;
    block->dataOutBufPtr = request->pDataWrite;
    block->senseDataPtr = request->pSenseData;
    block->maxReplyBytes = request->replyFrameSize;
    block->dataInSize = request->dataReadSize;
    block->dataOutSize = request->dataWriteSize;
    block->maxSenseBytes = request->senseDataSize;
    block->dataSgeOffset = request->messageFrameSize / 4;
}

// EAGAIN: wait 2 seconds and try again until more than 360 seconds were
// waited, then give up with the call's own result.
template <typename Attempt> uint32_t withEagainRetries(Attempt attempt) {
    uint32_t waited = 0;
    for (;;) {
        int error = 0;
        int result = 0;
        if (!attempt(&result, &error))
            return QV_ERR_MEMORY_ALLOC;
        if (result == 0)
            return 0;
        if (error != EAGAIN)
            return QV_ERR_IOCTL_FAILED;
        QVSleep(kEagainWaitSeconds * 1000);
        waited += kEagainWaitSeconds;
        if (waited > kEagainBudgetSeconds)
            return static_cast<uint32_t>(result);
    }
}

uint32_t requestCode(uint32_t callback, uint32_t ioctlCode) {
    return VMWARE_NATIVE_DRV_SUPPORT ? callback : ioctlCode;
}

} // namespace

void QvFreeMpiIoctl(QV_MPI_IOCTL* request) {
    delete[] request->pDataWrite;
    delete[] request->pMessageFrame;
    delete[] request->pReplyFrame;
    delete[] request->pDataRead;
    delete[] request->pSenseData;
    request->pDataWrite = request->pMessageFrame = request->pReplyFrame = nullptr;
    request->pDataRead = request->pSenseData = nullptr;
}

uint32_t init_ioctl_handler() {
    QvScope scope("init_ioctl_handler");
    HbaPort& port = hbaPort();
    if (!port.pathExists(kControlDevice))
        return 0;
    ghHalvDev = port.openDevice(kControlDevice);
    return ghHalvDev != -1 ? 0u : static_cast<uint32_t>(QV_ERR_OS_INIT_FAILED);
}

uint32_t SendMpiIoctl(QV_MPI_IOCTL* request) {
    QvScope scope("SendMpiIoctl");
    CQvCtrl* ctrl = GetCtrl(request->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    if (VMWARE_NATIVE_DRV_SUPPORT) {
        uint32_t ioc = ctrl->driverIocNumber;
        vmk_MgmtUserHandle handle = handleOf(request->ctrlId);
        return withEagainRetries([&](int* result, int* error) {
            MSGPT_COMMAND_BLOCK block;
            std::memset(&block, 0, sizeof(block));
            fillBlock(&block, request, ioc);
            block.messageFrame = request->pMessageFrame;
            *result = hbaPort().mgmtCallbackInvoke(handle, 0, MSGPT_CB_MPI_COMMAND, 1, &block, error);
            return true;
        });
    }
    uint32_t adapter = ctrl->driverIndex;
    return withEagainRetries([&](int* result, int* error) {
        size_t size = offsetof(MPT3_COMMAND_BLOCK, mf) + request->messageFrameSize + 3;
        uint8_t* raw = QvAllocZeroed(size);
        if (!raw)
            return false;
        MPT3_COMMAND_BLOCK* block = reinterpret_cast<MPT3_COMMAND_BLOCK*>(raw);
        fillBlock(block, request, adapter);
        if (request->pMessageFrame && request->messageFrameSize)
            std::memcpy(raw + offsetof(MPT3_COMMAND_BLOCK, mf), request->pMessageFrame,
                        request->messageFrameSize);
        *result = hbaPort().ioctl(ghHalvDev, MPT3COMMAND, raw, error);
        delete[] raw;
        return true;
    });
}

uint32_t DriverPassThru(uint32_t ctrlId, uint32_t request, void* data, uint32_t size) {
    QvScope scope("DriverPassThru");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    uint8_t* block = QvAllocZeroed(size + sizeof(MPT3_IOCTL_HEADER));
    if (!block)
        return QV_ERR_MEMORY_ALLOC;
    MPT3_IOCTL_HEADER header = {ctrl->driverIndex, 0,
                                size + static_cast<uint32_t>(sizeof(MPT3_IOCTL_HEADER))};
    std::memcpy(block, &header, sizeof(header));
    if (data && size)
        std::memcpy(block + sizeof(header), data, size);
    int error = 0;
    int result;
    if (VMWARE_NATIVE_DRV_SUPPORT) {
        uint64_t callback = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(request)));
        result = hbaPort().mgmtCallbackInvoke(handleOf(ctrlId), 0, callback, 1, block, &error);
    } else {
        result = hbaPort().ioctl(ghHalvDev, request, block, &error);
    }
    uint32_t status = QV_ERR_IOCTL_FAILED;
    if (result == 0) {
        if (data && size)
            std::memcpy(data, block + sizeof(header), size);
        status = 0;
    }
    delete[] block;
    return status;
}

uint32_t GetAdapterInfoCommon(uint32_t ctrlId, void* info80) {
    std::memset(info80, 0, sizeof(MPT3_IOCTL_IOC_INFO_DATA));
    return DriverPassThru(ctrlId, requestCode(MSGPT_CB_IOC_INFO, MPT3_IOCTL_CODE_IOC_INFO), info80,
                          sizeof(MPT3_IOCTL_IOC_INFO_DATA));
}

uint32_t ResetControllerFunc(uint32_t ctrlId) {
    QvScope scope("ResetControllerFunc");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    MPT3_IOCTL_HEADER header = {0, 0, 0};
    int error = 0;
    if (VMWARE_NATIVE_DRV_SUPPORT)
        return static_cast<uint32_t>(
            hbaPort().mgmtCallbackInvoke(handleOf(ctrlId), 0, MSGPT_CB_HARD_RESET, 1, &header, &error));
    header.adapterNumber = ctrl->driverIndex;
    return static_cast<uint32_t>(hbaPort().ioctl(ghHalvDev, MPT3HARDRESET, &header, &error));
}

uint32_t GetEventQuery(uint32_t ctrlId, void* query20) {
    std::memset(query20, 0, 20);
    return DriverPassThru(ctrlId, requestCode(MSGPT_CB_EVENT_QUERY, MPT3_IOCTL_CODE_EVENT_QUERY), query20,
                          20);
}

uint32_t EnableEvent(uint32_t ctrlId, void* masks16) {
    return DriverPassThru(ctrlId, requestCode(MSGPT_CB_EVENT_ENABLE, MPT3_IOCTL_CODE_EVENT_ENABLE), masks16,
                          16);
}

uint32_t GetConfigSpaceFromBSF(uint32_t ctrlId, void* output, uint32_t size) {
    QvScope scope("GetConfigSpaceFromBSF");
    if (!output)
        return QV_ERR_NULL_POINTER;
    if (size > MPT3_PCI_CONFIG_SPACE_SIZE)
        size = MPT3_PCI_CONFIG_SPACE_SIZE;
    uint8_t buffer[MPT3_PCI_INFO_DATA_SIZE];
    std::memset(buffer, 0, sizeof(buffer));
    uint32_t status = DriverPassThru(ctrlId, requestCode(MSGPT_CB_PCI_INFO, MPT3_IOCTL_CODE_PCI_INFO), buffer,
                                     sizeof(buffer));
    if (status != 0)
        return status;
    std::memcpy(output, buffer + MPT3_PCI_CONFIG_SPACE_OFFSET, size);
    return 0;
}

// Every adapter that answers the IOC information under the IR3 signature is
// a controller, whatever its adapter type; the probe stops at 64.
int32_t vmwareNativeDriverDiscovery() {
    QvScope scope("vmwareNativeDriverDiscovery");
    HbaPort& port = hbaPort();
    if (!port.mgmtAvailable())
        return 0;
    for (uint32_t i = 0; i < QV_MAX_MGMT_INTERFACES; ++i) {
        uint32_t count = gQVSystemIR.ctrlCount;
        if (count >= QV_MAX_CONTROLLERS)
            break;
        VMK_MGMT_SIGNATURE signature;
        std::memset(&signature, 0, sizeof(signature));
        signature.version = VMK_MGMT_VERSION_IR3 | ((i & 0xFFu) << 16);
        port.nameFormat(signature.name, "%s%d", "msgptIoctlInterface", static_cast<int>(i));
        port.nameInitialize(signature.vendor, "VEK");
        signature.numCallbacks = MSGPT_CALLBACK_COUNT;
        signature.callbacks = msgptIoctl;
        vmk_MgmtUserHandle handle = 0;
        if (port.mgmtUserInit(&signature, 0, &handle) != 0)
            continue;
        RegisterExitCleanUp();
        if (port.mgmtUserBegin(handle) != 0)
            continue;
        VMWARE_NATIVE_DRV_SUPPORT = 1;
        MPT3_IOCTL_IOC_INFO info;
        std::memset(&info, 0, sizeof(info));
        int error = 0;
        if (port.mgmtCallbackInvoke(handle, 0, MSGPT_CB_IOC_INFO, 1, &info, &error) != 0)
            continue;
        CQvCtrl* record = new (std::nothrow) CQvCtrl;
        if (!record)
            return static_cast<int32_t>(QV_ERR_MEMORY_ALLOC);
        std::memset(static_cast<void*>(record), 0, sizeof(CQvCtrl));
        record->pdInfo.construct();
        record->driverIndex = i;
        record->ctrlId = count | QV_IR3_CTRL_TAG;
        record->protocol = 2;
        record->adapterType = static_cast<uint8_t>(info.data.adapterType);
        record->m_portNum = info.data.portNumber;
        record->driverIocNumber = info.hdr.adapterNumber;
        mgmtHandle[count] = handle;
        uint32_t status = AddCtrl(record);
        delete record;
        if (status != 0) {
            mgmtHandle[count] = 0;
            return static_cast<int32_t>(status);
        }
    }
    return 0;
}

void DestroyMgmtHandles() {
    for (uint32_t i = 0; i < gQVSystemIR.ctrlCount && i < QV_MAX_MGMT_INTERFACES; ++i) {
        if (mgmtHandle[i] != 0 && hbaPort().mgmtUserDestroy(mgmtHandle[i]) != 0)
            QvDebugLog("DestroyMgmtHandles: vmk_MgmtUserDestroy failed");
        mgmtHandle[i] = 0;
    }
}

const HbaKind gIr3Kind = {HbaKindId::Ir3, "IR3",        &SendMpiIoctl, &DriverPassThru,
                          &QvDebugLine,   &QvDebugLine, 16384,         &GetIOCStatusString};

} // namespace __VEK_PELLIX_IR3__
