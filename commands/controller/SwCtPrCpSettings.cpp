// Property keywords of /cx show that read settings: the one-row settings with
// their capability checks, automatic configuration, performance tuning and
// copyback.
#include <cstdio>
#include <cstring>

#include "commands/controller/SwCtPrCp.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

const uint32_t kMfcDefaultsSize = 76;
const uint32_t kMfcDirectPdMapping = 31;

// How a setting's value reads.
enum class Form { Percent, Seconds, Number, OnIfOne, OnIfZero, OffIfOne, OnIfSet, LdLimit };

// What a setting needs of the controller before it is read.
enum class Check { None, InfoBit, LdExtension };

struct Setting {
    uint16_t key;
    const char* name;
    Check check;
    hxrec::Bit bit;      // Check::InfoBit
    const char* refusal; // the missing capability's text; null: resource string 118
    bool readFirst;      // the value is read before the check
    uint32_t (*read)(PropertyRun& run, uint32_t* value);
    Form form;
    const char* failure;    // null: the firmware's description of the status
    const char* lastResort; // the failure text when there is no description
};

template <typename T, uint32_t (Adapter::*Getter)(T*)> uint32_t readVia(PropertyRun& run, uint32_t* value) {
    T out = 0;
    uint32_t status = (run.adapter->*Getter)(&out);
    if (status == 0)
        *value = out;
    return status;
}

uint32_t readDirectPdMapping(PropertyRun& run, uint32_t* value) {
    DebugScope scope("readDirectPdMapping");
    uint8_t mfc[kMfcDefaultsSize];
    memset(mfc, 0, sizeof(mfc));
    DcmdQmxDpParams params(HX_DCMD_CTRL_MFC_DEFAULTS_GET, 0, 0, 0, mfc, 0);
    params.setBufferSize(sizeof(mfc));
    uint32_t status = static_cast<uint32_t>(run.controller->execute(&params));
    if (status == 0)
        *value = mfc[kMfcDirectPdMapping];
    return scope.exit(status);
}

const hxrec::Bit kNoBit{0, 0};

