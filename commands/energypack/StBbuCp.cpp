// The energy-pack set command. The design, properties and status records are
// read once; every option is then checked (a refusal writes nothing), and the
// options are applied in order, each write carrying the properties record as
// changed by the options before it.
#include "commands/energypack/StBbuCp.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "commands/energypack/SwBbuCp.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

const uint8_t kTypeModule = 6;
const char* const kDays[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

time_t firmwareEpoch() {
    struct tm start;
    memset(&start, 0, sizeof(start));
    start.tm_year = 100;
    start.tm_mday = 1;
    start.tm_isdst = 0;
    return mktime(&start);
}

} // namespace

uint32_t StBbuCp::sendCmd(uint32_t opcode, void* buffer, CpController* controller, uint32_t bufferSize) {
    DebugScope scope("StBbuCp::sendCmd");
    return scope.exit(SwBbuCp::sendTo(opcode, buffer, controller, bufferSize));
}

void StBbuCp::addResultRows(uint8_t ctrl, int32_t result, const std::string& property,
                            const std::string& text, json::Object& detail, json::Object& response) {
    DebugScope scope("StBbuCp::addResultRows");
    detail["Ctrl"] = json::Number(ctrl);
    if (result != 0) {
        detail["Status"] = json::String("Failed");
        detail[isFerrix ? "Ferrix-Prop" : "Bbu-Prop"] = json::String(property);
        detail["ErrMsg"] = json::String(text);
        detail["ErrCd"] = json::Number(result);
        return;
    }
    detail["Status"] = json::String("Success");
    detail["BBU-Prop"] = json::String(property);
    detail["ErrMsg"] = json::String("-");
    detail["ErrCd"] = json::Number(0);
    response[isFerrix ? "Ferrix-Prop" : "BBU-Prop"] = json::String(property);
    response["Description"] = json::String(text);
}

uint32_t StBbuCp::getControllerTime(CpController* controller, uint32_t* seconds) {
    DebugScope scope("StBbuCp::getControllerTime");
    *seconds = 0;
    uint32_t result = sendCmd(HX_DCMD_CTRL_TIME_SECS_GET, seconds, controller, sizeof(*seconds));
    if (result != 0)
        handleOuput(-1, "Failed to get the controller time");
    return scope.exit(result);
}

uint32_t StBbuCp::getDstOffset() {
    DebugScope scope("StBbuCp::getDstOffset");
    return scope.exit(SwBbuCp::getDstOffset());
}

bool StBbuCp::nextLearnTime(uint32_t clock, int day, int hour, uint32_t* next) {
    DebugScope scope("StBbuCp::nextLearnTime");
    time_t base = firmwareEpoch();
    time_t now = base + static_cast<time_t>(clock);
    struct tm t;
    localtime_r(&now, &t);
    int daysAhead = t.tm_wday == day ? 0 : t.tm_wday < day ? day - t.tm_wday : 7 - t.tm_wday + day;
    long m = t.tm_min * 60L + t.tm_sec;
    long ahead = 0;
    if (daysAhead == 0) {
        if (t.tm_hour < hour)
            ahead = (hour - t.tm_hour) * 3600L - m;
        else if (t.tm_hour > hour || t.tm_min != 0)
            ahead = 518400L + (24 - t.tm_hour + hour) * 3600L - m;
        else
            return false; // now is the start of the asked hour
    } else {
        ahead = (daysAhead > 1 ? (daysAhead - 1) * 86400L : 0) + (24 - t.tm_hour + hour) * 3600L - m;
    }
    time_t target = now + ahead;
    struct tm at;
    localtime_r(&target, &at);
    if (at.tm_isdst > 0)
        target += static_cast<time_t>(getDstOffset());
    *next = static_cast<uint32_t>(target - base);
    return true;
}

