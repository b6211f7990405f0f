// The migration branch of the start verb: one virtual drive to a new RAID
// level, with drives added or removed, and the spin-up of added drives.
#include <cstdio>
#include <cstring>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/vdops/StartVdOpCp.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {
const uint8_t kRaid1E = 0x11;
const uint32_t kCurrentDrivesCapacity = 32;
} // namespace

VdOpLoopCp::DriveEnd StartVdOpCp::endWith(int32_t replyStatus, const std::string& text, int32_t result) {
    DebugScope scope("StartVdOpCp::endWith");
    handleOuput(replyStatus, text);
    endResult = result;
    return kEndCommand;
}

int32_t StartVdOpCp::SpinUpDrives(ArrayList<ArrayList<PhysicalDevice*>*>* lists) {
    DebugScope scope("StartVdOpCp::SpinUpDrives");
    RaidManager* rm = manager;
    if (!rm)
        return scope.exit(-1);
    uint32_t spunUp = 0, total = 0;
    int32_t status = rm->SpinUpPds(lists, &spunUp, &total);
    debugLog(4,
             "StartVdOpCp::SpinUpDrives called rmPtr->SpinUpPds with totalDriveCnt=%d DrvSpunUpCnt=%d "
             "retCode=%d",
             total, spunUp, status);
    if (status != 0)
        return scope.exit(status);
    if (total != 0 && total != spunUp)
        return scope.exit(-1);
    return scope.exit(0);
}

StartVdOpCp::AddCheck StartVdOpCp::checkAddedDrive(VirtualDisk* vd, uint8_t targetId, PhysicalDevice* drive,
                                                   uint16_t blockSizeOfVd, uint32_t currentCount,
                                                   uint8_t* level) {
    DebugScope scope("StartVdOpCp::checkAddedDrive");
    Resource* resource = Resource::getInstance();
    // Every read starts from zero; a read that fails fails the drive's row and decides nothing.
    uint16_t blockSizeOfPd = 0;
    int32_t status = static_cast<int32_t>(drive->getBlockSize(&blockSizeOfPd));
    debugLog(4, "StartVdOpCp::process TOKEN_MIGRATE blockSizeOfPd=%d blockSizeOfVd=%d ", blockSizeOfPd,
             blockSizeOfVd);
    if (status != 0) {
        firmwareFailRow(targetId, status, "Failed to access Physical device.");
        return kAddFailedRow;
    }
    if (blockSizeOfPd != blockSizeOfVd) {
        snprintf(message, sizeof(message), "%s operation failed due to block size mismatch.",
                 resource->migrateTerm);
        endWith(-1, message, -1);
        return kAddEnded;
    }
    uint8_t levelCode = 0, unevenSpans = 0;
    if ((status = static_cast<int32_t>(vd->getPrlR1E(&levelCode))) != 0 ||
        (status = static_cast<int32_t>(adapter->isEnhancedRaid1Esupported(&unevenSpans))) != 0) {
        firmwareFailRow(targetId, status, "Conversion to this Raid level is not possible.");
        return kAddFailedRow;
    }
    debugLog(4, "StartVdOpCp::process TOKEN_MIGRATE supportUnevenSpans=%d  ", unevenSpans);
    if (unevenSpans == 1) {
        const uint8_t total = static_cast<uint8_t>(view.intValue(TOKEN_DG, 0, 0) + currentCount);
        bool refused;
        // The rules judge the level asked for: an earlier drive may have
        // turned 10 into the RAID-1E code already.
        const uint8_t asked = static_cast<uint8_t>(view.intValue(TOKEN_RAID_TYPE, 0, 0));
        if (levelCode == kRaid1E) {
            refused = asked != 1 && asked != 10;
            if (asked == 10)
                *level = kRaid1E;
        } else {
            refused = asked == 1 && total > 2;
        }
        if (refused) {
            endWith(-1, "Conversion to this Raid level is not possible.", -1);
            return kAddEnded;
        }
    }
    uint8_t encryption = 0;
    uint16_t secured = 0;
    if ((status = static_cast<int32_t>(vd->getEncryptionType(&encryption))) != 0 ||
        (status = static_cast<int32_t>(drive->getPDSecuredState(&secured))) != 0) {
        firmwareFailRow(targetId, status, resource->getString(108));
        return kAddFailedRow;
    }
    if (encryption != 1 && secured == 1 && !view.count(TOKEN_FORCE)) {
        endWith(-1, resource->getString(108), -1);
        return kAddEnded;
    }
    return kAddOk;
}

