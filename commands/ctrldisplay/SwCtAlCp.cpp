// The frame of /cx show all: the controller sections in their fixed order,
// the foreign configurations, then the configuration tables.
#include "commands/ctrldisplay/SwCtAlCp.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/vdconfig/ForeignCp.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/OutputMode.h"
#include "output/Resource.h"
#include "output/SizeFormat.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {
const uint32_t kCtrlInfoSize = 2384;
const size_t kEkmsByte = 0x5E3; // bit 2: key management details are shown
const size_t kMinStripByte = 0x5E8;
const size_t kMaxStripByte = 0x5E9;
const size_t kSecureBootByte = 0x849; // bit 4: the secure-boot section is shown
const int kNoScheduledTask = 2;

std::string gShowAllErrMsg;
uint8_t gShowAllFailed = 0;

// A strip size code: 0 is 512 bytes, b is 2^(b-1) KB.
std::string stripSize(uint8_t code) {
    if (code == 0)
        return "512Bytes";
    char text[48] = {};
    uint64_t kb = code - 1 < 63 ? (1ull << (code - 1)) : 0;
    formatSize(kb, text);
    return text;
}
} // namespace

SwCtAlCp::SwCtAlCp() : controllerIndex(0), foreign(nullptr), last(0) {
    exitDescription[0] = 0;
}

SwCtAlCp::~SwCtAlCp() {
    delete foreign;
}

void SwCtAlCp::fillStatusRow(uint8_t controller, uint32_t status, std::string message, json::Object& row) {
    row["Ctrl"] = json::Number(controller);
    row["Status"] = json::String(status != 0 ? "Failed" : "Success");
    row["ErrCd"] = json::Number(static_cast<long>(status));
    row["ErrMsg"] = json::String(status != 0 ? message : "-");
}

void SwCtAlCp::recordFailure(uint8_t status, const std::string& fallback) {
    gShowAllErrMsg = getfwerrordescription(status);
    if (gShowAllErrMsg.empty())
        gShowAllErrMsg = fallback;
    fillStatusRow(getCtrlIndex(), status, gShowAllErrMsg, statusRow);
    detailedStatus->Clear();
    detailedStatus->Insert(statusRow);
    gShowAllFailed = 1;
    gShowAllErrMsg.clear();
}

int SwCtAlCp::process(CommandContext& context) {
    DebugScope scope("SwCtAlCp::process");
    CpController* cpc = context.wrapper;
    Controller* controller = context.controller;
    gShowAllFailed = 0;
    ControllerId* id = controller ? controller->getControllerId() : nullptr;
    controllerIndex = id ? static_cast<uint8_t>(id->getIndex()) : 0;
    uint16_t type = cpc ? static_cast<uint16_t>(cpc->getType()) : 0;

    uint8_t info[kCtrlInfoSize];
    memset(info, 0, sizeof(info));
    last = 0xFF;
    if (controller) {
        DcmdQmxDpParams params(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, info, sizeof(info), 0, 0);
        params.setBufferSize(sizeof(info));
        last = static_cast<uint8_t>(controller->execute(&params));
    }
    if (last != 0)
        return scope.exit(endWith("CTRL_GET_INFO failed"));
    if (getOutputMode() == 2)
        CtMessage::print(0x37232);

    Adapter* adapter = nullptr;
    last = findAdapter(context, &adapter);
    if (last != 0)
        return scope.exit(endWith("getAdapter failed"));

    uint8_t epdNaming = 0;
    uint32_t jbod = 0;
    adapter->isJBODSupported(&jbod);
    if (jbod == 0) {
        uint8_t autoConfig = 0;
        if (adapter->getAutoPDCache(&autoConfig) == 0 && autoConfig == 5)
            epdNaming = 1;
    }
    debugLog(4, "SwCtAlCp::process epdNaming=%d", epdNaming);

    addControllerSections(adapter, info);
    foreign = static_cast<ForeignCp*>(createProcessor<ForeignCp, Serves::Raid>(type));
    runStep("ForeignCp::process_show", "Failed to get Foreign configuration",
            foreign ? foreign->process_show(context, 1) : static_cast<uint32_t>(-1));
    last = findAdapter(context, &adapter);
    if (last != 0)
        return scope.exit(endWith("getAdapter failed"));
    addConfigurationTables(context);

    if (gShowAllFailed != 1) {
        fillStatusRow(getCtrlIndex(), last, "", statusRow);
        detailedStatus->Insert(statusRow);
    }
    handleOuput(gShowAllFailed ? 1 : 0, "");
    return scope.exit(last);
}

uint8_t SwCtAlCp::findAdapter(CommandContext& context, Adapter** adapter) {
    DebugScope scope("SwCtAlCp::findAdapter");
    if (!context.manager)
        return 0xFF;
    context.manager->refresh();
    uint8_t found = static_cast<uint8_t>(context.getAdapter(adapter));
    return found == 0 && !*adapter ? static_cast<uint8_t>(0xFF) : found;
}

int SwCtAlCp::endWith(const char* text) {
    DebugScope scope("SwCtAlCp::endWith");
    snprintf(exitDescription, sizeof(exitDescription), "%s", text);
    handleOuput(last, exitDescription);
    return scope.exit(last);
}

