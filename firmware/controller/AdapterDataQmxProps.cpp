// Controller properties (HX_CTLR_PROP): one getter and, for most fields, one
// setter per field over the held record, and the alarm operations. Setters
// change the held record only; endCtlrPropUpdate writes it back.
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"

using hxrec::Bit;

template <typename Field>
uint32_t AdapterDataQmx::propGet(const char* name, Field HX_CTLR_PROP::*field, Field* out) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name);
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    if (out)
        *out = ctlrProp->*field;
    return 0;
}

template <typename Field>
uint32_t AdapterDataQmx::propSet(const char* name, Field HX_CTLR_PROP::*field, Field value) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name);
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    ctlrProp->*field = value;
    ctlrPropDirty = 1;
    return 0;
}

template <typename Out> uint32_t AdapterDataQmx::propBitGet(const char* name, Bit bit, Out* out, bool log) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name, log ? DebugScope::kBoth : DebugScope::kNone);
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    if (out)
        *out = static_cast<Out>(hxrec::flag(ctlrProp, bit));
    return 0;
}

uint32_t AdapterDataQmx::propBitSet(const char* name, Bit bit, uint32_t value, bool log) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name, log ? DebugScope::kBoth : DebugScope::kNone);
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    hxrec::setFlag(ctlrProp, bit, value & 1u);
    ctlrPropDirty = 1;
    return 0;
}

namespace {
template <typename T> T valueOf(const T* pointer) {
    return pointer ? *pointer : T();
}
} // namespace

// Whole fields ---------------------------------------------------------------

