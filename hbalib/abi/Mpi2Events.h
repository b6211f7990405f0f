// MPI2 event notifications as the adapter driver keeps them in its event log
// (200-byte entries: event code, context, event data) and the driver's event
// query and enable blocks; shared by the IT library and the simulated adapter.
#pragma once
#include <cstdint>

enum : uint32_t {
    MPI2_EVENT_SAS_DEVICE_STATUS_CHANGE = 0x0F,
    MPI2_EVENT_IR_OPERATION_STATUS = 0x14,
    MPI2_EVENT_SAS_DISCOVERY = 0x16,
    MPI2_EVENT_SAS_TOPOLOGY_CHANGE_LIST = 0x1C,
    MPI2_EVENT_SAS_ENCL_DEVICE_STATUS_CHANGE = 0x1D,
    MPI2_EVENT_PCIE_DEVICE_STATUS_CHANGE = 0x30,
    MPI2_EVENT_PCIE_ENUMERATION = 0x31,
    MPI2_EVENT_PCIE_TOPOLOGY_CHANGE_LIST = 0x32,
    MPI2_EVENT_PCIE_LINK_COUNTER = 0x33,
    MPI2_EVENT_DIAGNOSTIC_TRIGGER_FIRED = 0x6E, // the driver's own event
};

enum : uint32_t {
    MPT3_EVENT_ENTRY_SIZE = 200, // one entry of the driver's event log
    MPT3_EVENT_ENTRY_DATA = 8,   // offset of the MPI2 event data in an entry
    MPT3_EVENT_QUERY_SIZE = 20,  // u16 entries, u16 types, four u32 enable words
    MPT3_EVENT_ENABLE_SIZE = 16, // four u32 enable words
    MPT3_EVENT_MASK_WORD0 = 0x30408000,
    MPT3_EVENT_MASK_WORD1 = 0x000F0000,
    MPT3_EVENT_MASK_WORD3 = 0x00004000,
};
