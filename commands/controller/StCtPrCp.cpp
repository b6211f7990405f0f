// The frame of /cx set <property>=...: the reads before the loop, one handler
// per option in command-line order, the single write-back of the staged
// properties record and the reply; the row and number helpers of the handlers.
#include "commands/controller/StCtPrCp.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "commands/controller/SwCtPrCp.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxCtlrProp.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

const uint32_t kCtrlInfoSize = 2384;
const uint32_t kCtlrPropSize = 64;
static_assert(sizeof(HX_CTRL_INFO) == kCtrlInfoSize, "HX_CTRL_INFO size");
static_assert(sizeof(HX_CTLR_PROP) == kCtlrPropSize, "HX_CTLR_PROP size");

// The firmware status of a settings write that took effect only after a reboot.
const int32_t kStatusRebootRequired = 116;

struct KeyRow {
    uint16_t key;
    StCtPrCp::KeyHandler handler;
};

#define KEY(token, handler)                                                                                  \
    { token, &StCtPrCp::handler }

// Every key the set command knows, in no particular order. The controller
// itself (TOKEN_OBJ_CONTROLLER) and the companion keys that a handler reads by
// key are not here: the loop passes them over.
const KeyRow kKeys[] = {
    // Numbers.
    KEY(TOKEN_REBUILDRATE, setNumeric),
    KEY(TOKEN_PATROLREADRATE, setNumeric),
    KEY(TOKEN_BGIRATE, setNumeric),
    KEY(TOKEN_CCRATE, setNumeric),
    KEY(TOKEN_RECONRATE, setNumeric),
    KEY(TOKEN_CACHEFLUSH_INTERVAL, setNumeric),
    KEY(TOKEN_SPINUPDRVCNT, setNumeric),
    KEY(TOKEN_SPINUPDELAY, setNumeric),
    KEY(TOKEN_MCOERCIONMODE, setNumeric),
    KEY(TOKEN_SMARTPOLLINTERVAL, setNumeric),
    KEY(TOKEN_ECCBUCKETSIZE, setNumeric),
    KEY(TOKEN_ECCBUCKETLEAKRATE, setNumeric),
    KEY(TOKEN_HDDTHERMALPOLLINT, setNumeric),
    KEY(TOKEN_SSDTHERMALPOLLINT, setNumeric),
    // On/off switches, some only where the controller announces them.
    KEY(TOKEN_OCR, setSwitch),
    KEY(TOKEN_ACTIVITYFORLOCATE, setSwitch),
    KEY(TOKEN_AUTOREBUILD, setSwitch),
    KEY(TOKEN_CACHEBYPASS, setSwitch),
    KEY(TOKEN_USEFDEONLYENCRYPT, setSwitch),
    KEY(TOKEN_PRCORRECTCONFGUREDAREAS, setSwitch),
    KEY(TOKEN_LOADBALANCE, setSwitch),
    KEY(TOKEN_ENBL_GHSP, setSwitch),
    KEY(TOKEN_ENBL_UG, setSwitch),
    KEY(TOKEN_SGPIOFORCE, setSwitch),
    KEY(TOKEN_SUPPORTSSDPATROLREAD, setSwitch),
    KEY(TOKEN_BATTERYWARNING, setSwitch),
    KEY(TOKEN_ABORTCCONERROR, setSwitch),
    KEY(TOKEN_MNCQ, setSwitch),
    KEY(TOKEN_MAINTAINPDFAILHISTORY, setSwitch),
    KEY(TOKEN_RESTOREHOTSPAREONINSERTION, setSwitch),
    KEY(TOKEN_IMPORT, setSwitch),
    KEY(TOKEN_SMARTERROR, setSwitch),
    KEY(TOKEN_DPM, setSwitch),
    KEY(TOKEN_SESMULTIPATHCFG, setSwitch),
    KEY(TOKEN_UNMAP, setSwitch),
    KEY(TOKEN_LARGEIOSUPPORT, setSwitch),
    KEY(TOKEN_LARGEQDEPTH, setSwitch),
    KEY(TOKEN_ENABLEFLUSHWRITEVERIFY, setSwitch),
    KEY(TOKEN_IMMEDIATE_IO, setSwitch),
    KEY(TOKEN_DRIVEACTIVITY_LED, setSwitch),
    KEY(TOKEN_FIRMWAREDEVICEORDER, setSwitch),
    KEY(TOKEN_CONFIGAUTOBALANCE, setSwitch),
    KEY(TOKEN_ENBL_SMARTER, setSwitch),
    KEY(TOKEN_LIMIT_SATA_3G, setSwitch),
    KEY(TOKEN_SESMONITORING, setSwitch),
    KEY(TOKEN_PI, setSwitch),
    // BIOS and boot: the BIOS record at once, boot with pinned cache staged.
    KEY(TOKEN_BIOS, setBiosSwitch),
    KEY(TOKEN_ABS, setBiosSwitch),
    KEY(TOKEN_STOPONERROR, setBiosSwitch),
    KEY(TOKEN_BYPASSERROR, setBiosSwitch),
    KEY(TOKEN_HEADLESSCONTINUEONERROR, setBiosSwitch),
    KEY(TOKEN_HEADLESSAFEMODE, setBiosSwitch),
    KEY(TOKEN_ALLOWBOOTWITHPINNEDCACHE, setBiosSwitch),
    KEY(TOKEN_BIOSMODE, setBiosMode),
    KEY(TOKEN_DEVICEEXPOSURE, setDeviceExposure),
    // Drive-failure event options.
    KEY(TOKEN_PDFAILEVENT_OPT, setPdFailEventOptions),
    // Settings of more than two values.
    KEY(TOKEN_CTRL_ALARM, setAlarm),
    KEY(TOKEN_FOREIGNAUTOIMPORT, setWordOrNumber),
    KEY(TOKEN_EXPOSE, setWordOrNumber),
    KEY(TOKEN_JBODWRITECACHE, setWordOrNumber),
    KEY(TOKEN_AUTOBACKPLANE, setBackplane),
    KEY(TOKEN_MAINTENANCE, setMaintenance),
    KEY(TOKEN_LDRESTRICT, setLdLimit),
    KEY(TOKEN_DIRECTPDMAPPING, setDirectPdMapping),
    // JBOD mode and copyback.
    KEY(TOKEN_JBOD, setJbod),
    KEY(TOKEN_COPYBACK, setCopyback),
    // Schedules, time, personality, tuning, debug, automatic configuration,
    // link configuration, power saving.
    KEY(TOKEN_PATROLREAD, setPatrolRead),
    KEY(TOKEN_CC, setConsistencyCheck),
    KEY(TOKEN_TIME, setTime),
    KEY(TOKEN_PERSONALITY, setPersonality),
    KEY(TOKEN_PERFMODE, setPerfMode),
    KEY(TOKEN_DEBUG, setDebug),
    KEY(TOKEN_AUTOCONFIG, setAutoConfig),
    KEY(TOKEN_AUTOPDCACHE, setAutoConfig),
    KEY(TOKEN_LINK_INFO, setLinkConfig),
    KEY(TOKEN_VQ, setPowerSaving),
};

