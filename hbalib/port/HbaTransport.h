// The driver transport both HBA libraries send through: MPI2 requests, the
// driver's pass-through requests and its hard reset, by the management
// interface when discovery found it, else by ioctl on the driver's control
// device. A library describes itself by an HbaTransport: its state and how it
// finds a controller.
#pragma once
#include <cstdint>

#include "hbalib/abi/VmkMgmtApi.h"
#include "hbalib/port/HbaKind.h"

enum : uint32_t {
    HBA_MPI_MIN_TIMEOUT = 180,
    HBA_EAGAIN_WAIT_SECONDS = 2,
    HBA_EAGAIN_BUDGET_SECONDS = 360,
    HBA_MAX_MGMT_INTERFACES = 1024,
    // The transport's failures, the same numbers in both libraries.
    HBA_ERR_INVALID_CTRL = 0x800A,
    HBA_ERR_MEMORY_ALLOC = 0x8015,
    HBA_ERR_IOCTL_FAILED = 0x8017,
};

// How a controller is reached: its index at the control device, the driver's
// IOC number for the management interface, and its adapter type.
struct HbaRoute {
    uint32_t driverIndex;
    uint32_t iocNumber;
    uint32_t adapterType;
};

class HbaTransport {
public:
    virtual ~HbaTransport() = default;
    virtual HbaKindId kind() const = 0;
    virtual int32_t device() const = 0;  // the control device; -1 when not open
    virtual uint32_t native() const = 0; // non-zero: the management interface is used
    virtual const vmk_MgmtUserHandle*
    handles() const = 0; // per controller slot, HBA_MAX_MGMT_INTERFACES of them
    virtual bool route(uint32_t ctrlId, HbaRoute* route) const = 0; // false: no such controller
    // The IOC information of an adapter of type 0 is asked only through the
    // control device (a controller discovery listed without it).
    virtual bool iocInfoNeedsDevice() const = 0;
    // The library's driver request (HbaDriverRequest with its own trace), which
    // the shared driver requests below go through.
    virtual uint32_t driverRequest(uint32_t ctrlId, uint32_t request, void* data, uint32_t size) const = 0;
};

// Sends one MPI2 request; EAGAIN is tried again every 2 seconds until more
// than 360 seconds were waited. 0, or a transport failure, or the call's own
// result once the waits are spent.
uint32_t HbaSendMpi(const HbaTransport& transport, HbaMpiRequest* request);
// Sends one driver request (an ioctl code, or a management callback id) with
// the block `data` of `size` bytes behind its header; the answer is copied
// back. 0 or a transport failure.
uint32_t HbaDriverRequest(const HbaTransport& transport, uint32_t ctrlId, uint32_t request, void* data,
                          uint32_t size);
// The driver's hard reset; the raw result of the request (0 success).
uint32_t HbaHardReset(const HbaTransport& transport, uint32_t ctrlId);
// The adapter a route reaches, as the request cache keys it.
uint64_t HbaRoutePath(const HbaRoute& route);
// The code of a driver request on the path in use.
uint32_t HbaDriverCode(const HbaTransport& transport, uint32_t callback, uint32_t ioctlCode);
// The driver requests both libraries make: the IOC information (80 bytes),
// the event query (20), the event enable masks (16), the event report, and
// `size` bytes of the PCI configuration space.
uint32_t HbaGetIocInfo(const HbaTransport& transport, uint32_t ctrlId, void* info80);
uint32_t HbaGetEventQuery(const HbaTransport& transport, uint32_t ctrlId, void* query20);
uint32_t HbaEnableEvents(const HbaTransport& transport, uint32_t ctrlId, void* masks16);
uint32_t HbaGetEventReport(const HbaTransport& transport, uint32_t ctrlId, void* buffer, uint32_t size);
uint32_t HbaGetPciConfig(const HbaTransport& transport, uint32_t ctrlId, void* output, uint32_t size);
// Frees the five buffers of a request and clears the pointers.
void HbaFreeMpiRequest(HbaMpiRequest* request);
// The management callbacks a library registers: a kernel callback taking
// `paramSize` bytes, and the user-side new-event callback.
VMK_MGMT_CALLBACK_INFO HbaKernelCallback(uint32_t paramSize, uint64_t id);
VMK_MGMT_CALLBACK_INFO HbaNewEventsCallback(void (*callback)(uint64_t cookie, uint64_t instance,
                                                             void* param));
