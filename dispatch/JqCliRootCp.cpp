#include "dispatch/JqCliRootCp.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "base/Version.h"
#include "dispatch/CpController.h"
#include "dispatch/CpRegistry.h"
#include "dispatch/FirmwareStatusText.h"
#include "grammar/TokenCodes.h"
#include "model/RaidManager.h"
#include "output/CtError.h"
#include "output/CtPrint.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "output/Json.h"
#include "output/OutputSink.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/System.h"

uint8_t gCtrlIndex = 0;
uint8_t gNoController = 0;
RaidManager* gRaidManager = nullptr;
CpController* gCpController = nullptr;
uint8_t gReplyPrinted = 0;
int gCmdStatus = 0;
uint8_t gShowDetailedStatus = 0;

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;
} // namespace

JqCliRootCp::JqCliRootCp() : message(), hbaDriveTable(nullptr), enclosureNotFound(0) {
    const ReplyContainers& shared = getReplyContainers();
    detailedStatus = shared.detailedStatus;
    responseArray = shared.responseArray;
    responseObject = shared.responseObject;
    description = shared.description;
    operationName = shared.operationName;
}

int JqCliRootCp::runCommand(CpController* controller, ParsedObject* parsed) {
    DebugScope scope("JqCliRootCp::process");
    CmdObject* command = static_cast<CmdObject*>(parsed);
    uint16_t subToken = command ? command->getSubTokenId() : 0;
    CpSubRegistry* registry = CpSubRegistry::getInstance();
    beginCommand(controller);

    CommandProcessor* processor = registry->createProcessor(controller, command);
    if (processor) {
        CommandContext context(controller, *command);
        gCmdStatus = processor->process(context);
        debugLog(2, "JqCliRootCp::process processed for subtokenID=%d errorCode=%d", subToken, gCmdStatus);
        int result = handleOuput(gCmdStatus, *description);
        return scope.exit(result < 0 ? kStatusCommandFailed : result);
    }
    *description = "Un-supported command";
    handleOuput(-1, *description);
    return scope.exit(0);
}

int JqCliRootCp::process(CommandContext&) {
    DebugScope scope("JqCliRootCp::process");
    return scope.exit(handleOuput(-1, "Un-supported command"));
}

void JqCliRootCp::beginCommand(CpController* controller) {
    DebugScope scope("JqCliRootCp::beginCommand");
    gCtrlIndex = 0;
    gNoController = 0;
    gRaidManager = nullptr;
    gCpController = nullptr;
    gReplyPrinted = 0;
    gCmdStatus = 0;
    description->clear();
    gShowDetailedStatus = 0;
    detailedStatus->Clear();
    responseObject->Clear();
    responseArray->Clear();

    setCtrlIndex(controller);
    if (!gNoController && controller && controller->getController()) {
        gRaidManager = RaidManager::getInstance(controller->getController());
        gCpController = controller;
    }
}

int JqCliRootCp::replyFailure(CpController* controller, int status) {
    DebugScope scope("JqCliRootCp::replyFailure", " status=%d", status);
    beginCommand(controller);
    std::string text = getfwerrordescription(status);
    if (text.empty()) {
        char generic[64];
        snprintf(generic, sizeof(generic), "On Controller %d, Operation failed!", getCtrlIndex());
        text = generic;
    }
    return scope.exit(handleOuput(status, text));
}

int JqCliRootCp::handleOuput(int retCode, std::string text) {
    OutputSink& sink = getOutputSink();
    DebugScope scope("JqCliRootCp::handleOuput", " retCode=%d, DriveFull=%d", retCode, sink.outOfSpace);
    CtPrint::getInstance()->print("", true);

    char osName[256] = "Unknown";
    System::getInstance()->getOsName(osName);
    if (gReplyPrinted)
        return scope.exit(retCode);
    // The status block is built in its place in the reply, and the shared
    // containers are lent to the reply for the write and taken back after it:
    // the reply is never copied, whatever its size.
    json::Object reply;
    json::Object& status = reply["Command Status"];
    status["CLI Version"] = JString(KELVANE_CLI_VERSION);
    status["Operating system"] = JString(osName);
    if (!gNoController)
        status["Controller"] = JLong(getCtrlIndex());

    json::Array* lentDetails = nullptr;
    json::Object* lentObject = nullptr;
    json::Array* lentArray = nullptr;
    if (sink.outOfSpace) {
        sink.outOfSpace = 0;
        sink.toFile = 0;
        status["Status"] = JString("Failure");
        status["Description"] = JString("Destination does not have enough space");
    } else if (gCtPrintOpenFailed) {
        gCtPrintOpenFailed = 0;
        sink.toFile = 0;
        status["Status"] = JString("Failure");
        status["Description"] = JString("Could not generate log file");
    } else {
        status["Status"] = JString(retCode ? "Failure" : "Success");
        if (!text.empty())
            status["Description"] = JString(text);
        else if (!operationName->empty())
            status["Description"] = JString(*operationName + (retCode ? " Failed." : " Succeeded."));
        else
            status["Description"] = JString("None");
        if (!detailedStatus->Empty() && (retCode || gShowDetailedStatus)) {
            lentDetails = &static_cast<json::Array&>(status["Detailed Status"]);
            lentDetails->Swap(*detailedStatus);
        }
        if (!responseObject->Empty()) {
            lentObject = &static_cast<json::Object&>(reply["Response Data"]);
            lentObject->Swap(*responseObject);
        } else if (!responseArray->Empty()) {
            lentArray = &static_cast<json::Array&>(reply["Response Data"]);
            lentArray->Swap(*responseArray);
        }
    }
    writeReplyAndCloseFile(reply);
    if (lentDetails)
        lentDetails->Swap(*detailedStatus);
    if (lentObject)
        lentObject->Swap(*responseObject);
    if (lentArray)
        lentArray->Swap(*responseArray);

    const char* lateFailure = nullptr;
    if (sink.outOfSpace)
        lateFailure = "Destination does not have enough space";
    else if (gCtPrintOpenFailed)
        lateFailure = "Destination Path given is worng";
    if (lateFailure) {
        sink.toFile = 0;
        json::Object failure;
        json::Object& failed = failure["Command Status"];
        if (!gNoController)
            failed["Controller"] = JLong(getCtrlIndex());
        failed["Status"] = JString("Failure");
        failed["Description"] = JString(lateFailure);
        writeReplyAndCloseFile(failure);
    }
    gReplyPrinted = 1;
    return scope.exit(retCode);
}

