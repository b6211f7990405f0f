// vq=on|off type=n [DefaultLdType=..] [properties] and vq [properties] of /cx
// set: power saving of unconfigured drives, hot spares and virtual drives,
// the spin-down time, a daily window without power saving, and the pacing of
// spin-up per enclosure. Every change is staged in the controller properties.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ParseResults.h"
#include "commands/controller/StCtPrCp.h"
#include "commands/controller/StCtPrCpValues.h"
#include "firmware/records/HxCtrlInfo.h"
#include "firmware/records/HxMfcDefaults.h"
#include "firmware/records/HxRecordBits.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

// The power-saving options of one command; -1: not given.
struct VqCmdFull {
    int32_t vq_on = -1; // 1 on, 0 off
    int32_t type = 0;   // 1 unconfigured drives, 2 hot spares, 3 virtual drives, 4 all
    std::string ldpsPolicy;
    int32_t disableLdPsStartHour = -1;
    int32_t disableLdPsStartMinute = -1;
    int32_t disableLdPsInterval = -1;
    int32_t spinDownTime = -1;
    int32_t spinUpEncDrvCnt = -1;
    int32_t spinUpEncDelay = -1;
};

namespace {

int32_t intOption(KeyValueView& options, uint16_t key, uint32_t n = 0) {
    KeyValue* option = options.get(key, n);
    return option ? option->getIntValue() : -1;
}

// The window of the manufacturing defaults: allowed when byte 55 is not 0xFF
// and has bit 6.
bool windowAllowed(const HX_MFC_DEFAULTS& mfc) {
    return mfc.powerSavingOption != 0xFF && (mfc.powerSavingOption & 0x40) != 0;
}

} // namespace

StCtPrCp::Step StCtPrCp::setPowerSaving(SetRun& run) {
    DebugScope scope("StCtPrCp::setPowerSaving");
    VqCmdFull request;
    request.vq_on = run.text == "ON" ? 1 : run.text == "OFF" ? 0 : -1;
    KeyValue* type = run.options->get(TOKEN_RAID_TYPE, 0);
    request.type = type ? type->getIntValue() : 0;
    KeyValue* policy = run.options->get(TOKEN_DEFAULTLDPSPOLICY, 0);
    if (policy)
        request.ldpsPolicy = StCtPrCp::upperCased(policy->getValue());
    request.disableLdPsStartHour = intOption(*run.options, TOKEN_DISABLELDPS, 0);
    request.disableLdPsStartMinute = intOption(*run.options, TOKEN_DISABLELDPS, 1);
    request.disableLdPsInterval = intOption(*run.options, TOKEN_INTERVAL);
    request.spinDownTime = intOption(*run.options, TOKEN_SPINDOWNTIME);
    request.spinUpEncDrvCnt = intOption(*run.options, TOKEN_SPINUPENCDRVCNT);
    request.spinUpEncDelay = intOption(*run.options, TOKEN_SPINUPENCDELAY);
    debugLog(4,
             "StCtPrCp::handleSetVqCommand vqCmdFull.vq_on=%d, vqCmdFull.spinDownTime=%d, "
             "vqCmdFull.spinUpEncDelay=%d, vqCmdFull.spinUpEncDrvCnt=%d, vqCmdFull.ldpsPolicy=%s",
             request.vq_on, request.spinDownTime, request.spinUpEncDelay, request.spinUpEncDrvCnt,
             request.ldpsPolicy.c_str());
    return processSetVqCmd(run, request);
}

