// MPI2 request and reply frames that the HBA libraries send and the simulated
// adapter answers. Little-endian, fixed-width; the layouts are the message
// formats of the adapter interface, so every size and key offset is checked.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

// MPI2 functions.
enum : uint8_t {
    MPI2_FUNCTION_SCSI_IO_REQUEST = 0x00,
    MPI2_FUNCTION_IOC_FACTS = 0x03,
    MPI2_FUNCTION_CONFIG = 0x04,
    MPI2_FUNCTION_SMP_PASSTHROUGH = 0x1A,
    MPI2_FUNCTION_SAS_IO_UNIT_CONTROL = 0x1B,
    MPI2_FUNCTION_SATA_PASSTHROUGH = 0x1C,
    MPI2_FUNCTION_NVME_ENCAPSULATED = 0x33,
};

// IOCStatus values the libraries test.
enum : uint16_t {
    MPI2_IOCSTATUS_SUCCESS = 0x0000,
    MPI2_IOCSTATUS_INTERNAL_ERROR = 0x0004,
    MPI2_IOCSTATUS_INVALID_FIELD = 0x0007,
    MPI2_IOCSTATUS_CONFIG_INVALID_ACTION = 0x0020,
    MPI2_IOCSTATUS_CONFIG_INVALID_PAGE = 0x0022,
    MPI2_IOCSTATUS_SCSI_DEVICE_NOT_THERE = 0x0043,
    MPI2_IOCSTATUS_SCSI_DATA_UNDERRUN = 0x0045,
    MPI2_IOCSTATUS_SAS_SMP_DATA_OVERRUN = 0x0091,
    MPI2_IOCSTATUS_MASK = 0x7FFF,
    MPI2_IOCSTATUS_FLAG_LOG_INFO_AVAILABLE = 0x8000,
};

// Configuration actions.
enum : uint8_t {
    MPI2_CONFIG_ACTION_PAGE_HEADER = 0,
    MPI2_CONFIG_ACTION_PAGE_READ_CURRENT = 1,
    MPI2_CONFIG_ACTION_PAGE_WRITE_CURRENT = 2,
    MPI2_CONFIG_ACTION_PAGE_DEFAULT = 3,
    MPI2_CONFIG_ACTION_PAGE_WRITE_NVRAM = 4,
    MPI2_CONFIG_ACTION_PAGE_READ_DEFAULT = 5,
    MPI2_CONFIG_ACTION_PAGE_READ_NVRAM = 6,
};

// Page types; extended pages carry their kind in ExtPageType.
enum : uint8_t {
    MPI2_CONFIG_PAGETYPE_IO_UNIT = 0x00,
    MPI2_CONFIG_PAGETYPE_IOC = 0x01,
    MPI2_CONFIG_PAGETYPE_MANUFACTURING = 0x09,
    MPI2_CONFIG_PAGETYPE_EXTENDED = 0x0F,
    MPI2_CONFIG_PAGETYPE_MASK = 0x0F,
    MPI2_CONFIG_PAGEATTR_CHANGEABLE = 0x10,
    MPI2_CONFIG_PAGEATTR_PERSISTENT = 0x20,
    MPI2_CONFIG_PAGEATTR_MASK = 0xF0,
    MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT = 0x10,
    MPI2_CONFIG_EXTPAGETYPE_SAS_EXPANDER = 0x11,
    MPI2_CONFIG_EXTPAGETYPE_SAS_DEVICE = 0x12,
    MPI2_CONFIG_EXTPAGETYPE_SAS_PHY = 0x13,
    MPI2_CONFIG_EXTPAGETYPE_LOG = 0x14,
    MPI2_CONFIG_EXTPAGETYPE_ENCLOSURE = 0x15,
    MPI2_CONFIG_EXTPAGETYPE_PCIE_IO_UNIT = 0x1B,
    MPI2_CONFIG_EXTPAGETYPE_PCIE_DEVICE = 0x1D,
};

