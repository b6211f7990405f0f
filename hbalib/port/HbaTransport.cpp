/*
 * Delivers MPI requests and driver requests to the adapter's driver, through a management callback
 * when the transport is native and through an ioctl on the device otherwise. HbaSendMpi and
 * HbaDriverRequest first turn the controller id into a route, then give the request cache a send
 * function with its context. The small getters choose the callback or ioctl code and go through
 * the transport's own driverRequest. A hard reset goes straight to the driver and afterwards makes
 * the cache forget the controller.
 */
#include "hbalib/port/HbaTransport.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/port/HbaPort.h"
#include "hbalib/port/HbaRequestCache.h"
#include "hbalib/port/HbaStatus.h"

namespace {

// Brings enumerators of different enum types to one integer type, so the assertion below compares
// plain numbers.
constexpr uint32_t u(uint32_t value) {
    return value;
}
static_assert(u(HBA_ERR_MEMORY_ALLOC) == u(QV_ERR_MEMORY_ALLOC) &&
                  u(HBA_ERR_IOCTL_FAILED) == u(QV_ERR_IOCTL_FAILED) &&
                  u(HBA_ERR_INVALID_CTRL) == u(QV_ERR_INVALID_CTRL),
              "the transport's statuses are the libraries'");

uint8_t* allocateZeroed(size_t size) {
    // Without exceptions, a failed allocation becomes a null that callers turn into
    // HBA_ERR_MEMORY_ALLOC.
    uint8_t* block = new (std::nothrow) uint8_t[size];
    if (block)
        std::memset(block, 0, size);
    return block;
}

vmk_MgmtUserHandle handleOf(const HbaTransport& transport, uint32_t ctrlId) {
    // Only the low 16 bits of the id count, so 0x10003 picks the same handle as 3. The second mask
    // keeps the index inside the table and relies on HBA_MAX_MGMT_INTERFACES being a power of two.
    return transport.handles()[ctrlId & 0xFFFFu & (HBA_MAX_MGMT_INTERFACES - 1)];
}

// A template because the management and device blocks are separate types that share these field
// names.
template <typename Block> void fillBlock(Block* block, const HbaMpiRequest* request, uint32_t adapter) {
    block->hdr.adapterNumber = adapter;
    block->hdr.portNumber = 0;
    block->hdr.maxDataSize = 0;
    // Short timeouts, zero included, are raised to the minimum.
    block->timeout = request->timeout < HBA_MPI_MIN_TIMEOUT ? HBA_MPI_MIN_TIMEOUT : request->timeout;
    block->replyFrameBufPtr = request->pReplyFrame;
    block->dataInBufPtr = request->pDataRead;
    block->dataOutBufPtr = request->pDataWrite;
    block->senseDataPtr = request->pSenseData;
    block->maxReplyBytes = request->replyFrameSize;
    block->dataInSize = request->dataReadSize;
    block->dataOutSize = request->dataWriteSize;
    block->maxSenseBytes = request->senseDataSize;
    // The offset is counted in 4-byte words: a 128-byte frame gives 32.
    block->dataSgeOffset = request->messageFrameSize / 4;
}

// EAGAIN: wait 2 seconds and try again until more than 360 seconds were
// waited, then give up with the call's own result.
template <typename Attempt> uint32_t withEagainRetries(Attempt attempt) {
    uint32_t waited = 0;
    for (;;) {
        int error = 0;
        int result = 0;
        // The attempt returns false only when it could not allocate its block; that ends the loop
        // without a retry.
        if (!attempt(&result, &error))
            return HBA_ERR_MEMORY_ALLOC;
        if (result == 0)
            return 0;
        if (error != EAGAIN)
            return HBA_ERR_IOCTL_FAILED;
        hbaPort().sleepMs(HBA_EAGAIN_WAIT_SECONDS * 1000);
        waited += HBA_EAGAIN_WAIT_SECONDS;
        // With 2-second waits the total first exceeds 360 after the 181st failed attempt, at 362.
        // The raw result is returned then, so -1 reaches the caller as 0xFFFFFFFF and not as one
        // of the HBA_ERR codes.
        if (waited > HBA_EAGAIN_BUDGET_SECONDS)
            return static_cast<uint32_t>(result);
    }
}

uint32_t sendByManagement(const HbaTransport& transport, HbaMpiRequest* request, const HbaRoute& route) {
    vmk_MgmtUserHandle handle = handleOf(transport, request->ctrlId);
    return withEagainRetries([&](int* result, int* error) {
        // Built afresh for each attempt, so nothing the driver wrote into a refused block is
        // carried into the next one.
        MSGPT_COMMAND_BLOCK block;
        std::memset(&block, 0, sizeof(block));
        fillBlock(&block, request, route.iocNumber);
        // Here the block only points to the message frame, while the device form below carries a
        // copy of it behind the header. The two also name the adapter differently: iocNumber here,
        // driverIndex there.
        block.messageFrame = request->pMessageFrame;
        *result = hbaPort().mgmtCallbackInvoke(handle, 0, MSGPT_CB_MPI_COMMAND, 1, &block, error);
        return true;
    });
}

uint32_t sendByDevice(const HbaTransport& transport, HbaMpiRequest* request, const HbaRoute& route) {
    return withEagainRetries([&](int* result, int* error) {
        // The header, the frame and 3 spare bytes: messageFrameSize + 55 bytes
        // with the 4-byte pointers of the 32-bit build.
        size_t size = offsetof(MPT3_COMMAND_BLOCK, mf) + request->messageFrameSize + 3;
        uint8_t* raw = allocateZeroed(size);
        if (!raw)
            return false;
        MPT3_COMMAND_BLOCK* block = reinterpret_cast<MPT3_COMMAND_BLOCK*>(raw);
        fillBlock(block, request, route.driverIndex);
        if (request->pMessageFrame && request->messageFrameSize)
            std::memcpy(raw + offsetof(MPT3_COMMAND_BLOCK, mf), request->pMessageFrame,
                        request->messageFrameSize);
        *result = hbaPort().ioctl(transport.device(), MPT3COMMAND, raw, error);
        // Only the block is freed. Reply, read data and sense data have their own buffers, which
        // the block merely points to, so nothing is copied back.
        delete[] raw;
        return true;
    });
}

struct MpiSend {
    const HbaTransport* transport;
    HbaRoute route;
};

uint32_t sendMpi(void* context, HbaMpiRequest* request) {
    const MpiSend& send = *static_cast<MpiSend*>(context);
    return send.transport->native() ? sendByManagement(*send.transport, request, send.route)
                                    : sendByDevice(*send.transport, request, send.route);
}

// Borrows the caller's transport and data buffer, so it is valid only during the HbaDriverRequest
// call that builds it.
struct DriverSend {
    const HbaTransport* transport;
    uint32_t ctrlId;
    uint32_t request;
    uint32_t driverIndex;
    void* data;
    uint32_t size;
};

uint32_t sendDriver(void* context) {
    const DriverSend& send = *static_cast<DriverSend*>(context);
    const HbaTransport& transport = *send.transport;
    uint8_t* block = allocateZeroed(send.size + sizeof(MPT3_IOCTL_HEADER));
    if (!block)
        return HBA_ERR_MEMORY_ALLOC;
    // The size given to the driver covers header and data together: 20 data bytes behind a 12-byte
    // header make 32.
    MPT3_IOCTL_HEADER header = {send.driverIndex, 0,
                                send.size + static_cast<uint32_t>(sizeof(MPT3_IOCTL_HEADER))};
    std::memcpy(block, &header, sizeof(header));
    if (send.data && send.size)
        std::memcpy(block + sizeof(header), send.data, send.size);
    int error = 0;
    int result;
    if (transport.native()) {
        // Sign-extends the 32-bit code to the 64-bit callback id: 0xFFFFFFFE becomes
        // 0xFFFFFFFFFFFFFFFE, while small positive codes stay the same.
        uint64_t callback = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(send.request)));
        result =
            hbaPort().mgmtCallbackInvoke(handleOf(transport, send.ctrlId), 0, callback, 1, block, &error);
    } else {
        result = hbaPort().ioctl(transport.device(), send.request, block, &error);
    }
    uint32_t status = HBA_ERR_IOCTL_FAILED;
    if (result == 0) {
        // The data buffer serves as input and output. It is overwritten in full on success and
        // left as it was on failure.
        if (send.data && send.size)
            std::memcpy(send.data, block + sizeof(header), send.size);
        status = 0;
    }
    delete[] block;
    return status;
}

} // namespace

