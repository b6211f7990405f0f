// Property keywords of /cx show that read settings: the one-row settings with
// their capability checks, automatic configuration, performance tuning and
// copyback.
#include <cstdio>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "commands/controller/SwCtPrCp.h"
#include "commands/controller/SwCtPrCpSetting.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

using ctrlprop::Check;
using ctrlprop::Form;
using ctrlprop::readVia;
using ctrlprop::Setting;

// Answers one property keyword of /cx show with one or more rows. showSetting looks the key up in
// kSettings and leaves checking, reading and formatting to showSettingRow; a key without a row
// there passes on to showSingleSetting and then showMiscSetting. Automatic configuration,
// performance tuning and copyback have methods of their own because they do not fit one table row.
// The methods share the PropertyRun: run.property names the row being built, run.status carries
// the status of a command, and run.info supplies the capability bits that are tested before a
// value is shown.
const uint32_t kMfcDefaultsSize = 76;
const uint32_t kMfcDirectPdMapping = 31;

// Fetches the controller's default settings with a DCMD and picks one byte out of them, so it
// cannot be built from readVia, which wraps an Adapter getter. It keeps the same contract: *value
// is written only on status 0, so the caller's initial 0 survives a failure.
uint32_t readDirectPdMapping(PropertyRun& run, uint32_t* value) {
    DebugScope scope("readDirectPdMapping");
    uint8_t mfc[kMfcDefaultsSize];
    memset(mfc, 0, sizeof(mfc));
    DcmdQmxDpParams params(HX_DCMD_CTRL_MFC_DEFAULTS_GET, 0, 0, 0, mfc, 0);
    // The length must match mfc: a larger one would let the reply run past the array, and one of
    // 31 or less would leave the mapping byte at its zeroed value.
    params.setBufferSize(sizeof(mfc));
    uint32_t status = static_cast<uint32_t>(run.controller->execute(&params));
    if (status == 0)
        *value = mfc[kMfcDirectPdMapping];
    return scope.exit(status);
}

using ctrlprop::kNoBit;

// Row order is free because findSetting matches on the key, but a repeated key would hide the
// later row. Each row needs a name, since showSetting turns the pointer into a std::string. A null
// refusal makes the engine use the resource number after it, as the JBOD row does with 118; a null
// failure makes it ask for the firmware's description, as the Unmap row does.
const Setting kSettings[] = {
    {TOKEN_REBUILDRATE, "Rebuildrate", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getRebuildRate>, Form::Percent, "getRebuildRate failed", nullptr},
    {TOKEN_SPINUPDELAY, "Spin Up Delay", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getspinupDelay>, Form::Seconds, "getspinupDelay failed", nullptr},
    {TOKEN_SPINUPDRVCNT, "Spin Up Drive Count", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getspinupDriveCount>, Form::Number, "getSpinupDriveCount failed", nullptr},
    {TOKEN_ALLOWBOOTWITHPINNEDCACHE, "Boot With Pinned Cache", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getBootWithPinnedCacheState>, Form::OnIfOne,
     "getBootWithPinnedCacheState failed", nullptr},
    {TOKEN_OCR, "Online Controller Reset", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getOnlineCtrlResetState>, Form::OnIfZero, "getOnlineCtrlResetState failed",
     nullptr},
    {TOKEN_ACTIVITYFORLOCATE, "Use Disk Activity For Locate", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::isDiskActivityUsedForLocate>, Form::OnIfOne,
     "isDiskActivityUsedForLocate failed", nullptr},
    {TOKEN_AUTOREBUILD, "AutoRebuild", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getautoRbldState>, Form::OffIfOne, "getautoRbldState failed", nullptr},
    {TOKEN_DIRECTPDMAPPING, "Directpdmapping", 0, Check::None, kNoBit, nullptr, 0, false,
     &readDirectPdMapping, Form::OnIfSet, "Failed to get data on Controller", nullptr},
    {TOKEN_LDRESTRICT, "LDLimit", 0, Check::LdExtension, kNoBit, "Unsupported", 0, false,
     &readVia<uint8_t, &Adapter::getLDRestriction>, Form::LdLimit, "getLDLimit failed", nullptr},
    {TOKEN_SESMULTIPATHCFG, "SesMultiPathCfg", 0, Check::InfoBit,
     hxinfo::adapterOperations4_supportSesMultipathCfg, "SesMultipathConfig Not Supported ", 0, true,
     &readVia<uint8_t, &Adapter::getSesMultiPathCfg>, Form::OnIfOne, "getSesMultiPathCfg  failed", nullptr},
    {TOKEN_JBOD, "JBOD", 0, Check::InfoBit, hxinfo::adapterOperations2_supportJbod, nullptr, 118, false,
     &readVia<uint32_t, &Adapter::getJBODState>, Form::OnIfOne, "getJBODState failed", nullptr},
    {TOKEN_UNMAP, "Scsi Unmap Support", 0, Check::InfoBit, hxinfo::ldOperations_supportVdScsiUnmap,
     "Controller does not support enable/disable Scsi Unmap", 0, false,
     &readVia<uint8_t, &Adapter::getScsiUnmap>, Form::OnIfOne, nullptr, "getScsiUnmap failed"},
    {TOKEN_LARGEIOSUPPORT, "Large IO Support", 0, Check::InfoBit, hxinfo::adapterOperations3_supportLargeIo,
     "Controller does not support enable/disable Large IO Support", 0, false,
     &readVia<uint8_t, &Adapter::getLargeIOSupport>, Form::OnIfOne, "getLargeIoSupport failed", nullptr},
};

