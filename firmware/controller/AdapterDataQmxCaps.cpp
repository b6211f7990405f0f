// Capability flags that answer the flag itself, the checks that read more than
// one record, and the manufacturing-default answers of the write policy.
#include <cstring>
#include <new>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"

namespace {
const uint32_t kOnFailureFalse = 0;
const uint32_t kOnFailureTrue = 1;
} // namespace

// Flag answers: false (F) or true (T) when the controller information cannot be read.
#define ADPQ_FLAG(method, bit, onFailure)                                                                    \
    uint32_t AdapterDataQmx::method() {                                                                      \
        return infoFlag(#method, bit, onFailure);                                                            \
    }
#define ADPQ_FLAG_QUIET(method, bit, onFailure)                                                              \
    uint32_t AdapterDataQmx::method() {                                                                      \
        return infoFlag(#method, bit, onFailure, false);                                                     \
    }
#define ADPQ_FLAG_ENTRY_ONLY(method, bit, onFailure)                                                         \
    uint32_t AdapterDataQmx::method() {                                                                      \
        return infoFlag(#method, bit, onFailure, true, false);                                               \
    }

ADPQ_FLAG(isBatteryHWPresent, hxinfo::hwPresent_bbu, kOnFailureFalse)
ADPQ_FLAG(isCtrlOmbrelHalvorn, hxinfo::hwPresent_isCtrlOVN, kOnFailureFalse)
ADPQ_FLAG(isForeignImportSupported, hxinfo::adapterOperations_foreignConfigImport, kOnFailureFalse)
ADPQ_FLAG(isLDHideSupported, hxinfo::ldOperations_supportVdHide, kOnFailureFalse)
ADPQ_FLAG_QUIET(isSupportExtLDAllowedOps, hxinfo::ldOperations_supportExtLdAllowedOps, kOnFailureFalse)
ADPQ_FLAG(isWCESupported, hxinfo::pdOperations_supportWce, kOnFailureTrue)
ADPQ_FLAG(isNCQSupported, hxinfo::pdOperations_ncq, kOnFailureTrue)
ADPQ_FLAG(isSupportLimitMaxRateSATA, hxinfo::pdOperations_supportMaxRateSata, kOnFailureTrue)
ADPQ_FLAG(isSupportDegradedMedia, hxinfo::pdOperations_supportDegradedMedia, kOnFailureTrue)
ADPQ_FLAG_QUIET(isParallelPDFwUpdateSupported, hxinfo::pdOperations_supportParallelFwUpdate, kOnFailureFalse)
ADPQ_FLAG(isCtrlInSafeModeBoot, hxinfo::ctrlStatus_safeModeBoot, kOnFailureTrue)
ADPQ_FLAG(isSupportRealTimeScheduler, hxinfo::adapterOperations2_realTimeScheduler, kOnFailureFalse)
ADPQ_FLAG_ENTRY_ONLY(isPointInTimeProgressSupported, hxinfo::adapterOperations2_pointInTimeProgress,
                     kOnFailureFalse)
ADPQ_FLAG_ENTRY_ONLY(isSupportEnclExt, hxinfo::adapterOperations2_supportExtEnclosure, kOnFailureFalse)
ADPQ_FLAG(isSupportThermalPollInterval, hxinfo::adapterOperations3_supportThermalPollInterval, kOnFailureTrue)
ADPQ_FLAG(isSupportNVCacheErase, hxinfo::adapterOperations3_supportNvCacheErase, kOnFailureTrue)
ADPQ_FLAG(isHOQRebuildsupported, hxinfo::adapterOperations3_supportHoqRebuild, kOnFailureFalse)
ADPQ_FLAG(isDiskCachesupported, hxinfo::adapterOperations3_supportJbodWriteCache, kOnFailureFalse)
ADPQ_FLAG(isSupportExtendedSSCSize, hxinfo::adapterOperations3_supportExtendedSscSize, kOnFailureTrue)
ADPQ_FLAG(isEncryptAlgorithmAES, hxinfo::adapterOperations4_supportAesEncryption, kOnFailureFalse)
ADPQ_FLAG_QUIET(isEncryptedMfcSupported, hxinfo::adapterOperations4_supportEncryptedMfc, kOnFailureFalse)
ADPQ_FLAG_QUIET(isImageUploadSupported, hxinfo::adapterOperations4_supportImageUpload, kOnFailureFalse)
ADPQ_FLAG_QUIET(isExtMfgVPDFlashSupported, hxinfo::adapterOperations5_supportExtMfgVpd, kOnFailureFalse)
ADPQ_FLAG_QUIET(isSnapDumpSupported, hxinfo::adapterOperations5_supportSnapdump, kOnFailureFalse)
ADPQ_FLAG_QUIET(isOnDemandSnapDumpSupported, hxinfo::adapterOperations5_supportOnDemandSnapdump,
                kOnFailureFalse)
ADPQ_FLAG_QUIET(isClearSnapDumpSupported, hxinfo::adapterOperations5_supportClearSnapdump, kOnFailureFalse)
#undef ADPQ_FLAG
#undef ADPQ_FLAG_QUIET
#undef ADPQ_FLAG_ENTRY_ONLY

uint32_t AdapterDataQmx::isCtrlOVN() {
    DebugScope scope("AdapterDataQmx::isCtrlOVN");
    if (getCtlrInfo() != 0)
        return 0;
    uint32_t value = hxrec::flag(ctrlInfo, hxinfo::hwPresent_isCtrlOVN) |
                     hxrec::flag(ctrlInfo, hxinfo::ldOperations_ovnController);
    return value;
}

// A failed load answers with its own status, which is never 0.
uint32_t AdapterDataQmx::isSupportDisableSESMonitoring() {
    DebugScope scope("AdapterDataQmx::isSupportDisableSESMonitoring");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    uint32_t value = hxrec::flag(ctrlInfo, hxinfo::adapterOperations3_supportSesMonitoring);
    return value;
}

// Both conditions of the extended array numbering; true when unreadable.
uint32_t AdapterDataQmx::isSupportHxArrayExt() {
    DebugScope scope("AdapterDataQmx::isSupportHxArrayExt");
    if (getCtlrInfo() != 0)
        return 1;
    uint32_t value = hxrec::flag(ctrlInfo, hxinfo::adapterOperations4_supportCtrlInfoExtended) &
                     hxrec::flag(ctrlInfo, hxinfo::adapterOperations5_supportHxArrayExt);
    return value;
}

uint32_t AdapterDataQmx::isTransportReadySupported() {
    DebugScope scope("AdapterDataQmx::isTransportReadySupported");
    if (getCtlrInfo() != 0)
        return 0;
    return ctrlInfo->maxTransportableDgs != 0 ? 1 : 0;
}

uint32_t AdapterDataQmx::isLDExtensionSupported() {
    DebugScope scope("AdapterDataQmx::isLDExtensionSupported");
    if (getHxCtlrProp() != 0 || getCtlrInfo() != 0)
        return 0;
    uint32_t value = hxrec::flag(ctrlInfo, hxinfo::adapterOperations3_supportExtendedLd);
    return value;
}

uint32_t AdapterDataQmx::getSupportedRaidLevelsForBV(uint8_t raidLevel) {
    DebugScope scope("AdapterDataQmx::getSupportedRaidLevelsForBV");
    if (getCtlrInfo() != 0)
        return 0;
    uint32_t value = 0;
    switch (raidLevel) {
    case 0:
        value = !hxrec::flag(ctrlInfo, hxinfo::raidLevels_sscRaid0Disabled) &&
                hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid0);
        break;
    case 1:
        value = hxrec::flag(ctrlInfo, hxinfo::raidLevels_sscRaid1) &&
                hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid1);
        break;
    case 5:
        value = hxrec::flag(ctrlInfo, hxinfo::raidLevels_sscRaid5) &&
                hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid5);
        break;
    case 35:
        value = hxrec::flag(ctrlInfo, hxinfo::raidLevels_sscRaid1e) &&
                hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid1e);
        break;
    default:
        break;
    }
    return value;
}

