// The on/off switches of the controller: the value "ON" gives the switch's ON
// state, any other text its other state; a switch that exists only where the
// controller announces it refuses first when it does not. All but the drive
// performance monitoring stage their bit or byte of the properties record.
#include <cstdio>
#include <string>

#include "commands/controller/StCtPrCp.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {

// What a switch needs of the controller.
enum class Gate { kNone, kInfoBit, kLimitMaxRateSata, kSesMonitoring, kPi };

// Where the text of a failed setter comes from.
enum class FailureText {
    kOwn,           // the switch's own text
    kFirmwareOrOwn, // the firmware's description, the own text when it has none
    kFirmware,      // the firmware's description, also when empty
};

// The edition term that fills the "%s" of a switch's texts.
enum class Term { kNone, kSpare, kDataProtection };

// One row holds everything setSwitch needs for a keyword: what to call it, whether the controller
// has it, which state to send and how to word a failure. A new switch is normally just a new row;
// only a new kind of gate or term also needs a branch in switchRefusal or worded.
struct SwitchKey {
    uint16_t key;
    const char* label;
    // The number handed to the setter for "ON", not a truth value. It is 0 for Online Controller
    // Reset and 1 for Activity For Locate, so take it from what the setter expects and give
    // otherState the opposite.
    uint8_t onState;
    uint8_t otherState;
    // Takes the adapter as an argument, so the constant table is bound to no particular
    // controller.
    ValueSetter set;
    FailureText failureKind;
    // Null only in the FailureText::kFirmware rows, where setSwitch replaces the text on failure
    // anyway.
    const char* failureText;
    // Applies to label, failureText and refusalText alike. A text without "%s" passes through
    // unchanged, as the label "PI Import" does although its row names a term.
    Term term;
    Gate gate;
    // Read only when gate is Gate::kInfoBit; the other rows carry kNoBit to fill the column.
    hxrec::Bit capability; // Gate::kInfoBit: the bit of the controller information
    // Null in the Gate::kNone rows, which cannot be refused. Rows with another gate need a text,
    // since worded turns null into an empty message.
    const char* refusalText;
};

// Filler for rows that test no information bit. It must not be paired with Gate::kInfoBit, because
// switchRefusal would then test a bit that stands for nothing.
const hxrec::Bit kNoBit{0, 0};

