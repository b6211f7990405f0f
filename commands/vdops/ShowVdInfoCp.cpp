// The show verb on virtual drives: the drive list, the choice of display per
// drive, the status rows and the legends.
#include "commands/vdops/ShowVdInfoCp.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "output/Resource.h"

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

const uint32_t kProgressRecordSize = 36;

uint8_t targetIdOf(VirtualDisk* vd) {
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getId() : 0xFF;
}
} // namespace

CommandProcessor* ShowVdInfoCp::createInstance(uint16_t controllerType) {
    DebugScope scope("ShowVdInfoCp::createInstance");
    if (controllerType != kCpTypeRaid)
        return nullptr;
    return new ShowVdInfoCp();
}

ArrayList<unsigned short>* ShowVdInfoCp::getCpIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids)
        ids->add(TOKEN_CPID_SHOW_VD_INFO);
    return ids;
}

int ShowVdInfoCp::validateIsVDorEPD(VirtualDisk* vd, uint8_t userAskedVd, const char*, uint8_t isAll,
                                    uint16_t number, uint8_t isEpd) {
    DebugScope scope("ShowVdInfoCp::validateIsVDorEPD", " ldNumber=%d", number);
    const bool epdVolume = vd && vd->isVolumeEPD();
    if (vd && (userAskedVd ? !epdVolume : epdVolume))
        return 0;
    if (isAll)
        return -1;
    json::Object row;
    crtDtldStatusForLd(static_cast<uint8_t>(number), -1,
                       Resource::getInstance()->getString(userAskedVd ? 88 : (isEpd ? 89 : 90)), row,
                       userAskedVd, isEpd);
    detailedStatus->Insert(row);
    return -1;
}

