// The object-list operations of the root processor: drive-list expansion for RAID
// controllers, the per-object status rows and the validation of the virtual-drive,
// EPD, JBOD, drive and drive-group numbers named on the command line.
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "dispatch/NamedDrives.h"
#include "grammar/TokenCodes.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {
// Resolves the objects named on a command line against the lists of the RAID manager, and builds
// the status rows for those that fail. Drive selections go through extractDriveList, which sorts
// the controller's drives, walks the wanted enclosures and slots, and collects drive objects; a
// miss becomes a detailed-status row or, for error counters, an entry in a separate list. The
// validators for virtual drives, EPDs, drives and drive groups compare numbers with the same
// manager's lists. Many of these methods read gRaidManager, so the command must have been started
// first. Drive-group numbers are positions in the list from getShownDgList.
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

const uint16_t kNoEnclosure = kDirectAttached;
const uint16_t kNoDevice = kNoDeviceId;

// The default is set before the call and the status is ignored, so a drive whose getter fails
// without writing a value counts as directly attached.
uint16_t enclOf(PhysicalDevice* pd) {
    uint16_t id = kNoEnclosure;
    pd->getEnclDeviceId(&id);
    return id;
}
uint8_t slotOf(PhysicalDevice* pd) {
    uint8_t slot = 0;
    pd->getSlotNumber(&slot);
    return slot;
}
// Selections skip drives for which this gives kNoDevice, the value that stays when the getter
// writes nothing.
uint16_t deviceOf(PhysicalDevice* pd) {
    uint16_t id = kNoDevice;
    pd->getDeviceId(&id);
    return id;
}
// Gives -1 for a null drive or one without an id, so callers can compare without a check of their
// own.
int vdNumber(VirtualDisk* vd) {
    VdId* id = vd ? static_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getId() : -1;
}
// The controller's enclosures by device id. Partner enclosures are not merged
// here: that needs the enclosure-list normaliser of the firmware layer.
void listEnclosures(RaidManager* manager, ArrayList<uint16_t>* ids) {
    // When the count cannot be read the list stays empty, and every enclosure the user names is
    // then reported as not found.
    uint32_t count = 0;
    if (!manager || manager->getEnclCount(&count) != 0)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t id = 0;
        // An enclosure whose id cannot be read is left out, so the list may be shorter than the
        // count.
        if (manager->getEnclDevId(i, &id) == 0)
            ids->add(id);
    }
}

bool holds(ArrayList<uint16_t>* ids, uint16_t value) {
    for (uint16_t i = 0; i < ids->getCount(); ++i) {
        if (ids->get(i) == value)
            return true;
    }
    return false;
}

} // namespace

// Only the first virtual drive of the first array decides. A group whose virtual-drive list is
// empty or cannot be read still counts as shown.
JqCliRootCp::DgKind JqCliRootCp::getDgKind(DiskGroup* group) {
    DebugScope scope("JqCliRootCp::getDgKind");
    ArrayList<::Array*>* arrays = nullptr;
    // The order of these tests matters: each pointer is checked before the next term uses it, and
    // get(0) is reached only when the list has an entry.
    if (!group || group->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0 || !arrays->get(0))
        return kDgUnreadable;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (arrays->get(0)->getVdList(&vds) == 0 && vds && vds->getCount() && vds->get(0) &&
        vds->get(0)->isVolumeEPD() != 0)
        return kDgEpd;
    return kDgShown;
}

// The position in the returned list is the number the user types. With groups A (shown), B (EPD)
// and C (shown), A is 0 and C is 1, so an index into the manager's full list must not be used in
// its place.
ArrayList<DiskGroup*>* JqCliRootCp::getShownDgList(RaidManager* manager) {
    DebugScope scope("JqCliRootCp::getShownDgList");
    ArrayList<DiskGroup*>* all = nullptr;
    if (!manager || manager->getDiskGroupList(&all) != 0 || !all)
        return nullptr;
    ArrayList<DiskGroup*>* kept = new ArrayList<DiskGroup*>(4);
    if (!kept)
        return nullptr;
    for (uint16_t i = 0; i < all->getCount(); ++i) {
        if (getDgKind(all->get(i)) == kDgShown)
            kept->add(all->get(i));
    }
    return kept;
}