#undef KEY

} // namespace

StCtPrCp::KeyHandler StCtPrCp::findHandler(uint16_t key) {
    DebugScope scope("StCtPrCp::findHandler");
    for (const KeyRow& row : kKeys) {
        if (row.key == key)
            return row.handler;
    }
    return nullptr;
}

int StCtPrCp::process(CommandContext& context) {
    DebugScope scope("StCtPrCp::process");
    SetRun run;
    run.options = &context.options;
    int result = 0;
    if (!beginRun(run, context, &result))
        return scope.exit(result);
    uint32_t count = static_cast<uint32_t>(context.options.size());
    debugLog(4, "StCtPrCp::process OEM=%d attr_count=%d", static_cast<int>(run.oem), static_cast<int>(count));
    for (run.index = 0; run.index < count; ++run.index) {
        if (runOption(run) == Step::kEnd)
            return scope.exit(run.endResult);
    }
    return scope.exit(finishRun(run));
}

bool StCtPrCp::beginRun(SetRun& run, CommandContext& context, int* result) {
    DebugScope scope("StCtPrCp::beginRun");
    run.cpc = context.wrapper;
    run.controller = context.controller;
    ControllerId* id = run.controller ? run.controller->getControllerId() : nullptr;
    run.ctrlIndex = id ? id->getIndex() : getCtrlIndex();
    run.manager = context.manager;
    if (run.manager)
        run.manager->refresh();
    run.adapter = context.adapterOrReply(*this, "Failed to Communicate with the Controller", result);
    if (!run.adapter)
        return false;

    memset(infoRecord, 0, sizeof(infoRecord));
    DcmdQmxDpParams infoRead(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, infoRecord, sizeof(infoRecord));
    int32_t status = static_cast<int32_t>(run.controller->execute(&infoRead));
    if (status != 0) {
        *result = handleOuput(status, "CTRL_GET_INFO failed");
        return false;
    }
    run.info = reinterpret_cast<const HX_CTRL_INFO*>(infoRecord);

    // Only a check that the controller answers; the handlers work on the adapter's copy.
    alignas(8) uint8_t properties[kCtlrPropSize] = {};
    DcmdQmxDpParams propRead(HX_DCMD_CTRL_GET_PROPERTIES, 0, 0, 0, properties, sizeof(properties));
    status = static_cast<int32_t>(run.controller->execute(&propRead));
    if (status != 0) {
        *result = handleOuput(status, "CTRL_PROPERTIES_GET failed");
        return false;
    }

    status = static_cast<int32_t>(run.adapter->getOem(&run.oem));
    if (status != 0) {
        *result = handleOuput(status, "getOem failed");
        return false;
    }
    status = static_cast<int32_t>(run.adapter->beginCtlrPropUpdate());
    if (status != 0) {
        *result = handleOuput(status, "beginCtlrPropUpdate failed with error code ");
        return false;
    }
    return true;
}

