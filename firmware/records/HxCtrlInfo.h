// HX_CTRL_INFO: the 2384-byte controller information record (HX_DCMD_CTRL_GET_INFO
// 0x01010000; the HBA libraries fill the same layout for QV_GET_CTRL_INFO).
// Little-endian; texts end at the first NUL or at the end of their field.
// The flag bytes are named by group; each flag's byte and bit is in the list
// HX_CTRL_INFO_FLAGS below, which the tool's accessors and the simulator's
// encoder both use.
#pragma once
#include <cstddef>
#include <cstdint>

#include "firmware/records/HxCtlrProp.h"
#include "firmware/records/HxFlashComponent.h"
#include "firmware/records/HxRecordBits.h"

#pragma pack(push, 4)
struct HX_CTRL_INFO_PCI {
    uint16_t vendorId;     // 0x000
    uint16_t deviceId;     // 0x002
    uint16_t subVendorId;  // 0x004
    uint16_t subDeviceId;  // 0x006
    uint8_t reserved08[2]; // 0x008
    char chipRevision[2];  // 0x00A, no terminator inside the field
    uint8_t reserved0C[20];
};

struct HX_CTRL_INFO_HOST_INTERFACE {
    uint8_t flags; // 0x020, see hxinfo::hostInterface_*
    uint8_t reserved21;
    uint8_t pcieLinkRate; // 0x022: 1 2.5 GT/s, 2 5 GT/s, 3 8 GT/s
    uint8_t reserved23[4];
    uint8_t portCount; // 0x027
    uint8_t reserved28[64];
};

struct HX_CTRL_INFO_DEVICE_INTERFACE {
    uint8_t flags; // 0x068, see hxinfo::deviceInterface_*
    uint8_t reserved69[6];
    uint8_t portCount; // 0x06F
    uint8_t reserved70[64];
    uint32_t imageCheckWord; // 0x0B0: the signature word of the running image
};