// Sort callback for a list of pointers: each argument points to an element, which is itself a
// drive pointer. Order is by enclosure, then slot, and a drive whose enclosure or slot cannot be
// read goes ahead of the one it is compared with.
int JqCliRootCp::comparePdByEnclSlot(const void* a, const void* b) {
    PhysicalDevice* pa = *static_cast<PhysicalDevice* const*>(a);
    PhysicalDevice* pb = *static_cast<PhysicalDevice* const*>(b);
    uint16_t ea = 0, eb = 0;
    if (pa->getEnclDeviceId(&ea) != 0)
        return -1;
    if (pb->getEnclDeviceId(&eb) != 0)
        return 1;
    if (ea != eb)
        return ea < eb ? -1 : 1;
    uint8_t sa = 0, sb = 0;
    if (pa->getSlotNumber(&sa) != 0)
        return -1;
    if (pb->getSlotNumber(&sb) != 0)
        return 1;
    // Both slots are bytes widened to int, so the difference stays between -255 and 255 and cannot
    // overflow.
    return static_cast<int>(sa) - static_cast<int>(sb);
}

std::string JqCliRootCp::getLegend() {
    return "DG=Arrays | Slot=Drive Bay No|VD=Virtual Drive/Logical Drive|EID=Enclosure Device ID";
}

// Inserts the finished row into detailedStatus at once, so the caller has nothing more to do. Null
// strings become empty ones.
void JqCliRootCp::crtDtldStatusForPdOp(const char* drive, const char* text, uint32_t errorCode) {
    json::Object row;
    row["Drive"] = JString(drive ? drive : "");
    row["Status"] = JString(errorCode == 0 ? "Success" : "Failure");
    // The cast restores the sign: 0xFFFFFFFF is shown as -1 and not as 4294967295.
    row["ErrCd"] = JLong(static_cast<int32_t>(errorCode));
    row["ErrMsg"] = JString(text ? text : "");
    detailedStatus->Insert(row);
}

// Only fills the row the caller passes; unlike the drive version it leaves the insertion to the
// caller. isVd takes precedence over isEpd, and with neither set the object is labelled JBOD. On
// success the message is replaced by "-", whatever text was given.
void JqCliRootCp::crtDtldStatusForLdOp(uint16_t number, std::string operation, uint32_t errorCode,
                                       std::string text, json::Object* row, uint8_t isVd, uint8_t isEpd) {
    DebugScope scope("JqCliRootCp::crtDtldStatusForLdOp", " ldnumber=%d", number);
    if (!row)
        return;
    (*row)[isVd ? "VD" : (isEpd ? "EPD" : "JBOD")] = JLong(number);
    (*row)["Operation"] = JString(operation.empty() ? "-" : operation);
    (*row)["Status"] = JString(errorCode == 0 ? "Success" : "Failed");
    (*row)["ErrCd"] = JLong(static_cast<int32_t>(errorCode));
    (*row)["ErrMsg"] = JString(errorCode != 0 ? text : "-");
}

namespace {
const uint32_t kNotFound = static_cast<uint32_t>(-1);

// What the drive selection of the command line asks for, and what its
// expansion has found so far.
struct DriveSelection {
    // Held by reference, so the view must outlive the selection.
    KeyValueView& view;
    uint8_t ctrl;
    bool allSlots;
    bool errorCounters;
    int slotCount;
    ArrayList<PhysicalDevice*>* drives;
    ArrayList<EnclSlotId*>* missing;
    bool remembered; // a missing drive was kept for the error-counter display
    // Path of the object being looked up. notFound prints whatever is here, so it has to be
    // formatted before each call.
    char path[64];

