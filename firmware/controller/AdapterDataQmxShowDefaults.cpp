// The "Defaults" section of the controller report: the manufacturing defaults
// for new virtual drives, caching, drive handling, LEDs, logging and mirrors.
#include <cstdio>
#include <string>

#include "base/Globals.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {

void setText(json::Object& rows, const char* name, const char* value) {
    rows[name] = json::TrivialType_T<std::string>(value);
}

// Only the value 1 means yes; the firmware leaves other values undefined.
const char* yesIfOne(uint8_t value) {
    return value == 1 ? "Yes" : "No";
}

const char* yesIfSet(uint8_t bit) {
    return bit ? "Yes" : "No";
}

// Strip size code: 0 is 512 bytes, n is 2^(n-1) KB. Codes past the 64-bit
// range cannot be real and print 0 KB rather than shifting out of range.
std::string stripText(uint8_t code) {
    if (code == 0)
        return "512Bytes";
    char text[40];
    unsigned long long kb = code - 1 < 64 ? 1ull << (code - 1) : 0;
    snprintf(text, sizeof(text), "%llu KB", kb);
    return text;
}

const char* writePolicyText(uint8_t value) {
    return value == 0 ? "WT" : value == 2 ? "Adaptive" : "WB";
}

const char* readPolicyText(uint8_t value) {
    return value == 0 ? "No Read Ahead" : value == 2 ? "Adaptive" : "RA";
}

const char* powerSavePolicyText(uint8_t value, bool maxWithCache) {
    switch (value) {
    case 1:
    case 5:
        return "Automatic";
    case 2:
        return "Maximum with caching";
    case 6:
        return maxWithCache ? "Maximum without caching" : "Maximum";
    case 0xFF:
        return "None";
    default:
        return "Controller Defined";
    }
}

const char* coercionText(uint8_t value) {
    return value == 1 ? "128 MB" : value == 2 ? "1 GB" : "None";
}

const char* zcrText(uint8_t value) {
    if (value == 1)
        return "RADIOS";
    return value >= 16 && value <= 31 ? "IDSEL" : "Unknown";
}

const char* uncertifiedText(uint8_t value) {
    return value == 1 ? "Allow" : value == 2 ? "Warn & Allow" : "Block";
}

const char* smartModeText(uint8_t value) {
    return value == 1 ? "Disable" : value == 2 ? "Mode 2" : "Mode 6";
}

const char* breakMirrorText(bool supported, uint8_t levels) {
    if (!supported)
        return "No";
    switch (levels) {
    case 0:
        return "supported for all redundant RAID levels";
    case 1:
        return "single span R1";
    case 2:
        return "all R1 and R10 combinations";
    default:
        return "N/A";
    }
}

} // namespace

