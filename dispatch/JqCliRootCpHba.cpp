// The object-list operations of the root processor for host bus adapters: the
// expansion of a drive selection into the device ids of the adapter's drives,
// from the HBA library's drive and enclosure lists.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/ITUtils.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

// Turns the enclosure and slot selection of a command into the device ids of a host bus adapter's
// drives. The drive and enclosure lists are read from the library, the drives are copied into a
// sorted table held in hbaDriveTable, and the selection then takes one of three paths: directly
// attached drives, every enclosure, or the enclosures named. Matches go to the caller's list,
// while slots and enclosures that are not there become rows of the detailed status. The table must
// be built before drives are picked, and it is dropped again on return.
const uint32_t kEnclConfigSize = 2048;
// As an unsigned value this is 0xFFFFFFFF; crtDtldStatusForPdOp casts it back to a signed number,
// so the row shows ErrCd -1.
const uint32_t kFailure = static_cast<uint32_t>(-1);

// Appends the drives of the table that match: every one for sall, else those
// of the named slots, with a "Drive not found" row (named by pathOf) for each
// slot without one.
template <class Match, class Path>
void appendDrives(const std::vector<HbaDriveRecord>& table, Match matches, Path pathOf, bool allSlots,
                  KeyValueView& view, ArrayList<unsigned short>* deviceIds, JqCliRootCp* root) {
    // With sall nothing is reported when no record matches, so the caller has to notice the empty
    // result itself.
    if (allSlots) {
        for (const HbaDriveRecord& r : table) {
            if (matches(r))
                deviceIds->add(r.deviceId);
        }
        return;
    }
    // Slots are taken in command-line order, and a slot named twice is looked up and added twice.
    const int slotCount = view.count(TOKEN_OBJ_SLOT);
    for (int n = 0; n < slotCount; ++n) {
        int slot = view.intValue(TOKEN_OBJ_SLOT, static_cast<uint32_t>(n));
        bool matched = false;
        // The scan does not stop at the first match: two records with the same enclosure and slot
        // both give their device id.
        for (const HbaDriveRecord& r : table) {
            if (matches(r) && r.slot == static_cast<uint8_t>(slot)) {
                deviceIds->add(r.deviceId);
                matched = true;
            }
        }
        if (!matched) {
            char path[64];
            pathOf(path, sizeof(path), slot);
            root->crtDtldStatusForPdOp(path, "Drive not found", kFailure);
        }
    }
}

// The drives of enclosure e. An enclosure's own device id is never taken for a drive.
void appendEnclosureDrives(const std::vector<HbaDriveRecord>& table, uint16_t e, bool allSlots,
                           KeyValueView& view, uint8_t ctrl, ArrayList<unsigned short>* deviceIds,
                           JqCliRootCp* root) {
    appendDrives(
        table,
        [e](const HbaDriveRecord& r) {
            // For e = 8, a record with enclosure 8 and device id 8 is the enclosure itself and is
            // passed over, while enclosure 8 with device id 12 is a drive.
            return r.deviceId != HX_NO_DEVICE && r.deviceId != e && r.enclDeviceId == e;
        },
        [ctrl, e](char* path, size_t size, int slot) { snprintf(path, size, "/c%d/e%d/s%d", ctrl, e, slot); },
        allSlots, view, deviceIds, root);
}

// The directly attached drives.
void appendDirectDrives(const std::vector<HbaDriveRecord>& table, bool allSlots, KeyValueView& view,
                        uint8_t ctrl, ArrayList<unsigned short>* deviceIds, JqCliRootCp* root) {
    appendDrives(
        table,
        [](const HbaDriveRecord& r) {
            return r.deviceId != HX_NO_DEVICE && r.enclDeviceId == HX_NO_ENCLOSURE;
        },
        [ctrl](char* path, size_t size, int slot) { snprintf(path, size, "/c%d/s%d", ctrl, slot); }, allSlots,
        view, deviceIds, root);
}
} // namespace

