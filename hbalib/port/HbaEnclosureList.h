// The enclosure list both HBA libraries answer (the fixed list of 32
// entries and the extended list sized to each enclosure's slots) and the
// controller and system health, built from the drive list, the adapter's
// configuration pages and each enclosure's SES pages. The library gives its
// drive list, its device cache and its page readers (HbaEnclListKind).
#pragma once
#include <cstdint>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/port/HbaEnclosure.h"
#include "transport/abi/HxEnclRecords.h"
#include "transport/abi/HxLibRecords.h"
#include "transport/abi/LibCmdRecord.h"

// The fields of an enclosure device's cache entry the list uses (of a
// cleared entry when the cache holds none).
struct HbaEnclDevice {
    uint8_t enclType; // 1 SES, 2 SGPIO
    uint16_t targetId;
    uint16_t deviceHandle;
    uint16_t enclIndex;
    uint16_t enclDeviceId;
};

// What the enclosure list and the health commands need of a library; each
// library implements it once.
class HbaEnclListKind {
public:
    virtual ~HbaEnclListKind() = default;
    virtual const HbaEnclKind& encl() const = 0;
    virtual bool controllerPresent(uint32_t ctrlId) const = 0;
    // The drive list (a status).
    virtual uint32_t driveList(uint32_t ctrlId, HX_PD_LIST* list) const = 0;
    virtual void cachedDevice(uint32_t ctrlId, uint16_t deviceId, HbaEnclDevice* device) const = 0;
    // A standard INQUIRY of the device (a status).
    virtual uint32_t inquiry(uint32_t ctrlId, const HbaEnclDevice& device, uint8_t* out,
                             uint8_t length) const = 0;
    // SAS Enclosure Page 0 of an enclosure handle, with its OEMRD byte.
    virtual uint32_t enclosurePage0(uint32_t ctrlId, uint16_t enclIndex,
                                    MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0* out, uint8_t* oemrd) const = 0;
    // SAS Device Page 0 of a device handle.
    virtual uint32_t devicePage0(uint32_t ctrlId, uint16_t handle, MPI2_CONFIG_PAGE_SAS_DEV_0* out) const = 0;
    // Manufacturing Page 7 in a new[] buffer (*page, null when memory ran
    // out) and the bytes read.
    virtual uint32_t manufacturing7(uint32_t ctrlId, uint8_t** page, uint32_t* length) const = 0;
    // The 2388-byte controller information block.
    virtual uint32_t ctrlInfo(uint32_t ctrlId, uint8_t* block) const = 0;
    // The disks of the cache not incompatible (1) or offline (2) in their volume.
    virtual uint16_t usableDisks(uint32_t ctrlId) const = 0;
    // The controller of the library's slot `index`, taken as a command of
    // its own takes it (under its lock where the library has one); false
    // when the slot holds none or it cannot be taken. releaseSlot gives
    // back what takeSlot kept in *held.
    virtual bool takeSlot(uint32_t index, uint32_t* ctrlId, void** held) const = 0;
    virtual void releaseSlot(void* held) const = 0;
    virtual uint32_t controllerCount() const = 0;
    virtual void sleepMs(uint32_t milliseconds) const = 0;
    // The extended position may come from the page's OEMRD byte.
    virtual bool oemrdPosition() const = 0;
    // An extended entry of an enclosure that lists no slots keeps one slot
    // word, marked empty.
    virtual bool markEmptySlotWord() const = 0;
};

// The library commands QV_GET_ENCL_LIST, QV_GET_CTRL_HEALTH and QV_GET_SYSTEM_HEALTH.
uint32_t HbaEnclListCommand(const HbaEnclListKind& lib, QV_LIB_CMD_PARAM* plcp);
uint32_t HbaCtrlHealthCommand(const HbaEnclListKind& lib, QV_LIB_CMD_PARAM* plcp);
uint32_t HbaSystemHealthCommand(const HbaEnclListKind& lib, QV_LIB_CMD_PARAM* plcp);