struct HX_CTRL_INFO {
    HX_CTRL_INFO_PCI pci;                          // 0x000
    HX_CTRL_INFO_HOST_INTERFACE hostInterface;     // 0x020
    HX_CTRL_INFO_DEVICE_INTERFACE deviceInterface; // 0x068
    uint32_t imageComponentCount;                  // 0x0B4
    HX_FLASH_COMPONENT imageComponent[8];          // 0x0B8
    uint32_t pendingImageComponentCount;           // 0x2F8
    HX_FLASH_COMPONENT pendingImageComponent[8];   // 0x2FC
    uint8_t maxArms;                               // 0x53C
    uint8_t maxSpans;                              // 0x53D
    uint8_t maxArrays;                             // 0x53E
    uint8_t maxLds;                                // 0x53F
    char productName[80];                          // 0x540
    char serialNo[32];                             // 0x590
    uint8_t hwPresent[4];                          // 0x5B0
    uint32_t currentFwTime;                        // 0x5B4 seconds since 2000-01-01
    uint16_t maxCmds;                              // 0x5B8
    uint16_t maxSgeCount;                          // 0x5BA
    uint32_t maxDataTransferSize;                  // 0x5BC sectors
    uint16_t ldPresentCount;                       // 0x5C0
    uint16_t ldDegradedCount;                      // 0x5C2
    uint16_t ldOfflineCount;                       // 0x5C4
    uint8_t reserved5C6[2];                        // 0x5C6
    uint16_t pdPresentCount;                       // 0x5C8
    uint16_t pdPredictiveFailureCount;             // 0x5CA
    uint16_t pdFailedCount;                        // 0x5CC
    uint16_t nvramSize;                            // 0x5CE KB
    uint16_t memorySize;                           // 0x5D0 MB
    uint16_t flashSize;                            // 0x5D2 MB
    uint16_t memCorrectableErrorCount;             // 0x5D4
    uint16_t memUnCorrectableErrorCount;           // 0x5D6
    uint8_t clusterPermitted;                      // 0x5D8
    uint8_t clusterActive;                         // 0x5D9
    uint16_t maxStripsPerIo;                       // 0x5DA
    uint8_t raidLevels[4];                         // 0x5DC
    uint8_t adapterOperations[4];                  // 0x5E0
    uint8_t ldOperations[4];                       // 0x5E4
    uint8_t minStripSize;                          // 0x5E8 512 << value
    uint8_t maxStripSize;                          // 0x5E9
    uint8_t reserved5EA[2];                        // 0x5EA
    uint8_t pdOperations[4];                       // 0x5EC
    uint8_t pdMixSupport[4];                       // 0x5F0
    uint16_t eccBucketCount;                       // 0x5F4
    uint8_t reserved5F6[2];                        // 0x5F6
    uint8_t ctrlStatus[4];                         // 0x5F8
    uint16_t appLevelRequired;                     // 0x5FC
    uint16_t fwLevel;                              // 0x5FE
    HX_CTLR_PROP properties;                       // 0x600
    char packageVersion[96];                       // 0x640
    uint8_t reserved6A0[192];                      // 0x6A0
    uint16_t raidLevelDriveCounts[10];             // 0x760 bits 0-3 min, 4-15 max
    uint8_t reserved774[18];                       // 0x774
    uint16_t ddfSize;                              // 0x786
    uint8_t maxLdsPerArray;                        // 0x788 0 means 16
    uint8_t partitionsInDdf;                       // 0x789
    uint8_t lockKeyBinding;                        // 0x78A
    uint8_t reserved78B[5];                        // 0x78B
    uint16_t maxConfigurableCindrelSize;           // 0x790 GB
    uint16_t currentSscSize;                       // 0x792 GB
    uint8_t reserved794[14];                       // 0x794
    uint16_t currentFwCacheSize;                   // 0x7A2 MB
    uint8_t adapterOperations2[4];                 // 0x7A4
    uint8_t reserved7A8[32];                       // 0x7A8
    uint8_t maxDirectAttachedSpinupPerMinute;      // 0x7C8
    uint8_t rocTemperature;                        // 0x7C9
    uint8_t ctrlTemperature;                       // 0x7CA
    uint8_t reserved7CB;                           // 0x7CB
    uint16_t maxConfigurablePds;                   // 0x7CC 0 means 16
    uint8_t maxTransportableDgs;                   // 0x7CE
    uint8_t reserved7CF;                           // 0x7CF
    uint8_t cluster[4];                            // 0x7D0
    uint8_t clusterId[16];                         // 0x7D4
    uint8_t reserved7E4;                           // 0x7E4
    uint8_t numVFsEnabled;                         // 0x7E5
    uint8_t reserved7E6[2];                        // 0x7E6
    uint8_t adapterOperations3[4];                 // 0x7E8
    uint8_t reserved7EC[4];                        // 0x7EC
    char cpldVersion[12];                          // 0x7F0
    uint8_t adapterOperations4[4];                 // 0x7FC
    uint8_t reserved800[72];                       // 0x800
    uint8_t adapterOperations5[4];                 // 0x848
    uint8_t reserved84C[257];                      // 0x84C
    uint8_t ctrlShutdownRequired;                  // 0x94D bit 0
    uint8_t secureBootKeySlotsRemaining;           // 0x94E
    uint8_t secureBoot;                            // 0x94F
};
#pragma pack(pop)