VdOpLoopCp::DriveEnd StartVdOpCp::startMigration(VirtualDisk* vd, uint8_t targetId) {
    DebugScope scope("StartVdOpCp::startMigration");
    Resource* resource = Resource::getInstance();
    opText = resource->migrateTerm;
    ArrayList<PhysicalDevice*> current(kCurrentDrivesCapacity);
    manager->getPdListInLd(&current, targetId);
    const bool listed = view.count(TOKEN_DG) > 0;
    uint16_t blockSizeOfVd = 0;
    for (uint16_t i = 0; listed && i < current.getCount(); ++i) {
        uint8_t missing = 1;
        int32_t status = static_cast<int32_t>(current.get(i)->isPdMissing(&missing));
        debugLog(4, "StartVdOpCp::process TOKEN_MIGRATE PD idx=%d isMissing=%d ", i, missing);
        if (status == 0 && !missing) {
            if ((status = static_cast<int32_t>(current.get(i)->getBlockSize(&blockSizeOfVd))) != 0)
                return firmwareFailRow(targetId, status, "Failed to access Physical device.");
            break;
        }
    }
    const uint16_t key = isVd ? TOKEN_OBJ_VD : TOKEN_OBJ_EPD;
    if (view.count(key) > 1 || view.intValue(key, 0) == TOKEN_OBJ_ALL)
        return endWith(-1, resource->getString(isVd ? 105 : (isEpd ? 106 : 107)), -1);

    ArrayList<PhysicalDevice*> added(4);
    uint8_t level = static_cast<uint8_t>(view.intValue(TOKEN_RAID_TYPE, 0, 0));
    const bool adding = view.count(TOKEN_ADD) > 0;
    const uint8_t addRem = adding ? 1 : (view.count(TOKEN_REMOVE) ? 2 : 0);
    const int listedCount = listed ? view.intValue(TOKEN_DG, 0, 0) : 0;
    for (int i = 0; addRem != 0 && i < listedCount; ++i) {
        uint16_t enclosure =
            static_cast<uint16_t>(view.intValue(TOKEN_OBJ_ENCLOSURE, static_cast<uint32_t>(i), 0));
        uint8_t slot = static_cast<uint8_t>(view.intValue(TOKEN_OBJ_PD, static_cast<uint32_t>(i), 0));
        int status = validateEnclId(cpc, &enclosure);
        if (status != 0)
            return endWith(status, "Failed to Validate Enclosure ID.", status);
        EnclSlotId address(enclosure, slot);
        PhysicalDevice* drive = manager->getPd(&address);
        if (!drive) {
            // The row names the operation by its fixed word in every edition.
            const std::string term = opText;
            opText = "Migrate";
            failRow(targetId, -1, "Failed to access Physical device.");
            opText = term;
            continue;
        }
        if (adding) {
            AddCheck check = checkAddedDrive(vd, targetId, drive, blockSizeOfVd, current.getCount(), &level);
            if (check == kAddEnded)
                return kEndCommand;
            if (check == kAddFailedRow)
                return kNextDrive;
        }
        added.add(drive);
    }
    debugLog(4, "StartVdOpCp::process TOKEN_MIGRATE AddRem=%d  ", addRem);
    if (addRem == 1) {
        ArrayList<ArrayList<PhysicalDevice*>*> lists(1);
        lists.add(&added);
        retVal = SpinUpDrives(&lists);
        if (retVal != 0)
            return endWith(-1, fallback(retVal, "Failed to Spin up drives."), retVal);
    }
    retVal = static_cast<int32_t>(vd->startRecons(level, addRem, &added, 0));
    debugLog(4, "StartVdOpCp::process TOKEN_MIGRATE perCentage=%d retVal=%d ", 0, retVal);
    if (retVal == 0) {
        addRow(targetId, 0, "");
        return kNextDrive;
    }
    memset(message, 0, sizeof(message));
    snprintf(message, sizeof(message), "Failed to start %s", resource->reconTerm);
    failRow(targetId, retVal, fallback(retVal, message));
    if (gOemWording)
        (*responseObject)["Legacy Message"] = json::String(getLegend());
    endResult = retVal;
    return kEndCommand;
}
