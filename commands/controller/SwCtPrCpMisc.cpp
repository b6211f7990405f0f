// Property keywords of /cx show that show one or two values each: the clock,
// the alarm, the security key identifier, the flash bad blocks, protection
// information, drive handling switches, thermal polling, maintenance mode, the
// drive I/O switches and the drive-failure event options.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands/controller/SwCtPrCp.h"
#include "commands/controller/SwCtPrCpSetting.h"
#include "firmware/records/HxCtrlInfo.h"
#include "firmware/records/HxCtrlTime.h"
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
using ctrlprop::kNoBit;
using ctrlprop::readVia;
using ctrlprop::Setting;

// Length of the buffer handed to getIOVPrivateInfo; readIov uses only its first byte.
const uint32_t kIovInfoSize = 32;
// These four are Resource string ids. Table entries use them where the name or the refusal is
// looked up at run time instead of being a literal.
const uint16_t kJbodWriteCacheName = 119;
const uint16_t kJbodWriteCacheRefusal = 120;
const uint16_t kFlushWriteVerifyRefusal = 121;
const uint16_t kPdFailEventRefusal = 122;

// Written by hand because the value is one bit inside a record, whereas the other entries of kMisc
// bind a getter through readVia. The signature has to match the read member of Setting.
uint32_t readIov(PropertyRun& run, uint32_t* value) {
    DebugScope scope("readIov");
    uint8_t record[kIovInfoSize];
    memset(record, 0, sizeof(record));
    uint32_t status = run.adapter->getIOVPrivateInfo(record);
    // Takes bit 0 of the first byte, so 0x03 gives 1. On failure the caller's value stays
    // untouched.
    if (status == 0)
        *value = record[0] & 0x01u;
    return scope.exit(status);
}

