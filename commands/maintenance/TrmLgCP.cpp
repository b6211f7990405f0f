#include "commands/maintenance/TrmLgCP.h"

#include <cctype>

#include "base/ParseResults.h"
#include "commands/maintenance/MaintenanceReply.h"
#include "dispatch/FirmwareCommand.h"
#include "firmware/records/HxDiagnosticLogs.h"
#include "grammar/TokenCodes.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"

namespace {
// The firmware's answer when the change takes effect at the next boot; a success.
const int kRebootRequired = 116;

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const char* settingText(uint8_t setting) {
    switch (setting) {
    case 0:
        return "OFF";
    case 1:
        return "ON";
    case 2:
        return "temporarily off for this boot";
    default:
        return "Unknown";
    }
}
} // namespace

int TrmLgCP::sendCommand(CpController* controller, uint32_t opcode, uint8_t* setting) {
    DebugScope scope("TrmLgCP::sendCommand", " opcode=0x%X", opcode);
    int status = fwcommand::sendDcmd(controller, opcode, 0, 0, 0, setting, setting ? 1 : 0);
    debugLog(3, "TrmLgCP::process fwCmd=0x%lx retCode=%d", static_cast<unsigned long>(opcode), status);
    return scope.exit(status);
}

int TrmLgCP::printContents(CpController* controller) {
    DebugScope scope("TrmLgCP::printContents");
    CtMessage::print(0x36007, getCtrlIndex());
    int status = fwcommand::printTermLogText<HX_TTY_LOG_CHUNK, kHxTtyLogChunkSize>(controller);
    CtMessage::print(2);
    return scope.exit(status);
}

int TrmLgCP::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("TrmLgCP::process");
    uint16_t verb = context.command.getTokenId();
    maintenance::findAdapter(context);
    KeyValueView& options = context.options;
    std::string type = "CONFIG", termlog = "OFF";
    for (int i = 0; i < options.size(); ++i) {
        KeyValue* option = options.at(static_cast<uint32_t>(i));
        if (!option)
            continue;
        debugLog(3, "TrmLgCP::process subTokenId=%d", option->getKeyId());
        if (option->getKeyId() == TOKEN_TERMLOG)
            termlog = upper(option->getValue());
        else if (option->getKeyId() == TOKEN_RAID_TYPE)
            type = upper(option->getValue());
    }
    debugLog(4, "TrmLgCP::process op=%d type=%s termlog=%s", verb, type.c_str(), termlog.c_str());

    std::string method, done;
    uint32_t opcode = 0;
    uint8_t setting = 0;
    uint8_t* result = nullptr;
    if (verb == TOKEN_SET) {
        method = "Set";
        if (termlog == "ON") {
            opcode = HX_DCMD_CTRL_TTY_LOG_ON;
            done = "Battery, set to ON for TTY history";
        } else if (termlog == "OFFTHISBOOT") {
            opcode = HX_DCMD_CTRL_TTY_LOG_OFF_THIS_BOOT;
            done = "Battery, Set to temporarily off for this boot";
        } else {
            opcode = HX_DCMD_CTRL_TTY_LOG_OFF;
            done = "Battery, set to OFF for TTY history";
        }
    } else if (verb == TOKEN_DELETE) {
        method = "Delete";
        opcode = HX_DCMD_CTRL_TTY_CLEAR;
        done = "Termlog deleted";
    } else if (verb == TOKEN_SHOW) {
        if (type == "CONTENTS")
            return scope.exit(printContents(controller));
        method = "Show";
        opcode = HX_DCMD_CTRL_TTY_LOG_GET;
        result = &setting;
    } else {
        return scope.exit(0);
    }

    maintenance::MethodRows rows(getCtrlIndex());
    int status = sendCommand(controller, opcode, result);
    if (status != 0 && status != kRebootRequired) {
        rows.failure(status, method, getfwerrordescription(status));
    } else if (result) {
        rows.successWith(status, "Show Config", settingText(setting));
    } else {
        if (verb == TOKEN_SET && status == kRebootRequired)
            done += ", Reboot required";
        rows.successWith(status, method, done);
    }
    rows.publish(detailedStatus, responseObject);
    handleOuput(rows.anyFailed() ? 1 : 0, "");
    return scope.exit(status);
}