// The setByValue and setByPointer wrappers bring Adapter setters with different parameter types to
// the one ValueSetter form, so the choice and its type argument must match the setter's signature.
// As an example of a row at work, "ON" for SesMonitoring first passes Gate::kSesMonitoring and
// then calls setDisableSESMonitoring with 0, while any other text calls it with 1. A text with
// "%s" needs a term in its row, or the "%s" is shown as it stands.
const SwitchKey kSwitchKeys[] = {
    {TOKEN_OCR, "Online Controller Reset", 0, 1, &setByValue<uint8_t, &Adapter::setOnlineCtrlResetState>,
     FailureText::kOwn, "setOnlineCtrlResetState failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_ACTIVITYFORLOCATE, "Activity For Locate", 1, 0,
     &setByValue<uint8_t, &Adapter::setUseDiskActivityForLocate>, FailureText::kOwn,
     "setUseDiskActivityForLocate failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_AUTOREBUILD, "AutoRebuild", 0, 1, &setByPointer<uint8_t, &Adapter::setautoRbldState>,
     FailureText::kOwn, "setautoRbldState failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_CACHEBYPASS, "Cache By Pass", 0, 1, &setByPointer<uint32_t, &Adapter::setCacheBypassState>,
     FailureText::kOwn, "setCacheBypassState failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_USEFDEONLYENCRYPT, "Use FDE Only Encrypt", 1, 0,
     &setByPointer<uint32_t, &Adapter::setUseFDEOnlyEncrypt>, FailureText::kOwn,
     "setUseFDEOnlyEncrypt failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_PRCORRECTCONFGUREDAREAS, "PR Correct UnConfigured Areas", 1, 0,
     &setByPointer<uint32_t, &Adapter::setPrCorrectUncfgdAreas>, FailureText::kOwn,
     "setPrCorrectUncfgdAreas failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    // The record holds the inverse: the setter stores 0 for state 1.
    {TOKEN_LOADBALANCE, "Load Balance", 1, 0, &setByPointer<uint32_t, &Adapter::setLoadBalanceState>,
     FailureText::kOwn, "setLoadBalanceState failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_ENBL_GHSP, "EmergencyGHS", 1, 0, &setByPointer<uint8_t, &Adapter::setUseGlobalSparesForEmergency>,
     FailureText::kOwn, "setUseGlobalSparesForEmergency failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_ENBL_UG, "EmergencyUG", 1, 0, &setByPointer<uint8_t, &Adapter::setUseUnconfGoodForEmergency>,
     FailureText::kOwn, "setUseUnconfGoodForEmergency failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_SGPIOFORCE, "SGPIOFORCE ", 1, 0, &setByPointer<uint8_t, &Adapter::setForceSGPIO>,
     FailureText::kOwn, "SGPIOFORCE failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_SUPPORTSSDPATROLREAD, "SUPPORTSSDPATROLREAD ", 1, 0,
     &setByValue<uint8_t, &Adapter::setSSDPatrolReadState>, FailureText::kOwn, "SUPPORTSSDPATROLREAD failed",
     Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_BATTERYWARNING, "BatteryWarning", 0, 1, &setByValue<uint8_t, &Adapter::setBatteryWarningState>,
     FailureText::kOwn, "setBatteryWarningState failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_ABORTCCONERROR, "AbortCCOnError", 1, 0, &setByValue<uint8_t, &Adapter::setAbortCCOnError>,
     FailureText::kOwn, "setAbortCCOnError failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_MNCQ, "NCQ", 0, 1, &setByValue<int32_t, &Adapter::setNCQState>, FailureText::kOwn,
     "setNCQState failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_MAINTAINPDFAILHISTORY, "maintainPdFailHistory", 1, 0,
     &setByPointer<uint8_t, &Adapter::setMaintPDFailHistState>, FailureText::kOwn,
     "setMaintPDFailHistState failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    {TOKEN_RESTOREHOTSPAREONINSERTION, "restore%sOnInsertion", 1, 0,
     &setByValue<uint8_t, &Adapter::setRestoreHotSpareOnInsertState>, FailureText::kOwn,
     "setRestore%sOnInsertState failed", Term::kSpare, Gate::kNone, kNoBit, nullptr},
    {TOKEN_IMPORT, "PI Import", 0, 1, &setByPointer<uint8_t, &Adapter::setPreventPIImport>, FailureText::kOwn,
     "%s Import failed", Term::kDataProtection, Gate::kNone, kNoBit, nullptr},
    {TOKEN_SMARTERROR, "failPdOnSmartError", 1, 0, &setByPointer<uint8_t, &Adapter::setfailPdOnSmartError>,
     FailureText::kOwn, "setfailPdOnSmartError failed", Term::kNone, Gate::kNone, kNoBit, nullptr},
    // Sent to the controller at once; no field of the record.
    {TOKEN_DPM, "DPMENABLE", 1, 0,
     [](Adapter* a, uint32_t s) { return a->setDPMState(static_cast<uint8_t>(s), 0); },
     FailureText::kFirmware, nullptr, Term::kNone, Gate::kNone, kNoBit, nullptr},

    // Switches the controller must announce.
    {TOKEN_SESMULTIPATHCFG, "SesMultiPathCfg", 1, 0, &setByValue<uint8_t, &Adapter::setSesMultiPathCfg>,
     FailureText::kFirmwareOrOwn, "setMultiPathConfig failed", Term::kNone, Gate::kInfoBit,
     hxinfo::adapterOperations4_supportSesMultipathCfg, "Controller does not support SesMultiPathCfg config"},
    // The record holds the disabled state.
    {TOKEN_UNMAP, "Scsi Unmap", 1, 0, &setByValue<uint8_t, &Adapter::setScsiUnmap>,
     FailureText::kFirmwareOrOwn, "setScsiUnmap failed", Term::kNone, Gate::kInfoBit,
     hxinfo::ldOperations_supportVdScsiUnmap, "Controller does not support enable/disable Scsi Unmap"},
    {TOKEN_LARGEIOSUPPORT, "Large IO Support", 1, 0, &setByValue<uint8_t, &Adapter::setLargeIOSupport>,
     FailureText::kOwn, "SetLargeIOSupport failed", Term::kNone, Gate::kInfoBit,
     hxinfo::adapterOperations3_supportLargeIo,
     "Controller does not support enable/disable Large IO Support"},
    {TOKEN_LARGEQDEPTH, "Large Queue Depth", 1, 0, &setByValue<uint8_t, &Adapter::setLargeQDepth>,
     FailureText::kOwn, "setting Large Queue Depth failed", Term::kNone, Gate::kInfoBit,
     hxinfo::adapterOperations3_supportLargeQd,
     "Controller does not support enable/disable Large Queue Depth"},
    {TOKEN_ENABLEFLUSHWRITEVERIFY, "Flush write verify", 1, 0,
     &setByValue<uint8_t, &Adapter::setFlushWriteVerify>, FailureText::kOwn, "set FlushWriteVerify failed",
     Term::kNone, Gate::kInfoBit, hxinfo::adapterOperations3_supportFlushWriteVerify,
     "Controller does not support write verify during cache flush"},
    {TOKEN_IMMEDIATE_IO, "Immediate IO", 0, 1, &setByValue<uint8_t, &Adapter::setImmediateIO>,
     FailureText::kOwn, "setImmediateIO failed", Term::kNone, Gate::kInfoBit,
     hxinfo::adapterOperations3_supportDisableImmediateIo,
     "Controller does not support enable/disable Legacy ImmeditateIO"},
    {TOKEN_DRIVEACTIVITY_LED, "Drive Activity LED", 1, 0, &setByValue<uint8_t, &Adapter::setDriveActivityLED>,
     FailureText::kOwn, "setDriveActivityLED failed", Term::kNone, Gate::kInfoBit,
     hxinfo::adapterOperations3_supportDrvActivityLedSetting,
     "Controller does not support Drive activity LED setting"},
    {TOKEN_FIRMWAREDEVICEORDER, "Firmware based device ordering", 1, 0,
     &setByValue<uint8_t, &Adapter::setFirmwareBasedDeviceOrdering>, FailureText::kFirmware, nullptr,
     Term::kNone, Gate::kInfoBit, hxinfo::adapterOperations5_supportFwBasedDeviceOrdering,
     "Controller does not support enable/disable of firmware based device ordering"},
    {TOKEN_CONFIGAUTOBALANCE, "CONFIGAUTOBALANCE", 1, 0, &setByValue<int32_t, &Adapter::setConfigAutoBalance>,
     FailureText::kOwn, "setConfigAutoBalance failed", Term::kNone, Gate::kInfoBit,
     hxinfo::adapterOperations2_supportConfigAutoBalance, "Configuration autobalance is not supported "},
    {TOKEN_ENBL_SMARTER, "EmergencySmarter", 1, 0,
     &setByPointer<uint8_t, &Adapter::setUseEmergencySparesForSMARTer>, FailureText::kOwn,
     "setUseEmergencySparesForSMARTer failed", Term::kNone, Gate::kInfoBit,
     hxinfo::adapterOperations2_supportEmergencySpares, "Controller doesn't support Emergency Spare"},
    {TOKEN_LIMIT_SATA_3G, "LimitMaxRateSATAto3G", 1, 0, &setByValue<uint8_t, &Adapter::setLimitMaxRateSATA3G>,
     FailureText::kOwn, "set LimitMaxRateSATAto3G failed", Term::kNone, Gate::kLimitMaxRateSata, kNoBit,
     "Controller does not support LimitMaxRateSATAto3G"},
    // The record holds the disabled state.
    {TOKEN_SESMONITORING, "SesMonitoring", 0, 1, &setByValue<uint8_t, &Adapter::setDisableSESMonitoring>,
     FailureText::kOwn, "set SesMonitoring failed", Term::kNone, Gate::kSesMonitoring, kNoBit,
     "Controller does not support sesMonitoring"},
    {TOKEN_PI, "Enable PI", 1, 0, &setByPointer<uint8_t, &Adapter::setPreventEnablePI>, FailureText::kOwn,
     "setPreventEnablePI failed", Term::kDataProtection, Gate::kPi, kNoBit, "Controller does not support %s"},
};

// The text with the switch's edition term in its "%s", if it has one.
std::string worded(const char* text, Term term) {
    // Rows may leave a text null, and building a std::string from a null pointer is undefined
    // behaviour.
    if (!text)
        return std::string();
    // Without a term the text never serves as a format, so it is returned exactly as written in
    // the table.
    if (term == Term::kNone)
        return text;
    Resource* resource = Resource::getInstance();
    // Whatever is not kSpare gets the data protection term, so a further Term value needs its own
    // case here.
    const char* word = term == Term::kSpare ? resource->spareTerm : resource->dataProtectionTerm;
    char buffer[200] = {};
    // The table text is the format string and one argument is passed, so a text with a term may
    // hold at most one "%s" and no other conversion. If the spare term were "Spare",
    // "restore%sOnInsertion" would become "restoreSpareOnInsertion". A result beyond 199
    // characters is cut off.
    snprintf(buffer, sizeof(buffer), text, word);
    return buffer;
}

} // namespace