uint32_t AdapterDataQmx::getseqNum(uint16_t* out) {
    return propGet("getseqNum", &HX_CTLR_PROP::seqNum, out);
}
uint32_t AdapterDataQmx::setseqNum(uint16_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setseqNum", &HX_CTLR_PROP::seqNum, *value);
}
uint32_t AdapterDataQmx::getpredFailPollInterval(uint16_t* out) {
    return propGet("getpredFailPollInterval", &HX_CTLR_PROP::predFailPollInterval, out);
}
uint32_t AdapterDataQmx::setpredFailPollInterval(uint16_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setpredFailPollInterval", &HX_CTLR_PROP::predFailPollInterval, *value);
}
uint32_t AdapterDataQmx::getintThrottleCount(uint16_t* out) {
    return propGet("getintThrottleCount", &HX_CTLR_PROP::intThrottleCount, out);
}
uint32_t AdapterDataQmx::setintThrottleCount(uint16_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setintThrottleCount", &HX_CTLR_PROP::intThrottleCount, *value);
}
uint32_t AdapterDataQmx::getintThrottleTimeUs(uint16_t* out) {
    return propGet("getintThrottleTimeUs", &HX_CTLR_PROP::intThrottleTimeUs, out);
}
uint32_t AdapterDataQmx::setintThrottleTimeUs(uint16_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setintThrottleTimeUs", &HX_CTLR_PROP::intThrottleTimeUs, *value);
}
uint32_t AdapterDataQmx::getRebuildRate(uint8_t* out) {
    return propGet("getRebuildRate", &HX_CTLR_PROP::rebuildRate, out);
}
uint32_t AdapterDataQmx::setRebuildRate(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setRebuildRate", &HX_CTLR_PROP::rebuildRate, *value);
}
uint32_t AdapterDataQmx::getpatrolReadRate(uint8_t* out) {
    return propGet("getpatrolReadRate", &HX_CTLR_PROP::patrolReadRate, out);
}
uint32_t AdapterDataQmx::setpatrolReadRate(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setpatrolReadRate", &HX_CTLR_PROP::patrolReadRate, *value);
}
uint32_t AdapterDataQmx::getbgiRate(uint8_t* out) {
    return propGet("getbgiRate", &HX_CTLR_PROP::bgiRate, out);
}
uint32_t AdapterDataQmx::setbgiRate(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setbgiRate", &HX_CTLR_PROP::bgiRate, *value);
}
uint32_t AdapterDataQmx::getccRate(uint8_t* out) {
    return propGet("getccRate", &HX_CTLR_PROP::ccRate, out);
}
uint32_t AdapterDataQmx::setccRate(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setccRate", &HX_CTLR_PROP::ccRate, *value);
}
uint32_t AdapterDataQmx::getreconRate(uint8_t* out) {
    return propGet("getreconRate", &HX_CTLR_PROP::reconRate, out);
}
uint32_t AdapterDataQmx::setreconRate(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setreconRate", &HX_CTLR_PROP::reconRate, *value);
}
uint32_t AdapterDataQmx::getcacheFlushInterval(uint8_t* out) {
    return propGet("getcacheFlushInterval", &HX_CTLR_PROP::cacheFlushInterval, out);
}
uint32_t AdapterDataQmx::setcacheFlushInterval(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setcacheFlushInterval", &HX_CTLR_PROP::cacheFlushInterval, *value);
}
uint32_t AdapterDataQmx::getspinupDriveCount(uint8_t* out) {
    return propGet("getspinupDriveCount", &HX_CTLR_PROP::spinupDriveCount, out);
}
uint32_t AdapterDataQmx::setspinupDriveCount(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setspinupDriveCount", &HX_CTLR_PROP::spinupDriveCount, *value);
}
uint32_t AdapterDataQmx::getspinupDelay(uint8_t* out) {
    return propGet("getspinupDelay", &HX_CTLR_PROP::spinupDelay, out);
}
uint32_t AdapterDataQmx::setspinupDelay(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setspinupDelay", &HX_CTLR_PROP::spinupDelay, *value);
}
uint32_t AdapterDataQmx::getclusterState(uint8_t* out) {
    uint8_t raw = 0;
    uint32_t status = propGet("getclusterState", &HX_CTLR_PROP::clusterEnable, &raw);
    if (status == 0 && out)
        *out = raw ? 1 : 0;
    return status;
}
uint32_t AdapterDataQmx::setclusterState(uint8_t value) {
    return propSet("setclusterState", &HX_CTLR_PROP::clusterEnable, value);
}
uint32_t AdapterDataQmx::getcoercionMode(uint8_t* out) {
    return propGet("getcoercionMode", &HX_CTLR_PROP::coercionMode, out);
}
uint32_t AdapterDataQmx::setcoercionMode(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setcoercionMode", &HX_CTLR_PROP::coercionMode, *value);
}
uint32_t AdapterDataQmx::getautoRbldState(uint8_t* out) {
    return propGet("getautoRbldState", &HX_CTLR_PROP::autoRbldState, out);
}
uint32_t AdapterDataQmx::setautoRbldState(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setautoRbldState", &HX_CTLR_PROP::autoRbldState, *value);
}
uint32_t AdapterDataQmx::getBatteryWarningState(uint8_t* out) {
    return propGet("getBatteryWarningState", &HX_CTLR_PROP::batteryWarningState, out);
}
uint32_t AdapterDataQmx::setBatteryWarningState(uint8_t value) {
    return propSet("setBatteryWarningState", &HX_CTLR_PROP::batteryWarningState, value);
}
uint32_t AdapterDataQmx::getEccBucketSize(uint8_t* out) {
    return propGet("getEccBucketSize", &HX_CTLR_PROP::eccBucketSize, out);
}
uint32_t AdapterDataQmx::setEccBucketSize(uint8_t value) {
    return propSet("setEccBucketSize", &HX_CTLR_PROP::eccBucketSize, value);
}
uint32_t AdapterDataQmx::getEccBucketLeakRate(uint16_t* out) {
    return propGet("getEccBucketLeakRate", &HX_CTLR_PROP::eccBucketLeakRate, out);
}
uint32_t AdapterDataQmx::setEccBucketLeakRate(uint16_t value) {
    return propSet("setEccBucketLeakRate", &HX_CTLR_PROP::eccBucketLeakRate, value);
}
uint32_t AdapterDataQmx::getAbortCCOnError(uint8_t* out) {
    return propGet("getAbortCCOnError", &HX_CTLR_PROP::abortCcOnError, out);
}
uint32_t AdapterDataQmx::setAbortCCOnError(uint8_t value) {
    return propSet("setAbortCCOnError", &HX_CTLR_PROP::abortCcOnError, value);
}
uint32_t AdapterDataQmx::getRestoreHotSpareOnInsertState(uint8_t* out) {
    return propGet("getRestoreHotSpareOnInsertState", &HX_CTLR_PROP::restoreHotSpareOnInsert, out);
}
uint32_t AdapterDataQmx::setRestoreHotSpareOnInsertState(uint8_t value) {
    return propSet("setRestoreHotSpareOnInsertState", &HX_CTLR_PROP::restoreHotSpareOnInsert, value);
}
uint32_t AdapterDataQmx::getExposeEnclDevicesState(uint8_t* out) {
    return propGet("getExposeEnclDevicesState", &HX_CTLR_PROP::exposeEnclDevices, out);
}
uint32_t AdapterDataQmx::setExposeEnclDevicesState(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setExposeEnclDevicesState", &HX_CTLR_PROP::exposeEnclDevices, *value);
}
uint32_t AdapterDataQmx::getMaintPDFailHistState(uint8_t* out) {
    return propGet("getMaintPDFailHistState", &HX_CTLR_PROP::maintainPdFailHistory, out);
}
uint32_t AdapterDataQmx::setMaintPDFailHistState(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setMaintPDFailHistState", &HX_CTLR_PROP::maintainPdFailHistory, *value);
}
uint32_t AdapterDataQmx::getSpinDownTime(uint16_t* out) {
    return propGet("getSpinDownTime", &HX_CTLR_PROP::spinDownTime, out);
}
uint32_t AdapterDataQmx::setSpinDownTime(uint16_t value) {
    return propSet("setSpinDownTime", &HX_CTLR_PROP::spinDownTime, value);
}
uint32_t AdapterDataQmx::getautoDetectBackPlaneState(uint8_t* out) {
    return propGet("getautoDetectBackPlaneState", &HX_CTLR_PROP::disableAutoDetectBackplane, out);
}
uint32_t AdapterDataQmx::setautoDetectBackPlaneState(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setautoDetectBackPlaneState", &HX_CTLR_PROP::disableAutoDetectBackplane, *value);
}
uint32_t AdapterDataQmx::getDefaultSnapshotSpace(uint8_t* out) {
    return propGet("getDefaultSnapshotSpace", &HX_CTLR_PROP::snapVDSpace, out);
}
uint32_t AdapterDataQmx::setDefaultSnapshotSpace(uint8_t value) {
    return propSet("setDefaultSnapshotSpace", &HX_CTLR_PROP::snapVDSpace, value);
}
uint32_t AdapterDataQmx::getDefaultLDPSPolicy(uint8_t* out) {
    return propGet("getDefaultLDPSPolicy", &HX_CTLR_PROP::defaultLdPowerSavePolicy, out);
}
uint32_t AdapterDataQmx::setDefaultLDPSPolicy(uint8_t value) {
    return propSet("setDefaultLDPSPolicy", &HX_CTLR_PROP::defaultLdPowerSavePolicy, value);
}
uint32_t AdapterDataQmx::getDisableLDPSInterval(uint8_t* out) {
    return propGet("getDisableLDPSInterval", &HX_CTLR_PROP::disableLdPsInterval, out);
}
uint32_t AdapterDataQmx::setDisableLDPSInterval(uint8_t value) {
    return propSet("setDisableLDPSInterval", &HX_CTLR_PROP::disableLdPsInterval, value);
}
uint32_t AdapterDataQmx::getDisableLdPsTime(uint16_t* out) {
    return propGet("getDisableLdPsTime", &HX_CTLR_PROP::disableLdPsTime, out);
}
uint32_t AdapterDataQmx::setDisableLdPsTime(uint16_t value) {
    return propSet("setDisableLdPsTime", &HX_CTLR_PROP::disableLdPsTime, value);
}
uint32_t AdapterDataQmx::getSpinUpEncDrvCnt(uint8_t* out) {
    return propGet("getSpinUpEncDrvCnt", &HX_CTLR_PROP::spinupEncDriveCount, out);
}
uint32_t AdapterDataQmx::setSpinUpEncDrvCnt(uint8_t value) {
    return propSet("setSpinUpEncDrvCnt", &HX_CTLR_PROP::spinupEncDriveCount, value);
}
uint32_t AdapterDataQmx::getSpinUpEncDelay(uint8_t* out) {
    return propGet("getSpinUpEncDelay", &HX_CTLR_PROP::spinupEncDelay, out);
}
uint32_t AdapterDataQmx::setSpinUpEncDelay(uint8_t value) {
    return propSet("setSpinUpEncDelay", &HX_CTLR_PROP::spinupEncDelay, value);
}
uint32_t AdapterDataQmx::getHDDThermalPollInterval(uint16_t* out) {
    return propGet("getHDDThermalPollInterval", &HX_CTLR_PROP::hddThermalPollInterval, out);
}
uint32_t AdapterDataQmx::setHDDThermalPollInterval(uint16_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setHDDThermalPollInterval", &HX_CTLR_PROP::hddThermalPollInterval, *value);
}
uint32_t AdapterDataQmx::getSSDThermalPollInterval(uint16_t* out) {
    return propGet("getSSDThermalPollInterval", &HX_CTLR_PROP::ssdThermalPollInterval, out);
}
uint32_t AdapterDataQmx::setSSDThermalPollInterval(uint16_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setSSDThermalPollInterval", &HX_CTLR_PROP::ssdThermalPollInterval, *value);
}
uint32_t AdapterDataQmx::getJbodWriteCache(uint8_t* out) {
    return propGet("getJbodWriteCache", &HX_CTLR_PROP::jbodWriteCache, out);
}
uint32_t AdapterDataQmx::setJbodWriteCache(uint8_t* value) {
    if (!value)
        return kAdpFailure;
    return propSet("setJbodWriteCache", &HX_CTLR_PROP::jbodWriteCache, *value);
}

