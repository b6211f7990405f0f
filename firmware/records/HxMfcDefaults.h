// HX_MFC_DEFAULTS: the 76-byte manufacturing defaults (HX_DCMD_CTRL_MFC_DEFAULTS_GET
// 0x010E0201, written with HX_DCMD_CTRL_MFC_DEFAULTS_SET 0x010E0202). Bytes no
// field names travel unchanged.
#pragma once
#include <cstddef>
#include <cstdint>

#include "firmware/records/HxRecordBits.h"

#pragma pack(push, 4)
struct HX_MFC_DEFAULTS {
    uint64_t sasAddress;                   // 0x00, 0: none
    uint8_t phyPolarity;                   // 0x08
    uint8_t reserved09;                    // 0x09
    uint8_t stripeSize;                    // 0x0A 512 << value
    uint8_t reserved0B;                    // 0x0B
    uint8_t writePolicy;                   // 0x0C 0 WT, 1 WB, 2 adaptive
    uint8_t readPolicy;                    // 0x0D 0 none, 1 ahead, 2 adaptive
    uint8_t cacheWhenBbuBad;               // 0x0E
    uint8_t cachedIo;                      // 0x0F
    uint8_t smartMode;                     // 0x10
    uint8_t reserved11;                    // 0x11
    uint8_t coercionMode;                  // 0x12
    uint8_t zcrConfig;                     // 0x13
    uint8_t dirtyLedShowsDriveActivity;    // 0x14
    uint8_t reserved15;                    // 0x15
    uint8_t spinDownMode;                  // 0x16
    uint8_t reserved17;                    // 0x17
    uint8_t allowMixInEnclosure;           // 0x18
    uint8_t allowSasSataHddMixInVd;        // 0x19
    uint8_t reserved1A;                    // 0x1A
    uint8_t maxChainedEnclosures;          // 0x1B
    uint8_t disableCtrlR;                  // 0x1C
    uint8_t enableQavo;                    // 0x1D
    uint8_t phyPolaritySplit;              // 0x1E
    uint8_t directPdMapping;               // 0x1F
    uint8_t biosEnumerateVds;              // 0x20
    uint8_t restoreHotSpareOnInsertion;    // 0x21
    uint8_t exposeEnclosureDevices;        // 0x22
    uint8_t maintainPdFailHistory;         // 0x23
    uint8_t disablePuncturing;             // 0x24
    uint8_t zeroBasedEnclosureEnumeration; // 0x25
    uint8_t disablePreBootCli;             // 0x26
    uint8_t reserved27;                    // 0x27
    uint8_t ledShowDriveActivity;          // 0x28
    uint8_t reserved29[2];                 // 0x29
    uint8_t enableLedHeader;               // 0x2B
    uint8_t allowSasSataSsdMixInVd;        // 0x2C
    uint8_t allowSsdHddMixInVd;            // 0x2D
    uint8_t delayDuringPost;               // 0x2E
    uint8_t enableCrashDump;               // 0x2F
    uint8_t enableLdBbm;                   // 0x30
    uint8_t unCertifiedHddPolicy;          // 0x31
    uint8_t treatR1eAsR10;                 // 0x32
    uint8_t reserved33[3];                 // 0x33
    uint8_t disableOnlineCtrlReset;        // 0x36
    uint8_t powerSavingOption;             // 0x37 0xFF: disabled
    uint8_t reserved38[8];                 // 0x38
    uint8_t mfcFlags[4];                   // 0x40, see hxmfc bits
    uint8_t cmeDetectTime;                 // 0x44 seconds, 0 means 60
    uint8_t reserved45[7];                 // 0x45
};
#pragma pack(pop)

static_assert(sizeof(HX_MFC_DEFAULTS) == 76, "HX_MFC_DEFAULTS size");
static_assert(offsetof(HX_MFC_DEFAULTS, stripeSize) == 0x0A, "stripeSize");
static_assert(offsetof(HX_MFC_DEFAULTS, writePolicy) == 0x0C, "writePolicy");
static_assert(offsetof(HX_MFC_DEFAULTS, cacheWhenBbuBad) == 0x0E, "cacheWhenBbuBad");
static_assert(offsetof(HX_MFC_DEFAULTS, coercionMode) == 0x12, "coercionMode");
static_assert(offsetof(HX_MFC_DEFAULTS, allowMixInEnclosure) == 0x18, "allowMixInEnclosure");
static_assert(offsetof(HX_MFC_DEFAULTS, biosEnumerateVds) == 0x20, "biosEnumerateVds");
static_assert(offsetof(HX_MFC_DEFAULTS, ledShowDriveActivity) == 0x28, "ledShowDriveActivity");
static_assert(offsetof(HX_MFC_DEFAULTS, enableLedHeader) == 0x2B, "enableLedHeader");
static_assert(offsetof(HX_MFC_DEFAULTS, treatR1eAsR10) == 0x32, "treatR1eAsR10");
static_assert(offsetof(HX_MFC_DEFAULTS, disableOnlineCtrlReset) == 0x36, "disableOnlineCtrlReset");
static_assert(offsetof(HX_MFC_DEFAULTS, powerSavingOption) == 0x37, "powerSavingOption");
static_assert(offsetof(HX_MFC_DEFAULTS, mfcFlags) == 0x40, "mfcFlags");
static_assert(offsetof(HX_MFC_DEFAULTS, cmeDetectTime) == 0x44, "cmeDetectTime");

namespace hxmfc {
using hxrec::Bit;
using hxrec::Bits;
constexpr Bit serialLogInFlash{0x40, 0};
constexpr Bit autoEnhancedImport{0x40, 1};
constexpr Bits breakMirrorRaidSupport{0x40, 2, 2};
constexpr Bit disableJoinMirror{0x40, 4};
constexpr Bit enableShieldState{0x40, 7};
constexpr Bit disableHii{0x41, 5};
constexpr Bit disable512eEmulation{0x42, 2};
} // namespace hxmfc
