// The preserved-cache display and its discard.
#include "commands/vdops/PreservedCacheCp.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/ByteOrder.h"
#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/vdops/ExpandVdCp.h"
#include "commands/vdops/VdPick.h"
#include "commands/vdops/VdRows.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {
enum : uint8_t {
    kAccessBlocked = 3,
    kEpdPersonality = 5,
    kStateOffline = 0,
};
const int32_t kRowCode = -1;
const size_t kAutoParamsSize = 16;

// Without SSD-cache write-back every drive with preserved cache counts as offline.
const char* stateText(uint8_t state, bool writeBack) {
    return writeBack ? vdStateLongText(state) : "Offline";
}
} // namespace

uint32_t PreservedCacheCp::getPrsrvdCacheBitmap(Adapter* adapter) {
    DebugScope scope("PreservedCacheCp::getPrsrvdCacheBitmap");
    if (adapter->isLDExtensionSupported()) {
        debugLog(4, " PreservedCacheCp::getPrsrvdCacheBitmap procesing the ld bitmap extension");
        extended = 1;
        return adapter->getPreservedCacheVDBitsExt(extendedBitmap);
    }
    extended = 0;
    uint8_t bytes[8] = {};
    uint32_t status = adapter->getPreservedCacheVDBits(bytes);
    bitmap = loadLe64(bytes);
    return status;
}

bool PreservedCacheCp::isPrsrvdCacheEmpty() {
    DebugScope scope("PreservedCacheCp::isPrsrvdCacheEmpty");
    if (!extended)
        return bitmap == 0;
    for (uint8_t byte : extendedBitmap)
        if (byte)
            return false;
    return true;
}

bool PreservedCacheCp::isLDinBitMap(int targetId) {
    DebugScope scope("PreservedCacheCp::isLDinBitMap", " processing for ldid=%d", targetId);
    if (targetId < 0)
        return false;
    if (extended)
        return targetId < 256 && ((extendedBitmap[targetId / 8] >> (targetId % 8)) & 1);
    return targetId < 64 && ((bitmap >> targetId) & 1);
}

int PreservedCacheCp::process(CommandContext& context) {
    DebugScope scope("PreservedCacheCp::process");
    RaidManager* manager = context.manager;
    if (!manager) {
        handleOuput(-1, "Memory Allocation Failed.");
        return scope.exit(-1);
    }
    Adapter* adapter = context.adapterOrReply(*this, "Failed to communicate with the Controller.");
    if (!adapter)
        return scope.exit(-1);
    if (getPrsrvdCacheBitmap(adapter) != 0) {
        handleOuput(-1, "Failed to get preserved cache info.");
        return scope.exit(-1);
    }
    if (isPrsrvdCacheEmpty()) {
        snprintf(message, sizeof(message), "No %s has Preserved Cache Data.",
                 Resource::getInstance()->vdLongTerm);
        handleOuput(0, message);
        return scope.exit(0);
    }
    uint8_t personality = 0;
    bool epd = false;
    if (adapter->getsupportPersonalityChange(&personality) == 0 && personality == 1) {
        uint8_t params[kAutoParamsSize] = {};
        epd = adapter->getAutoConfigParam(params, 0, 0) == 0 && loadLe16(params + 6) == kEpdPersonality;
    }
    const uint16_t verb = context.command.getTokenId();
    debugLog(4, "PreservedCacheCp::process isEPD=%d subtoken=%d", epd ? 1 : 0, verb);
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || !vds) {
        handleOuput(-1, "Could not get list of VD's.");
        return scope.exit(-1);
    }
    KeyValueView& options = context.options;
    Discard run = {false, false, false, 0};
    if (verb == TOKEN_SHOW) {
        show(manager, adapter, vds, epd);
    } else if (verb == TOKEN_DELETE || verb == TOKEN_DEL) {
        int replied = deleteCache(manager, adapter, options, options.count(TOKEN_FORCE) > 0, &run);
        if (replied != 0)
            return scope.exit(replied);
    }
    if (run.failed && gOemWording)
        (*responseObject)["Legacy Message"] = json::String(getLegend());
    std::string text;
    if (!run.failed && run.deleted)
        text = "Preserved cache data cleared and offline VD deleted.";
    else if (!run.failed && run.cleared)
        text = "Virtual Drive preserved Cache Data Cleared.";
    handleOuput(run.failed ? 1 : 0, text);
    return scope.exit(run.last);
}