// The load-balance byte holds 0 for automatic balancing and 1 for off.
uint32_t AdapterDataQmx::getLoadBalanceState(uint32_t* out) {
    uint8_t raw = 0;
    uint32_t status = propGet("getLoadBalanceState", &HX_CTLR_PROP::loadBalanceMode, &raw);
    if (status == 0 && out)
        *out = raw;
    return status;
}
uint32_t AdapterDataQmx::setLoadBalanceState(uint32_t* value) {
    DebugScope scope("AdapterDataQmx::setLoadBalanceState");
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    uint32_t v = valueOf(value);
    if (v == 1)
        ctlrProp->loadBalanceMode = 0;
    else if (v == 0)
        ctlrProp->loadBalanceMode = 1;
    ctlrPropDirty = 1;
    return 0;
}

// Byte 36 as a whole, flag bits included (no caller among the commands).
uint32_t AdapterDataQmx::getDefaultViewSpace(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getDefaultViewSpace");
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    if (out)
        *out = ctlrProp->onOffProperties[4];
    return 0;
}
uint32_t AdapterDataQmx::setDefaultViewSpace(uint8_t value) {
    DebugScope scope("AdapterDataQmx::setDefaultViewSpace");
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    ctlrProp->onOffProperties[4] = value;
    ctlrPropDirty = 1;
    return 0;
}
uint32_t AdapterDataQmx::getAutoSnapshotSpace(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getAutoSnapshotSpace");
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    if (out)
        *out = ctlrProp->onOffProperties[4];
    return 0;
}
uint32_t AdapterDataQmx::setAutoSnapshotSpace(uint8_t value) {
    DebugScope scope("AdapterDataQmx::setAutoSnapshotSpace");
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    ctlrProp->onOffProperties[4] = value;
    ctlrPropDirty = 1;
    return 0;
}