const Setting kSettings[] = {
    {TOKEN_REBUILDRATE, "Rebuildrate", Check::None, kNoBit, nullptr, false,
     &readVia<uint8_t, &Adapter::getRebuildRate>, Form::Percent, "getRebuildRate failed", nullptr},
    {TOKEN_SPINUPDELAY, "Spin Up Delay", Check::None, kNoBit, nullptr, false,
     &readVia<uint8_t, &Adapter::getspinupDelay>, Form::Seconds, "getspinupDelay failed", nullptr},
    {TOKEN_SPINUPDRVCNT, "Spin Up Drive Count", Check::None, kNoBit, nullptr, false,
     &readVia<uint8_t, &Adapter::getspinupDriveCount>, Form::Number, "getSpinupDriveCount failed", nullptr},
    {TOKEN_ALLOWBOOTWITHPINNEDCACHE, "Boot With Pinned Cache", Check::None, kNoBit, nullptr, false,
     &readVia<uint8_t, &Adapter::getBootWithPinnedCacheState>, Form::OnIfOne,
     "getBootWithPinnedCacheState failed", nullptr},
    {TOKEN_OCR, "Online Controller Reset", Check::None, kNoBit, nullptr, false,
     &readVia<uint8_t, &Adapter::getOnlineCtrlResetState>, Form::OnIfZero, "getOnlineCtrlResetState failed",
     nullptr},
    {TOKEN_ACTIVITYFORLOCATE, "Use Disk Activity For Locate", Check::None, kNoBit, nullptr, false,
     &readVia<uint8_t, &Adapter::isDiskActivityUsedForLocate>, Form::OnIfOne,
     "isDiskActivityUsedForLocate failed", nullptr},
    {TOKEN_AUTOREBUILD, "AutoRebuild", Check::None, kNoBit, nullptr, false,
     &readVia<uint8_t, &Adapter::getautoRbldState>, Form::OffIfOne, "getautoRbldState failed", nullptr},
    {TOKEN_DIRECTPDMAPPING, "Directpdmapping", Check::None, kNoBit, nullptr, false, &readDirectPdMapping,
     Form::OnIfSet, "Failed to get data on Controller", nullptr},
    {TOKEN_LDRESTRICT, "LDLimit", Check::LdExtension, kNoBit, "Unsupported", false,
     &readVia<uint8_t, &Adapter::getLDRestriction>, Form::LdLimit, "getLDLimit failed", nullptr},
    {TOKEN_SESMULTIPATHCFG, "SesMultiPathCfg", Check::InfoBit,
     hxinfo::adapterOperations4_supportSesMultipathCfg, "SesMultipathConfig Not Supported ", true,
     &readVia<uint8_t, &Adapter::getSesMultiPathCfg>, Form::OnIfOne, "getSesMultiPathCfg  failed", nullptr},
    {TOKEN_JBOD, "JBOD", Check::InfoBit, hxinfo::adapterOperations2_supportJbod, nullptr, false,
     &readVia<uint32_t, &Adapter::getJBODState>, Form::OnIfOne, "getJBODState failed", nullptr},
    {TOKEN_UNMAP, "Scsi Unmap Support", Check::InfoBit, hxinfo::ldOperations_supportVdScsiUnmap,
     "Controller does not support enable/disable Scsi Unmap", false,
     &readVia<uint8_t, &Adapter::getScsiUnmap>, Form::OnIfOne, nullptr, "getScsiUnmap failed"},
    {TOKEN_LARGEIOSUPPORT, "Large IO Support", Check::InfoBit, hxinfo::adapterOperations3_supportLargeIo,
     "Controller does not support enable/disable Large IO Support", false,
     &readVia<uint8_t, &Adapter::getLargeIOSupport>, Form::OnIfOne, "getLargeIoSupport failed", nullptr},
};

std::string settingText(Form form, uint32_t value) {
    char text[100];
    switch (form) {
    case Form::Percent:
        snprintf(text, sizeof(text), "%d%%", static_cast<int>(value));
        return text;
    case Form::Seconds:
        snprintf(text, sizeof(text), "%d second(s)", static_cast<int>(value));
        return text;
    case Form::Number:
        snprintf(text, sizeof(text), "%d", static_cast<int>(value));
        return text;
    case Form::OnIfOne:
        return value == 1 ? "ON" : "OFF";
    case Form::OnIfZero:
        return value == 0 ? "ON" : "OFF";
    case Form::OffIfOne:
        return value == 1 ? "OFF" : "ON";
    case Form::OnIfSet:
        return value ? "ON" : "OFF";
    case Form::LdLimit:
        return value == 1 ? "Default" : "Max";
    }
    return "";
}

const char* onOff(bool on) {
    return on ? "ON" : "OFF";
}

// The automatic configuration modes by number; 4 and above 6 have no name.
std::string autoConfigMode(uint16_t mode) {
    static const char* const kModes[] = {"NONE", "SSCR0", "R0", "ALLR0", "", "EPD", "JBOD"};
    return mode < sizeof(kModes) / sizeof(kModes[0]) ? kModes[mode] : "";
}

const uint32_t kAutoCfgSize = 16;
const uint32_t kAutoCfgMode = 6;    // u16
const uint32_t kAutoCfgByte8 = 8;   // latency, recovery, SMART, pinned cache
const uint32_t kAutoCfgByte9 = 9;   // multipath, extended copy, multiple initiators
const uint32_t kAutoCfgByte12 = 12; // secure SED, SES management, the settings shown