// The three refusals that reply at once end the command there: nothing of it
// is written after a reply that says it failed.
StCtPrCp::Step StCtPrCp::processSetVqCmd(SetRun& run, const VqCmdFull& request) {
    DebugScope scope("StCtPrCp::processSetVqCmd ");
    uint8_t powerStates = 0;
    if (run.adapter->isPowerStateSupported(&powerStates) != 0)
        powerStates = 0;
    bool ldPowerSaving = hxrec::flag(run.info, hxinfo::ldOperations_powerSavings) != 0;
    debugLog(4, "StCtPrCp::processSetVqCmd isPowerStateSupported=%d supportPowerSavings=%d", powerStates,
             ldPowerSaving ? 1 : 0);
    if (powerStates != 1)
        return endCommand(run, -1, "Controller does not support PowerState");
    if (request.type <= 2 && !request.ldpsPolicy.empty()) {
        run.label = "DefaultLdType";
        addFailure(run, -1, "DefaultLdType is applicable only for power savings on VDs.");
    }
    if (request.vq_on == 0 || request.vq_on == 1) {
        bool on = request.vq_on == 1;
        if (request.type == 1 || request.type == 4) {
            int32_t status = static_cast<int32_t>(run.adapter->setEnableSpinDnUnconfState(on ? 1 : 0));
            run.label = status ? "EnblSpnUpUncDrv" : "SpnDwnUncDrv";
            report(run, status, on ? "Enabled" : "Disabled", "setEnableSpinDnUnconfState failed");
        }
        if (request.type == 2 || request.type == 4) {
            int32_t status = static_cast<int32_t>(run.adapter->setDisableSpinDnHSState(on ? 0 : 1));
            run.label = status ? "DsblSpnDnHS" : "SpnDwnHS";
            report(run, status, on ? "Enabled" : "Disabled", "setDisableSpinDnHSState failed");
        }
        if ((request.type == 3 || request.type == 4) && ldPowerSavingPolicy(run, request) == Step::kEnd)
            return Step::kEnd;
        if (request.type < 1 || request.type > 4) {
            run.label = "-";
            addFailure(run, -1, "Parm type should be 1(UncDrv),2(HS),3(VD) and 4(all)");
        }
    }
    if (request.spinDownTime != -1) {
        run.label = "SpnDwnTm";
        uint32_t minutes = static_cast<uint32_t>(request.spinDownTime);
        if (minutes >= 30 && minutes <= 1440) {
            int32_t status =
                static_cast<int32_t>(run.adapter->setSpinDownTime(static_cast<uint16_t>(minutes)));
            report(run, status, std::to_string(minutes) + " minutes", "setSpinDownTime failed");
        } else {
            addFailure(run, -1, "SpinDown time value should be with in 30-1440 minutes");
        }
    }
    powerSavingProperties(run, request);
    return Step::kNext;
}

StCtPrCp::Step StCtPrCp::ldPowerSavingPolicy(SetRun& run, const VqCmdFull& request) {
    DebugScope scope("StCtPrCp::ldPowerSavingPolicy");
    if (!hxrec::flag(run.info, hxinfo::ldOperations_powerSavings)) {
        run.label = "DfltLdPSPol";
        addFailure(run, -1, "LD Power savings is unsupported.");
        return Step::kNext;
    }
    bool maxWithCache = hxrec::flag(run.info, hxinfo::ldOperations_supportPowersaveMaxWithCache) != 0;
    std::string text = request.ldpsPolicy;
    uint8_t policy = 254;
    if (request.vq_on == 0) {
        text = "NONE";
    } else {
        run.label = "DefaultLdType";
        if (text.empty()) {
            addFailure(run, -1, "DefaultLdType should be auto | max | maxnocache | none for type=3|4");
            return Step::kNext;
        }
        policy = ctrlset::ldPowerSavingPolicy(text, maxWithCache);
        if (policy == 0) {
            addFailure(run, -1, "ldpsPolicy should be auto | max | maxnocache | none");
            return Step::kNext;
        }
        if (text == "MAXNOCACHE" && !maxWithCache)
            return endCommand(run, -1, "Invalid power savings level input.");
    }
    int32_t status = static_cast<int32_t>(run.adapter->setDefaultLDPSPolicy(policy));
    run.label = status ? "DefaultLdType" : "DfltLdPSPol";
    report(run, status, text, "setDefaultLDPSPolicy failed");
    return Step::kNext;
}

