// Adapter discovery as both HBA libraries run it at initialisation. First the
// listing: every management interface that begins ("msgptIoctlInterface<n>")
// is an adapter, or, without the management library, every adapter number of
// the driver's control device whose information names the kind's adapter
// type. Each listed adapter takes its slot, and so its place in the list,
// before any later step. Then the steps: the adapter information, the IOC
// facts and the kind's own bring-up. A step that fails leaves the adapter
// listed, failed with the step's status (HbaFailAdapter): the others are
// brought up as before, and every command to it answers that status. Only an
// allocation failure or a table that cannot take a record ends discovery.
#pragma once
#include <cstdint>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/VmkMgmtApi.h"
#include "hbalib/port/HbaCtrlTable.h"
#include "hbalib/port/HbaTransport.h"

// What one HBA kind tells the shared discovery.
class HbaDiscoveryKind {
public:
    virtual ~HbaDiscoveryKind() = default;

    // The listing.
    virtual const HbaTransport& transport() const = 0;
    virtual uint32_t managementVersion() const = 0; // the signature's version, before the interface number
    virtual VMK_MGMT_CALLBACK_INFO* managementCallbacks() const = 0;
    virtual vmk_MgmtUserHandle* managementHandles() const = 0; // one per slot
    virtual void useManagement() = 0;     // a management interface began: the library sends through it
    virtual void managementStarted() = 0; // the management library is set up (its clean-up at program end)
    virtual uint32_t adapterType() const = 0;
    // A management interface that names another adapter type ends the listing.
    virtual bool endAtOtherType() const = 0;
    virtual uint32_t probedPorts() const = 0; // control-device adapter numbers asked
    virtual uint32_t openControlDevice() = 0; // 0, or the failure that ends discovery
    virtual uint32_t tag() const = 0;         // the kind's controller id tag

    // The table.
    virtual uint32_t count() const = 0;
    virtual HbaCtrlCommon* at(uint32_t index) const = 0;
    // Adds the kind's record around the common part; 0 or the failure.
    virtual uint32_t add(const HbaCtrlCommon& common) = 0;
    virtual uint32_t hostNumber(uint32_t ctrlId, uint32_t* host) = 0;

    // The steps.
    virtual uint32_t adapterInfo(uint32_t ctrlId, MPT3_IOCTL_IOC_INFO_DATA* info) = 0;
    // What the kind keeps of the adapter information besides the PCI location.
    virtual void keepAdapterInfo(HbaCtrlCommon*, const MPT3_IOCTL_IOC_INFO_DATA&) {}
    virtual uint32_t iocFacts(uint32_t ctrlId, MPI2_IOC_FACTS_REPLY* reply) = 0;
    // The kind's steps after the IOC facts: 0, the failure of a step, or
    // QV_ERR_MEMORY_ALLOC, which ends discovery.
    virtual uint32_t bringUp(HbaCtrlCommon* ctrl) = 0;

    virtual HbaLineSink errorLine() const = 0;
};

// Lists the adapters (management interfaces, else the control device) and
// brings each up; 0, or the failure that ended discovery.
uint32_t HbaDiscoverAdapters(HbaDiscoveryKind& kind);

// The listing through the open control device alone (0, or the failure of an addition).
uint32_t HbaListDeviceAdapters(HbaDiscoveryKind& kind);
// The listing through the management library alone (0, or the failure that ended it).
uint32_t HbaListManagedAdapters(HbaDiscoveryKind& kind);

// The controller information read at the library's start (its version
// report) of a listed adapter; a failed one answers its failure unasked.
// (A failure here reaches the tool, whose own read of the information then
// fails: the adapter is listed, failed, there.)
uint32_t HbaStartCtrlInfo(HbaCtrlCommon* ctrl, uint8_t* block,
                          uint32_t (*ctrlInfo)(uint32_t ctrlId, uint8_t* block));