// The settings after the mode: byte and bits in both records.
enum class AutoForm { OnIfSet, OffIfSet, LowIfSet, Number };
struct AutoSetting {
    const char* name;
    uint32_t byte;
    uint8_t mask;
    AutoForm form;
};
const AutoSetting kAutoSettings[] = {
    {"SES Management", kAutoCfgByte12, 0x04, AutoForm::OffIfSet},
    {nullptr, kAutoCfgByte12, 0x02, AutoForm::OnIfSet}, // secure SED, named by the OEM id
    {"Multipath", kAutoCfgByte9, 0x01, AutoForm::OnIfSet},
    {"Multi Init", kAutoCfgByte9, 0x04, AutoForm::OnIfSet},
    {"Low Latency", kAutoCfgByte8, 0x03, AutoForm::LowIfSet},
    {"BadBBU Latency", kAutoCfgByte8, 0x04, AutoForm::LowIfSet},
    {"Error Recovery", kAutoCfgByte8, 0x08, AutoForm::OffIfSet},
    {"Fail PD on Error", kAutoCfgByte8, 0x10, AutoForm::OffIfSet},
    {"SMART Mode", kAutoCfgByte8, 0x60, AutoForm::Number},
    {"Pinned Cache", kAutoCfgByte8, 0x80, AutoForm::OffIfSet},
    {"Extended copy", kAutoCfgByte9, 0x02, AutoForm::OnIfSet},
};

std::string autoSettingText(const AutoSetting& setting, uint8_t byte) {
    uint8_t bits = byte & setting.mask;
    switch (setting.form) {
    case AutoForm::OnIfSet:
        return bits ? "ON" : "OFF";
    case AutoForm::OffIfSet:
        return bits ? "OFF" : "ON";
    case AutoForm::LowIfSet:
        return bits ? "LOW" : "OFF";
    case AutoForm::Number:
        return std::to_string((bits >> 5) & 0x03);
    }
    return "";
}

} // namespace

bool SwCtPrCp::showSetting(PropertyRun& run, uint16_t key) {
    DebugScope scope("SwCtPrCp::showSetting");
    const Setting* setting = nullptr;
    for (const Setting& candidate : kSettings)
        if (candidate.key == key)
            setting = &candidate;
    if (!setting)
        return false;
    uint32_t value = 0;
    uint32_t status = 0;
    if (setting->readFirst) {
        status = setting->read(run, &value);
        run.status = static_cast<uint8_t>(status);
    }
    run.property = setting->name;
    bool capable = true;
    if (setting->check == Check::InfoBit)
        capable = hxrec::flag(run.info, setting->bit) != 0;
    else if (setting->check == Check::LdExtension)
        capable = run.adapter->isLDExtensionSupported() != 0;
    if (!capable) {
        refuseRow(run, run.property,
                  setting->refusal ? setting->refusal : Resource::getInstance()->getString(118));
        return true;
    }
    if (!setting->readFirst) {
        status = setting->read(run, &value);
        run.status = static_cast<uint8_t>(status);
    }
    if (status != 0) {
        std::string text =
            setting->failure ? setting->failure : getfwerrordescription(static_cast<int>(status));
        if (text.empty() && setting->lastResort)
            text = setting->lastResort;
        failRow(run, run.property, run.status, text);
        return true;
    }
    addRow(run, run.property, 0, settingText(setting->form, value), true);
    return true;
}