static_assert(sizeof(HX_CTRL_INFO) == 2384, "HX_CTRL_INFO size");
static_assert(offsetof(HX_CTRL_INFO, pci.chipRevision) == 0x00A, "chipRevision");
static_assert(offsetof(HX_CTRL_INFO, hostInterface.pcieLinkRate) == 0x022, "pcieLinkRate");
static_assert(offsetof(HX_CTRL_INFO, hostInterface.portCount) == 0x027, "host portCount");
static_assert(offsetof(HX_CTRL_INFO, deviceInterface.portCount) == 0x06F, "device portCount");
static_assert(offsetof(HX_CTRL_INFO, imageComponentCount) == 0x0B4, "imageComponentCount");
static_assert(offsetof(HX_CTRL_INFO, imageComponent) == 0x0B8, "imageComponent");
static_assert(offsetof(HX_CTRL_INFO, pendingImageComponentCount) == 0x2F8, "pendingImageComponentCount");
static_assert(offsetof(HX_CTRL_INFO, pendingImageComponent) == 0x2FC, "pendingImageComponent");
static_assert(offsetof(HX_CTRL_INFO, maxArms) == 0x53C, "maxArms");
static_assert(offsetof(HX_CTRL_INFO, productName) == 0x540, "productName");
static_assert(offsetof(HX_CTRL_INFO, serialNo) == 0x590, "serialNo");
static_assert(offsetof(HX_CTRL_INFO, hwPresent) == 0x5B0, "hwPresent");
static_assert(offsetof(HX_CTRL_INFO, currentFwTime) == 0x5B4, "currentFwTime");
static_assert(offsetof(HX_CTRL_INFO, maxDataTransferSize) == 0x5BC, "maxDataTransferSize");
static_assert(offsetof(HX_CTRL_INFO, ldPresentCount) == 0x5C0, "ldPresentCount");
static_assert(offsetof(HX_CTRL_INFO, pdPresentCount) == 0x5C8, "pdPresentCount");
static_assert(offsetof(HX_CTRL_INFO, pdFailedCount) == 0x5CC, "pdFailedCount");
static_assert(offsetof(HX_CTRL_INFO, nvramSize) == 0x5CE, "nvramSize");
static_assert(offsetof(HX_CTRL_INFO, memUnCorrectableErrorCount) == 0x5D6, "memUnCorrectableErrorCount");
static_assert(offsetof(HX_CTRL_INFO, clusterPermitted) == 0x5D8, "clusterPermitted");
static_assert(offsetof(HX_CTRL_INFO, raidLevels) == 0x5DC, "raidLevels");
static_assert(offsetof(HX_CTRL_INFO, adapterOperations) == 0x5E0, "adapterOperations");
static_assert(offsetof(HX_CTRL_INFO, minStripSize) == 0x5E8, "minStripSize");
static_assert(offsetof(HX_CTRL_INFO, pdOperations) == 0x5EC, "pdOperations");
static_assert(offsetof(HX_CTRL_INFO, eccBucketCount) == 0x5F4, "eccBucketCount");
static_assert(offsetof(HX_CTRL_INFO, ctrlStatus) == 0x5F8, "ctrlStatus");
static_assert(offsetof(HX_CTRL_INFO, appLevelRequired) == 0x5FC, "appLevelRequired");
static_assert(offsetof(HX_CTRL_INFO, properties) == 0x600, "properties");
static_assert(offsetof(HX_CTRL_INFO, packageVersion) == 0x640, "packageVersion");
static_assert(offsetof(HX_CTRL_INFO, raidLevelDriveCounts) == 0x760, "raidLevelDriveCounts");
static_assert(offsetof(HX_CTRL_INFO, ddfSize) == 0x786, "ddfSize");
static_assert(offsetof(HX_CTRL_INFO, maxLdsPerArray) == 0x788, "maxLdsPerArray");
static_assert(offsetof(HX_CTRL_INFO, lockKeyBinding) == 0x78A, "lockKeyBinding");
static_assert(offsetof(HX_CTRL_INFO, maxConfigurableCindrelSize) == 0x790, "maxConfigurableCindrelSize");
static_assert(offsetof(HX_CTRL_INFO, currentFwCacheSize) == 0x7A2, "currentFwCacheSize");
static_assert(offsetof(HX_CTRL_INFO, adapterOperations2) == 0x7A4, "adapterOperations2");
static_assert(offsetof(HX_CTRL_INFO, maxDirectAttachedSpinupPerMinute) == 0x7C8, "maxDirectAttachedSpinup");
static_assert(offsetof(HX_CTRL_INFO, maxConfigurablePds) == 0x7CC, "maxConfigurablePds");
static_assert(offsetof(HX_CTRL_INFO, maxTransportableDgs) == 0x7CE, "maxTransportableDgs");
static_assert(offsetof(HX_CTRL_INFO, cluster) == 0x7D0, "cluster");
static_assert(offsetof(HX_CTRL_INFO, clusterId) == 0x7D4, "clusterId");
static_assert(offsetof(HX_CTRL_INFO, numVFsEnabled) == 0x7E5, "numVFsEnabled");
static_assert(offsetof(HX_CTRL_INFO, adapterOperations3) == 0x7E8, "adapterOperations3");
static_assert(offsetof(HX_CTRL_INFO, cpldVersion) == 0x7F0, "cpldVersion");
static_assert(offsetof(HX_CTRL_INFO, deviceInterface.imageCheckWord) == 0x0B0, "imageCheckWord");
static_assert(offsetof(HX_CTRL_INFO, adapterOperations4) == 0x7FC, "adapterOperations4");
static_assert(offsetof(HX_CTRL_INFO, adapterOperations5) == 0x848, "adapterOperations5");
static_assert(offsetof(HX_CTRL_INFO, ctrlShutdownRequired) == 0x94D, "ctrlShutdownRequired");
static_assert(offsetof(HX_CTRL_INFO, secureBoot) == 0x94F, "secureBoot");

