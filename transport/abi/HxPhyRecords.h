// The link records the HBA libraries fill in the RAID firmware's formats: the
// PHY connection block (0x07010000), the PCIe lane connections (0x0C010000),
// the connectors (0x07030000) and the PHY loop-back result (0x01120600), and
// the topology buffer of QV_GET_TOPOLOGY_INFO with its records. Every field
// has a fixed width so that the 32-bit and 64-bit builds agree byte for byte.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t {
    HX_LINK_MAX_PHYS = 24,    // entries of the PHY, lane and loop-back blocks
    HX_LINK_BLOCK_SIZE = 392, // PHY connection block and lane connections
    HX_CONNECTORS_SIZE = 168, // HX_SAS_CONNECTORS
    HX_MAX_CONNECTORS = 8,    // connector slots (receptacles 1..8)
    HX_LOOPBACK_HEAD = 72,    // loop-back result: head, then 24-byte entries
    HX_TOPOLOGY_HEADER_SIZE = 200,
    HX_TOPOLOGY_END_DEVICE_SIZE = 44,
    HX_TOPOLOGY_EXPANDER_HEAD = 16, // then 8 bytes per expander PHY
    HX_TOPOLOGY_MAX_PATHS = 2,
};

// Flag bits of a PHY connection entry (byte 12: type in bits 0..2; byte 13).
enum : uint8_t {
    HX_PHY_CONN_TYPE_MASK = 0x07,
    HX_PHY_CONN_SATA_DEVICE = 0x08,
    HX_PHY_CONN_SMP_INITIATOR = 0x10,
    HX_PHY_CONN_STP_INITIATOR = 0x20,
    HX_PHY_CONN_SSP_INITIATOR = 0x40,
    HX_PHY_CONN_SMP_TARGET = 0x80,
    HX_PHY_CONN_STP_TARGET = 0x01, // byte 13
    HX_PHY_CONN_SSP_TARGET = 0x02, // byte 13
};

// Record types of the topology buffer.
enum : uint8_t {
    HX_TOPO_NONE = 0,
    HX_TOPO_ADAPTER = 1,
    HX_TOPO_EDGE_EXPANDER = 2,
    HX_TOPO_FANOUT_EXPANDER = 3,
    HX_TOPO_END_DEVICE = 4,
};

#pragma pack(push, 4)

// One PHY of the PHY connection block.
struct HX_PHY_CONNECTION {
    uint64_t sasAddress;   // 0: attached device
    uint8_t attachedPhy;   // 8
    uint8_t reserved9[3];  // 9
    uint8_t typeFlags;     // 12: bits 0..2 device type, then the HX_PHY_CONN_* bits
    uint8_t targetFlags;   // 13: STP and SSP target
    uint8_t reserved14[2]; // 14
};

struct HX_PHY_CONNECTION_BLOCK {
    uint32_t numPhys;                         // 0
    uint32_t reserved4;                       // 4: not written
    HX_PHY_CONNECTION phys[HX_LINK_MAX_PHYS]; // 8
};

// One PHY of HX_PCIE_LANE_CONNECTIONS.
struct HX_PCIE_LANE_CONNECTION {
    uint64_t wwid;      // 0: attached device, 0 when unknown
    uint16_t word8;     // 8: 0xFFFF
    uint8_t reserved10; // 10
    uint8_t byte11;     // 11: 0xFF
    uint8_t byte12;     // 12: 7
    uint8_t link;       // 13: bits 1..6 the link, bit 7 enabled
    uint8_t speedMask;  // 14: 1, 2, 4 or 8
    uint8_t reserved15; // 15
};

struct HX_PCIE_LANE_CONNECTIONS {
    uint32_t numPhys;                               // 0
    uint32_t reserved4;                             // 4
    HX_PCIE_LANE_CONNECTION phys[HX_LINK_MAX_PHYS]; // 8
};

// One connector of the HBA form of HX_SAS_CONNECTORS.
struct HX_HBA_CONNECTOR {
    uint8_t location;     // 0: 2 internal, 3 external, 0 other
    uint8_t phyMask;      // 1: bit p for PHY p (0..7)
    uint8_t reserved2[2]; // 2
    char name[16];        // 4
};

struct HX_HBA_CONNECTORS {
    uint32_t count;                                 // 0
    uint32_t reserved4;                             // 4
    HX_HBA_CONNECTOR connectors[HX_MAX_CONNECTORS]; // 8
};

// One PHY of the loop-back result.
struct HX_LOOPBACK_PHY {
    uint8_t disabled;              // 0: bit 0
    uint8_t result;                // 1: 0 passed, 1 disabled, 2 rate, 4 errors, 6 log not cleared
    uint16_t linkRate;             // 2: MPI2 code, 0xB = 12 Gb/s
    uint32_t invalidDwordCount;    // 4
    uint32_t disparityErrorCount;  // 8
    uint32_t lossDwordSynchCount;  // 12
    uint32_t phyResetProblemCount; // 16
    uint32_t reserved20;           // 20
};

