// Property keywords of /cx show about power and the write cache: the
// power-saving settings, the power monitor and whether write-back is
// possible right now.
#include <cstdio>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/controller/SwCtPrCp.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxCtrlInfo.h"
#include "firmware/records/HxCtrlReadouts.h"
#include "firmware/records/HxEnergyPack.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

const uint32_t kMfcDefaultsSize = 76;
const uint32_t kMfcHoldOff = 55; // the power-saving hold-off byte
const uint32_t kBbuStatusSize = 64;
const uint32_t kLdProgressSize = 36;
const uint8_t kLdProgressReconstruction = 0x08; // byte 0

// fwStatus bits of the energy-pack status the write-back check tests.
const uint32_t kLearnBits = (1u << 1) | (1u << 4) | (1u << 6);
const uint32_t kLearnQualified = 1u << 5; // a learn cycle unless kLearnQualifier is set
const uint32_t kLearnQualifier = 1u << 12;
const uint32_t kBelowThreshold = 1u << 11;

std::string policyText(uint8_t policy, bool maxWithoutCaching) {
    switch (policy) {
    case 0:
        return "Controller Defined";
    case 1:
    case 5:
        return "Automatic";
    case 2:
        return "Maximum";
    case 6:
        return maxWithoutCaching ? "Maximum without caching" : "Maximum";
    case 254:
        return "None";
    default:
        return "Enabled";
    }
}

std::string holdOffText(uint8_t holdOff) {
    if (holdOff == 0xFF)
        return "All power saving options are disabled!!";
    if (holdOff & 0x04)
        return "Don't auto spin down configured drives is set";
    if (holdOff & 0x02)
        return std::string("Don't auto spin down ") + Resource::getInstance()->spareTerm + " drives is set";
    if (holdOff & 0x01)
        return "Don't auto spin down unconfigured drives is set";
    return "-";
}

std::string numberText(const char* format, int value) {
    char text[100];
    snprintf(text, sizeof(text), format, value);
    return text;
}

} // namespace

int SwCtPrCp::sendCmd(uint32_t opcode, void* buffer, CpController* cpc) {
    DebugScope scope("SwCtPrCp::sendCmd", " requecting DCMD=0X%08lX", static_cast<unsigned long>(opcode));
    Controller* controller = cpc ? cpc->getController() : nullptr;
    if (!controller)
        return scope.exit(-1);
    DcmdQmxDpParams params(opcode, 0, 0, 0, buffer, 0);
    return scope.exit(static_cast<int>(controller->execute(&params)));
}

void SwCtPrCp::vqRow(json::Array& list, const std::string& name, uint32_t status, const std::string& text) {
    DebugScope scope("SwCtPrCp::vqRow");
    json::Object row;
    crtCtrlPropRow(getCtrlIndex(), status & 0xFF, name, text, row);
    list.Insert(row);
}

