/*
 * Answers questions about one controller from a cached snapshot of its adapter, drives and
 * configuration, and forwards the remaining operations to the owned data object. refresh() drops
 * the old snapshot and loads a new one through reload(). While rmCfg is set, the drive list
 * getters hand out snapshot lists; before that they read through data and park the result in reads
 * or driveReads, where it lives until the next refresh or the destructor. The checks for new
 * virtual drives, copy back and span lists combine these lists with values asked from the drives
 * and arrays.
 */
#include "model/SnapShotRaidManager.h"

#include <new>
#include <unordered_set>

#include "base/ControllerCodes.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/DriveMixMatrix.h"
#include "model/PhysicalDevice.h"
#include "model/RmCfg.h"
#include "model/Spare.h"
#include "model/VirtualDisk.h"
#include "transport/ControllerMgmt.h"

namespace {

const int32_t kFailure = -1;

// Firmware drive states used by the checks.
enum : uint16_t {
    kStateUnconfiguredGood = 0,
    kStateUnconfiguredBad = 1,
    kStateHotSpare = 2,
    kStateFailed = 17,
    kStateRebuild = 20,
    kStateOnline = 24,
};

// Comparator for PdList::sort(), ascending by coerced size. The arguments point at list slots,
// hence the double pointer. A null drive counts as size 0 and sorts to the front. The sizes are
// compared rather than subtracted because a 64-bit difference does not fit the int result.
int compareCoercedSize(const void* first, const void* second) {
    PhysicalDevice* a = *static_cast<PhysicalDevice* const*>(first);
    PhysicalDevice* b = *static_cast<PhysicalDevice* const*>(second);
    uint64_t sizeA = 0;
    uint64_t sizeB = 0;
    if (a)
        a->getCoercedSize(&sizeA);
    if (b)
        b->getCoercedSize(&sizeB);
    if (sizeA < sizeB)
        return -1;
    return sizeA > sizeB ? 1 : 0;
}

// Copies pointers only, so the drives end up in both lists and change no owner. A null list on
// either side is ignored, which lets reload() go on after a failed allocation of allDrives.
void appendAll(PdList* to, PdList* from) {
    if (!to || !from)
        return;
    for (uint16_t i = 0; i < from->getCount(); ++i)
        to->add(from->get(i));
}

// The device ids of a list's drives (those whose id can be read).
std::unordered_set<uint16_t> deviceIds(PdList* list) {
    std::unordered_set<uint16_t> ids;
    // The null test sits in the loop condition, so a missing list gives an empty set, and
    // appendOthers() then skips nothing.
    for (uint16_t i = 0; list && i < list->getCount(); ++i) {
        uint16_t id = 0;
        if (list->get(i) && list->get(i)->getDeviceId(&id) == 0)
            ids.insert(id);
    }
    return ids;
}

// Appends the drives of from whose device id is not among skip.
void appendOthers(PdList* to, PdList* from, const std::unordered_set<uint16_t>& skip) {
    if (!to || !from)
        return;
    for (uint16_t i = 0; i < from->getCount(); ++i) {
        uint16_t id = 0;
        PhysicalDevice* drive = from->get(i);
        // A drive is left out only when its id can be read and is in the set. With skip holding 5,
        // drives 4, 5 and 6 become 4 and 6. Null entries and drives with an unreadable id are
        // appended, so code that walks the result has to expect both.
        if (!skip.empty() && drive && drive->getDeviceId(&id) == 0 && skip.count(id))
            continue;
        to->add(drive);
    }
}

// A drive counts as present only if the query succeeds and reports 0; a null drive or a failed
// query counts as missing.
bool isPresent(PhysicalDevice* drive) {
    uint8_t missing = 1;
    return drive && drive->isPdMissing(&missing) == 0 && missing == 0;
}

// Whether the drive is the drive of one of the spares.
bool isSpareDrive(ArrayList<Spare*>* spares, PhysicalDevice* drive) {
    // Compares object pointers, not device ids, so the drive must be the same object that the
    // spare refers to. A second object describing the same physical drive would not be found.
    if (!spares)
        return false;
    for (uint16_t i = 0; i < spares->getCount(); ++i) {
        PhysicalDevice* spareDrive = nullptr;
        Spare* spare = spares->get(i);
        if (spare && spare->getPd(&spareDrive) == 0 && spareDrive == drive)
            return true;
    }
    return false;
}

// Deletes a drive list, and its drives too when they are the list's own.
void deleteList(PdList* list, bool withDrives) {
    // With withDrives false only the list goes, because its drives belong to someone else. A null
    // list is harmless in either mode.
    for (uint16_t i = 0; withDrives && list && i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
}

// getFreeSpaceList() hands over a list together with its segments, and the checks below return
// both through this helper. Null is accepted, so it can also be called after a failed read.
void deleteSegments(SpaceList* list) {
    if (!list)
        return;
    for (uint16_t i = 0; i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
}

} // namespace

// A foreignCount of -1 means not asked yet. The snapshot pointers start null, and a null rmCfg is
// what the getters take as the sign that no snapshot is loaded.
SnapShotRaidManager::SnapShotRaidManager(RmData* data, Controller* controller)
    : RaidManager(data, controller), mixMatrix(nullptr), adapter(nullptr), allDrives(nullptr), rmCfg(nullptr),
      uncfgDrives(nullptr), systemDrives(nullptr), foreignCount(-1) {}

// The base destructor runs after this one and deletes data, so the objects obtained through data
// are released while it still exists.
SnapShotRaidManager::~SnapShotRaidManager() {
    dropReads();
    dropSnapshot();
}

// The three drive lists are deleted without their drives, while rmCfg takes its drive groups,
// arrays and virtual drives with it. Each pointer is set to null because reload() can stop
// halfway, and the getters would otherwise hand out freed memory.
void SnapShotRaidManager::dropSnapshot() {
    delete allDrives;
    allDrives = nullptr;
    delete uncfgDrives;
    uncfgDrives = nullptr;
    delete systemDrives;
    systemDrives = nullptr;
    delete rmCfg;
    rmCfg = nullptr;
    delete adapter;
    adapter = nullptr;
}

void SnapShotRaidManager::dropReads() {
    // Runs from the last entry to the first, so a removal never shifts an entry still to be
    // visited: with three lists the indexes are 2, 1, 0. Counting i down to 1 and using i - 1
    // avoids an unsigned index that could not fall below zero.
    for (uint16_t i = reads.getCount(); i > 0; --i) {
        deleteList(reads.get(static_cast<uint16_t>(i - 1)), false);
        reads.removeAt(static_cast<uint16_t>(i - 1));
    }
    for (uint16_t i = driveReads.getCount(); i > 0; --i) {
        deleteList(driveReads.get(static_cast<uint16_t>(i - 1)), true);
        driveReads.removeAt(static_cast<uint16_t>(i - 1));
    }
}

// Parks a list that was read without a snapshot, so that the caller need not free it. The callers
// put the read itself into the status argument; it has therefore finished, and filled *list,
// before this body runs. A failed read or a null list is passed back with nothing to keep.
int32_t SnapShotRaidManager::keepRead(int32_t status, PdList** list, bool withDrives) {
    if (status != 0 || !*list)
        return status;
    ArrayList<PdList*>& kept = withDrives ? driveReads : reads;
    const uint16_t before = kept.getCount();
    kept.add(*list);
    // An unchanged count is how a failed add shows. The list would then have no owner, so it is
    // deleted, the caller's pointer is cleared and the call fails.
    if (kept.getCount() == before) {
        deleteList(*list, withDrives);
        *list = nullptr;
        return kFailure;
    }
    return 0;
}

// The parked lists are dropped here and not in reload(), because getters also call reload() on
// demand. A list handed out earlier thus survives such a load and ends only with an explicit
// refresh.
int32_t SnapShotRaidManager::refresh() {
    dropReads();
    return reload();
}

// Rebuilds the snapshot in a fixed order: adapter, unconfigured drives, system drives,
// configuration, mix flags. Without an adapter it stops at once and leaves the rest null. A
// failure to read the unconfigured drives or the configuration is returned, but only after the mix
// flags have been set.
int32_t SnapShotRaidManager::reload() {
    dropSnapshot();
    data->initialize();
    int32_t status = data->createAdapter(&adapter);
    if (status != 0)
        return status;

    status = data->getUncfgPdList(&uncfgDrives);
    if (status == 0) {
        allDrives = new (std::nothrow) PdList(4);
        appendAll(allDrives, uncfgDrives);
        // A failed read of the system drives is tolerated: status is not touched, and allDrives
        // simply lacks them.
        if (data->getSystemPdList(&systemDrives) == 0)
            appendAll(allDrives, systemDrives);
        status = data->getRmCfg(&rmCfg);
        if (status == 0 && rmCfg && rmCfg->getArrayList()) {
            // An array whose drive list cannot be read (a missing array) only
            // contributes nothing: the configuration still loads.
            // A JBOD is a system drive and the member of its own volume's
            // array: it is listed once, as the system drive.
            std::unordered_set<uint16_t> system = deviceIds(systemDrives);
            ArrayList<Array*>* arrays = rmCfg->getArrayList();
            for (uint16_t i = 0; i < arrays->getCount(); ++i) {
                ArrayList<PhysicalDevice*>* drives = nullptr;
                Array* array = arrays->get(i);
                if (array && array->getPdList(&drives) == 0)
                    appendOthers(allDrives, drives, system);
            }
        }
        // The helpers above ignore a null allDrives, so its failed allocation is reported here,
        // unless an earlier error is already being returned.
        if (!allDrives && status == 0)
            status = kFailure;
    }

    mixMatrix = DriveMixMatrix::getInstance();
    // The mix rules need only the adapter, so they are set even when the drive lists or the
    // configuration failed to load. A rule that cannot be read counts as 0.
    if (adapter && mixMatrix) {
        uint8_t hddSsd = 0;
        uint8_t ssdMix = 0;
        uint8_t mix = 0;
        if (adapter->isAllowHDDSSDMix(&hddSsd) != 0)
            hddSsd = 0;
        if (adapter->isAllowMixInLd(&mix) != 0)
            mix = 0;
        if (adapter->isAllowSSDMixInLd(&ssdMix) != 0)
            ssdMix = 0;
        // The argument order differs from the order of the queries above: the SSD mix flag comes
        // before the general one.
        mixMatrix->setFlags(hddSsd, ssdMix, mix);
    }
    return status;
}

// Looks for the drive in the snapshot by enclosure and slot and asks data when there is no match,
// no snapshot or no slot. Only device types 0 and 1 can match; a drive with another or an
// unreadable type is passed over.
PhysicalDevice* SnapShotRaidManager::getPd(EnclSlotId* slot) {
    if (allDrives && slot) {
        for (uint16_t i = 0; i < allDrives->getCount(); ++i) {
            PhysicalDevice* drive = allDrives->get(i);
            if (!drive)
                continue;
            uint8_t deviceType = 0xFF;
            if (drive->getDeviceType(&deviceType) != 0 || (deviceType != 0 && deviceType != 1))
                continue;
            uint16_t enclosure = 0;
            uint8_t slotNumber = 0;
            // An unreadable address ends the snapshot search altogether and leaves the answer to
            // data, unlike an unreadable type, which skips one drive.
            if (drive->getEnclDeviceId(&enclosure) != 0 || drive->getSlotNumber(&slotNumber) != 0)
                break;
            if (enclosure == slot->getEnclId() && slotNumber == slot->getSlot())
                return drive;
        }
    }
    return data->getPd(slot);
}

// Same scheme as the lookup by slot, but by device id and without a filter on the device type. An
// unreadable id ends the search and hands the question to data.
PhysicalDevice* SnapShotRaidManager::getPd(uint16_t deviceId) {
    if (allDrives) {
        for (uint16_t i = 0; i < allDrives->getCount(); ++i) {
            PhysicalDevice* drive = allDrives->get(i);
            if (!drive)
                continue;
            uint16_t id = 0;
            if (drive->getDeviceId(&id) != 0)
                break;
            if (id == deviceId)
                return drive;
        }
    }
    return data->getPd(deviceId);
}

// Finds the one enclosure id that can stand for the whole controller. Returns 0 with the id, 1
// when there are several enclosures, 2 when a drive is attached directly beside the one enclosure,
// and -1 on failure. With no enclosure at all the answer is kDirectAttached and 0.
int32_t SnapShotRaidManager::getSingleEnclId(uint16_t* enclosureId) {
    uint32_t count = 0;
    if (data->getEnclCount(&count) != 0)
        return kFailure;
    if (count == 0) {
        *enclosureId = kDirectAttached;
        return 0;
    }
    if (count > 1)
        return 1;
    // The status of the load is ignored: if it leaves no drives, the enclosure at index 0 is asked
    // for its id below.
    if (!rmCfg)
        reload();
    if (allDrives && allDrives->getCount() > 0) {
        for (uint16_t i = 0; i < allDrives->getCount(); ++i) {
            PhysicalDevice* drive = allDrives->get(i);
            uint16_t enclosure = 0;
            if (!drive || drive->getEnclDeviceId(&enclosure) != 0)
                continue;
            // One directly attached drive is enough to make a single id ambiguous. The output may
            // already hold the id of an earlier drive by then, so it counts only when the result
            // is 0.
            if (enclosure == kDirectAttached)
                return 2;
            *enclosureId = enclosure;
        }
        return 0;
    }
    return data->getEnclDevId(0, enclosureId) == 0 ? 0 : kFailure;
}

// The configuration is read on first demand and cached. It remains the manager's, so the caller
// must not delete it nor use it after the next refresh.
int32_t SnapShotRaidManager::getRmCfg(RmCfg** cfg) {
    if (!rmCfg) {
        int32_t status = data->getRmCfg(&rmCfg);
        if (status != 0)
            return status;
    }
    *cfg = rmCfg;
    return 0;
}

// Reads the adapter on its own if needed, so checkForeignGuard() and readVdLimits() work without a
// loaded snapshot. A failed read is returned unchanged and tried again on the next call.
int32_t SnapShotRaidManager::getAdapter(Adapter** out) {
    if (!adapter) {
        int32_t status = data->createAdapter(&adapter);
        if (status != 0)
            return status;
    }
    *out = adapter;
    return 0;
}

// Unlike the getters for virtual drives, arrays and spares, this one loads the snapshot when it is
// missing. Whether rmCfg exists afterwards decides the result, not the status of the load.
int32_t SnapShotRaidManager::getDiskGroupList(ArrayList<DiskGroup*>** list) {
    if (!rmCfg)
        reload();
    if (!rmCfg)
        return kFailure;
    *list = rmCfg->getDiskGroupList();
    return 0;
}

// Prefers the cached object so that pointers held elsewhere stay the same, and has data fill it
// again. Virtual drives are matched by target id alone.
int32_t SnapShotRaidManager::getVd(VdId* id, VirtualDisk** vd) {
    ArrayList<VirtualDisk*>* vds = rmCfg ? rmCfg->getVdList() : nullptr;
    if (id && vds) {
        for (uint16_t i = 0; i < vds->getCount(); ++i) {
            VirtualDisk* candidate = vds->get(i);
            VdId* candidateId = candidate ? dynamic_cast<VdId*>(candidate->getId()) : nullptr;
            // An entry without a VdId ends the cached search, and the virtual drive is then read
            // as a new object.
            if (!candidateId)
                break;
            if (candidateId->getTargetId() == id->getTargetId()) {
                // The cached object is handed out even when this read fails, so the caller has to
                // look at the status before relying on its values.
                int32_t status = data->getVd(id, candidate, 1);
                *vd = candidate;
                return status;
            }
        }
    }
    VirtualDisk* created = nullptr;
    // On this path a failure of data is reduced to -1, and *vd is not written.
    if (data->getVd(id, &created) != 0)
        return kFailure;
    *vd = created;
    return 0;
}

int32_t SnapShotRaidManager::deleteVd(VdId* id, uint8_t sscd, uint8_t force, uint8_t discardCache) {
    int32_t status = data->deleteVd(id, sscd, force, discardCache);
    // The model is told only after the deletion succeeded. RmCfg::deleteVd() changes nothing, so
    // the cached lists still show the virtual drive until refresh().
    if (status == 0 && rmCfg)
        rmCfg->deleteVd(id, sscd, force, discardCache);
    return status;
}

int32_t SnapShotRaidManager::getVdCount(uint8_t* count) {
    return data->getVdCount(count);
}

// Needs a loaded configuration and returns -1 otherwise, without trying to load one. The list is
// the snapshot's own and must not be deleted by the caller.
int32_t SnapShotRaidManager::getVdList(ArrayList<VirtualDisk*>** list) {
    if (!rmCfg)
        return kFailure;
    *list = rmCfg->getVdList();
    return 0;
}

int32_t SnapShotRaidManager::getArrayList(ArrayList<Array*>** list) {
    if (!rmCfg)
        return kFailure;
    *list = rmCfg->getArrayList();
    return 0;
}

// Success can come with a null list when the configuration has no spare list, so callers must test
// the pointer as well as the status.
int32_t SnapShotRaidManager::getSpareList(ArrayList<Spare*>** list) {
    if (!rmCfg)
        return kFailure;
    *list = rmCfg->getSpareList();
    return 0;
}

// With a snapshot this is allDrives: unconfigured drives, system drives and array members. Without
// one the list is read and parked together with its drives, because this read makes drives of its
// own that must be deleted with the list.
int32_t SnapShotRaidManager::getPdList(PdList** list) {
    if (rmCfg) {
        *list = allDrives;
        return 0;
    }
    return keepRead(data->getPdList(list), list, true);
}

int32_t SnapShotRaidManager::getUncfgPdList(PdList** list) {
    if (rmCfg) {
        *list = uncfgDrives;
        return 0;
    }
    // Parked without its drives: dropReads() deletes this list but not the drives it points to.
    return keepRead(data->getUncfgPdList(list), list, false);
}

int32_t SnapShotRaidManager::getSystemPdList(PdList** list) {
    if (rmCfg) {
        *list = systemDrives;
        return 0;
    }
    return keepRead(data->getSystemPdList(list), list, false);
}

// Builds a new list for the caller, who deletes the list but not the drives in it. When nothing
// qualifies the result is kNoDriveToList and *list is not written, so a successful call gives at
// least one drive.
int32_t SnapShotRaidManager::getConfigurablePdList(PdList** list, uint8_t sataOnly) {
    PdList* unconfigured = nullptr;
    int32_t status = getUncfgPdList(&unconfigured);
    if (status != 0)
        return status;
    PdList* configurable = new (std::nothrow) PdList(4);
    if (!configurable)
        return kFailure;
    for (uint16_t i = 0; unconfigured && i < unconfigured->getCount(); ++i) {
        PhysicalDevice* drive = unconfigured->get(i);
        // A null entry fails the whole request, whereas a drive that cannot say whether it is
        // configurable is merely left out.
        if (!drive) {
            delete configurable;
            return kFailure;
        }
        uint8_t isConfigurable = 0;
        if (drive->isConfigurable(&isConfigurable) != 0 || isConfigurable != 1)
            continue;
        // The filter keeps drives whose interface reads exactly 3; a failed read leaves the drive
        // out.
        if (sataOnly) {
            uint8_t interface = 0;
            if (drive->getDeviceInterface(&interface) != 0 || interface != 3)
                continue;
        }
        configurable->add(drive);
    }
    if (configurable->getCount() == 0) {
        delete configurable;
        return kNoDriveToList;
    }
    // Smallest first: coerced sizes 900, 300 and 600 come out as 300, 600, 900.
    configurable->sort(&compareCoercedSize);
    *list = configurable;
    return 0;
}

// Goes past both the snapshot and the parking, so the manager keeps no record of this list and
// will not free it.
int32_t SnapShotRaidManager::getPdListDirect(PdList** list) {
    return data->getPdList(list);
}

int32_t SnapShotRaidManager::getPdCount(uint16_t* count) {
    return data->getPdCount(count);
}

// Decides whether data can be copied between the two drives, in either direction. An online member
// needs a good unconfigured drive or a suitable hot spare as candidate; an unconfigured or spare
// member needs an online candidate. A plain no, and most unreadable values, give 0 with *possible
// at 0, so the caller must look at *possible and not just at the status.
int32_t SnapShotRaidManager::isCopyBackPossible(PhysicalDevice* member, PhysicalDevice* candidate,
                                                uint8_t* possible) {
    *possible = 0;
    if (!member || !candidate)
        return 0;
    Array* array = nullptr;
    ArrayList<PhysicalDevice*>* arrayDrives = nullptr;
    // The status is ignored because array stays null without a link, which the next test catches.
    // Both directions need the member to be linked to an array whose drives the candidate is
    // compatible with.
    member->getArray(&array);
    if (!array || array->getPdList(&arrayDrives) != 0 || !arrayDrives ||
        isPdCompatibleWithList(candidate, arrayDrives) != 1)
        return 0;
    uint16_t memberState = 0;
    uint16_t candidateState = 0;
    uint64_t memberSize = 0;
    uint64_t candidateSize = 0;
    if (member->getFwState(&memberState) != 0 || candidate->getFwState(&candidateState) != 0 ||
        member->getCoercedSize(&memberSize) != 0 || candidate->getCoercedSize(&candidateSize) != 0)
        return 0;

    if (memberState == kStateOnline) {
        if (candidateState == kStateUnconfiguredGood) {
            *possible = 1;
        } else if (candidateState == kStateHotSpare) {
            ArrayList<Spare*>* globalSpares = nullptr;
            // The controller-wide spares are tried first. A failure here, such as no loaded
            // configuration, is no error: the search goes on with the spares of the member's own
            // array.
            if (getSpareList(&globalSpares) == 0 && isSpareDrive(globalSpares, candidate)) {
                *possible = 1;
                return 0;
            }
            Array* memberArray = nullptr;
            uint32_t status = member->getArray(&memberArray);
            if (status != 0)
                return static_cast<int32_t>(status);
            if (!memberArray)
                return kFailure;
            ArrayList<Spare*>* dedicated = nullptr;
            memberArray->getSpareList(&dedicated);
            // A spare dedicated to a different array is in neither list, so *possible stays 0 for
            // it.
            if (isSpareDrive(dedicated, candidate))
                *possible = 1;
        }
        return 0;
    }
    if (memberState == kStateUnconfiguredGood || memberState == kStateHotSpare) {
        // In this direction the member receives the data, so it must be at least as large as the
        // candidate: 400 against 600 is refused, 600 against 600 goes on.
        if (memberSize < candidateSize)
            return 0;
        uint8_t allowed = 0;
        if (candidateState == kStateOnline && candidate->isCopyBackAllowedToStart(&allowed) == 0 &&
            allowed == 1)
            *possible = 1;
    }
    return 0;
}

int32_t SnapShotRaidManager::SpinUpPds(PdSpanLists* lists, uint32_t* sent, uint32_t* pending) {
    return data->SpinUpPds(lists, sent, pending);
}

int32_t SnapShotRaidManager::getEnclCount(uint32_t* count) {
    return data->getEnclCount(count);
}

int32_t SnapShotRaidManager::getEnclDevId(uint32_t index, uint16_t* deviceId) {
    return data->getEnclDevId(index, deviceId);
}

int32_t SnapShotRaidManager::getEnclConnId(uint16_t enclDeviceId, uint8_t* connectorId) {
    return data->getEnclConnId(enclDeviceId, connectorId);
}

// The cached snapshot is not touched. As with restoring a configuration or adding a virtual drive,
// the caller must run refresh() before the getters show the change.
int32_t SnapShotRaidManager::clearConfiguration(uint8_t force) {
    return data->clearConfiguration(force);
}

int32_t SnapShotRaidManager::saveConfiguration(const char* fileName) {
    return data->saveConfiguration(fileName);
}

int32_t SnapShotRaidManager::restoreConfiguration(const char* fileName) {
    return data->restoreConfiguration(fileName);
}

int32_t SnapShotRaidManager::addVd(AddVdRequest* request) {
    return data->addVd(request);
}

int32_t SnapShotRaidManager::CreateSvd(VirtualDisk* planned, PdSpanLists* spans, AddVdRequest* request) {
    return data->CreateSvd(planned, spans, request);
}

int32_t SnapShotRaidManager::getEmptyVd(VirtualDisk** vd, uint8_t setting1, uint8_t setting2,
                                        uint8_t setting3, uint8_t setting4, uint8_t setting5) {
    return data->getEmptyVd(vd, setting1, setting2, setting3, setting4, setting5);
}

// The value -1 serves both as the mark for unknown and as the local failure code, which is why
// such a failure is never cached. A cached answer returns without writing *status.
int32_t SnapShotRaidManager::getFrnCfgCount(uint8_t* status) {
    // Asked once per call while unknown; a failing scan is asked again next time.
    if (foreignCount == -1)
        foreignCount = data->getFrnCfgCount(status);
    return foreignCount;
}

// Index 255 is accepted only if the adapter reports the new foreign configuration interface; index
// 3, for example, passes on either kind. A failure to get the adapter or its answer also stops the
// caller.
int32_t SnapShotRaidManager::checkForeignGuard(uint8_t index) {
    Adapter* current = nullptr;
    int32_t status = getAdapter(&current);
    if (status != 0)
        return status;
    if (!current)
        return kFailure;
    uint8_t newApi = 0;
    status = static_cast<int32_t>(current->isNewFrnCfgAPISupported(&newApi));
    if (status != 0)
        return status;
    if (newApi != 1 && index == 255)
        return kFailure;
    return 0;
}

int32_t SnapShotRaidManager::getFrnRmCfg(RmCfg** cfg, uint8_t index, uint8_t preview) {
    // Only a preview value of exactly 1 goes through the guard; other values reach data without
    // asking the adapter.
    if (preview == 1) {
        int32_t status = checkForeignGuard(index);
        if (status != 0)
            return status;
    }
    return data->getFrnRmCfg(cfg, index, preview);
}

int32_t SnapShotRaidManager::importFrnCfg(uint8_t index) {
    int32_t status = checkForeignGuard(index);
    if (status != 0)
        return status;
    return data->importFrnCfg(index);
}

int32_t SnapShotRaidManager::clearFrnCfg(uint8_t index) {
    return data->clearFrnCfg(index);
}

int32_t SnapShotRaidManager::getOrphanPdList(PdList* list) {
    return data->getOrphanPdList(list);
}

// Reads the present and the greatest number of virtual drives for the two creation checks. The
// outputs are meaningful only on 0, since a failure may leave one of them unread.
int32_t SnapShotRaidManager::readVdLimits(uint8_t* count, uint8_t* maximum) {
    int32_t status = getVdCount(count);
    if (status != 0)
        return status;
    Adapter* current = nullptr;
    status = getAdapter(&current);
    if (status != 0)
        return status;
    if (!current)
        return kFailure;
    return static_cast<int32_t>(current->getMaxAllowedVd(maximum));
}

// Checks the cheap reasons for refusal first and lets data decide only when there is room for
// another virtual drive and at least one configurable drive. On an error status from a read,
// *allowed has not been set here.
int32_t SnapShotRaidManager::canCreateVdOnFreshPds(uint8_t* allowed, uint8_t* nonPiDrive) {
    *nonPiDrive = 0;
    uint8_t count = 0;
    uint8_t maximum = 0;
    int32_t status = readVdLimits(&count, &maximum);
    if (status != 0)
        return status;
    // The limit is inclusive: with a maximum of 64, the 64th virtual drive may be made, but a
    // count of 64 refuses the next.
    if (count >= maximum) {
        *allowed = 0;
        return kMaxVdsReached;
    }
    PdList* unconfigured = nullptr;
    status = getUncfgPdList(&unconfigured);
    if (status != 0)
        return status;
    for (uint16_t i = 0; unconfigured && i < unconfigured->getCount(); ++i) {
        PhysicalDevice* drive = unconfigured->get(i);
        if (!drive)
            continue;
        uint8_t configurable = 0;
        uint32_t driveStatus = drive->isConfigurable(&configurable);
        if (driveStatus != 0)
            return static_cast<int32_t>(driveStatus);
        uint16_t piEligible = 1;
        // The flag is raised before the configurable test, so unconfigurable drives count too. As
        // the loop ends at the first configurable drive, it speaks only for the drives up to and
        // including that one.
        if (drive->isPDPIEligibile(&piEligible) == 0 && piEligible == 0)
            *nonPiDrive = 1;
        if (configurable == 1)
            return data->canCreateVdOnFreshPds(allowed);
    }
    *allowed = 0;
    return kNoConfigurableDrive;
}

// Every array of the group must pass: no member rebuilding, at least one virtual drive, fewer than
// its maximum, and a free segment. The first array that fails ends the check, and data has the
// last word when none does.
int32_t SnapShotRaidManager::canCreateVdOnFreeSpace(DiskGroup* group, uint8_t* allowed) {
    uint8_t count = 0;
    uint8_t maximum = 0;
    int32_t status = readVdLimits(&count, &maximum);
    if (status != 0)
        return status;
    if (count >= maximum) {
        *allowed = 0;
        // Besides the result code, the reason is left with BrisError, the store from which
        // getLastError() takes its value.
        BrisError::setLastError(kMaxVdsLastError);
        return kMaxVdsReached;
    }
    if (!group)
        return kFailure;
    ArrayList<Array*>* arrays = nullptr;
    status = static_cast<int32_t>(group->getArrayList(&arrays));
    if (status != 0)
        return status;
    for (uint16_t i = 0; i < arrays->getCount(); ++i) {
        Array* array = arrays->get(i);
        if (!array)
            return kFailure;
        ArrayList<PhysicalDevice*>* drives = nullptr;
        if (array->getPdList(&drives) == 0) {
            for (uint16_t j = 0; j < drives->getCount(); ++j) {
                uint16_t state = 0;
                PhysicalDevice* drive = drives->get(j);
                // A rebuild in one array blocks the whole group. This return does not write
                // *allowed, so the result code has to be tested first.
                if (drive && drive->getFwState(&state) == 0 && state == kStateRebuild)
                    return kDriveRebuilding;
            }
        }
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (array->getVdList(&vds) != 0 || vds->getCount() == 0) {
            *allowed = 0;
            return kUnequalSpans;
        }
        uint8_t perArray = 0;
        status = static_cast<int32_t>(array->getMaxLdPerArray(&perArray));
        if (status != 0)
            return status;
        // With a limit of 16 per array, 15 virtual drives let the check go on and 16 refuse.
        if (vds->getCount() >= perArray) {
            *allowed = 0;
            BrisError::setLastError(kMaxVdsLastError);
            return kMaxVdsReached;
        }
        SpaceList* segments = nullptr;
        uint32_t spaceStatus = array->getFreeSpaceList(&segments);
        // This status must be tested before the general error test, or a full array would be
        // reported as a failed read instead of a refusal.
        if (spaceStatus == Array::kNoFreeSpace) {
            *allowed = 0;
            return kUnequalSpans;
        }
        if (spaceStatus != 0)
            return static_cast<int32_t>(spaceStatus);
        // The count is taken before the segments are freed, because it is the one thing still
        // needed from them.
        uint16_t segmentCount = segments ? segments->getCount() : 0;
        deleteSegments(segments);
        if (segmentCount == 0) {
            *allowed = 0;
            return kUnequalSpans;
        }
    }
    return data->canCreateVdOnFreeSpace(group, allowed);
}

// Both commit overloads leave the snapshot as it was; a new virtual drive appears in the lists
// only after refresh().
int32_t SnapShotRaidManager::commitConfig(UnCfgdVdOnFreshPd* plan) {
    return data->commitConfig(plan);
}

int32_t SnapShotRaidManager::commitConfig(UnCfgdVdOnFreeSpOnPd* plan) {
    return data->commitConfig(plan);
}

int32_t SnapShotRaidManager::isPdConfigurable(PhysicalDevice* drive, uint8_t* configurable) {
    if (!drive)
        return kFailure;
    return static_cast<int32_t>(drive->isConfigurable(configurable));
}

// Passes the drive through redundancy, configurability, compatibility and size in turn. An unmet
// condition returns 0 with *suitable at 0; a nonzero status means that a value could not be
// obtained.
int32_t SnapShotRaidManager::isPdSuitableForArray(PhysicalDevice* drive, Array* array, uint8_t* suitable) {
    *suitable = 0;
    if (!drive || !array)
        return kFailure;
    uint8_t redundant = 0;
    uint32_t status = array->isRedundant(&redundant);
    if (status != 0)
        return static_cast<int32_t>(status);
    if (redundant != 1)
        return 0;
    uint8_t configurable = 0;
    status = drive->isConfigurable(&configurable);
    if (status != 0)
        return static_cast<int32_t>(status);
    if (configurable != 1)
        return 0;
    ArrayList<PhysicalDevice*>* drives = nullptr;
    status = array->getPdList(&drives);
    if (status != 0)
        return static_cast<int32_t>(status);
    if (isPdCompatibleWithList(drive, drives) != 1)
        return 0;
    uint64_t driveSize = 0;
    uint64_t arraySize = 0;
    status = drive->getCoercedSize(&driveSize);
    // The array is asked only after the drive's size was read, so the single test below covers
    // both reads.
    if (status == 0)
        status = array->getSize(&arraySize);
    if (status != 0)
        return static_cast<int32_t>(status);
    // Equal size is enough: for an array size of 900, drives of 900 and 1000 are suitable and one
    // of 800 is not.
    if (driveSize >= arraySize)
        *suitable = 1;
    return 0;
}

// Follows the same steps for the drive behind a spare, but does not ask whether that drive is
// configurable.
int32_t SnapShotRaidManager::isSpareSuitableForArray(Spare* spare, Array* array, uint8_t* suitable) {
    *suitable = 0;
    if (!spare || !array)
        return kFailure;
    uint8_t redundant = 0;
    uint32_t status = array->isRedundant(&redundant);
    if (status != 0)
        return static_cast<int32_t>(status);
    if (redundant != 1)
        return 0;
    PhysicalDevice* drive = nullptr;
    status = spare->getPd(&drive);
    if (status != 0)
        return static_cast<int32_t>(status);
    ArrayList<PhysicalDevice*>* drives = nullptr;
    status = array->getPdList(&drives);
    if (status != 0)
        return static_cast<int32_t>(status);
    // A spare that yields no drive ends here as unsuitable, because the compatibility check
    // answers 0 for a null drive.
    if (isPdCompatibleWithList(drive, drives) != 1)
        return 0;
    uint64_t driveSize = 0;
    uint64_t arraySize = 0;
    status = drive->getCoercedSize(&driveSize);
    if (status == 0)
        status = array->getSize(&arraySize);
    if (status != 0)
        return static_cast<int32_t>(status);
    if (driveSize >= arraySize)
        *suitable = 1;
    return 0;
}

// Turns medium and interface into the index that the mix matrix expects. Only medium 0 is a hard
// disk and only interface 2 is SAS, so 0 with 2 gives kMixSasHdd. An unreadable medium counts as
// SSD and an unreadable interface as SATA. The drive must not be null; isDriveMixAllowed() checks
// that.
int32_t SnapShotRaidManager::driveMixKind(PhysicalDevice* drive) {
    uint8_t medium = 1;
    uint8_t interface = 0;
    bool ssd = drive->getPhyDeviceType(&medium) != 0 || medium != 0;
    bool sas = drive->getDeviceInterface(&interface) == 0 && interface == 2;
    if (ssd)
        return sas ? kMixSasSsd : kMixSataSsd;
    return sas ? kMixSasHdd : kMixSataHdd;
}

int32_t SnapShotRaidManager::isDriveMixAllowed(PhysicalDevice* first, PhysicalDevice* second) {
    if (!first || !second)
        return 0;
    // mixMatrix is first set by reload(), so a check made before a load fetches the shared matrix
    // itself, with the flags it has at that time.
    DriveMixMatrix* matrix = mixMatrix ? mixMatrix : DriveMixMatrix::getInstance();
    if (!matrix)
        return 0;
    return matrix->isAllowed(driveMixKind(first), driveMixKind(second));
}

// Answers 1 for compatible and 0 for everything else, unreadable values included, so callers
// compare with 1 and get no error status. The drive must share its block size, and an allowed mix,
// with each present drive; 512 beside 4096 is refused.
int32_t SnapShotRaidManager::isPdCompatibleWithList(PhysicalDevice* drive, PdList* list) {
    if (!drive || !list)
        return 0;
    uint16_t blockSize = 0;
    if (drive->getBlockSize(&blockSize) != 0)
        return 0;
    for (uint16_t i = 0; i < list->getCount(); ++i) {
        PhysicalDevice* other = list->get(i);
        // Missing members cannot be compared and do not count against the drive. An empty list, or
        // one with only missing members, therefore gives 1.
        if (!isPresent(other))
            continue;
        uint16_t otherBlockSize = 0;
        if (other->getBlockSize(&otherBlockSize) != 0 || otherBlockSize != blockSize)
            return 0;
        if (isDriveMixAllowed(drive, other) != 1)
            return 0;
    }
    return 1;
}

int32_t SnapShotRaidManager::getLockedForeignPDCount(uint16_t* count) {
    return data->getLockedForeignPDCount(count);
}

int32_t SnapShotRaidManager::getEKMLockedFrgPDCnt(uint16_t* count) {
    return data->getEKMLockedFrgPDCnt(count);
}

// Accepts either spans of configurable drives, giving a null *group, or spans that describe an
// existing drive group, giving that group. The first pass checks shape and drive states and
// settles which case applies; the second runs only for an existing group. *group is written on
// success alone.
int32_t SnapShotRaidManager::validatePdLists(PdSpanLists* spans, DiskGroup** group,
                                             uint8_t allowUnequalSpans) {
    if (!spans)
        return kNoSpanList;
    if (spans->getCount() == 0)
        return kEmptySpan;
    uint16_t firstCount = 0;
    int mode = -1; // 1 configurable (fresh drives), 0 configured
    for (uint16_t i = 0; i < spans->getCount(); ++i) {
        PdList* span = spans->get(i);
        if (!span)
            return kNoSpanList;
        // Together with the null test on drives below, this guarantees that get(0) is usable in
        // the second pass and in checkDiskGroup().
        if (span->getCount() == 0)
            return kEmptySpan;
        if (i == 0)
            firstCount = span->getCount();
        else if (span->getCount() != firstCount && allowUnequalSpans != 1)
            return kUnequalSpans;
        for (uint16_t j = 0; j < span->getCount(); ++j) {
            PhysicalDevice* drive = span->get(j);
            if (!drive)
                return kBadDriveState;
            uint8_t configurable = 0;
            drive->isConfigurable(&configurable);
            // The first drive of the first span sets the mode for the whole request, and a later
            // drive of the other kind gives kMixedDrives.
            if (mode < 0)
                mode = configurable == 1 ? 1 : 0;
            uint16_t state = 0;
            // Tested before the mode comparison, so a failed drive is reported as such even when
            // it would also break the mix.
            if (drive->getFwState(&state) != 0 || state == kStateUnconfiguredBad || state == kStateFailed)
                return kBadDriveState;
            if ((configurable == 1 ? 1 : 0) != mode)
                return kMixedDrives;
        }
    }
    if (mode == 1) {
        *group = nullptr;
        return 0;
    }

    // The spans describe an existing drive group: they must match its arrays.
    bool relaxed = false;
    Array* lastArray = nullptr;
    for (uint16_t i = 0; i < spans->getCount(); ++i) {
        PdList* span = spans->get(i);
        Array* array = nullptr;
        // Only the first drive names the array of its span; the comparison of addresses further
        // down proves that the others belong to it.
        span->get(0)->getArray(&array);
        if (!array)
            return kMixedDrives;
        lastArray = array;
        ArrayList<PhysicalDevice*>* arrayDrives = nullptr;
        if (array->getPdList(&arrayDrives) != 0)
            arrayDrives = nullptr;
        for (uint16_t j = 0; arrayDrives && j < arrayDrives->getCount(); ++j) {
            PhysicalDevice* drive = arrayDrives->get(j);
            uint16_t deviceId = 0xFFFF;
            if (drive && drive->getDeviceId(&deviceId) != 0)
                deviceId = 0xFFFF;
            // The value 0xFFFF marks a member that is null or whose id cannot be read, that is, a
            // gap in the array. Such a gap is looked at more closely below, while a readable
            // member needs nothing here.
            if (deviceId != 0xFFFF)
                continue;
            ArrayList<VirtualDisk*>* vds = nullptr;
            if (array->getVdList(&vds) != 0 || vds->getCount() == 0 || !vds->get(0))
                return kFailure;
            uint8_t state = 0;
            vds->get(0)->getState(&state);
            // A gap in an array whose first virtual drive is in a state other than 3 switches off
            // the member comparison. The flag is never reset, so the spans that follow are not
            // compared by address either.
            if (state != 3)
                relaxed = true;
        }
        if (relaxed)
            continue;
        // With equal counts, finding every array member in the span is enough; order plays no
        // part. Members 32:0 and 32:1 match a span given as 32:1, 32:0, but not one given as 32:0,
        // 32:2.
        if (!arrayDrives || arrayDrives->getCount() != span->getCount())
            return kSpansDoNotMatch;
        for (uint16_t j = 0; j < arrayDrives->getCount(); ++j) {
            PhysicalDevice* drive = arrayDrives->get(j);
            uint16_t enclosure = 0;
            uint8_t slot = 0;
            if (!drive || drive->getEnclDeviceId(&enclosure) != 0 || drive->getSlotNumber(&slot) != 0)
                return kSpansDoNotMatch;
            bool found = false;
            for (uint16_t k = 0; k < span->getCount() && !found; ++k) {
                PhysicalDevice* spanDrive = span->get(k);
                uint16_t spanEnclosure = 0;
                uint8_t spanSlot = 0;
                if (spanDrive && spanDrive->getEnclDeviceId(&spanEnclosure) == 0 &&
                    spanDrive->getSlotNumber(&spanSlot) == 0 && spanEnclosure == enclosure &&
                    spanSlot == slot)
                    found = true;
            }
            if (!found)
                return kSpansDoNotMatch;
        }
    }
    DiskGroup* existing = nullptr;
    // The group is taken from the last span alone. checkDiskGroup() then makes sure that the other
    // spans lie in the same group.
    if (!lastArray || lastArray->getDiskGroup(&existing) != 0 || !existing)
        return kNoDiskGroup;
    int32_t status = checkDiskGroup(existing, spans);
    if (status != 0)
        return status;
    *group = existing;
    return 0;
}

// Expects spans already checked by validatePdLists(), since it uses the first drive of each
// without a test. It first pairs the arrays with the spans and then compares the free space of the
// arrays.
int32_t SnapShotRaidManager::checkDiskGroup(DiskGroup* group, PdSpanLists* spans) {
    ArrayList<Array*>* arrays = nullptr;
    if (group->getArrayList(&arrays) != 0 || !arrays)
        return kNoArrays;
    // Equal counts make the search below a full pairing. If two spans named array A in a group of
    // A and B, B would find no span and the result would be kArraysDoNotCorrespond.
    if (arrays->getCount() != spans->getCount())
        return kArraysDoNotCorrespond;
    for (uint16_t i = 0; i < arrays->getCount(); ++i) {
        Array* array = arrays->get(i);
        if (!array)
            return kNoArrays;
        bool matched = false;
        for (uint16_t s = 0; s < spans->getCount() && !matched; ++s) {
            Array* spanArray = nullptr;
            spans->get(s)->get(0)->getArray(&spanArray);
            if (!spanArray)
                return kNoArrays;
            DiskGroup* spanGroup = nullptr;
            if (spanArray->getDiskGroup(&spanGroup) != 0 || !spanGroup)
                return kNoDiskGroup;
            if (spanGroup == group && spanArray == array)
                matched = true;
        }
        if (!matched)
            return kArraysDoNotCorrespond;
    }
    // A single array has nothing to be compared with, so it passes here without its free space
    // being read.
    if (arrays->getCount() < 2)
        return 0;

    // Every array of the group must offer the same free segments.
    SpaceList* firstSegments = nullptr;
    if (arrays->get(0)->getFreeSpaceList(&firstSegments) != 0 || !firstSegments ||
        firstSegments->getCount() == 0) {
        deleteSegments(firstSegments);
        return kFreeSpaceUnreadable;
    }
    int32_t result = 0;
    // The result is part of the loop condition, so the first difference stops the comparison while
    // control still reaches both cleanups.
    for (uint16_t i = 1; i < arrays->getCount() && result == 0; ++i) {
        SpaceList* segments = nullptr;
        if (arrays->get(i)->getFreeSpaceList(&segments) != 0 || !segments || segments->getCount() == 0) {
            result = kFreeSpaceUnreadable;
        } else if (segments->getCount() != firstSegments->getCount()) {
            result = kFreeSpaceDiffers;
        } else {
            for (uint16_t a = 0; a < firstSegments->getCount() && result == 0; ++a) {
                bool equal = false;
                // Segments are matched by value and not by position, so two arrays may list the
                // same segments in a different order.
                for (uint16_t b = 0; b < segments->getCount() && !equal; ++b)
                    equal = *firstSegments->get(a) == *segments->get(b);
                if (!equal)
                    result = kFreeSpaceDiffers;
            }
        }
        // Runs after each outcome, including a failed read that left the pointer null.
        deleteSegments(segments);
    }
    deleteSegments(firstSegments);
    return result;
}

uint32_t SnapShotRaidManager::getLastError() {
    uint32_t error = BrisError::takeLastError();
    // Lets a value through only if bits 16 to 23 hold 1 and the low 16 bits are not zero; the top
    // byte is not examined. So 0x00010005 is returned, while 0x00020005 and 0x00010000 become 0.
    if (error != 0 && ((error >> 16) & 0xFF) == 1 && (error & 0xFFFF) != 0)
        return error;
    return 0;
}

// The snapshot, view and target id requests from here on go straight to data and neither use nor
// change the cached snapshot.
int32_t SnapShotRaidManager::sendSnapshotDcmd(uint32_t mailboxWord0, void* buffer, uint32_t length) {
    return data->sendSnapshotDcmd(mailboxWord0, buffer, length);
}

int32_t SnapShotRaidManager::getSnapshotInfo(uint8_t targetId, void** info) {
    return data->getSnapshotInfo(targetId, info);
}

int32_t SnapShotRaidManager::getViewInfo(uint8_t targetId, void* buffer) {
    return data->getViewInfo(targetId, buffer);
}

int32_t SnapShotRaidManager::getViewList(void** list) {
    return data->getViewList(list);
}

int32_t SnapShotRaidManager::getPinnedTargetIdsList(void** list) {
    return data->getPinnedTargetIdsList(list);
}

int32_t SnapShotRaidManager::isTargetIdAlreadyUsed(uint8_t targetId, uint8_t reread) {
    return data->isTargetIdAlreadyUsed(targetId, reread);
}

int32_t SnapShotRaidManager::sortVdList(ArrayList<VirtualDisk*>* list) {
    return data->sortVdList(list);
}

// The address of the member is passed on, so a model stored there at once serves getRmCfg() and
// the getters for virtual drives, arrays and spares. The separate drive lists are not rebuilt by
// this call.
int32_t SnapShotRaidManager::createRmCfg(HX_CONFIG_DATA* config) {
    // The new model takes the cached place; the previous one is kept alive
    // because callers may still hold its lists and elements.
    return data->createRmCfg(config, &rmCfg);
}

int32_t SnapShotRaidManager::getPdListInLd(PdList* list, uint8_t targetId) {
    return data->getPdListInLd(list, targetId);
}

int32_t SnapShotRaidManager::getEnclPDInfo(uint16_t deviceId, uint8_t* info) {
    return data->getEnclPDInfo(deviceId, info);
}

int32_t SnapShotRaidManager::getEnclListInfo(void* buffer) {
    return data->getEnclListInfo(buffer);
}

int32_t SnapShotRaidManager::createAutoConfig(void* record, uint8_t mode, uint8_t security,
                                              uint8_t protection) {
    return data->createAutoConfig(record, mode, security, protection);
}

// Like the other commits, this leaves the cached lists unchanged until refresh().
int32_t SnapShotRaidManager::commitAutoConfig(void* record) {
    return data->commitAutoConfig(record);
}

// The answer is the return value itself, an unsigned byte, so it cannot carry the -1 that other
// forwards use for failure.
uint8_t SnapShotRaidManager::getControllerStatus() {
    return data->getControllerStatus();
}

int32_t SnapShotRaidManager::getXjVdCount(uint8_t* count) {
    return data->getXjVdCount(count);
}

int32_t SnapShotRaidManager::getCindrelState(uint8_t* state) {
    return data->getCindrelState(state);
}

int32_t SnapShotRaidManager::getSscdTargetIdsList(void** list, uint8_t selector) {
    return data->getSscdTargetIdsList(list, selector);
}

int32_t SnapShotRaidManager::setSscdTargetIdsList(uint8_t targetId, uint8_t add) {
    return data->setSscdTargetIdsList(targetId, add);
}

int32_t SnapShotRaidManager::getSSDCachingStatus(uint8_t targetId, uint8_t* cached) {
    return data->getSSDCachingStatus(targetId, cached);
}

int32_t SnapShotRaidManager::isAnyVDhasOS() {
    return data->isAnyVDhasOS();
}

int32_t SnapShotRaidManager::isVdOptimal(uint8_t* optimal) {
    return data->isVdOptimal(optimal);
}

int32_t SnapShotRaidManager::isPdOptimal(uint8_t* optimal) {
    return data->isPdOptimal(optimal);
}

int32_t SnapShotRaidManager::isEnclFaulty(uint8_t* faulty) {
    return data->isEnclFaulty(faulty);
}

int32_t SnapShotRaidManager::getNonOptVdCount(uint16_t* count) {
    return data->getNonOptVdCount(count);
}

int32_t SnapShotRaidManager::isDriveMissing(uint16_t arrayRef, uint8_t position) {
    return data->isDriveMissing(arrayRef, position);
}

int32_t SnapShotRaidManager::getHxCfgData(HX_CONFIG_DATA** config) {
    return data->getHxCfgData(config);
}

int32_t SnapShotRaidManager::getHxExtEnclList(void** list) {
    return data->getHxExtEnclList(list);
}

int32_t SnapShotRaidManager::getHxLDVFMapAffiliationList(void** list, uint8_t entryCount) {
    return data->getHxLDVFMapAffiliationList(list, entryCount);
}

int32_t SnapShotRaidManager::setHxLDVFMapAffiliationList(void** list) {
    return data->setHxLDVFMapAffiliationList(list);
}

int32_t SnapShotRaidManager::getLdVfMap(void** map, uint8_t targetId) {
    return data->getLdVfMap(map, targetId);
}

int32_t SnapShotRaidManager::setLdVfMap(void** map, uint8_t targetId, uint16_t value) {
    return data->setLdVfMap(map, targetId, value);
}

// Picks the snapshot drives whose enclosure id cannot be read and has data fill out with what it
// knows of them.
int32_t SnapShotRaidManager::getUnreadablePds(PdAddressList* out) {
    // The snapshot's drives: without a snapshot there is no list to compare.
    if (!out || !rmCfg)
        return kFailure;
    // A local list that borrows its drives: when it goes out of scope they stay with the snapshot.
    PdList unread(4);
    for (uint16_t i = 0; allDrives && i < allDrives->getCount(); ++i) {
        PhysicalDevice* drive = allDrives->get(i);
        uint16_t enclosure = 0;
        if (drive && drive->getEnclDeviceId(&enclosure) != 0)
            unread.add(drive);
    }
    // The call is made even if no unreadable drive was found, so the status and the contents of
    // out come from data in that case too.
    return data->getUnreadablePds(&unread, out);
}