int StBbuCp::process(CommandContext& context) {
    DebugScope scope("StBbuCp::process");
    CpController* controller = context.wrapper;
    KeyValueView& options = context.options;
    int result = 0;
    if (!prepare(context, &result))
        return scope.exit(result);
    std::vector<Step> steps;
    if (!planSteps(controller, options, &steps, &result))
        return scope.exit(result);

    Controller* ctrl = controller->getController();
    uint8_t ctrlNumber = ctrl && ctrl->getControllerId() ? ctrl->getControllerId()->getIndex() : 0;
    json::Array details, responses;
    int32_t failedStatus = 0;
    for (const Step& step : steps) {
        json::Object detail, response;
        int32_t sent = static_cast<int32_t>(applyStep(controller, step));
        addResultRows(ctrlNumber, sent, step.property, sent ? step.failure : step.success, detail, response);
        details.Insert(detail);
        if (sent == 0)
            responses.Insert(response);
        else
            failedStatus = sent;
    }
    if (!details.Empty())
        *detailedStatus = details;
    if (!responses.Empty())
        (*responseObject)[isFerrix ? "Ferrix_Set_Prop" : "BBU_Set_Prop"] = responses;
    handleOuput(failedStatus ? 1 : 0, "");
    // A reply holding a failed option is a failure, whichever option came last.
    return scope.exit(failedStatus);
}

bool StBbuCp::prepare(CommandContext& context, int* result) {
    DebugScope scope("StBbuCp::prepare");
    CpController* controller = context.wrapper;
    *result = -1;
    if (!context.manager) {
        handleOuput(-1, "Memory Allocation Failed");
        return false;
    }
    context.manager->refresh();
    Adapter* adapter = context.adapterOrReply(*this, "Failed to communicate with the controller");
    if (!adapter)
        return false;
    uint8_t present = 0;
    adapter->isBBUPresent(&present);
    bool onModule = context.options.count(TOKEN_OBJ_FQ) > 0;
    if (present != 1) {
        handleOuput(-1, onModule ? "Ferrix not present" : "BBU not present");
        return false;
    }
    memset(&design, 0, sizeof(design));
    if (sendCmd(HX_DCMD_BBU_GET_DESIGN_INFO, &design, controller, sizeof(design)) != 0) {
        memset(&design, 0, sizeof(design));
        if (context.options.count(TOKEN_BBUMODE) || context.options.count(TOKEN_BBUAUTOLEARNMODE)) {
            handleOuput(-1, "Get BBU Design Info Failed");
            return false;
        }
    }
    memset(&properties, 0, sizeof(properties));
    if (sendCmd(HX_DCMD_BBU_GET_PROPERTIES, &properties, controller, sizeof(properties)) != 0) {
        handleOuput(-1, "Get BBU Properties Failed");
        return false;
    }
    memset(&status, 0, sizeof(status));
    if (sendCmd(HX_DCMD_BBU_GET_STATUS, &status, controller, sizeof(status)) != 0) {
        handleOuput(-1, "Get BBU Status Failed");
        return false;
    }
    isFerrix = status.batteryType == kTypeModule;
    if (onModule && !isFerrix) {
        handleOuput(-1, "Ferrix doesn't exist");
        return false;
    }
    if (!onModule && context.options.count(TOKEN_OBJ_BBU) && isFerrix) {
        handleOuput(-1, "use /cx/fq");
        return false;
    }
    *result = 0;
    return true;
}

bool StBbuCp::planSteps(CpController* controller, KeyValueView& options, std::vector<Step>* steps,
                        int* result) {
    DebugScope scope("StBbuCp::planSteps");
    uint8_t type = status.batteryType;
    char text[64];
    for (uint32_t i = 0; i < static_cast<uint32_t>(options.size()); ++i) {
        KeyValue* option = options.at(i);
        if (!option)
            continue;
        Step step{option->getKeyId(), option->getIntValue(), "", "", "", 0, false};
        uint32_t unsignedValue = static_cast<uint32_t>(step.value);
        snprintf(text, sizeof(text), "%d", step.value);
        std::string refusal;
        switch (step.key) {
        case TOKEN_BBULEARN_INT:
            step.property = "learnDelayInterval";
            if (type == kTypeModule)
                refusal = "learnDelayInterval Not supported ";
            else if (unsignedValue > 168)
                refusal = "learnDelayInterval shouldn't be not greater than 168 hours (7days)";
            snprintf(text, sizeof(text), "%d hour(s)", step.value);
            step.success = text;
            step.failure = "BBU set prop failed";
            break;
        case TOKEN_BBUMODE:
            step.property = "bbuMode";
            if (design.designMode == 0 || type != 5)
                refusal = "BBU Mode not supported ";
            else if (unsignedValue > 255)
                refusal = "bbuMode range 0-255";
            step.success = text;
            step.failure = "BBUMode set prop failed";
            break;
        case TOKEN_BBUAUTOLEARNMODE:
            step.property = "autolearnmode";
            // The whole value counts: 256 is not mode 0.
            if (unsignedValue > 255 || (design.transparentLearn != 0 && unsignedValue == 2) ||
                (unsignedValue > 2 && type != 1))
                refusal = "Invalid AutoLearn mode.";
            step.success = text;
            step.failure = "autoLearnmode set prop failed";
            break;
        case TOKEN_BBULEARN_STARTTIME:
            if (!planLearnStart(controller, options, &i, &step, &refusal, result))
                return false;
            break;
        case TOKEN_POWERMODE:
            step.property = "Power Mode Sleep";
            if (type == kTypeModule)
                refusal = "Power Mode Not supported ";
            step.success = "Success";
            step.failure = "Set bbu sleep prop failed";
            break;
        case TOKEN_WRITEACCESS:
            step.property = "set write access to Sealed";
            if (type == kTypeModule)
                refusal = "write access Not supported ";
            step.success = "Success";
            step.failure = "Set bbu seal prop failed";
            break;
        case TOKEN_LEARNJOB:
            step.property = "Start Learn";
            step.success = "Success";
            step.failure = isFerrix ? "Start Ferrix learn failed" : "Start bbu learn failed";
            break;
        default:
            continue;
        }
        if (!refusal.empty()) {
            *result = handleOuput(-1, refusal);
            return false;
        }
        steps->push_back(step);
    }
    return true;
}

