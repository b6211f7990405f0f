// The MPI2 firmware upload exchange and the layouts of the images an adapter's
// flash holds (firmware, its extended images, option ROM images), shared by
// the HBA libraries and the simulated adapter. Little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

enum : uint8_t { MPI2_FUNCTION_FW_UPLOAD = 0x12 };

// Upload image types.
enum : uint8_t {
    MPI2_FW_UPLOAD_ITYPE_FW_CURRENT = 0x00,
    MPI2_FW_UPLOAD_ITYPE_FW_FLASH = 0x01,
    MPI2_FW_UPLOAD_ITYPE_BIOS_FLASH = 0x02,
    MPI2_FW_UPLOAD_ITYPE_NVDATA = 0x03,
    MPI2_FW_UPLOAD_ITYPE_FW_BACKUP = 0x05,
    MPI2_FW_UPLOAD_ITYPE_MANUFACTURING = 0x06,
    MPI2_FW_UPLOAD_ITYPE_COMPLETE = 0x0A,
};

// FW_UPLOAD request (MPI 2.5 layout); the scatter-gather part stays zero.
typedef struct _MPI2_FW_UPLOAD_REQUEST {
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
    uint32_t Reserved5;
    uint32_t Reserved6;
    uint32_t Reserved7;
    uint32_t ImageOffset;
    uint32_t ImageSize;
    uint32_t SGL[4];
} MPI2_FW_UPLOAD_REQUEST;

typedef struct _MPI2_FW_UPLOAD_REPLY {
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
    uint32_t ActualImageSize;
} MPI2_FW_UPLOAD_REPLY;

#pragma pack(pop)

static_assert(sizeof(MPI2_FW_UPLOAD_REQUEST) == 48, "FW_UPLOAD request");
static_assert(offsetof(MPI2_FW_UPLOAD_REQUEST, ImageOffset) == 24, "FW_UPLOAD image offset");
static_assert(offsetof(MPI2_FW_UPLOAD_REQUEST, ImageSize) == 28, "FW_UPLOAD image size");
static_assert(sizeof(MPI2_FW_UPLOAD_REPLY) == 24, "FW_UPLOAD reply");
static_assert(offsetof(MPI2_FW_UPLOAD_REPLY, IOCStatus) == 14, "FW_UPLOAD reply status");
static_assert(offsetof(MPI2_FW_UPLOAD_REPLY, ActualImageSize) == 20, "FW_UPLOAD actual size");

// Firmware images: a Gen3 image starts with an MPI2 firmware image header
// whose ImageSize names the offset of the firmware header; a generic image
// starts with a component image header (the common boot block).
enum : uint32_t {
    FW_HDR_SIGNATURE = 0x00,
    FW_HDR_SIGNATURE0 = 0x04,
    FW_HDR_SIGNATURE1 = 0x08,
    FW_HDR_SIGNATURE2 = 0x0C,
    FW_HDR_CHECKSUM = 0x10,
    FW_HDR_FW_VERSION = 0x14,
    FW_HDR_NVDATA_VERSION = 0x18,
    FW_HDR_PACKAGE_VERSION = 0x1C,
    FW_HDR_PRODUCT_ID = 0x22,
    FW_HDR_IMAGE_SIZE = 0x2C,
    FW_HDR_NEXT_IMAGE = 0x30,
    FW_HDR_SIZE = 0x100,

    FW_SIGNATURE = 0xEA000000u,
    FW_SIGNATURE0 = 0x5AFAA55Au,
    FW_SIGNATURE1 = 0xA55AFAA5u,
    FW_SIGNATURE2 = 0x5AA55AFAu,
    FW_SIGNATURE0_MASK = 0xA5155AFFu,
    // The masked form of Signature0: no bit of the mask set.
    FW_SIGNATURE0_MASKED = 0x5AEAA500u,

    CBB_SIGNATURE0 = 0xEB000042u,
    CBB_SIGNATURE1 = 0x20424243u, // "CBB "
    CBB_SIGNATURE1_OFFSET = 0x10,
    CBB_COMPONENT_OFFSET = 0x18,
    CBB_PACKAGE_VERSION = 0x2C,
    CBB_FW_VERSION = 0x54,
    CBB_NVDATA_VERSION = 0x58,
    CBB_NEXT_IMAGE = 0x7C,

    // Extended image header (64 bytes, the data follow it).
    EXT_IMAGE_TYPE = 0x00,
    EXT_IMAGE_SIZE = 0x08,
    EXT_IMAGE_NEXT = 0x0C,
    EXT_IMAGE_HEADER_SIZE = 64,
    EXT_IMAGE_TYPE_NVDATA = 3,
    EXT_IMAGE_TYPE_SUPPORTED_DEVICES = 7,

    // Supported-devices list, from the extended image's data: the entry
    // count (u8), then 16-byte entries (device id u16, revisions at 8 and 9).
    SUPPORTED_DEVICES_COUNT = 2,
    SUPPORTED_DEVICES_ENTRIES = 8,
    SUPPORTED_DEVICES_ENTRY_SIZE = 16,

    // NVDATA: its signature (u32 at the data start), "Tarn" with the first
    // character in the most significant byte.
    NVDATA_SIGNATURE = 0x5461726Eu,
    // NVDATA product-ID record, from the record start.
    NVDATA_RECORD_INDEX = 0x1C, // u16 at the data start: record offset / 4
    NVDATA_VENDOR_ID = 0x28,
    NVDATA_DEVICE_ID = 0x2A,
    NVDATA_REVISION = 0x30,
    NVDATA_HIGH_REVISION = 0x32,

    // Option ROM images.
    ROM_SIGNATURE = 0xAA55,
    ROM_SIGNATURE_BLANK = 0xBB55,
    ROM_EFI_SIGNATURE = 0x0EF1,
    ROM_EFI_SIGNATURE_OFFSET = 0x04,
    ROM_PCIR_OFFSET = 0x18,
    ROM_EFI_VERSION = 0x1A,
    PCIR_DEVICE_ID = 0x06,
    PCIR_REVISION = 0x0C,
    PCIR_IMAGE_LENGTH = 0x10,
    PCIR_CODE_REVISION = 0x12,
    PCIR_CODE_TYPE = 0x14,
    PCIR_INDICATOR = 0x15,
    PCIR_LAST_IMAGE = 0x80,
    ROM_VENDOR_MARK = 0x04, // "VEKL"
    ROM_VENDOR_KIND_BYTE = 0x34,
    ROM_VENDOR_FOR = 0x3B,
    ROM_CODE_X86 = 0,
    ROM_CODE_FCODE = 1,
    ROM_CODE_EFI = 3,
    ROM_CODE_VENDOR = 0xFF,
};