void SwCtPrCp::showAutoConfig(PropertyRun& run, uint16_t key) {
    DebugScope scope("SwCtPrCp::showAutoConfig");
    run.property = key == TOKEN_AUTOPDCACHE ? "AutoPDCache" : "AutoConfig";
    uint8_t supported[kAutoCfgSize];
    uint8_t current[kAutoCfgSize];
    memset(supported, 0, sizeof(supported));
    memset(current, 0, sizeof(current));
    if (run.adapter->getAutoConfigParam(supported, 1, 0) != 0)
        memset(supported, 0, sizeof(supported)); // an unread mask shows no setting
    uint32_t status = run.adapter->getAutoConfigParam(current, 0, 0);
    run.status = static_cast<uint8_t>(status);
    if (status != 0) {
        failRow(run, run.property, run.status, "getautoPDcache failed");
        return;
    }
    uint16_t mode = static_cast<uint16_t>(current[kAutoCfgMode] | (current[kAutoCfgMode + 1] << 8));
    addRow(run, run.property, 0, autoConfigMode(mode), true);
    if (!(current[kAutoCfgByte12] & 0x08))
        return;
    for (const AutoSetting& setting : kAutoSettings) {
        if (!(supported[setting.byte] & setting.mask))
            continue;
        const char* name = setting.name
                               ? setting.name
                               : (run.oem == kAlternateOemId ? "Auto Secure JBOD SED" : "Secure SED");
        addRow(run, name, 0, autoSettingText(setting, current[setting.byte]), true);
    }
}

void SwCtPrCp::showPerfMode(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showPerfMode");
    run.property = "Perf Mode";
    if (!hxrec::flag(run.info, hxinfo::adapterOperations2_supportPerfTuning)) {
        refuseRow(run, run.property, "FW doesn't support Perf Tuning");
        return;
    }
    static const char* const kModes[] = {"0 - tuned to provide Best IOPS",
                                         "1 - tuned to provide Least Latency", "", ""};
    addRow(run, run.property, 0, kModes[hxrec::field(run.info, hxinfo::perfMode)], true);
}

void SwCtPrCp::showPerfModeValues(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showPerfModeValues");
    run.property = "Perf Mode Values";
    if (!hxrec::flag(run.info, hxinfo::adapterOperations2_supportPerfTuning)) {
        refuseRow(run, run.property, "FW doesn't support Perf Tuning");
        return;
    }
    bool alternate = run.oem == kAlternateOemId;
    const char* label = alternate ? "Max PD I/O Latency(ms)" : "Number Order IOs";
    int factor = alternate ? 25 : 10;
    uint8_t modes = hxrec::flag(run.info, hxinfo::adapterOperations5_leastLatencyMode) ? 1 : 2;
    for (uint8_t mode = 0; mode < modes; ++mode) {
        uint8_t flushLines = 0;
        uint8_t second = 0;
        uint32_t status = run.adapter->getPerfTunerValue(mode, &flushLines, &second);
        run.status = static_cast<uint8_t>(status);
        if (status != 0) {
            failRow(run, run.property, run.status, getfwerrordescription(static_cast<int>(status)));
            return;
        }
        char name[100];
        snprintf(name, sizeof(name), "%s: %d, %s", "Perf Tuned Mode", mode, "Max Flush lines");
        addRow(run, name, 0, std::to_string(flushLines), true);
        snprintf(name, sizeof(name), "%s: %d, %s", "Perf Tuned Mode", mode, label);
        addRow(run, name, 0, std::to_string(second * factor), true);
    }
}

void SwCtPrCp::showCopyBack(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showCopyBack");
    run.property = "Copy Back";
    uint32_t value = 0;
    uint32_t status = run.adapter->getCopyBackState(&value);
    run.status = static_cast<uint8_t>(status);
    if (status != 0) {
        failRow(run, run.property, run.status, "getCopyBackState failed");
        return;
    }
    addRow(run, run.property, 0, value == 0 ? "ON" : "OFF", true);
    value = 0;
    status = run.adapter->getSSDSMARTCopyBackState(&value);
    run.status = static_cast<uint8_t>(status);
    if (status != 0)
        failRow(run, run.property, run.status, "getSSDSMARTCopyBackState failed");
    else
        addRow(run, "SSDSMARTerEnabled", 0, onOff(value == 1), true);
    value = 0;
    status = run.adapter->getSMARTCopyBackState(&value); // leaves the command status
    if (status != 0)
        failRow(run, run.property, status, "getSMARTCopyBackState failed");
    else
        addRow(run, "SMARTerEnabled", 0, onOff(value == 1), true);
}