StCtPrCp::Step StCtPrCp::runOption(SetRun& run) {
    DebugScope scope("StCtPrCp::runOption");
    run.option = run.options->at(run.index);
    if (!run.option)
        return Step::kNext;
    run.key = run.option->getKeyId();
    run.number = run.option->getIntValue();
    run.number16 = static_cast<uint16_t>(run.number);
    run.number8 = static_cast<uint8_t>(run.number);
    run.text = upperCased(run.option->getValue());
    run.label.clear();
    debugLog(4, "StCtPrCp::process processing subTokenIDt=%d", run.key);
    KeyHandler handler = findHandler(run.key);
    if (!handler)
        return Step::kNext;
    return (this->*handler)(run);
}

int StCtPrCp::finishRun(SetRun& run) {
    DebugScope scope("StCtPrCp::finishRun");
    debugLog(4, "StCtPrCp::process splFlagAlreadHandled=%d", run.ownWriteDone ? 1 : 0);
    int32_t result = run.ownWriteDone ? run.status : static_cast<int32_t>(run.adapter->endCtlrPropUpdate());
    debugLog(4, "StCtPrCp::process endCtlrPropUpdate return with=%d", result);
    if (result == kStatusRebootRequired) {
        run.description = "Please reboot the system for the changes to take effect";
        result = 0;
    } else if (result != 0) {
        const char* fallback = "Failed to set controller properties";
        run.label = "-";
        addFailure(run, result, fallback);
        run.description = firmwareText(result, fallback);
    }
    if (!run.failure.Empty())
        *detailedStatus = run.failure;
    if (result == 0 && !run.success.Empty())
        (*responseObject)["Controller Properties"] = run.success;
    int32_t reported = result != 0 ? result : (run.failed ? run.lastFailure : 0);
    return scope.exit(handleOuput(reported, run.description));
}