const char* onOff(bool on) {
    return on ? "ON" : "OFF";
}

// The automatic configuration modes by number; 4 and above 6 have no name.
std::string autoConfigMode(uint16_t mode) {
    // The position is the mode number, so the empty string at 4 must stay to keep EPD at 5 and
    // JBOD at 6. The bound follows the array: with seven entries, mode 7 gives an empty text.
    static const char* const kModes[] = {"NONE", "SSCR0", "R0", "ALLR0", "", "EPD", "JBOD"};
    return mode < sizeof(kModes) / sizeof(kModes[0]) ? kModes[mode] : "";
}

using ctrlprop::AutoForm;
using ctrlprop::AutoSetting;
using ctrlprop::kAutoCfgByte12;
using ctrlprop::kAutoCfgByte8;
using ctrlprop::kAutoCfgByte9;
using ctrlprop::kAutoCfgMode;
using ctrlprop::kAutoCfgSize;

// The settings after the mode, in the order of this display.
const AutoSetting kAutoSettings[] = {
    {"SES Management", nullptr, kAutoCfgByte12, 0x04, AutoForm::OffIfSet},
    {nullptr, nullptr, kAutoCfgByte12, 0x02, AutoForm::OnIfSet}, // secure SED, named by the OEM id
    {"Multipath", nullptr, kAutoCfgByte9, 0x01, AutoForm::OnIfSet},
    {"Multi Init", nullptr, kAutoCfgByte9, 0x04, AutoForm::OnIfSet},
    {"Low Latency", nullptr, kAutoCfgByte8, 0x03, AutoForm::LowIfSet},
    {"BadBBU Latency", nullptr, kAutoCfgByte8, 0x04, AutoForm::LowIfSet},
    {"Error Recovery", nullptr, kAutoCfgByte8, 0x08, AutoForm::OffIfSet},
    {"Fail PD on Error", nullptr, kAutoCfgByte8, 0x10, AutoForm::OffIfSet},
    {"SMART Mode", nullptr, kAutoCfgByte8, 0x60, AutoForm::Number},
    {"Pinned Cache", nullptr, kAutoCfgByte8, 0x80, AutoForm::OffIfSet},
    {"Extended copy", nullptr, kAutoCfgByte9, 0x02, AutoForm::OnIfSet},
};

} // namespace