// The result is 0 when every row succeeded; otherwise the low byte of the last
// failed read, or -1 when that read succeeded but the display cannot go on.
int SwCtPrCp::processShowVqCmd(CommandContext& context, json::Array& success, json::Array& failure) {
    DebugScope scope("SwCtPrCp::processShowVqCmd");
    Adapter* adapter = context.adapter();
    if (!adapter)
        return scope.exit(-1);
    int result = 0;
    auto read = [&](const char* name, uint32_t status, const std::string& text, const char* failureText) {
        if (status == 0) {
            vqRow(success, name, 0, text);
            return;
        }
        vqRow(failure, name, status, failureText);
        result = static_cast<uint8_t>(status);
    };

    HX_CTRL_INFO info;
    memset(&info, 0, sizeof(info));
    DcmdQmxDpParams infoParams(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, &info, 0);
    infoParams.setBufferSize(sizeof(info));
    if (context.controller->execute(&infoParams) != 0)
        memset(&info, 0, sizeof(info)); // not reported: nothing is supported
    uint8_t powerState = 0;
    uint32_t status = adapter->isPowerStateSupported(&powerState);
    if (status != 0)
        powerState = 0;
    uint8_t powerSavings = hxrec::flag(&info, hxinfo::ldOperations_powerSavings);
    debugLog(4, "SwCtPrCp::processShowVqCmd powerstate=%d, supportPowerSavings=%d", powerState, powerSavings);
    if (powerState != 1) {
        vqRow(failure, "VQ", status, "Controller does not support Power savings.");
        return scope.exit(-1);
    }

    uint32_t state = 0;
    status = adapter->getEnableSpinDnUnconfState(&state);
    debugLog(4, "SwCtPrCp::processShowVqCmd retCode=%d, EnableSpinDnUnconfState=%d", status, state);
    read("SpnDwnUncDrv", status, state == 1 ? "Enabled" : "Disabled", "getEnableSpinDnUnconfState failed");
    state = 0;
    status = adapter->getDisableSpinDnHSState(&state);
    debugLog(4, "SwCtPrCp::processShowVqCmd retCode=%d, DisableSpinDnHSState=%d", status, state);
    read("SpnDwnHS", status, state == 1 ? "Disabled" : "Enabled", "getDisableSpinDnHSState failed");
    uint16_t minutes = 0;
    status = adapter->getSpinDownTime(&minutes);
    debugLog(4, "SwCtPrCp::processShowVqCmd retCode=%d, SpinDownTime=%d", status, minutes);
    read("SpnDwnTm", status, numberText("%d minute(s)", minutes), "getSpinDownTime failed");
    if (!powerSavings)
        return scope.exit(result);

    uint8_t policy = 0;
    status = adapter->getDefaultLDPSPolicy(&policy);
    debugLog(4, "SwCtPrCp::processShowVqCmd retCode=%d, DefaultLDPSPolicy=%d", status, policy);
    if (status == 0)
        read("SpnDwnCfgDrv", 0, policy == 254 ? "Disabled" : "Enabled", "");
    read("DefaultLdPSPolicy", status,
         policyText(policy, hxrec::flag(&info, hxinfo::ldOperations_supportPowersaveMaxWithCache) != 0),
         "getDefaultLDPSPolicy failed");

    uint8_t mfc[kMfcDefaultsSize];
    memset(mfc, 0, sizeof(mfc));
    status = static_cast<uint32_t>(sendCmd(HX_DCMD_CTRL_MFC_DEFAULTS_GET, mfc, context.wrapper));
    uint8_t holdOff = mfc[kMfcHoldOff];
    if (status != 0) {
        read("DsblLDPS", status, "", "Failed to read MFC default data");
    } else if (holdOff == 0xFF || !(holdOff & 0x40)) {
        read("DsblPwStt", 0, holdOffText(holdOff), "");
    } else {
        uint8_t hours = 0;
        status = adapter->getDisableLDPSInterval(&hours);
        if (status != 0) {
            read("DsblLdPsIntvl", status, "", "getDisableLDPSInterval failed");
        } else {
            uint16_t time = 0;
            status = adapter->getDisableLdPsTime(&time);
            if (status != 0) {
                read("DsblLdPsTime", status, "", "getDisableLdPsTime failed");
            } else {
                read("DsblLdPsInterval", 0, numberText("%d hours", hours), "");
                read("DsblLdPsTime", 0, numberText("%d minutes", time), "");
            }
        }
    }

    uint8_t delay = 0;
    status = adapter->getSpinUpEncDelay(&delay);
    debugLog(4, "SwCtPrCp::processShowVqCmd retCode=%d, SpinUpEncDelay=%d", status, delay);
    read("SpnUpEncDly", status, numberText("%d second(s)", delay), "getSpinUpEncDelay failed");
    uint8_t count = 0;
    status = adapter->getSpinUpEncDrvCnt(&count);
    read("spinUpEncDrvCnt", status, numberText("%d ", count), "getSpinUpEncDrvCnt failed");
    return scope.exit(result);
}

