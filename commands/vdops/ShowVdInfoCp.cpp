// The show verb on virtual drives: the drive list, the choice of display per
// drive, the status rows and the legends.
#include "commands/vdops/ShowVdInfoCp.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "commands/vdops/VdPick.h"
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
} // namespace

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

int ShowVdInfoCp::process(CommandContext& context) {
    CpController* cpc = context.wrapper;
    DebugScope scope("ShowVdInfoCp::process");
    if (!context.controller)
        return scope.exit(handleOuput(-1, "Memory allocation failed"));
    KeyValueView& view = context.options;
    Resource* resource = Resource::getInstance();
    Show show = {};
    show.options = &view;
    show.isEpd = view.count(TOKEN_OBJ_JBOD) == 0;
    show.showAll = view.count(TOKEN_ALL) > 0;
    vdInfoAdded = 0;

    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Memory allocation failed"));
    uint8_t vdCount = 0;
    int32_t status = manager->getVdCount(&vdCount);
    if (status != 0) {
        std::string text = getfwerrordescription(status);
        return scope.exit(handleOuput(-1, text.empty() ? "Failed to get information" : text));
    }
    int replied = 0;
    show.adapter = context.adapterOrReply(*this, "Failed to Communicate with the Controller", &replied);
    if (!show.adapter)
        return scope.exit(replied);
    show.adapter->getOem(&show.oem);
    debugLog(4, "Entering ShowVdInfoCp::process oem=%d", show.oem);
    show.pointInTime = show.adapter->isPointInTimeProgressSupported() ? 1 : 0;

    VdSelection selection;
    VdListResult selected = selectVds(cpc, manager, &view, "Show", &selection);
    if (selected == kVdListReplied)
        return scope.exit(0);
    show.isVd = selection.isVd ? 1 : 0;
    show.isAll = selection.isAll;
    if (selected == kVdListUnreadable)
        return scope.exit(handleOuput(-1, resource->getString(show.isVd ? 82 : 83)));
    ArrayList<VirtualDisk*>* list = selection.vds;
    debugLog(4, "Entering ShowVdInfoCp::process sortVdList");
    manager->sortVdList(list);

    const uint16_t key = show.isVd ? TOKEN_OBJ_VD : TOKEN_OBJ_EPD;
    const int visits = show.isAll ? vdCount : view.count(key);
    show.anyOp = view.count(TOKEN_INIT) || view.count(TOKEN_CC) || view.count(TOKEN_BGI) ||
                 view.count(TOKEN_MIGRATE) || view.count(TOKEN_ERASE);
    bool failed = false;
    int32_t last = 0;
    for (int i = 0; i < visits; ++i) {
        debugLog(4, "Entering ShowVdInfoCp::process ldId=%d", i);
        json::Object row;
        uint8_t targetId = 0;
        VirtualDisk* vd = nullptr;
        vdpick::Pick picked = vdpick::pick(manager, view, list, key, show.isAll, i, &targetId, &vd);
        if (picked == vdpick::kUnused) {
            crtDtldStatusForLd(targetId, -1, resource->getString(show.isVd ? 88 : (show.isEpd ? 89 : 90)),
                               row, show.isVd, show.isEpd);
            detailedStatus->Insert(row);
            failed = true;
            continue;
        }
        if (picked == vdpick::kNotFound) {
            if (show.isAll)
                break;
            continue;
        }
        if (validateIsVDorEPD(vd, show.isVd, "Show", show.isAll ? 1 : 0, targetId, show.isEpd) == -1) {
            if (!show.isAll)
                failed = true;
            continue;
        }
        debugLog(4, "Entering ShowVdInfoCp::process processing the respective action on VD");
        std::string failure;
        VdStep step = showVd(show, vd, targetId, &status, &failure);
        if (step == kVdEndCommand)
            return scope.exit(status);
        if (step == kVdNoRow)
            continue;
        last = status;
        if (status != 0) {
            std::string text = getfwerrordescription(status);
            crtDtldStatusForLd(targetId, status, text.empty() ? failure : text, row, show.isVd, show.isEpd);
            failed = true;
        } else {
            crtDtldStatusForLd(targetId, 0, "", row, show.isVd, show.isEpd);
        }
        detailedStatus->Insert(row);
    }
    addDisplay(show);
    handleOuput(failed ? 1 : 0, "");
    return scope.exit(last);
}