// Bits of the on/off block ----------------------------------------------------

uint32_t AdapterDataQmx::getCopyBackState(uint32_t* out) {
    return propBitGet("getCopyBackState", hxprop::copyBack, out);
}
uint32_t AdapterDataQmx::setCopyBackState(uint32_t* value) {
    return propBitSet("setCopyBackState", hxprop::copyBack, valueOf(value));
}
uint32_t AdapterDataQmx::getSMARTCopyBackState(uint32_t* out) {
    return propBitGet("getSMARTCopyBackState", hxprop::smartCopyBack, out);
}
uint32_t AdapterDataQmx::setSMARTCopyBackState(uint32_t* value) {
    return propBitSet("setSMARTCopyBackState", hxprop::smartCopyBack, valueOf(value));
}
uint32_t AdapterDataQmx::getPrCorrectUncfgdAreas(uint32_t* out) {
    return propBitGet("getPrCorrectUncfgdAreas", hxprop::prCorrectUncfgdAreas, out);
}
uint32_t AdapterDataQmx::setPrCorrectUncfgdAreas(uint32_t* value) {
    return propBitSet("setPrCorrectUncfgdAreas", hxprop::prCorrectUncfgdAreas, valueOf(value));
}
uint32_t AdapterDataQmx::getUseFDEOnlyEncrypt(uint32_t* out) {
    return propBitGet("getUseFDEOnlyEncrypt", hxprop::useFdeOnlyEncrypt, out);
}
uint32_t AdapterDataQmx::setUseFDEOnlyEncrypt(uint32_t* value) {
    return propBitSet("setUseFDEOnlyEncrypt", hxprop::useFdeOnlyEncrypt, valueOf(value));
}
uint32_t AdapterDataQmx::getNCQState(uint32_t* out) {
    return propBitGet("getNCQState", hxprop::ncq, out);
}
uint32_t AdapterDataQmx::setNCQState(int32_t value) {
    return propBitSet("setNCQState", hxprop::ncq, static_cast<uint32_t>(value));
}
uint32_t AdapterDataQmx::getSSDSMARTCopyBackState(uint32_t* out) {
    return propBitGet("getSSDSMARTCopyBackState", hxprop::ssdSmartCopyBack, out);
}
uint32_t AdapterDataQmx::setSSDSMARTCopyBackState(uint32_t* value) {
    return propBitSet("setSSDSMARTCopyBackState", hxprop::ssdSmartCopyBack, valueOf(value));
}
uint32_t AdapterDataQmx::getSSDPatrolReadState(uint8_t* out) {
    return propBitGet("getSSDPatrolReadState", hxprop::ssdPatrolRead, out);
}
uint32_t AdapterDataQmx::setSSDPatrolReadState(uint8_t value) {
    return propBitSet("setSSDPatrolReadState", hxprop::ssdPatrolRead, value);
}
uint32_t AdapterDataQmx::getEnableSpinDnUnconfState(uint32_t* out) {
    return propBitGet("getEnableSpinDnUnconfState", hxprop::enableSpinDownUnconfigured, out);
}
uint32_t AdapterDataQmx::setEnableSpinDnUnconfState(int32_t value) {
    return propBitSet("setEnableSpinDnUnconfState", hxprop::enableSpinDownUnconfigured,
                      static_cast<uint32_t>(value));
}
uint32_t AdapterDataQmx::getAutoEnhancedImportState(uint32_t* out) {
    return propBitGet("getAutoEnhancedImportState", hxprop::autoEnhancedImport, out);
}
uint32_t AdapterDataQmx::setAutoEnhancedImportState(int32_t value) {
    return propBitSet("setAutoEnhancedImportState", hxprop::autoEnhancedImport, static_cast<uint32_t>(value));
}
uint32_t AdapterDataQmx::getOnlineCtrlResetState(uint8_t* out) {
    return propBitGet("getOnlineCtrlResetState", hxprop::onlineCtrlReset, out);
}
uint32_t AdapterDataQmx::setOnlineCtrlResetState(uint8_t value) {
    return propBitSet("setOnlineCtrlResetState", hxprop::onlineCtrlReset, value);
}
uint32_t AdapterDataQmx::getBootWithPinnedCacheState(uint8_t* out) {
    return propBitGet("getBootWithPinnedCacheState", hxprop::bootWithPinnedCache, out);
}
uint32_t AdapterDataQmx::setBootWithPinnedCacheState(uint8_t value) {
    return propBitSet("setBootWithPinnedCacheState", hxprop::bootWithPinnedCache, value);
}
uint32_t AdapterDataQmx::getDisableSpinDnHSState(uint32_t* out) {
    return propBitGet("getDisableSpinDnHSState", hxprop::disableSpinDownHotSpares, out);
}
uint32_t AdapterDataQmx::setDisableSpinDnHSState(int32_t value) {
    return propBitSet("setDisableSpinDnHSState", hxprop::disableSpinDownHotSpares,
                      static_cast<uint32_t>(value));
}
uint32_t AdapterDataQmx::getJBODState(uint32_t* out) {
    return propBitGet("getJBODState", hxprop::jbod, out);
}
uint32_t AdapterDataQmx::setJBODState(uint32_t* value) {
    return propBitSet("setJBODState", hxprop::jbod, valueOf(value));
}
uint32_t AdapterDataQmx::getCacheBypassState(uint32_t* out) {
    return propBitGet("getCacheBypassState", hxprop::cacheBypass, out);
}
uint32_t AdapterDataQmx::setCacheBypassState(uint32_t* value) {
    return propBitSet("setCacheBypassState", hxprop::cacheBypass, valueOf(value));
}
uint32_t AdapterDataQmx::isDiskActivityUsedForLocate(uint8_t* out) {
    return propBitGet("isDiskActivityUsedForLocate", hxprop::useDriveActivityForLocate, out);
}
uint32_t AdapterDataQmx::setUseDiskActivityForLocate(uint8_t value) {
    return propBitSet("setUseDiskActivityForLocate", hxprop::useDriveActivityForLocate, value);
}
uint32_t AdapterDataQmx::getPreventEnablePI(uint8_t* out) {
    return propBitGet("getPreventEnablePI", hxprop::preventEnablePi, out);
}
uint32_t AdapterDataQmx::setPreventEnablePI(uint8_t* value) {
    return propBitSet("setPreventEnablePI", hxprop::preventEnablePi, valueOf(value));
}
uint32_t AdapterDataQmx::getPreventPIImport(uint8_t* out) {
    return propBitGet("getPreventPIImport", hxprop::preventPiImport, out);
}
uint32_t AdapterDataQmx::setPreventPIImport(uint8_t* value) {
    return propBitSet("setPreventPIImport", hxprop::preventPiImport, valueOf(value));
}
uint32_t AdapterDataQmx::getUseGlobalSparesForEmergency(uint8_t* out) {
    return propBitGet("getUseGlobalSparesForEmergency", hxprop::useGlobalSparesForEmergency, out);
}
uint32_t AdapterDataQmx::setUseGlobalSparesForEmergency(uint8_t* value) {
    return propBitSet("setUseGlobalSparesForEmergency", hxprop::useGlobalSparesForEmergency, valueOf(value));
}
uint32_t AdapterDataQmx::getUseUnconfGoodForEmergency(uint8_t* out) {
    return propBitGet("getUseUnconfGoodForEmergency", hxprop::useUnconfGoodForEmergency, out);
}
uint32_t AdapterDataQmx::setUseUnconfGoodForEmergency(uint8_t* value) {
    return propBitSet("setUseUnconfGoodForEmergency", hxprop::useUnconfGoodForEmergency, valueOf(value));
}
uint32_t AdapterDataQmx::getUseEmergencySparesForSMARTer(uint8_t* out) {
    return propBitGet("getUseEmergencySparesForSMARTer", hxprop::useEmergencySparesForSmartError, out);
}
uint32_t AdapterDataQmx::setUseEmergencySparesForSMARTer(uint8_t* value) {
    return propBitSet("setUseEmergencySparesForSMARTer", hxprop::useEmergencySparesForSmartError,
                      valueOf(value));
}
uint32_t AdapterDataQmx::getForceSGPIO(uint8_t* out) {
    return propBitGet("getForceSGPIO", hxprop::forceSgpio, out);
}
uint32_t AdapterDataQmx::setForceSGPIO(uint8_t* value) {
    return propBitSet("setForceSGPIO", hxprop::forceSgpio, valueOf(value));
}
uint32_t AdapterDataQmx::getConfigAutoBalance(uint32_t* out) {
    return propBitGet("getConfigAutoBalance", hxprop::configAutoBalance, out);
}
uint32_t AdapterDataQmx::setConfigAutoBalance(int32_t value) {
    return propBitSet("setConfigAutoBalance", hxprop::configAutoBalance, static_cast<uint32_t>(value));
}
uint32_t AdapterDataQmx::getfailPdOnSmartError(uint8_t* out) {
    return propBitGet("getfailPdOnSmartError", hxprop::failPdOnSmartError, out);
}
uint32_t AdapterDataQmx::setfailPdOnSmartError(uint8_t* value) {
    return propBitSet("setfailPdOnSmartError", hxprop::failPdOnSmartError, valueOf(value));
}
uint32_t AdapterDataQmx::getFlushWriteVerify(uint8_t* out) {
    return propBitGet("getFlushWriteVerify", hxprop::flushWriteVerify, out);
}
uint32_t AdapterDataQmx::setFlushWriteVerify(uint8_t value) {
    return propBitSet("setFlushWriteVerify", hxprop::flushWriteVerify, value);
}
uint32_t AdapterDataQmx::getImmediateIO(uint8_t* out) {
    return propBitGet("getImmediateIO", hxprop::immediateIo, out);
}
uint32_t AdapterDataQmx::setImmediateIO(uint8_t value) {
    return propBitSet("setImmediateIO", hxprop::immediateIo, value);
}
uint32_t AdapterDataQmx::getLimitMaxRateSATA3G(uint8_t* out) {
    return propBitGet("getLimitMaxRateSATA3G", hxprop::limitMaxRateSata3g, out);
}
uint32_t AdapterDataQmx::setLimitMaxRateSATA3G(uint8_t value) {
    return propBitSet("setLimitMaxRateSATA3G", hxprop::limitMaxRateSata3g, value);
}
uint32_t AdapterDataQmx::getDriveActivityLED(uint8_t* out) {
    return propBitGet("getDriveActivityLED", hxprop::driveActivityLed, out);
}
uint32_t AdapterDataQmx::setDriveActivityLED(uint8_t value) {
    return propBitSet("setDriveActivityLED", hxprop::driveActivityLed, value);
}
uint32_t AdapterDataQmx::getDisableSESMonitoring(uint8_t* out) {
    return propBitGet("getDisableSESMonitoring", hxprop::disableSesMonitoring, out);
}
uint32_t AdapterDataQmx::setDisableSESMonitoring(uint8_t value) {
    return propBitSet("setDisableSESMonitoring", hxprop::disableSesMonitoring, value);
}
uint32_t AdapterDataQmx::getLargeIOSupport(uint8_t* out) {
    return propBitGet("getLargeIOSupport", hxprop::largeIoSupport, out);
}
uint32_t AdapterDataQmx::setLargeIOSupport(uint8_t value) {
    return propBitSet("setLargeIOSupport", hxprop::largeIoSupport, value);
}
uint32_t AdapterDataQmx::getSesMultiPathCfg(uint8_t* out) {
    return propBitGet("getSesMultiPathCfg", hxprop::sesMultiPathCfg, out, false);
}
uint32_t AdapterDataQmx::setSesMultiPathCfg(uint8_t value) {
    return propBitSet("setSesMultiPathCfg", hxprop::sesMultiPathCfg, value, false);
}
uint32_t AdapterDataQmx::getLargeQDepth(uint8_t* out) {
    return propBitGet("getLargeQDepth", hxprop::largeQd, out, false);
}
uint32_t AdapterDataQmx::setLargeQDepth(uint8_t value) {
    return propBitSet("setLargeQDepth", hxprop::largeQd, value, false);
}
uint32_t AdapterDataQmx::getCtlrPropByte36Bit3(uint8_t* out) {
    return propBitGet("getCtlrPropByte36Bit3", hxprop::byte36Bit3, out, false);
}
uint32_t AdapterDataQmx::setCtlrPropByte36Bit3(uint8_t value) {
    return propBitSet("setCtlrPropByte36Bit3", hxprop::byte36Bit3, value, false);
}
uint32_t AdapterDataQmx::getEnableSnapDump(uint8_t* out) {
    return propBitGet("getEnableSnapDump", hxprop::enableSnapDump, out, false);
}
uint32_t AdapterDataQmx::setEnableSnapDump(uint8_t value) {
    return propBitSet("setEnableSnapDump", hxprop::enableSnapDump, value, false);
}
uint32_t AdapterDataQmx::getFirmwareBasedDeviceOrdering(uint8_t* out) {
    return propBitGet("getFirmwareBasedDeviceOrdering", hxprop::firmwareBasedDeviceOrdering, out, false);
}
uint32_t AdapterDataQmx::setFirmwareBasedDeviceOrdering(uint8_t value) {
    return propBitSet("setFirmwareBasedDeviceOrdering", hxprop::firmwareBasedDeviceOrdering, value, false);
}