    int slot(int n) const { return view.intValue(TOKEN_OBJ_SLOT, static_cast<uint32_t>(n)); }
    // A named drive that is not there: kept for the error counters, else a row.
    void notFound(JqCliRootCp& cp, uint16_t encl, int slotNumber) {
        if (errorCounters) {
            // The list receives a newly allocated address that nothing in this expansion frees.
            if (missing)
                missing->add(new EnclSlotId(encl, static_cast<uint8_t>(slotNumber)));
            // Set even when the caller gave no list, so extractDriveList still answers -1 for the
            // missing drive.
            remembered = true;
        } else {
            cp.crtDtldStatusForPdOp(path, "Drive not found", kNotFound);
        }
    }
};

// The drives of one enclosure (kNoEnclosure: the directly attached ones) that
// the controller's drive list names but whose information cannot be read: no
// drive object stands for them in the lists, so each gets a row of its own
// instead of dropping out of an all-slots selection.
void reportUnreadable(JqCliRootCp& cp, PdAddressList& unreadable, uint16_t encl, DriveSelection& sel) {
    // The list covers the whole controller, so it is filtered by enclosure on each call; a drive
    // in an enclosure that was not selected gets no row.
    for (uint16_t i = 0; i < unreadable.getCount(); ++i) {
        PdListAddress drive = unreadable.get(i);
        if (drive.enclDeviceId != encl)
            continue;
        // Directly attached drives have no enclosure part in their path: /c0/s4 as against
        // /c0/e8/s4.
        if (encl == kNoEnclosure)
            snprintf(sel.path, sizeof(sel.path), "/c%d/s%d", sel.ctrl, drive.slot);
        else
            snprintf(sel.path, sizeof(sel.path), "/c%d/e%d/s%d", sel.ctrl, encl, drive.slot);
        cp.crtDtldStatusForPdOp(sel.path, "Failed to get PD Info", kNotFound);
    }
}

// The directly attached drives: every one for sall, else the named slots.
void selectDirectAttached(JqCliRootCp& cp, PdList* all, DriveSelection& sel) {
    debugLog(4, "JqCliRootCp::extractDriveList procssing Direct Attached drives - allslots=%d", sel.allSlots);
    // Takes effect for sall only, and the loop after it for named slots only, so no drive is added
    // by both.
    for (uint16_t i = 0; i < all->getCount(); ++i) {
        PhysicalDevice* pd = all->get(i);
        if (sel.allSlots && enclOf(pd) == kNoEnclosure && deviceOf(pd) != kNoDevice)
            sel.drives->add(pd);
    }
    for (int n = 0; !sel.allSlots && n < sel.slotCount; ++n) {
        int slot = sel.slot(n);
        bool matched = false;
        for (uint16_t i = 0; i < all->getCount(); ++i) {
            PhysicalDevice* pd = all->get(i);
            if (enclOf(pd) == kNoEnclosure && slotOf(pd) == static_cast<uint8_t>(slot) &&
                deviceOf(pd) != kNoDevice) {
                sel.drives->add(pd);
                matched = true;
            }
        }
        if (matched)
            continue;
        // Formatted before notFound, which uses the path for its row.
        snprintf(sel.path, sizeof(sel.path), "/c%d/s%d", sel.ctrl, slot);
        sel.notFound(cp, kNoEnclosure, slot);
    }
}

// The named slots of one enclosure; found: the enclosure exists.
struct NamedDrive {
    // Used only as a key for comparison; the drive object is not owned.
    const PhysicalDevice* drive;
    uint16_t enclosure;
    uint8_t slot;
};
// The address under which each named drive was found, for namedDriveSlot. It is filled only when
// slots are named within an enclosure, and emptied at the start of the next extractDriveList, so
// an answer holds for the latest expansion alone.
std::vector<NamedDrive> gNamedDrives;

void selectEnclosureSlots(JqCliRootCp& cp, RaidManager* manager, uint16_t encl, bool found, const char* text,
                          DriveSelection& sel) {
    for (int n = 0; n < sel.slotCount; ++n) {
        int slot = sel.slot(n);
        snprintf(sel.path, sizeof(sel.path), "/c%d/e%d/s%d", sel.ctrl, encl, slot);
        // A missing enclosure gives one row for each named slot, even when error counters were
        // asked for; only a missing drive in an existing enclosure goes through notFound.
        if (!found) {
            cp.crtDtldStatusForPdOp(sel.path, text, kNotFound);
            continue;
        }
        EnclSlotId address(encl, static_cast<uint8_t>(slot));
        PhysicalDevice* pd = manager->getPd(&address);
        if (pd) {
            sel.drives->add(pd);
            gNamedDrives.push_back({pd, encl, static_cast<uint8_t>(slot)});
        } else
            sel.notFound(cp, encl, slot);
    }
}

// The enclosures named on the command line; eall: every enclosure present.
void wantedEnclosures(KeyValueView& view, bool allEnclosures, ArrayList<uint16_t>& present,
                      ArrayList<uint16_t>& wanted) {
    int enclCount = view.count(TOKEN_OBJ_ENCLOSURE);
    for (int n = 0; n < enclCount; ++n)
        wanted.add(static_cast<uint16_t>(view.intValue(TOKEN_OBJ_ENCLOSURE, static_cast<uint32_t>(n))));
    if (allEnclosures) {
        // With eall the first value is the "all" token and not an enclosure id, so it is removed
        // before the real ids go in: [all] with enclosures 8 and 9 present becomes [8, 9].
        wanted.removeAt(0);
        for (uint16_t i = 0; i < present.getCount(); ++i)
            wanted.add(present.get(i));
    }
}
} // namespace

