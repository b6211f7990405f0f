#include "hbalib/it/QvVmware.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvPartition.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/port/HbaPort.h"

int32_t ghHalvDev = -1;
uint32_t VMWARE_NATIVE_DRV_SUPPORT = 0;
vmk_MgmtUserHandle mgmtHandle[QV_MAX_MGMT_INTERFACES];

namespace {

const char* const kControlDevice = "/dev/mpt3ctl";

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

VMK_MGMT_CALLBACK_INFO userCallback() {
    VMK_MGMT_CALLBACK_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.location = 2;
    info.callback = reinterpret_cast<void*>(&RetrieveNewAens);
    info.numParams = 2;
    info.callbackId = MSGPT_CB_NEW_EVENTS;
    return info;
}

uint8_t* allocateZeroed(size_t size) {
    uint8_t* block = new (std::nothrow) uint8_t[size];
    if (block)
        std::memset(block, 0, size);
    return block;
}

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

// The EAGAIN rule of both paths: wait 2 seconds and try again until more than
// 360 seconds were waited, then give up with the call's own result.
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
        QVSleep(QV_EAGAIN_WAIT_SECONDS * 1000);
        waited += QV_EAGAIN_WAIT_SECONDS;
        if (waited > QV_EAGAIN_BUDGET_SECONDS)
            return static_cast<uint32_t>(result);
    }
}

} // namespace

VMK_MGMT_CALLBACK_INFO msgptIoctl[MSGPT_CALLBACK_COUNT] = {
    kernelCallback(92, 0x10), kernelCallback(152, 0x11), kernelCallback(56, 0x12),
    kernelCallback(32, 0x13), kernelCallback(28, 0x14),  kernelCallback(40012, 0x15),
    kernelCallback(12, 0x16), kernelCallback(24, 0x17),  userCallback(),
};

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
    QvDebugLog(QV_DBG_ENTRY, "Entering init_ioctl_handler");
    HbaPort& port = hbaPort();
    if (!port.pathExists(kControlDevice))
        return 0;
    ghHalvDev = port.openDevice(kControlDevice);
    return ghHalvDev != -1 ? 0u : static_cast<uint32_t>(QV_ERR_OS_INIT_FAILED);
}