// Inverted bits: the record holds the negation of the operation's setting.
uint32_t AdapterDataQmx::getLDRestriction(uint8_t* out) {
    uint8_t off = 0;
    uint32_t status = propBitGet("getLDRestriction", hxprop::disableLdRestriction, &off);
    if (status == 0 && out)
        *out = off ? 0 : 1;
    return status;
}
uint32_t AdapterDataQmx::setLDRestriction(uint8_t value) {
    return propBitSet("setLDRestriction", hxprop::disableLdRestriction, value ? 0 : 1);
}
uint32_t AdapterDataQmx::getScsiUnmap(uint8_t* out) {
    uint8_t off = 0;
    uint32_t status = propBitGet("getScsiUnmap", hxprop::disableScsiUnmap, &off, false);
    if (status == 0 && out)
        *out = off ? 0 : 1;
    return status;
}
uint32_t AdapterDataQmx::setScsiUnmap(uint8_t value) {
    return propBitSet("setScsiUnmap", hxprop::disableScsiUnmap, value ? 0 : 1, false);
}

// Copyback on, on SMART error and on SSD SMART error, written together.
uint32_t AdapterDataQmx::setAllCopyback(uint32_t* value) {
    DebugScope scope("AdapterDataQmx::setAllCopyback");
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    uint32_t v = valueOf(value);
    hxrec::setFlag(ctlrProp, hxprop::copyBack, v == 0 ? 1 : 0);
    hxrec::setFlag(ctlrProp, hxprop::smartCopyBack, v != 0 ? 1 : 0);
    hxrec::setFlag(ctlrProp, hxprop::ssdSmartCopyBack, v != 0 ? 1 : 0);
    ctlrPropDirty = 1;
    return 0;
}