uint32_t AdapterDataQmx::getShowDefaults(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowDefaults");
    uint32_t status = getMFCdata();
    if (status != 0)
        return status;
    status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out || !mfcDefaults || !ctrlInfo)
        return kAdpFailure;
    json::Object& rows = *out;
    const HX_MFC_DEFAULTS& mfc = *mfcDefaults;
    char text[100] = {};

    rows["Phy Polarity"] = json::Number(mfc.phyPolarity);
    rows["Phy PolaritySplit"] = json::Number(mfc.phyPolaritySplit);
    setText(rows, "Strip Size", stripText(mfc.stripeSize).c_str());
    setText(rows, "Write Policy", writePolicyText(mfc.writePolicy));
    setText(rows, "Read Policy", readPolicyText(mfc.readPolicy));
    setText(rows, "Cache When BBU Bad", mfc.cacheWhenBbuBad ? "On" : "Off");
    setText(rows, "Cached IO", mfc.cachedIo ? "On" : "Off");

    status = getHxCtlrProp();
    if (status != 0)
        return status;
    if (!ctlrProp)
        return kAdpFailure;
    const bool maxWithCache = hxrec::flag(ctrlInfo, hxinfo::ldOperations_supportPowersaveMaxWithCache) != 0;
    setText(rows, "VD PowerSave Policy",
            powerSavePolicyText(ctlrProp->defaultLdPowerSavePolicy, maxWithCache));
    rows["Default spin down time (mins)"] = json::Number(ctlrProp->spinDownTime);
    setText(rows, "Coercion Mode", coercionText(mfc.coercionMode));
    setText(rows, "ZCR Config", zcrText(mfc.zcrConfig));
    rows["Max Chained Enclosures"] = json::Number(mfc.maxChainedEnclosures);
    setText(rows, gOemWording ? "Direct Drive Mapping" : "Direct PD Mapping", yesIfOne(mfc.directPdMapping));
    snprintf(textBuffer, sizeof(textBuffer), "Restore %s on Insertion", Resource::getInstance()->spareTerm);
    setText(rows, textBuffer, yesIfOne(mfc.restoreHotSpareOnInsertion));
    setText(rows, "Expose Enclosure Devices", yesIfOne(mfc.exposeEnclosureDevices));
    setText(rows, gOemWording ? "Maintain Drive Fail History" : "Maintain PD Fail History",
            yesIfOne(mfc.maintainPdFailHistory));
    setText(rows, "Zero Based Enclosure Enumeration", yesIfOne(mfc.zeroBasedEnclosureEnumeration));
    setText(rows, "Disable Puncturing", yesIfOne(mfc.disablePuncturing));
    setText(rows, "EnableLDBBM", yesIfOne(mfc.enableLdBbm));
    setText(rows, "DisableHII", yesIfSet(hxrec::flag(mfcDefaults, hxmfc::disableHii)));
    setText(rows, "Un-Certified Hard Disk Drives", uncertifiedText(mfc.unCertifiedHddPolicy));
    setText(rows, "SMART Mode", smartModeText(mfc.smartMode));
    setText(rows, "Enable LED Header", yesIfOne(mfc.enableLedHeader));
    setText(rows, "LED Show Drive Activity", yesIfOne(mfc.ledShowDriveActivity));
    setText(rows, "Dirty LED Shows Drive Activity", yesIfOne(mfc.dirtyLedShowsDriveActivity));
    setText(rows, "EnableCrashDump", yesIfOne(mfc.enableCrashDump));
    setText(rows, "Disable Online Controller Reset", yesIfOne(mfc.disableOnlineCtrlReset));
    setText(rows, "Treat Single span R1E as R10", yesIfOne(mfc.treatR1eAsR10));
    setText(rows, "Power Saving option", mfc.powerSavingOption == 0xFF ? "Disabled" : "Enabled");
    setText(rows, gOemWording ? "Serial Log In Flash" : "TTY Log In Flash",
            yesIfSet(hxrec::flag(mfcDefaults, hxmfc::serialLogInFlash)));
    setText(rows, "Auto Enhanced Import", yesIfSet(hxrec::flag(mfcDefaults, hxmfc::autoEnhancedImport)));
    setText(rows, "BreakMirror RAID Support",
            breakMirrorText(hxrec::flag(ctrlInfo, hxinfo::ldOperations_supportBreakmirror) != 0,
                            hxrec::field(mfcDefaults, hxmfc::breakMirrorRaidSupport)));
    setText(rows, "Disable Join Mirror", yesIfSet(hxrec::flag(mfcDefaults, hxmfc::disableJoinMirror)));
    setText(rows, "Enable Shield State", yesIfSet(hxrec::flag(mfcDefaults, hxmfc::enableShieldState)));
    if (mfc.cmeDetectTime == 0)
        snprintf(text, sizeof(text), "%s", "60 sec");
    else
        snprintf(text, sizeof(text), "%d sec", mfc.cmeDetectTime);
    setText(rows, "Time taken to detect CME", text);
    return scope.exit(0);
}