// Every one-bit flag of the record: X(group, name, byte, bit). The name of a
// flag is "group.name"; the tool's constant is hxinfo::group_name.
#define HX_CTRL_INFO_FLAGS(X)                                                                                \
    X(hostInterface, pcix, 0x020, 0)                                                                         \
    X(hostInterface, pcie, 0x020, 1)                                                                         \
    X(hostInterface, iscsi, 0x020, 2)                                                                        \
    X(hostInterface, sas3g, 0x020, 3)                                                                        \
    X(deviceInterface, spi, 0x068, 0)                                                                        \
    X(deviceInterface, sas3g, 0x068, 1)                                                                      \
    X(deviceInterface, sata1_5g, 0x068, 2)                                                                   \
    X(deviceInterface, sata3g, 0x068, 3)                                                                     \
    X(deviceInterface, sas6g, 0x068, 4)                                                                      \
    X(deviceInterface, sas12g, 0x068, 5)                                                                     \
    X(deviceInterface, sata6g, 0x068, 6)                                                                     \
    X(hwPresent, bbu, 0x5B0, 0)                                                                              \
    X(hwPresent, alarm, 0x5B0, 1)                                                                            \
    X(hwPresent, uart, 0x5B0, 3)                                                                             \
    X(hwPresent, memory, 0x5B0, 4)                                                                           \
    X(hwPresent, tpm, 0x5B0, 6)                                                                              \
    X(hwPresent, onBoardExpander, 0x5B0, 7)                                                                  \
    X(hwPresent, tempSensorRoc, 0x5B1, 2)                                                                    \
    X(hwPresent, tempSensorCtrl, 0x5B1, 3)                                                                   \
    X(hwPresent, isCtrlOVN, 0x5B1, 4)                                                                        \
    X(hwPresent, upgradableCpld, 0x5B1, 6)                                                                   \
    X(hwPresent, upgradablePsoc, 0x5B1, 7)                                                                   \
    X(raidLevels, raid0, 0x5DC, 0)                                                                           \
    X(raidLevels, raid1, 0x5DC, 1)                                                                           \
    X(raidLevels, raid5, 0x5DC, 2)                                                                           \
    X(raidLevels, raid1e, 0x5DC, 3)                                                                          \
    X(raidLevels, raid6, 0x5DC, 4)                                                                           \
    X(raidLevels, raid10, 0x5DC, 5)                                                                          \
    X(raidLevels, raid50, 0x5DC, 6)                                                                          \
    X(raidLevels, raid60, 0x5DC, 7)                                                                          \
    X(raidLevels, srl03, 0x5DD, 0)                                                                           \
    X(raidLevels, raid00Disabled, 0x5DD, 1)                                                                  \
    X(raidLevels, raid1MoreThanTwoDrives, 0x5DD, 2)                                                          \
    X(raidLevels, raid10MoreThanTwoDrivesPerSpan, 0x5DD, 3)                                                  \
    X(raidLevels, sscRaid0Disabled, 0x5DD, 4)                                                                \
    X(raidLevels, sscRaid1, 0x5DD, 5)                                                                        \
    X(raidLevels, sscRaid5, 0x5DD, 6)                                                                        \
    X(raidLevels, sscRaid1e, 0x5DD, 7)                                                                       \
    X(adapterOperations, rebuildRate, 0x5E0, 0)                                                              \
    X(adapterOperations, ccRate, 0x5E0, 1)                                                                   \
    X(adapterOperations, bgiRate, 0x5E0, 2)                                                                  \
    X(adapterOperations, reconRate, 0x5E0, 3)                                                                \
    X(adapterOperations, patrolReadRate, 0x5E0, 4)                                                           \
    X(adapterOperations, alarmControl, 0x5E0, 5)                                                             \
    X(adapterOperations, clusterSupported, 0x5E0, 6)                                                         \
    X(adapterOperations, bbu, 0x5E0, 7)                                                                      \
    X(adapterOperations, spanning, 0x5E1, 0)                                                                 \
    X(adapterOperations, dedicatedHotSpares, 0x5E1, 1)                                                       \
    X(adapterOperations, revertibleHotSpares, 0x5E1, 2)                                                      \
    X(adapterOperations, foreignConfigImport, 0x5E1, 3)                                                      \
    X(adapterOperations, selfDiagnostic, 0x5E1, 4)                                                           \
    X(adapterOperations, allowMixedRedundancyOnArray, 0x5E1, 5)                                              \
    X(adapterOperations, globalHotSpares, 0x5E1, 6)                                                          \
    X(adapterOperations, denyScsiPassthrough, 0x5E1, 7)                                                      \
    X(adapterOperations, denySmpPassthrough, 0x5E2, 0)                                                       \
    X(adapterOperations, denyStpPassthrough, 0x5E2, 1)                                                       \
    X(adapterOperations, supportMoreThan8Phys, 0x5E2, 2)                                                     \
    X(adapterOperations, supportTimeInGmt, 0x5E2, 3)                                                         \
    X(adapterOperations, supportEnhancedForeignImport, 0x5E2, 4)                                             \
    X(adapterOperations, supportEnclEnumeration, 0x5E2, 5)                                                   \
    X(adapterOperations, supportAllowedOperations, 0x5E2, 6)                                                 \
    X(adapterOperations, abortCcOnError, 0x5E2, 7)                                                           \
    X(adapterOperations, supportMultipath, 0x5E3, 0)                                                         \
    X(adapterOperations, supportOddEvenDriveCountInRaid1E, 0x5E3, 1)                                         \
    X(adapterOperations, supportSecurity, 0x5E3, 2)                                                          \
    X(adapterOperations, supportConfigPageModel, 0x5E3, 3)                                                   \
    X(adapterOperations, supportOceWithoutAddingDrives, 0x5E3, 4)                                            \
    X(adapterOperations, supportEkm, 0x5E3, 5)                                                               \
    X(adapterOperations, snapshotEnabled, 0x5E3, 6)                                                          \
    X(ldOperations, readPolicy, 0x5E4, 0)                                                                    \
    X(ldOperations, writePolicy, 0x5E4, 1)                                                                   \
    X(ldOperations, ioPolicy, 0x5E4, 2)                                                                      \
    X(ldOperations, accessPolicy, 0x5E4, 3)                                                                  \
    X(ldOperations, diskCachePolicy, 0x5E4, 4)                                                               \
    X(ldOperations, reconstruction, 0x5E4, 5)                                                                \
    X(ldOperations, denyLocate, 0x5E4, 6)                                                                    \
    X(ldOperations, denyCc, 0x5E4, 7)                                                                        \
    X(ldOperations, allowCtrlEncryption, 0x5E5, 0)                                                           \
    X(ldOperations, enableLdBbm, 0x5E5, 1)                                                                   \
    X(ldOperations, supportZephrun, 0x5E5, 2)                                                                \
    X(ldOperations, performanceMetrics, 0x5E5, 3)                                                            \
    X(ldOperations, powerSavings, 0x5E5, 4)                                                                  \
    X(ldOperations, supportPowersaveMaxWithCache, 0x5E5, 5)                                                  \
    X(ldOperations, supportBreakmirror, 0x5E5, 6)                                                            \
    X(ldOperations, supportSscWriteBack, 0x5E5, 7)                                                           \
    X(ldOperations, supportSscAssociation, 0x5E6, 0)                                                         \
    X(ldOperations, ovnController, 0x5E6, 2)                                                                 \
    X(ldOperations, supportVdScsiUnmap, 0x5E6, 4)                                                            \
    X(ldOperations, supportVdHide, 0x5E6, 5)                                                                 \
    X(ldOperations, supportExtLdAllowedOps, 0x5E7, 1)                                                        \
    X(pdOperations, forceOnline, 0x5EC, 0)                                                                   \
    X(pdOperations, forceOffline, 0x5EC, 1)                                                                  \
    X(pdOperations, forceRebuild, 0x5EC, 2)                                                                  \
    X(pdOperations, denyForceFailed, 0x5EC, 3)                                                               \
    X(pdOperations, denyForceGoodBad, 0x5EC, 4)                                                              \
    X(pdOperations, denyMissingReplace, 0x5EC, 5)                                                            \
    X(pdOperations, denyClear, 0x5EC, 6)                                                                     \
    X(pdOperations, denyLocate, 0x5EC, 7)                                                                    \
    X(pdOperations, supportPowerState, 0x5ED, 0)                                                             \
    X(pdOperations, setPowerStateForCfg, 0x5ED, 1)                                                           \
    X(pdOperations, supportT10PowerState, 0x5ED, 2)                                                          \
    X(pdOperations, supportTemperature, 0x5ED, 3)                                                            \
    X(pdOperations, supportWce, 0x5ED, 5)                                                                    \
    X(pdOperations, ncq, 0x5ED, 6)                                                                           \
    X(pdOperations, supportMaxRateSata, 0x5ED, 7)                                                            \
    X(pdOperations, supportDegradedMedia, 0x5EE, 0)                                                          \
    X(pdOperations, supportParallelFwUpdate, 0x5EE, 1)                                                       \
    X(pdOperations, supportDriveCryptoErase, 0x5EE, 2)                                                       \
    X(pdOperations, supportSanitize, 0x5EE, 3)                                                               \
    X(pdOperations, supportSsdWearGauge, 0x5EE, 4)                                                           \
    X(pdMixSupport, allowSas, 0x5F0, 0)                                                                      \
    X(pdMixSupport, allowSata, 0x5F0, 1)                                                                     \
    X(pdMixSupport, allowMixInLd, 0x5F0, 3)                                                                  \
    X(pdMixSupport, allowSsdMixInLd, 0x5F0, 5)                                                               \
    X(pdMixSupport, allowHddSsdMix, 0x5F0, 6)                                                                \
    X(ctrlStatus, pdFirmwareDownloadInProgress, 0x5F8, 0)                                                    \
    X(ctrlStatus, lockKeyAssigned, 0x5F8, 1)                                                                 \
    X(ctrlStatus, lockKeyFailed, 0x5F8, 2)                                                                   \
    X(ctrlStatus, lockKeyNotBackedUp, 0x5F8, 3)                                                              \
    X(ctrlStatus, biosNotDetected, 0x5F8, 4)                                                                 \
    X(ctrlStatus, offlineVdCachePreserved, 0x5F8, 5)                                                         \
    X(ctrlStatus, rebootForSecurityOperation, 0x5F8, 6)                                                      \
    X(ctrlStatus, rollbackInProgress, 0x5F8, 7)                                                              \
    X(ctrlStatus, sscPolicyWb, 0x5F9, 1)                                                                     \
    X(ctrlStatus, safeModeBoot, 0x5F9, 2)                                                                    \
    X(properties, jbod, 0x621, 5)                                                                            \
    X(properties, configAutoBalance, 0x622, 6)                                                               \
    X(properties, enableSnapDump, 0x624, 4)                                                                  \
    X(properties, disableScsiUnmap, 0x624, 5)                                                                \
    X(adapterOperations2, supportPi, 0x7A4, 0)                                                               \
    X(adapterOperations2, supportLdPiType1, 0x7A4, 1)                                                        \
    X(adapterOperations2, supportLdPiType2, 0x7A4, 2)                                                        \
    X(adapterOperations2, supportLdPiType3, 0x7A4, 3)                                                        \
    X(adapterOperations2, supportLdBbmInfo, 0x7A4, 4)                                                        \
    X(adapterOperations2, supportShieldState, 0x7A4, 5)                                                      \
    X(adapterOperations2, blockSsdWriteCacheChange, 0x7A4, 6)                                                \
    X(adapterOperations2, supportSuspendResumeBgOps, 0x7A4, 7)                                               \
    X(adapterOperations2, supportEmergencySpares, 0x7A5, 0)                                                  \
    X(adapterOperations2, supportSetLinkSpeed, 0x7A5, 1)                                                     \
    X(adapterOperations2, supportJbod, 0x7A5, 3)                                                             \
    X(adapterOperations2, supportPerfTuning, 0x7A5, 5)                                                       \
    X(adapterOperations2, supportSsdPatrolRead, 0x7A5, 6)                                                    \
    X(adapterOperations2, realTimeScheduler, 0x7A5, 7)                                                       \
    X(adapterOperations2, supportResetNow, 0x7A6, 0)                                                         \
    X(adapterOperations2, supportEmulatedDrives, 0x7A6, 1)                                                   \
    X(adapterOperations2, headlessMode, 0x7A6, 2)                                                            \
    X(adapterOperations2, dedicatedHotSparesLimited, 0x7A6, 3)                                               \
    X(adapterOperations2, supportUnevenSpans, 0x7A6, 4)                                                      \
    X(adapterOperations2, pointInTimeProgress, 0x7A6, 5)                                                     \
    X(adapterOperations2, supportConfigAutoBalance, 0x7A7, 0)                                                \
    X(adapterOperations2, supportExtEnclosure, 0x7A7, 4)                                                     \
    X(adapterOperations2, supportMaintenanceMode, 0x7A7, 5)                                                  \
    X(adapterOperations2, supportDiagResults, 0x7A7, 6)                                                      \
    X(cluster, peerIsPresent, 0x7D0, 0)                                                                      \
    X(cluster, peerIsIncompatible, 0x7D0, 1)                                                                 \
    X(cluster, hwIncompatible, 0x7D0, 2)                                                                     \
    X(cluster, fwVersionMismatch, 0x7D0, 3)                                                                  \
    X(cluster, ctrlPropIncompatible, 0x7D0, 4)                                                               \
    X(cluster, peerOtherMismatch, 0x7D0, 5)                                                                  \
    X(cluster, passive, 0x7D0, 6)                                                                            \
    X(cluster, exclusiveLdNotSupported, 0x7D0, 7)                                                            \
    X(cluster, securityKeyMismatch, 0x7D1, 0)                                                                \
    X(adapterOperations3, supportThermalPollInterval, 0x7E8, 2)                                              \
    X(adapterOperations3, supportDisableImmediateIo, 0x7E8, 3)                                               \
    X(adapterOperations3, supportExtendedLd, 0x7E8, 5)                                                       \
    X(adapterOperations3, supportDebugQueue, 0x7E9, 0)                                                       \
    X(adapterOperations3, supportNvCacheErase, 0x7E9, 1)                                                     \
    X(adapterOperations3, supportForceTo512e, 0x7E9, 2)                                                      \
    X(adapterOperations3, supportHoqRebuild, 0x7E9, 3)                                                       \
    X(adapterOperations3, supportAllowedOpsForDrvRemoval, 0x7E9, 4)                                          \
    X(adapterOperations3, supportDrvActivityLedSetting, 0x7E9, 5)                                            \
    X(adapterOperations3, supportForceFlash, 0x7E9, 7)                                                       \
    X(adapterOperations3, supportSesMonitoring, 0x7EA, 0)                                                    \
    X(adapterOperations3, supportVdCacheBypass, 0x7EA, 1)                                                    \
    X(adapterOperations3, supportSecurityOnJbod, 0x7EA, 2)                                                   \
    X(adapterOperations3, supportDiscardCacheDuringLdDelete, 0x7EA, 3)                                       \
    X(adapterOperations3, supportCpldUpdate, 0x7EA, 5)                                                       \
    X(adapterOperations3, noCpldVersionCheck, 0x7EC, 0)                                                      \
    X(adapterOperations3, supportJbodWriteCache, 0x7EA, 6)                                                   \
    X(adapterOperations3, supportExtendedSscSize, 0x7EA, 7)                                                  \
    X(adapterOperations3, supportFwFlashDeviceStatus, 0x7EB, 1)                                              \
    X(adapterOperations3, supportMoreThan16Phys, 0x7EB, 2)                                                   \
    X(adapterOperations3, supportFlushWriteVerify, 0x7EB, 3)                                                 \
    X(adapterOperations3, supportLargeQd, 0x7EB, 4)                                                          \
    X(adapterOperations3, supportLargeIo, 0x7EB, 6)                                                          \
    X(adapterOperations4, supportCtrlInfoExtended, 0x7FC, 0)                                                 \
    X(adapterOperations4, supportAesEncryption, 0x7FC, 2)                                                    \
    X(adapterOperations4, supportEncryptedMfc, 0x7FC, 3)                                                     \
    X(adapterOperations4, supportImageUpload, 0x7FC, 4)                                                      \
    X(adapterOperations4, supportSesMultipathCfg, 0x7FC, 5)                                                  \
    X(adapterOperations4, supportBackupFwInfo, 0x7FD, 1)                                                     \
    X(adapterOperations4, supportPciSlotNumber, 0x7FD, 2)                                                    \
    X(adapterOperations4, supportDualFwImage, 0x7FD, 3)                                                      \
    X(adapterOperations5, supportHxArrayExt, 0x848, 0)                                                       \
    X(adapterOperations5, reportsNvCacheState, 0x848, 3)                                                     \
    X(adapterOperations5, supportPcie, 0x848, 4)                                                             \
    X(adapterOperations5, supportExtMfgVpd, 0x848, 5)                                                        \
    X(adapterOperations5, supportSnapdump, 0x849, 0)                                                         \
    X(adapterOperations5, supportFdeDriveMix, 0x849, 1)                                                      \
    X(adapterOperations5, supportForcePersonalityChange, 0x849, 2)                                           \
    X(adapterOperations5, supportPsocUpdate, 0x849, 3)                                                       \
    X(adapterOperations5, supportSecureBoot, 0x849, 4)                                                       \
    X(adapterOperations5, supportOnDemandSnapdump, 0x849, 5)                                                 \
    X(adapterOperations5, supportClearSnapdump, 0x849, 6)                                                    \
    X(adapterOperations5, leastLatencyMode, 0x849, 7)                                                        \
    X(adapterOperations5, fwTriggeredSnapdump, 0x84A, 4)                                                     \
    X(adapterOperations5, supportFwBasedDeviceOrdering, 0x84A, 5)                                            \
    X(secureBoot, softSecureMode, 0x94F, 0)                                                                  \
    X(secureBoot, hardSecureMode, 0x94F, 1)                                                                  \
    X(secureBoot, enabled, 0x94F, 2)                                                                         \
    X(secureBoot, keyUpdatePending, 0x94F, 3)