uint8_t SwCtAlCp::runStep(const char* logName, const char* fallback, uint32_t result) {
    DebugScope scope("SwCtAlCp::runStep");
    last = static_cast<uint8_t>(result);
    if (logName)
        debugLog(4, "SwCtAlCp::process %s retCode=%d", logName, static_cast<int>(last));
    if (last != 0)
        recordFailure(last, fallback);
    return last;
}

void SwCtAlCp::addControllerSections(Adapter* adapter, const uint8_t* info) {
    DebugScope scope("SwCtAlCp::addControllerSections");
    json::Object& reply = *responseObject;
    // A section filled by its adapter operation alone.
    auto section = [&](const char* key, const char* logName, const char* fallback,
                       uint32_t (Adapter::*fill)(json::Object*)) {
        json::Object rows;
        runStep(logName, fallback, (adapter->*fill)(&rows));
        reply[key] = rows;
    };
    {
        json::Object basics;
        basics["Controller"] = json::Number(controllerIndex);
        runStep("getShowBasic", "Failed to get Basic Information", adapter->getShowBasic(&basics));
        reply["Basics"] = basics;
    }
    uint8_t dual = 0;
    {
        json::Object version;
        runStep("getShowVersion", "Failed to get Version Info", adapter->getShowVersion(&version));
        adapter->isDualImageSupported(&dual);
        if (dual == 1)
            runStep(nullptr, "Failed to get Dual Images Information",
                    adapter->getShowImageVersions(&version));
        reply["Version"] = version;
    }
    section("Bus", "getShowBus", "Failed to get Bus Information", &Adapter::getShowBus);
    if (dual != 1)
        section("Pending Images in Flash", "getShowPendingImages", "Failed to get Pending Images Information",
                &Adapter::getShowPendingImages);
    section("Status", "getShowStatus", "Failed to get Status Information", &Adapter::getShowStatus);
    section("Supported Adapter Operations", "getShowSupportedAdpOperations",
            "Failed to get Controller operations Information", &Adapter::getShowSupportedAdpOperations);
    if (info[kEkmsByte] & 0x04) {
        json::Object ekms;
        if (runStep(nullptr, "Failed to get EKMS details", adapter->getShowSupportedAdpOperations2(&ekms)) ==
            0)
            reply["Enterprise Key management"] = ekms;
    }
    section(gOemWording ? "Supported Drive Operations" : "Supported PD Operations",
            "getShowSupportedPDOperations", "Failed to get Physical drive operations Information",
            &Adapter::getShowSupportedPDOperations);
    section("Supported VD Operations", "getShowSupportedVDOperations",
            "Failed to get VD operations Information", &Adapter::getShowSupportedVDOperations);
    section("HwCfg", "getShowHwConfig", "Failed to get Hwconfig", &Adapter::getShowHwConfig);
    section("Policies", "getShowPolicies", "Failed to get Policies", &Adapter::getShowPolicies);
    section("Boot", "getShowBoot", "Failed to get Boot Information", &Adapter::getShowBoot);
    section("High Availability", "getShowClusterInfo", "Failed to get Cluster Information",
            &Adapter::getShowClusterInfo);
    section("Defaults", "getShowDefaults", "Failed to get Defaults Information", &Adapter::getShowDefaults);
    {
        json::Object rows;
        runStep("getShowCapabilities", "Failed to get Capabilities", adapter->getShowCapabilities(&rows));
        rows["Min Strip Size"] = json::String(stripSize(info[kMinStripByte]));
        rows["Max Strip Size"] = json::String(stripSize(info[kMaxStripByte]));
        reply["Capabilities"] = rows;
    }
    {
        json::Object rows;
        uint32_t result = adapter->getShowNextSchdTask(&rows);
        if (static_cast<int>(static_cast<uint8_t>(result)) == kNoScheduledTask) {
            last = static_cast<uint8_t>(result);
            debugLog(4, "SwCtAlCp::process getShowNextSchdTask retCode=%d", static_cast<int>(last));
            reply["Scheduled Tasks"] = json::String("NA");
        } else if (runStep("getShowNextSchdTask", "Failed to get Schedule Task Information", result) == 0) {
            reply["Scheduled Tasks"] = rows;
        }
    }
    if (info[kSecureBootByte] & 0x10) {
        json::Object rows;
        if (runStep("getSecureBootDetails", "Failed to get Secure Boot details",
                    adapter->getSecureBootDetails(&rows)) == 0)
            reply["Secure Boot"] = rows;
    }
}

void SwCtAlCp::addConfigurationTables(CommandContext& context) {
    DebugScope scope("SwCtAlCp::addConfigurationTables");
    RaidManager* manager = context.manager;
    Resource* terms = Resource::getInstance();
    snprintf(message, sizeof(message), "Failed to get %s Information", terms->dgTerm);
    runStep("getDGInfo", message, static_cast<uint32_t>(getDGInfo(manager)));
    runStep("getVDInfoTable", terms->getString(84), static_cast<uint32_t>(getVDInfoTable(context)));
    runStep("getEPDInfoTable", terms->getString(85), static_cast<uint32_t>(getEPDInfoTable(manager)));
    runStep(nullptr, "Failed to get Physical drive Information",
            static_cast<uint32_t>(getJBODInfoTable(manager)));
    runStep("getPDInfoTable", "Failed to get Physical Drive Information",
            static_cast<uint32_t>(getPDInfoTable(manager)));
    if (!gOemWording)
        runStep(nullptr, "Failed to get BBU Information", static_cast<uint32_t>(getBBUInfoTable(context)));
}