// Page header of a configuration request or reply.
typedef struct _MPI2_CONFIG_PAGE_HEADER {
    uint8_t PageVersion;
    uint8_t PageLength; // 32-bit words
    uint8_t PageNumber;
    uint8_t PageType;
} MPI2_CONFIG_PAGE_HEADER;

// Header of an extended configuration page (the first 8 bytes of its data).
typedef struct _MPI2_CONFIG_EXTENDED_PAGE_HEADER {
    uint8_t PageVersion;
    uint8_t Reserved1;
    uint8_t PageNumber;
    uint8_t PageType;
    uint16_t ExtPageLength; // 32-bit words
    uint8_t ExtPageType;
    uint8_t Reserved2;
} MPI2_CONFIG_EXTENDED_PAGE_HEADER;

// Configuration request without its SGE (28 bytes).
typedef struct _MPI2_CONFIG_REQUEST {
    uint8_t Action;
    uint8_t SGLFlags;
    uint8_t ChainOffset;
    uint8_t Function;
    uint16_t ExtPageLength;
    uint8_t ExtPageType;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved1;
    uint8_t Reserved2[8];
    MPI2_CONFIG_PAGE_HEADER Header;
    uint32_t PageAddress;
} MPI2_CONFIG_REQUEST;

typedef struct _MPI2_CONFIG_REPLY {
    uint8_t Action;
    uint8_t SGLFlags;
    uint8_t MsgLength;
    uint8_t Function;
    uint16_t ExtPageLength;
    uint8_t ExtPageType;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved1;
    uint16_t Reserved2;
    uint16_t IOCStatus;
    uint32_t IOCLogInfo;
    MPI2_CONFIG_PAGE_HEADER Header;
} MPI2_CONFIG_REPLY;

// The common front of every reply: IOCStatus at 14, IOCLogInfo at 16.
typedef struct _MPI2_DEFAULT_REPLY {
    uint16_t FunctionDependent1;
    uint8_t MsgLength;
    uint8_t Function;
    uint16_t FunctionDependent2;
    uint8_t FunctionDependent3;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved1;
    uint16_t FunctionDependent5;
    uint16_t IOCStatus;
    uint32_t IOCLogInfo;
} MPI2_DEFAULT_REPLY;

typedef struct _MPI2_IOC_FACTS_REQUEST {
    uint16_t Reserved1;
    uint8_t ChainOffset;
    uint8_t Function;
    uint16_t Reserved2;
    uint8_t Reserved3;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved4;
} MPI2_IOC_FACTS_REQUEST;

typedef struct _MPI2_IOC_FACTS_REPLY {
    uint16_t MsgVersion;
    uint8_t MsgLength;
    uint8_t Function;
    uint16_t HeaderVersion;
    uint8_t IOCNumber;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved1;
    uint16_t IOCExceptions;
    uint16_t IOCStatus;
    uint32_t IOCLogInfo;
    uint8_t MaxChainDepth;
    uint8_t WhoInit;
    uint8_t NumberOfPorts;
    uint8_t MaxMSIxVectors;
    uint16_t RequestCredit;
    uint16_t ProductID;
    uint32_t IOCCapabilities;
    uint32_t FWVersion;
    uint16_t IOCRequestFrameSize;
    uint16_t IOCMaxChainSegmentSize;
    uint16_t MaxInitiators;
    uint16_t MaxTargets;
    uint16_t MaxSasExpanders;
    uint16_t MaxEnclosures;
    uint16_t ProtocolFlags;
    uint16_t HighPriorityCredit;
    uint16_t MaxReplyDescriptorPostQueueDepth;
    uint8_t ReplyFrameSize; // 32-bit words
    uint8_t MaxVolumes;
    uint16_t MaxDevHandle;
    uint16_t MaxPersistentEntries;
    uint16_t MinDevHandle;
    uint8_t CurrentHostPageSize;
    uint8_t Reserved4;
    uint8_t SGEModifierMask;
    uint8_t SGEModifierValue;
    uint8_t SGEModifierShift;
    uint8_t Reserved5;
} MPI2_IOC_FACTS_REPLY;