struct HX_LOOPBACK_RESULT {
    uint8_t reserved0[68];                  // 0
    uint8_t result;                         // 68: overall
    uint8_t numPhys;                        // 69
    uint8_t reserved70[2];                  // 70
    HX_LOOPBACK_PHY phys[HX_LINK_MAX_PHYS]; // 72
};

// Topology buffer: the adapter's header, then expander and end-device records
// linked by byte offsets from the start of the buffer.
struct HX_TOPO_ADAPTER_PHY {
    uint8_t attachedPhy;  // 0
    uint8_t attachedType; // 1: HX_TOPO_*
    uint16_t offset;      // 2: the attached record
    uint8_t reserved4[4]; // 4
};

struct HX_TOPO_HEADER {
    uint8_t type;                               // 0: HX_TOPO_ADAPTER
    uint8_t reserved1;                          // 1
    uint16_t totalLength;                       // 2
    uint8_t reserved4[3];                       // 4
    uint8_t numPhys;                            // 7
    HX_TOPO_ADAPTER_PHY phys[HX_LINK_MAX_PHYS]; // 8
};

struct HX_TOPO_EXPANDER_PHY {
    uint8_t attachedType; // 0: HX_TOPO_*
    uint8_t attachedPhy;  // 1
    uint8_t reserved2[2]; // 2
    uint16_t offset;      // 4
    uint8_t reserved6[2]; // 6
};

// An expander record: this head, then numPhys HX_TOPO_EXPANDER_PHY.
struct HX_TOPO_EXPANDER {
    uint8_t type;         // 0
    uint8_t numPhys;      // 1
    uint8_t reserved2[2]; // 2
    uint8_t protocol;     // 4
    uint8_t reserved5[3]; // 5
    uint64_t sasAddress;  // 8
};

struct HX_TOPO_PATH {
    uint64_t sasAddress;  // 0
    uint8_t reserved8[8]; // 8
};

struct HX_TOPO_END_DEVICE_RECORD {
    uint8_t type;                              // 0: HX_TOPO_END_DEVICE
    uint8_t numPaths;                          // 1
    uint16_t deviceId;                         // 2: 0xFFFF when not in the drive list
    uint8_t protocol;                          // 4
    uint8_t reserved5[7];                      // 5
    HX_TOPO_PATH paths[HX_TOPOLOGY_MAX_PATHS]; // 12
};

#pragma pack(pop)

static_assert(sizeof(HX_PHY_CONNECTION) == 16, "PHY connection entry");
static_assert(offsetof(HX_PHY_CONNECTION, typeFlags) == 12, "PHY connection flags");
static_assert(sizeof(HX_PHY_CONNECTION_BLOCK) == HX_LINK_BLOCK_SIZE, "PHY connection block");
static_assert(sizeof(HX_PCIE_LANE_CONNECTION) == 16, "lane entry");
static_assert(offsetof(HX_PCIE_LANE_CONNECTION, link) == 13, "lane link");
static_assert(offsetof(HX_PCIE_LANE_CONNECTION, speedMask) == 14, "lane speed");
static_assert(sizeof(HX_PCIE_LANE_CONNECTIONS) == HX_LINK_BLOCK_SIZE, "lane connections");
static_assert(sizeof(HX_HBA_CONNECTOR) == 20, "connector");
static_assert(sizeof(HX_HBA_CONNECTORS) == HX_CONNECTORS_SIZE, "connectors");
static_assert(sizeof(HX_LOOPBACK_PHY) == 24, "loop-back entry");
static_assert(offsetof(HX_LOOPBACK_RESULT, result) == 68, "loop-back result");
static_assert(offsetof(HX_LOOPBACK_RESULT, phys) == HX_LOOPBACK_HEAD, "loop-back entries");
static_assert(sizeof(HX_TOPO_HEADER) == HX_TOPOLOGY_HEADER_SIZE, "topology header");
static_assert(sizeof(HX_TOPO_EXPANDER) == HX_TOPOLOGY_EXPANDER_HEAD, "expander record head");
static_assert(sizeof(HX_TOPO_EXPANDER_PHY) == 8, "expander PHY");
static_assert(offsetof(HX_TOPO_EXPANDER_PHY, offset) == 4, "expander PHY offset");
static_assert(offsetof(HX_TOPO_END_DEVICE_RECORD, paths) == 12, "end-device paths");
static_assert(sizeof(HX_TOPO_END_DEVICE_RECORD) == HX_TOPOLOGY_END_DEVICE_SIZE, "end-device record");
