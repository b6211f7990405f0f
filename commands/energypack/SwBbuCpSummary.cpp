// The one-row energy-pack summary that plain pack views and the controller
// displays show: model, state, retention, temperature, design mode,
// manufacturing date, next learn cycle, and a sentence on the current mode.
#include <cstdio>
#include <cstring>

#include "commands/energypack/SwBbuCp.h"
#include "dispatch/CpController.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/DcmdOpcodes.h"

namespace {

// Model names of the pack types that carry no name of their own.
const char* const kBatteryModels[6] = {"None", "BBU-A", "BBU-B", "BBU-C", "BBU-D", "BBU-E"};

const char* stateText(uint32_t state) {
    switch (state) {
    case 0:
        return "Missing";
    case 1:
        return "Optimal";
    case 2:
        return "Failed";
    case 3:
        return "Dgd";
    case 4:
    case 5:
    case 6:
    case 7:
        return "Dgd (Needs Attention)";
    case 255:
        return "Unknown";
    default:
        return nullptr;
    }
}

const uint32_t kNoPack1 = 1;
const uint32_t kNoPack34 = 34;
const uint8_t kTypeModule = 6;

} // namespace

uint32_t SwBbuCp::handleBbuShowInfo(CommandContext& context, json::Object* out) {
    DebugScope scope("SwBbuCp::handleBbuShowInfo");
    CpController* controller = context.wrapper;
    okRows.Clear();
    okRow.Clear();
    Controller* ctrl = context.controller;
    if (ctrl && ctrl->getControllerId())
        ctrlIndex = ctrl->getControllerId()->getIndex();
    if (!context.manager) {
        failureReply(-1, "Memory allocation failed");
        return scope.exit(static_cast<uint32_t>(-1));
    }
    context.manager->refresh();
    int32_t result = context.getAdapter(&adapter);
    if (result != 0 || !adapter) {
        if (result == 0)
            result = -1;
        failureReply(result, "Failed to Communicate with the Controller");
        return scope.exit(static_cast<uint32_t>(result));
    }
    uint32_t oem = 0;
    adapter->getOem(&oem);

    HX_BBU_STATUS status;
    memset(&status, 0, sizeof(status));
    uint32_t fetch = sendCmd(HX_DCMD_BBU_GET_STATUS, &status, controller, sizeof(status));
    if (fetch == kNoPack1 || fetch == kNoPack34)
        return scope.exit(fetch);
    if (fetch != 0)
        memset(&status, 0, sizeof(status));
    isFQ = status.batteryType == kTypeModule ? 1 : 0;

    HX_BBU_DESIGN_INFO design;
    memset(&design, 0, sizeof(design));
    bool designOk = sendCmd(HX_DCMD_BBU_GET_DESIGN_INFO, &design, controller, sizeof(design)) == 0;

    if (status.batteryType <= 4 || (status.batteryType == 5 && status.subType == 0)) {
        okRow["Model"] = json::String(kBatteryModels[status.batteryType]);
    } else if (designOk) {
        okRow["Model"] = json::String(
            std::string(design.deviceName, strnlen(design.deviceName, sizeof(design.deviceName))));
    }

    uint32_t state = 0;
    uint32_t last = adapter->getBatteryState(&state);
    if (last == 0) {
        if (const char* text = stateText(state))
            okRow["State"] = json::String(text);
    }

    char text[64];
    if (!isFQ) {
        uint8_t retention = status.detail.gauge.retentionTime; // the same byte in every battery layout
        if (oem == 6 && retention == 0)
            okRow["RetentionTime"] = json::String("N/A");
        else if (retention > 48)
            okRow["RetentionTime"] = json::String("48 hours +");
        else {
            snprintf(text, sizeof(text), "%d hour(s)", retention);
            okRow["RetentionTime"] = json::String(text);
        }
    }
    snprintf(text, sizeof(text), "%dC", status.temperature);
    okRow["Temp"] = json::String(text);

    if (designOk) {
        if (design.designMode == 0) {
            okRow["Mode"] = json::String("-");
        } else {
            snprintf(text, sizeof(text), "%d", design.designMode);
            okRow["Mode"] = json::String(text);
        }
        uint32_t date = design.mfgDate;
        snprintf(text, sizeof(text), "%d/%02d/%02d", static_cast<int>((date >> 9) & 0xFFFF),
                 static_cast<int>((date >> 5) & 0xF), static_cast<int>(date & 0x1F));
        okRow["MfgDate"] = json::String(text);
    }

    if (!isFQ) {
        HX_BBU_PROPERTIES properties;
        memset(&properties, 0, sizeof(properties));
        last = sendCmd(HX_DCMD_BBU_GET_PROPERTIES, &properties, controller, sizeof(properties));
        if (last == 0 && oem != 2) {
            char when[50];
            if (properties.autoLearnMode == 0 || properties.autoLearnMode == 2)
                getFwTimeString(properties.nextLearnTime, when);
            else
                strcpy(when, "None");
            okRow["Next Learn"] = json::String(when);
        }
    }

    okRows.Insert(okRow);
    if (out) {
        (*out)[isFQ ? "Ferrix_Info" : "BBU_Info"] = okRows;
        std::string line1, line2;
        if (printBbuDesignMode(controller, line1, line2) && (!line1.empty() || !line2.empty())) {
            char legend[300];
            snprintf(legend, sizeof(legend), "Mode %s \n        %s", line1.c_str(), line2.c_str());
            (*out)["Legacy Message"] = json::String(legend);
        }
    }
    return scope.exit(last);
}