uint32_t SendMpiIoctl(QV_MPI_IOCTL* request) {
    QvDebugLog(QV_DBG_ENTRY, "Entering SendMpiIoctl");
    if (VMWARE_NATIVE_DRV_SUPPORT)
        return SendMsgptIoctl(request);
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, request->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    uint32_t adapter = ctrl->driverIndex;
    return withEagainRetries([&](int* result, int* error) {
        // The header, the frame and 3 spare bytes: messageFrameSize + 55 bytes
        // with the 4-byte pointers of the 32-bit build.
        size_t size = offsetof(MPT3_COMMAND_BLOCK, mf) + request->messageFrameSize + 3;
        uint8_t* raw = allocateZeroed(size);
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

uint32_t SendMsgptIoctl(QV_MPI_IOCTL* request) {
    QvDebugLog(QV_DBG_ENTRY, "Entering SendMsgptIoctl");
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, request->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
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

uint32_t vmwareDriverPassThru(int32_t fd, uint32_t ctrlId, uint32_t request, void* data, uint32_t size) {
    QvDebugLog(QV_DBG_ENTRY, "Entering vmwareDriverPassThru");
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    uint8_t* block = allocateZeroed(size + sizeof(MPT3_IOCTL_HEADER));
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
        result = hbaPort().ioctl(fd, request, block, &error);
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

uint32_t DriverPassThru(uint32_t ctrlId, uint32_t request, void* data, uint32_t size) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    bool iocInfo = request == MSGPT_CB_IOC_INFO || request == MPT3_IOCTL_CODE_IOC_INFO;
    if (!VMWARE_NATIVE_DRV_SUPPORT && ctrl->adapterType == 0 && iocInfo && ghHalvDev == -1)
        return QV_ERR_INVALID_CTRL;
    return vmwareDriverPassThru(ghHalvDev, ctrlId, request, data, size);
}

namespace {
uint32_t requestCode(uint32_t callback, uint32_t ioctlCode) {
    return VMWARE_NATIVE_DRV_SUPPORT ? callback : ioctlCode;
}
} // namespace

uint32_t GetAdapterInfoCommon(uint32_t ctrlId, void* info80) {
    std::memset(info80, 0, sizeof(MPT3_IOCTL_IOC_INFO_DATA));
    return DriverPassThru(ctrlId, requestCode(MSGPT_CB_IOC_INFO, MPT3_IOCTL_CODE_IOC_INFO), info80,
                          sizeof(MPT3_IOCTL_IOC_INFO_DATA));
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

uint32_t GetEventsPage(uint32_t ctrlId, void* buffer, uint32_t size) {
    std::memset(buffer, 0, size);
    return DriverPassThru(ctrlId, requestCode(MSGPT_CB_EVENT_REPORT, MPT3_IOCTL_CODE_EVENT_REPORT), buffer,
                          size);
}

uint32_t ResetControllerFunc(uint32_t ctrlId) {
    QvDebugLog(QV_DBG_ENTRY, "Entering ResetControllerFunc");
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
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

int32_t vmwareNativeDriverDiscovery() {
    QvDebugLog(QV_DBG_ENTRY, "Entering vmwareNativeDriverDiscovery");
    HbaPort& port = hbaPort();
    if (!port.mgmtAvailable())
        return 0;
    for (uint32_t i = 0; i < QV_MAX_MGMT_INTERFACES; ++i) {
        VMK_MGMT_SIGNATURE signature;
        std::memset(&signature, 0, sizeof(signature));
        signature.version = VMK_MGMT_VERSION_IT | ((i & 0xFFu) << 16);
        port.nameFormat(signature.name, "%s%d", "msgptIoctlInterface", static_cast<int>(i));
        port.nameInitialize(signature.vendor, "VEK");
        signature.numCallbacks = MSGPT_CALLBACK_COUNT;
        signature.callbacks = msgptIoctl;
        vmk_MgmtUserHandle handle = 0;
        if (port.mgmtUserInit(&signature, 0, &handle) != 0)
            continue;
        RegisterExitCleanUp(); // the management library is set up by now
        if (port.mgmtUserBegin(handle) != 0)
            continue;
        VMWARE_NATIVE_DRV_SUPPORT = 1;
        MPT3_IOCTL_IOC_INFO info;
        std::memset(&info, 0, sizeof(info));
        int error = 0;
        // An adapter whose information cannot be read is still listed, with
        // adapter type 0: it keeps its place, and discovery leaves it down.
        const bool known = port.mgmtCallbackInvoke(handle, 0, MSGPT_CB_IOC_INFO, 1, &info, &error) == 0;
        if (!known)
            QvDebugLog(QV_DBG_ERROR,
                       "vmwareNativeDriverDiscovery: adapter information failed for interface %d",
                       static_cast<int>(i));
        if (known && info.data.adapterType != MPT3_ADAPTER_TYPE_SAS3)
            break;
        uint32_t count = gQVSystemIT.ctrlCount;
        if (count >= QV_MAX_CONTROLLERS) {
            QvDebugLog(QV_DBG_ERROR, "controller count has reached QV_MAX_CONTROLLERS");
            break;
        }
        CQvCtrl* record = new (std::nothrow) CQvCtrl;
        if (!record)
            return static_cast<int32_t>(QV_ERR_MEMORY_ALLOC);
        std::memset(static_cast<void*>(record), 0, sizeof(CQvCtrl));
        record->driverIndex = i;
        record->ctrlId = count | QV_IT_CTRL_TAG;
        record->adapterType = known ? static_cast<uint32_t>(MPT3_ADAPTER_TYPE_SAS3) : 0u;
        record->m_portNum = info.data.portNumber;
        record->driverIocNumber = info.hdr.adapterNumber;
        mgmtHandle[count] = handle;
        uint32_t status = AddCtrl(&gQVSystemIT, record);
        delete record;
        if (status != 0) {
            mgmtHandle[count] = 0;
            return static_cast<int32_t>(status);
        }
    }
    return 0;
}

void DestroyMgmtHandles() {
    for (uint32_t i = 0; i < gQVSystemIT.ctrlCount && i < QV_MAX_MGMT_INTERFACES; ++i) {
        if (mgmtHandle[i] != 0 && hbaPort().mgmtUserDestroy(mgmtHandle[i]) != 0)
            QvDebugLog(QV_DBG_ERROR, "DestroyMgmtHandles: vmk_MgmtUserDestroy failed");
    }
}

uint32_t GetConfigSpaceFromBSF(uint32_t ctrlId, void* output, uint32_t size) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetConfigSpaceFromBSF");
    if (!output)
        return QV_ERR_NULL_POINTER;
    if (size > MPT3_PCI_CONFIG_SPACE_SIZE)
        size = MPT3_PCI_CONFIG_SPACE_SIZE;
    uint8_t buffer[MPT3_PCI_INFO_DATA_SIZE];
    std::memset(buffer, 0, sizeof(buffer));
    if (DriverPassThru(ctrlId, requestCode(MSGPT_CB_PCI_INFO, MPT3_IOCTL_CODE_PCI_INFO), buffer,
                       sizeof(buffer)) == 0) {
        std::memcpy(output, buffer + MPT3_PCI_CONFIG_SPACE_OFFSET, size);
        return 0;
    }
    // The host's PCI tool, from the host's fixed program folders.
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    char tool[128] = "pci-info";
    if (!GetConfigUtility(tool, sizeof(tool) - 1))
        std::snprintf(tool, sizeof(tool), "%s", "/usr/libexec/pci-info");
    char command[256];
    std::snprintf(command, sizeof(command), "%s -b %d -s %d -f %d -c", tool, ctrl->pciBus, ctrl->pciDevice,
                  ctrl->pciFunction);
    HbaPort& port = hbaPort();
    uint32_t status = 0;
    uint32_t inConsole = 0;
    port.vmkuserInCOS(&status, &inConsole);
    if (status != 0)
        return QV_ERR_IOCTL_FAILED;
    uint8_t space[MPT3_PCI_CONFIG_SPACE_SIZE];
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
        read = port.read(handle[1], space, sizeof(space)) >= 0;
        int exitCode = 0;
        port.vmkuserPClose(&status, handle, &exitCode);
        if (status != 0)
            QvDebugLog(QV_DBG_ERROR, "GetConfigSpaceFromBSF: VmkuserCompat_PClose failed");
    }
    if (!read)
        return QV_ERR_IOCTL_FAILED;
    std::memcpy(output, space, size);
    return 0;
}

uint32_t QVOsRead(int fd, void* buffer, uint32_t count) {
    return hbaPort().read(fd, buffer, count) == -1 ? static_cast<uint32_t>(QV_ERR_IOCTL_FAILED) : 0u;
}

const HbaKind gItKind = {HbaKindId::It, "IT",         &SendMpiIoctl, &DriverPassThru,
                         &QvTraceLine,  &QvErrorLine, 65536,         &GetIOCStatusString};