// The old table is deleted first, so a null list or a failed allocation leaves the member null.
// Callers must test the pointer before using it.
void JqCliRootCp::buildQvPdTable(HX_PD_LIST* list) {
    delete hbaDriveTable;
    hbaDriveTable = nullptr;
    if (!list)
        return;
    // The count comes from the library, so it is capped at the capacity of the entry array before
    // it serves as a loop bound.
    uint32_t count = std::min<uint32_t>(list->count, HX_PD_LIST_MAX_ENTRIES);
    hbaDriveTable = new (std::nothrow) std::vector<HbaDriveRecord>();
    if (!hbaDriveTable)
        return;
    hbaDriveTable->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const HX_PD_ENTRY& entry = list->addr[i];
        HbaDriveRecord record = {};
        record.enclDeviceId = entry.enclDeviceId;
        record.slot = entry.slotNumber;
        record.deviceId = entry.deviceId;
        // Only the first SAS address is kept, split into two halves: 0x1122334455667788 gives low
        // 0x55667788 and high 0x11223344.
        uint64_t sas = entry.sasAddr[0];
        record.sasAddrLow = static_cast<uint32_t>(sas);
        record.sasAddrHigh = static_cast<uint32_t>(sas >> 32);
        record.enclDeviceIdCopy = entry.enclDeviceId;
        hbaDriveTable->push_back(record);
    }
    // Records of the same enclosure and slot keep the library's order. Directly attached drives
    // carry 0xFFFF and so come last: (0xFFFF,0), (8,3), (8,1) becomes (8,1), (8,3), (0xFFFF,0).
    std::stable_sort(hbaDriveTable->begin(), hbaDriveTable->end(),
                     [](const HbaDriveRecord& a, const HbaDriveRecord& b) {
                         if (a.enclDeviceId != b.enclDeviceId)
                             return a.enclDeviceId < b.enclDeviceId;
                         return a.slot < b.slot;
                     });
}

// Serves as a test for existence: the page is read into a scratch buffer and thrown away, and only
// the status of the read goes back to the caller.
uint32_t JqCliRootCp::GetEnclConfigInfo(uint32_t libraryType, uint16_t enclosureId,
                                        uint32_t libraryControllerId) {
    DebugScope scope("JqCliRootCp::GetEnclConfigInfo", " ctrlType=%d, ctrlId=%d enclID=%d", libraryType,
                     libraryControllerId, enclosureId);
    uint8_t* page = new (std::nothrow) uint8_t[kEnclConfigSize]();
    if (!page)
        return kFailure;
    // A missing provider answers ITUtils::kNoRequest, a failure status.
    uint32_t status = static_cast<uint32_t>(
        ITUtils::sendLibCommand(static_cast<uint8_t>(libraryType), QV_ENCL_CMD_TYPE, QV_GET_ENCL_CONFIG,
                                libraryControllerId, enclosureId, page, kEnclConfigSize));
    delete[] page;
    return status;
}

namespace {
// The adapter's drive and enclosure lists, released together.
struct HbaLists {
    std::unique_ptr<HX_PD_LIST> drives;
    std::unique_ptr<HX_ENCL_LIST> enclosures;
    uint32_t enclCount = 0;

    // 0, or the status of the read that failed (-1: none could be had or no drive).
    int read(uint8_t type, uint32_t libCtrlId) {
        drives.reset(new (std::nothrow) HX_PD_LIST());
        if (!drives)
            return -1;
        int status = ITUtils::GetPdList(type, libCtrlId, drives.get());
        debugLog(4, "JqCliRootCp::qvExtractDriveList GetPdList return with %d", status);
        if (status != 0)
            return status;
        // A read that succeeds but lists no drive ends with -1 as well, before any row or reply
        // has been made.
        if (drives->count == 0)
            return -1;
        enclosures.reset(new (std::nothrow) HX_ENCL_LIST());
        if (!enclosures)
            return -1;
        status = ITUtils::GetEnclListFunc(type, enclosures.get(), libCtrlId);
        if (status != 0)
            return status;
        // Zero enclosures is no error at this point, since directly attached drives need none; the
        // path for all enclosures checks it.
        enclCount = std::min<uint32_t>(enclosures->count, HX_ENCL_LIST_MAX_ENTRIES);
        return 0;
    }
};
} // namespace

