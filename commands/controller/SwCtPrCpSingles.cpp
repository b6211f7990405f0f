// Property keywords of /cx show that read one controller property each (rates,
// intervals, coercion and the on/off switches), and the emergency-spare,
// backplane and configuration auto-balance displays.
#include <string>

#include "base/Globals.h"
#include "commands/controller/SwCtPrCp.h"
#include "commands/controller/SwCtPrCpSetting.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"

namespace {

using ctrlprop::Check;
using ctrlprop::Form;
using ctrlprop::kNoBit;
using ctrlprop::readVia;
using ctrlprop::Setting;

// Answers the property keywords that read one controller value, and shows the emergency-spare,
// backplane and auto-balance switches. showSingleSetting finds the key in kSingles and hands the
// row to showSettingRow, which does the reading and formatting; a key it does not know goes back
// to showSetting as false. The other displays call the adapter themselves because they yield
// several rows or need their own order of read and check. They pass their results through the
// shared PropertyRun, setting run.property before the row that uses it.
uint32_t readDpm(PropertyRun& run, uint32_t* value) {
    DebugScope scope("readDpm");
    uint8_t state = 0;
    uint32_t status = run.adapter->getDPMCfg(&state, nullptr);
    if (status == 0)
        *value = state;
    return scope.exit(status);
}

// None of these rows has a check, so the value is read at once. Cache By Pass and Cache Flush
// share one getter and differ only in form: a state of 0 reads ON for the first and Enabled for
// the second. The DPM row has neither a failure text nor a last resort, so its failure shows the
// firmware's description alone.
const Setting kSingles[] = {
    {TOKEN_CACHEBYPASS, "Cache By Pass", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint32_t, &Adapter::getCacheBypassState>, Form::OnIfZero, "getCacheBypassState failed",
     nullptr},
    {TOKEN_USEFDEONLYENCRYPT, "Use FDE Only Encrypt", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint32_t, &Adapter::getUseFDEOnlyEncrypt>, Form::OnIfOne, "getUseFDEOnlyEncrypt failed",
     nullptr},
    {TOKEN_PRCORRECTCONFGUREDAREAS, "PR Correct UnConfigured Areas", 0, Check::None, kNoBit, nullptr, 0,
     false, &readVia<uint32_t, &Adapter::getPrCorrectUncfgdAreas>, Form::OnIfOne,
     "getPrCorrectUncfgdAreas failed", nullptr},
    {TOKEN_LOADBALANCE, "Load Balance", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint32_t, &Adapter::getLoadBalanceState>, Form::LoadBalance, "getLoadBalanceState failed",
     nullptr},
    {TOKEN_FOREIGNAUTOIMPORT, "ForeignAutoImport", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint32_t, &Adapter::getAutoEnhancedImportState>, Form::OnIfOne,
     "getAutoEnhancedImportState failed", nullptr},
    {TOKEN_CACHEFLUSH, "Cache Flush", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint32_t, &Adapter::getCacheBypassState>, Form::CacheFlush, "getCacheBypassState failed",
     nullptr},
    {TOKEN_CACHEFLUSH_INTERVAL, "Cache Flush Interval", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getcacheFlushInterval>, Form::Sec, "getcacheFlushInterval failed", nullptr},
    {TOKEN_PATROLREADRATE, "Patrol Read Rate", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getpatrolReadRate>, Form::Percent, "Failed to get Patrol Read Rate",
     nullptr},
    {TOKEN_BGIRATE, "BGI Rate", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getbgiRate>, Form::Percent, "getbgiRate failed", nullptr},
    {TOKEN_DPM, "DPMENABLE", 0, Check::None, kNoBit, nullptr, 0, false, &readDpm, Form::OnIfSet, nullptr,
     nullptr},
    {TOKEN_SGPIOFORCE, "SGPIOFORCE", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getForceSGPIO>, Form::OnIfSet, "SGPIOFORCE failed", nullptr},
    {TOKEN_CCRATE, "CC Rate", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getccRate>, Form::Percent, "getccRate failed", nullptr},
    {TOKEN_RECONRATE, "ReconRate", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getreconRate>, Form::Percent, nullptr, nullptr},
    {TOKEN_MCOERCIONMODE, "Coercion Mode", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getcoercionMode>, Form::Coercion, "getcoercionMode failed", nullptr},
    {TOKEN_BATTERYWARNING, "BatteryWarning", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getBatteryWarningState>, Form::OnIfZero, "getBatteryWarningState failed",
     nullptr},
    {TOKEN_SMARTPOLLINTERVAL, "SmartPollInterval", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint16_t, &Adapter::getpredFailPollInterval>, Form::Sec, "getpredFailPollInterval failed",
     nullptr},
    {TOKEN_ECCBUCKETSIZE, "EccBucketSize", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getEccBucketSize>, Form::Number, "getEccBucketSize failed", nullptr},
    {TOKEN_ECCBUCKETLEAKRATE, "EccBucketLeakRate", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint16_t, &Adapter::getEccBucketLeakRate>, Form::Min, "getEccBucketLeakRate failed", nullptr},
    {TOKEN_ABORTCCONERROR, "AbortCCOnError", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getAbortCCOnError>, Form::OnIfOne, "getAbortCCOnError failed", nullptr},
    {TOKEN_MNCQ, "NCQ", 0, Check::None, kNoBit, nullptr, 0, false, &readVia<uint32_t, &Adapter::getNCQState>,
     Form::OnIfZero, "getNCQState failed", nullptr},
    {TOKEN_MAINTAINPDFAILHISTORY, "maintainPdFailHistory", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getMaintPDFailHistState>, Form::OnIfOne, "getMaintPDFailHistState failed",
     nullptr},
};

// Any non-zero value is ON. Callers that accept only 1 pass the comparison instead, so that 2
// reads OFF for them.
const char* onOff(uint32_t value) {
    return value ? "ON" : "OFF";
}

// One emergency-spare switch: its row, or its failure row.
struct SpareSwitch {
    const char* name;
    // A pointer to an Adapter getter, which lets one loop serve switches that differ only in the
    // call they make.
    uint32_t (Adapter::*read)(uint8_t*);
    const char* failure;
};

// The order is that of the rows, and the first entry also names the refusal row in showSpares.
const SpareSwitch kSpareSwitches[] = {
    {"EmergencySmarter", &Adapter::getUseEmergencySparesForSMARTer, "getUseEmergencySparesForSMARTer failed"},
    {"EmergencyGHS", &Adapter::getUseGlobalSparesForEmergency, "getUseGlobalSparesForEmergency failed"},
    {"EmergencyUG", &Adapter::getUseUnconfGoodForEmergency, "getUseUnconfGoodForEmergency failed"},
};

// The position is the state number, 0 to 3; showBackplane takes its bound from the size of this
// array.
const char* const kBackplaneStates[] = {"auto detect logic of backplanes like SGPIO & i2c SEP",
                                        "disable auto detect SGPIO", "disable i2c SEP auto detect",
                                        "disable both auto detect"};

} // namespace