// 0 when the controller has the switch; otherwise the status of the refusal.
int32_t StCtPrCp::switchRefusal(SetRun& run, uint16_t key) {
    // The gate is looked up by the key argument rather than by run.key, and nothing is reported or
    // changed in the run here; wording the refusal is left to setSwitch.
    DebugScope scope("StCtPrCp::switchRefusal");
    const SwitchKey* row = findKeyRow(kSwitchKeys, key);
    // A key outside the table is not refused: 0 here means "no objection", not "this is a switch".
    if (!row)
        return 0;
    switch (row->gate) {
    case Gate::kNone:
        return 0;
    case Gate::kInfoBit:
        // Reads the controller information already held by the run, so this gate sends no command
        // of its own.
        return hxrec::flag(run.info, row->capability) ? 0 : -1;
    case Gate::kLimitMaxRateSata:
        return run.adapter->isSupportLimitMaxRateSATA() ? 0 : -1;
    case Gate::kSesMonitoring:
        // Only the exact answer 1 counts as support; any other value, an error code included, ends
        // in the refusal.
        return run.adapter->isSupportDisableSESMonitoring() == 1 ? 0 : -1;
    case Gate::kPi: {
        uint8_t supported = 0;
        int32_t status = static_cast<int32_t>(run.adapter->isPISupported(&supported));
        // A failed query returns its own status, so the user sees that code instead of the -1 that
        // stands for a controller without the feature.
        if (status != 0)
            return status;
        return supported ? 0 : -1;
    }
    }
    // Each Gate value returns inside the switch; this line refuses a value outside the
    // enumeration.
    return -1;
}

