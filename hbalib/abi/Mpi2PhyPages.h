// MPI2 configuration pages of the adapter's links that the HBA libraries read
// and the simulated adapter builds: manufacturing page 7 (connectors), SAS PHY
// page 1 (error counters), SAS expander pages 0 and 1, PCIe IO unit pages 0
// and 1. Little-endian, fixed-width, sizes and key offsets checked.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hbalib/abi/Mpi2Frames.h"

#pragma pack(push, 4)

// Page address forms of the SAS expander pages.
enum : uint32_t {
    MPI2_SAS_EXPAND_PGAD_FORM_GET_NEXT_HNDL = 0x00000000,
    MPI2_SAS_EXPAND_PGAD_FORM_HNDL_PHY_NUM = 0x10000000,
    MPI2_SAS_EXPAND_PGAD_FORM_HNDL = 0x20000000,
    MPI2_SAS_EXPAND_PGAD_PHYNUM_SHIFT = 16,
};

// Connector locations of manufacturing page 7.
enum : uint8_t {
    MPI2_MANPAGE7_LOCATION_INTERNAL = 0x02,
    MPI2_MANPAGE7_LOCATION_EXTERNAL = 0x04,
};

// SAS IO unit control operation of the PHY loop-back test.
enum : uint8_t { MPI2_SAS_OP_PHY_LOOPBACK_TEST = 0x83 };

// One connector entry of manufacturing page 7 (28 bytes), one per PHY.
typedef struct _MPI2_MANPAGE7_CONNECTOR_INFO {
    uint32_t Pinout;
    uint8_t Connector[16];
    uint8_t Location;
    uint8_t ReceptacleID;
    uint16_t Slot;
    uint32_t Reserved2;
} MPI2_MANPAGE7_CONNECTOR_INFO;

// Manufacturing page 7: a 36-byte head, then NumPhys connector entries.
typedef struct _MPI2_CONFIG_PAGE_MAN_7 {
    MPI2_CONFIG_PAGE_HEADER Header;
    uint32_t Reserved1;
    uint32_t Reserved2;
    uint32_t Flags;
    uint8_t EnclosureName[16];
    uint8_t NumPhys;
    uint8_t Reserved3;
    uint16_t Reserved4;
    MPI2_MANPAGE7_CONNECTOR_INFO ConnectorInfo[1];
} MPI2_CONFIG_PAGE_MAN_7;

// SAS PHY page 1 (28 bytes): the PHY's error counters.
typedef struct _MPI2_CONFIG_PAGE_SAS_PHY_1 {
    MPI2_CONFIG_EXTENDED_PAGE_HEADER Header;
    uint32_t Reserved1;
    uint32_t InvalidDwordCount;
    uint32_t RunningDisparityErrorCount;
    uint32_t LossDwordSynchCount;
    uint32_t PhyResetProblemCount;
} MPI2_CONFIG_PAGE_SAS_PHY_1;

// SAS expander page 0 (60 bytes).
typedef struct _MPI2_CONFIG_PAGE_EXPANDER_0 {
    MPI2_CONFIG_EXTENDED_PAGE_HEADER Header;
    uint8_t PhysicalPort;
    uint8_t ReportGenLength;
    uint16_t EnclosureHandle;
    uint32_t SASAddressLow;
    uint32_t SASAddressHigh;
    uint32_t DiscoveryStatus;
    uint16_t DevHandle;
    uint16_t ParentDevHandle;
    uint16_t ExpanderChangeCount;
    uint16_t ExpanderRouteIndexes;
    uint8_t NumPhys;
    uint8_t SASLevel;
    uint16_t Flags;
    uint16_t STPBusInactivityTimeLimit;
    uint16_t STPMaxConnectTimeLimit;
    uint16_t STP_SMP_NexusLossTime;
    uint16_t MaxNumRoutedSasAddresses;
    uint32_t ActiveZoneManagerSASAddressLow;
    uint32_t ActiveZoneManagerSASAddressHigh;
    uint16_t ZoneLockInactivityLimit;
    uint16_t Reserved1;
    uint8_t TimeToReducedFunc;
    uint8_t InitialTimeToReducedFunc;
    uint8_t MaxReducedFuncTime;
    uint8_t Reserved2;
} MPI2_CONFIG_PAGE_EXPANDER_0;

// SAS expander page 1 (44 bytes): one PHY of an expander.
typedef struct _MPI2_CONFIG_PAGE_EXPANDER_1 {
    MPI2_CONFIG_EXTENDED_PAGE_HEADER Header;
    uint8_t PhysicalPort;
    uint8_t Reserved1;
    uint16_t Reserved2;
    uint8_t NumPhys;
    uint8_t Phy;
    uint16_t NumTableEntriesProgrammed;
    uint8_t ProgrammedLinkRate;
    uint8_t HwLinkRate;
    uint16_t AttachedDevHandle;
    uint32_t PhyInfo;
    uint32_t AttachedDeviceInfo;
    uint16_t ExpanderDevHandle;
    uint8_t ChangeCount;
    uint8_t NegotiatedLinkRate;
    uint8_t PhyIdentifier;
    uint8_t AttachedPhyIdentifier;
    uint8_t Reserved3;
    uint8_t DiscoveryInfo;
    uint32_t AttachedPhyInfo;
    uint8_t ZoneGroup;
    uint8_t SelfConfigStatus;
    uint16_t Reserved4;
} MPI2_CONFIG_PAGE_EXPANDER_1;

