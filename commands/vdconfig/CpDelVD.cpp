// The delete command of virtual drives (also EPDs and JBODs): one row per
// object, drives holding an operating system or file system kept unless
// forced, and the clearing of the configuration.
#include "commands/vdconfig/CpDelVD.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "firmware/config/ElementIds.h"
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
// Deletes the selected virtual drives, EPDs or JBODs one by one, or clears the whole
// configuration, and reports the outcome. process checks the options, refreshes the model,
// collects the target ids and calls deleteOne for each, which consults checkCache before it
// deletes anything. The Delete structure carries the kind of drive and the failure flag from drive
// to drive, and the returned DelStep tells the loop to go on, to stop with a summary, or to end
// with a status already reported. The message buffer is shared, so a refusal text pointing into it
// must be used before the next write.
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;
// The delete result for a drive that holds an operating system or file system.
const int32_t kHasOsOrFs = 3333;

// The virtual drive flag wins when both flags are set, so (true, true, 19, 20, 21) gives 19.
// Callers that do not care about the kind pass both as true and get the virtual drive text.
uint32_t kindRow(bool isVd, bool isEpd, uint32_t vd, uint32_t epd, uint32_t jbod) {
    return isVd ? vd : (isEpd ? epd : jbod);
}
} // namespace

// For a failure the firmware's description has priority, then the caller's text, then a default
// for the kind of drive. A caller's failure text is thus seen only when the firmware has none for
// that status. For success the caller's text comes first. The status is returned unchanged so that
// calls can be nested in a return.
int32_t CpDelVD::reportStatus(int32_t status, std::string text, uint8_t xjNotice, bool isVd, bool isEpd) {
    DebugScope scope("CpDelVD::reportStatus");
    Resource* resource = Resource::getInstance();
    if (status != 0) {
        std::string firmware = getfwerrordescription(status);
        if (!firmware.empty())
            text = firmware;
        else if (text.empty())
            text = resource->getString(kindRow(isVd, isEpd, 19, 20, 21));
    } else if (text.empty()) {
        if (xjNotice)
            text = "Disassociation of the Cindrel virtual drive is in progress and can take a few minutes to "
                   "complete.\nThe Cindrel virtual drive is deleted after the disassociation is complete.";
        else
            text = resource->getString(kindRow(isVd, isEpd, 7, 8, 9));
    }
    setStatus(status, text);
    return scope.exit(status);
}

int CpDelVD::finish(int32_t status) {
    return handleOuput(status, *description);
}

// Looks for operating systems before it clears, because clearing affects all virtual drives at
// once. Unlike the deletion of single drives, it adds no rows, only one overall status.
int32_t CpDelVD::process_vall(KeyValueView& options, RaidManager* manager) {
    DebugScope scope("CpDelVD::process_vall");
    memset(message, 0, sizeof(message));
    Resource* resource = Resource::getInstance();
    uint8_t count = 0;
    if (manager->getVdCount(&count) != 0)
        return scope.exit(reportStatus(-1, "", 0, true, true));
    const bool force = options.count(TOKEN_FORCE) > 0;
    // Without virtual drives there is none that could hold an operating system, so the check is
    // skipped.
    if (count) {
        // Asked even with force, because result 12 ends the command in either case. Other nonzero
        // results block the clearing only when force is absent.
        int32_t os = manager->isAnyVDhasOS();
        if (os == 12)
            return scope.exit(reportStatus(12, resource->getString(19), 0, true, true));
        if (os != 0 && !force) {
            snprintf(message, sizeof(message), "%s", resource->getString(54));
            return scope.exit(reportStatus(-1, message, 0, true, true));
        }
    }
    int32_t result = manager->clearConfiguration(force ? 1 : 0);
    debugLog(4, "clearConfiguration returns %d", result);
    // Reported as status 0 with the default success text, whereas a result of 0 says that the
    // configuration was cleared.
    if (result == -2)
        return scope.exit(reportStatus(0, "", 0, true, true));
    // Besides the failure status, the response gets a hint to repeat the command with force.
    if (result == 102) {
        (*responseObject)["Legacy Message"] = JString("Please use 'force' option");
        return scope.exit(reportStatus(102, "", 0, true, true));
    }
    if (result == 0)
        return scope.exit(reportStatus(0, "Configuration cleared successfully", 0, true, true));
    return scope.exit(reportStatus(result, "", 0, true, true));
}