// Matches by pointer, so the drive must be the same object that extractDriveList handed out. The
// first entry wins if a drive was named twice, and both outputs stay untouched when the result is
// false.
bool namedDriveSlot(const PhysicalDevice* drive, uint16_t* enclosure, uint8_t* slot) {
    for (const NamedDrive& named : gNamedDrives)
        if (named.drive == drive) {
            *enclosure = named.enclosure;
            *slot = named.slot;
            return true;
        }
    return false;
}

// Returns 0 when the drives are ready to use. A -1 means the lists could not be had, a "No drive
// found!" reply was made, or error counters were asked for and a named drive is missing; in that
// last case drives still holds the ones found, and missing the others if a list was given.
int JqCliRootCp::extractDriveList(CpController* controller, CmdObject* command,
                                  ArrayList<PhysicalDevice*>* drives, ArrayList<EnclSlotId*>* missing) {
    DebugScope scope("JqCliRootCp::extractDriveList");
    // Cleared before the first possible return, so a failed expansion leaves no drive pointers
    // from an earlier command behind.
    gNamedDrives.clear();
    if (!gRaidManager || !command || !drives)
        return -1;
    PdList* all = nullptr;
    if (gRaidManager->getPdList(&all) != 0 || !all)
        return -1;
    if (all->getCount() == 0) {
        debugLog(4, "JqCliRootCp::extractDriveList Drives are not connected to controller");
        handleOuput(1, "No drive found!");
        return -1;
    }
    // Gives an sall selection of directly attached drives its slot order, since that path does not
    // sort its result. Directly attached drives named by slot keep the command-line order.
    all->sort(comparePdByEnclSlot);

    KeyValueView view(command->getKeyValueList());
    const uint16_t enclosure = static_cast<uint16_t>(view.intValue(TOKEN_OBJ_ENCLOSURE, 0));
    // The values are matched to the members of DriveSelection by position, so a change to the
    // order there must be made here too.
    DriveSelection sel = {view,
                          getCtrlIndex(),
                          view.intValue(TOKEN_OBJ_SLOT, 0) == TOKEN_OBJ_ALL,
                          view.count(TOKEN_ERRORCOUNTERS) > 0,
                          view.count(TOKEN_OBJ_SLOT),
                          drives,
                          missing,
                          false,
                          {}};

    // Looked up for sall only; a named slot that cannot be resolved gets its own row or entry
    // through notFound.
    PdAddressList unreadable(4);
    if (sel.allSlots)
        gRaidManager->getUnreadablePds(&unreadable); // a failed look leaves the list empty

    if (enclosure == kDirectAttached) {
        selectDirectAttached(*this, all, sel);
        if (sel.allSlots)
            reportUnreadable(*this, unreadable, kNoEnclosure, sel);
        // Tested before the empty-list check, so missing drives kept for error counters do not
        // bring out the "No drive found!" reply.
        if (sel.remembered)
            return -1;
        if (drives->getCount() == 0) {
            if (sel.allSlots) {
                snprintf(sel.path, sizeof(sel.path), "/c%d/sALL", sel.ctrl);
                crtDtldStatusForPdOp(sel.path, "Drives not found", kNotFound);
            }
            handleOuput(1, "No drive found!");
            return -1;
        }
        return 0;
    }

    ArrayList<uint16_t> present(4);
    listEnclosures(gRaidManager, &present);
    ArrayList<uint16_t> wanted(4);
    const bool allEnclosures = enclosure == TOKEN_OBJ_ALL;
    wantedEnclosures(view, allEnclosures, present, wanted);
    debugLog(4, "JqCliRootCp::extractDriveList allEnclosures=%d allSlots=%d", allEnclosures, sel.allSlots);

    for (uint16_t w = 0; w < wanted.getCount(); ++w) {
        // A local copy, because validateEnclId gets its address and may change it. Everything
        // after the call works with the resulting id.
        uint16_t e = wanted.get(w);
        int check = validateEnclId(controller, &e);
        debugLog(2, "JqCliRootCp::extractDriveList processing enclId=%d retcode=%d", e, check);
        // Presence in the controller's list decides whether the enclosure exists; the code from
        // validateEnclId is only logged.
        bool found = holds(&present, e);
        char text[64];
        snprintf(text, sizeof(text), "Enclosure %d not found", e);
        // For sall one row covers the whole enclosure, while for named slots selectEnclosureSlots
        // makes one per slot.
        if (!found && sel.allSlots) {
            snprintf(sel.path, sizeof(sel.path), "/c%d/e%d/sALL", sel.ctrl, e);
            crtDtldStatusForPdOp(sel.path, text, kNotFound);
            continue;
        }
        debugLog(4, "JqCliRootCp::extractDriveList adding drives of enclId=%d to the list", e);
        if (!sel.allSlots) {
            selectEnclosureSlots(*this, gRaidManager, e, found, text, sel);
            continue;
        }
        for (uint16_t i = 0; i < all->getCount(); ++i) {
            PhysicalDevice* pd = all->get(i);
            if (enclOf(pd) == e && deviceOf(pd) != kNoDevice)
                drives->add(pd);
        }
        reportUnreadable(*this, unreadable, e, sel);
    }

    if (!sel.remembered && drives->getCount() == 0) {
        handleOuput(1, "No drive found!");
        return -1;
    }
    // Drives were appended in the order the enclosures were named, so naming enclosure 9 before 8
    // would otherwise leave the drives of 9 first.
    drives->sort(comparePdByEnclSlot);
    return sel.remembered ? -1 : 0;
}

