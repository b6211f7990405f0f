// The boot BIOS of the controller: each option changes one byte of the BIOS
// settings record and writes the whole record at once, so a command with
// several of them sends one write per option in command-line order. Boot with
// pinned cache is a bit of the properties record instead, sent with the
// frame's write-back.
#include <cstdio>
#include <string>

#include "base/ParseResults.h"
#include "commands/controller/StCtPrCp.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"

namespace {

struct BiosSwitch {
    uint16_t key;
    const char* label;
    uint8_t onArgument;
    uint8_t otherArgument;
    ValueSetter set;
    bool biosRecord; // written at once; otherwise staged in the properties record
    const char* failureText;
};

const BiosSwitch kBiosSwitches[] = {
    {TOKEN_BIOS, "BIOS", 1, 0, &setByValue<int8_t, &Adapter::setbiosStatus>, true, "setbiosStatus failed"},
    // The argument says "off": 0 turns automatic boot selection on.
    {TOKEN_ABS, "Auto Select Boot Logical Drive", 0, 1, &setByValue<int8_t, &Adapter::setbiosABS>, true,
     "setbiosABS failed"},
    {TOKEN_STOPONERROR, "Stop On Error", 1, 0, &setByValue<int8_t, &Adapter::setbiosSOEStatus>, true,
     "setbiosSOEStatus failed"},
    {TOKEN_BYPASSERROR, "Pause On Error", 0, 1, &setByValue<int8_t, &Adapter::setbiosBEStatus>, true,
     "setbiosPEStatus failed"},
    {TOKEN_HEADLESSCONTINUEONERROR, "Head Less Continue On Error", 2, 0,
     &setByValue<int8_t, &Adapter::setbiosHCOEStatus>, true, "setbiosIEStatus failed"},
    {TOKEN_HEADLESSAFEMODE, "HeadLess Safe Mode", 3, 0, &setByValue<int8_t, &Adapter::setbiosHSMStatus>, true,
     "setbiosSMEStatus failed"},
    {TOKEN_ALLOWBOOTWITHPINNEDCACHE, "Boot With Pinned Cache", 1, 0,
     &setByValue<uint8_t, &Adapter::setBootWithPinnedCacheState>, false,
     "setBootWithPinnedCacheState failed"},
};

// The boot modes by the token code of their keyword, as the grammar gives it.
struct BootMode {
    int token;
    uint8_t mode;
    const char* display;
};

const BootMode kBootModes[] = {
    {TOKEN_STOPONERROR, 0, "SOE"},
    {TOKEN_BYPASSERROR, 1, "PE"},
    {TOKEN_HEADLESSCONTINUEONERROR, 2, "IE"},
    {TOKEN_HEADLESSAFEMODE, 3, "SME"},
};

} // namespace

// The setter's status, and when it succeeded the status of writing the BIOS record.
int32_t StCtPrCp::writeBios(SetRun& run, uint32_t setterStatus) {
    DebugScope scope("StCtPrCp::writeBios");
    if (setterStatus != 0)
        return static_cast<int32_t>(setterStatus);
    return static_cast<int32_t>(run.adapter->endBIOSDataUpdate());
}

StCtPrCp::Step StCtPrCp::setBiosSwitch(SetRun& run) {
    DebugScope scope("StCtPrCp::setBiosSwitch");
    const BiosSwitch* row = findKeyRow(kBiosSwitches, run.key);
    if (!row)
        return Step::kNext;
    run.label = row->label;
    uint8_t argument = run.text == "ON" ? row->onArgument : row->otherArgument;
    uint32_t status = row->set(run.adapter, argument);
    int32_t result = row->biosRecord ? writeBios(run, status) : static_cast<int32_t>(status);
    report(run, result, run.text, row->failureText);
    return Step::kNext;
}

StCtPrCp::Step StCtPrCp::setBiosMode(SetRun& run) {
    DebugScope scope("StCtPrCp::setBiosMode");
    run.label = "BIOS Mode";
    KeyValue* option = run.options->get(TOKEN_BIOSMODE, 0);
    int token = option ? option->getIntValue() : 0;
    uint8_t mode = 0;
    const char* display = "";
    for (const BootMode& row : kBootModes) {
        if (row.token == token) {
            mode = row.mode;
            display = row.display;
        }
    }
    int32_t status = writeBios(run, run.adapter->setBIOSBootMode(mode));
    report(run, status, display, "Set BIOS Boot Mode failed");
    return Step::kNext;
}

StCtPrCp::Step StCtPrCp::setDeviceExposure(SetRun& run) {
    DebugScope scope("StCtPrCp::setDeviceExposure");
    run.label = "Device Exposure";
    int64_t value = 0;
    if (!wholeNumber(run.text, false, &value) || value < 0 || value > 255) {
        addFailure(run, -1, "Valid range for  Maximum device is from 0 to 255");
        return Step::kNext;
    }
    char text[100];
    if (run.info->maxLds < value) {
        snprintf(text, sizeof(text), "MaxLDs supported by the Controller is %d", run.info->maxLds);
        addFailure(run, -1, text);
        return Step::kNext;
    }
    int32_t status = writeBios(run, run.adapter->setbiosDeviceExposure(static_cast<uint8_t>(value)));
    snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    report(run, status, text, "setbios Device exposure failed");
    return Step::kNext;
}
