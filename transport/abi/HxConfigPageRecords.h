// The configuration-page request of the HBA libraries' firmware-command
// pass-through (opcode 0x07040000) and the fields of the MPI2 configuration
// pages that the adapter commands read and write: manufacturing pages 0, 1, 2
// and 5, SAS IO unit pages 0 and 1, SAS PHY page 1, PCIe IO unit page 0, BIOS
// page 2 and IOC page 8. Offsets count from the start of a page (its MPI2
// header included). Shared by the tool and the simulated adapter; the
// structures are packed so that the 32-bit and 64-bit builds agree.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t {
    HX_CONFIG_PAGE_OPCODE = 0x07040000,
    HX_CONFIG_PAGE_HEAD = 31, // the request head; the page data follows
};

// Page actions of the request (MPI2 numbering).
enum : uint8_t {
    HX_PAGE_ACTION_HEADER = 0,
    HX_PAGE_ACTION_READ_CURRENT = 1,
    HX_PAGE_ACTION_WRITE_CURRENT = 2,
    HX_PAGE_ACTION_WRITE_NVRAM = 4,
    HX_PAGE_ACTION_READ_NVRAM = 6,
};

// Page types and extended page types (MPI2 numbering).
enum : uint8_t {
    HX_PAGE_TYPE_IOC = 1,
    HX_PAGE_TYPE_BIOS = 2,
    HX_PAGE_TYPE_MANUFACTURING = 9,
    HX_PAGE_TYPE_EXTENDED = 0x0F,
    HX_EXT_PAGE_SAS_IO_UNIT = 0x10,
    HX_EXT_PAGE_SAS_PHY = 0x13,
    HX_EXT_PAGE_PCIE_IO_UNIT = 0x1B,
};

#pragma pack(push, 1)

// The head of the configuration-page request.
struct HX_SAS_CONFIG_PAGE_HEAD {
    uint8_t action;       // 0: HX_PAGE_ACTION_*
    uint8_t flag;         // 1: 1
    uint8_t reserved2[2]; // 2
    uint16_t extLength;   // 4: extended page length in 4-byte units (answered by a header read)
    uint8_t extType;      // 6: extended page type
    uint8_t reserved7[13];
    uint8_t version;     // 20: page version
    uint8_t length;      // 21: page length in 4-byte units (0: as the buffer holds)
    uint8_t number;      // 22: page number
    uint8_t pageType;    // 23: page type
    uint32_t address;    // 24: page address
    uint8_t reserved[3]; // 28
};

#pragma pack(pop)

static_assert(sizeof(HX_SAS_CONFIG_PAGE_HEAD) == HX_CONFIG_PAGE_HEAD, "configuration-page request head");
static_assert(offsetof(HX_SAS_CONFIG_PAGE_HEAD, extLength) == 4, "extended length");
static_assert(offsetof(HX_SAS_CONFIG_PAGE_HEAD, version) == 20, "page version");
static_assert(offsetof(HX_SAS_CONFIG_PAGE_HEAD, address) == 24, "page address");

// Page fields (offsets within the page).
enum : uint32_t {
    // Manufacturing page 0: 76 bytes.
    HX_MFG0_SIZE = 76,
    HX_MFG0_ASSEMBLY = 44, // 16 characters
    HX_MFG0_TRACER = 60,   // 16 characters
    HX_MFG0_TEXT = 16,
    // Manufacturing page 1: the 4-byte header and the VPD area.
    HX_MFG1_VPD = 4,
    HX_MFG1_VPD_SIZE = 256,
    HX_MFG1_SIZE = HX_MFG1_VPD + HX_MFG1_VPD_SIZE,
    // Manufacturing page 5: a 16-byte head, then one entry per PHY.
    HX_MFG5_NUM_PHYS = 4,
    HX_MFG5_PHYS = 16,
    HX_MFG5_PHY_SIZE = 16,
    HX_MFG5_WWID = 0,        // u64 within an entry, low word first
    HX_MFG5_DEVICE_NAME = 8, // u64 within an entry
    // SAS IO unit page 0 and PCIe IO unit page 0: NumPhys, then 20-byte entries.
    HX_IOUNIT0_NUM_PHYS = 12,
    HX_IOUNIT0_PHYS = 16,
    HX_IOUNIT0_PHY_SIZE = 20,
    HX_IOUNIT0_LINK_RATE = 3, // within an entry
    // SAS IO unit page 1: NumPhys, then 12-byte entries.
    HX_IOUNIT1_NUM_PHYS = 16,
    HX_IOUNIT1_REPORT_MISSING_DELAY = 18,
    HX_IOUNIT1_IO_MISSING_DELAY = 19,
    HX_IOUNIT1_PHYS = 20,
    HX_IOUNIT1_PHY_SIZE = 12,
    HX_IOUNIT1_PORT = 0,            // within an entry
    HX_IOUNIT1_PHY_FLAGS = 2,       // within an entry
    HX_IOUNIT1_MAX_MIN_RATE = 3,    // within an entry
    HX_IOUNIT1_PHY_DISABLED = 0x08, // PHY flags
    // SAS PHY page 1: the four error counters.
    HX_PHY1_SIZE = 28,
    HX_PHY1_INVALID_DWORD = 12,
    HX_PHY1_RUNNING_DISPARITY = 16,
    HX_PHY1_LOSS_DWORD_SYNC = 20,
    HX_PHY1_RESET_PROBLEM = 24,
    // BIOS page 2: 112 bytes.
    HX_BIOS2_SIZE = 112,
    HX_BIOS2_BOOT_FORM = 28,
    HX_BIOS2_BOOT_DEVICE = 32, // u64: SAS address or enclosure logical id
    HX_BIOS2_BOOT_SLOT = 48,   // u16
    HX_BIOS2_ALT_FORM = 56,
    HX_BIOS2_ALT_DEVICE = 60,
    HX_BIOS2_ALT_SLOT = 76,
    // IOC page 8: 24 bytes; Flags bits 1 to 3 are the device-mapping mode.
    HX_IOC8_SIZE = 24,
    HX_IOC8_FLAGS = 12,
};

// Boot device forms of BIOS page 2.
enum : uint8_t {
    HX_BOOT_FORM_NONE = 0,
    HX_BOOT_FORM_SAS_ADDRESS = 5,
    HX_BOOT_FORM_ENCLOSURE_SLOT = 6,
};