bool StBbuCp::planLearnStart(CpController* controller, KeyValueView& options, uint32_t* index, Step* step,
                             std::string* refusal, int* result) {
    DebugScope scope("StBbuCp::planLearnStart");
    step->property = "learnStartTime";
    step->failure = "startlearntime set prop failed";
    std::string dayText = upper(options.at(*index)->getValue());
    if (status.batteryType == kTypeModule) {
        *refusal = "learnStartTime Not supported ";
        return true;
    }
    if (dayText == "OFF") {
        step->off = true;
        step->success = "OFF";
        return true;
    }
    // The day form: the hour is the next option, which this one takes along.
    KeyValue* hourOption =
        *index + 1 < static_cast<uint32_t>(options.size()) ? options.at(*index + 1) : nullptr;
    if (hourOption && hourOption->getKeyId() == TOKEN_BBULEARN_STARTTIME)
        ++*index;
    else
        hourOption = nullptr;
    int day = -1;
    for (int d = 0; d < 7; ++d)
        if (dayText == kDays[d])
            day = d;
    int hour = hourOption ? hourOption->getIntValue() : -1;
    if (day < 0 || hour < 0 || hour > 23) {
        *refusal = day < 0 ? "not valid day." : "not valid hour.";
        return true;
    }
    uint32_t clock = 0;
    uint32_t read = getControllerTime(controller, &clock);
    if (read != 0) {
        *result = static_cast<int>(read);
        return false;
    }
    if (!nextLearnTime(clock, day, hour, &step->nextLearn)) {
        *result = -1;
        return false;
    }
    char text[32];
    snprintf(text, sizeof(text), "%s %02d", kDays[day], hour);
    step->success = text;
    return true;
}

uint32_t StBbuCp::applyStep(CpController* controller, const Step& step) {
    DebugScope scope("StBbuCp::applyStep");
    uint8_t byte = static_cast<uint8_t>(step.value);
    switch (step.key) {
    case TOKEN_BBULEARN_INT:
        properties.learnDelayInterval = byte;
        break;
    case TOKEN_BBUMODE:
        properties.bbuMode = byte;
        break;
    case TOKEN_BBUAUTOLEARNMODE:
        properties.autoLearnMode = byte;
        break;
    case TOKEN_BBULEARN_STARTTIME:
        if (step.off) {
            properties.autoLearnMode = 1;
        } else {
            properties.nextLearnTime = step.nextLearn;
            properties.autoLearnMode = 0;
        }
        break;
    case TOKEN_POWERMODE:
        return scope.exit(sendCmd(HX_DCMD_BBU_SLEEP, nullptr, controller));
    case TOKEN_WRITEACCESS:
        return scope.exit(sendCmd(HX_DCMD_BBU_SEAL, nullptr, controller));
    default:
        return scope.exit(sendCmd(HX_DCMD_BBU_LEARN, nullptr, controller));
    }
    return scope.exit(sendCmd(HX_DCMD_BBU_SET_PROPERTIES, &properties, controller, sizeof(properties)));
}