// Flags whose name has no group: X(name, byte, bit).
#define HX_CTRL_INFO_SINGLE_FLAGS(X) X(ctrlShutdownRequired, 0x94D, 0)

// Fields of more than one bit: X(group, name, byte, first bit, width).
#define HX_CTRL_INFO_BIT_FIELDS(X)                                                                           \
    X(ctrlStatus, maintenanceMode, 0x5F9, 3, 2)                                                              \
    X(ctrlStatus, fwFlashDeviceStatus, 0x5F9, 5, 2)                                                          \
    X(adapterOperations3, supportPersonalityChange, 0x7E8, 0, 2)                                             \
    X(adapterOperations5, supportProfileChange, 0x848, 1, 2)

namespace hxinfo {
using hxrec::Bit;
using hxrec::Bits;
#define HX_CTRL_INFO_BIT_CONSTANT(group, name, byte, bit) constexpr Bit group##_##name{byte, bit};
#define HX_CTRL_INFO_SINGLE_CONSTANT(name, byte, bit) constexpr Bit name{byte, bit};
#define HX_CTRL_INFO_FIELD_CONSTANT(group, name, byte, first, width)                                         \
    constexpr Bits group##_##name{byte, first, width};
HX_CTRL_INFO_FLAGS(HX_CTRL_INFO_BIT_CONSTANT)
HX_CTRL_INFO_SINGLE_FLAGS(HX_CTRL_INFO_SINGLE_CONSTANT)
HX_CTRL_INFO_BIT_FIELDS(HX_CTRL_INFO_FIELD_CONSTANT)
#undef HX_CTRL_INFO_BIT_CONSTANT
#undef HX_CTRL_INFO_SINGLE_CONSTANT
#undef HX_CTRL_INFO_FIELD_CONSTANT

// The current performance mode and the tuner pairs live in the properties
// copy: mode at 0x62F bits 0-1, pair of mode m at 0x630 + 2m.
constexpr Bits perfMode{0x62F, 0, 2};
constexpr uint32_t kPerfTunerFirst = 0x630;
} // namespace hxinfo