// The disable window and the spin-up pacing, on a controller with power
// saving of virtual drives.
void StCtPrCp::powerSavingProperties(SetRun& run, const VqCmdFull& request) {
    DebugScope scope("StCtPrCp::powerSavingProperties");
    bool window = request.disableLdPsStartHour != -1 || request.disableLdPsStartMinute != -1;
    if (!window && request.spinUpEncDrvCnt == -1 && request.spinUpEncDelay == -1)
        return;
    if (!hxrec::flag(run.info, hxinfo::ldOperations_powerSavings)) {
        run.label = "DfltLdPSPol";
        addFailure(run, -1, "LD Power savings is unsupported.");
        return;
    }
    if (window)
        disableWindow(run, request);
    if (request.spinUpEncDelay != -1) {
        run.label = "SpnUpEncDly";
        if (request.spinUpEncDelay < 0 || request.spinUpEncDelay > 255) {
            addFailure(run, -1, "spinUpEncDelay value range is from 0 to 255");
        } else {
            int32_t status = static_cast<int32_t>(
                run.adapter->setSpinUpEncDelay(static_cast<uint8_t>(request.spinUpEncDelay)));
            report(run, status, std::to_string(request.spinUpEncDelay), "setSpinUpEncDelay failed");
        }
    }
    if (request.spinUpEncDrvCnt != -1) {
        if (static_cast<uint32_t>(request.spinUpEncDrvCnt) > 255) {
            run.label = "SpnUpEncDrvCnt";
            addFailure(run, -1, "spinUpEncDrvCnt value range is from 0 to 255");
        } else {
            int32_t status = static_cast<int32_t>(
                run.adapter->setSpinUpEncDrvCnt(static_cast<uint8_t>(request.spinUpEncDrvCnt)));
            run.label = status ? "SpnUpEncDrvCnt" : "SpinUpEncDrvCnt";
            report(run, status, std::to_string(request.spinUpEncDrvCnt), "setSpinUpEncDrvCnt failed");
        }
    }
}

// disableldps=hh:mm interval=hh: both parts of the start and the interval,
// each in its range, on a controller whose manufacturing defaults allow it.
void StCtPrCp::disableWindow(SetRun& run, const VqCmdFull& request) {
    DebugScope scope("StCtPrCp::disableWindow");
    int32_t hour = request.disableLdPsStartHour, minute = request.disableLdPsStartMinute;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || request.disableLdPsInterval < 0 ||
        request.disableLdPsInterval > 255) {
        run.label = "DisableLdPS";
        addFailure(run, -1, "DisableLdPS needs a start time hh:mm and an interval from 0 to 255 hours");
        return;
    }
    HX_MFC_DEFAULTS mfc;
    std::memset(&mfc, 0, sizeof(mfc));
    DcmdQmxDpParams params(HX_DCMD_CTRL_MFC_DEFAULTS_GET, 0, 0, 0, &mfc, sizeof(mfc));
    int32_t status = static_cast<int32_t>(run.controller->execute(&params));
    if (status != 0) {
        run.label = "DslbLdPS";
        addFailure(run, status, "Failed to read MFC default data");
        return;
    }
    if (!windowAllowed(mfc)) {
        run.label = "DisableLdPS";
        addFailure(run, -1, "Failed to schedule disable power savings on the Controller");
        return;
    }
    status = static_cast<int32_t>(
        run.adapter->setDisableLDPSInterval(static_cast<uint8_t>(request.disableLdPsInterval)));
    if (status != 0) {
        run.label = "DsblLdPsInterval";
        addFailure(run, status, "setDisableLDPSInterval");
        return;
    }
    status = static_cast<int32_t>(run.adapter->setDisableLdPsTime(static_cast<uint16_t>(hour * 60 + minute)));
    run.label = status ? "DsblLdPsTime" : "DisableLdPS hh:mm";
    char text[64];
    snprintf(text, sizeof(text), "%d hours and %d minutes", hour, minute);
    report(run, status, text, "setDisableLdPsTime failed");
}