namespace ctrlprop {

// The fallback for an unexpected value differs by form, so two similar forms cannot be swapped. A
// value of 2 reads OFF under OnIfOne, ON under OffIfOne and OnIfSet, and empty under LoadBalance.
std::string settingText(Form form, uint32_t value) {
    char text[100];
    switch (form) {
    case Form::Percent:
        snprintf(text, sizeof(text), "%u%%", static_cast<unsigned>(value));
        return text;
    case Form::Seconds:
        snprintf(text, sizeof(text), "%u second(s)", static_cast<unsigned>(value));
        return text;
    case Form::Sec:
        snprintf(text, sizeof(text), "%u sec", static_cast<unsigned>(value));
        return text;
    case Form::Min:
        snprintf(text, sizeof(text), "%u min", static_cast<unsigned>(value));
        return text;
    case Form::Number:
        snprintf(text, sizeof(text), "%u", static_cast<unsigned>(value));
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
    case Form::LoadBalance:
        return value == 0 ? "ON" : value == 1 ? "OFF" : "";
    case Form::CacheFlush:
        return value == 1 ? "Disabled" : "Enabled";
    case Form::Coercion:
        return value == 0 ? "Disabled" : value == 2 ? "1GB" : "128MB";
    case Form::Alarm: {
        static const char* const kAlarm[] = {"OFF", "ON", "UNKNOWN", "Missing"};
        // The bound keeps a larger firmware value from indexing past the four names; 4 and above
        // read the same as 2, UNKNOWN.
        return value < 4 ? kAlarm[value] : "UNKNOWN";
    }
    case Form::Maintenance:
        return value == 0 ? "Normal" : "NoDevices";
    case Form::JbodCache: {
        static const char* const kCache[] = {"Disk's Default", "Enabled", "Disabled"};
        return value < 3 ? kCache[value] : "";
    }
    case Form::EnabledIfSet:
        return value ? "Enabled" : "Disabled";
    }
    // Reached only by a form without a case, so a new Form shows an empty value until it gets one
    // here.
    return "";
}

// The result points into the caller's table and lives as long as that table does. The first match
// wins.
const Setting* findSetting(const Setting* table, size_t count, uint16_t key) {
    for (size_t i = 0; i < count; ++i)
        if (table[i].key == key)
            return &table[i];
    return nullptr;
}

std::string autoSettingText(const AutoSetting& setting, uint8_t byte) {
    // The bits stay in their place, so the on/off forms test for non-zero rather than for 1. A
    // mask of several bits counts as set when one of them is: with mask 0x03, a byte of 0x02 reads
    // LOW.
    uint8_t bits = byte & setting.mask;
    switch (setting.form) {
    case AutoForm::OnIfSet:
        return bits ? "ON" : "OFF";
    case AutoForm::OffIfSet:
        return bits ? "OFF" : "ON";
    case AutoForm::LowIfSet:
        return bits ? "LOW" : "OFF";
    case AutoForm::Number: {
        // Finds the lowest bit of the mask so that the field can be moved down to it. Mask 0x60
        // gives shift 5, and a byte of 0xC5 leaves 0x40, which reads as 2. The limit of 8 ends the
        // loop for a mask of 0.
        uint8_t shift = 0;
        while (shift < 8 && !((setting.mask >> shift) & 1u))
            ++shift;
        return std::to_string(bits >> shift);
    }
    }
    return "";
}

// A null name has to be handled first, because the last line would otherwise build a std::string
// from a null pointer.
std::string autoSettingName(const AutoSetting& setting, uint32_t oem) {
    if (!setting.name)
        return oem == kAlternateOemId ? "Auto Secure JBOD SED" : "Secure SED";
    // Both conditions are needed: under the OEM wording, a row without a wordingName keeps its
    // ordinary name. The rows of kAutoSettings have none, so their names do not change with the
    // wording.
    return gOemWording && setting.wordingName ? setting.wordingName : setting.name;
}

} // namespace ctrlprop