// False means only that the key is not in kSingles, and showSetting then tries the next group. A
// setting whose read failed has its failure row and returns true.
bool SwCtPrCp::showSingleSetting(PropertyRun& run, uint16_t key) {
    DebugScope scope("SwCtPrCp::showSingleSetting");
    const Setting* setting = ctrlprop::findSetting(kSingles, sizeof(kSingles) / sizeof(kSingles[0]), key);
    if (!setting)
        return false;
    // The rate is the one single whose name follows the OEM wording. Its failure text is built
    // from the same name, giving getTransRate failed or getReconRate failed, which is why the
    // table row leaves that text null.
    if (key == TOKEN_RECONRATE) {
        std::string name = gOemWording ? "TransRate" : "ReconRate";
        std::string failure = "get" + name + " failed";
        showSettingRow(run, *setting, name, &failure);
        return true;
    }
    showSettingRow(run, *setting, setting->name, nullptr);
    return true;
}

void SwCtPrCp::showSpares(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showSpares");
    // Set before the check so that a refusal has a name: one row under EmergencySmarter stands for
    // all three switches.
    run.property = kSpareSwitches[0].name;
    if (!hxrec::flag(run.info, hxinfo::adapterOperations2_supportEmergencySpares)) {
        refuseRow(run, run.property, "Controller does not support Emergency Spare");
        return;
    }
    // The loop has no early exit, so a switch that cannot be read does not keep the later ones
    // from being tried.
    for (const SpareSwitch& spare : kSpareSwitches) {
        run.property = spare.name;
        // Declared inside the loop so that each switch starts from 0 and cannot take over the
        // value of the one before.
        uint8_t value = 0;
        uint32_t status = (run.adapter->*spare.read)(&value);
        valueRow(run, run.property, status, onOff(value), spare.failure);
    }
}

// Shows two independent properties. The second is read whatever became of the first, so a failure
// row can be followed by a value row.
void SwCtPrCp::showBackplane(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showBackplane");
    run.property = "BackPlaneState";
    uint8_t value = 0;
    uint32_t status = run.adapter->getautoDetectBackPlaneState(&value);
    run.status = static_cast<uint8_t>(status);
    if (status != 0) {
        failRow(run, run.property, run.status, "getautoDetectBackPlaneState failed");
    } else {
        // A state without a name stands among the successes in the failure
        // form, with status 255 and no text; it does not fail the command.
        std::string text;
        // States 0 to 3 have a text; a state of 4 gets status 255 and an empty one. run.status is
        // 0 on entry to this branch, so a named state goes out as a plain success.
        if (value < sizeof(kBackplaneStates) / sizeof(kBackplaneStates[0]))
            text = kBackplaneStates[value];
        else
            run.status = 255;
        addRow(run, run.property, run.status, text, true);
    }
    run.property = "Expose Backplane";
    // Cleared because the variable still holds the backplane state, which must not pass for the
    // answer of the next read.
    value = 0;
    status = run.adapter->getExposeEnclDevicesState(&value);
    valueRow(run, run.property, status, onOff(value == 1), "getExposeEnclDevicesState failed");
}

void SwCtPrCp::showAutoBalance(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showAutoBalance");
    uint32_t value = 0;
    // The read comes before the capability test, so run.status holds its result even when the row
    // is a refusal.
    uint32_t status = run.adapter->getConfigAutoBalance(&value);
    run.status = static_cast<uint8_t>(status);
    run.property = "CONFIGAUTOBALANCE";
    // Missing support is tested ahead of the status: on a controller without the feature, a failed
    // read shows as not supported and not as a failure.
    if (!hxrec::flag(run.info, hxinfo::adapterOperations2_supportConfigAutoBalance))
        refuseRow(run, run.property, "Configuration AutoBalance Not Supported ");
    else if (status != 0)
        failRow(run, run.property, run.status, "getConfigAutoBalance  failed");
    else
        addRow(run, run.property, 0, onOff(value == 1), true);
}