// One entry per keyword that shows a single value: its name or name id, the capability check with
// its refusal text or id, the reader, the display form and the failure text. showMiscSetting finds
// the entry by key and showSettingRow carries it out. A literal name takes precedence over the id,
// so an entry named by id must keep a null name.
const Setting kMisc[] = {
    {TOKEN_RESTOREHOTSPAREONINSERTION, "restore%sOnInsertion", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getRestoreHotSpareOnInsertState>, Form::OnIfOne,
     "getRestoreHotSpareOnInsertState failed", nullptr},
    {TOKEN_CTRL_ALARM, "Alarm", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getalarmState>, Form::Alarm, "getalarmState failed", nullptr},
    {TOKEN_SMARTERROR, "failPdOnSmartError", 0, Check::None, kNoBit, nullptr, 0, false,
     &readVia<uint8_t, &Adapter::getfailPdOnSmartError>, Form::OnIfSet, "failPdOnSmartError failed", nullptr},
    {TOKEN_LIMIT_SATA_3G, "LimitMaxRateSATAto3G", 0, Check::SataRate, kNoBit,
     "Controller does not support LimitMaxRateSATAto3G", 0, false,
     &readVia<uint8_t, &Adapter::getLimitMaxRateSATA3G>, Form::OnIfSet, "get LimitMaxRateSATAto3G failed",
     nullptr},
    {TOKEN_HDDTHERMALPOLLINT, "HDD ThermalPollInterval", 0, Check::ThermalPoll, kNoBit,
     "Controller does not support ThermalPollInterval", 0, false,
     &readVia<uint16_t, &Adapter::getHDDThermalPollInterval>, Form::Sec, "getHDDThermalPollInterval failed",
     nullptr},
    {TOKEN_SSDTHERMALPOLLINT, "SSD ThermalPollInterval", 0, Check::ThermalPoll, kNoBit,
     "Controller does not support ThermalPollInterval", 0, false,
     &readVia<uint16_t, &Adapter::getSSDThermalPollInterval>, Form::Sec, "getSSDThermalPollInterval failed",
     nullptr},
    {TOKEN_MAINTENANCE, "Maintenance mode Support", 0, Check::Maintenance, kNoBit,
     "Controller does not support Maintenance mode.", 0, false,
     &readVia<uint8_t, &Adapter::getMaintenanceMode>, Form::Maintenance, "getMaintenanceMode failed",
     nullptr},
    {TOKEN_SESMONITORING, "SesMonitoring", 0, Check::InfoBit, hxinfo::adapterOperations3_supportSesMonitoring,
     "Controller does not support sesMonitoring", 0, false,
     &readVia<uint8_t, &Adapter::getDisableSESMonitoring>, Form::OnIfZero, "getDisableSESMonitoring failed",
     nullptr},
    {TOKEN_CTRL_IOV, "IOV support Reset NowEx", 0, Check::None, kNoBit, nullptr, 0, false, &readIov,
     Form::EnabledIfSet, "getIOVPrivateInfo failed", nullptr},
    {TOKEN_IMMEDIATE_IO, "Immediate IO", 0, Check::InfoBit,
     hxinfo::adapterOperations3_supportDisableImmediateIo,
     "Controller does not support enable/disable Legacy ImmeditateIO", 0, false,
     &readVia<uint8_t, &Adapter::getImmediateIO>, Form::OnIfZero, "getImmediateIO failed", nullptr},
    {TOKEN_DRIVEACTIVITY_LED, "Drive Activity LED", 0, Check::InfoBit,
     hxinfo::adapterOperations3_supportDrvActivityLedSetting,
     "Controller does not support Drive activity LED setting", 0, false,
     &readVia<uint8_t, &Adapter::getDriveActivityLED>, Form::OnIfOne, "getDriveActivityLED failed", nullptr},
    {TOKEN_JBODWRITECACHE, nullptr, kJbodWriteCacheName, Check::InfoBit,
     hxinfo::adapterOperations3_supportJbodWriteCache, nullptr, kJbodWriteCacheRefusal, false,
     &readVia<uint8_t, &Adapter::getJbodWriteCache>, Form::JbodCache, "getJbodWriteCache failed", nullptr},
    {TOKEN_ENABLEFLUSHWRITEVERIFY, "Flush Write Verify", 0, Check::InfoBit,
     hxinfo::adapterOperations3_supportFlushWriteVerify, nullptr, kFlushWriteVerifyRefusal, false,
     &readVia<uint8_t, &Adapter::getFlushWriteVerify>, Form::OnIfOne, "get FlushWriteVerify failed", nullptr},
    {TOKEN_LARGEQDEPTH, "Large Queue Depth", 0, Check::InfoBit, hxinfo::adapterOperations3_supportLargeQd,
     "Controller does not support enable/disable Large Queue Depth", 0, false,
     &readVia<uint8_t, &Adapter::getLargeQDepth>, Form::OnIfOne, "getLargeQDepth failed", nullptr},
    {TOKEN_FIRMWAREDEVICEORDER, "Firmware based device ordering", 0, Check::InfoBit,
     hxinfo::adapterOperations5_supportFwBasedDeviceOrdering,
     "Controller does not support firmware based device ordering", 0, false,
     &readVia<uint8_t, &Adapter::getFirmwareBasedDeviceOrdering>, Form::OnIfOne, nullptr, nullptr},
};

// The drive-failure event options: bits of one properties byte, read in turn.
struct EventOption {
    const char* name;
    uint32_t (Adapter::*read)(uint8_t*);
    const char* failure;
    // Indexed by the value read; textCount must match the length of this array, since it is the
    // only bound used.
    const char* const* texts;
    uint8_t textCount;
};

// The position in each of these text arrays is the value the controller reports, so reordering
// them changes what is shown.
const char* const kDetectionTypes[] = {"Disabled", "Enabled, High latency is OK",
                                       "Enabled, High latency is Not OK", "Enabled, Use NVDATA value"};
const char* const kCorrectiveActions[] = {"Only Log Events", "Take Corrective Action"};
const char* const kErrorThresholds[] = {"Every 8 Hours", "Every 1 Hours", "Every 15 minutes",
                                        "Every 5 minutes"};