// Runs one switch option from start to end: find the row, word the label, ask switchRefusal,
// choose the state, call the setter and report. Each path returns Step::kNext, so a refusal or a
// failed setter shows up only through addFailure or report, not through the returned step.
StCtPrCp::Step StCtPrCp::setSwitch(SetRun& run) {
    DebugScope scope("StCtPrCp::setSwitch");
    const SwitchKey* row = findKeyRow(kSwitchKeys, run.key);
    if (!row)
        return Step::kNext;
    // Set before the gate is asked, so that the run already carries this switch's label when a
    // refusal or a result is recorded.
    run.label = worded(row->label, row->term);
    int32_t refusal = switchRefusal(run, run.key);
    // The setter must not run after a refusal; the controller has not announced the field or
    // feature it would change.
    if (refusal != 0) {
        addFailure(run, refusal, worded(row->refusalText, row->term));
        return Step::kNext;
    }
    // The comparison is exact and case-sensitive, so "on" would select otherState. For Online
    // Controller Reset, "ON" gives 0 and "OFF" gives 1.
    uint8_t state = run.text == "ON" ? row->onState : row->otherState;
    int32_t status = static_cast<int32_t>(row->set(run.adapter, state));
    std::string failureText = worded(row->failureText, row->term);
    // For kFirmware the description replaces the text even when it is empty. With kFirmwareOrOwn
    // the row's text goes along as the fallback, and kOwn leaves it untouched.
    if (status != 0 && row->failureKind == FailureText::kFirmware)
        failureText = getfwerrordescription(status);
    else if (status != 0 && row->failureKind == FailureText::kFirmwareOrOwn)
        failureText = firmwareText(status, failureText);
    // Called for success and failure alike: status decides which it is, run.text is the value as
    // typed, and the failure text is passed even when status is 0.
    report(run, status, run.text, failureText);
    return Step::kNext;
}
