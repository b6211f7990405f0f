// The system show: creation, the dispatch of its forms, the headline of its
// status, the controller count and the host block.
#include "commands/system/ShowSystemCp.h"

#include <cstdio>
#include <cstring>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "base/Version.h"
#include "dispatch/ControllerEnumeration.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "output/CtError.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "transport/ControllerMgmt.h"
#include "transport/PellixItDp.h"
#include "transport/System.h"
#include "transport/abi/LibCmdRecord.h"

uint8_t ISvek = 0;

ShowSystemCp::ShowSystemCp()
    : controllers(nullptr), lastNeedAttnDrive(nullptr), imageBuffer(nullptr), imageSize(0) {}

ShowSystemCp::~ShowSystemCp() {
    delete[] imageBuffer;
    if (controllers) {
        for (uint16_t i = 0; i < controllers->getCount(); ++i)
            delete controllers->get(i);
        delete controllers;
    }
}

int ShowSystemCp::process(CommandContext& context) {
    DebugScope scope("ShowSystemCp::process");
    gReplyPrinted = 1;
    KeyValueView& options = context.options;
    ParsedObject* fresh = context.command.create();
    if (fresh) {
        controllers = getAllControllers(fresh);
        delete fresh;
    }
    if (!controllers && ControllerMgmt::isControllerListUnreadable()) {
        gReplyPrinted = 0;
        return scope.exit(handleOuput(kStatusCommandFailed, kControllerListUnreadableText));
    }
    debugLog(4, "the property ctrlBusy is set to %d ", gControllerBusy);
    if (gControllerBusy)
        return scope.exit(250);
    uint8_t count = controllers ? static_cast<uint8_t>(controllers->getCount()) : 0;

    if (options.count(TOKEN_CTRL_CNT)) {
        PrintCtrlCount(count);
    } else if (options.count(TOKEN_ALL)) {
        ShwSystemOverview(context, count);
    } else if (options.count(TOKEN_FILEPATH)) {
        return scope.exit(ShowFirmwareImage(options));
    } else {
        ShowSystemSummary(context, count);
    }
    return scope.exit(0);
}

void ShowSystemCp::getHeadline(json::Object& status) {
    DebugScope scope("ShowSystemCp::getHeadline");
    char osName[256] = "Unknown";
    System::getInstance()->getOsName(osName);
    status["CLI Version"] = json::String(KELVANE_CLI_VERSION);
    status["Operating system"] = json::String(osName);
}

void ShowSystemCp::PrintCtrlCount(uint8_t count) {
    DebugScope scope("ShowSystemCp::PrintCtrlCount", " count=%d", count);
    json::Object status, data, objectInfo;
    getHeadline(status);
    CtError::getInstance()->fillStatus(0, "", objectInfo, status);
    data["Controller Count"] = json::Number(count);
    printCommandResponse(status, data);
}

int ShowSystemCp::getHostInfo(uint8_t count, json::Object& out) {
    DebugScope scope("ShowSystemCp::getHostInfo");
    out["Number of Controllers"] = json::Number(count);
    char host[256];
    memset(host, 0, sizeof(host));
    int result = System::getInstance()->getHostName(host);
    if (result == 0) {
        host[sizeof(host) - 1] = 0;
        out["Host Name"] = json::String(host);
        char os[256];
        memset(os, 0, sizeof(os));
        result = System::getInstance()->getOsName(os);
        if (result == 0) {
            os[sizeof(os) - 1] = 0;
            out["Operating System "] = json::String(os);
        }
    }
    char version[64];
    memset(version, 0, sizeof(version));
    if (getQvITVersion(version) == 0)
        out["Pellix IT Version"] = json::String(version);
    memset(version, 0, sizeof(version));
    if (getQvIR3Version(version) == 0)
        out["Pellix IR3 Version"] = json::String(version);
    return scope.exit(result);
}

namespace {
// A text field of at most width bytes, up to its first NUL.
std::string fieldText(const uint8_t* field, size_t width) {
    size_t n = 0;
    while (n < width && field[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}
} // namespace

int ShowSystemCp::getQvITVersion(char* text) {
    DebugScope scope("ShowSystemCp::getQvITVersion");
    PellixItDp* provider = PellixItDp::getInstance(15);
    if (!provider)
        return scope.exit(-1);
    uint8_t block[28];
    memset(block, 0, sizeof(block));
    QV_LIB_CMD_PARAM record;
    memset(&record, 0, sizeof(record));
    record.cmdType = QV_SYSTEM_CMD_TYPE;
    record.cmd = QV_GET_LIB_VERSION_EX;
    record.dataSize = sizeof(block);
    record.pData = block;
    int status = static_cast<int>(provider->processLibCommand(&record));
    if (status == 0) {
        std::string joined;
        for (size_t offset = 0; offset < sizeof(block); offset += 4)
            joined += fieldText(block + offset, 4);
        memcpy(text, joined.c_str(), joined.size() + 1); // at most 28 + 1 bytes
    }
    debugLog(4, "Entering ShowSystemCp::getQvITVersion = %s", text);
    return scope.exit(status);
}

int ShowSystemCp::getQvIR3Version(char* text) {
    DebugScope scope("ShowSystemCp::getQvIR3Version");
    PellixItDp* provider = PellixItDp::getInstance(16);
    if (!provider)
        return scope.exit(-1);
    uint8_t block[15];
    memset(block, 0, sizeof(block));
    QV_LIB_CMD_PARAM record;
    memset(&record, 0, sizeof(record));
    record.cmdType = QV_SYSTEM_CMD_TYPE;
    record.cmd = QV_GET_LIB_VERSION;
    record.dataSize = sizeof(block);
    record.pData = block;
    int status = static_cast<int>(provider->processLibCommand(&record));
    if (status == 0) {
        std::string joined = fieldText(block + 7, 8) + "." + fieldText(block, 7);
        memcpy(text, joined.c_str(), joined.size() + 1); // at most 16 + 1 bytes
        debugLog(4, "Entering ShowSystemCp::getQvIR3Version = %s", text);
    } else {
        // Under J standard output carries the document alone.
        fprintf(getOutputMode() == 1 ? stderr : stdout,
                "LibraryVersion: ProcessLibCommandCall failed; rval = 0x%X\n", status);
    }
    return scope.exit(status);
}