int SwCtPrCp::CheckCachePolicyImmediateWB(CommandContext& context) {
    DebugScope scope("SwCtPrCp::CheckCachePolicyImmediateWB");
    Controller* controller = context.controller;
    uint8_t index =
        controller->getControllerId() ? controller->getControllerId()->getIndex() : getCtrlIndex();
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed."));
    int replied = 0;
    Adapter* adapter = context.adapterOrReply(*this, "Failed to communicate with the Controller.", &replied);
    if (!adapter)
        return scope.exit(replied);

    json::Object row;
    std::string reason;
    uint8_t pack[kBbuStatusSize];
    memset(pack, 0, sizeof(pack));
    int status = sendCmd(HX_DCMD_BBU_GET_STATUS, pack, context.wrapper);
    if (status != 0) {
        reason = getfwerrordescription(status);
        if (reason.empty())
            reason = "failed to get battery status";
        crtCtrlPropRow(index, static_cast<uint8_t>(status), "WBSUPPORT", reason, row);
        detailedStatus->Insert(row);
        return scope.exit(-1);
    }
    HX_BBU_STATUS record;
    memcpy(&record, pack, sizeof(record));
    status = 0;
    if (record.batteryType == 0) {
        status = -1;
        reason = "No battery present.";
        debugLog(4, "SwCtPrCp::CheckCachePolicyImmediateWB - No battery present");
    } else {
        uint32_t bits = record.fwStatus;
        if (bits & kBbuStatusReplacePack) {
            status = -1;
            reason = "Battery needs replacement.";
            debugLog(4, "SwCtPrCp::CheckCachePolicyImmediateWB - Battery needs replacement");
        }
        if (bits & kBelowThreshold) {
            status = -1;
            reason = "Battery capacity is below the threshold value.";
            debugLog(4,
                     "SwCtPrCp::CheckCachePolicyImmediateWB - Battery capacity is below the threshold value");
        }
        if (record.batteryType != 2 &&
            ((bits & kLearnBits) || ((bits & kLearnQualified) && !(bits & kLearnQualifier)))) {
            status = -1;
            reason = "Learn cycle is active currently.";
            debugLog(4, "SwCtPrCp::CheckCachePolicyImmediateWB - Learn cycle is active currently.");
        }
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (status == 0 && manager->getVdList(&vds) == 0 && vds) {
        for (uint16_t i = 0; i < vds->getCount(); ++i) {
            VirtualDisk* vd = vds->get(i);
            uint8_t progress[kLdProgressSize];
            memset(progress, 0, sizeof(progress));
            if (!vd || vd->getProgress(progress) != 0 || !(progress[0] & kLdProgressReconstruction))
                continue;
            debugLog(4, "SwCtPrCp::CheckCachePolicyImmediateWB - Reconstruction is in progress");
            memset(messageText, 0, sizeof(messageText));
            snprintf(messageText, sizeof(messageText), "%s is in progress.",
                     Resource::getInstance()->reconTerm);
            reason = messageText;
            status = -1;
        }
    }
    crtCtrlPropRow(index, static_cast<uint32_t>(status), "WBSUPPORT", reason, row);
    detailedStatus->Insert(row);
    return scope.exit(status);
}

void SwCtPrCp::showWbSupport(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showWbSupport");
    run.property = "WBSUPPORT";
    int result = CheckCachePolicyImmediateWB(*run.context);
    run.status = static_cast<uint8_t>(result);
    if (result == 0) {
        addRow(run, run.property, 0, "Write Back is possible now", true);
        return;
    }
    run.description = "Write Back is not possible now";
    run.failed = true;
}

int SwCtPrCp::processShowPowerMonitorCmd(CpController* cpc, KeyValueView, json::Object& out) {
    DebugScope scope("SwCtPrCp::processShowPowerMonitorCmd");
    uint8_t record[hxpower::kRecordSize];
    memset(record, 0, sizeof(record));
    int status = sendCmd(HX_DCMD_CTRL_POWER_MONITOR_GET, record, cpc);
    debugLog(4, "Entering SwCtPrCp::processShowPowerMonitorCmd DCMD=0X%08lX retCode=%d",
             static_cast<unsigned long>(HX_DCMD_CTRL_POWER_MONITOR_GET), status);
    if (status == 0) {
        out["Controller"] = json::Number(getCtrlIndex());
        out["Power(milli watts)"] = json::Number(loadLe16(record + hxpower::kMilliwatts));
    }
    return scope.exit(status);
}

void SwCtPrCp::showPowerMonitor(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showPowerMonitor");
    run.property = "PowerMonitoring";
    int status = processShowPowerMonitorCmd(run.cpc, *run.options, run.power);
    run.status = static_cast<uint8_t>(status);
    if (status != 0) {
        failRow(run, run.property, run.status, "Failed to get power information on Controller");
        return;
    }
    run.success.Insert(run.power);
}
