// The drive display: one processor for show, show all, show poh, show
// securitykey keyid and show jbod [all] on a drive selection.
#include "commands/drives/ShowDriveCp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {
const uint16_t kNoEnclosure = 0xFFFF;
const uint16_t kJbodState = 0x40;
const uint8_t kTapeDevice = 1;
const char kTapeHint[] =
    "For tape drives use \"/cx/eall/sall show all\" or \"/cx/sall show all\". Show Drive Info";

const char* spareTerm() {
    const char* term = Resource::getInstance()->spareTerm;
    return term ? term : "Hot Spare";
}
} // namespace

ShowDriveCp::ShowDriveCp() {
    *operationName = "Show Drive Information";
}

CommandProcessor* ShowDriveCp::createInstance(uint16_t controllerType) {
    DebugScope scope("ShowDriveCp::createInstance");
    static ArrayList<unsigned short>* types = nullptr;
    if (!types) {
        types = new ArrayList<unsigned short>(2);
        if (!types)
            return nullptr;
    }
    if (types->getCount() == 0)
        types->add(kCpTypeRaid);
    if (!types->contains(controllerType, 0, static_cast<uint16_t>(types->getCount() - 1)))
        return nullptr;
    return new ShowDriveCp();
}

ArrayList<unsigned short>* ShowDriveCp::getCpIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids)
        ids->add(TOKEN_CPID_SHOW_DRIVE_INFO);
    return ids;
}

