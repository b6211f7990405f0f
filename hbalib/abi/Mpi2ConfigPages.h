// MPI2 configuration pages that the HBA libraries read and the simulated
// adapter builds. Little-endian, fixed-width, sizes and key offsets checked.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hbalib/abi/Mpi2Frames.h"

#pragma pack(push, 4)

// Page address forms.
enum : uint32_t {
    // A page address carries its form in the top four bits and a handle in the low sixteen: form
    // 0x20000000 with handle 0x0009 gives 0x20000009, and the two masks below split it again.
    MPI2_SAS_DEVICE_PGAD_FORM_GET_NEXT_HANDLE = 0x00000000,
    MPI2_SAS_DEVICE_PGAD_FORM_HANDLE = 0x20000000,
    // Form values belong to a page type: the handle form is 0x10000000 for enclosures but
    // 0x20000000 for SAS devices, so the two cannot be swapped.
    MPI2_SAS_ENCLOS_PGAD_FORM_HANDLE = 0x10000000,
    MPI2_PGAD_FORM_MASK = 0xF0000000,
    MPI2_PGAD_HANDLE_MASK = 0x0000FFFF,
};

// DeviceInfo bits of SAS Device Page 0.
enum : uint32_t {
    // The low three bits hold a number, not flags, so mask first and then compare with a type such
    // as END_DEVICE.
    MPI2_SAS_DEVICE_INFO_MASK_DEVICE_TYPE = 0x00000007,
    MPI2_SAS_DEVICE_INFO_END_DEVICE = 0x00000001,
    MPI2_SAS_DEVICE_INFO_SATA_DEVICE = 0x00000080,
    MPI2_SAS_DEVICE_INFO_STP_TARGET = 0x00000200,
    MPI2_SAS_DEVICE_INFO_SSP_TARGET = 0x00000400,
    MPI2_SAS_DEVICE_INFO_ATAPI_DEVICE = 0x00002000,
    MPI2_SAS_DEVICE_INFO_SEP = 0x00004000,
    // Union of the five bits above: 0x80 + 0x200 + 0x400 + 0x2000 + 0x4000 = 0x6680. A non-zero
    // AND means that at least one of them is set.
    MPI2_SAS_DEVICE_INFO_TARGETS = 0x00006680,
    // Applies to DeviceInfo of the PCIe page, whose type field is four bits wide. NVMe is the
    // value 3 within it, so compare for equality after masking; a plain AND with 3 would also
    // match types 1 and 2.
    MPI26_PCIE_DEVINFO_MASK_DEVICE_TYPE = 0x0000000F,
    MPI26_PCIE_DEVINFO_NVME = 0x00000003,
};
enum : uint8_t { MPI2_SAS_DEVICE0_ASTATUS_DEVICE_BLOCKED = 0x07 };

// SAS Device Page 0 (56 bytes).
typedef struct _MPI2_CONFIG_PAGE_SAS_DEV_0 {
    // The extended header takes 8 bytes; with the two 16-bit fields after it, the address starts
    // at offset 12, as asserted below.
    MPI2_CONFIG_EXTENDED_PAGE_HEADER Header;
    uint16_t Slot;
    uint16_t EnclosureHandle;
    // The 64-bit address is split with the low half first. Widen the high half before shifting it
    // by 32: high 1 and low 2 give 0x0000000100000002.
    uint32_t SASAddressLow;
    uint32_t SASAddressHigh;
    uint16_t ParentDevHandle;
    uint8_t PhyNum;
    uint8_t AccessStatus;
    uint16_t DevHandle;
    uint8_t AttachedPhyIdentifier;
    uint8_t ZoneGroup;
    uint32_t DeviceInfo;
    uint16_t Flags;
    uint8_t PhysicalPort;
    uint8_t MaxPortConnections;
    uint32_t DeviceNameLow;
    uint32_t DeviceNameHigh;
    uint8_t PortGroups;
    uint8_t DmaGroup;
    uint8_t ControlGroup;
    uint8_t EnclosureLevel;
    uint8_t ConnectorName[4];
    uint32_t Reserved4;
} MPI2_CONFIG_PAGE_SAS_DEV_0;