int CpDelVD::process(CommandContext& context) {
    CpController* cpc = context.wrapper;
    DebugScope scope("CpDelVD::process");
    memset(message, 0, sizeof(message));
    if (!context.controller)
        return scope.exit(finish(reportStatus(-1, "", 0, true, true)));
    KeyValueView& options = context.options;
    Resource* resource = Resource::getInstance();
    // Zeroed at the start, so failed stays false until a drive sets it.
    Delete del = {};
    del.options = &options;
    del.isVd = options.count(TOKEN_OBJ_VD) > 0;
    // True whenever no JBOD was named, so also for virtual drives. The kind must be decided by
    // isVd first, as kindRow does.
    del.isEpd = options.count(TOKEN_OBJ_JBOD) == 0;

    if (!GivenVdsValid(&options, del.isVd ? 1 : 0)) {
        snprintf(message, sizeof(message), "%s",
                 resource->getString(kindRow(del.isVd, del.isEpd, 48, 49, 50)));
        return scope.exit(finish(reportStatus(-1, message, 0, del.isVd, del.isEpd)));
    }
    del.manager = context.manager;
    if (!del.manager || del.manager->refresh() != 0 || context.getAdapter(&del.adapter) != 0 || !del.adapter)
        return scope.exit(finish(-1));
    if (options.count(TOKEN_CONFIG) > 0)
        return scope.exit(finish(process_vall(options, del.manager)));

    VdSelection selection;
    selection.isVd = del.isVd;
    // When selectVds has already replied, the method returns without finish, which would send a
    // second reply. An unreadable list still needs its reply from here.
    VdListResult selected = selectVds(cpc, del.manager, &options, "Delete", &selection);
    if (selected == kVdListReplied)
        return scope.exit(-1);
    // The selection can change the kind taken from the options, so the rows and texts from here on
    // follow its result.
    del.isVd = selection.isVd;
    del.isAll = selection.isAll;
    if (selected == kVdListUnreadable)
        return scope.exit(finish(reportStatus(-1, "", 0, del.isVd, del.isEpd)));
    ArrayList<VirtualDisk*>* list = selection.vds;
    // Sets the order of the rows when all drives are deleted. Named drives keep the order of the
    // command.
    del.manager->sortVdList(list);

    // Target ids and whether each is still to be deleted, taken before the loop:
    // the list's objects go with the next refresh.
    std::vector<uint16_t> numbers;
    if (del.isAll) {
        for (uint16_t i = 0; i < list->getCount(); ++i) {
            VdId* id = dynamic_cast<VdId*>(list->get(i)->getId());
            if (id)
                numbers.push_back(id->getId());
        }
    } else {
        const uint16_t key = del.isVd ? TOKEN_OBJ_VD : TOKEN_OBJ_EPD;
        for (int i = 0; i < options.count(key); ++i)
            numbers.push_back(static_cast<uint16_t>(options.intValue(key, static_cast<uint32_t>(i), 0)));
    }
    // Entries past the first 255 are dropped: of 300 named drives, the last 45 are not processed.
    if (numbers.size() > 255)
        numbers.resize(255);

    // Counts the numbers as typed, so naming one drive twice is not a single drive. checkCache
    // uses this to choose between ending the command and adding a refusal row.
    del.singleVd = del.isVd && !del.isAll && options.count(TOKEN_OBJ_VD) == 1;
    std::vector<uint16_t> seen;
    for (uint16_t number : numbers) {
        if (!del.isAll) {
            bool duplicate = false;
            for (uint16_t s : seen)
                duplicate = duplicate || s == number;
            // A repeated number, or one with no target in use, is passed over without a row and
            // without counting as a failure. For 3,3 the drive is handled once.
            if (duplicate || del.manager->isTargetIdAlreadyUsed(static_cast<uint8_t>(number), 0) != 1)
                continue;
            seen.push_back(number);
        }
        VdIdQmx id(255, static_cast<uint8_t>(number), VdIdQmx::kSeqNumUnassigned);
        VirtualDisk* vd = nullptr;
        // Looked up anew for each number, since objects from the selected list may be gone after a
        // refresh. The pointer starts as null, so a failed lookup does not carry over the previous
        // drive.
        del.manager->getVd(&id, &vd);
        // With all drives selected, a drive of the wrong kind is simply filtered out. For a drive
        // the user named, the same result makes the command fail.
        if (validateIsVDorEPD(vd, del.isVd ? 1 : 0, "Delete", del.isAll ? 1 : 0, number, del.isEpd ? 1 : 0) ==
            -1) {
            if (!del.isAll)
                del.failed = true;
            continue;
        }
        int32_t status = 0;
        DelStep step = deleteOne(del, number, id, vd, &status);
        // The status was already reported where the step was chosen, so only the reply is left to
        // send. kDelStop merely leaves the loop, and the summary below still follows.
        if (step == kDelEndCommand)
            return scope.exit(finish(status));
        if (step == kDelStop)
            break;
    }
    if (del.failed && resource->getEdition() == 3)
        (*responseObject)["Legacy Message"] = JString(getLegend());
    // One failure makes the whole command fail: if one of three drives is refused, the status is
    // -1 although the other two are deleted.
    return scope.exit(finish(reportStatus(del.failed ? -1 : 0, "", 0, del.isVd, del.isEpd)));
}

