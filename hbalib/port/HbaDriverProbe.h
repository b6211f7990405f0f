// The control-device path's probe of the driver's adapter numbers as both
// HBA libraries run it: the probe asks each number for its adapter
// information and builds a controller record only for an adapter of the
// library's type, so a host without adapters costs no record at all.
#pragma once
#include <cstdint>

#include "hbalib/abi/DriverIoctl.h"

// The adapter information of the driver's adapter `adapter`, asked on the
// control device `device` as the libraries' driver request does (header and
// zeroed data). Without a device (-1) nothing is sent and nothing answers.
// Fills *info (zeroed first); true when the driver answered.
bool HbaDriverAdapterInfo(int32_t device, uint32_t adapter, MPT3_IOCTL_IOC_INFO_DATA* info);

// What the probe needs of the library that runs it.
struct HbaDriverProbe {
    uint32_t adapters = 0;       // adapter numbers 0 to adapters - 1 are asked
    uint32_t adapterType = 0;    // the adapter type the library takes
    uint32_t maxControllers = 0; // the probe stops once the table holds as many
    uint32_t (*controllerCount)() = nullptr;
    // Adds the record of the adapter `adapter` that answered `info` (its
    // adapter type kept) and gives its controller id: 0, or the status that
    // ends the probe.
    uint32_t (*add)(uint32_t adapter, const MPT3_IOCTL_IOC_INFO_DATA& info, uint32_t* ctrlId) = nullptr;
    // The SCSI host number the proc tree gives a listed controller (0: found),
    // and keeping it in the controller's record.
    uint32_t (*hostNumber)(uint32_t ctrlId, uint32_t* host) = nullptr;
    void (*keepHostNumber)(uint32_t ctrlId, uint32_t host) = nullptr;
    // An error line of the library's debug log: a format with one %d.
    void (*log)(const char* format, int number) = nullptr;
};

// Probes every adapter number on `device`; 0, or the status of a failed add.
uint32_t HbaProbeDriverAdapters(int32_t device, const HbaDriverProbe& probe);