// The result tells whether the key was recognised, not whether the read worked: a refused or
// failed setting has its row and still returns true.
bool SwCtPrCp::showSetting(PropertyRun& run, uint16_t key) {
    DebugScope scope("SwCtPrCp::showSetting");
    const Setting* setting = ctrlprop::findSetting(kSettings, sizeof(kSettings) / sizeof(kSettings[0]), key);
    // The order of the lookups gives kSettings precedence over the singles, and the miscellaneous
    // settings are tried only when both tables lack the key.
    if (!setting)
        return showSingleSetting(run, key) || showMiscSetting(run, key);
    showSettingRow(run, *setting, setting->name, nullptr);
    return true;
}

// Runs one table row through check, read and format, and ends in one refusal, failure or value
// row. The name comes from the caller because it can depend on the wording; a non-null failure
// replaces the text of the table.
void SwCtPrCp::showSettingRow(PropertyRun& run, const Setting& setting, const std::string& name,
                              const std::string* failure) {
    DebugScope scope("SwCtPrCp::showSettingRow");
    uint32_t value = 0;
    uint32_t status = 0;
    // With readFirst the status of the read is already in run.status when the check refuses the
    // setting. The other rows are not read at all when they are refused.
    if (setting.readFirst) {
        status = setting.read(run, &value);
        run.status = static_cast<uint8_t>(status);
    }
    run.property = name;
    bool capable = true;
    switch (setting.check) {
    case Check::None:
        break;
    case Check::InfoBit:
        capable = hxrec::flag(run.info, setting.bit) != 0;
        break;
    case Check::LdExtension:
        capable = run.adapter->isLDExtensionSupported() != 0;
        break;
    case Check::ThermalPoll:
        capable = run.adapter->isSupportThermalPollInterval() != 0;
        break;
    case Check::SataRate:
        capable = run.adapter->isSupportLimitMaxRateSATA() != 0;
        break;
    case Check::Maintenance: {
        // Starts at 0, so a query that stores nothing ends in the refusal. Only the value 1 counts
        // as support. The status of the query stays in run.status for the refusal, but a later
        // read overwrites it.
        uint8_t supported = 0;
        run.status = static_cast<uint8_t>(run.adapter->isMaintenanceModeSupported(&supported));
        capable = supported == 1;
        break;
    }
    }
    if (!capable) {
        std::string refusal =
            setting.refusal ? setting.refusal : Resource::getInstance()->getString(setting.refusalId);
        refuseRow(run, run.property, refusal);
        return;
    }
    // For readFirst rows the value and status from above are used, so the getter is called once
    // either way.
    if (!setting.readFirst) {
        status = setting.read(run, &value);
        run.status = static_cast<uint8_t>(status);
    }
    if (status != 0) {
        // The caller's text comes first, then the table's, then the firmware's description of the
        // status. The description can be empty, which is where lastResort steps in: getScsiUnmap
        // failed is shown only in that case.
        std::string text = failure           ? *failure
                           : setting.failure ? setting.failure
                                             : getfwerrordescription(static_cast<int>(status));
        if (text.empty() && setting.lastResort)
            text = setting.lastResort;
        failRow(run, run.property, run.status, text);
        return;
    }
    addRow(run, run.property, 0, ctrlprop::settingText(setting.form, value), true);
}

void SwCtPrCp::autoSettingRows(PropertyRun& run, const ctrlprop::AutoSetting* table, size_t count,
                               const uint8_t* supported, const uint8_t* current) {
    DebugScope scope("SwCtPrCp::autoSettingRows");
    for (size_t i = 0; i < count; ++i) {
        const ctrlprop::AutoSetting& setting = table[i];
        // One supported bit of a wider mask is enough: 0x20 alone lets SMART Mode through, whose
        // mask is 0x60, and its value is then read with the whole mask.
        if (!(supported[setting.byte] & setting.mask))
            continue;
        addRow(run, ctrlprop::autoSettingName(setting, run.oem), 0,
               ctrlprop::autoSettingText(setting, current[setting.byte]), true);
    }
}