enum : uint32_t { MPI2_IOCFACTS_CAPABILITY_INTEGRATED_RAID = 0x00001000 };

// SCSI IO request (96 bytes; the CDB at 64).
typedef struct _MPI2_SCSI_IO_REQUEST {
    uint16_t DevHandle;
    uint8_t ChainOffset;
    uint8_t Function;
    uint16_t Reserved1;
    uint8_t Reserved2;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved3;
    uint32_t SenseBufferLowAddress;
    uint16_t SGLFlags;
    uint8_t SenseBufferLength;
    uint8_t Reserved4;
    uint8_t SGLOffset0;
    uint8_t SGLOffset1;
    uint8_t SGLOffset2;
    uint8_t SGLOffset3;
    uint32_t SkipCount;
    uint32_t DataLength;
    uint32_t BidirectionalDataLength;
    uint16_t IoFlags; // CDB length in the low bits
    uint16_t EEDPFlags;
    uint32_t EEDPBlockSize;
    uint32_t SecondaryReferenceTag;
    uint16_t SecondaryApplicationTag;
    uint16_t ApplicationTagTranslationMask;
    uint8_t LUN[8];
    uint32_t Control;
    uint8_t CDB[32];
} MPI2_SCSI_IO_REQUEST;

enum : uint32_t {
    MPI2_SCSIIO_CONTROL_WRITE = 0x01000000,
    MPI2_SCSIIO_CONTROL_READ = 0x02000000,
    MPI2_SCSIIO_CONTROL_DATADIRECTION_MASK = 0x03000000,
};
enum : uint8_t { MPI2_SCSI_STATE_AUTOSENSE_VALID = 0x01 };

typedef struct _MPI2_SCSI_IO_REPLY {
    uint16_t DevHandle;
    uint8_t MsgLength;
    uint8_t Function;
    uint16_t Reserved1;
    uint8_t Reserved2;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved3;
    uint8_t SCSIStatus;
    uint8_t SCSIState;
    uint16_t IOCStatus;
    uint32_t IOCLogInfo;
    uint32_t TransferCount;
    uint32_t SenseCount;
    uint32_t ResponseInfo;
    uint16_t TaskTag;
    uint16_t SCSIStatusQualifier;
    uint32_t BidirectionalTransferCount;
    uint32_t EEDPErrorOffset;
    uint32_t Reserved4;
} MPI2_SCSI_IO_REPLY;

// SMP pass-through request: the 32-byte head, then the SMP request frame.
typedef struct _MPI2_SMP_PASSTHROUGH_REQUEST {
    uint8_t PassthroughFlags;
    uint8_t PhysicalPort;
    uint8_t ChainOffset;
    uint8_t Function;
    uint16_t RequestDataLength;
    uint8_t SGLFlags;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved1;
    uint32_t Reserved2;
    uint32_t SASAddressLow;
    uint32_t SASAddressHigh;
    uint32_t Reserved3;
    uint32_t Reserved4;
} MPI2_SMP_PASSTHROUGH_REQUEST;

// SMP pass-through reply: the 24-byte head, then the SMP response.
typedef struct _MPI2_SMP_PASSTHROUGH_REPLY {
    uint8_t PassthroughFlags;
    uint8_t PhysicalPort;
    uint8_t MsgLength;
    uint8_t Function;
    uint16_t ResponseDataLength;
    uint8_t SGLFlags;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved1;
    uint8_t Reserved2;
    uint8_t SASStatus;
    uint16_t IOCStatus;
    uint32_t IOCLogInfo;
    uint32_t Reserved3;
} MPI2_SMP_PASSTHROUGH_REPLY;