// Checks run from snapshot to cache rules to discard support to operating system, and the drive is
// deleted only if none objects. Each path inserts one row, except those returning kDelEndCommand,
// where the overall status replaces it.
CpDelVD::DelStep CpDelVD::deleteOne(Delete& del, uint16_t number, VdIdQmx& id, VirtualDisk* vd,
                                    int32_t* status) {
    DebugScope scope("CpDelVD::deleteOne");
    KeyValueView& options = *del.options;
    json::Object row;
    row[del.isVd ? "VD" : (del.isEpd ? "EPD" : "JBOD")] = JLong(number);
    row["ErrCd"] = JLong(0);
    uint32_t snapshot = vd->isSnapshotEnabled();
    if (snapshot != 0) {
        // 1 and 250 are shown as -1 with a fixed text; other nonzero values keep their own code
        // and the firmware's description.
        row["ErrCd"] = JLong(snapshot == 1 || snapshot == 250 ? -1 : static_cast<long>(snapshot));
        row["Status"] = JString(snapshot == 1     ? "Snapshot is Enabled"
                                : snapshot == 250 ? "Command failed by OS"
                                                  : getfwerrordescription(static_cast<int>(snapshot)));
        detailedStatus->Insert(row);
        del.failed = true;
        // 250 also stops the loop, leaving the remaining drives alone. The other snapshot results
        // concern only this drive.
        return snapshot == 250 ? kDelStop : kDelNext;
    }
    const uint8_t sscd = vd->isVdSSCD() ? 1 : 0;
    const char* refusal = nullptr;
    DelStep step = checkCache(del, number, sscd, status, &refusal);
    if (step == kDelEndCommand)
        return step;
    if (refusal) {
        row["ErrCd"] = JLong(-1);
        row["Status"] = JString(refusal);
        detailedStatus->Insert(row);
        del.failed = true;
        return kDelNext;
    }
    const bool force = options.count(TOKEN_FORCE) > 0;
    const bool discard = options.count(TOKEN_DISCARDCACHE) > 0;
    if (discard) {
        uint8_t supported = 0;
        // A failed query counts as no support. This ends the command instead of adding a row,
        // because the option applies to the whole command and not to one drive.
        if (del.adapter->isDiscardcacheSupported(&supported) != 0 || supported != 1) {
            snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(52));
            *status = reportStatus(-1, message, 0, del.isVd, del.isEpd);
            return kDelEndCommand;
        }
    }
    int32_t result = 0;
    // The content check is made only without force. On a hit deleteVd is not called, and the local
    // code lets describeResult choose the matching text.
    if (!force && vd->hasOsOrFs() != 0)
        result = kHasOsOrFs;
    else
        result = del.manager->deleteVd(&id, sscd, force ? 1 : 0, discard ? 1 : 0);
    debugLog(4, "deleteVd returns %d", result);
    // Must run before ErrCd is written, because it changes the local code 3333 to -1, the value
    // the user is to see.
    describeResult(del, sscd, &result, row);
    row["ErrCd"] = JLong(result);
    detailedStatus->Insert(row);
    return kDelNext;
}