// Multi-bit fields ------------------------------------------------------------

uint32_t AdapterDataQmx::setPerfMode(uint8_t value) {
    DebugScope scope("AdapterDataQmx::setPerfMode");
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    hxrec::setField(ctlrProp, hxprop::perfMode, value);
    ctlrPropDirty = 1;
    return 0;
}

uint32_t AdapterDataQmx::setPerfTunerValue(uint8_t mode, uint8_t flushLines, uint8_t orderValue) {
    DebugScope scope("AdapterDataQmx::setPerfTunerValue");
    // Eight modes fit the record; a larger mode would write past its end.
    if (mode >= hxprop::kPerfModeCount)
        return kAdpFailure;
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(ctlrProp);
    bytes[hxprop::kPerfTunerFirst + 2u * mode] = flushLines;
    bytes[hxprop::kPerfTunerFirst + 2u * mode + 1] = orderValue;
    ctlrPropDirty = 1;
    return 0;
}

uint32_t AdapterDataQmx::getPDDgdDetectionType(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getPDDgdDetectionType");
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    if (out)
        *out = hxrec::field(ctlrProp, hxprop::pdDgdDetectionType);
    return 0;
}
uint32_t AdapterDataQmx::setPDDgdDetectionType(uint8_t value) {
    DebugScope scope("AdapterDataQmx::setPDDgdDetectionType");
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    hxrec::setField(ctlrProp, hxprop::pdDgdDetectionType, value);
    ctlrPropDirty = 1;
    return 0;
}
uint32_t AdapterDataQmx::getPDDgdCorrectiveAction(uint8_t* out) {
    return propBitGet("getPDDgdCorrectiveAction", hxprop::pdDgdCorrectiveAction, out);
}
uint32_t AdapterDataQmx::setPDDgdCorrectiveAction(uint8_t value) {
    return propBitSet("setPDDgdCorrectiveAction", hxprop::pdDgdCorrectiveAction, value);
}
uint32_t AdapterDataQmx::getPDDgdErrorThreshold(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getPDDgdErrorThreshold");
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    if (out)
        *out = hxrec::field(ctlrProp, hxprop::pdDgdErrorThreshold);
    return 0;
}
uint32_t AdapterDataQmx::setPDDgdErrorThreshold(uint8_t value) {
    DebugScope scope("AdapterDataQmx::setPDDgdErrorThreshold");
    uint32_t status = getHxCtlrProp();
    if (status != 0)
        return status;
    hxrec::setField(ctlrProp, hxprop::pdDgdErrorThreshold, value);
    ctlrPropDirty = 1;
    return 0;
}

