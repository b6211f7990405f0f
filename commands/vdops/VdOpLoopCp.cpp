// The frame of the operation verbs on virtual drives: early checks, the drive
// loop and the closing reply.
#include "commands/vdops/VdOpLoopCp.h"

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/vdops/VdPick.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

std::string VdOpLoopCp::kindText(const KindTexts& texts) {
    DebugScope scope("VdOpLoopCp::kindText");
    const unsigned kind = isVd ? 0 : (isEpd ? 1 : 2);
    if (texts.row)
        return Resource::getInstance()->getString(texts.row + kind);
    return texts.fixed[kind] ? texts.fixed[kind] : "";
}

std::string VdOpLoopCp::fallback(int32_t status, const std::string& text) {
    DebugScope scope("VdOpLoopCp::fallback");
    std::string described = getfwerrordescription(status);
    return described.empty() ? text : described;
}

void VdOpLoopCp::addRow(uint8_t targetId, int32_t status, const std::string& text) {
    DebugScope scope("VdOpLoopCp::addRow");
    json::Object row;
    crtDtldStatusForLdOp(targetId, opText, static_cast<uint32_t>(status), text, &row, isVd, isEpd);
    detailedStatus->Insert(row);
}

VdOpLoopCp::DriveEnd VdOpLoopCp::failRow(uint8_t targetId, int32_t status, const std::string& text) {
    DebugScope scope("VdOpLoopCp::failRow");
    addRow(targetId, status, text);
    failed = true;
    return kNextDrive;
}

VdOpLoopCp::DriveEnd VdOpLoopCp::firmwareFailRow(uint8_t targetId, int32_t status, const char* text) {
    DebugScope scope("VdOpLoopCp::firmwareFailRow");
    return failRow(targetId, status, fallback(status, text));
}

VdOpLoopCp::DriveEnd VdOpLoopCp::finishDrive(uint8_t targetId, int32_t status, const char* failedText) {
    DebugScope scope("VdOpLoopCp::finishDrive", " status=%d", status);
    retVal = status;
    if (status != 0)
        return firmwareFailRow(targetId, status, failedText);
    addRow(targetId, 0, "");
    return kNextDrive;
}

bool VdOpLoopCp::allowedTo(VirtualDisk* vd, AllowedCheck check, uint8_t targetId, const char* failedText,
                           const char* notPossible, bool rowHasStatus) {
    DebugScope scope("VdOpLoopCp::allowedTo");
    uint8_t valid = 0;
    retVal = static_cast<int32_t>((vd->*check)(&valid));
    debugLog(4, "VdOpLoopCp::allowedTo %s valid=%d retVal=%d", opText.c_str(), valid, retVal);
    if (retVal != 0) {
        failRow(targetId, rowHasStatus ? retVal : -1, fallback(retVal, failedText));
        return false;
    }
    if (valid != 1) {
        failRow(targetId, -1, notPossible);
        return false;
    }
    return true;
}

int VdOpLoopCp::runVdLoop(CommandContext& context, const LoopTexts& texts) {
    DebugScope scope("VdOpLoopCp::runVdLoop");
    CpController* controller = context.wrapper;
    cpc = controller;
    failed = false;
    retVal = 0;
    endResult = 0;
    opText.clear();
    manager = context.manager;
    if (!manager) {
        handleOuput(-1, texts.noManager);
        return scope.exit(-1);
    }
    KeyValueView& options = context.options;
    view = options;
    adapter = nullptr;
    int32_t status = context.getAdapter(&adapter);
    if (status != 0 || !adapter) {
        handleOuput(texts.earlyFirmwareStatus ? status : -1, fallback(status, texts.adapterFailed));
        return scope.exit(-1);
    }
    if (!checkAdapter())
        return scope.exit(-1);
    uint8_t vdCount = 0;
    if ((status = manager->getVdCount(&vdCount)) != 0) {
        handleOuput(texts.earlyFirmwareStatus ? status : -1, fallback(status, texts.countFailed));
        return scope.exit(-1);
    }
    isEpd = options.count(TOKEN_OBJ_JBOD) == 0;
    bool namesVds = false;
    if (validateVDorEPDList(controller, &options, texts.verb, &namesVds, &isAll) == -1)
        return scope.exit(-1);
    isVd = namesVds ? 1 : 0;
    const uint16_t key = isVd ? TOKEN_OBJ_VD : TOKEN_OBJ_EPD;
    const int visits = isAll ? vdCount : options.count(key);
    debugLog(4, "VdOpLoopCp::runVdLoop visits=%d allLDorEPD=%d isVD=%d", visits, isAll, isVd);
    ArrayList<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) != 0 || !list) {
        handleOuput(-1, kindText(texts.noList));
        return scope.exit(-1);
    }
    manager->sortVdList(list);

    for (int i = 0; i < visits; ++i) {
        uint8_t targetId = 0;
        VirtualDisk* vd = nullptr;
        vdpick::Pick picked = vdpick::pick(manager, options, list, key, isAll, i, &targetId, &vd);
        if (picked == vdpick::kUnused) {
            json::Object row;
            crtDtldStatusForLdOp(targetId, "", static_cast<uint32_t>(-1), kindText(texts.unused), &row, isVd,
                                 isEpd);
            detailedStatus->Insert(row);
            failed = true;
            continue;
        }
        if (picked == vdpick::kNotFound) {
            if (isAll)
                break;
            continue;
        }
        if (validateIsVDorEPD(vd, isVd, "", isAll ? 1 : 0, targetId, isEpd) == -1) {
            if (!isAll)
                failed = true;
            continue;
        }
        if (workOnVd(vd, targetId) == kEndCommand)
            return scope.exit(endResult);
    }

    std::string closing;
    if (!failed)
        closing = opText.empty() ? kindText(texts.noOperation) : closingText();
    if (failed && gOemWording)
        (*responseObject)["Legacy Message"] = json::String(getLegend());
    handleOuput(failed ? 1 : 0, closing);
    return scope.exit(retVal);
}
