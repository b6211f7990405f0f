// Controller information accessors: counts, sizes and single flags of the held
// HX_CTRL_INFO. Each loads the record first; on a failed load the output is
// left untouched and the load's status is returned (or, for the operations
// that answer the flag itself, the value their rule gives for that case).
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

using hxrec::Bit;

template <typename Out> uint32_t AdapterDataQmx::infoBit(const char* name, Bit bit, Out* out, bool log) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name, log ? DebugScope::kBoth : DebugScope::kNone);
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (out)
        *out = static_cast<Out>(hxrec::flag(ctrlInfo, bit));
    return 0;
}

uint32_t AdapterDataQmx::infoFlag(const char* name, Bit bit, uint32_t onFailure, bool log, bool logExit) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name,
                     !log      ? DebugScope::kNone
                     : logExit ? DebugScope::kBoth
                               : DebugScope::kEntryOnly);
    if (getCtlrInfo() != 0)
        return onFailure;
    return hxrec::flag(ctrlInfo, bit);
}

namespace {
// Writes a value of the held record through `out` (style S).
template <typename Out, typename Value> void put(Out* out, Value value) {
    if (out)
        *out = static_cast<Out>(value);
}
} // namespace

#define ADPQ_INFO_VALUE(method, OutType, expression)                                                         \
    uint32_t AdapterDataQmx::method(OutType* out) {                                                          \
        DebugScope scope(DebugScope::member, "AdapterDataQmx", #method);                                     \
        uint32_t status = getCtlrInfo();                                                                     \
        if (status != 0)                                                                                     \
            return status;                                                                                   \
        put(out, (expression));                                                                              \
        return 0;                                                                                            \
    }

ADPQ_INFO_VALUE(getmemUnCorrectableErrorCount, uint16_t, ctrlInfo->memUnCorrectableErrorCount)
ADPQ_INFO_VALUE(getEccBucketCount, uint16_t, ctrlInfo->eccBucketCount)
ADPQ_INFO_VALUE(getMaxConfigurableSSCSize, uint16_t, ctrlInfo->maxConfigurableCindrelSize)
ADPQ_INFO_VALUE(getCurrentSSCSize, uint16_t, ctrlInfo->currentSscSize)
ADPQ_INFO_VALUE(getPortCount, uint8_t, ctrlInfo->deviceInterface.portCount)
ADPQ_INFO_VALUE(getVdCount, uint16_t, ctrlInfo->ldPresentCount)
ADPQ_INFO_VALUE(getPdCount, uint16_t, ctrlInfo->pdPresentCount)
ADPQ_INFO_VALUE(getCtrlMemorySize, uint16_t, ctrlInfo->memorySize)
ADPQ_INFO_VALUE(getMaxHANodes, uint8_t, ctrlInfo->clusterPermitted)
ADPQ_INFO_VALUE(getddfSize, uint16_t, ctrlInfo->ddfSize)
ADPQ_INFO_VALUE(getPartitionsInDDF, uint8_t,
                ctrlInfo->partitionsInDdf ? ctrlInfo->partitionsInDdf : ctrlInfo->maxLdsPerArray)
ADPQ_INFO_VALUE(getlockKeyBinding, uint8_t, ctrlInfo->lockKeyBinding)
ADPQ_INFO_VALUE(isSSCSupported, uint8_t, ctrlInfo->maxConfigurableCindrelSize != 0 ? 1 : 0)
ADPQ_INFO_VALUE(getMaxConfigurablePDs, uint16_t,
                ctrlInfo->maxConfigurablePds ? ctrlInfo->maxConfigurablePds : 16)
ADPQ_INFO_VALUE(getNumVFsEnabled, uint8_t, ctrlInfo->numVFsEnabled)
ADPQ_INFO_VALUE(getMaintenanceMode, uint8_t, hxrec::field(ctrlInfo, hxinfo::ctrlStatus_maintenanceMode))
ADPQ_INFO_VALUE(getPerfMode, uint8_t, hxrec::field(ctrlInfo, hxinfo::perfMode))
ADPQ_INFO_VALUE(getsupportPersonalityChange, uint8_t,
                hxrec::field(ctrlInfo, hxinfo::adapterOperations3_supportPersonalityChange))
ADPQ_INFO_VALUE(getProfileMgmtSupport, uint8_t,
                hxrec::field(ctrlInfo, hxinfo::adapterOperations5_supportProfileChange))
ADPQ_INFO_VALUE(isPassPhraseError, uint8_t,
                hxrec::flag(ctrlInfo, hxinfo::ctrlStatus_lockKeyAssigned)
                    ? hxrec::flag(ctrlInfo, hxinfo::ctrlStatus_lockKeyFailed)
                    : 1)
#undef ADPQ_INFO_VALUE

// 16 when the firmware leaves the count 0; this one logs no exit line.
uint32_t AdapterDataQmx::getMaxLdPerArray(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getMaxLdPerArray", DebugScope::kEntryOnly);
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    put(out, ctrlInfo->maxLdsPerArray ? ctrlInfo->maxLdsPerArray : 16);
    return 0;
}

#define ADPQ_INFO_BIT(method, OutType, bit)                                                                  \
    uint32_t AdapterDataQmx::method(OutType* out) {                                                          \
        return infoBit(#method, bit, out);                                                                   \
    }
#define ADPQ_INFO_BIT_QUIET(method, OutType, bit)                                                            \
    uint32_t AdapterDataQmx::method(OutType* out) {                                                          \
        return infoBit(#method, bit, out, false);                                                            \
    }

ADPQ_INFO_BIT(isJBODSupported, uint32_t, hxinfo::adapterOperations2_supportJbod)
ADPQ_INFO_BIT(isSecurityOnJBODSupported, uint32_t, hxinfo::adapterOperations3_supportSecurityOnJbod)
ADPQ_INFO_BIT(isSupportAllowedOpsforDrvRemoval, uint32_t,
              hxinfo::adapterOperations3_supportAllowedOpsForDrvRemoval)
ADPQ_INFO_BIT(isLargeIOSupported, uint32_t, hxinfo::adapterOperations3_supportLargeIo)
ADPQ_INFO_BIT(isBlockSSDWriteCacheChange, uint8_t, hxinfo::adapterOperations2_blockSsdWriteCacheChange)
ADPQ_INFO_BIT(getRevertibleHotSparesState, uint16_t, hxinfo::adapterOperations_revertibleHotSpares)
ADPQ_INFO_BIT(isGen2Card, uint8_t, hxinfo::adapterOperations_supportConfigPageModel)
ADPQ_INFO_BIT(isNewFrnCfgAPISupported, uint8_t, hxinfo::adapterOperations_supportEnhancedForeignImport)
ADPQ_INFO_BIT(isEnclEnumSupported, uint8_t, hxinfo::adapterOperations_supportEnclEnumeration)
ADPQ_INFO_BIT(moreThan8Phys, uint8_t, hxinfo::adapterOperations_supportMoreThan8Phys)
ADPQ_INFO_BIT(moreThan16Phys, uint8_t, hxinfo::adapterOperations3_supportMoreThan16Phys)
ADPQ_INFO_BIT(isExpanderPresent, uint8_t, hxinfo::hwPresent_onBoardExpander)
ADPQ_INFO_BIT(isAlarmPresent, uint8_t, hxinfo::hwPresent_alarm)
ADPQ_INFO_BIT(isMemoryPresent, uint8_t, hxinfo::hwPresent_memory)
ADPQ_INFO_BIT(isSupportRaid5, uint8_t, hxinfo::raidLevels_raid5)
ADPQ_INFO_BIT(isSupportRaid6, uint8_t, hxinfo::raidLevels_raid6)
ADPQ_INFO_BIT(isSSCSupportRaid1, uint8_t, hxinfo::raidLevels_sscRaid1)
ADPQ_INFO_BIT(isSSCSupportRaid5, uint8_t, hxinfo::raidLevels_sscRaid5)
ADPQ_INFO_BIT(isSSCSupportRaid1E, uint8_t, hxinfo::raidLevels_sscRaid1e)
ADPQ_INFO_BIT(getCtrlInfoBbu, uint8_t, hxinfo::adapterOperations_bbu)
ADPQ_INFO_BIT(doesFWSupportAllowedOpValdation, uint8_t, hxinfo::adapterOperations_supportAllowedOperations)
ADPQ_INFO_BIT(isEnclPartnerDevIdSupported, uint8_t, hxinfo::adapterOperations_supportMultipath)
ADPQ_INFO_BIT(isSecurityEnabled, uint8_t, hxinfo::adapterOperations_supportSecurity)
ADPQ_INFO_BIT(isOCEwithNoDriveAdditionSupported, uint8_t,
              hxinfo::adapterOperations_supportOceWithoutAddingDrives)
ADPQ_INFO_BIT(isEKMSupported, uint8_t, hxinfo::adapterOperations_supportEkm)
ADPQ_INFO_BIT(isBBMSupported, uint8_t, hxinfo::ldOperations_enableLdBbm)
ADPQ_INFO_BIT(isZephrunEnabled, uint8_t, hxinfo::ldOperations_supportZephrun)
ADPQ_INFO_BIT(isPsSupportedOnVDs, uint8_t, hxinfo::ldOperations_powerSavings)
ADPQ_INFO_BIT(getSupportPSMaxWithCache, uint8_t, hxinfo::ldOperations_supportPowersaveMaxWithCache)
ADPQ_INFO_BIT(isBreakMirrorSupported, uint8_t, hxinfo::ldOperations_supportBreakmirror)
ADPQ_INFO_BIT(isSSCWriteBackEnabled, uint8_t, hxinfo::ldOperations_supportSscWriteBack)
ADPQ_INFO_BIT(isManualSSCAssociation, uint8_t, hxinfo::ldOperations_supportSscAssociation)
ADPQ_INFO_BIT(isUnmapVDSupported, uint8_t, hxinfo::ldOperations_supportVdScsiUnmap)
ADPQ_INFO_BIT(isPowerStateSupported, uint8_t, hxinfo::pdOperations_supportPowerState)
ADPQ_INFO_BIT(isSpinUprequiredForCfg, uint8_t, hxinfo::pdOperations_setPowerStateForCfg)
ADPQ_INFO_BIT(isPDTempSupported, uint8_t, hxinfo::pdOperations_supportTemperature)
ADPQ_INFO_BIT_QUIET(isSanitizeSupported, uint32_t, hxinfo::pdOperations_supportSanitize)
ADPQ_INFO_BIT_QUIET(isSSDPercentUsedSupported, uint8_t, hxinfo::pdOperations_supportSsdWearGauge)
ADPQ_INFO_BIT(isLockKeyAssigned, uint8_t, hxinfo::ctrlStatus_lockKeyAssigned)
ADPQ_INFO_BIT(isLockKeyFailed, uint8_t, hxinfo::ctrlStatus_lockKeyFailed)
ADPQ_INFO_BIT(isSSCPolicyWB, uint8_t, hxinfo::ctrlStatus_sscPolicyWb)
ADPQ_INFO_BIT(isPISupported, uint8_t, hxinfo::adapterOperations2_supportPi)
ADPQ_INFO_BIT(isfailPdOnSmartErrorSupported, uint8_t, hxinfo::adapterOperations2_supportPi)
ADPQ_INFO_BIT(isSuspendResumeBGOpsSupported, uint8_t, hxinfo::adapterOperations2_supportSuspendResumeBgOps)
ADPQ_INFO_BIT(isSupportEmergencySpares, uint8_t, hxinfo::adapterOperations2_supportEmergencySpares)
ADPQ_INFO_BIT(isSetLinkSpeedSupported, uint8_t, hxinfo::adapterOperations2_supportSetLinkSpeed)
ADPQ_INFO_BIT(isEmulatedDrivesSupported, uint8_t, hxinfo::adapterOperations2_supportEmulatedDrives)
ADPQ_INFO_BIT(isSupportEmulatedDrives, uint8_t, hxinfo::adapterOperations2_supportEmulatedDrives)
ADPQ_INFO_BIT(isEnhancedRaid1Esupported, uint8_t, hxinfo::adapterOperations2_supportUnevenSpans)
ADPQ_INFO_BIT(isAutoBalanceSupported, uint8_t, hxinfo::adapterOperations2_supportConfigAutoBalance)
ADPQ_INFO_BIT(isMaintenanceModeSupported, uint8_t, hxinfo::adapterOperations2_supportMaintenanceMode)
ADPQ_INFO_BIT(getPeerIsPresent, uint32_t, hxinfo::cluster_peerIsPresent)
ADPQ_INFO_BIT(getPeerIsIncompatible, uint32_t, hxinfo::cluster_peerIsIncompatible)
ADPQ_INFO_BIT(isHwIncompatible, uint32_t, hxinfo::cluster_hwIncompatible)
ADPQ_INFO_BIT(isFwVersionMismatch, uint32_t, hxinfo::cluster_fwVersionMismatch)
ADPQ_INFO_BIT(isCtrlPropIncompatible, uint32_t, hxinfo::cluster_ctrlPropIncompatible)
ADPQ_INFO_BIT(isPeerOtherMismatch, uint32_t, hxinfo::cluster_peerOtherMismatch)
ADPQ_INFO_BIT(isExclusiveLDNotSupported, uint32_t, hxinfo::cluster_exclusiveLdNotSupported)
ADPQ_INFO_BIT(isSecurityKeyMismatch, uint32_t, hxinfo::cluster_securityKeyMismatch)
ADPQ_INFO_BIT(isDeqLogSupported, uint32_t, hxinfo::adapterOperations3_supportDebugQueue)
ADPQ_INFO_BIT(isForceEmulationSupported, uint8_t, hxinfo::adapterOperations3_supportForceTo512e)
ADPQ_INFO_BIT(isCbsupported, uint8_t, hxinfo::adapterOperations3_supportVdCacheBypass)
ADPQ_INFO_BIT(isDiscardcacheSupported, uint8_t, hxinfo::adapterOperations3_supportDiscardCacheDuringLdDelete)
ADPQ_INFO_BIT(isCpldSupported, uint8_t, hxinfo::adapterOperations3_supportCpldUpdate)
ADPQ_INFO_BIT(isCacheFlushWVSupported, uint8_t, hxinfo::adapterOperations3_supportFlushWriteVerify)
ADPQ_INFO_BIT(isLargeQDSupported, uint32_t, hxinfo::adapterOperations3_supportLargeQd)
ADPQ_INFO_BIT_QUIET(isBackupImageSupported, uint8_t, hxinfo::adapterOperations4_supportBackupFwInfo)
ADPQ_INFO_BIT_QUIET(isDualImageSupported, uint8_t, hxinfo::adapterOperations4_supportDualFwImage)
ADPQ_INFO_BIT_QUIET(isPCIESupported, uint8_t, hxinfo::adapterOperations5_supportPcie)
#undef ADPQ_INFO_BIT
#undef ADPQ_INFO_BIT_QUIET

// A failed load answers 0 here instead of its status.
uint32_t AdapterDataQmx::isupgradableCPLD(uint32_t* out) {
    DebugScope scope("AdapterDataQmx::isupgradableCPLD");
    if (getCtlrInfo() != 0)
        return 0;
    put(out, hxrec::flag(ctrlInfo, hxinfo::hwPresent_upgradableCpld));
    return 0;
}

uint32_t AdapterDataQmx::istempSensorRocSpt(uint8_t* supported, uint8_t* temperature) {
    DebugScope scope("AdapterDataQmx::istempSensorRocSpt");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    put(supported, hxrec::flag(ctrlInfo, hxinfo::hwPresent_tempSensorRoc));
    put(temperature, ctrlInfo->rocTemperature);
    return 0;
}

uint32_t AdapterDataQmx::istempSensorCtrlSpt(uint8_t* supported, uint8_t* temperature) {
    DebugScope scope("AdapterDataQmx::istempSensorCtrlSpt");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    put(supported, hxrec::flag(ctrlInfo, hxinfo::hwPresent_tempSensorCtrl));
    put(temperature, ctrlInfo->ctrlTemperature);
    return 0;
}

uint32_t AdapterDataQmx::getPerfTunerValue(uint8_t mode, uint8_t* flushLines, uint8_t* orderValue) {
    DebugScope scope("AdapterDataQmx::getPerfTunerValue");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    put(flushLines, hxrec::byteAt(ctrlInfo, hxinfo::kPerfTunerFirst + 2u * mode));
    put(orderValue, hxrec::byteAt(ctrlInfo, hxinfo::kPerfTunerFirst + 2u * mode + 1));
    return 0;
}

// The application level the controller requires against the tool's own (0).
uint32_t AdapterDataQmx::doesAppNeedToBeUpdated(uint8_t* needed, uint16_t* controllerLevel,
                                                uint16_t* toolLevel) {
    DebugScope scope("AdapterDataQmx::doesAppNeedToBeUpdated");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    const uint16_t own = 0;
    put(controllerLevel, ctrlInfo->appLevelRequired);
    put(toolLevel, own);
    put(needed, ctrlInfo->appLevelRequired > own ? 1 : 0);
    return 0;
}

uint32_t AdapterDataQmx::doesFwNeedToBeUpdated(uint8_t* needed, uint16_t* controllerLevel,
                                               uint16_t* toolLevel) {
    DebugScope scope("AdapterDataQmx::doesFwNeedToBeUpdated");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    const uint16_t own = 0;
    put(controllerLevel, ctrlInfo->fwLevel);
    put(toolLevel, own);
    put(needed, ctrlInfo->fwLevel < own ? 1 : 0);
    return 0;
}

// Reads the controller's current state: the held record is dropped first.
uint32_t AdapterDataQmx::islockKeyRebootRequired(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::islockKeyRebootRequired");
    delete ctrlInfo;
    ctrlInfo = nullptr;
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    put(out, hxrec::flag(ctrlInfo, hxinfo::ctrlStatus_rebootForSecurityOperation));
    return 0;
}

uint32_t AdapterDataQmx::getDomainId(std::string* domainId) {
    DebugScope scope("AdapterDataQmx::getDomainId");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : ctrlInfo->clusterId) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    if (domainId)
        *domainId = text;
    return 0;
}

// The interface names these two flags, but no record the firmware serves holds
// them: each answers "not supported" (0) without sending anything.
uint32_t AdapterDataQmx::isSSDCindrelEnabled(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::isSSDCindrelEnabled");
    put(out, 0);
    return 0;
}

uint32_t AdapterDataQmx::isDualFwUpdateSupported(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::isDualFwUpdateSupported");
    put(out, 0);
    return 0;
}