void JqCliRootCp::setStatus(int code, std::string text) {
    gCmdStatus = code;
    *description = text;
}

int JqCliRootCp::recordStatus(int code, std::string text, const char* succeeded, const char* failed) {
    DebugScope scope("JqCliRootCp::recordStatus");
    if (code != 0) {
        std::string firmware = getfwerrordescription(code);
        if (text.empty()) {
            if (gCmdStatus != 0 && !description->empty())
                text = *description;
            else
                text = firmware.empty() ? failed : firmware;
        } else if (!firmware.empty()) {
            text = firmware;
        }
    } else if (text.empty()) {
        text = succeeded;
    }
    setStatus(code, text);
    return scope.exit(code);
}

int JqCliRootCp::printError(uint8_t retCode, uint8_t controllerNumber, const char* text) {
    DebugScope scope("JqCliRootCp::printError", " retCode=%d, adpId=%d", retCode, controllerNumber);
    char buffer[100] = {0};
    if (text)
        snprintf(buffer, sizeof(buffer), "%s", text);
    else
        snprintf(buffer, sizeof(buffer), "On Controller %d, Operation failed!", controllerNumber);
    json::Object info, out;
    BuildnPrntJsonResponse(retCode, buffer, info, out);
    return scope.exit(-1);
}

int JqCliRootCp::BuildJsonResponse(int retCode, const char* text, json::Object& objectInfo,
                                   json::Object& out) {
    DebugScope scope("JqCliRootCp::BuildJsonResponse", " retcode=%d", retCode);
    CtError::getInstance()->fillStatus(static_cast<uint32_t>(retCode), text ? text : "", objectInfo, out);
    return scope.exit(0);
}

int JqCliRootCp::BuildnPrntJsonResponse(int retCode, const char* text, json::Object& objectInfo,
                                        json::Object& out) {
    DebugScope scope("JqCliRootCp::BuildnPrntJsonResponse", " retCode=%d", retCode);
    BuildJsonResponse(retCode, text, objectInfo, out);
    json::Writer::Write(out);
    return scope.exit(retCode);
}

void JqCliRootCp::printCommandResponse(json::Object& status, json::Object& data) {
    json::Object reply;
    reply["Command Status"] = status;
    if (!data.Empty())
        reply["Response Data"] = data;
    writeReplyAndCloseFile(reply);
}

void JqCliRootCp::writeReplyAndCloseFile(json::Object& reply) {
    json::Writer::Write(reply);
    OutputSink& sink = getOutputSink();
    if (sink.file) {
        FileIO::getInstance()->close(sink.file);
        sink.file = nullptr;
    }
}

uint8_t JqCliRootCp::getCtrlIndex() {
    return gCtrlIndex;
}

void JqCliRootCp::setCtrlIndex(CpController* controller) {
    if (!controllerNumberOf(controller, &gCtrlIndex))
        gNoController = 1;
}

void JqCliRootCp::getFWErrorMsg(uint32_t statusCode, char* text) {
    DebugScope scope("JqCliRootCp::getFWErrorMsg", " statCode=%d", statusCode);
    if (statusCode == 0 || statusCode > 254) {
        strcpy(text, "-");
        return;
    }
    for (uint32_t i = 0; i < kFirmwareStatusTextCount; ++i) {
        if (kFirmwareStatusTexts[i].code == statusCode)
            strcpy(text, kFirmwareStatusTexts[i].text);
    }
}

namespace {
// The text of a firmware status from 1 to 254 in one wording; "" for any other.
std::string findStatusText(const FirmwareStatusText* table, uint32_t count, int statusCode) {
    if (statusCode < 1 || statusCode > 254)
        return "";
    for (uint32_t i = 0; i < count; ++i) {
        if (table[i].code == static_cast<uint32_t>(statusCode))
            return table[i].text;
    }
    return "";
}
} // namespace

std::string JqCliRootCp::getfwerrordescription(int statusCode) {
    // The OEM wording's lookup writes no trace lines.
    if (gOemWording)
        return findStatusText(kOemFirmwareStatusTexts, kOemFirmwareStatusTextCount, statusCode);
    DebugScope scope("JqCliRootCp::getfwerrordescription", " error=%d", statusCode);
    return findStatusText(kFirmwareStatusTexts, kFirmwareStatusTextCount, statusCode);
}