// Slots that only load the record ----------------------------------------------

uint32_t AdapterDataQmx::getSecurityKeyPerPD(uint32_t) {
    DebugScope scope("AdapterDataQmx::getSecurityKeyPerPD");
    return getHxCtlrProp();
}
uint32_t AdapterDataQmx::getSecureAllPDs(uint32_t) {
    DebugScope scope("AdapterDataQmx::getSecureAllPDs");
    return getHxCtlrProp();
}
uint32_t AdapterDataQmx::setSecurityKeyPerPD(uint32_t) {
    DebugScope scope("AdapterDataQmx::setSecurityKeyPerPD");
    return getHxCtlrProp();
}
uint32_t AdapterDataQmx::setSecureAllPDs(uint32_t) {
    DebugScope scope("AdapterDataQmx::setSecureAllPDs");
    return getHxCtlrProp();
}
uint32_t AdapterDataQmx::isAutoSnapshotSupported(uint32_t) {
    DebugScope scope("AdapterDataQmx::isAutoSnapshotSupported");
    return getHxCtlrProp();
}
uint32_t AdapterDataQmx::isAutoDeleteLastSnapshotSupported(uint32_t) {
    DebugScope scope("AdapterDataQmx::isAutoDeleteLastSnapshotSupported");
    return getHxCtlrProp();
}
uint32_t AdapterDataQmx::setAutoSnapshotSupport(uint8_t) {
    DebugScope scope("AdapterDataQmx::setAutoSnapshotSupport");
    uint32_t status = getHxCtlrProp();
    if (status == 0)
        ctlrPropDirty = 1;
    return status;
}
uint32_t AdapterDataQmx::setAutoDeleteLastSnapshotSupport(uint8_t) {
    DebugScope scope("AdapterDataQmx::setAutoDeleteLastSnapshotSupport");
    uint32_t status = getHxCtlrProp();
    if (status == 0)
        ctlrPropDirty = 1;
    return status;
}