// The order matters beyond the display: a failed read is shown under the name of the last option
// that succeeded before it.
const EventOption kEventOptions[] = {
    {"Drive Detection Type", &Adapter::getPDDgdDetectionType, "getPDDgdDetectionType failed", kDetectionTypes,
     4},
    {"Drive Corrective Action", &Adapter::getPDDgdCorrectiveAction, "getPDDgdCorrectiveAction failed",
     kCorrectiveActions, 2},
    {"Drive Error Threshold", &Adapter::getPDDgdErrorThreshold, "getPDDgdErrorThreshold failed",
     kErrorThresholds, 4},
};

} // namespace

// Tries two tables in turn: keywords with their own display method, then the one-value settings of
// kMisc. The result tells whether the key was handled, not whether the read worked; errors are
// recorded in run.
bool SwCtPrCp::showMiscSetting(PropertyRun& run, uint16_t key) {
    DebugScope scope("SwCtPrCp::showMiscSetting");
    // The keywords with a display of their own.
    static const struct {
        // The display methods share one signature, so a keyword is added by declaring a method of
        // this form and listing it here.
        uint16_t key;
        void (SwCtPrCp::*show)(PropertyRun& run);
    } kDisplays[] = {
        {TOKEN_ENBL_GHSP, &SwCtPrCp::showSpares},
        {TOKEN_AUTOBACKPLANE, &SwCtPrCp::showBackplane},
        {TOKEN_CONFIGAUTOBALANCE, &SwCtPrCp::showAutoBalance},
        {TOKEN_TIME, &SwCtPrCp::showTime},
        {TOKEN_KEYID, &SwCtPrCp::showKeyId},
        {TOKEN_BADBLOCKS, &SwCtPrCp::showBadBlocks},
        {TOKEN_PI, &SwCtPrCp::showPi},
        {TOKEN_PERSONALITY, &SwCtPrCp::showPersonality},
        {TOKEN_PDFAILEVENT_OPT, &SwCtPrCp::showPdFailEventOptions},
        {TOKEN_BIOS, &SwCtPrCp::showBios},
        {TOKEN_BOOTDRIVE, &SwCtPrCp::showBootDrive},
        {TOKEN_PATROLREAD, &SwCtPrCp::showPatrolRead},
        {TOKEN_CC, &SwCtPrCp::showCcSchedule},
    };
    for (const auto& display : kDisplays) {
        if (display.key == key) {
            (this->*display.show)(run);
            return true;
        }
    }
    const Setting* setting = ctrlprop::findSetting(kMisc, sizeof(kMisc) / sizeof(kMisc[0]), key);
    // The key belongs to neither table, and nothing has been added to run, so the caller can still
    // handle it elsewhere.
    if (!setting)
        return false;
    std::string name;
    // The table name of this keyword contains a %s and is not used as it stands. The full name is
    // built here with the spare term of the current wording.
    if (key == TOKEN_RESTOREHOTSPAREONINSERTION)
        name = std::string("restore") + Resource::getInstance()->spareTerm + "OnInsertion";
    else
        name = setting->name ? setting->name : Resource::getInstance()->getString(setting->nameId);
    showSettingRow(run, *setting, name, nullptr);
    return true;
}

// Sends the clock command directly to the controller instead of going through an Adapter getter,
// and shows the result as year/month/day and time.
void SwCtPrCp::showTime(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showTime");
    run.property = "Time";
    HX_CTRL_TIME clock;
    // The text below is formatted before the status is examined, so the fields must be defined
    // even if the command fails.
    memset(&clock, 0, sizeof(clock));
    DcmdQmxDpParams params(HX_DCMD_CTRL_TIME_GET, 0, 0, 0, &clock, 0);
    params.setBufferSize(sizeof(clock));
    uint32_t status = static_cast<uint32_t>(run.controller->execute(&params));
    char text[100];
    // Fields are padded to two digits: month 3, day 7 at 9:05:02 ends in "03/07 09:05:02".
    // valueRow replaces the text with the failure message when the status is not 0.
    snprintf(text, sizeof(text), "%02u/%02u/%02u %02u:%02u:%02u", static_cast<unsigned>(clock.year),
             static_cast<unsigned>(clock.month), static_cast<unsigned>(clock.day),
             static_cast<unsigned>(clock.hour), static_cast<unsigned>(clock.minute),
             static_cast<unsigned>(clock.second));
    valueRow(run, run.property, status, text, "CTRL_TIME_GET failed");
}