// SATA pass-through request (48 bytes).
typedef struct _MPI2_SATA_PASSTHROUGH_REQUEST {
    uint16_t DevHandle;
    uint8_t ChainOffset;
    uint8_t Function;
    uint16_t PassthroughFlags;
    uint8_t Reserved1;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved2;
    uint32_t Reserved3;
    uint8_t CommandFIS[20];
    uint32_t Reserved4;
    uint32_t DataLength;
    uint32_t SGL;
} MPI2_SATA_PASSTHROUGH_REQUEST;

enum : uint16_t { MPI2_SATA_PT_REQ_PT_FLAGS_WRITE = 0x0002, MPI2_SATA_PT_REQ_PT_FLAGS_READ = 0x0004 };

typedef struct _MPI2_SATA_PASSTHROUGH_REPLY {
    uint16_t DevHandle;
    uint8_t MsgLength;
    uint8_t Function;
    uint16_t PassthroughFlags;
    uint8_t Reserved1;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved2;
    uint8_t Reserved3;
    uint8_t SASStatus;
    uint16_t IOCStatus;
    uint32_t IOCLogInfo;
    uint8_t StatusFIS[20];
    uint32_t StatusControlRegister;
    uint32_t TransferCount;
} MPI2_SATA_PASSTHROUGH_REPLY;

// NVMe encapsulated request: the 32-byte head, then the NVMe command.
typedef struct _MPI26_NVME_ENCAPSULATED_REQUEST {
    uint16_t DevHandle;
    uint8_t ChainOffset;
    uint8_t Function;
    uint16_t EncapsulatedCommandLength;
    uint8_t Reserved1;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved2;
    uint32_t Reserved3;
    uint32_t ErrorResponseBaseAddressLow;
    uint32_t ErrorResponseBaseAddressHigh;
    uint16_t ErrorResponseAllocationLength;
    uint16_t Flags;
    uint32_t DataLength;
} MPI26_NVME_ENCAPSULATED_REQUEST;

typedef struct _MPI26_NVME_ENCAPSULATED_ERROR_REPLY {
    uint16_t DevHandle;
    uint8_t MsgLength;
    uint8_t Function;
    uint16_t EncapsulatedCommandLength;
    uint8_t Reserved1;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved2;
    uint16_t Reserved3;
    uint16_t IOCStatus;
    uint32_t IOCLogInfo;
    uint16_t ErrorResponseCount;
    uint16_t Reserved4;
} MPI26_NVME_ENCAPSULATED_ERROR_REPLY;

// SAS IO unit control request (44 bytes) and reply (20 bytes).
typedef struct _MPI2_SAS_IOUNIT_CONTROL_REQUEST {
    uint8_t Operation;
    uint8_t Reserved1;
    uint8_t ChainOffset;
    uint8_t Function;
    uint16_t DevHandle;
    uint8_t IOCParameter;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved3;
    uint16_t Reserved4;
    uint8_t PhyNum;
    uint8_t PrimFlags;
    uint32_t Primitive;
    uint8_t LookupMethod;
    uint8_t Reserved5;
    uint16_t SlotNumber;
    uint32_t LookupAddressLow;
    uint32_t LookupAddressHigh;
    uint32_t IOCParameterValue;
    uint32_t Reserved7;
    uint32_t Reserved8;
} MPI2_SAS_IOUNIT_CONTROL_REQUEST;

enum : uint8_t { MPI2_SAS_OP_PHY_CLEAR_ERROR_LOG = 0x08 };

typedef struct _MPI2_SAS_IOUNIT_CONTROL_REPLY {
    uint8_t Operation;
    uint8_t Reserved1;
    uint8_t MsgLength;
    uint8_t Function;
    uint16_t DevHandle;
    uint8_t IOCParameter;
    uint8_t MsgFlags;
    uint8_t VP_ID;
    uint8_t VF_ID;
    uint16_t Reserved3;
    uint16_t Reserved4;
    uint16_t IOCStatus;
    uint32_t IOCLogInfo;
} MPI2_SAS_IOUNIT_CONTROL_REPLY;

#pragma pack(pop)