// Three outcomes are possible: kDelNext with a null refusal allows the deletion, kDelNext with a
// text refuses this drive only, and kDelEndCommand ends everything. The cindrel option must match
// the drive: it is required for a cache drive where the feature is supported, and refused for
// others.
CpDelVD::DelStep CpDelVD::checkCache(Delete& del, uint16_t number, uint8_t sscd, int32_t* status,
                                     const char** refusal) {
    DebugScope scope("CpDelVD::checkCache");
    KeyValueView& options = *del.options;
    Resource* resource = Resource::getInstance();
    const bool cindrel = options.count(TOKEN_CINDREL) > 0;
    uint8_t sscSupported = 0;
    del.adapter->isSSCSupported(&sscSupported);
    if (cindrel && options.count(TOKEN_FORCE) > 0)
        return endWith(status, -1, "Option Force is not supported");
    if (cindrel) {
        void* targets = nullptr;
        // Only the success of this query matters here. The returned buffer belongs to the caller
        // and is freed at once, unread.
        if (del.adapter->getSscdTargetIds(&targets, static_cast<uint8_t>(number)) != 0)
            return endWith(status, 1, "");
        delete[] static_cast<uint8_t*>(targets);
        if (!sscSupported)
            return endWith(status, -1, "Cindrel is not supported");
        if (sscd && options.count(TOKEN_DISCARDCACHE) > 0) {
            snprintf(message, sizeof(message), "%s", resource->getString(53));
            return endWith(status, -1, message);
        }
        if (!sscd) {
            snprintf(message, sizeof(message), "%s", resource->getString(51));
            if (del.singleVd)
                return endWith(status, -1, message);
            *refusal = message;
        }
    } else if (sscSupported && sscd) {
        // A cache drive named without the option. Alone it ends the command; among several it
        // becomes a refusal row and the others go on.
        if (del.singleVd)
            return endWith(status, -1, "option xj|cindrel missing");
        *refusal = "option xj|cindrel missing";
    }
    return kDelNext;
}

// Reports and returns the step in one call, so that checkCache can leave with a single statement.
// An empty text falls back to the firmware's description or to the virtual drive default.
CpDelVD::DelStep CpDelVD::endWith(int32_t* status, int32_t code, const char* text) {
    DebugScope scope("CpDelVD::endWith");
    *status = reportStatus(code, text, 0, true, true);
    return kDelEndCommand;
}

void CpDelVD::describeResult(Delete& del, uint8_t sscd, int32_t* result, json::Object& row) {
    DebugScope scope("CpDelVD::describeResult");
    Resource* resource = Resource::getInstance();
    if (*result == 0) {
        // For a cache drive, success means only that the disassociation has started, so the row
        // announces a later deletion.
        if (!sscd)
            row["Status"] = JString("Succeeded");
        else if (resource->getEdition() == 3)
            row["Status"] = JString("Disassociation may take some time and XJLD will be deleted Later.");
        else
            row["Status"] = JString("Disassociation may take some time and XJVD will be deleted Later.");
        return;
    }
    // Reached for each nonzero result, so one such drive is enough to make the final status of
    // process -1.
    del.failed = true;
    if (*result == kHasOsOrFs) {
        row["Status"] = JString(resource->getString(kindRow(del.isVd, del.isEpd, 54, 55, 56)));
        *result = -1;
        return;
    }
    std::string text = getfwerrordescription(*result);
    // The disassociation text is used for -2 only when the firmware has no description. Other
    // codes without one get the default for the kind of drive.
    if (text.empty() && *result == -2) {
        snprintf(message, sizeof(message), "Failed disassociating %s from OS", resource->vdTerm);
        text = message;
    } else if (text.empty()) {
        text = resource->getString(kindRow(del.isVd, del.isEpd, 19, 20, 21));
    }
    row["Status"] = JString(text);
}
