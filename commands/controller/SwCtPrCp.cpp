// The frame of /cx show: the per-command context, the summary with its failure
// rows, and the loop over the property keywords.
#include "commands/controller/SwCtPrCp.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/vdconfig/ForeignCp.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {
const uint32_t kCtrlInfoSize = 2384;
// process fills a raw byte buffer of this size and then reads it as HX_CTRL_INFO, so a record that
// grew would be read past the buffer's end.
static_assert(sizeof(HX_CTRL_INFO) == kCtrlInfoSize, "HX_CTRL_INFO size");
const uint32_t kCtrlInfoOpcode = 0x01010000;
// The getAutoPDCache option that turns on epdMode in process.
const uint8_t kAutoCfgOptionEpd = 5;
} // namespace

void SwCtPrCp::crtCtrlStatusRow(uint8_t controllerNumber, uint32_t errorCode, std::string errorText,
                                json::Object& row) {
    row["Ctrl"] = json::Number(controllerNumber);
    row["Status"] = json::String(errorCode == 0 ? "Success" : "Failed");
    // The signed cast shows a status such as 0xFFFFFFFF as -1. The error text is dropped when the
    // code is 0.
    row["ErrCd"] = json::Number(static_cast<long>(static_cast<int32_t>(errorCode)));
    row["ErrMsg"] = json::String(errorCode != 0 ? errorText : "-");
}

void SwCtPrCp::crtCtrlPropRow(uint8_t controllerIndex, uint32_t errorCode, std::string property,
                              std::string text, json::Object& row) {
    DebugScope scope("SwCtPrCp::crtCtrlPropRow");
    // A success row has just two columns, Ctrl_Prop and Value. In a failure row the same text
    // argument moves to ErrMsg and Value becomes "-".
    if (errorCode == 0) {
        row["Ctrl_Prop"] = json::String(property);
        row["Value"] = json::String(text);
        return;
    }
    row["Ctrl"] = json::Number(controllerIndex);
    row["Status"] = json::String("Failed");
    row["Ctrl_Prop"] = json::String(property);
    row["Value"] = json::String("-");
    row["ErrMsg"] = json::String(text);
    row["ErrCd"] = json::Number(static_cast<long>(static_cast<int32_t>(errorCode)));
}

// Fetches the controller information, the adapter, the EPD mode and the OEM code, then either
// answers the property keywords or, when none were typed, shows the summary. A failure of the
// information, adapter or OEM step ends the command with its own reply.
int SwCtPrCp::process(CommandContext& context) {
    DebugScope scope("SwCtPrCp::process");
    CpController* cpc = context.wrapper;
    Controller* controller = context.controller;

    // Aligned because it is later read through a HX_CTRL_INFO pointer.
    alignas(4) uint8_t info[kCtrlInfoSize];
    memset(info, 0, sizeof(info));
    // Stays -1 when the context has no controller, so that case takes the same failure exit as a
    // failed command.
    int32_t status = -1;
    if (controller) {
        DcmdQmxDpParams params(kCtrlInfoOpcode, 0, 0, 0, info, sizeof(info), 0, 0);
        params.setBufferSize(sizeof(info));
        status = controller->execute(&params);
    }
    if (status != 0)
        return scope.exit(
            handleOuput(static_cast<uint8_t>(status), "Failed to get information from controller"));

    RaidManager* manager = context.manager;
    int replied = 0;
    Adapter* adapter = context.adapterOrReply(*this, "Failed to Communicate with the Controller", &replied,
                                              CommandContext::FailStatus::kLookUp);
    if (!adapter)
        return scope.exit(replied);

    // Starts at 1, so a query that leaves it unchanged counts as JBOD support and the EPD look-up
    // below is skipped.
    uint32_t jbod = 1;
    uint8_t autoCfgOpt = 0;
    adapter->isJBODSupported(&jbod);
    uint8_t jbodOrEpd = jbod == 0 ? 1 : 0;
    bool epdMode = false;
    if (jbodOrEpd)
        epdMode = adapter->getAutoPDCache(&autoCfgOpt) == 0 && autoCfgOpt == kAutoCfgOptionEpd;
    debugLog(4, "SwCtPrCp::process supportJBODorEPD=%d autoCfgOpt=%d", jbodOrEpd, autoCfgOpt);

    KeyValueView& options = context.options;
    // n becomes the end of the property keywords and c their start, which relies on the controller
    // objects coming first and the log file and TOKEN_HXONLY options last. With one controller,
    // two keywords and a log file option, size 4 gives n = 3 and c = 1, and indexes 1 and 2 are
    // answered.
    int n = options.size();
    if (options.count(TOKEN_LOG_FILE))
        --n;
    if (options.count(TOKEN_HXONLY))
        --n;
    int c = options.count(TOKEN_OBJ_CONTROLLER);

    uint32_t oem = 0;
    status = static_cast<int32_t>(adapter->getOem(&oem));
    if (status != 0)
        return scope.exit(handleOuput(status, "getOem failed"));

    if (n != c) {
        PropertyRun run;
        run.context = &context;
        run.cpc = cpc;
        run.controller = controller;
        run.manager = manager;
        run.adapter = adapter;
        run.options = &options;
        // Points into process's own stack buffer, so the run must not outlive this call.
        run.info = reinterpret_cast<const HX_CTRL_INFO*>(info);
        // The controller cannot be null here: without one, status would have stayed -1 and process
        // would have returned.
        run.ctrlIndex =
            controller->getControllerId() ? controller->getControllerId()->getIndex() : getCtrlIndex();
        run.oem = oem;
        run.epdMode = epdMode;
        return scope.exit(answerPropertyKeywords(run, c, n));
    }
    return scope.exit(showSummary(context, adapter));
}