void StCtPrCp::addSuccess(SetRun& run, const std::string& value) {
    DebugScope scope("StCtPrCp::addSuccess");
    json::Object row;
    SwCtPrCp::crtCtrlPropRow(run.ctrlIndex, 0, run.label, value, row);
    run.success.Insert(row);
}

void StCtPrCp::addFailure(SetRun& run, int32_t status, const std::string& message) {
    DebugScope scope("StCtPrCp::addFailure");
    if (status == 0)
        status = -1;
    run.status = status;
    json::Object row;
    SwCtPrCp::crtCtrlPropRow(run.ctrlIndex, static_cast<uint32_t>(status), run.label, message, row);
    run.failure.Insert(row);
    run.lastFailure = status;
    run.failed = true;
}

void StCtPrCp::report(SetRun& run, int32_t status, const std::string& value, const std::string& failureText) {
    DebugScope scope("StCtPrCp::report");
    run.status = status;
    if (status == 0)
        addSuccess(run, value);
    else
        addFailure(run, status, failureText);
}

std::string StCtPrCp::firmwareText(int32_t status, const std::string& fallback) {
    DebugScope scope("StCtPrCp::firmwareText");
    std::string text = getfwerrordescription(status);
    return text.empty() ? fallback : text;
}

StCtPrCp::Step StCtPrCp::endCommand(SetRun& run, int32_t status, const std::string& text) {
    DebugScope scope("StCtPrCp::endCommand");
    run.endResult = handleOuput(status, text);
    return Step::kEnd;
}

std::string StCtPrCp::upperCased(const std::string& text) {
    DebugScope scope("StCtPrCp::upperCased");
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return out;
}

bool StCtPrCp::wholeNumber(const std::string& text, bool noDigitsIsZero, int64_t* out) {
    DebugScope scope("StCtPrCp::wholeNumber");
    const char* p = text.c_str();
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!isdigit(static_cast<unsigned char>(*p))) {
        if (!noDigitsIsZero || strpbrk(text.c_str(), "0123456789"))
            return false;
        *out = 0;
        return true;
    }
    int64_t value = 0;
    for (; isdigit(static_cast<unsigned char>(*p)); ++p) {
        // Beyond every range of the set command; saturate rather than overflow.
        if (value < (int64_t(1) << 40))
            value = value * 10 + (*p - '0');
    }
    if (*p != 0)
        return false;
    *out = negative ? -value : value;
    return true;
}

uint8_t StCtPrCp::digitValue(char c, int8_t base) {
    DebugScope scope("StCtPrCp::digitValue");
    if (base != 10 && base != 16)
        return 255;
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (base == 16 && c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    if (base == 16 && c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    return 255;
}

uint32_t StCtPrCp::ConvertHex(const char* text, uint32_t* low, uint32_t* high) {
    DebugScope scope("StCtPrCp::ConvertHex", " str=%s", text ? text : "");
    if (!text)
        return 0;
    size_t length = strlen(text);
    const char* digits = text;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits += 2;
    if (length > 16) {
        handleOuput(1, "Given String is not a valid number!");
        return 0;
    }
    uint64_t value = 0;
    size_t count = 0;
    for (const char* p = digits; *p; ++p, ++count) {
        uint8_t digit = digitValue(*p, 16);
        if (digit == 255) {
            handleOuput(1, "Given String is not a valid number!");
            return 0;
        }
        value = (value << 4) | digit;
    }
    if (count <= 8) {
        if (low)
            *low = static_cast<uint32_t>(value);
    } else {
        if (high)
            *high = static_cast<uint32_t>(value >> 32);
        if (low)
            *low = static_cast<uint32_t>(value);
    }
    return 1;
}