int ShowVdInfoCp::process(CpController* cpc, ParsedObject* parsed) {
    DebugScope scope("ShowVdInfoCp::process");
    CmdObject* command = dynamic_cast<CmdObject*>(parsed);
    Controller* controller = cpc ? cpc->getController() : nullptr;
    if (!command || !controller)
        return scope.exit(handleOuput(-1, "Memory allocation failed"));
    KeyValueView options(command->getKeyValueList());
    Resource* resource = Resource::getInstance();
    const uint8_t isEpd = options.count(TOKEN_OBJ_JBOD) == 0;
    const bool showAll = options.count(TOKEN_ALL) > 0;
    vdInfoAdded = 0;
    VirtualDisk* lastVd = nullptr;

    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager)
        return scope.exit(handleOuput(-1, "Memory allocation failed"));
    uint8_t vdCount = 0;
    int32_t status = manager->getVdCount(&vdCount);
    if (status != 0) {
        std::string text = getfwerrordescription(status);
        return scope.exit(handleOuput(-1, text.empty() ? "Failed to get information" : text));
    }
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(handleOuput(-1, "Failed to Communicate with the Controller"));
    uint32_t oem = 0;
    adapter->getOem(&oem);
    debugLog(4, "Entering ShowVdInfoCp::process oem=%d", oem);
    const uint8_t pointInTime = adapter->isPointInTimeProgressSupported() ? 1 : 0;

    bool isVdRequest = false, isAll = false;
    if (validateVDorEPDList(cpc, &options, "Show", &isVdRequest, &isAll) == -1)
        return scope.exit(0);
    const uint8_t isVd = isVdRequest ? 1 : 0;
    const uint16_t key = isVd ? TOKEN_OBJ_VD : TOKEN_OBJ_EPD;
    const int visits = isAll ? vdCount : options.count(key);

    ArrayList<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) != 0 || !list)
        return scope.exit(handleOuput(-1, resource->getString(isVd ? 82 : 83)));
    debugLog(4, "Entering ShowVdInfoCp::process sortVdList");
    manager->sortVdList(list);

    const bool anyOp = options.count(TOKEN_INIT) || options.count(TOKEN_CC) || options.count(TOKEN_BGI) ||
                       options.count(TOKEN_MIGRATE) || options.count(TOKEN_ERASE);
    json::Array display;
    json::Object entry;
    bool failed = false;
    int32_t last = 0;
    for (int i = 0; i < visits; ++i) {
        debugLog(4, "Entering ShowVdInfoCp::process ldId=%d", i);
        json::Object row;
        uint8_t targetId = 0;
        if (isAll) {
            if (i >= list->getCount())
                break;
            targetId = targetIdOf(list->get(static_cast<uint16_t>(i)));
        } else {
            const int number = options.intValue(key, static_cast<uint32_t>(i), 0);
            targetId = static_cast<uint8_t>(number);
            if (number < 0 || number > 255 || manager->isTargetIdAlreadyUsed(targetId, 0) != 1) {
                crtDtldStatusForLd(targetId, -1, resource->getString(isVd ? 88 : (isEpd ? 89 : 90)), row,
                                   isVd, isEpd);
                detailedStatus->Insert(row);
                failed = true;
                continue;
            }
        }
        VirtualDisk* vd = nullptr;
        for (uint16_t j = 0; j < list->getCount() && !vd; ++j)
            if (targetIdOf(list->get(j)) == targetId)
                vd = list->get(j);
        if (!vd)
            continue;
        if (validateIsVDorEPD(vd, isVd, "Show", isAll ? 1 : 0, targetId, isEpd) == -1) {
            if (!isAll)
                failed = true;
            continue;
        }
        debugLog(4, "Entering ShowVdInfoCp::process processing the respective action on VD");
        std::string failure;
        status = 0;
        if (anyOp) {
            uint8_t vdOp = 0;
            if (options.count(TOKEN_INIT))
                vdOp = 0;
            else if (options.count(TOKEN_CC))
                vdOp = 1;
            else if (options.count(TOKEN_BGI))
                vdOp = 2;
            else if (options.count(TOKEN_MIGRATE))
                vdOp = 4;
            else
                vdOp = 5;
            uint8_t progress[kProgressRecordSize] = {};
            status = static_cast<int32_t>(vd->getProgress(progress));
            if (status == 0) {
                showVdOpProgress(targetId, progress, vdOp, entry, pointInTime, isVd, isEpd);
                display.Insert(entry);
            } else {
                failure = "Could not get the progress";
            }
        } else if (options.count(TOKEN_AUTOBGI)) {
            uint8_t noBgi = 0;
            status = static_cast<int32_t>(vd->getNoBgi(&noBgi));
            if (status == 0) {
                entry["VD"] = JLong(targetId);
                entry["AutoBGI"] = JString(noBgi ? "OFF" : "ON");
                display.Insert(entry);
            } else {
                failure = "Failed to get AutoBGI Information";
            }
        } else if (options.count(TOKEN_UNMAP)) {
            uint8_t supported = 0;
            status = static_cast<int32_t>(adapter->isUnmapVDSupported(&supported));
            if (status != 0)
                return scope.exit(status);
            uint8_t ctrlUnmap = 0, vdUnmap = 0;
            if (!supported) {
                status = -1;
                failure = "SCSI Unmap not supported.";
            } else if ((status = static_cast<int32_t>(adapter->getScsiUnmap(&ctrlUnmap))) != 0) {
                failure = "Failed to get controller Unmap Configuration.";
            } else if ((status = static_cast<int32_t>(vd->getScsiUnmapConfig(&vdUnmap))) != 0) {
                failure = "Failed to get VD Unmap Configuration.";
            } else {
                entry["VD"] = JLong(targetId);
                entry["Unmap Enabled"] = JString(!ctrlUnmap ? "N/A" : (vdUnmap ? "Yes" : "No"));
                display.Insert(entry);
            }
        } else if (showAll) {
            status = static_cast<int32_t>(vd->getVdDetldInfo(responseObject));
            if (status != 0)
                failure = resource->getString(84);
        } else {
            if (vd->isVolumeEPD()) {
                if (isAll)
                    continue;
                status = -1;
                failure = resource->getString(isEpd ? 89 : 90);
            } else {
                json::Object summary;
                status = static_cast<int32_t>(vd->getVdInfo(&summary));
                if (status == 0) {
                    if (!summary.Empty())
                        display.Insert(summary);
                    lastVd = vd;
                    vdInfoAdded = 1;
                } else {
                    failure = resource->getString(84);
                }
            }
        }
        last = status;
        if (status != 0) {
            std::string text = getfwerrordescription(status);
            crtDtldStatusForLd(targetId, status, text.empty() ? failure : text, row, isVd, isEpd);
            failed = true;
        } else {
            crtDtldStatusForLd(targetId, 0, "", row, isVd, isEpd);
        }
        detailedStatus->Insert(row);
    }

    if (!showAll) {
        const bool opKeys = anyOp || options.count(TOKEN_AUTOBGI) || options.count(TOKEN_UNMAP);
        if (opKeys && !display.Empty()) {
            (*responseObject)[isVd ? "VD Operation Status"
                                   : (isEpd ? "EPD Operation Status" : "JBOD Operation Status")] = display;
        } else if (!opKeys && !display.Empty()) {
            (*responseObject)["Virtual Drives"] = display;
            if (vdInfoAdded && lastVd)
                (*responseObject)["Legacy Message"] = JString(lastVd->getVdLegend(oem));
        }
        if (!vdInfoAdded && resource->getEdition() == 3 && getOutputMode() == 2)
            (*responseObject)["Legacy Message"] = JString(getLegend());
    }
    handleOuput(failed ? 1 : 0, "");
    return scope.exit(last);
}