uint32_t HbaSendMpi(const HbaTransport& transport, HbaMpiRequest* request) {
    MpiSend send = {&transport, {}};
    if (!transport.route(request->ctrlId, &send.route))
        return HBA_ERR_INVALID_CTRL;
    return HbaCachedMpi(transport.kind(), HbaRoutePath(send.route), request, &sendMpi, &send);
}

uint32_t HbaDriverRequest(const HbaTransport& transport, uint32_t ctrlId, uint32_t request, void* data,
                          uint32_t size) {
    HbaRoute route;
    if (!transport.route(ctrlId, &route))
        return HBA_ERR_INVALID_CTRL;
    // Either code may arrive here, because HbaDriverCode picks one according to the transport.
    const bool iocInfo = request == MSGPT_CB_IOC_INFO || request == MPT3_IOCTL_CODE_IOC_INFO;
    // With these conditions met and no device open, the request is refused before it gets to the
    // cache or to an ioctl on descriptor -1.
    if (transport.iocInfoNeedsDevice() && !transport.native() && route.adapterType == 0 && iocInfo &&
        transport.device() == -1)
        return HBA_ERR_INVALID_CTRL;
    DriverSend send = {&transport, ctrlId, request, route.driverIndex, data, size};
    return HbaCachedDriver(transport.kind(), HbaRoutePath(route), ctrlId, request, data, size, &sendDriver,
                           &send);
}