// The identifier is requested only when security is on; otherwise the reply is one failure row.
void SwCtPrCp::showKeyId(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showKeyId");
    run.property = "KeyID";
    // The status of the next call is not examined, so a call that leaves this at 0 is reported as
    // disabled security.
    uint8_t enabled = 0;
    run.adapter->isSecurityEnabled(&enabled);
    if (!enabled) {
        // No controller status describes this case, so the row carries -1.
        failRow(run, run.property, static_cast<uint32_t>(-1), "Security is disabled.");
        return;
    }
    std::string keyId;
    uint32_t status = run.adapter->getKeyID(&keyId, 0);
    run.status = static_cast<uint8_t>(status);
    if (status != 0) {
        // The description is looked up with the full status, while run and the row keep only its
        // low byte.
        failRow(run, run.property, run.status, getfwerrordescription(static_cast<int>(status)));
        return;
    }
    // The identifier is data: it goes into the row as it is, never through a format.
    addRow(run, run.property, 0, keyId, true);
}

void SwCtPrCp::showBadBlocks(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showBadBlocks");
    run.property = "Bad Block Count";
    uint64_t count = 0;
    // The count shown is what this call stores through its first argument; the other two are
    // passed as 0 and null.
    uint32_t status = run.adapter->adpFlashErase(&count, 0, nullptr);
    // The largest 64-bit count has 20 digits, so 32 bytes hold the text and its terminator.
    char text[32];
    snprintf(text, sizeof(text), "%" PRIu64, count);
    valueRow(run, run.property, status, text, "BadBlockCount failed");
}

// Adds two rows, support and import. The import row is read and added even when the controller
// does not support PI.
void SwCtPrCp::showPi(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showPi");
    run.property = "PI Support";
    uint8_t supported = 0;
    // refuseRow shows the command status as it stands, so the status of this query has to be
    // stored before the refusal.
    run.status = static_cast<uint8_t>(run.adapter->isPISupported(&supported));
    if (!supported) {
        std::string text =
            std::string("Controller does not support ") + Resource::getInstance()->dataProtectionTerm;
        refuseRow(run, run.property, text);
    } else {
        uint8_t enabled = 0;
        uint32_t status = run.adapter->getPreventEnablePI(&enabled);
        valueRow(run, run.property, status, enabled ? "ON" : "OFF", "getPreventEnablePI failed");
    }
    run.property = "PI Import";
    uint8_t prevented = 0;
    // This read comes last, so its status is the one left in run, whatever the support row gave.
    uint32_t status = run.adapter->getPreventPIImport(&prevented);
    // The flag says that import is prevented, so the display is inverted: 1 shows "OFF" and 0
    // shows "ON".
    valueRow(run, run.property, status, prevented ? "OFF" : "ON", "getPreventPIImport failed");
}

void SwCtPrCp::showPdFailEventOptions(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showPdFailEventOptions");
    run.property = "Drive Failure Event Options";
    // The capability bit is tested once for the whole group. Without it a single refusal row is
    // added and none of the options is read.
    if (!hxrec::flag(run.info, hxinfo::pdOperations_supportDegradedMedia)) {
        refuseRow(run, run.property, Resource::getInstance()->getString(kPdFailEventRefusal));
        return;
    }
    // A failure row keeps the name of the row before it.
    for (const EventOption& option : kEventOptions) {
        // Declared inside the loop so that no option can show the value of the one before it.
        uint8_t value = 0;
        uint32_t status = (run.adapter->*option.read)(&value);
        run.status = static_cast<uint8_t>(status);
        if (status != 0) {
            // If the first read fails, the row is named "Drive Failure Event Options"; if only the
            // second fails, it is named "Drive Detection Type". The loop then goes on with the
            // next option.
            failRow(run, run.property, run.status, option.failure);
            continue;
        }
        run.property = option.name;
        // A value beyond the table shows its last text: a detection type of 7 is displayed like 3,
        // and a corrective action of 2 like 1. This also keeps the index in range.
        addRow(run, run.property, 0,
               value < option.textCount ? option.texts[value] : option.texts[option.textCount - 1], true);
    }
}