// A view without such numbers, or with "all" first, is valid and needs no list. Otherwise a single
// unknown number, or a list that cannot be read, makes the whole selection invalid.
bool JqCliRootCp::GivenVdsValid(KeyValueView* view, uint8_t isVd) {
    DebugScope scope("JqCliRootCp::GivenVdsValid", " isVD=%d", isVd);
    uint16_t key = isVd ? TOKEN_OBJ_VD : TOKEN_OBJ_EPD;
    if (!view || view->count(key) == 0 || view->intValue(key, 0) == TOKEN_OBJ_ALL)
        return true;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (!gRaidManager || gRaidManager->getVdList(&vds) != 0 || !vds)
        return false;
    for (int n = 0; n < view->count(key); ++n) {
        int wanted = view->intValue(key, static_cast<uint32_t>(n));
        bool found = false;
        for (uint16_t i = 0; i < vds->getCount() && !found; ++i) {
            VirtualDisk* vd = vds->get(i);
            bool epd = vd->isVolumeEPD() != 0;
            // The number must exist and be of the kind asked for: if 3 is an EPD, it is valid
            // among EPD numbers but not among VD numbers.
            found = vdNumber(vd) == wanted && (isVd ? !epd : epd);
        }
        if (!found)
            return false;
    }
    return true;
}