// Handles the keywords in order while rows gather in run.success and run.failure, and replies once
// after the last one. A failed keyword does not stop the others; only showProperty returning false
// does, and the rows gathered so far are then left out.
int SwCtPrCp::answerPropertyKeywords(PropertyRun& run, int first, int count) {
    DebugScope scope("SwCtPrCp::answerPropertyKeywords");
    for (int i = first; i < count; ++i) {
        // Cleared for each keyword, so the closing reply carries only what the last one left.
        run.description.clear();
        KeyValue* option = run.options->at(static_cast<uint32_t>(i));
        // A missing option becomes key 0 and goes through showProperty like an unknown keyword.
        uint16_t key = option ? option->getKeyId() : 0;
        debugLog(4, "SwCtPrCp::process subtokenid=%d", key);
        if (!showProperty(run, key))
            return scope.exit(-1);
    }
    if (!run.failure.Empty())
        *detailedStatus = run.failure;
    if (!run.success.Empty())
        (*responseObject)["Controller Properties"] = run.success;
    if (legendFlag && gOemWording)
        (*responseObject)["Legacy Message"] = json::String(getLegend());
    // One failed keyword is enough to mark the whole reply as failed, whatever the later ones
    // gave.
    handleOuput(run.failed ? 1 : 0, run.description);
    return scope.exit(static_cast<int>(run.status));
}

// Returns false only for link information on a controller without PCIe support, after replying
// itself. Keys without a case here are offered to showSetting.
bool SwCtPrCp::showProperty(PropertyRun& run, uint16_t key) {
    DebugScope scope("SwCtPrCp::showProperty");
    switch (key) {
    case TOKEN_AUTOCONFIG:
    case TOKEN_AUTOPDCACHE:
        showAutoConfig(run, key);
        return true;
    case TOKEN_PERFMODE:
        showPerfMode(run);
        return true;
    case TOKEN_PERFMODEVALUES:
        showPerfModeValues(run);
        return true;
    case TOKEN_COPYBACK:
        showCopyBack(run);
        return true;
    case TOKEN_PCI:
        showPci(run);
        return true;
    case TOKEN_SBR:
        showSbr(run);
        return true;
    case TOKEN_WBSUPPORT:
        showWbSupport(run);
        return true;
    case TOKEN_POWER_MONITORING:
        showPowerMonitor(run);
        return true;
    case TOKEN_VQ: {
        int result = processShowVqCmd(*run.context, run.success, run.failure);
        run.status = static_cast<uint8_t>(result);
        // Tests the full result, because the narrowed run.status would be 0 for a result such as
        // 256.
        if (result != 0)
            run.failed = true;
        return true;
    }
    case TOKEN_LINK_INFO: {
        uint8_t pcie = 0;
        // A failed query and a negative answer are treated alike, as no support.
        if (run.adapter->isPCIESupported(&pcie) != 0 || !pcie) {
            snprintf(message, sizeof(message), "%s does not support Lane Configuration",
                     Resource::getInstance()->ctrlTerm);
            handleOuput(-1, message);
            return false;
        }
        run.status = static_cast<uint8_t>(processShowLinkInfo(*run.context));
        return true;
    }
    default:
        break;
    }
    if (!showSetting(run, key))
        handleOuput(-1, "Un-supported command");
    return true;
}

// The status chooses the columns of the row and ok chooses the list it joins, so callers must pass
// a matching pair. run.row is reused between calls and has to be cleared first.
void SwCtPrCp::addRow(PropertyRun& run, const std::string& name, uint32_t status, const std::string& text,
                      bool ok) {
    DebugScope scope("SwCtPrCp::addRow");
    run.row.Clear();
    crtCtrlPropRow(run.ctrlIndex, status, name, text, run.row);
    (ok ? run.success : run.failure).Insert(run.row);
}