// One PHY of PCIe IO unit page 0 (20 bytes).
typedef struct _MPI26_PCIE_IO_UNIT0_PHY_DATA {
    uint8_t Link;
    uint8_t LinkFlags; // bit 3: the link is disabled
    uint8_t PhyFlags;
    uint8_t NegotiatedLinkRate;
    uint32_t ControllerPhyDeviceInfo;
    uint16_t AttachedDevHandle;
    uint16_t ControllerDevHandle;
    uint32_t EnumerationStatus;
    uint32_t Reserved1;
} MPI26_PCIE_IO_UNIT0_PHY_DATA;

// PCIe IO unit page 0: 16-byte head, then NumPhys PHY entries.
typedef struct _MPI26_CONFIG_PAGE_PIOUNIT_0 {
    MPI2_CONFIG_EXTENDED_PAGE_HEADER Header;
    uint32_t Reserved1;
    uint8_t NumPhys;
    uint8_t InitStatus;
    uint16_t Reserved3;
    MPI26_PCIE_IO_UNIT0_PHY_DATA PhyData[1];
} MPI26_CONFIG_PAGE_PIOUNIT_0;

// One PHY of PCIe IO unit page 1 (12 bytes).
typedef struct _MPI26_PCIE_IO_UNIT1_PHY_DATA {
    uint8_t Link;
    uint8_t LinkFlags;
    uint8_t Reserved1;
    uint8_t MaxMinLinkRate;
    uint32_t ControllerPhyDeviceInfo;
    uint32_t Reserved2;
} MPI26_PCIE_IO_UNIT1_PHY_DATA;

// PCIe IO unit page 1: 20-byte head, then NumPhys PHY entries.
typedef struct _MPI26_CONFIG_PAGE_PIOUNIT_1 {
    MPI2_CONFIG_EXTENDED_PAGE_HEADER Header;
    uint16_t ControlFlags;
    uint16_t Reserved;
    uint16_t AdditionalControlFlags;
    uint16_t NVMeMaxQueueDepth;
    uint8_t NumPhys;
    uint8_t DMDReportPCIe;
    uint16_t Reserved2;
    MPI26_PCIE_IO_UNIT1_PHY_DATA PhyData[1];
} MPI26_CONFIG_PAGE_PIOUNIT_1;

enum : uint8_t { MPI26_PCIEIOUNIT0_LINKFLAGS_LINK_DISABLED = 0x08 };

#pragma pack(pop)

static_assert(sizeof(MPI2_MANPAGE7_CONNECTOR_INFO) == 28, "manufacturing page 7 connector");
static_assert(offsetof(MPI2_MANPAGE7_CONNECTOR_INFO, Location) == 20, "connector location");
static_assert(offsetof(MPI2_CONFIG_PAGE_MAN_7, NumPhys) == 32, "manufacturing page 7 PHY count");
static_assert(offsetof(MPI2_CONFIG_PAGE_MAN_7, ConnectorInfo) == 36, "manufacturing page 7 connectors");
static_assert(sizeof(MPI2_CONFIG_PAGE_MAN_7) == 64, "manufacturing page 7 with one connector");
static_assert(sizeof(MPI2_CONFIG_PAGE_SAS_PHY_1) == 28, "SAS PHY page 1");
static_assert(offsetof(MPI2_CONFIG_PAGE_SAS_PHY_1, InvalidDwordCount) == 12, "invalid dword count");
static_assert(sizeof(MPI2_CONFIG_PAGE_EXPANDER_0) == 60, "SAS expander page 0");
static_assert(offsetof(MPI2_CONFIG_PAGE_EXPANDER_0, SASAddressLow) == 12, "expander address");
static_assert(offsetof(MPI2_CONFIG_PAGE_EXPANDER_0, DevHandle) == 24, "expander handle");
static_assert(offsetof(MPI2_CONFIG_PAGE_EXPANDER_0, NumPhys) == 32, "expander PHY count");
static_assert(sizeof(MPI2_CONFIG_PAGE_EXPANDER_1) == 44, "SAS expander page 1");
static_assert(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, AttachedDevHandle) == 18, "expander PHY attached handle");
static_assert(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, AttachedDeviceInfo) == 24, "expander PHY device info");
static_assert(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, AttachedPhyIdentifier) == 33, "expander attached PHY");
static_assert(sizeof(MPI26_PCIE_IO_UNIT0_PHY_DATA) == 20, "PCIe IO unit PHY data");
static_assert(offsetof(MPI26_CONFIG_PAGE_PIOUNIT_0, PhyData) == 16, "PCIe IO unit page 0 PHYs");
static_assert(sizeof(MPI26_CONFIG_PAGE_PIOUNIT_0) == 36, "PCIe IO unit page 0 with one PHY");
static_assert(sizeof(MPI26_PCIE_IO_UNIT1_PHY_DATA) == 12, "PCIe IO unit page 1 PHY data");
static_assert(offsetof(MPI26_CONFIG_PAGE_PIOUNIT_1, PhyData) == 20, "PCIe IO unit page 1 PHYs");
static_assert(sizeof(MPI26_CONFIG_PAGE_PIOUNIT_1) == 32, "PCIe IO unit page 1 with one PHY");