ShowVdInfoCp::VdStep ShowVdInfoCp::showVd(Show& show, VirtualDisk* vd, uint8_t targetId, int32_t* status,
                                          std::string* failure) {
    DebugScope scope("ShowVdInfoCp::showVd");
    KeyValueView& options = *show.options;
    Resource* resource = Resource::getInstance();
    *status = 0;
    if (show.anyOp) {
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
        *status = static_cast<int32_t>(vd->getProgress(progress));
        if (*status != 0) {
            *failure = "Could not get the progress";
            return kVdRow;
        }
        showVdOpProgress(targetId, progress, vdOp, show.entry, show.pointInTime, show.isVd, show.isEpd);
        show.display.Insert(show.entry);
    } else if (options.count(TOKEN_AUTOBGI)) {
        uint8_t noBgi = 0;
        *status = static_cast<int32_t>(vd->getNoBgi(&noBgi));
        if (*status != 0) {
            *failure = "Failed to get AutoBGI Information";
            return kVdRow;
        }
        show.entry["VD"] = JLong(targetId);
        show.entry["AutoBGI"] = JString(noBgi ? "OFF" : "ON");
        show.display.Insert(show.entry);
    } else if (options.count(TOKEN_UNMAP)) {
        return showUnmap(show, vd, targetId, status, failure);
    } else if (show.showAll) {
        *status = static_cast<int32_t>(vd->getVdDetldInfo(responseObject));
        if (*status != 0)
            *failure = resource->getString(84);
    } else if (vd->isVolumeEPD()) {
        if (show.isAll)
            return kVdNoRow;
        *status = -1;
        *failure = resource->getString(show.isEpd ? 89 : 90);
    } else {
        json::Object summary;
        *status = static_cast<int32_t>(vd->getVdInfo(&summary));
        if (*status != 0) {
            *failure = resource->getString(84);
            return kVdRow;
        }
        if (!summary.Empty())
            show.display.Insert(summary);
        show.lastVd = vd;
        vdInfoAdded = 1;
    }
    return kVdRow;
}

ShowVdInfoCp::VdStep ShowVdInfoCp::showUnmap(Show& show, VirtualDisk* vd, uint8_t targetId, int32_t* status,
                                             std::string* failure) {
    DebugScope scope("ShowVdInfoCp::showUnmap");
    uint8_t supported = 0;
    *status = static_cast<int32_t>(show.adapter->isUnmapVDSupported(&supported));
    if (*status != 0)
        return kVdEndCommand;
    uint8_t ctrlUnmap = 0, vdUnmap = 0;
    if (!supported) {
        *status = -1;
        *failure = "SCSI Unmap not supported.";
    } else if ((*status = static_cast<int32_t>(show.adapter->getScsiUnmap(&ctrlUnmap))) != 0) {
        *failure = "Failed to get controller Unmap Configuration.";
    } else if ((*status = static_cast<int32_t>(vd->getScsiUnmapConfig(&vdUnmap))) != 0) {
        *failure = "Failed to get VD Unmap Configuration.";
    } else {
        show.entry["VD"] = JLong(targetId);
        show.entry["Unmap Enabled"] = JString(!ctrlUnmap ? "N/A" : (vdUnmap ? "Yes" : "No"));
        show.display.Insert(show.entry);
    }
    return kVdRow;
}

void ShowVdInfoCp::addDisplay(Show& show) {
    DebugScope scope("ShowVdInfoCp::addDisplay");
    if (show.showAll)
        return;
    KeyValueView& options = *show.options;
    const bool opKeys = show.anyOp || options.count(TOKEN_AUTOBGI) || options.count(TOKEN_UNMAP);
    if (opKeys && !show.display.Empty()) {
        (*responseObject)[show.isVd ? "VD Operation Status"
                                    : (show.isEpd ? "EPD Operation Status" : "JBOD Operation Status")] =
            show.display;
    } else if (!opKeys && !show.display.Empty()) {
        (*responseObject)["Virtual Drives"] = show.display;
        if (vdInfoAdded && show.lastVd)
            (*responseObject)["Legacy Message"] = JString(show.lastVd->getVdLegend(show.oem));
    }
    if (!vdInfoAdded && Resource::getInstance()->getEdition() == 3 && getOutputMode() == 2)
        (*responseObject)["Legacy Message"] = JString(getLegend());
}
