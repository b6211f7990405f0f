// The MPI2 SCSI enclosure processor request (function 0x18) and its reply:
// the slot status of one enclosure slot, read or written. Shared by the HBA
// libraries and the simulated adapter.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint8_t {
    MPI2_FUNCTION_SCSI_ENCLOSURE_PROCESSOR = 0x18,
    MPI2_SEP_REQ_ACTION_WRITE_STATUS = 0x00,
    MPI2_SEP_REQ_ACTION_READ_STATUS = 0x01,
    MPI2_SEP_REQ_FLAGS_DEVHANDLE_ADDRESS = 0x00,
    MPI2_SEP_REQ_FLAGS_ENCLOSURE_SLOT_ADDRESS = 0x01,
};
// Slot status bits.
enum : uint32_t { MPI2_SEP_REQ_SLOTSTATUS_IDENTIFY_REQUEST = 0x00020000 };

#pragma pack(push, 4)

typedef struct _MPI2_SEP_REQUEST {
    uint16_t DevHandle;
    uint8_t ChainOffset;
    uint8_t Function;
    uint8_t Action;
    uint8_t Flags;
    uint8_t Reserved1;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved2;
    uint32_t SlotStatus;
    uint32_t Reserved3[3];
    uint16_t Slot;
    uint16_t EnclosureHandle;
} MPI2_SEP_REQUEST;

typedef struct _MPI2_SEP_REPLY {
    uint16_t DevHandle;
    uint8_t MsgLength;
    uint8_t Function;
    uint8_t Action;
    uint8_t Flags;
    uint8_t Reserved1;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved2;
    uint16_t Reserved3;
    uint16_t IOCStatus;
    uint32_t IOCLogInfo;
    uint32_t SlotStatus;
    uint32_t Reserved4;
    uint16_t Slot;
    uint16_t EnclosureHandle;
} MPI2_SEP_REPLY;

#pragma pack(pop)

static_assert(sizeof(MPI2_SEP_REQUEST) == 32, "SEP request");
static_assert(offsetof(MPI2_SEP_REQUEST, SlotStatus) == 12, "SEP request slot status");
static_assert(offsetof(MPI2_SEP_REQUEST, Slot) == 28, "SEP request slot");
static_assert(offsetof(MPI2_SEP_REQUEST, EnclosureHandle) == 30, "SEP request enclosure");
static_assert(sizeof(MPI2_SEP_REPLY) == 32, "SEP reply");
static_assert(offsetof(MPI2_SEP_REPLY, IOCStatus) == 14, "SEP reply status");
static_assert(offsetof(MPI2_SEP_REPLY, SlotStatus) == 20, "SEP reply slot status");