// Plain comparison of numbers; an "all" value gets no special treatment here, so the caller has to
// handle it.
bool JqCliRootCp::isVdInUsrList(VirtualDisk* vd, KeyValueView* view) {
    DebugScope scope("JqCliRootCp::isVdInUsrList");
    for (int n = 0; view && n < view->count(TOKEN_OBJ_VD); ++n) {
        if (view->intValue(TOKEN_OBJ_VD, static_cast<uint32_t>(n)) == vdNumber(vd))
            return true;
    }
    return false;
}

bool JqCliRootCp::GivenPdsValid(KeyValueView* view) {
    DebugScope scope("JqCliRootCp::GivenPdsValid");
    if (!view || view->count(TOKEN_OBJ_PD) == 0 || view->intValue(TOKEN_OBJ_PD, 0) == TOKEN_OBJ_ALL)
        return true;
    PdList* all = nullptr;
    if (!gRaidManager || gRaidManager->getPdList(&all) != 0 || !all)
        return false;
    for (int n = 0; n < view->count(TOKEN_OBJ_PD); ++n) {
        int slot = view->intValue(TOKEN_OBJ_PD, static_cast<uint32_t>(n));
        // Drives and enclosures are paired by position: the second drive value is looked up in the
        // second enclosure value.
        uint16_t enclosure =
            static_cast<uint16_t>(view->intValue(TOKEN_OBJ_ENCLOSURE, static_cast<uint32_t>(n)));
        if (validateEnclId(gCpController, &enclosure) != 0)
            return true; // the message is out; the caller goes on
        EnclSlotId address(enclosure, static_cast<uint8_t>(slot));
        PhysicalDevice* pd = gRaidManager->getPd(&address);
        bool present = false;
        // Compared by device id and not by pointer. A null pd skips the loop, which leaves present
        // false and makes the selection invalid.
        for (uint16_t i = 0; pd && i < all->getCount() && !present; ++i)
            present = deviceOf(all->get(i)) == deviceOf(pd);
        debugLog(4, "JqCliRootCp::GivenPdsValid ex:sx=E%d:S%d %s ", enclosure, slot,
                 present ? "present" : "not-present");
        if (!present)
            return false;
    }
    return true;
}

// The value is matched as it was typed, without a look at whether such a group exists. An "all"
// value is not expanded, unlike in the two methods that follow.
bool JqCliRootCp::isDgInGivenDgList(uint32_t dg, KeyValueView* view) {
    DebugScope scope("JqCliRootCp::isDgInGivenDgList", " dg=%d", dg);
    for (int n = 0; view && n < view->count(TOKEN_OBJ_DG); ++n) {
        if (view->intValue(TOKEN_OBJ_DG, static_cast<uint32_t>(n)) == static_cast<int>(dg))
            return true;
    }
    return false;
}