// The key changes only the title of the first row; both keywords read the same records and list
// the same settings.
void SwCtPrCp::showAutoConfig(PropertyRun& run, uint16_t key) {
    DebugScope scope("SwCtPrCp::showAutoConfig");
    run.property = key == TOKEN_AUTOPDCACHE ? "AutoPDCache" : "AutoConfig";
    uint8_t supported[kAutoCfgSize];
    uint8_t current[kAutoCfgSize];
    memset(supported, 0, sizeof(supported));
    memset(current, 0, sizeof(current));
    if (run.adapter->getAutoConfigParam(supported, 1, 0) != 0)
        memset(supported, 0, sizeof(supported)); // an unread mask shows no setting
    // The second argument selects the record: 1 above for the supported mask, 0 here for the
    // current settings. Only a failure of this read ends the display, since without it there is no
    // mode to show.
    uint32_t status = run.adapter->getAutoConfigParam(current, 0, 0);
    run.status = static_cast<uint8_t>(status);
    if (status != 0) {
        failRow(run, run.property, run.status, "getautoPDcache failed");
        return;
    }
    // The mode is stored low byte first in bytes 6 and 7, so 05 00 is mode 5 and reads EPD.
    uint16_t mode = loadLe16(current + kAutoCfgMode);
    addRow(run, run.property, 0, autoConfigMode(mode), true);
    // The mode has its row by now; a clear bit 0x08 in byte 12 holds back only the settings that
    // follow.
    if (!(current[kAutoCfgByte12] & ctrlprop::kAutoCfgShown))
        return;
    autoSettingRows(run, kAutoSettings, sizeof(kAutoSettings) / sizeof(kAutoSettings[0]), supported, current);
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
    // The mode comes from the controller information already in run.info, so no command is sent.
    // The index has no bound of its own and relies on the field giving 0 to 3; 2 and 3 show an
    // empty value.
    addRow(run, run.property, 0, kModes[hxrec::field(run.info, hxinfo::perfMode)], true);
}

void SwCtPrCp::showPerfModeValues(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showPerfModeValues");
    run.property = "Perf Mode Values";
    if (!hxrec::flag(run.info, hxinfo::adapterOperations2_supportPerfTuning)) {
        refuseRow(run, run.property, "FW doesn't support Perf Tuning");
        return;
    }
    // The OEM id changes both the label and the scale of the second value, so the two must stay
    // paired. A raw 4 shows as 100 under the latency label and as 40 under Number Order IOs.
    bool alternate = run.oem == kAlternateOemId;
    const char* label = alternate ? "Max PD I/O Latency(ms)" : "Number Order IOs";
    int factor = alternate ? 25 : 10;
    // With the least-latency bit set only mode 0 is asked for; otherwise modes 0 and 1 are, with
    // two rows each.
    uint8_t modes = hxrec::flag(run.info, hxinfo::adapterOperations5_leastLatencyMode) ? 1 : 2;
    for (uint8_t mode = 0; mode < modes; ++mode) {
        uint8_t flushLines = 0;
        uint8_t second = 0;
        uint32_t status = run.adapter->getPerfTunerValue(mode, &flushLines, &second);
        run.status = static_cast<uint8_t>(status);
        // A failure ends the display, but rows already added for mode 0 stay when mode 1 fails.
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

// Shows three related switches from three separate reads. A failure of the first ends the display;
// a failure of the second does not keep the third from being read.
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
    // This switch is stored inverted, with 0 for ON, while the two below are ON for 1.
    addRow(run, run.property, 0, value == 0 ? "ON" : "OFF", true);
    value = 0;
    status = run.adapter->getSSDSMARTCopyBackState(&value);
    run.status = static_cast<uint8_t>(status);
    // run.property is still Copy Back, so a failure of either SMART switch is listed under that
    // name and is told apart by its text.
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