// SAS Enclosure Page 0 (40 bytes).
typedef struct _MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0 {
    MPI2_CONFIG_EXTENDED_PAGE_HEADER Header;
    uint32_t Reserved1;
    uint32_t EnclosureLogicalIDLow;
    uint32_t EnclosureLogicalIDHigh;
    uint16_t Flags; // bits 0..3: management type
    uint16_t EnclosureHandle;
    uint16_t NumSlots;
    uint16_t StartSlot;
    uint8_t ChassisSlot;
    uint8_t EnclosureLevel;
    uint16_t SEPDevHandle;
    uint32_t Reserved3;
    uint32_t Reserved4;
} MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0;

enum : uint16_t {
    // The management type is a number in the low four bits, so mask before comparing: flags 0x0014
    // give 4, an SES enclosure.
    MPI2_SAS_ENCLS0_FLAGS_MNG_MASK = 0x000F,
    MPI2_SAS_ENCLS0_FLAGS_MNG_UNKNOWN = 0,
    MPI2_SAS_ENCLS0_FLAGS_MNG_IOC_SES = 1,
    MPI2_SAS_ENCLS0_FLAGS_MNG_IOC_SGPIO = 2,
    MPI2_SAS_ENCLS0_FLAGS_MNG_SES_ENCLOSURE = 4,
};

// PCIe Device Page 0 (56 bytes).
typedef struct _MPI26_CONFIG_PAGE_PCIEDEV_0 {
    // Field offsets match SAS Device Page 0 up to and including DevHandle at 24. DeviceInfo is
    // also at 28 in both, but its bits mean different things, so the page type must be known
    // before it is decoded.
    MPI2_CONFIG_EXTENDED_PAGE_HEADER Header;
    uint16_t Slot;
    uint16_t EnclosureHandle;
    uint32_t WWIDLow;
    uint32_t WWIDHigh;
    uint16_t ParentDevHandle;
    uint8_t PortNum;
    uint8_t AccessStatus;
    uint16_t DevHandle;
    uint8_t PhysicalPort;
    uint8_t Reserved1;
    uint32_t DeviceInfo;
    // Four bytes wide here but two in the SAS device page, so the fields from this point on do not
    // line up between the two structures.
    uint32_t Flags;
    uint8_t SupportedLinkRates;
    uint8_t MaxPortWidth;
    uint8_t NegotiatedPortWidth;
    uint8_t NegotiatedLinkRate;
    uint8_t EnclosureLevel;
    uint8_t Reserved2;
    uint16_t Reserved3;
    uint8_t ConnectorName[4];
    uint32_t Reserved4;
    uint32_t Reserved5;
} MPI26_CONFIG_PAGE_PCIEDEV_0;

// One PHY of SAS IO Unit Page 0 (20 bytes).
typedef struct _MPI2_SAS_IO_UNIT0_PHY_DATA {
    uint8_t Port;
    uint8_t PortFlags;
    uint8_t PhyFlags; // bit 3: PHY disabled
    uint8_t NegotiatedLinkRate;
    uint32_t ControllerPhyDeviceInfo;
    uint16_t AttachedDevHandle;
    uint16_t ControllerDevHandle;
    uint32_t DiscoveryStatus;
    uint32_t Reserved;
} MPI2_SAS_IO_UNIT0_PHY_DATA;

// SAS IO Unit Page 0: 16-byte head, then NumPhys PHY entries.
typedef struct _MPI2_CONFIG_PAGE_SASIOUNIT_0 {
    MPI2_CONFIG_EXTENDED_PAGE_HEADER Header;
    uint32_t Reserved1;
    uint8_t NumPhys;
    uint8_t Reserved2;
    uint16_t Reserved3;
    // Declared with one element but really NumPhys long, so sizeof covers just the first PHY. A
    // page with 8 PHYs needs 16 + 8 * 20 = 176 bytes, and a reader must keep its index below
    // NumPhys and within the bytes it received.
    MPI2_SAS_IO_UNIT0_PHY_DATA PhyData[1];
} MPI2_CONFIG_PAGE_SASIOUNIT_0;