// Snapshot flags read the properties first, then the controller information.
uint32_t AdapterDataQmx::isSnapshotSupported(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::isSnapshotSupported");
    uint32_t status = getHxCtlrProp();
    if (status == 0)
        status = getCtlrInfo();
    if (status != 0)
        return status;
    if (out)
        *out = hxrec::flag(ctrlInfo, hxinfo::adapterOperations_snapshotEnabled);
    return 0;
}

uint32_t AdapterDataQmx::getSnapshotState(uint32_t* out) {
    DebugScope scope("AdapterDataQmx::getSnapshotState");
    uint32_t status = getHxCtlrProp();
    if (status == 0)
        status = getCtlrInfo();
    if (status != 0)
        return status;
    if (out)
        *out = hxrec::flag(ctrlInfo, hxinfo::adapterOperations_snapshotEnabled);
    return 0;
}

// Manufacturing defaults -------------------------------------------------------

uint32_t AdapterDataQmx::getAdpSASAddress(uint64_t* sasAddress) {
    DebugScope scope("AdapterDataQmx::getAdpSASAddress");
    uint32_t status = getMFCdata();
    if (status != 0)
        return status;
    if (sasAddress)
        *sasAddress = mfcDefaults->sasAddress;
    return 0;
}

uint32_t AdapterDataQmx::isJoinMirrorSupported(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::isJoinMirrorSupported");
    uint32_t status = getMFCdata();
    if (status != 0)
        return status;
    if (out)
        *out = hxrec::flag(mfcDefaults, hxmfc::disableJoinMirror) ? 0 : 1;
    return 0;
}