void SwCtPrCp::failRow(PropertyRun& run, const std::string& name, uint32_t status, const std::string& text) {
    DebugScope scope("SwCtPrCp::failRow");
    addRow(run, name, status, text, false);
    run.failed = true;
}

// Uses the status already in run.status, so the caller must have stored the refusal's code there
// beforehand.
void SwCtPrCp::refuseRow(PropertyRun& run, const std::string& name, const std::string& text) {
    DebugScope scope("SwCtPrCp::refuseRow");
    failRow(run, name, run.status, text);
}

void SwCtPrCp::valueRow(PropertyRun& run, const std::string& name, uint32_t status, const std::string& text,
                        const std::string& failure) {
    DebugScope scope("SwCtPrCp::valueRow");
    // Keeps only the low byte, and the failure row is built from it: a status of 0xFFFFFFFF
    // appears as ErrCd 255, not -1.
    run.status = static_cast<uint8_t>(status);
    if (status != 0)
        failRow(run, name, run.status, failure);
    else
        addRow(run, name, 0, text, true);
}

// Records the outcome of one summary part. With lookUp the firmware's description of the code is
// preferred and fixedText steps in when it is empty; without it fixedText is used directly.
void SwCtPrCp::summaryStep(int result, const std::string& fixedText, bool lookUp) {
    DebugScope scope("SwCtPrCp::summaryStep");
    summaryStatus = static_cast<uint8_t>(result);
    if (result == 0)
        return;
    std::string errorText = lookUp ? getfwerrordescription(result) : std::string();
    if (errorText.empty())
        errorText = fixedText;
    json::Object failureRow;
    crtCtrlStatusRow(getCtrlIndex(), static_cast<uint32_t>(result), errorText, failureRow);
    // Removes the row of an earlier failed step, so one failure row remains at most.
    detailedStatus->Clear();
    detailedStatus->Insert(failureRow);
    // Later successful steps do not reset this, so one failure marks the whole summary as failed.
    summaryFailed = 1;
}

int SwCtPrCp::showSummary(CommandContext& context, Adapter* adapter) {
    DebugScope scope("SwCtPrCp::showSummary");
    CpController* cpc = context.wrapper;
    RaidManager* manager = context.manager;
    // Every step runs; the last failure is the one reported.
    summaryStatus = 0;
    summaryFailed = 0;
    if (getOutputMode() == 2)
        CtMessage::print(0x37232);
    summaryStep(static_cast<int>(adapter->getBasicCtrlInfo(responseObject)),
                "Failed to get Controller information", true);
    // Controllers without dual images, and those where the query fails, skip this part without a
    // failure row.
    uint8_t dual = 0;
    if (adapter->isDualImageSupported(&dual) == 0 && dual)
        summaryStep(static_cast<int>(adapter->getShowImageVersions(responseObject)),
                    "Failed to get Dual Images Information", false);

    ForeignCp* foreign = static_cast<ForeignCp*>(
        createProcessor<ForeignCp, Serves::Raid>(static_cast<uint16_t>(cpc->getType())));
    // Stays -1 when no ForeignCp could be created, so the missing processor is reported as a
    // failed step.
    int foreignStatus = -1;
    if (foreign) {
        foreignStatus = static_cast<int>(foreign->process_show(context, 1));
        debugLog(4, "SwCtPrCp::process calling ForeignCp::process_show retCode=%d", foreignStatus);
    }
    summaryStep(foreignStatus, "Failed to get Foreign configuaration", true);

    Resource* terms = Resource::getInstance();
    // The shared message buffer is copied into summaryStep's string argument at the call, so it
    // can be reused afterwards.
    snprintf(message, sizeof(message), "Failed to get %s Information", terms->dgTerm);
    summaryStep(getDGInfo(manager), message, true);
    summaryStep(getMissingDrvTable(context), "Failed to get missing Physical Drive Information", true);
    summaryStep(getVDInfoTable(context), terms->getString(84), true);
    summaryStep(getEPDInfoTable(manager), terms->getString(85), true);
    summaryStep(getJBODInfoTable(manager), "Failed to get Physical drive Information", true);
    summaryStep(getPDInfoTable(manager), "Failed to get Physical drive Information", true);
    summaryStep(getEncInfoTable(manager), "Failed to get Enclosure Information", true);
    if (!gOemWording)
        summaryStep(getBBUInfoTable(context), "Failed to get BBU Information", true);

    // The success row is added only when no step failed; each result was then 0, so
    // crtCtrlStatusRow writes "Success".
    if (!summaryFailed) {
        json::Object okRow;
        crtCtrlStatusRow(getCtrlIndex(), summaryStatus, "", okRow);
        detailedStatus->Insert(okRow);
    }
    handleOuput(summaryFailed ? 1 : 0, "");
    // May still be null here, for which delete does nothing.
    delete foreign;
    return scope.exit(static_cast<int>(summaryStatus));
}