void PreservedCacheCp::show(RaidManager* manager, Adapter* adapter, ArrayList<VirtualDisk*>* vds, bool epd) {
    DebugScope scope("PreservedCacheCp::show");
    (void)manager;
    uint8_t maximum = 0;
    if (adapter->getMaxAllowedVd(&maximum) != 0)
        maximum = 0;
    uint8_t writeBack = 0;
    if (adapter->isSSCWriteBackEnabled(&writeBack) != 0)
        writeBack = 0;
    const char* key = epd ? "VD/EPD" : Resource::getInstance()->vdTerm;
    for (int t = 0; t < maximum; ++t) {
        if (!isLDinBitMap(t))
            continue;
        debugLog(4, "PreservedCacheCp::process preserved cache present for ld=%d", t);
        json::Object row;
        row[key] = json::Number(t);
        VirtualDisk* vd = vdpick::findVd(vds, static_cast<uint8_t>(t));
        if (!vd) {
            row["Size"] = json::String("-");
            row["State"] = json::String("Missing");
            responseArray->Insert(row);
            continue;
        }
        uint64_t blocks = 0;
        uint16_t blockSize = 0;
        uint8_t state = 0;
        vd->getVdSize(&blocks);
        vd->getBlockSizeOfVd(&blockSize);
        vd->getState(&state);
        const std::string size = ExpandVdCp::sizeText(ExpandVdCp::kibOf(blocks, blockSize), false);
        debugLog(4, "PreservedCacheCp::process ld=%d state=%d size=%s", t, state, size.c_str());
        row["Size"] = json::String(size);
        row["State"] = json::String(stateText(state, writeBack != 0));
        responseArray->Insert(row);
    }
    if (gOemWording) {
        (*responseObject)["VD Status"] = *responseArray;
        (*responseObject)["Legacy Message"] = json::String(getLegend());
    }
}

int PreservedCacheCp::deleteCache(RaidManager* manager, Adapter* adapter, KeyValueView& options, bool force,
                                  Discard* run) {
    DebugScope scope("PreservedCacheCp::deleteCache");
    const bool all = options.intValue(TOKEN_OBJ_VD, 0) == TOKEN_OBJ_ALL;
    int count = options.count(TOKEN_OBJ_VD);
    if (all) {
        uint8_t maximum = 0;
        if (adapter->getMaxAllowedVd(&maximum) != 0)
            maximum = 0;
        count = maximum;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || !vds) {
        handleOuput(-1, "Show Vd failed");
        return scope.exit(-1);
    }
    manager->sortVdList(vds);
    for (int i = 0; i < count; ++i) {
        const int t = all ? i : options.intValue(TOKEN_OBJ_VD, static_cast<uint32_t>(i));
        const uint8_t targetId = static_cast<uint8_t>(t);
        if (!isLDinBitMap(t)) {
            if (!all) {
                vdrows::addStatusRow(detailedStatus, getCtrlIndex(), targetId, kRowCode,
                                     "Virtual Drive doesn't have Preserved Cache Data.");
                run->failed = true;
            }
            continue;
        }
        debugLog(4, "PreservedCacheCp::process processing delete for ld=%d ", t);
        discardOne(manager, adapter, vdpick::findVd(vds, targetId), targetId, all, force, run);
    }
    return scope.exit(0);
}

void PreservedCacheCp::discardOne(RaidManager* manager, Adapter* adapter, VirtualDisk* vd, uint8_t targetId,
                                  bool all, bool force, Discard* run) {
    DebugScope scope("PreservedCacheCp::discardOne");
    bool discard = true;
    if (vd) {
        uint8_t policy = 0, status = 0;
        vd->getCurrentAccessPolicy(&policy);
        vd->getAccessPolicyStatus(&status);
        debugLog(
            4, "PreservedCacheCp::process processing delete for CurrentAccessPolicy=%d, AcessPolicyStatus=%d",
            policy, status);
        if (policy == kAccessBlocked && status == 1) {
            run->last = static_cast<int32_t>(vd->setRemoveBlockedAccess(all ? 1 : 0));
            if (run->last != 0) {
                vdrows::addStatusRow(detailedStatus, getCtrlIndex(), targetId, kRowCode,
                                     "Remove Blocked access failed");
                run->failed = true;
                return;
            }
        }
        policy = 0;
        status = 0;
        vd->getCurrentAccessPolicy(&policy);
        vd->getAccessPolicyStatus(&status);
        discard = !(policy == kAccessBlocked || status == 1);
    }
    if (discard) {
        run->last = static_cast<int32_t>(adapter->clearPreservedCacheData(targetId));
        if (run->last != 0) {
            vdrows::addStatusRow(detailedStatus, getCtrlIndex(), targetId, kRowCode,
                                 "Virtual Drive preserved Cache Data Not Cleared.");
            run->failed = true;
            return;
        }
        run->cleared = true;
    }
    if (!vd || !force) {
        if (discard)
            vdrows::addStatusRow(detailedStatus, getCtrlIndex(), targetId, 0, "");
        return;
    }
    uint8_t state = 0xFF;
    if (vd->getState(&state) != 0)
        state = 0xFF;
    debugLog(4, "PreservedCacheCp::process processing delete for clearPrsrvdCache=%d, VdState=%d",
             discard ? 1 : 0, state);
    if (discard && state == kStateOffline) {
        VdId* id = dynamic_cast<VdId*>(vd->getId());
        int32_t result = id ? manager->deleteVd(id, vd->isVdSSCD() ? 1 : 0, 0, 0) : -1;
        if (result != 0) {
            vdrows::addStatusRow(detailedStatus, getCtrlIndex(), targetId, result,
                                 "Deletion of offline virtual drive failed.");
            run->failed = true;
            return;
        }
        run->deleted = true;
    }
    if (discard)
        vdrows::addStatusRow(detailedStatus, getCtrlIndex(), targetId, 0, "");
}
