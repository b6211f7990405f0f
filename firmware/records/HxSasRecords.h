// The SAS side of the controller: connector mux settings (0x07020100 and
// 0x07020200), connectors (0x07030000), PHY connections (0x07010000), PCIe
// lane connections (0x0C010000), the PHY loop-back result (0x01120600) and the
// configuration-page request (0x07040000).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_SAS_MUX_INFO {
    uint8_t count;   // 0x00 muxed connectors
    uint8_t mode[4]; // 0x01 0: the connector has no mux
};

struct HX_SAS_CONNECTOR {
    uint8_t location; // +0
    uint8_t reserved01[3];
    char name[16]; // +4 NUL-terminated when shorter
};

struct HX_SAS_CONNECTORS {
    uint8_t count; // 0x00
    uint8_t reserved01[7];
    HX_SAS_CONNECTOR connectors[8]; // 0x08
};

struct HX_SAS_PHY_CONNECTION {
    uint32_t first;  // +0
    uint32_t second; // +4
    uint8_t reserved08[3];
    uint8_t connectorIndex; // +11, 255: the PHY is disabled
    uint32_t portWord;      // +12 bits 11-16 the SAS port number; byte +14: bit 1 valid, bits 2-7 link speed
};

struct HX_SAS_PHY_CONNECTIONS {
    uint32_t count; // 0x00
    uint32_t reserved04;
    HX_SAS_PHY_CONNECTION phys[24]; // 0x08
};
#pragma pack(pop)

namespace hxsas {
enum : uint32_t {
    kMaxConnectors = 8,
    kMaxPhys = 24,
    kConnectorDisabled = 255,
    // Lane table: u32 count at 0, 16-byte entries from 8, 392 bytes by default.
    kLaneTableSize = 392,
    kLaneEntrySize = 16,
    kLaneEntries = (kLaneTableSize - 8) / kLaneEntrySize,
    // Loop-back result: 72-byte head (u32 size at 0, entry count at byte 69), 24-byte entries.
    kLoopbackHead = 72,
    kLoopbackCount = 69,
    kLoopbackEntry = 24,
    // Configuration-page request: 31-byte header, then the page.
    kPageAccess = 0,
    kPageMpi2 = 1,
    kPageWord4 = 4,
    kPageExtType = 6,
    kPageLength = 21,
    kPageNumber = 22,
    kPageType = 23,
    kPageAddress = 24,
    kPageHighPhy = 28,
    kPageHeader = 31,
    kPhyPageSize = 28,
    kMfgPage8Size = 48,
    kMfgPage8Entry = 20,
    kMfgPage8Count = 24,
};
} // namespace hxsas

static_assert(sizeof(HX_SAS_MUX_INFO) == 5, "HX_SAS_MUX_INFO size");
static_assert(sizeof(HX_SAS_CONNECTOR) == 20, "HX_SAS_CONNECTOR size");
static_assert(sizeof(HX_SAS_CONNECTORS) == 168, "HX_SAS_CONNECTORS size");
static_assert(offsetof(HX_SAS_CONNECTORS, connectors) == 8, "connectors");
static_assert(sizeof(HX_SAS_PHY_CONNECTION) == 16, "HX_SAS_PHY_CONNECTION size");
static_assert(offsetof(HX_SAS_PHY_CONNECTION, connectorIndex) == 11, "connectorIndex");
static_assert(offsetof(HX_SAS_PHY_CONNECTION, portWord) == 12, "portWord");
static_assert(sizeof(HX_SAS_PHY_CONNECTIONS) == 392, "HX_SAS_PHY_CONNECTIONS size");
