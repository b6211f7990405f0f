// The encoder of HX_CTRL_INFO from a world controller.
#include "sim/ctrl/CtrlInfoRecord.h"

#include "sim/LittleEndian.h"

namespace sim {
namespace ctrlinfo {

namespace {

// Scalar fields of "info": the JSON key is the record's field name.
struct Scalar {
    const char* name;
    uint32_t offset;
    uint8_t width;
};
const Scalar kScalars[] = {
    {"hostInterface.pcieLinkRate", kPcieLinkRate, 1},
    {"hostInterface.portCount", kHostPortCount, 1},
    {"deviceInterface.portCount", kDevicePortCount, 1},
    {"maxArms", kMaxArms, 1},
    {"maxSpans", kMaxSpans, 1},
    {"maxArrays", kMaxArrays, 1},
    {"maxLds", kMaxLds, 1},
    {"currentFwTime", kCurrentFwTime, 4},
    {"maxCmds", kMaxCmds, 2},
    {"maxSgeCount", kMaxSgeCount, 2},
    {"maxDataTransferSize", kMaxDataTransferSize, 4},
    {"nvramSize", kNvramSize, 2},
    {"memorySize", kMemorySize, 2},
    {"flashSize", kFlashSize, 2},
    {"memCorrectableErrorCount", kMemCorrectableErrors, 2},
    {"memUnCorrectableErrorCount", kMemUncorrectableErrors, 2},
    {"clusterPermitted", kClusterPermitted, 1},
    {"clusterActive", kClusterActive, 1},
    {"maxStripsPerIo", kMaxStripsPerIo, 2},
    {"minStripSize", kMinStripSize, 1},
    {"maxStripSize", kMaxStripSize, 1},
    {"eccBucketCount", kEccBucketCount, 2},
    {"maxLdsPerArray", kMaxLdsPerArray, 1},
    {"lockKeyBinding", kLockKeyBinding, 1},
    {"maxConfigurableCindrelSize", kMaxConfigurableSscSize, 2},
    {"currentSscSize", kCurrentSscSize, 2},
    {"currentFwCacheSize", kCurrentFwCacheSize, 2},
    {"maxDirectAttachedSpinupPerMinute", kMaxDirectAttachedSpinup, 1},
    {"rocTemperature", kRocTemperature, 1},
    {"ctrlTemperature", kCtrlTemperature, 1},
    {"maxTransportableDgs", kMaxTransportableDgs, 1},
    {"secureBootKeySlotsRemaining", kSecureBootKeySlots, 1},
};

struct Text {
    const char* name;
    uint32_t offset;
    uint32_t width;
};
const Text kTexts[] = {
    {"pci.chipRevision", kChipRevision, 2},
    {"productName", kProductName, kProductNameSize},
    {"packageVersion", kPackageVersion, kPackageVersionSize},
    {"cpldVersion", kCpldVersion, kCpldVersionSize},
};

const std::vector<FlagBit> kFlagBits = {
    {"hostInterface.pcix", 0x020, 0},
    {"hostInterface.pcie", 0x020, 1},
    {"hostInterface.iscsi", 0x020, 2},
    {"hostInterface.sas3g", 0x020, 3},
    {"deviceInterface.spi", 0x068, 0},
    {"deviceInterface.sas3g", 0x068, 1},
    {"deviceInterface.sata1_5g", 0x068, 2},
    {"deviceInterface.sata3g", 0x068, 3},
    {"deviceInterface.sas6g", 0x068, 4},
    {"deviceInterface.sas12g", 0x068, 5},
    {"deviceInterface.sata6g", 0x068, 6},
    {"hwPresent.bbu", 0x5B0, 0},
    {"hwPresent.alarm", 0x5B0, 1},
    {"hwPresent.uart", 0x5B0, 3},
    {"hwPresent.tpm", 0x5B0, 6},
    {"hwPresent.onBoardExpander", 0x5B0, 7},
    {"hwPresent.tempSensorRoc", 0x5B1, 2},
    {"hwPresent.tempSensorCtrl", 0x5B1, 3},
    {"hwPresent.upgradableCpld", 0x5B1, 6},
    {"hwPresent.upgradablePsoc", 0x5B1, 7},
    {"raidLevels.raid0", 0x5DC, 0},
    {"raidLevels.raid1", 0x5DC, 1},
    {"raidLevels.raid5", 0x5DC, 2},
    {"raidLevels.raid1e", 0x5DC, 3},
    {"raidLevels.raid6", 0x5DC, 4},
    {"raidLevels.raid10", 0x5DC, 5},
    {"raidLevels.raid50", 0x5DC, 6},
    {"raidLevels.raid60", 0x5DC, 7},
    {"raidLevels.srl03", 0x5DD, 0},
    {"raidLevels.raid00Disabled", 0x5DD, 1},
    {"raidLevels.raid1MoreThanTwoDrives", 0x5DD, 2},
    {"raidLevels.raid10MoreThanTwoDrivesPerSpan", 0x5DD, 3},
    {"adapterOperations.rebuildRate", 0x5E0, 0},
    {"adapterOperations.ccRate", 0x5E0, 1},
    {"adapterOperations.bgiRate", 0x5E0, 2},
    {"adapterOperations.reconRate", 0x5E0, 3},
    {"adapterOperations.patrolReadRate", 0x5E0, 4},
    {"adapterOperations.alarmControl", 0x5E0, 5},
    {"adapterOperations.clusterSupported", 0x5E0, 6},
    {"adapterOperations.bbu", 0x5E0, 7},
    {"adapterOperations.spanning", 0x5E1, 0},
    {"adapterOperations.dedicatedHotSpares", 0x5E1, 1},
    {"adapterOperations.revertibleHotSpares", 0x5E1, 2},
    {"adapterOperations.foreignConfigImport", 0x5E1, 3},
    {"adapterOperations.selfDiagnostic", 0x5E1, 4},
    {"adapterOperations.allowMixedRedundancyOnArray", 0x5E1, 5},
    {"adapterOperations.globalHotSpares", 0x5E1, 6},
    {"adapterOperations.denyScsiPassthrough", 0x5E1, 7},
    {"adapterOperations.denySmpPassthrough", 0x5E2, 0},
    {"adapterOperations.denyStpPassthrough", 0x5E2, 1},
    {"adapterOperations.supportMoreThan8Phys", 0x5E2, 2},
    {"adapterOperations.supportTimeInGmt", 0x5E2, 3},
    {"adapterOperations.supportEnhancedForeignImport", 0x5E2, 4},
    {"adapterOperations.supportEnclEnumeration", 0x5E2, 5},
    {"adapterOperations.supportAllowedOperations", 0x5E2, 6},
    {"adapterOperations.abortCcOnError", 0x5E2, 7},
    {"adapterOperations.supportMultipath", 0x5E3, 0},
    {"adapterOperations.supportOddEvenDriveCountInRaid1E", 0x5E3, 1},
    {"adapterOperations.supportSecurity", 0x5E3, 2},
    {"adapterOperations.supportConfigPageModel", 0x5E3, 3},
    {"adapterOperations.supportOceWithoutAddingDrives", 0x5E3, 4},
    {"adapterOperations.supportEkm", 0x5E3, 5},
    {"adapterOperations.snapshotEnabled", 0x5E3, 6},
    {"ldOperations.readPolicy", 0x5E4, 0},
    {"ldOperations.writePolicy", 0x5E4, 1},
    {"ldOperations.ioPolicy", 0x5E4, 2},
    {"ldOperations.accessPolicy", 0x5E4, 3},
    {"ldOperations.diskCachePolicy", 0x5E4, 4},
    {"ldOperations.reconstruction", 0x5E4, 5},
    {"ldOperations.denyLocate", 0x5E4, 6},
    {"ldOperations.denyCc", 0x5E4, 7},
    {"ldOperations.allowCtrlEncryption", 0x5E5, 0},
    {"ldOperations.enableLdBbm", 0x5E5, 1},
    {"ldOperations.supportZephrun", 0x5E5, 2},
    {"ldOperations.performanceMetrics", 0x5E5, 3},
    {"ldOperations.powerSavings", 0x5E5, 4},
    {"ldOperations.supportPowersaveMaxWithCache", 0x5E5, 5},
    {"ldOperations.supportBreakmirror", 0x5E5, 6},
    {"ldOperations.supportSscWriteBack", 0x5E5, 7},
    {"ldOperations.supportSscAssociation", 0x5E6, 0},
    {"ldOperations.ovnController", 0x5E6, 2},
    {"ldOperations.supportVdScsiUnmap", 0x5E6, 4},
    {"ldOperations.supportVdHide", 0x5E6, 5},
    {"pdOperations.forceOnline", 0x5EC, 0},
    {"pdOperations.forceOffline", 0x5EC, 1},
    {"pdOperations.forceRebuild", 0x5EC, 2},
    {"pdOperations.denyForceFailed", 0x5EC, 3},
    {"pdOperations.denyForceGoodBad", 0x5EC, 4},
    {"pdOperations.denyMissingReplace", 0x5EC, 5},
    {"pdOperations.denyClear", 0x5EC, 6},
    {"pdOperations.denyLocate", 0x5EC, 7},
    {"pdOperations.supportPowerState", 0x5ED, 0},
    {"pdOperations.setPowerStateForCfg", 0x5ED, 1},
    {"pdOperations.supportT10PowerState", 0x5ED, 2},
    {"pdOperations.supportTemperature", 0x5ED, 3},
    {"pdOperations.ncq", 0x5ED, 6},
    {"pdOperations.supportMaxRateSata", 0x5ED, 7},
    {"pdOperations.supportDegradedMedia", 0x5EE, 0},
    {"pdOperations.supportParallelFwUpdate", 0x5EE, 1},
    {"pdOperations.supportDriveCryptoErase", 0x5EE, 2},
    {"pdOperations.supportSsdWearGauge", 0x5EE, 4},
    {"pdMixSupport.allowSas", 0x5F0, 0},
    {"pdMixSupport.allowSata", 0x5F0, 1},
    {"pdMixSupport.allowMixInLd", 0x5F0, 3},
    {"pdMixSupport.allowSsdMixInLd", 0x5F0, 5},
    {"pdMixSupport.allowHddSsdMix", 0x5F0, 6},
    {"ctrlStatus.pdFirmwareDownloadInProgress", 0x5F8, 0},
    {"ctrlStatus.lockKeyAssigned", 0x5F8, 1},
    {"ctrlStatus.lockKeyFailed", 0x5F8, 2},
    {"ctrlStatus.lockKeyNotBackedUp", 0x5F8, 3},
    {"ctrlStatus.biosNotDetected", 0x5F8, 4},
    {"ctrlStatus.offlineVdCachePreserved", 0x5F8, 5},
    {"ctrlStatus.rebootForSecurityOperation", 0x5F8, 6},
    {"ctrlStatus.rollbackInProgress", 0x5F8, 7},
    {"ctrlStatus.sscPolicyWb", 0x5F9, 1},
    {"ctrlStatus.safeModeBoot", 0x5F9, 2},
    {"properties.jbod", 0x621, 5},
    {"properties.configAutoBalance", 0x622, 6},
    {"properties.enableSnapDump", 0x624, 4},
    {"properties.disableScsiUnmap", 0x624, 5},
    {"adapterOperations2.supportPi", 0x7A4, 0},
    {"adapterOperations2.supportLdPiType1", 0x7A4, 1},
    {"adapterOperations2.supportLdPiType2", 0x7A4, 2},
    {"adapterOperations2.supportLdPiType3", 0x7A4, 3},
    {"adapterOperations2.supportLdBbmInfo", 0x7A4, 4},
    {"adapterOperations2.supportShieldState", 0x7A4, 5},
    {"adapterOperations2.blockSsdWriteCacheChange", 0x7A4, 6},
    {"adapterOperations2.supportSuspendResumeBgOps", 0x7A4, 7},
    {"adapterOperations2.supportEmergencySpares", 0x7A5, 0},
    {"adapterOperations2.supportSetLinkSpeed", 0x7A5, 1},
    {"adapterOperations2.supportJbod", 0x7A5, 3},
    {"adapterOperations2.supportPerfTuning", 0x7A5, 5},
    {"adapterOperations2.supportSsdPatrolRead", 0x7A5, 6},
    {"adapterOperations2.realTimeScheduler", 0x7A5, 7},
    {"adapterOperations2.supportResetNow", 0x7A6, 0},
    {"adapterOperations2.supportEmulatedDrives", 0x7A6, 1},
    {"adapterOperations2.headlessMode", 0x7A6, 2},
    {"adapterOperations2.dedicatedHotSparesLimited", 0x7A6, 3},
    {"adapterOperations2.supportUnevenSpans", 0x7A6, 4},
    {"adapterOperations2.pointInTimeProgress", 0x7A6, 5},
    {"adapterOperations2.supportConfigAutoBalance", 0x7A7, 0},
    {"adapterOperations2.supportExtEnclosure", 0x7A7, 4},
    {"adapterOperations2.supportMaintenanceMode", 0x7A7, 5},
    {"adapterOperations2.supportDiagResults", 0x7A7, 6},
    {"cluster.peerIsPresent", 0x7D0, 0},
    {"cluster.peerIsIncompatible", 0x7D0, 1},
    {"cluster.hwIncompatible", 0x7D0, 2},
    {"cluster.fwVersionMismatch", 0x7D0, 3},
    {"cluster.ctrlPropIncompatible", 0x7D0, 4},
    {"cluster.passive", 0x7D0, 6},
    {"cluster.exclusiveLdNotSupported", 0x7D0, 7},
    {"cluster.securityKeyMismatch", 0x7D1, 0},
    {"adapterOperations3.supportDisableImmediateIo", 0x7E8, 3},
    {"adapterOperations3.supportExtendedLd", 0x7E8, 5},
    {"adapterOperations3.supportDebugQueue", 0x7E9, 0},
    {"adapterOperations3.supportForceTo512e", 0x7E9, 2},
    {"adapterOperations3.supportAllowedOpsForDrvRemoval", 0x7E9, 4},
    {"adapterOperations3.supportDrvActivityLedSetting", 0x7E9, 5},
    {"adapterOperations3.supportForceFlash", 0x7E9, 7},
    {"adapterOperations3.supportSesMonitoring", 0x7EA, 0},
    {"adapterOperations3.supportVdCacheBypass", 0x7EA, 1},
    {"adapterOperations3.supportSecurityOnJbod", 0x7EA, 2},
    {"adapterOperations3.supportDiscardCacheDuringLdDelete", 0x7EA, 3},
    {"adapterOperations3.supportCpldUpdate", 0x7EA, 5},
    {"adapterOperations3.supportJbodWriteCache", 0x7EA, 6},
    {"adapterOperations3.supportFwFlashDeviceStatus", 0x7EB, 1},
    {"adapterOperations3.supportMoreThan16Phys", 0x7EB, 2},
    {"adapterOperations3.supportFlushWriteVerify", 0x7EB, 3},
    {"adapterOperations3.supportLargeQd", 0x7EB, 4},
    {"adapterOperations3.supportLargeIo", 0x7EB, 6},
    {"adapterOperations4.supportCtrlInfoExtended", 0x7FC, 0},
    {"adapterOperations4.supportAesEncryption", 0x7FC, 2},
    {"adapterOperations4.supportEncryptedMfc", 0x7FC, 3},
    {"adapterOperations4.supportBackupFwInfo", 0x7FD, 1},
    {"adapterOperations4.supportPciSlotNumber", 0x7FD, 2},
    {"adapterOperations4.supportDualFwImage", 0x7FD, 3},
    {"adapterOperations5.supportPcie", 0x848, 4},
    {"adapterOperations5.supportSnapdump", 0x849, 0},
    {"adapterOperations5.supportFdeDriveMix", 0x849, 1},
    {"adapterOperations5.supportForcePersonalityChange", 0x849, 2},
    {"adapterOperations5.supportPsocUpdate", 0x849, 3},
    {"adapterOperations5.supportSecureBoot", 0x849, 4},
    {"adapterOperations5.supportOnDemandSnapdump", 0x849, 5},
    {"adapterOperations5.supportClearSnapdump", 0x849, 6},
    {"adapterOperations5.leastLatencyMode", 0x849, 7},
    {"adapterOperations5.fwTriggeredSnapdump", 0x84A, 4},
    {"secureBoot.softSecureMode", 0x94F, 0},
    {"secureBoot.hardSecureMode", 0x94F, 1},
    {"secureBoot.enabled", 0x94F, 2},
    {"secureBoot.keyUpdatePending", 0x94F, 3},
    {"hwPresent.isCtrlOVN", 0x5B1, 4},
    {"ctrlShutdownRequired", 0x94D, 0},
};

void writeComponents(ByteWriter& out, const Json& list, uint32_t countOffset, uint32_t entriesOffset) {
    if (!list.is_array())
        return;
    uint32_t count = 0;
    for (const Json& entry : list) {
        if (count == kMaxComponents)
            break;
        uint32_t at = entriesOffset + kComponentEntrySize * count;
        out.text(at, kComponentNameSize, text(entry, "name"));
        out.text(at + kComponentNameSize, kComponentVersionSize, text(entry, "version"));
        ++count;
    }
    out.u32(countOffset, count);
}

} // namespace

const std::vector<FlagBit>& flagBits() {
    return kFlagBits;
}

std::vector<uint8_t> encode(const Json& controller) {
    std::vector<uint8_t> record(kSize, 0);
    ByteWriter out(record);
    const Json empty = Json::object();
    const Json& pci = controller.contains("pci") ? controller["pci"] : empty;
    const Json& info = controller.contains("info") ? controller["info"] : empty;
    out.u16(kVendorId, number(pci, "vendorId"));
    out.u16(kDeviceId, number(pci, "deviceId"));
    out.u16(kSubVendorId, number(pci, "subVendorId"));
    out.u16(kSubDeviceId, number(pci, "subDeviceId"));
    for (const Scalar& field : kScalars) {
        uint64_t value = number(info, field.name);
        if (field.width == 1)
            out.u8(field.offset, value);
        else if (field.width == 2)
            out.u16(field.offset, value);
        else
            out.u32(field.offset, value);
    }
    for (const Text& field : kTexts)
        out.text(field.offset, field.width, text(info, field.name));
    if (info.contains("imageComponent"))
        writeComponents(out, info["imageComponent"], kImageComponentCount, kImageComponents);
    if (info.contains("pendingImageComponent"))
        writeComponents(out, info["pendingImageComponent"], kPendingComponentCount, kPendingComponents);
    if (info.contains("raidLevelDriveCounts") && info["raidLevelDriveCounts"].is_array()) {
        uint32_t i = 0;
        for (const Json& entry : info["raidLevelDriveCounts"]) {
            if (i == kRaidLevelDriveCountEntries)
                break;
            uint64_t value = (number(entry, "min") & 0xF) | ((number(entry, "max") & 0xFFF) << 4);
            out.u16(kRaidLevelDriveCounts + 2 * i, value);
            ++i;
        }
    }
    if (info.contains("clusterId"))
        out.bytes(kClusterId, hexBytes(text(info, "clusterId")));
    out.bits(kFwFlashDeviceStatusByte, 5, 2, number(info, "ctrlStatus.fwFlashDeviceStatus"));
    out.bits(kPersonalityChangeByte, 0, 2, number(info, "adapterOperations3.supportPersonalityChange"));
    if (info.contains("flags") && info["flags"].is_array()) {
        for (const Json& flag : info["flags"]) {
            if (!flag.is_string())
                continue;
            for (const FlagBit& bit : kFlagBits) {
                if (flag.get_ref<const std::string&>() == bit.name)
                    out.bit(bit.byte, bit.bit, true);
            }
        }
    }
    // Bytes no field names yet: [{"offset": "0x5E7", "hex": "02"}].
    if (info.contains("raw") && info["raw"].is_array()) {
        for (const Json& raw : info["raw"])
            out.bytes(static_cast<size_t>(number(raw, "offset")), hexBytes(text(raw, "hex")));
    }
    return record;
}

} // namespace ctrlinfo
} // namespace sim
