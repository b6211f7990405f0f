// The adapter driver's request blocks as the HBA libraries hand them to the
// driver's control device (ioctl) or to the hypervisor's management interface
// (callbacks), and as the simulated adapter reads them. Fixed-width; the
// pointer fields are real pointers, so the layouts differ between the 32-bit
// and the 64-bit build only where a pointer widens (checked for both).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

// Device-path ioctl codes and management callback ids of the driver requests.
enum : uint32_t {
    MPT3_IOCTL_CODE_IOC_INFO = 0xC05C4C11,
    MPT3_IOCTL_CODE_PCI_INFO = 0xC1184C11,
    MPT3COMMAND = 0xC0384C14,
    MPT3_IOCTL_CODE_EVENT_QUERY = 0xC0204C15,
    MPT3_IOCTL_CODE_EVENT_ENABLE = 0xC01C4C16,
    MPT3_IOCTL_CODE_EVENT_REPORT = 0xC0D44C17,
    MPT3HARDRESET = 0xC00C4C18,
};
enum : uint32_t {
    MSGPT_CB_IOC_INFO = 0x10,
    MSGPT_CB_PCI_INFO = 0x11,
    MSGPT_CB_MPI_COMMAND = 0x12,
    MSGPT_CB_EVENT_QUERY = 0x13,
    MSGPT_CB_EVENT_ENABLE = 0x14,
    MSGPT_CB_EVENT_REPORT = 0x15,
    MSGPT_CB_HARD_RESET = 0x16,
    MSGPT_CB_RESERVED = 0x17,
    MSGPT_CB_NEW_EVENTS = 0x18,
    MSGPT_CALLBACK_COUNT = 9,
};

// Header of every driver pass-through block.
typedef struct _MPT3_IOCTL_HEADER {
    uint32_t adapterNumber;
    uint32_t portNumber;
    uint32_t maxDataSize; // total length of the block
} MPT3_IOCTL_HEADER;

// The MPI request block of the device path: the header fields, then a copy of
// the request frame at mf (messageFrameSize bytes follow).
typedef struct _MPT3_COMMAND_BLOCK {
    MPT3_IOCTL_HEADER hdr;
    uint32_t timeout; // seconds, at least 180
    void* replyFrameBufPtr;
    void* dataInBufPtr;
    void* dataOutBufPtr;
    void* senseDataPtr;
    uint32_t maxReplyBytes;
    uint32_t dataInSize;
    uint32_t dataOutSize;
    uint32_t maxSenseBytes;
    uint32_t dataSgeOffset; // 32-bit words: messageFrameSize / 4
    uint8_t mf[4];          // the request frame starts here
} MPT3_COMMAND_BLOCK;

// The MPI request block of the management path: the same fields, and the
// frame by pointer; hdr.adapterNumber holds the driver's IOC number.
typedef struct _MSGPT_COMMAND_BLOCK {
    MPT3_IOCTL_HEADER hdr;
    uint32_t timeout;
    void* replyFrameBufPtr;
    void* dataInBufPtr;
    void* dataOutBufPtr;
    void* senseDataPtr;
    uint32_t maxReplyBytes;
    uint32_t dataInSize;
    uint32_t dataOutSize;
    uint32_t maxSenseBytes;
    uint32_t dataSgeOffset;
    void* messageFrame;
} MSGPT_COMMAND_BLOCK;

// IOC information: the header, then the 80 data bytes.
typedef struct _MPT3_IOCTL_IOC_INFO_DATA {
    uint32_t adapterType; // 7: SAS3
    uint32_t portNumber;
    uint32_t pciId;
    uint32_t hwRev;
    uint32_t subSystemDevice;
    uint32_t subSystemVendor;
    uint32_t reserved1;
    uint32_t firmwareVersion;
    uint32_t biosVersion;
    char driverVersion[32];
    uint8_t reserved2;
    uint8_t scsiId;
    uint16_t reserved3;
    uint32_t pciLocation; // bits 0-4 device, 5-7 function, 8-31 bus
    uint32_t pciSegment;
} MPT3_IOCTL_IOC_INFO_DATA;

typedef struct _MPT3_IOCTL_IOC_INFO {
    MPT3_IOCTL_HEADER hdr;
    MPT3_IOCTL_IOC_INFO_DATA data;
} MPT3_IOCTL_IOC_INFO;

