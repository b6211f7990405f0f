// MPI2 requests that write an adapter's flash: FW_DOWNLOAD (one piece of an
// image) and the TOOLBOX clean tool. Shared by the IT library and the
// simulated adapter; little-endian, fixed-width, every key offset checked.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

enum : uint8_t {
    MPI2_FUNCTION_FW_DOWNLOAD = 0x09,
    MPI2_FUNCTION_TOOLBOX = 0x17,
    MPI2_TOOLBOX_CLEAN_TOOL = 0x00,
    MPI2_FW_DOWNLOAD_MSGFLGS_LAST_SEGMENT = 0x01,
    // Image types of a download.
    MPI2_FW_DOWNLOAD_ITYPE_FW = 0x01,
    MPI2_FW_DOWNLOAD_ITYPE_BIOS = 0x02,
    MPI2_FW_DOWNLOAD_ITYPE_CPLD = 0x15,
};

// Clean flags the library sends.
enum : uint32_t {
    MPI2_TOOLBOX_CLEAN_PERSIST_MANUFACT_PAGES = 0x04000000,
    MPI2_TOOLBOX_CLEAN_BOOT_SERVICES = 0x20000000,
};

// FW_DOWNLOAD request (48 bytes, MPI 2.5 layout); the scatter-gather part
// stays zero: the driver describes the data.
typedef struct _MPI2_FW_DOWNLOAD_REQUEST {
    uint8_t ImageType;
    uint8_t Reserved1;
    uint8_t ChainOffset;
    uint8_t Function;
    uint16_t Reserved2;
    uint8_t Reserved3;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved4;
    uint32_t TotalImageSize;
    uint32_t Reserved5;
    uint32_t Reserved6;
    uint32_t ImageOffset;
    uint32_t ImageSize;
    uint8_t SGL[16];
} MPI2_FW_DOWNLOAD_REQUEST;

// FW_DOWNLOAD reply (20 bytes).
typedef struct _MPI2_FW_DOWNLOAD_REPLY {
    uint8_t ImageType;
    uint8_t Reserved1;
    uint8_t MsgLength;
    uint8_t Function;
    uint16_t Reserved2;
    uint8_t Reserved3;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved4;
    uint16_t Reserved5;
    uint16_t IOCStatus;
    uint32_t IOCLogInfo;
} MPI2_FW_DOWNLOAD_REPLY;

// TOOLBOX clean request (16 bytes).
typedef struct _MPI2_TOOLBOX_CLEAN_REQUEST {
    uint8_t Tool;
    uint8_t Reserved1;
    uint8_t ChainOffset;
    uint8_t Function;
    uint16_t Reserved2;
    uint8_t Reserved3;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved4;
    uint32_t Flags;
} MPI2_TOOLBOX_CLEAN_REQUEST;

// TOOLBOX reply (20 bytes).
typedef struct _MPI2_TOOLBOX_REPLY {
    uint8_t Tool;
    uint8_t Reserved1;
    uint8_t MsgLength;
    uint8_t Function;
    uint16_t Reserved2;
    uint8_t Reserved3;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved4;
    uint16_t Reserved5;
    uint16_t IOCStatus;
    uint32_t IOCLogInfo;
} MPI2_TOOLBOX_REPLY;

#pragma pack(pop)

static_assert(sizeof(MPI2_FW_DOWNLOAD_REQUEST) == 48, "FW_DOWNLOAD request");
static_assert(offsetof(MPI2_FW_DOWNLOAD_REQUEST, MsgFlags) == 7, "FW_DOWNLOAD flags");
static_assert(offsetof(MPI2_FW_DOWNLOAD_REQUEST, TotalImageSize) == 12, "FW_DOWNLOAD total size");
static_assert(offsetof(MPI2_FW_DOWNLOAD_REQUEST, ImageOffset) == 24, "FW_DOWNLOAD offset");
static_assert(offsetof(MPI2_FW_DOWNLOAD_REQUEST, ImageSize) == 28, "FW_DOWNLOAD piece size");
static_assert(sizeof(MPI2_FW_DOWNLOAD_REPLY) == 20, "FW_DOWNLOAD reply");
static_assert(offsetof(MPI2_FW_DOWNLOAD_REPLY, IOCStatus) == 14, "FW_DOWNLOAD reply status");
static_assert(offsetof(MPI2_FW_DOWNLOAD_REPLY, IOCLogInfo) == 16, "FW_DOWNLOAD reply log info");
static_assert(sizeof(MPI2_TOOLBOX_CLEAN_REQUEST) == 16, "TOOLBOX clean request");
static_assert(offsetof(MPI2_TOOLBOX_CLEAN_REQUEST, Flags) == 12, "TOOLBOX clean flags");
static_assert(sizeof(MPI2_TOOLBOX_REPLY) == 20, "TOOLBOX reply");
static_assert(offsetof(MPI2_TOOLBOX_REPLY, IOCStatus) == 14, "TOOLBOX reply status");