uint32_t HbaHardReset(const HbaTransport& transport, uint32_t ctrlId) {
    HbaRoute route;
    if (!transport.route(ctrlId, &route))
        return HBA_ERR_INVALID_CTRL;
    // On the native path the adapter number stays zero, since the handle already selects the
    // adapter; the ioctl needs the driver index filled in.
    MPT3_IOCTL_HEADER header = {0, 0, 0};
    int error = 0;
    int result;
    if (transport.native()) {
        result = hbaPort().mgmtCallbackInvoke(handleOf(transport, ctrlId), 0, MSGPT_CB_HARD_RESET, 1, &header,
                                              &error);
    } else {
        header.adapterNumber = route.driverIndex;
        result = hbaPort().ioctl(transport.device(), MPT3HARDRESET, &header, &error);
    }
    // Done whether or not the reset succeeded, so answers stored before the attempt are not
    // reused.
    HbaRequestCacheForget(transport.kind(), ctrlId);
    // This is the call's raw result, not an HBA_ERR code: -1 comes back as 0xFFFFFFFF.
    return static_cast<uint32_t>(result);
}

uint64_t HbaRoutePath(const HbaRoute& route) {
    // Packs both numbers into one key: driver index 2 and IOC number 5 give 0x0000000200000005.
    // The cast must come before the shift, because shifting a 32-bit value by 32 is undefined.
    return static_cast<uint64_t>(route.driverIndex) << 32 | route.iocNumber;
}

uint32_t HbaDriverCode(const HbaTransport& transport, uint32_t callback, uint32_t ioctlCode) {
    return transport.native() ? callback : ioctlCode;
}

uint32_t HbaGetIocInfo(const HbaTransport& transport, uint32_t ctrlId, void* info80) {
    // The caller must supply a buffer of at least sizeof(MPT3_IOCTL_IOC_INFO_DATA) bytes.
    std::memset(info80, 0, sizeof(MPT3_IOCTL_IOC_INFO_DATA));
    return transport.driverRequest(ctrlId,
                                   HbaDriverCode(transport, MSGPT_CB_IOC_INFO, MPT3_IOCTL_CODE_IOC_INFO),
                                   info80, sizeof(MPT3_IOCTL_IOC_INFO_DATA));
}