enum : uint32_t { MPT3_ADAPTER_TYPE_SAS3 = 7 };

// PCI information: the header, 12 bytes, then 256 bytes of configuration space.
enum : uint32_t {
    MPT3_PCI_INFO_DATA_SIZE = 268,
    MPT3_PCI_CONFIG_SPACE_OFFSET = 12,
    MPT3_PCI_CONFIG_SPACE_SIZE = 256
};

// One callback descriptor of the management interface (52 bytes on i386).
typedef struct _VMK_MGMT_CALLBACK_INFO {
    uint32_t location; // 1 kernel side, 2 user side
    void* callback;    // user-side callbacks: the function
    uint32_t synchronous;
    uint32_t paramSize;
    uint8_t reserved1[12];
    uint32_t numParams;
    uint8_t reserved2[12];
    uint64_t callbackId;
} VMK_MGMT_CALLBACK_INFO;

// The management interface signature (76 bytes on i386).
typedef struct _VMK_MGMT_SIGNATURE {
    uint32_t version;
    char name[32];
    char vendor[32];
    uint32_t numCallbacks;
    VMK_MGMT_CALLBACK_INFO* callbacks;
} VMK_MGMT_SIGNATURE;

enum : uint32_t {
    VMK_MGMT_VERSION_IT = 0xFC000000,
    VMK_MGMT_VERSION_IR3 = 0xFA000000,
    VMK_MGMT_VERSION_KIND_MASK = 0xFF000000,
};

// The user-side new-event callback the management library calls.
typedef void (*VMK_MGMT_USER_CALLBACK)(uint64_t cookie, uint64_t instance, void* param);

#pragma pack(pop)

static_assert(sizeof(MPT3_IOCTL_HEADER) == 12, "ioctl header");
static_assert(offsetof(MPT3_COMMAND_BLOCK, timeout) == 12, "command timeout");
static_assert(offsetof(MPT3_COMMAND_BLOCK, replyFrameBufPtr) == 16, "command reply pointer");
static_assert(offsetof(MSGPT_COMMAND_BLOCK, timeout) == 12, "management command timeout");
static_assert(sizeof(MPT3_IOCTL_IOC_INFO_DATA) == 80, "IOC information data");
static_assert(offsetof(MPT3_IOCTL_IOC_INFO_DATA, driverVersion) == 36, "IOC information driver version");
static_assert(offsetof(MPT3_IOCTL_IOC_INFO_DATA, pciLocation) == 72, "IOC information PCI location");
static_assert(sizeof(MPT3_IOCTL_IOC_INFO) == 92, "IOC information block");
static_assert(offsetof(VMK_MGMT_SIGNATURE, name) == 4, "signature name");
static_assert(offsetof(VMK_MGMT_SIGNATURE, numCallbacks) == 68, "signature callback count");
static_assert(offsetof(VMK_MGMT_SIGNATURE, callbacks) == 72, "signature callback table");
#if defined(__i386__)
static_assert(offsetof(MPT3_COMMAND_BLOCK, maxReplyBytes) == 32, "32-bit command sizes");
static_assert(offsetof(MPT3_COMMAND_BLOCK, dataSgeOffset) == 48, "32-bit SGE offset");
static_assert(offsetof(MPT3_COMMAND_BLOCK, mf) == 52, "32-bit frame copy");
static_assert(sizeof(MSGPT_COMMAND_BLOCK) == 56, "32-bit management block");
static_assert(sizeof(VMK_MGMT_CALLBACK_INFO) == 52, "32-bit callback descriptor");
static_assert(offsetof(VMK_MGMT_CALLBACK_INFO, callbackId) == 44, "32-bit callback id");
static_assert(sizeof(VMK_MGMT_SIGNATURE) == 76, "32-bit signature");
#else
static_assert(offsetof(MPT3_COMMAND_BLOCK, maxReplyBytes) == 48, "64-bit command sizes");
static_assert(offsetof(MPT3_COMMAND_BLOCK, mf) == 68, "64-bit frame copy");
static_assert(sizeof(MSGPT_COMMAND_BLOCK) == 76, "64-bit management block");
static_assert(sizeof(VMK_MGMT_CALLBACK_INFO) == 56, "64-bit callback descriptor");
static_assert(sizeof(VMK_MGMT_SIGNATURE) == 80, "64-bit signature");
#endif