bool JqCliRootCp::isVdInGivenDgList(VirtualDisk* vd, KeyValueView* view) {
    DebugScope scope("JqCliRootCp::isVdInGivenDgList");
    if (!view)
        return false;
    // Answered before any group is read, so with "all" every virtual drive belongs, including one
    // in a group that is not shown.
    if (view->intValue(TOKEN_OBJ_DG, 0) == TOKEN_OBJ_ALL)
        return true;
    ArrayList<DiskGroup*>* groups = getShownDgList(gRaidManager);
    if (!groups)
        return false;
    bool result = false;
    for (int n = 0; n < view->count(TOKEN_OBJ_DG) && !result; ++n) {
        int index = view->intValue(TOKEN_OBJ_DG, static_cast<uint32_t>(n));
        // A number past the shown groups is skipped, and the remaining numbers still count: with
        // two groups, only 0 and 1 can match.
        if (index < 0 || index >= groups->getCount())
            continue;
        ArrayList<::Array*>* arrays = nullptr;
        if (groups->get(static_cast<uint16_t>(index))->getArrayList(&arrays) != 0 || !arrays ||
            arrays->getCount() == 0)
            break;
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (arrays->get(0)->getVdList(&vds) != 0 || !vds)
            break;
        // Virtual drives are matched by number, and only those of the group's first array are
        // looked at.
        for (uint16_t i = 0; i < vds->getCount() && !result; ++i)
            result = vdNumber(vds->get(i)) == vdNumber(vd);
    }
    delete groups;
    if (!result)
        debugLog(4, "JqCliRootCp::isVdInGivenDgList given vd=%d is not present", vdNumber(vd));
    return result;
}

// Unlike the virtual-drive version, "all" still searches the shown groups here, so a drive that
// belongs to none of them, such as an unused one or a member of an EPD group, gives false.
bool JqCliRootCp::isPdInGivenDgList(PhysicalDevice* pd, KeyValueView* view) {
    DebugScope scope("JqCliRootCp::isPdInGivenDgList");
    if (!view || !pd)
        return false;
    bool dgAll = view->intValue(TOKEN_OBJ_DG, 0) == TOKEN_OBJ_ALL;
    uint16_t device = deviceOf(pd);
    debugLog(4, "JqCliRootCp::isPdInGivenDgList for pdDeviceid=%d dgAll=%d", device, dgAll);
    ArrayList<DiskGroup*>* groups = getShownDgList(gRaidManager);
    if (!groups)
        return false;
    // With "all" the loop counter itself is the group index; otherwise it picks the next number
    // from the command line.
    int count = dgAll ? groups->getCount() : view->count(TOKEN_OBJ_DG);
    bool result = false;
    for (int n = 0; n < count && !result; ++n) {
        int index = dgAll ? n : view->intValue(TOKEN_OBJ_DG, static_cast<uint32_t>(n));
        if (index < 0 || index >= groups->getCount())
            continue;
        ArrayList<::Array*>* arrays = nullptr;
        if (groups->get(static_cast<uint16_t>(index))->getArrayList(&arrays) != 0 || !arrays)
            break;
        // All arrays of the group are searched, and one whose drive list cannot be read is skipped
        // without ending the search.
        for (uint16_t a = 0; a < arrays->getCount() && !result; ++a) {
            ArrayList<PhysicalDevice*>* members = nullptr;
            if (arrays->get(a)->getPdList(&members) != 0 || !members)
                continue;
            for (uint16_t i = 0; i < members->getCount() && !result; ++i)
                result = deviceOf(members->get(i)) == device;
        }
    }
    // Frees only the list made by getShownDgList; the groups in it belong to the manager's own
    // list.
    delete groups;
    return result;
}

