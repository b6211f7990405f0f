// The "Boot" and "Secure Boot" sections of the controller report: BIOS and
// pre-boot settings, drive spin-up, and the firmware's secure-boot state.
#include <string>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxBiosData.h"
#include "firmware/records/HxCtlrProp.h"
#include "firmware/records/HxMfcDefaults.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

namespace {

void setText(json::Object& rows, const char* name, const char* value) {
    rows[name] = json::TrivialType_T<std::string>(value);
}

const char* yesNo(bool yes) {
    return yes ? "Yes" : "No";
}

const char* spinDownText(uint8_t mode) {
    switch (mode) {
    case 1:
        return "Internal Only";
    case 2:
        return "external only";
    case 3:
        return "all";
    default:
        return "None";
    }
}

} // namespace

uint32_t AdapterDataQmx::getShowBoot(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowBoot");
    uint32_t status = getMFCdata();
    if (status != 0)
        return status;
    status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out || !mfcDefaults)
        return kAdpFailure;
    json::Object& rows = *out;
    const HX_MFC_DEFAULTS* mfc = mfcDefaults;
    rows["BIOS Enumerate VDs"] = json::Number(mfc->biosEnumerateVds);

    status = getBIOSData();
    if (status != 0)
        return status;
    if (!biosData)
        return kAdpFailure;
    setText(rows, "Stop BIOS on Error", biosData->continueOnError == 0 ? "On" : "Off");
    rows["Delay during POST"] = json::Number(mfc->delayDuringPost);
    setText(rows, "Spin Down Mode", spinDownText(mfc->spinDownMode));
    // The manufacturing defaults and the BIOS name what is disabled; the rows say what is enabled.
    setText(rows, "Enable Ctrl-R", yesNo(mfc->disableCtrlR == 0));
    setText(rows, "Enable Qavo", yesNo(mfc->enableQavo != 0));
    setText(rows, "Enable PreBoot CLI", yesNo(mfc->disablePreBootCli == 0));
    setText(rows, "Enable BIOS", yesNo(biosData->disableBios == 0));

    status = getHxCtlrProp();
    if (status != 0)
        return status;
    if (!ctlrProp)
        return kAdpFailure;
    rows["Max Drives to Spinup at One Time"] = json::Number(ctlrProp->spinupDriveCount);
    rows["Maximum number of direct attached drives to spin up in 1 min"] =
        json::Number(ctrlInfo->maxDirectAttachedSpinupPerMinute);
    rows["Delay Among Spinup Groups (sec)"] = json::Number(ctlrProp->spinupDelay);
    setText(rows, "Allow Boot with Preserved Cache",
            hxrec::flag(ctlrProp, hxprop::bootWithPinnedCache) ? "On" : "Off");
    return scope.exit(0);
}

uint32_t AdapterDataQmx::getSecureBootDetails(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getSecureBootDetails");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out)
        return kAdpFailure;
    json::Object& rows = *out;
    const HX_CTRL_INFO* info = ctrlInfo;
    setText(rows, "Secure Boot Enabled", yesNo(hxrec::flag(info, hxinfo::secureBoot_enabled)));
    setText(rows, "Controller in Soft Secure Mode",
            yesNo(hxrec::flag(info, hxinfo::secureBoot_softSecureMode)));
    setText(rows, "Controller in Hard Secure Mode",
            yesNo(hxrec::flag(info, hxinfo::secureBoot_hardSecureMode)));
    setText(rows, "Key Update Pending", yesNo(hxrec::flag(info, hxinfo::secureBoot_keyUpdatePending)));
    rows["Remaining Secure Boot Key Slots"] = json::Number(info->secureBootKeySlotsRemaining);
    return scope.exit(0);
}