// Alarm: the state lives in the firmware -----------------------------------------

uint32_t AdapterDataQmx::getalarmState(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getalarmState");
    uint8_t state = 0;
    uint32_t status = sendDcmd(HX_DCMD_CTRL_ALARM_GET, &state, 1);
    if (status == 34) {
        // No alarm on this controller.
        if (out)
            *out = 3;
        status = 0;
    } else if (status == 0 && state <= 2 && out) {
        *out = state;
    }
    return scope.exit(status);
}

uint32_t AdapterDataQmx::setalarmState(uint8_t value) {
    DebugScope scope("AdapterDataQmx::setalarmState");
    uint32_t opcode;
    if (value == 0)
        opcode = HX_DCMD_CTRL_ALARM_DISABLE;
    else if (value == 1)
        opcode = HX_DCMD_CTRL_ALARM_ENABLE;
    else if (value == 2)
        opcode = HX_DCMD_CTRL_ALARM_SILENCE;
    else
        return kAdpFailure;
    uint32_t status = sendDcmd(opcode, nullptr, 0);
    if (status == 0 && value <= 1 && ctlrProp) {
        // The firmware counts a change of the alarm as a change of the
        // properties: the held record follows its sequence number, so that
        // a later write of the same command is not refused as stale.
        if (ctlrProp->alarmEnable != value)
            ctlrProp->seqNum = static_cast<uint16_t>(ctlrProp->seqNum + 1);
        ctlrProp->alarmEnable = value;
    }
    return scope.exit(status);
}