// Returns 0 when the command may go on. On -1 the reply has already been made through handleOuput,
// so the caller must just stop. isVd and isAll are set before anything can fail.
int JqCliRootCp::validateVDorEPDList(CpController* controller, KeyValueView* view, const char* operation,
                                     bool* isVd, bool* isAll) {
    DebugScope scope("JqCliRootCp::validateVDorEPDList");
    const char* kind = view && view->count(TOKEN_OBJ_JBOD) ? "JBOD" : "EPD";
    *isVd = view && view->count(TOKEN_OBJ_VD) > 0;
    *isAll = view && view->intValue(*isVd ? TOKEN_OBJ_VD : TOKEN_OBJ_EPD, 0) == TOKEN_OBJ_ALL;
    // With operation "delete" and a VD selection the text reads "delete VD operation failed".
    char text[80];
    snprintf(text, sizeof(text), "%s %s operation failed", operation ? operation : "", *isVd ? "VD" : kind);

    RaidManager* manager = controller ? RaidManager::getInstance(controller->getController()) : nullptr;
    if (!manager) {
        handleOuput(-1, text);
        return -1;
    }
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0) {
        handleOuput(-1, "Failed to communicate with the Controller.");
        return -1;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || !vds) {
        handleOuput(-1, text);
        return -1;
    }
    manager->sortVdList(vds);
    // Everything that is not an EPD is counted as a virtual drive.
    int epdCount = 0, vdCount = 0;
    for (uint16_t i = 0; i < vds->getCount(); ++i)
        (vds->get(i)->isVolumeEPD() ? epdCount : vdCount)++;
    debugLog(4, "JqCliRootCp::validateVDorEPDList vdCnt=%d epdCnt=%d isAllTkn=%d", vdCount, epdCount, *isAll);
    // Having nothing to work on is answered with code 0, not as a failure, yet -1 goes back so
    // that the caller does not run the operation.
    if (*isVd && *isAll && vdCount == 0) {
        Resource* resource = getCommandResource() ? getCommandResource() : Resource::getInstance();
        handleOuput(0, resource->getString(2));
        return -1;
    }
    if (!*isVd && *isAll && epdCount == 0) {
        // The plural is formed from the kind, for example "No JBODs have been configured".
        snprintf(text, sizeof(text), "No %ss have been configured", kind);
        handleOuput(0, text);
        return -1;
    }
    return 0;
}

JqCliRootCp::VdListResult JqCliRootCp::selectVds(CpController* controller, RaidManager* manager,
                                                 KeyValueView* view, const char* operation,
                                                 VdSelection* selection) {
    DebugScope scope("JqCliRootCp::selectVds");
    // Cleared first, so a caller that gets kVdListReplied finds null and not an old pointer.
    selection->vds = nullptr;
    if (validateVDorEPDList(controller, view, operation, &selection->isVd, &selection->isAll) == -1)
        return kVdListReplied;
    // validateVDorEPDList does not hand out the list it read, so it is fetched again. No reply is
    // made when this fails, which is why the result differs from kVdListReplied: the caller has to
    // answer.
    if (manager->getVdList(&selection->vds) != 0 || !selection->vds)
        return kVdListUnreadable;
    return kVdListReady;
}

// Checks that the drive is of the kind the user asked for: 0 if so, else -1 with a row unless
// quiet is set. A null drive counts as not being an EPD, so it passes for a VD request and fails
// for an EPD or JBOD one.
int JqCliRootCp::validateIsVDorEPD(VirtualDisk* vd, uint8_t userAskedVd, const char* operation, uint8_t quiet,
                                   uint16_t number, uint8_t isEpd) {
    bool epd = vd && vd->isVolumeEPD() != 0;
    DebugScope scope("JqCliRootCp::validateIsVDorEPD", " ldNumber=%d isEPD=%d isUserReqisVD=%d", number, epd,
                     userAskedVd);
    if ((userAskedVd && !epd) || (!userAskedVd && epd))
        return 0;
    if (!quiet) {
        // An EPD can get here only when a VD was asked for, hence "Invalid VD number". In the
        // other case isEpd tells which of the two names the user typed.
        const char* text = epd ? "Invalid VD number" : (isEpd ? "Invalid EPD number" : "Invalid JBOD number");
        json::Object row;
        crtDtldStatusForLdOp(number, operation ? operation : "", static_cast<uint32_t>(-1), text, &row,
                             userAskedVd, isEpd);
        // crtDtldStatusForLdOp has only filled the row, so it must be inserted here to show up in
        // the reply.
        detailedStatus->Insert(row);
    }
    return -1;
}