// Tested against PhyFlags of a PHY entry, not the neighbouring PortFlags.
enum : uint8_t { MPI2_SASIOUNIT0_PHYFLAGS_PHY_DISABLED = 0x08 };

// SAS PHY Page 0 (32 bytes).
typedef struct _MPI2_CONFIG_PAGE_SAS_PHY_0 {
    MPI2_CONFIG_EXTENDED_PAGE_HEADER Header;
    uint16_t OwnerDevHandle;
    uint16_t Reserved1;
    uint16_t AttachedDevHandle;
    uint8_t AttachedPhyIdentifier;
    uint8_t Reserved2;
    uint32_t AttachedPhyInfo;
    uint8_t ProgrammedLinkRate;
    uint8_t HwLinkRate;
    uint8_t ChangeCount;
    uint8_t Flags;
    uint32_t PhyInfo;
    uint8_t NegotiatedLinkRate;
    uint8_t Reserved3;
    uint16_t Reserved4;
} MPI2_CONFIG_PAGE_SAS_PHY_0;

// IOC Page 0 (28 bytes).
typedef struct _MPI2_CONFIG_PAGE_IOC_0 {
    // This page starts with the plain 4-byte header, not the 8-byte extended one, which puts
    // VendorID at 12 and DeviceID at 14.
    MPI2_CONFIG_PAGE_HEADER Header;
    uint32_t Reserved1;
    uint32_t Reserved2;
    uint16_t VendorID;
    uint16_t DeviceID;
    uint8_t RevisionID;
    // Fills the rest of the word after RevisionID, so that ClassCode falls on offset 20.
    uint8_t Reserved3[3];
    uint32_t ClassCode;
    uint16_t SubsystemVendorID;
    uint16_t SubsystemID;
} MPI2_CONFIG_PAGE_IOC_0;

#pragma pack(pop)

// These checks stop the build when an edit moves a field, since the structures are laid over raw
// page bytes.
static_assert(sizeof(MPI2_CONFIG_PAGE_SAS_DEV_0) == 56, "SAS device page 0");
static_assert(offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, SASAddressLow) == 12, "SAS device address");
static_assert(offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, DevHandle) == 24, "SAS device handle");
static_assert(offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, DeviceInfo) == 28, "SAS device info");
static_assert(sizeof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0) == 40, "SAS enclosure page 0");
static_assert(offsetof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0, Flags) == 20, "enclosure flags");
static_assert(offsetof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0, SEPDevHandle) == 30, "enclosure SEP handle");
static_assert(sizeof(MPI26_CONFIG_PAGE_PCIEDEV_0) == 56, "PCIe device page 0");
static_assert(offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, DeviceInfo) == 28, "PCIe device info");
static_assert(sizeof(MPI2_SAS_IO_UNIT0_PHY_DATA) == 20, "IO unit PHY data");
// 16 bytes of head plus the single declared 20-byte entry; this is not the size of a full page
// with more PHYs.
static_assert(sizeof(MPI2_CONFIG_PAGE_SASIOUNIT_0) == 36, "SAS IO unit page 0 head and one PHY");
static_assert(offsetof(MPI2_CONFIG_PAGE_SASIOUNIT_0, PhyData) == 16, "SAS IO unit PHY data");
static_assert(sizeof(MPI2_CONFIG_PAGE_SAS_PHY_0) == 32, "SAS PHY page 0");
static_assert(offsetof(MPI2_CONFIG_PAGE_SAS_PHY_0, AttachedDevHandle) == 12, "PHY attached handle");
static_assert(sizeof(MPI2_CONFIG_PAGE_IOC_0) == 28, "IOC page 0");
static_assert(offsetof(MPI2_CONFIG_PAGE_IOC_0, DeviceID) == 14, "IOC page 0 device id");
