// HX_CTLR_PROP: the 64-byte controller properties record (read with
// HX_DCMD_CTRL_GET_PROPERTIES 0x01020100, written back with
// HX_DCMD_CTRL_SET_PROPERTIES 0x01020200). Bytes no field names travel
// unchanged from the read to the write-back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "firmware/records/HxRecordBits.h"

#pragma pack(push, 4)
struct HX_CTLR_PROP {
    uint16_t seqNum;                       // 0x00
    uint16_t predFailPollInterval;         // 0x02 seconds
    uint16_t intThrottleCount;             // 0x04
    uint16_t intThrottleTimeUs;            // 0x06
    uint8_t rebuildRate;                   // 0x08 percent
    uint8_t patrolReadRate;                // 0x09
    uint8_t bgiRate;                       // 0x0A
    uint8_t ccRate;                        // 0x0B
    uint8_t reconRate;                     // 0x0C
    uint8_t cacheFlushInterval;            // 0x0D seconds
    uint8_t spinupDriveCount;              // 0x0E
    uint8_t spinupDelay;                   // 0x0F seconds
    uint8_t clusterEnable;                 // 0x10 nonzero: on
    uint8_t coercionMode;                  // 0x11 1: 128 MB, 2: 1 GB, else none
    uint8_t alarmEnable;                   // 0x12
    uint8_t autoRbldState;                 // 0x13 nonzero: automatic rebuild off
    uint8_t batteryWarningState;           // 0x14 nonzero: warning off
    uint8_t eccBucketSize;                 // 0x15
    uint16_t eccBucketLeakRate;            // 0x16 minutes
    uint8_t restoreHotSpareOnInsert;       // 0x18
    uint8_t exposeEnclDevices;             // 0x19
    uint8_t maintainPdFailHistory;         // 0x1A
    uint8_t disallowHostRequestReordering; // 0x1B
    uint8_t abortCcOnError;                // 0x1C
    uint8_t loadBalanceMode;               // 0x1D 0 automatic, 1 off
    uint8_t disableAutoDetectBackplane;    // 0x1E
    uint8_t snapVDSpace;                   // 0x1F default snapshot space
    uint8_t onOffProperties[5];            // 0x20..0x24, see hxprop bits
    uint8_t reserved25;                    // 0x25
    uint16_t spinDownTime;                 // 0x26 minutes
    uint8_t defaultLdPowerSavePolicy;      // 0x28
    uint8_t disableLdPsInterval;           // 0x29
    uint16_t disableLdPsTime;              // 0x2A
    uint8_t spinupEncDriveCount;           // 0x2C
    uint8_t spinupEncDelay;                // 0x2D
    uint8_t reserved2E;                    // 0x2E
    uint8_t perfMode;                      // 0x2F bits 0-1
    uint8_t perfTunerValues[8];            // 0x30 pairs per mode (mode m at 0x30 + 2m)
    uint16_t hddThermalPollInterval;       // 0x38
    uint16_t ssdThermalPollInterval;       // 0x3A
    uint8_t jbodWriteCache;                // 0x3C
    uint8_t pdDegradedMedia;               // 0x3D bits 0-1 type, 2 action, 4-5 threshold
    uint8_t reserved3E[2];                 // 0x3E
};
#pragma pack(pop)

