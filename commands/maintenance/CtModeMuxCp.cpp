#include "commands/maintenance/CtModeMuxCp.h"

#include "base/ParseResults.h"
#include "commands/maintenance/MaintenanceReply.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

namespace {
// Only the first two muxes are served, whatever the controller counts.
const uint8_t kServedMuxes = 2;
} // namespace

const char* CtModeMuxCp::getMuxModeName(uint8_t code) {
    DebugScope scope("CtModeMuxCp::getMuxModeName");
    switch (code) {
    case 1:
        return "Internal";
    case 2:
        return "External";
    case 3:
        return "Auto";
    default:
        return "Unknown";
    }
}

json::Object CtModeMuxCp::showRow(int status, uint8_t mux, const char* text) {
    DebugScope scope("CtModeMuxCp::showRow");
    json::Object row;
    row["Ctrl"] = json::Number(ctrlIndex);
    if (status == 0) {
        row["Status"] = json::String("Success ");
        row["Connector_Mode"] = json::Number(mux);
        row["Value"] = json::String(text);
    } else {
        row["Status"] = json::String("Failed");
        row["Modecount_No"] = json::Number(mux);
        row["ErrMsg"] = json::String(text);
        row["ErrCd"] = json::Number(status);
    }
    return row;
}

json::Object CtModeMuxCp::setRow(int status, const char* text) {
    DebugScope scope("CtModeMuxCp::setRow");
    json::Object row;
    row["Ctrl"] = json::Number(ctrlIndex);
    if (status == 0) {
        row["Status"] = json::String("Success ");
        row["Description"] = json::String(text);
    } else {
        row["Status"] = json::String("Failed");
        row["ErrMsg"] = json::String(text);
        row["ErrCd"] = json::Number(status);
    }
    return row;
}

int CtModeMuxCp::fail(int status, const char* text, const json::Object* row) {
    DebugScope scope("CtModeMuxCp::fail", " status=%d", status);
    if (row)
        detailedStatus->Insert(*row);
    return scope.exit(handleOuput(status, text));
}

int CtModeMuxCp::showModes(Adapter* adapter, bool all, uint8_t mux) {
    DebugScope scope("CtModeMuxCp::showModes");
    const char* kFailed = "Show MUXCount Operation Failed.";
    json::Array modes;
    uint8_t first = all ? 0 : mux;
    uint8_t last = all ? kServedMuxes - 1 : mux;
    for (uint8_t m = first; m <= last; ++m) {
        uint8_t mode = 0;
        int status = static_cast<int>(adapter->getMuxMode(&mode, m));
        debugLog(4, "CtModeMuxCp::process - getMuxMode retCode:%d", status);
        if (status != 0) {
            json::Object row = showRow(status, m, kFailed);
            return scope.exit(fail(status, kFailed, &row));
        }
        debugLog(4, "CtModeMuxCp::process - Current mux mode : %d", mode);
        modes.Insert(showRow(0, m, getMuxModeName(mode)));
    }
    (*responseObject)[all ? "Mux Info" : "Connector Mode Info"] = modes;
    return scope.exit(0);
}

int CtModeMuxCp::setModes(Adapter* adapter, bool all, uint8_t mux, uint8_t mode) {
    DebugScope scope("CtModeMuxCp::setModes");
    debugLog(4, "CtModeMuxCp::process - Starting mux mode update");
    int status = static_cast<int>(adapter->beginMuxModeUpdate());
    if (status != 0) {
        json::Object row = setRow(status, "Connector Mode Count Operation Failed.");
        return scope.exit(fail(status, "Connector Mode Count Operation Failed.", &row));
    }
    // A refused mux ends the command before the copy is written: nothing changes.
    const char* refused = all ? "Set Connector Mode Failed" : "Set Connector Mode Failed.";
    if (all)
        debugLog(4, "CtModeMuxCp::process - Request to set values for all Multipliers");
    uint8_t first = all ? 0 : mux;
    uint8_t last = all ? kServedMuxes - 1 : mux;
    for (uint8_t m = first; m <= last; ++m) {
        debugLog(4, "CtModeMuxCp::process - Setting Mux mode with value : %d", mode);
        status = static_cast<int>(adapter->setMuxMode(mode, m));
        if (status != 0) {
            json::Object row = setRow(status, refused);
            return scope.exit(fail(status, refused, &row));
        }
    }
    status = static_cast<int>(adapter->endMuxModeUpdate());
    debugLog(4, "CtModeMuxCp::process - Mux mode update end - retCode : %d", status);
    if (status != 0) {
        json::Object row = setRow(status, "Connector Mode Operation Failed.");
        return scope.exit(fail(status, "Connector Mode Operation Failed.", &row));
    }
    json::Array done;
    done.Insert(setRow(0, "MUX Mode Set Successfully."));
    (*responseObject)["Connector Mode Info"] = done;
    return scope.exit(0);
}

int CtModeMuxCp::process(CommandContext& context) {
    DebugScope scope("CtModeMuxCp::process");
    ctrlIndex = getCtrlIndex();
    uint16_t verb = context.command.getTokenId();
    KeyValueView& options = context.options;
    maintenance::Target target = maintenance::findAdapter(context);
    if (!target.manager)
        return scope.exit(fail(-1, "Failed to initialize RM"));
    if (!target.adapter)
        return scope.exit(fail(-1, "Failed communicating to adapter"));

    KeyValue* object = options.get(TOKEN_OBJ_CONNECTORMODE, 0);
    bool all = object && object->getIntValue() == TOKEN_OBJ_ALL;
    bool one = object && !all;
    uint8_t mux = one ? static_cast<uint8_t>(object->getIntValue()) : 0;
    uint8_t count = 0;
    int status = static_cast<int>(target.adapter->getMuxCount(&count));
    debugLog(4, "CtModeMuxCp::process - getMuxCount retCode:%d", status);
    if (status != 0)
        return scope.exit(fail(status, "Connector Mode Count Operation Failed."));
    if (count == 0) {
        debugLog(4, "CtModeMuxCp::process - Mux count is zero");
        return scope.exit(fail(-1, "Connector Mode Not Found on the Controller."));
    }
    // The number as given: a value that is not a small mux number is refused
    // rather than cut to 8 bits.
    if (one && (object->getIntValue() < 0 || object->getIntValue() >= kServedMuxes))
        return scope.exit(fail(-1, "Invalid  Connector Mode Number."));

    if (verb == TOKEN_SHOW)
        return scope.exit(showModes(target.adapter, all, mux));
    if (verb == TOKEN_SET) {
        KeyValue* modeOption = options.get(TOKEN_MODE, 0);
        int keyword = modeOption ? modeOption->getIntValue() & 0xFFFF : 0;
        uint8_t mode = keyword == TOKEN_MUXINTERNAL   ? 1
                       : keyword == TOKEN_MUXEXTERNAL ? 2
                       : keyword == TOKEN_MUXAUTO     ? 3
                                                      : 0;
        debugLog(4, "CtModeMuxCp::process - User provided MUX Mode : %d", mode);
        status = setModes(target.adapter, all, mux, mode);
        if (status != 0)
            return scope.exit(status);
    }
    debugLog(3, "Exiting  CtModeMuxCp::process - retCode=%d", status);
    return scope.exit(status);
}