uint32_t AdapterDataQmx::is512EmulMFCSupported(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::is512EmulMFCSupported");
    uint32_t status = getMFCdata();
    if (status != 0)
        return status;
    if (out)
        *out = hxrec::flag(mfcDefaults, hxmfc::disable512eEmulation) ? 0 : 1;
    return 0;
}

// writePolicy 0 (write-through) gives 1, 1 (write-back) gives 0, 2 stays 2.
uint32_t AdapterDataQmx::getDefaultWrPolicy(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getDefaultWrPolicy");
    uint32_t status = getMFCdata();
    if (status != 0)
        return status;
    static const uint8_t kPolicy[] = {1, 0, 2};
    if (mfcDefaults->writePolicy > 2)
        return kAdpFailure;
    if (out)
        *out = kPolicy[mfcDefaults->writePolicy];
    return 0;
}

uint32_t AdapterDataQmx::getDefaultWriteCacheBadBBU(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getDefaultWriteCacheBadBBU");
    uint32_t status = getMFCdata();
    if (status != 0)
        return status;
    if (mfcDefaults->cacheWhenBbuBad > 1)
        return kAdpFailure;
    if (out)
        *out = mfcDefaults->cacheWhenBbuBad;
    return 0;
}

uint32_t AdapterDataQmx::getWrPolicyDefaultChng(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getWrPolicyDefaultChng");
    uint32_t status = getMFCdata();
    if (status != 0)
        return status;
    uint8_t bbu = 0;
    status = getCtrlInfoBbu(&bbu);
    if (status != 0)
        return status;
    uint8_t writePolicy = mfcDefaults->writePolicy;
    uint8_t cacheWhenBad = mfcDefaults->cacheWhenBbuBad;
    uint8_t value = 3;
    if (writePolicy == 0)
        value = 1;
    else if (writePolicy == 1 && cacheWhenBad == 0)
        value = bbu ? 0 : 1;
    if (out)
        *out = value;
    return 0;
}

uint32_t AdapterDataQmx::getValidWrPolicyLstChng(ArrayList<uint8_t>** list) {
    DebugScope scope("AdapterDataQmx::getValidWrPolicyLstChng");
    ArrayList<uint8_t>* codes = new (std::nothrow) ArrayList<uint8_t>(4);
    if (!codes)
        return kAdpFailure;
    uint8_t bbu = 0, scratch = 0, writePolicy = 0;
    uint32_t status = getCtrlInfoBbu(&bbu);
    if (status == 0)
        status = getDefaultWrPolicy(&scratch);
    if (status == 0)
        status = getDefaultWriteCacheBadBBU(&scratch);
    if (status != 0) {
        delete codes;
        return status;
    }
    // A failed fresh read leaves the write-policy flag 0.
    isWritePolicy(&writePolicy);
    codes->add(1);
    if (bbu == 1 && writePolicy == 1) {
        codes->add(0);
        codes->add(3);
    }
    if (list)
        *list = codes;
    else
        delete codes;
    return 0;
}

// Its own controller information read, outside the held record.
uint32_t AdapterDataQmx::isWritePolicy(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::isWritePolicy");
    HX_CTRL_INFO* fresh = new (std::nothrow) HX_CTRL_INFO;
    if (!fresh)
        return kAdpFailure;
    std::memset(fresh, 0, sizeof(*fresh));
    uint32_t status = sendDcmd(HX_DCMD_CTRL_GET_INFO, fresh, sizeof(*fresh));
    if (status == 0 && out)
        *out = hxrec::flag(fresh, hxinfo::ldOperations_writePolicy);
    delete fresh;
    return scope.exit(status);
}

uint32_t AdapterDataQmx::getbiosEKMStatus(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getbiosEKMStatus");
    uint32_t status = getBIOSData();
    if (status != 0)
        return status;
    if (out)
        *out = biosData->biosEkmStatus;
    return 0;
}