static_assert(sizeof(HX_CTLR_PROP) == 64, "HX_CTLR_PROP size");
static_assert(offsetof(HX_CTLR_PROP, rebuildRate) == 0x08, "rebuildRate");
static_assert(offsetof(HX_CTLR_PROP, eccBucketLeakRate) == 0x16, "eccBucketLeakRate");
static_assert(offsetof(HX_CTLR_PROP, disableAutoDetectBackplane) == 0x1E, "disableAutoDetectBackplane");
static_assert(offsetof(HX_CTLR_PROP, onOffProperties) == 0x20, "onOffProperties");
static_assert(offsetof(HX_CTLR_PROP, spinDownTime) == 0x26, "spinDownTime");
static_assert(offsetof(HX_CTLR_PROP, defaultLdPowerSavePolicy) == 0x28, "defaultLdPowerSavePolicy");
static_assert(offsetof(HX_CTLR_PROP, disableLdPsTime) == 0x2A, "disableLdPsTime");
static_assert(offsetof(HX_CTLR_PROP, perfMode) == 0x2F, "perfMode");
static_assert(offsetof(HX_CTLR_PROP, perfTunerValues) == 0x30, "perfTunerValues");
static_assert(offsetof(HX_CTLR_PROP, hddThermalPollInterval) == 0x38, "hddThermalPollInterval");
static_assert(offsetof(HX_CTLR_PROP, jbodWriteCache) == 0x3C, "jbodWriteCache");
static_assert(offsetof(HX_CTLR_PROP, pdDegradedMedia) == 0x3D, "pdDegradedMedia");

// Named bits of HX_CTLR_PROP (byte offsets in the record).
namespace hxprop {
using hxrec::Bit;
using hxrec::Bits;
constexpr Bit copyBack{0x20, 0};
constexpr Bit smartCopyBack{0x20, 1};
constexpr Bit prCorrectUncfgdAreas{0x20, 2};
constexpr Bit useFdeOnlyEncrypt{0x20, 3};
constexpr Bit ncq{0x20, 4};
constexpr Bit ssdSmartCopyBack{0x20, 5};
constexpr Bit ssdPatrolRead{0x20, 6};
constexpr Bit enableSpinDownUnconfigured{0x20, 7};
constexpr Bit autoEnhancedImport{0x21, 0};
constexpr Bit onlineCtrlReset{0x21, 2};
constexpr Bit bootWithPinnedCache{0x21, 3};
constexpr Bit disableSpinDownHotSpares{0x21, 4};
constexpr Bit jbod{0x21, 5};
constexpr Bit cacheBypass{0x21, 6};
constexpr Bit useDriveActivityForLocate{0x21, 7};
constexpr Bit preventEnablePi{0x22, 0};
constexpr Bit preventPiImport{0x22, 1};
constexpr Bit useGlobalSparesForEmergency{0x22, 2};
constexpr Bit useUnconfGoodForEmergency{0x22, 3};
constexpr Bit useEmergencySparesForSmartError{0x22, 4};
constexpr Bit forceSgpio{0x22, 5};
constexpr Bit configAutoBalance{0x22, 6};
constexpr Bit failPdOnSmartError{0x22, 7};
constexpr Bit flushWriteVerify{0x23, 0};
constexpr Bit immediateIo{0x23, 1};
constexpr Bit disableLdRestriction{0x23, 3}; // set: the virtual-drive limit is the maximum
constexpr Bit limitMaxRateSata3g{0x23, 5};
constexpr Bit driveActivityLed{0x23, 6};
constexpr Bit disableSesMonitoring{0x23, 7};
constexpr Bit largeIoSupport{0x24, 0};
constexpr Bit largeQd{0x24, 1};
constexpr Bit sesMultiPathCfg{0x24, 2};
constexpr Bit byte36Bit3{0x24, 3};
constexpr Bit enableSnapDump{0x24, 4};
constexpr Bit disableScsiUnmap{0x24, 5};
constexpr Bit firmwareBasedDeviceOrdering{0x24, 6};
constexpr Bits perfMode{0x2F, 0, 2};
constexpr Bits pdDgdDetectionType{0x3D, 0, 2};
constexpr Bit pdDgdCorrectiveAction{0x3D, 2};
constexpr Bits pdDgdErrorThreshold{0x3D, 4, 2};
// The performance tuner pair of mode m (0..7) at these offsets.
constexpr uint32_t kPerfTunerFirst = 0x30;
constexpr uint8_t kPerfModeCount = 8;
} // namespace hxprop