// Device ids are appended to deviceIds, which the caller owns and should pass in empty, because
// the checks for "no drive" look at its total count. A result of -1 can come with a reply already
// made through handleOuput, or without one when an argument is missing or the lists could not be
// had.
int JqCliRootCp::qvExtractDriveList(CpController* controller, CmdObject* command,
                                    ArrayList<unsigned short>* deviceIds) {
    DebugScope scope("JqCliRootCp::qvExtractDriveList");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    ControllerId* id = ctrl ? ctrl->getControllerId() : nullptr;
    if (!id || !command || !deviceIds)
        return -1;
    const uint8_t type = static_cast<uint8_t>(id->getType() & 0xFF);
    const uint32_t libCtrlId = libraryCtrlId(id);
    const uint8_t number = id->getIndex();

    HbaLists lists;
    int status = lists.read(type, libCtrlId);
    if (status != 0)
        return status;
    KeyValueView view(command->getKeyValueList());
    // Only the first slot value is tested for "all".
    const bool allSlots = view.intValue(TOKEN_OBJ_SLOT, 0) == TOKEN_OBJ_ALL;
    // The first enclosure value alone chooses the path; further values are read only in the loop
    // over named enclosures.
    const uint16_t enclValue = static_cast<uint16_t>(view.intValue(TOKEN_OBJ_ENCLOSURE, 0));
    const bool allEnclosures = enclValue == TOKEN_OBJ_ALL;

    // The sorted drive table lives for this expansion only.
    buildQvPdTable(lists.drives.get());
    // The guard holds a reference to the member pointer itself, so each return below both frees
    // the table and resets hbaDriveTable to null. Without the reset, the next buildQvPdTable or
    // the destructor would delete it a second time.
    struct TableRelease {
        std::vector<HbaDriveRecord>*& table;
        ~TableRelease() {
            delete table;
            table = nullptr;
        }
    } release{hbaDriveTable};
    if (!hbaDriveTable)
        return -1;
    const std::vector<HbaDriveRecord>& table = *hbaDriveTable;
    debugLog(4, "JqCliRootCp::qvExtractDriveList processing for enclValue=%d, allEnclosures=%d, allSlots=%d",
             enclValue, allEnclosures, allSlots);
    char path[64];

    if (enclValue == kDirectAttached) {
        appendDirectDrives(table, allSlots, view, number, deviceIds, this);
        if (deviceIds->getCount() != 0)
            return 0;
        // Named slots that were not found already have a row each, so the summary row is added for
        // sall only. It has to go in before handleOuput prints the reply.
        if (allSlots) {
            snprintf(path, sizeof(path), "/c%d/sall", number);
            crtDtldStatusForPdOp(path, "Drives not found", kFailure);
        }
        handleOuput(1, "No drive found!");
        return -1;
    }

    if (allEnclosures) {
        if (lists.enclCount == 0) {
            handleOuput(1, "No Enclosure found.");
            return -1;
        }
        // These ids come from the adapter's own enclosure list, so no configuration page is asked
        // for. Named slots are looked up in each enclosure: if slot 3 is filled in one of two
        // enclosures, the result is one drive and one "Drive not found" row.
        for (uint32_t k = 0; k < lists.enclCount; ++k)
            appendEnclosureDrives(table, lists.enclosures->encl[k].deviceId, allSlots, view, number,
                                  deviceIds, this);
        return 0;
    }

    // Named enclosures: each one is asked for its configuration page to know
    // whether it exists. Whether anything was found is judged after all of
    // them, so that an empty enclosure named first does not hide the drives
    // of the enclosures named after it.
    const int enclOptions = view.count(TOKEN_OBJ_ENCLOSURE);
    // Records that an enclosure exists, not that it gave a drive; the drives are counted after the
    // loop.
    bool anyFound = false;
    for (int n = 0; n < enclOptions; ++n) {
        uint16_t e = static_cast<uint16_t>(view.intValue(TOKEN_OBJ_ENCLOSURE, static_cast<uint32_t>(n)));
        status = static_cast<int>(GetEnclConfigInfo(type, e, libCtrlId));
        enclosureNotFound = 0;
        if (status == 0) {
            anyFound = true;
            appendEnclosureDrives(table, e, allSlots, view, number, deviceIds, this);
            continue;
        }
        enclosureNotFound = 1;
        char text[64];
        snprintf(text, sizeof(text), "Enclosure %d not found", e);
        // A missing enclosure gets one row, whatever the number of slots named. With slots 1 and 2
        // asked of enclosure 5 on controller 0, the path is /c0/e5/s1.
        if (allSlots)
            snprintf(path, sizeof(path), "/c%d/e%d/sall", number, e);
        else
            snprintf(path, sizeof(path), "/c%d/e%d/s%d", number, e, view.intValue(TOKEN_OBJ_SLOT, 0));
        crtDtldStatusForPdOp(path, text, kFailure);
    }
    // If none of the named enclosures exists, their rows already tell the story, and the failing
    // status of the last one is returned instead of this reply.
    if (anyFound && deviceIds->getCount() == 0) {
        if (allSlots) {
            snprintf(path, sizeof(path), "/c%d/sALL", number);
            crtDtldStatusForPdOp(path, "Drives not found", kFailure);
        }
        handleOuput(1, "No drive found!");
        return -1;
    }
    return status;
}