uint32_t HbaGetEventQuery(const HbaTransport& transport, uint32_t ctrlId, void* query20) {
    // Exactly 20 bytes are cleared and requested, so the caller's buffer must hold that many.
    std::memset(query20, 0, 20);
    return transport.driverRequest(
        ctrlId, HbaDriverCode(transport, MSGPT_CB_EVENT_QUERY, MPT3_IOCTL_CODE_EVENT_QUERY), query20, 20);
}

uint32_t HbaEnableEvents(const HbaTransport& transport, uint32_t ctrlId, void* masks16) {
    // The masks are input, so unlike the buffers of the neighbouring getters they are not cleared
    // first.
    return transport.driverRequest(
        ctrlId, HbaDriverCode(transport, MSGPT_CB_EVENT_ENABLE, MPT3_IOCTL_CODE_EVENT_ENABLE), masks16, 16);
}

uint32_t HbaGetEventReport(const HbaTransport& transport, uint32_t ctrlId, void* buffer, uint32_t size) {
    std::memset(buffer, 0, size);
    return transport.driverRequest(
        ctrlId, HbaDriverCode(transport, MSGPT_CB_EVENT_REPORT, MPT3_IOCTL_CODE_EVENT_REPORT), buffer, size);
}

uint32_t HbaGetPciConfig(const HbaTransport& transport, uint32_t ctrlId, void* output, uint32_t size) {
    // A caller asking for more than the configuration space gets only that much; the rest of its
    // output is not touched.
    if (size > MPT3_PCI_CONFIG_SPACE_SIZE)
        size = MPT3_PCI_CONFIG_SPACE_SIZE;
    // The configuration space sits at an offset inside a larger reply, so the reply goes to a
    // local buffer and just the wanted part is copied out, on success only.
    uint8_t buffer[MPT3_PCI_INFO_DATA_SIZE];
    std::memset(buffer, 0, sizeof(buffer));
    uint32_t status =
        transport.driverRequest(ctrlId, HbaDriverCode(transport, MSGPT_CB_PCI_INFO, MPT3_IOCTL_CODE_PCI_INFO),
                                buffer, sizeof(buffer));
    if (status == 0)
        std::memcpy(output, buffer + MPT3_PCI_CONFIG_SPACE_OFFSET, size);
    return status;
}

// All five buffers must come from new[] or be null. Clearing the pointers afterwards means a
// repeated call deletes only nulls.
void HbaFreeMpiRequest(HbaMpiRequest* request) {
    delete[] request->pDataWrite;
    delete[] request->pMessageFrame;
    delete[] request->pReplyFrame;
    delete[] request->pDataRead;
    delete[] request->pSenseData;
    request->pDataWrite = request->pMessageFrame = request->pReplyFrame = nullptr;
    request->pDataRead = request->pSenseData = nullptr;
}

VMK_MGMT_CALLBACK_INFO HbaKernelCallback(uint32_t paramSize, uint64_t id) {
    VMK_MGMT_CALLBACK_INFO info;
    // Fields not set below stay zero, including the callback pointer, which only
    // HbaNewEventsCallback fills in.
    std::memset(&info, 0, sizeof(info));
    info.location = 1;
    info.synchronous = 0x00000101;
    info.paramSize = paramSize;
    info.numParams = 2;
    info.callbackId = id;
    return info;
}

VMK_MGMT_CALLBACK_INFO HbaNewEventsCallback(void (*callback)(uint64_t cookie, uint64_t instance,
                                                             void* param)) {
    VMK_MGMT_CALLBACK_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.location = 2;
    // The function must stay callable for as long as the registration made with this record lasts.
    info.callback = reinterpret_cast<void*>(callback);
    info.numParams = 2;
    info.callbackId = MSGPT_CB_NEW_EVENTS;
    return info;
}