int ShowDriveCp::process(CpController* controller, ParsedObject* parsed) {
    DebugScope scope("ShowDriveCp::process");
    CmdObject* command = static_cast<CmdObject*>(parsed);
    uint8_t overall = 0;
    uint8_t nonDisk = 0;
    uint8_t jbodDetail = 0;
    char text[256];
    memset(text, 0, sizeof(text));
    std::string jbodLegend;

    RaidManager* manager = controller ? RaidManager::getInstance(controller->getController()) : nullptr;
    gRaidManager = manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed."));

    KeyValueView options(command ? command->getKeyValueList() : nullptr);
    const uint8_t ctrl = getCtrlIndex();
    if (options.count(TOKEN_KEYID)) {
        Adapter* adapter = nullptr;
        uint8_t secured = 0;
        if (manager->getAdapter(&adapter) == 0 && adapter)
            adapter->isSecurityEnabled(&secured);
        if (secured != 1) {
            snprintf(text, sizeof(text), "On Controller %d, Security is disabled.", ctrl);
            return scope.exit(handleOuput(-1, text));
        }
    }

    ArrayList<PhysicalDevice*>* drives = new ArrayList<PhysicalDevice*>(4);
    if (!drives)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed."));
    int expanded = extractDriveList(controller, command, drives, nullptr);
    debugLog(4, "extractDriveList called and the drive count=%d", drives->getCount());
    if (expanded != 0) {
        delete drives;
        return scope.exit(expanded);
    }
    const bool allSlots = options.intValue(TOKEN_OBJ_SLOT, 0) == TOKEN_OBJ_ALL;
    if (detailedStatus->Size() > 0)
        overall = 0xFF;

    const bool showAll = options.count(TOKEN_ALL) > 0;
    const bool poh = options.count(TOKEN_POH) > 0;
    const bool keyId = options.count(TOKEN_KEYID) > 0;
    const bool jbod = options.count(TOKEN_JBOD) > 0;
    KeyValue* jbodOption = jbod ? options.get(TOKEN_JBOD, 0) : nullptr;
    const bool jbodAll = jbodOption && jbodOption->getValue() == "1";
    const uint16_t count = drives->getCount();

    for (uint16_t i = 0; i < count; ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint16_t encl = kNoEnclosure;
        uint8_t deviceType = 0;
        uint8_t slot = 0;
        uint32_t epd = 0;
        uint16_t state = 0;
        pd->getEnclDeviceId(&encl);
        pd->getDeviceType(&deviceType);
        if (deviceType != 0)
            ++nonDisk;
        pd->getSlotNumber(&slot);
        pd->isPdEpd(&epd);
        pd->getFwState(&state);
        char name[64];
        if (encl < kNoEnclosure)
            snprintf(name, sizeof(name), "/c%d/e%d/s%d", ctrl, encl, slot);
        else
            snprintf(name, sizeof(name), "/c%d/s%d", ctrl, slot);
        json::Object row;

        if (showAll) {
            debugLog(4, "Processing details of the drive %s for TOKEN_ALL", name);
            uint32_t status = pd->PdInfoDetail(responseObject);
            if (!pd->isGlobalHSP() && !pd->isDedicatedHSP()) {
                crtDtldStatusForPdOp(name, "-", status);
                if (status != 0)
                    overall = static_cast<uint8_t>(status);
                continue;
            }
            char title[128];
            if (encl < kNoEnclosure)
                snprintf(title, sizeof(title), "Drive /c%d/e%d/s%d %s Information", ctrl, encl, slot,
                         spareTerm());
            else
                snprintf(title, sizeof(title), "Drive /c%d/s%d %s Information", ctrl, slot, spareTerm());
            json::Object spare;
            uint32_t result = pd->getSpareInfo(&spare);
            if (result != 0) {
                char failed[50];
                snprintf(failed, sizeof(failed), "Failed to get %s Information", spareTerm());
                crtDtldStatusForPdOp(name, failed, result);
                overall = static_cast<uint8_t>(result);
                continue;
            }
            (*responseObject)[title] = spare;
            crtDtldStatusForPdOp(name, "-", 0);
        } else if (poh) {
            debugLog(4, "Processing details of the drive %s for TOKEN_POH", name);
            std::string error;
            uint64_t hours = 0;
            uint32_t result =
                pd->getPDPowerOnHours(&hours, &error, options.count(TOKEN_IGNORESELFTEST) ? 1 : 0);
            *operationName = "Show Drive's Accumulated power on hours Info";
            if (result != 0) {
                overall = static_cast<uint8_t>(result);
                if (!error.empty()) {
                    crtDtldStatusForPdOp(name, error.c_str(), result);
                } else {
                    getFWErrorMsg(result, text);
                    crtDtldStatusForPdOp(name, text, result);
                }
                continue;
            }
            row["Drive-ID"] = json::String(name);
            row["POH"] = json::Number(static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(hours))));
            responseArray->Insert(row);
            crtDtldStatusForPdOp(name, "-", 0);
        } else if (keyId) {
            debugLog(4, "Processing details of the drive %s for TOKEN_KEYID", name);
            std::string key;
            uint32_t result = pd->getKeyID(&key);
            if (result != 0) {
                overall = static_cast<uint8_t>(result);
                getFWErrorMsg(result, text);
                crtDtldStatusForPdOp(name, text, result);
                continue;
            }
            row["Drive-ID"] = json::String(name);
            row["Key-ID"] = json::String(key);
            responseArray->Insert(row);
            crtDtldStatusForPdOp(name, "-", 0);
        } else if (!jbod) {
            debugLog(4, "Processing details of the drive %s for TOKEN_SHOW", name);
            if (deviceType != kTapeDevice) {
                uint32_t result = pd->PdInfo(&row);
                responseArray->Insert(row);
                crtDtldStatusForPdOp(name, "-", result);
                if (result != 0)
                    overall = static_cast<uint8_t>(result);
            }
            if (i == count - 1) {
                if (responseArray->Size() > 0) {
                    (*responseObject)["Drive Information"] = *responseArray;
                    (*responseObject)["Legacy Message"] = json::String(pd->getPdLegend());
                }
                if (nonDisk == count) {
                    *operationName = kTapeHint;
                    overall = 0xFF;
                }
            }
        } else {
            *operationName = "Show JBOD Information";
            VirtualDisk* owner = nullptr;
            pd->getOwnerVd(&owner);
            if (!epd && state != kJbodState) {
                if (!allSlots) {
                    crtDtldStatusForPdOp(name, "Drive is not a JBOD", static_cast<uint32_t>(-1));
                    overall = 0xFF;
                }
            } else if (!epd) {
                uint32_t result = pd->PdJbodInfo(&row);
                jbodLegend = pd->getJbodLegend();
                responseArray->Insert(row);
                crtDtldStatusForPdOp(name, "-", result);
                if (result != 0)
                    overall = static_cast<uint8_t>(result);
            } else if (jbodAll) {
                jbodDetail = 1;
                uint32_t result = owner ? owner->getJbodDetldInfo(responseObject) : static_cast<uint32_t>(-1);
                crtDtldStatusForPdOp(name, "-", result);
                if (result != 0)
                    overall = static_cast<uint8_t>(result);
            } else {
                uint32_t result = owner ? owner->getJbodInfo(&row) : static_cast<uint32_t>(-1);
                if (owner)
                    jbodLegend = owner->getJbodLegend(0);
                responseArray->Insert(row);
                if (result != 0)
                    overall = static_cast<uint8_t>(result);
                crtDtldStatusForPdOp(name, "-", result);
            }
            if (i == count - 1 && responseArray->Size() > 0) {
                (*responseObject)["JBOD List"] = *responseArray;
                (*responseObject)["Legacy Message"] = json::String(jbodLegend);
            }
        }
    }
    delete drives;
    if (jbod && responseArray->Size() == 0 && !jbodDetail)
        return scope.exit(handleOuput(overall, "No JBODs have been configured"));
    return scope.exit(handleOuput(overall, ""));
}
