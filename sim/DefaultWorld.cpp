// The built-in world: what a new user sees. Two RAID controllers; the first
// with a twelve-slot backplane of SAS and SATA hard disks and SSDs, a RAID 1
// and a RAID 5 virtual drive (each leaving a little free space in its drive
// group), a global hot spare and three unconfigured SAS disks; the second
// with two direct-attached SSDs and no configuration, and a JBOD SSD whose
// first block holds a partition table. One host bus adapter
// with IT firmware behind which an expander-attached backplane holds two SAS
// disks and a SATA SSD, and an NVMe drive is attached directly.
#include "sim/World.h"

namespace sim {

// Supplies the simulator's starting state as one constant JSON text: the pointer is to a string
// literal, so it stays valid for the whole run, every call yields the same content, and a caller
// must neither free nor write it. Records refer to each other by number, so an edit in one place
// has to be followed in the others. On controller 0, virtual drive 1 names array 1, which names
// deviceIds 10, 11 and 12; drive 12 is in state "rebuild", which fits the volume's "degraded". On
// the IR adapter, volume members 0 and 1 are physDisks numbers, leading to device handles 10 and
// 11.
const char* World::defaultWorldText() {
    // The raw literal ends only at a closing parenthesis followed by world and a quote, so quotes
    // and parentheses inside need no escaping, and the \n in "termLog" stays two characters that a
    // JSON parser turns into a line break. Anything added between the delimiters, a C++ comment
    // included, becomes part of the JSON. Sizes must keep fitting: array 0 has 2344222720 blocks
    // and its RAID 1 volume takes 2343174144, leaving 1048576 (512 MiB at 512 bytes); the RAID 5
    // volume's 15625879552 blocks spread over two data drives need 7812939776 of 7814033408 on
    // each, leaving 1093632.
    return R"world({
  "format": 1,
  "controllers": [
    {
      "id": 0,
      "pci": {"vendorId": "0x1D4B", "deviceId": "0x0017", "subVendorId": "0x1D4B", "subDeviceId": "0x9560",
              "bus": 59, "device": 0, "function": 0, "linkSpeed": 4, "linkWidth": 8, "slotNumber": 3},
      "driver": {"name": "halvorn_sas", "version": "7.719.04.00-1vek"},
      "oem": {"oemId": 1, "sasDisable": 0},
      "properties": {
        "seqNum": 12, "predFailPollInterval": 300, "intThrottleCount": 16, "intThrottleTimeUs": 50,
        "rebuildRate": 30, "patrolReadRate": 30, "bgiRate": 30, "ccRate": 30, "reconRate": 30,
        "cacheFlushInterval": 4, "spinupDriveCount": 4, "spinupDelay": 2, "coercionMode": 2, "alarmEnable": 1,
        "eccBucketSize": 15, "eccBucketLeakRate": 1440, "exposeEnclDevices": 1, "maintainPdFailHistory": 1,
        "loadBalanceMode": 0, "spinDownTime": 30, "defaultLdPowerSavePolicy": 0,
        "spinupEncDriveCount": 2, "spinupEncDelay": 6,
        "flags": ["smartCopyBack", "ssdSmartCopyBack", "enableSpinDownUnconfigured", "autoEnhancedImport",
                  "useGlobalSparesForEmergency", "useEmergencySparesForSmartError", "enableSnapDump"]
      },
      "mfc": {
        "sasAddress": "0x5001D4B0C1E2F300", "stripeSize": 8, "writePolicy": 1, "readPolicy": 1,
        "cacheWhenBbuBad": 0, "smartMode": 6, "coercionMode": 2, "spinDownMode": 3, "allowMixInEnclosure": 1,
        "allowSasSataHddMixInVd": 0, "maxChainedEnclosures": 16, "biosEnumerateVds": 1,
        "exposeEnclosureDevices": 1, "maintainPdFailHistory": 1, "allowSasSataSsdMixInVd": 1,
        "enableCrashDump": 1, "enableLdBbm": 1, "unCertifiedHddPolicy": 1, "powerSavingOption": 0,
        "cmeDetectTime": 60, "flags": ["autoEnhancedImport"],
        "mfgDate": {"year": 19, "month": 6, "day": 15}, "mfgSerialNumber": "SKA1928M0A",
        "reworkDate": {"year": 21, "month": 2, "day": 9}, "revisionNo": "03002"
      },
      "bios": {"bootTargetId": 0, "disableBios": 0, "continueOnError": 1, "deviceExposure": 0,
               "bootDeviceIsPd": 0, "biosEkmStatus": 0, "autoBootSelect": 0},
      "settings": {
        "personality": {"current": 1, "changes": [{"personality": 1, "changeMask": 10}, {"personality": 2, "changeMask": 9}, {"personality": 8, "changeMask": 3}], "profiles": "0300ffff4000040000000000000000000100010000000000f0004000000000001300000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000200020000000000f0000000000000000200000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000300010000000000f000f000020020001600000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000400080000000000f000000000000000020000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
        "snapdump": {"count": 2, "delayBeforeOcr": 15, "readOnly": false,
                     "dumps": [{"id": 1, "time": "2025-03-12 10:41:07", "format": 2, "trigger": 1, "size": 70000},
                               {"id": 2, "time": "2025-03-14 08:02:55", "format": 1, "trigger": 2, "size": 2048}]},
        "flash": {"sizeMiB": 8192, "badBlocks": 0},
        "memoryScrub": {"patterns": ["All zeros", "All ones", "Checkerboard", "Walking ones"]}
      },
      "termLog": "T00003: Firmware version 5.290.02-3997 starting\nT00006: PCIe link up: 8 lanes at 16.0GT/s\nT00009: Memory test passed: 8192 MB\nT00012: Energy pack detected: VEK-EP05\nT00015: SAS discovery started on 4 phys\nT00018: Enclosure 252 found: 12 slots\nT00021: Drive 252:0 ready\nT00024: Drive 252:1 ready\nT00027: Drive 252:2 ready\nT00030: Drive 252:3 ready\nT00033: Drive 252:4 ready\nT00036: Drive 252:5 ready\nT00039: Drive 252:6 ready\nT00042: Drive 252:7 ready\nT00045: Drive 252:8 ready\nT00048: Drive 252:9 ready\nT00051: Drive 252:10 ready\nT00054: Drive 252:11 ready\nT00057: Configuration loaded: 2 virtual drives, 1 hot spare\nT00060: VD 0 state optimal\nT00063: VD 1 state optimal\nT00066: Patrol read scheduled\nT00069: Consistency check scheduled\nT00072: Host driver attached\nT00075: Event log sequence 1003 this boot\nT00078: Cache flush interval 4 seconds\nT00081: Time established as 03/12/25 10:40:00\nT00084: Controller ready\nT00087: Background tasks resumed\nT00090: Patrol read rate 30%\nT00093: Rebuild rate 30%\nT00096: SMART polling every 300 seconds\nT00099: Drive 252:11 global hot spare armed\nT00102: Snapdump 1 saved (70000 bytes)\nT00105: Snapdump 2 saved on request (2048 bytes)\nT00108: Heartbeat ok\n",
      "energyPack": {
        "type": 5, "subType": 2, "temperature": 28, "fwStatus": 0, "retentionTime": 48,
        "capacity": {"relativeStateOfCharge": 100, "remainingCapacity": 298, "fullChargeCapacity": 298,
                     "averageTimeToEmpty": 65535},
        "design": {"deviceName": "VEK-EP05", "transparentLearnSupport": 1, "designMode": 4,
                   "mfgYear": 2024, "mfgMonth": 11, "mfgDay": 18},
        "properties": {"autoLearnPeriod": 2419200, "nextLearnTime": 796469400, "autoLearnMode": 0, "bbuMode": 4},
        "modes": [{"mode": 3, "retention": 48, "serviceLife": 5, "transparent": 0},
                  {"mode": 4, "retention": 24, "serviceLife": 3, "transparent": 1}]
      },
      "patrolRead": {"mode": 0, "maxConcurrentPd": 255, "ssdPatrolRead": 0, "excluded": [],
                     "nextStart": 795528000, "execDelay": 604800, "state": 0, "iterations": 11, "pdDone": 0},
      "ccSchedule": {"mode": 1, "maxConcurrentLd": 0, "excluded": [], "nextStart": 795600000,
                     "execDelay": 2419200, "state": 1, "iterations": 3, "ldDone": 0},
      "eventLog": {
        "clearSeqNum": 1000, "shutdownSeqNum": 1002, "bootSeqNum": 1003,
        "events": [
          {"seqNum": 1001, "timeStamp": 795000000, "code": 44, "locale": 1, "class": 0,
           "description": "Time established as 03/12/25 10:40:00; (16 seconds since power on)"},
          {"seqNum": 1002, "timeStamp": 795000600, "code": 45, "locale": 1, "class": 0,
           "description": "Controller shutdown requested"},
          {"seqNum": 1003, "timeStamp": 4278190090, "code": 41, "locale": 1, "class": 0,
           "description": "Firmware initialization started"},
          {"seqNum": 1004, "timeStamp": 795259200, "code": 39, "locale": 4, "class": 0,
           "description": "Patrol Read complete"},
          {"seqNum": 1005, "timeStamp": 795259500, "code": 250, "locale": 8, "class": 0,
           "description": "Energy pack is now charged"},
          {"seqNum": 1006, "timeStamp": 795262000, "code": 543, "locale": 2, "class": 1, "argType": 51,
           "pd": {"deviceId": 10, "enclosure": 252, "slot": 2},
           "media": {"vendor": "ATA", "model": "NORDAX ND4000NM", "serial": "ZN40XK2P", "capacity": 4,
                     "terabytes": true, "badMedia": 3, "regions": [0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0]},
           "description": "PD 0a(e0xfc/s2) NORDAX ND4000NM 3 bad media events"},
          {"seqNum": 1007, "timeStamp": 795262300, "code": 63, "locale": 1, "class": 1, "argType": 9,
           "lba": 4660, "ld": {"targetId": 1},
           "description": "Consistency Check found inconsistent parity on VD 01/1 at strip 1234"},
          {"seqNum": 1008, "timeStamp": 795265600, "code": 543, "locale": 2, "class": 1, "argType": 51,
           "pd": {"deviceId": 9, "enclosure": 252, "slot": 1},
           "media": {"vendor": "VART", "model": "VK1200S12E", "serial": "V3K0A8C2", "capacity": 1200,
                     "terabytes": false, "badMedia": 1, "periodMinutes": 135},
           "description": "PD 09(e0xfc/s1) VK1200S12E 1 bad media events"}
        ]
      },
      "diagnostics": {"tests": [
        {"name": "DMA engine loop", "type": 0, "failed": false},
        {"name": "XOR parity engine", "type": 1, "failed": false},
        {"name": "Cache memory pattern", "type": 3, "failed": false},
        {"name": "NVRAM checksum", "type": 4, "failed": false}
      ]},
      "sas": {
        "muxModes": [],
        "connectors": [
          {"name": "C0.0", "location": 0}, {"name": "C0.1", "location": 0},
          {"name": "C1.0", "location": 0}, {"name": "C1.1", "location": 0}
        ],
        "phys": [
          {"sasAddress": "0x5001D4B0C1E2F300", "connector": 0, "port": 0, "portValid": true, "linkSpeed": 8,
           "attachedType": 2, "attachedPhy": 0},
          {"sasAddress": "0x5001D4B0C1E2F301", "connector": 0, "port": 0, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F302", "connector": 0, "port": 0, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F303", "connector": 0, "port": 0, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F304", "connector": 1, "port": 1, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F305", "connector": 1, "port": 1, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F306", "connector": 1, "port": 1, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F307", "connector": 1, "port": 1, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F308", "connector": 2, "port": 2, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F309", "connector": 2, "port": 2, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F30A", "connector": 2, "port": 2, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F30B", "connector": 2, "port": 2, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F30C", "connector": 3, "port": 3, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F30D", "connector": 3, "port": 3, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F30E", "connector": 3, "port": 3, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E2F30F", "connector": 3, "port": 3, "portValid": true, "linkSpeed": 8}
        ]
      },
      "lanes": [{"connector": 0, "port": 0, "valid": true, "laneId": 0, "wwid": "0x5000C5A1B2C3D4E0", "supported": 15, "current": 8},
                {"connector": 0, "port": 0, "valid": true, "laneId": 1, "wwid": "0x5000C5A1B2C3D4E1", "supported": 15, "current": 8},
                {"connector": 0, "port": 0, "valid": true, "laneId": 2, "wwid": "0x5000C5A1B2C3D4E2", "supported": 15, "current": 8},
                {"connector": 0, "port": 0, "valid": true, "laneId": 3, "wwid": "0x5000C5A1B2C3D4E3", "supported": 15, "current": 8},
                {"connector": 1, "port": 1, "valid": true, "laneId": 4, "wwid": "0x5000C5A1B2C3D4E4", "supported": 15, "current": 8},
                {"connector": 1, "port": 1, "valid": true, "laneId": 5, "wwid": "0x5000C5A1B2C3D4E5", "supported": 15, "current": 8},
                {"connector": 1, "port": 1, "valid": true, "laneId": 6, "wwid": "0x5000C5A1B2C3D4E6", "supported": 15, "current": 8},
                {"connector": 1, "port": 1, "valid": true, "laneId": 7, "wwid": "0x5000C5A1B2C3D4E7", "supported": 15, "current": 8}],
      "vpd": {"region0": "82140056454b2048616c766f726e20393536302d31366990780056300b30332d35303130372d303056310a534b41313932384d304156320d352e3239302e30322d3339393756330356454b563408393536302d3136695635034130335636063078313030305637063078313045325256010079000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
      "linkConfig": {"type": 1, "current": [2], "pending": [],
                     "configs": [{"index": 1, "firstLane": 0, "widths": [4, 4]},
                                 {"index": 2, "firstLane": 0, "widths": [8]},
                                 {"index": 3, "firstLane": 0, "widths": [2, 2, 4]}]},
      "powerMonitor": {"milliwatts": 14250},
      "sbr": "5AA5 0201 1D4B 0017 1D4B 9560 0400 0000 0801 0000 3B00 0000 C0DE 0000 0000 0000 FFFF 0102 0304 0506",
      "security": {"keyAssigned": false, "ekm": false, "keyId": "VEK-KEY-0001"},
      "cache": {"preserved": [1], "forceFlushCount": 0, "dirtyWindows": 0},
      "aec": {"state": "disabled", "captureMode": 0, "mask": 0, "entries": []},
      "info": {
        "productName": "VEK Halvorn 9560-16i",
        "serialNo": "SKA1928M0A",
        "packageVersion": "52.26.0-5179",
        "pci.chipRevision": "C0",
        "hostInterface.pcieLinkRate": 4,
        "hostInterface.portCount": 0,
        "deviceInterface.portCount": 16,
        "imageComponent": [
          {"name": "APP", "version": "5.260.02-3958"},
          {"name": "BIOS", "version": "7.26.00.0_0x071A0000"},
          {"name": "NVDT", "version": "7.2603.00.0_0x07260301"},
          {"name": "BOOT", "version": "01.26.03.00"},
          {"name": "HIIM", "version": "07.26.01.00"}
        ],
        "pendingImageComponent": [],
        "maxArms": 32, "maxSpans": 8, "maxArrays": 128, "maxLds": 64,
        "currentFwTime": 795259800,
        "maxCmds": 5101, "maxSgeCount": 60, "maxDataTransferSize": 2048,
        "ldPresentCount": 2, "pdPresentCount": 8,
        "nvramSize": 128, "memorySize": 4096, "flashSize": 16,
        "memCorrectableErrorCount": 0, "memUnCorrectableErrorCount": 0,
        "clusterPermitted": 0, "clusterActive": 0, "maxStripsPerIo": 42,
        "minStripSize": 7, "maxStripSize": 11,
        "eccBucketCount": 0,
        "raidLevelDriveCounts": [
          {"min": 1, "max": 32}, {"min": 2, "max": 2}, {"min": 3, "max": 32}, {"min": 3, "max": 32},
          {"min": 3, "max": 32}, {"min": 4, "max": 0}, {"min": 6, "max": 0}, {"min": 6, "max": 0},
          {"min": 3, "max": 32}, {"min": 0, "max": 240}
        ],
        "maxLdsPerArray": 16, "lockKeyBinding": 0, "maxConfigurablePds": 240, "ddfSize": 512,
        "maxConfigurableCindrelSize": 0, "currentSscSize": 0, "currentFwCacheSize": 0,
        "maxDirectAttachedSpinupPerMinute": 2, "rocTemperature": 58, "ctrlTemperature": 52,
        "maxTransportableDgs": 8,
        "adapterOperations5.supportProfileChange": 1,
        "cpldVersion": "",
        "secureBootKeySlotsRemaining": 7,
        "adapterOperations3.supportPersonalityChange": 1,
        "raw": [{"offset": "0x62F", "hex": "00200C4005"}],
        "flags": [
          "hostInterface.pcie",
          "deviceInterface.sas12g", "deviceInterface.sata6g",
          "hwPresent.bbu", "hwPresent.alarm", "hwPresent.memory", "hwPresent.tempSensorRoc",
          "hwPresent.tempSensorCtrl",
          "raidLevels.raid0", "raidLevels.raid1", "raidLevels.raid5", "raidLevels.raid6",
          "raidLevels.raid10", "raidLevels.raid50", "raidLevels.raid60",
          "adapterOperations.rebuildRate", "adapterOperations.ccRate", "adapterOperations.bgiRate",
          "adapterOperations.reconRate", "adapterOperations.patrolReadRate", "adapterOperations.alarmControl",
          "adapterOperations.bbu", "adapterOperations.spanning", "adapterOperations.dedicatedHotSpares",
          "adapterOperations.revertibleHotSpares", "adapterOperations.foreignConfigImport",
          "adapterOperations.selfDiagnostic", "adapterOperations.globalHotSpares",
          "adapterOperations.supportMoreThan8Phys", "adapterOperations.supportTimeInGmt",
          "adapterOperations.supportEnhancedForeignImport", "adapterOperations.supportEnclEnumeration",
          "adapterOperations.supportAllowedOperations", "adapterOperations.supportSecurity",
          "adapterOperations.supportConfigPageModel", "adapterOperations.supportOceWithoutAddingDrives",
          "ldOperations.readPolicy", "ldOperations.writePolicy", "ldOperations.ioPolicy",
          "ldOperations.accessPolicy", "ldOperations.diskCachePolicy", "ldOperations.reconstruction",
          "ldOperations.enableLdBbm", "ldOperations.powerSavings", "ldOperations.supportBreakmirror",
          "ldOperations.supportVdScsiUnmap", "ldOperations.supportVdHide",
          "pdOperations.forceOnline", "pdOperations.forceOffline", "pdOperations.forceRebuild",
          "pdOperations.supportPowerState", "pdOperations.setPowerStateForCfg",
          "pdOperations.supportTemperature", "pdOperations.ncq",
          "pdOperations.supportParallelFwUpdate", "pdOperations.supportSsdWearGauge",
          "pdMixSupport.allowSas", "pdMixSupport.allowSata", "pdMixSupport.allowSsdMixInLd",
          "adapterOperations2.supportPi", "adapterOperations2.supportLdPiType1",
          "adapterOperations2.supportLdBbmInfo", "adapterOperations2.supportShieldState",
          "adapterOperations2.supportSuspendResumeBgOps", "adapterOperations2.supportEmergencySpares",
          "adapterOperations2.supportSetLinkSpeed", "adapterOperations2.supportJbod",
          "adapterOperations2.supportPerfTuning", "adapterOperations2.supportSsdPatrolRead", "adapterOperations2.realTimeScheduler",
          "adapterOperations2.supportResetNow", "adapterOperations2.supportEmulatedDrives",
          "adapterOperations2.supportUnevenSpans", "adapterOperations2.pointInTimeProgress",
          "adapterOperations2.supportConfigAutoBalance", "adapterOperations2.supportExtEnclosure",
          "adapterOperations2.supportMaintenanceMode", "adapterOperations2.supportDiagResults",
          "adapterOperations3.supportDisableImmediateIo", "adapterOperations3.supportForceTo512e",
          "adapterOperations3.supportAllowedOpsForDrvRemoval", "adapterOperations3.supportDrvActivityLedSetting",
          "adapterOperations3.supportSesMonitoring", "adapterOperations3.supportVdCacheBypass",
          "adapterOperations3.supportSecurityOnJbod", "adapterOperations3.supportDiscardCacheDuringLdDelete",
          "adapterOperations3.supportJbodWriteCache", "adapterOperations3.supportFwFlashDeviceStatus",
          "adapterOperations3.supportMoreThan16Phys", "adapterOperations3.supportFlushWriteVerify",
          "adapterOperations3.supportLargeQd", "adapterOperations3.supportLargeIo",
          "adapterOperations4.supportPciSlotNumber",
          "adapterOperations5.supportPcie", "adapterOperations5.supportSnapdump",
          "adapterOperations5.supportOnDemandSnapdump", "adapterOperations5.supportClearSnapdump",
          "adapterOperations5.supportSecureBoot", "secureBoot.enabled", "secureBoot.hardSecureMode",
          "adapterOperations5.supportFwBasedDeviceOrdering",
          "pdOperations.supportMaxRateSata", "pdOperations.supportDegradedMedia"
        ]
      },
      "enclosures": [
        {"id": 252, "deviceId": 252, "slots": 12, "type": "SES", "powerSupplies": 2, "fans": 3, "temperatureSensors": 1, "alarms": 1, "vendor": "VEK", "product": "HVBP12 Backplane",
         "revision": "0214", "sasAddress": "0x5001D4B0000A1C7D",
         "ses": {"pages": {
           "1": "01 00 00 48 00 00 00 01 11 00 07 24 50 01 D4 B0 00 0A 1C 7D 56 45 4B 20 20 20 20 20 48 56 42 50 31 32 20 42 61 63 6B 70 6C 61 6E 65 30 32 31 34 17 0C 00 00 02 02 00 00 03 03 00 00 04 01 00 00 06 01 00 00 07 01 00 00 12 01 00 00",
           "2": "02 00 00 74 00 00 00 01 00 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 02 00 00 02 00 00 00 00 01 00 00 01 01 00 00 04 01 00 00 07 00 00 00 00 01 00 2D 00 00 00 00 00 01 00 00 40 00 00 00 00 01 00 01 00 00 00 00 00 01 00 04 B0"}},
         "expander": {"sasAddress": "0x5001D4B0C1E2F300", "phyCount": 13,
           "phys": [{"phy": 0, "type": 1, "sasAddress": "0x5001D4B0C1E2F300", "attachedPhy": 0, "protocols": ["sspInitiator", "stpInitiator", "smpInitiator"]},
                    {"phy": 1, "type": 1, "sasAddress": "0x5001D4B000A1C001", "protocols": ["sspTarget"]},
                    {"phy": 2, "type": 1, "sasAddress": "0x5001D4B000A1C005", "protocols": ["sspTarget"]},
                    {"phy": 3, "type": 1, "sasAddress": "0x5001D4B000A1C009", "protocols": ["sspTarget"]},
                    {"phy": 4, "type": 1, "sasAddress": "0x5001D4B000A1C00D", "protocols": ["sspTarget"]},
                    {"phy": 5, "type": 1, "sasAddress": "0x5001D4B000A1C011", "protocols": ["sspTarget"]},
                    {"phy": 6, "type": 1, "sasAddress": "0x5001D4B000A1C015", "protocols": ["sspTarget"]},
                    {"phy": 7, "type": 1, "sasAddress": "0x5001D4B000A1C019", "protocols": ["sspTarget"]},
                    {"phy": 8, "type": 1, "sasAddress": "0x5001D4B000A1C01D", "protocols": ["sspTarget"]},
                    {"phy": 9, "type": 1, "sasAddress": "0x5001D4B000A1C021", "protocols": ["sspTarget"]},
                    {"phy": 10, "type": 1, "sasAddress": "0x5001D4B000A1C025", "protocols": ["sspTarget"]},
                    {"phy": 11, "type": 1, "sasAddress": "0x5001D4B000A1C029", "protocols": ["sspTarget"]},
                    {"phy": 12, "type": 1, "sasAddress": "0x5001D4B0000A1C7D", "virtual": true, "protocols": ["sspTarget"]}]},
         "phyErrors": [{"phy": 1, "invalidDwords": 2, "disparityErrors": 1}, {"phy": 12, "phyResets": 1}]}
      ],
      "drives": [
        {"deviceId": 8, "enclosure": 252, "slot": 0, "interface": "SAS", "medium": "HDD",
         "vendor": "VARTEK", "model": "VK1200S12E", "serial": "V3K0A81Q", "firmware": "A104",
         "sectors": 2344225968, "blockSize": 512, "rpm": 10000,
         "sasAddress": "0x5001D4B000A1C001", "wwn": "0x5001D4B000A1C000", "state": "online"},
        {"deviceId": 9, "enclosure": 252, "slot": 1, "interface": "SAS", "medium": "HDD",
         "vendor": "VARTEK", "model": "VK1200S12E", "serial": "V3K0A8C2", "firmware": "A104",
         "sectors": 2344225968, "blockSize": 512, "rpm": 10000,
         "sasAddress": "0x5001D4B000A1C005", "wwn": "0x5001D4B000A1C004", "state": "online"},
        {"deviceId": 10, "enclosure": 252, "slot": 2, "interface": "SATA", "medium": "HDD",
         "vendor": "ATA", "model": "NORDAX ND4000NM", "serial": "ZN40XK2P", "firmware": "NM03",
         "sectors": 7814037168, "blockSize": 512, "rpm": 7200,
         "sasAddress": "0x5001D4B000A1C009", "wwn": "0x5001D4B1C7A20110", "state": "online"},
        {"deviceId": 11, "enclosure": 252, "slot": 3, "interface": "SATA", "medium": "HDD",
         "vendor": "ATA", "model": "NORDAX ND4000NM", "serial": "ZN40XK7M", "firmware": "NM03",
         "sectors": 7814037168, "blockSize": 512, "rpm": 7200,
         "sasAddress": "0x5001D4B000A1C00D", "wwn": "0x5001D4B1C7A20114", "state": "online"},
        {"deviceId": 12, "enclosure": 252, "slot": 4, "interface": "SATA", "medium": "HDD",
         "vendor": "ATA", "model": "NORDAX ND4000NM", "serial": "ZN40XL0A", "firmware": "NM03",
         "sectors": 7814037168, "blockSize": 512, "rpm": 7200,
         "sasAddress": "0x5001D4B000A1C011", "wwn": "0x5001D4B1C7A20118", "state": "rebuild",
         "progress": {"rebuild": {"percent": 37, "seconds": 180}}},
        {"deviceId": 13, "enclosure": 252, "slot": 5, "interface": "SATA", "medium": "HDD",
         "vendor": "ATA", "model": "NORDAX ND4000NM", "serial": "ZN40XL3D", "firmware": "NM03",
         "sectors": 7814037168, "blockSize": 512, "rpm": 7200,
         "sasAddress": "0x5001D4B000A1C015", "wwn": "0x5001D4B1C7A2011C", "state": "hotSpare"},
        {"deviceId": 14, "enclosure": 252, "slot": 6, "interface": "SAS", "medium": "SSD",
         "vendor": "QUILLON", "model": "QS960M3SAS", "serial": "QS9C0047TR", "firmware": "Q3B2",
         "sectors": 1875385008, "blockSize": 512,
         "sasAddress": "0x5001D4B000A1C019", "wwn": "0x5001D4B000A1C018", "state": "unconfiguredGood"},
        {"deviceId": 15, "enclosure": 252, "slot": 7, "interface": "SATA", "medium": "SSD",
         "vendor": "ATA", "model": "QUILLON QT480E", "serial": "QT48A1190K", "firmware": "T1R5",
         "sectors": 937703088, "blockSize": 512,
         "sasAddress": "0x5001D4B000A1C01D", "wwn": "0x5001D4B1C7A20120", "state": "unconfiguredBad"},
        {"deviceId": 16, "enclosure": 252, "slot": 8, "interface": "SAS", "medium": "HDD",
         "vendor": "VARTEK", "model": "VK1200S12E", "serial": "V3K0B114", "firmware": "A104",
         "sectors": 2344225968, "blockSize": 512, "rpm": 10000,
         "sasAddress": "0x5001D4B000A1C021", "wwn": "0x5001D4B000A1C020", "state": "unconfiguredGood"},
        {"deviceId": 17, "enclosure": 252, "slot": 9, "interface": "SAS", "medium": "HDD",
         "vendor": "VARTEK", "model": "VK1200S12E", "serial": "V3K0B11R", "firmware": "A104",
         "sectors": 2344225968, "blockSize": 512, "rpm": 10000,
         "sasAddress": "0x5001D4B000A1C025", "wwn": "0x5001D4B000A1C024", "state": "unconfiguredGood"},
        {"deviceId": 18, "enclosure": 252, "slot": 10, "interface": "SAS", "medium": "HDD",
         "vendor": "VARTEK", "model": "VK1200S12E", "serial": "V3K0B12C", "firmware": "A104",
         "sectors": 2344225968, "blockSize": 512, "rpm": 10000,
         "sasAddress": "0x5001D4B000A1C029", "wwn": "0x5001D4B000A1C028", "state": "unconfiguredGood"}
      ],
      "config": {
        "autoParams": {"current": "00000000 00000600 8801000008000000"},
        "arrays": [
          {"ref": 0, "drives": [8, 9], "sizeBlocks": 2344222720},
          {"ref": 1, "drives": [10, 11, 12], "sizeBlocks": 7814033408}
        ],
        "virtualDrives": [
          {"targetId": 0, "name": "system", "raidLevel": 1, "arrays": [0], "sizeBlocks": 2343174144,
           "stripe": 7, "state": "optimal", "writePolicy": "writeBack", "readPolicy": "readAhead",
           "ioPolicy": "direct", "createTime": 763551687},
          {"targetId": 1, "name": "data", "raidLevel": 5, "arrays": [1], "sizeBlocks": 15625879552,
           "stripe": 8, "state": "degraded", "writePolicy": "writeBack", "readPolicy": "readAhead",
           "ioPolicy": "direct", "createTime": 763552684,
           "operations": ["cc"], "progress": {"cc": 37}, "elapsed": {"cc": 90},
           "bbm": {"corrected": 3, "uncorrected": 1,
                   "entries": [{"lba": 81920}, {"lba": 81921}, {"lba": 1048576, "uncorrected": true}]}}
        ],
        "spares": [
          {"deviceId": 13, "kind": "global"}
        ]
      },
      "fixtures": []
    },
    {
      "id": 1,
      "termLog": "T00003: Firmware version 5.290.02-3997 starting\nT00006: PCIe link up: 8 lanes at 8.0GT/s\nT00009: Memory test passed: 4096 MB\nT00012: SAS discovery started on 8 phys\nT00015: Phy 0 link up at 12.0Gb/s\nT00018: Phy 1 link up at 12.0Gb/s\nT00021: Phy 2 link up at 12.0Gb/s\nT00024: Phy 3 link up at 12.0Gb/s\nT00027: Phy 4 link down\nT00030: Phy 5 link down\nT00033: Phy 6 link down\nT00036: Phy 7 link down\nT00039: No enclosure found\nT00042: Configuration empty\nT00045: Host driver attached\nT00048: Event log sequence 212 this boot\nT00051: Cache flush interval 4 seconds\nT00054: Controller ready\nT00057: Patrol read disabled\nT00060: Consistency check disabled\nT00063: Background tasks idle\nT00066: SMART polling every 300 seconds\nT00069: Heartbeat ok\nT00072: Heartbeat ok\nT00075: Heartbeat ok\nT00078: Heartbeat ok\nT00081: Heartbeat ok\nT00084: Heartbeat ok\nT00087: Heartbeat ok\nT00090: Heartbeat ok\nT00093: Heartbeat ok\nT00096: Heartbeat ok\nT00099: Heartbeat ok\nT00102: Heartbeat ok\nT00105: Heartbeat ok\nT00108: Heartbeat ok\nT00111: Heartbeat ok\nT00114: Heartbeat ok\nT00117: Heartbeat ok\nT00120: Heartbeat ok\nT00123: Heartbeat ok\nT00126: Heartbeat ok\nT00129: Heartbeat ok\nT00132: Heartbeat ok\nT00135: Heartbeat ok\nT00138: Heartbeat ok\nT00141: Heartbeat ok\nT00144: Heartbeat ok\nT00147: Heartbeat ok\nT00150: Heartbeat ok\nT00153: Heartbeat ok\nT00156: Heartbeat ok\nT00159: Heartbeat ok\nT00162: Heartbeat ok\nT00165: Heartbeat ok\nT00168: Heartbeat ok\nT00171: Heartbeat ok\nT00174: Heartbeat ok\nT00177: Heartbeat ok\nT00180: Heartbeat ok\nT00183: Heartbeat ok\nT00186: Heartbeat ok\nT00189: Heartbeat ok\nT00192: Heartbeat ok\nT00195: Heartbeat ok\nT00198: Heartbeat ok\nT00201: Heartbeat ok\nT00204: Heartbeat ok\nT00207: Heartbeat ok\nT00210: Heartbeat ok\nT00213: Heartbeat ok\nT00216: Heartbeat ok\nT00219: Heartbeat ok\nT00222: Heartbeat ok\nT00225: Heartbeat ok\nT00228: Heartbeat ok\nT00231: Heartbeat ok\nT00234: Heartbeat ok\nT00237: Heartbeat ok\nT00240: Heartbeat ok\nT00243: Heartbeat ok\nT00246: Heartbeat ok\nT00249: Heartbeat ok\nT00252: Heartbeat ok\nT00255: Heartbeat ok\nT00258: Heartbeat ok\nT00261: Heartbeat ok\nT00264: Heartbeat ok\nT00267: Heartbeat ok\nT00270: Heartbeat ok\nT00273: Heartbeat ok\nT00276: Heartbeat ok\nT00279: Heartbeat ok\nT00282: Heartbeat ok\nT00285: Heartbeat ok\nT00288: Heartbeat ok\nT00291: Heartbeat ok\nT00294: Heartbeat ok\nT00297: Heartbeat ok\nT00300: Heartbeat ok\nT00303: Heartbeat ok\nT00306: Heartbeat ok\nT00309: Heartbeat ok\nT00312: Heartbeat ok\nT00315: Heartbeat ok\nT00318: Heartbeat ok\nT00321: Heartbeat ok\nT00324: Heartbeat ok\nT00327: Heartbeat ok\nT00330: Heartbeat ok\nT00333: Heartbeat ok\nT00336: Heartbeat ok\nT00339: Heartbeat ok\nT00342: Heartbeat ok\nT00345: Heartbeat ok\nT00348: Heartbeat ok\nT00351: Heartbeat ok\nT00354: Heartbeat ok\nT00357: Heartbeat ok\nT00360: Heartbeat ok\nT00363: Heartbeat ok\n",
      "pci": {"vendorId": "0x1D4B", "deviceId": "0x0015", "subVendorId": "0x1D4B", "subDeviceId": "0x9540",
              "bus": 94, "device": 0, "function": 0, "linkSpeed": 4, "linkWidth": 8},
      "driver": {"name": "halvorn_sas", "version": "7.719.04.00-1vek"},
      "oem": {"oemId": 1, "sasDisable": 0},
      "properties": {
        "seqNum": 4, "predFailPollInterval": 300, "intThrottleCount": 16, "intThrottleTimeUs": 50,
        "rebuildRate": 30, "patrolReadRate": 30, "bgiRate": 30, "ccRate": 30, "reconRate": 30,
        "cacheFlushInterval": 4, "spinupDriveCount": 2, "spinupDelay": 2, "coercionMode": 2,
        "eccBucketSize": 15, "eccBucketLeakRate": 1440, "exposeEnclDevices": 1, "maintainPdFailHistory": 1,
        "loadBalanceMode": 0, "spinDownTime": 30, "defaultLdPowerSavePolicy": 0,
        "flags": ["smartCopyBack", "ssdSmartCopyBack", "autoEnhancedImport", "useGlobalSparesForEmergency"]
      },
      "mfc": {
        "sasAddress": "0x5001D4B0C1E30A00", "stripeSize": 8, "writePolicy": 0, "readPolicy": 0,
        "cacheWhenBbuBad": 0, "smartMode": 6, "coercionMode": 2, "spinDownMode": 3, "allowMixInEnclosure": 1,
        "maxChainedEnclosures": 16, "biosEnumerateVds": 1, "exposeEnclosureDevices": 1,
        "maintainPdFailHistory": 1, "allowSasSataSsdMixInVd": 1, "enableLdBbm": 1, "unCertifiedHddPolicy": 1,
        "powerSavingOption": 0, "cmeDetectTime": 60, "flags": ["autoEnhancedImport"],
        "mfgDate": {"year": 20, "month": 3, "day": 2}, "mfgSerialNumber": "SKB2011K7F", "revisionNo": "02001"
      },
      "bios": {"bootTargetId": 1, "disableBios": 0, "continueOnError": 1, "deviceExposure": 0,
               "bootDeviceIsPd": 1, "biosEkmStatus": 0, "autoBootSelect": 1},
      "settings": {
        "personality": {"current": 1, "changes": [{"personality": 1, "changeMask": 10}, {"personality": 2, "changeMask": 9}, {"personality": 8, "changeMask": 3}]},
        "snapdump": {"count": 2, "delayBeforeOcr": 15, "readOnly": false},
        "flash": {"sizeMiB": 4096, "badBlocks": 0}
      },
      "energyPack": {
        "type": 6, "temperature": 31, "fwStatus": 0,
        "gauge": {"packEnergy": 412, "capacitance": 96, "remainingReserveSpace": 0},
        "design": {"deviceName": "VEK-FQ06", "manufactureName": "VEK", "serialNumber": 4321,
                   "designCapacity": 450, "mfgYear": 2020, "mfgMonth": 2, "mfgDay": 27},
        "properties": {"autoLearnPeriod": 2419200, "nextLearnTime": 0, "autoLearnMode": 0},
        "fru": {"zvm": "FQ06Z001"},
        "pages": [{"pcbVersion": "01", "batVersion": "00", "serialNo": "120A", "mfgDate": "0x5063",
                   "pcbAssmNo": "03-25444-01", "batPackAssmNo": ""},
                  {"pcbVersion": "02", "batVersion": "A1", "serialNo": "0B17", "mfgDate": "0x5063",
                   "pcbAssmNo": "03-25445-02", "batPackAssmNo": "49571-15"}]
      },
      "patrolRead": {"mode": 0, "maxConcurrentPd": 255, "ssdPatrolRead": 0, "excluded": [],
                     "nextStart": 795528000, "execDelay": 604800, "state": 3, "iterations": 4, "pdDone": 0},
      "ccSchedule": {"mode": 0, "maxConcurrentLd": 0, "excluded": [], "nextStart": 0,
                     "execDelay": 4294967295, "state": 0, "iterations": 0, "ldDone": 0},
      "eventLog": {"clearSeqNum": 200, "shutdownSeqNum": 0, "bootSeqNum": 201, "events": [
        {"seqNum": 201, "timeStamp": 4278190090, "code": 41, "locale": 1, "class": 0,
         "description": "Firmware initialization started"}
      ]},
      "sas": {
        "muxModes": [],
        "connectors": [{"name": "C0", "location": 0}, {"name": "C1", "location": 0}],
        "phys": [
          {"sasAddress": "0x5001D4B0C1E30A00", "connector": 0, "port": 0, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E30A01", "connector": 0, "port": 0, "portValid": true, "linkSpeed": 8},
          {"sasAddress": "0x5001D4B0C1E30A02", "connector": 0, "port": 0, "portValid": false, "linkSpeed": 0},
          {"sasAddress": "0x5001D4B0C1E30A03", "connector": 0, "port": 0, "portValid": false, "linkSpeed": 0},
          {"sasAddress": "0x5001D4B0C1E30A04", "connector": 1, "port": 1, "portValid": false, "linkSpeed": 0},
          {"sasAddress": "0x5001D4B0C1E30A05", "connector": 1, "port": 1, "portValid": false, "linkSpeed": 0},
          {"sasAddress": "0x5001D4B0C1E30A06", "connector": 1, "port": 1, "portValid": false, "linkSpeed": 0},
          {"sasAddress": "0x5001D4B0C1E30A07", "connector": 1, "port": 1, "portValid": false, "linkSpeed": 0}
        ]
      },
      "security": {"keyAssigned": false, "ekm": false},
      "cache": {"preserved": [], "forceFlushCount": 0, "dirtyWindows": 0},
      "info": {
        "productName": "VEK Halvorn 9540-8i",
        "serialNo": "SKB2011K7F",
        "packageVersion": "52.24.0-4763",
        "pci.chipRevision": "B1",
        "hostInterface.pcieLinkRate": 4,
        "hostInterface.portCount": 0,
        "deviceInterface.portCount": 8,
        "imageComponent": [
          {"name": "APP", "version": "5.240.02-3512"},
          {"name": "BIOS", "version": "7.24.01.0_0x07180100"},
          {"name": "NVDT", "version": "7.2401.00.0_0x07240100"},
          {"name": "BOOT", "version": "01.24.02.00"},
          {"name": "HIIM", "version": "07.24.02.00"}
        ],
        "pendingImageComponent": [],
        "maxArms": 32, "maxSpans": 8, "maxArrays": 128, "maxLds": 64,
        "currentFwTime": 795259800,
        "maxCmds": 5101, "maxSgeCount": 60, "maxDataTransferSize": 2048,
        "ldPresentCount": 0, "pdPresentCount": 2,
        "nvramSize": 128, "memorySize": 0, "flashSize": 16,
        "clusterPermitted": 0, "clusterActive": 0, "maxStripsPerIo": 42,
        "minStripSize": 7, "maxStripSize": 11,
        "raidLevelDriveCounts": [
          {"min": 1, "max": 32}, {"min": 2, "max": 2}, {"min": 3, "max": 32}, {"min": 3, "max": 32},
          {"min": 3, "max": 32}, {"min": 4, "max": 0}, {"min": 6, "max": 0}, {"min": 6, "max": 0},
          {"min": 3, "max": 32}, {"min": 0, "max": 240}
        ],
        "maxLdsPerArray": 16,
        "maxDirectAttachedSpinupPerMinute": 2, "rocTemperature": 49, "ctrlTemperature": 44,
        "maxTransportableDgs": 8,
        "secureBootKeySlotsRemaining": 7,
        "flags": [
          "hostInterface.pcie",
          "deviceInterface.sas12g", "deviceInterface.sata6g",
          "hwPresent.tempSensorRoc", "hwPresent.bbu",
          "raidLevels.raid0", "raidLevels.raid1", "raidLevels.raid5", "raidLevels.raid10", "raidLevels.raid50",
          "adapterOperations.rebuildRate", "adapterOperations.ccRate", "adapterOperations.bgiRate",
          "adapterOperations.reconRate", "adapterOperations.patrolReadRate", "adapterOperations.spanning",
          "adapterOperations.dedicatedHotSpares", "adapterOperations.revertibleHotSpares",
          "adapterOperations.foreignConfigImport", "adapterOperations.globalHotSpares",
          "adapterOperations.supportMoreThan8Phys", "adapterOperations.supportTimeInGmt",
          "adapterOperations.supportEnclEnumeration", "adapterOperations.supportAllowedOperations",
          "adapterOperations.supportEnhancedForeignImport",
          "ldOperations.readPolicy", "ldOperations.writePolicy", "ldOperations.ioPolicy",
          "ldOperations.accessPolicy", "ldOperations.diskCachePolicy", "ldOperations.reconstruction",
          "ldOperations.supportVdScsiUnmap",
          "pdOperations.forceOnline", "pdOperations.forceOffline", "pdOperations.forceRebuild",
          "pdOperations.supportTemperature", "pdOperations.ncq", "pdOperations.supportSsdWearGauge",
          "pdMixSupport.allowSas", "pdMixSupport.allowSata",
          "adapterOperations2.supportPi", "adapterOperations2.supportJbod",
          "adapterOperations2.supportSsdPatrolRead", "adapterOperations2.supportEmulatedDrives",
          "adapterOperations3.supportForceTo512e", "adapterOperations3.supportLargeIo",
          "adapterOperations5.supportPcie", "adapterOperations5.supportSnapdump"
        ]
      },
      "enclosures": [],
      "drives": [
        {"deviceId": 0, "enclosure": null, "slot": 0, "interface": "NVMe", "medium": "SSD",
         "vendor": "NVMe", "model": "QUILLON QN3200 1.6TB", "serial": "QN32B0418866", "firmware": "2.1.4Q",
         "sectors": 3125627568, "blockSize": 512,
         "pci": {"vendorId": "0x1F3E", "subVendorId": "0x1F3E"},
         "wwn": "0x5001D4B2E0000001", "state": "unconfiguredGood", "foreign": true},
        {"deviceId": 1, "enclosure": null, "slot": 1, "interface": "SATA", "medium": "SSD",
         "vendor": "ATA", "model": "QUILLON QT480E", "serial": "QT48A1207C", "firmware": "T1R5",
         "sectors": 937703088, "blockSize": 512,
         "sasAddress": "0x5001D4B000B2D001", "wwn": "0x5001D4B1C7A20220", "state": "unconfiguredGood",
         "foreign": true},
        {"deviceId": 2, "enclosure": null, "slot": 2, "interface": "SATA", "medium": "SSD",
         "vendor": "ATA", "model": "QUILLON QT480E", "serial": "QT48A1311F", "firmware": "T1R5",
         "sectors": 937703088, "blockSize": 512,
         "sasAddress": "0x5001D4B000B2D002", "wwn": "0x5001D4B1C7A20224", "state": "jbod",
         "blocks": [{"lba": 0, "hex": "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 83 00 00 00 00 08 00 00 00 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 55 aa"}]}
      ],
      "config": {"arrays": [], "virtualDrives": [], "spares": [],
                 "foreign": [{"arrays": [{"ref": 0, "drives": [0, 1]}],
                              "virtualDrives": [{"targetId": 0, "name": "moved", "raidLevel": 1, "arrays": [0],
                                                 "sizeBlocks": 937697280, "state": "optimal",
                                                 "writePolicy": "writeThrough", "readPolicy": "noReadAhead",
                                                 "ioPolicy": "direct"}],
                              "spares": []}]},
      "fixtures": []
    }
  ],
  "adapters": [
    {
      "firmware": "IT", "adapterType": 7, "iocNumber": 0, "portNumber": 0,
      "pci": {"vendorId": "0x1D4B", "deviceId": "0x00E6", "subVendorId": "0x1D4B", "subDeviceId": "0x4050",
              "revision": 2, "bus": 94, "device": 0, "function": 0, "segment": 0},
      "driverVersion": "19.00.00.00-1vek",
      "board": {"chip": "VK3916", "name": "VEK HB-9608i", "assembly": "03-50123-00", "tracer": "SP92713456"},
      "wwid": "0x5001D4B0C2A5F100",
      "vpd": "82 0c 00 56 45 4b 20 48 42 2d 39 36 30 38 69 90 1f 00 50 4e 0b 30 33 2d 35 30 31 32 33 2d 30 30 53 4e 0a 53 50 39 32 37 31 33 34 35 36 52 56 01 69 78",
      "sbr": {"current": "00 00 00 00 0a 00 00 00 00 00 00 00"},
      "nvdata": {"default": "0x18000000", "persistent": "0x18000100"},
      "ioUnit7": {"pcieWidth": 8, "pcieSpeed": 3, "iocTemperature": 52, "iocTemperatureUnits": 2,
                  "boardTemperature": 41, "boardTemperatureUnits": 2},
      "images": {
        "firmware": {"version": "0x18000100", "nvdata": "0x18000100", "package": "0x18000100", "productId": "0x2221",
                     "size": 8192},
        "optionRom": [
          {"type": "x86", "codeRevision": "0x0A01", "vendorVersion": "0x0000", "blocks": 2,
           "text": "@(#)VEK SAS3 BIOS 10.01.00.00"},
          {"type": "efi", "codeRevision": "0x1200", "efiVersion": "0x0000", "blocks": 2}
        ],
        "flash": {"size": 16777216}
      },
      "iocFacts": {"msgVersion": "0x0206", "iocCapabilities": "0x007A85DC", "fwVersion": "0x18000100",
                   "productId": "0x2221", "requestFrameSize": 32, "replyFrameSize": 32, "maxDevHandle": 1106},
      "phys": [
        {"port": 0, "attachedHandle": 9, "attachedPhy": 24}, {"port": 0, "attachedHandle": 9, "attachedPhy": 25},
        {"port": 0, "attachedHandle": 9, "attachedPhy": 26}, {"port": 0, "attachedHandle": 9, "attachedPhy": 27},
        {"port": 1, "attachedHandle": 0}, {"port": 1, "attachedHandle": 0},
        {"port": 1, "attachedHandle": 0}, {"port": 1, "attachedHandle": 0}
      ],
      "connectors": [
        {"name": "C0.0", "location": "internal", "receptacle": 1, "phys": [0, 1, 2, 3]},
        {"name": "C0.1", "location": "internal", "receptacle": 2, "phys": [4, 5, 6, 7]}
      ],
      "enclosures": [
        {"handle": 1, "logicalId": "0x5001D4B0C2A5F000", "management": 0, "slots": 8, "sepHandle": 0},
        {"handle": 2, "logicalId": "0x5001D4B0C2A5F0FE", "management": "SES", "slots": 8, "sepHandle": 14}
      ],
      "devices": [
        {"handle": 9, "interface": "expander", "sasAddress": "0x5001D4B0C2A5F0FF", "enclosureHandle": 2, "phys": 28},
        {"handle": 10, "interface": "SAS", "sasAddress": "0x5000C500A1B2C301", "enclosureHandle": 2, "slot": 0,
         "parentHandle": 9, "phy": 0, "vendor": "KESTREL", "model": "KS2400MM0129", "firmware": "K003",
         "serial": "WBN0AX1Q", "sectors": 4687585280, "blockSize": 512, "rotationRate": 10000},
        {"handle": 11, "interface": "SAS", "sasAddress": "0x5000C500A1B2C311", "enclosureHandle": 2, "slot": 1,
         "parentHandle": 9, "phy": 1, "vendor": "KESTREL", "model": "KS2400MM0129", "firmware": "K003",
         "serial": "WBN0AX7T", "sectors": 4687585280, "blockSize": 512, "rotationRate": 10000},
        {"handle": 12, "interface": "SATA", "sasAddress": "0x5001D4B0C2A5F0C2", "enclosureHandle": 2, "slot": 2,
         "parentHandle": 9, "phy": 2, "model": "QUILLON QT960E", "firmware": "T1R5", "serial": "QT96B2209D",
         "sectors": 1875385008, "blockSize": 512, "rotationRate": 1, "sataCapabilities": "0x010E"},
        {"handle": 14, "interface": "SEP", "sasAddress": "0x5001D4B0C2A5F0FD", "enclosureHandle": 2, "slot": 8,
         "parentHandle": 9, "vendor": "VEK", "model": "Halvorn BP8", "firmware": "0701",
         "ses": {"slots": 8, "powerSupplies": [{}, {}], "fans": [{"rpm": 5200}, {"rpm": 5300}, {"rpm": 5100}],
                 "temperatureSensors": [{"temperature": 31}, {"temperature": 36}], "alarms": 1, "sims": 1}},
        {"handle": 15, "interface": "NVMe", "sasAddress": "0x5001D4B2E0000042", "enclosureHandle": 1, "slot": 4,
         "model": "QUILLON QN3200 1.6TB", "firmware": "2.1.4Q", "serial": "QN32B0419021",
         "sectors": 3125627568, "blockSize": 512, "linkRate": 4, "supportedLinkRates": 7}
      ],
      "eventLog": {"entries": [
        {"sequence": 1, "timeStamp": 1735689600000, "code": 1, "data": "4b1de6004b1d5040"},
        {"sequence": 2, "timeStamp": 1735689660000, "code": 3, "data": "564b333931362d49542d31382e30302e3031"},
        {"sequence": 3, "timeStamp": 1735689720000, "code": 4}
      ]},
      "pages": [{"type": 2, "number": 2, "hex": "04 1c 02 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}],
      "fixtures": [],
      "faults": []
    },
    {
      "firmware": "IR", "adapterType": 6, "iocNumber": 1, "portNumber": 1,
      "pci": {"vendorId": "0x1D4B", "deviceId": "0x0097", "subVendorId": "0x1D4B", "subDeviceId": "0x4060",
              "revision": 0, "bus": 95, "device": 0, "function": 0, "segment": 0},
      "driverVersion": "19.00.00.00-1vek",
      "board": {"chip": "VK2308", "name": "VEK HB-9610-8i", "assembly": "03-50140-00", "tracer": "SP93100211"},
      "wwid": "0x5001D4B0C2A5F200",
      "nvdata": {"default": "0x0E000000", "persistent": "0x0E000100"},
      "images": {
        "firmware": {"version": "0x14000100", "nvdata": "0x0E000100", "package": "0x14000100", "productId": "0x2721",
                     "size": 8192},
        "optionRom": [
          {"type": "x86", "codeRevision": "0x0801", "vendorVersion": "0x0000", "blocks": 2,
           "text": "@(#)VEK SAS2 BIOS 08.01.00.00"}
        ],
        "flash": {"size": 16777216}
      },
      "iocFacts": {"msgVersion": "0x0206", "iocCapabilities": "0x007A95DC", "fwVersion": "0x14000100",
                   "productId": "0x2721", "requestFrameSize": 32, "replyFrameSize": 32, "maxDevHandle": 320},
      "phys": [
        {"port": 0, "attachedHandle": 9, "attachedPhy": 24}, {"port": 0, "attachedHandle": 9, "attachedPhy": 25},
        {"port": 0, "attachedHandle": 9, "attachedPhy": 26}, {"port": 0, "attachedHandle": 9, "attachedPhy": 27}
      ],
      "enclosures": [
        {"handle": 2, "logicalId": "0x5001D4B0C2A5F2FE", "management": "SES", "slots": 8, "sepHandle": 14}
      ],
      "devices": [
        {"handle": 9, "interface": "expander", "sasAddress": "0x5001D4B0C2A5F2FF", "enclosureHandle": 2, "phys": 28},
        {"handle": 10, "interface": "SAS", "sasAddress": "0x5000C500A1B2D301", "enclosureHandle": 2, "slot": 0,
         "parentHandle": 9, "phy": 0, "vendor": "KESTREL", "model": "KS2400MM0129", "firmware": "K003",
         "serial": "WBN1AX1Q", "sectors": 4687585280, "blockSize": 512},
        {"handle": 11, "interface": "SAS", "sasAddress": "0x5000C500A1B2D311", "enclosureHandle": 2, "slot": 1,
         "parentHandle": 9, "phy": 1, "vendor": "KESTREL", "model": "KS2400MM0129", "firmware": "K003",
         "serial": "WBN1AX7T", "sectors": 4687585280, "blockSize": 512},
        {"handle": 12, "interface": "SAS", "sasAddress": "0x5000C500A1B2D321", "enclosureHandle": 2, "slot": 2,
         "parentHandle": 9, "phy": 2, "vendor": "KESTREL", "model": "KS2400MM0129", "firmware": "K003",
         "serial": "WBN1AX9K", "sectors": 4687585280, "blockSize": 512},
        {"handle": 13, "interface": "SAS", "sasAddress": "0x5000C500A1B2D331", "enclosureHandle": 2, "slot": 3,
         "parentHandle": 9, "phy": 3, "vendor": "KESTREL", "model": "KS2400MM0129", "firmware": "K003",
         "serial": "WBN1AXB2", "sectors": 4687585280, "blockSize": 512},
        {"handle": 14, "interface": "SEP", "sasAddress": "0x5001D4B0C2A5F2FD", "enclosureHandle": 2, "slot": 8,
         "parentHandle": 9, "vendor": "VEK", "model": "Halvorn BP8", "firmware": "0701",
         "ses": {"slots": 8, "powerSupplies": [{}, {}], "fans": [{"rpm": 5200}, {"rpm": 5100}],
                 "temperatureSensors": [{"temperature": 33}], "alarms": 1, "sims": 1}},
        {"handle": 15, "interface": "SAS", "sasAddress": "0x5000C500A1B2D341", "enclosureHandle": 2, "slot": 4,
         "parentHandle": 9, "phy": 4, "vendor": "KESTREL", "model": "KS2400MM0129", "firmware": "K003",
         "serial": "WBN1AXC5", "sectors": 4687585280, "blockSize": 512},
        {"handle": 16, "interface": "SAS", "sasAddress": "0x5000C500A1B2D351", "enclosureHandle": 2, "slot": 5,
         "parentHandle": 9, "phy": 5, "vendor": "KESTREL", "model": "KS2400MM0129", "firmware": "K003",
         "serial": "WBN1AXD8", "sectors": 4687585280, "blockSize": 512}
      ],
      "raid": {
        "limits": {"capabilities": "0x2E", "maxVolumes": 2, "maxPhysDisks": 14, "maxGlobalHotSpares": 2},
        "settings": {"resyncRate": 30, "raid1Settings": 4, "oemIdentifier": 1, "genericFlags0": "0x100"},
        "volumes": [
          {"handle": 320, "name": "Mirror", "state": 5, "type": 2, "statusFlags": "0x1", "maxLba": 4685486079,
           "blockSize": 512, "members": [0, 1]}
        ],
        "physDisks": [
          {"num": 0, "handle": 10, "state": 7}, {"num": 1, "handle": 11, "state": 7},
          {"num": 2, "handle": 12, "state": 4, "hotSparePool": 1},
          {"num": 3, "handle": 15, "state": 7}, {"num": 4, "handle": 16, "state": 7}
        ],
        "hotSpares": [2],
        "foreign": [
          {"configNum": 1, "volumes": [
            {"handle": 318, "name": "Moved", "state": 5, "type": 2, "statusFlags": "0x5", "inactiveStatus": 2,
             "maxLba": 4685486079, "blockSize": 512, "members": [3, 4]}]}
        ]
      },
      "eventLog": {
        "entries": [
          {"sequence": 1, "timeStamp": 1000, "code": 25, "data": "4001"},
          {"sequence": 2, "timeStamp": 2000, "code": 12, "data": "40010000030000000500"}
        ]
      },
      "pages": [{"type": 2, "number": 2, "hex": "04 1c 02 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}],
      "fixtures": [],
      "faults": []
    }
  ],
  "faults": []
}
)world";
}

} // namespace sim