static_assert(sizeof(MPI2_CONFIG_REQUEST) == 28, "config request");
static_assert(offsetof(MPI2_CONFIG_REQUEST, Header) == 20, "config header");
static_assert(offsetof(MPI2_CONFIG_REQUEST, PageAddress) == 24, "config page address");
static_assert(sizeof(MPI2_CONFIG_REPLY) == 24, "config reply");
static_assert(offsetof(MPI2_CONFIG_REPLY, IOCStatus) == 14, "config reply status");
static_assert(sizeof(MPI2_CONFIG_EXTENDED_PAGE_HEADER) == 8, "extended header");
static_assert(sizeof(MPI2_DEFAULT_REPLY) == 20, "default reply");
static_assert(offsetof(MPI2_DEFAULT_REPLY, IOCLogInfo) == 16, "default reply log info");
static_assert(sizeof(MPI2_IOC_FACTS_REQUEST) == 12, "IOC facts request");
static_assert(sizeof(MPI2_IOC_FACTS_REPLY) == 68, "IOC facts reply");
static_assert(offsetof(MPI2_IOC_FACTS_REPLY, IOCCapabilities) == 28, "IOC capabilities");
static_assert(offsetof(MPI2_IOC_FACTS_REPLY, ReplyFrameSize) == 54, "reply frame size");
static_assert(offsetof(MPI2_IOC_FACTS_REPLY, MaxDevHandle) == 56, "max dev handle");
static_assert(sizeof(MPI2_SCSI_IO_REQUEST) == 96, "SCSI IO request");
static_assert(offsetof(MPI2_SCSI_IO_REQUEST, LUN) == 52, "SCSI IO LUN");
static_assert(offsetof(MPI2_SCSI_IO_REQUEST, Control) == 60, "SCSI IO control");
static_assert(offsetof(MPI2_SCSI_IO_REQUEST, CDB) == 64, "SCSI IO CDB");
static_assert(sizeof(MPI2_SCSI_IO_REPLY) == 48, "SCSI IO reply");
static_assert(offsetof(MPI2_SCSI_IO_REPLY, TransferCount) == 20, "SCSI IO transfer count");
static_assert(sizeof(MPI2_SMP_PASSTHROUGH_REQUEST) == 32, "SMP request");
static_assert(offsetof(MPI2_SMP_PASSTHROUGH_REQUEST, SASAddressLow) == 16, "SMP address");
static_assert(sizeof(MPI2_SMP_PASSTHROUGH_REPLY) == 24, "SMP reply");
static_assert(offsetof(MPI2_SMP_PASSTHROUGH_REPLY, SASStatus) == 13, "SMP SAS status");
static_assert(sizeof(MPI2_SATA_PASSTHROUGH_REQUEST) == 48, "SATA request");
static_assert(offsetof(MPI2_SATA_PASSTHROUGH_REQUEST, CommandFIS) == 16, "SATA FIS");
static_assert(offsetof(MPI2_SATA_PASSTHROUGH_REQUEST, DataLength) == 40, "SATA data length");
static_assert(sizeof(MPI2_SATA_PASSTHROUGH_REPLY) == 48, "SATA reply");
static_assert(offsetof(MPI2_SATA_PASSTHROUGH_REPLY, StatusFIS) == 20, "SATA status FIS");
static_assert(sizeof(MPI26_NVME_ENCAPSULATED_REQUEST) == 32, "NVMe request");
static_assert(offsetof(MPI26_NVME_ENCAPSULATED_REQUEST, Flags) == 26, "NVMe flags");
static_assert(sizeof(MPI26_NVME_ENCAPSULATED_ERROR_REPLY) == 24, "NVMe reply");
static_assert(sizeof(MPI2_SAS_IOUNIT_CONTROL_REQUEST) == 44, "IO unit control request");
static_assert(offsetof(MPI2_SAS_IOUNIT_CONTROL_REQUEST, PhyNum) == 14, "IO unit control phy");
static_assert(sizeof(MPI2_SAS_IOUNIT_CONTROL_REPLY) == 20, "IO unit control reply");
