// RmDataQmx: lifecycle, element creation, drive lookups, drive lists and counts.
#include "firmware/config/RmDataQmx.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "firmware/FirmwareObjects.h"
#include "firmware/config/ConfigRecord.h"
#include "firmware/config/ElementData.h"
#include "firmware/config/ElementIds.h"
#include "firmware/config/QmxData.h"
#include "firmware/config/VdDataQmx.h"
#include "firmware/records/HxLists.h"
#include "firmware/records/HxPdInfo.h"
#include "model/Adapter.h"
#include "model/AdapterData.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PdData.h"
#include "model/PhysicalDevice.h"
#include "model/RaidFactories.h"
#include "model/Span.h"
#include "model/Spare.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"

// What searchPd has walked of the drive cache (see "Drive lookups").
struct DriveLookup {
    const ArrayList<PhysicalDevice*>* list = nullptr;
    uint16_t idWalked = 0;                       // drives [0, idWalked) are in byId
    uint16_t slotWalked = 0;                     // drives [0, slotWalked) are in bySlot, unread or not drives
    std::unordered_map<uint16_t, uint16_t> byId; // first position of a device id
    std::unordered_map<uint32_t, uint16_t> bySlot; // first position of an enclosure and slot
    std::vector<uint16_t> unread;                  // walked by slot, type not read; ascending

    // Positions only mean something for one list, so both counters, both maps and the unread
    // positions are dropped together whenever the list changes.
    void reset(const ArrayList<PhysicalDevice*>* drives) {
        list = drives;
        idWalked = slotWalked = 0;
        byId.clear();
        bySlot.clear();
        unread.clear();
    }
};

RmData* createRmDataQmx(Controller* controller) {
    DebugScope scope("createRmDataQmx");
    return RmDataQmx::create(controller);
}

// Returns null both when allocation fails and when the constructor got no QmxData instance, so the
// methods below use qmxData without testing it.
RmDataQmx* RmDataQmx::create(Controller* controller) {
    RmDataQmx* data = new (std::nothrow) RmDataQmx(controller);
    // The destructor tests qmxData itself, so deleting a half-made object here releases no
    // instance that was not obtained.
    if (data && !data->qmxData) {
        delete data;
        return nullptr;
    }
    return data;
}

RmDataQmx::RmDataQmx(Controller* controller)
    : RmData(controller), qmxData(QmxData::getInstance(controller)), pdListPtr_(nullptr), enclList(nullptr),
      spares(nullptr), lookup(nullptr) {}

RmDataQmx::~RmDataQmx() {
    DebugScope scope("RmDataQmx::~RmDataQmx", " pdListPtr_=%lx count=%d",
                     static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pdListPtr_)),
                     pdListPtr_ ? pdListPtr_->getCount() : 0);
    // Spares go first because they can point at drives that deleteDriveCache deletes, and the
    // lookup goes after the cache because deleteDriveCache still resets it.
    deleteSpares();
    deleteDriveCache();
    delete lookup;
    // The buffer is freed as an array of bytes, so whatever sets enclList must allocate it with
    // new uint8_t[].
    delete[] reinterpret_cast<uint8_t*>(enclList);
    if (qmxData)
        QmxData::releaseInstance(controller);
}

// Deletes the cached drives along with the list. Pointers returned earlier by getPd or searchPd,
// and the entries of lists from getUncfgPdList and getSystemPdList, are those same objects and
// dangle afterwards.
void RmDataQmx::deleteDriveCache() {
    unreadableLeftOut.clear();
    // The lookup is emptied even though syncedLookup compares list pointers: a later list could be
    // allocated at the same address and would then pass for the old one.
    if (lookup)
        lookup->reset(nullptr);
    if (!pdListPtr_)
        return;
    for (uint16_t i = 0; i < pdListPtr_->getCount(); ++i)
        delete pdListPtr_->get(i);
    delete pdListPtr_;
    pdListPtr_ = nullptr;
}

void RmDataQmx::deleteSpares() {
    if (!spares)
        return;
    for (uint16_t i = 0; i < spares->getCount(); ++i) {
        Spare* spare = spares->get(i);
        // The link to the drive is cut before the spare is deleted; drives in the cache are
        // deleted by deleteDriveCache.
        if (spare)
            spare->setPd(nullptr);
        delete spare;
    }
    delete spares;
    spares = nullptr;
}

// Adds the spare to the list that deleteSpares later empties, making the list on first use. On -1
// the spare was not stored and still belongs to the caller.
int32_t RmDataQmx::keepSpare(Spare* spare) {
    if (!spares) {
        spares = new (std::nothrow) ArrayList<Spare*>(4);
        if (!spares)
            return -1;
    }
    // An add that did not happen is recognised by the unchanged count; appendToCache, getPdList
    // and getUnreadablePds test their adds in the same way.
    uint16_t before = spares->getCount();
    spares->add(spare);
    return spares->getCount() > before ? 0 : -1;
}

// Rebuilds the drive cache from the firmware list and can be called again. The old lists are
// released before the new one is asked for. If getPdList fails it leaves its output alone, so
// pdListPtr_ stays null and the searches find nothing.
int32_t RmDataQmx::initialize() {
    DebugScope scope("RmDataQmx::initialize");
    qmxData->releaseCachedLists();
    deleteSpares();
    deleteDriveCache();
    return getPdList(&pdListPtr_);
}

// Element creation

int32_t RmDataQmx::createAdapter(Adapter** adapter) {
    DebugScope scope("RmDataQmx::createAdapter");
    AdapterData* data = createAdapterDataQmx(controller);
    if (!data)
        return -1;
    RaidElement* element = RaidElementFactory::getInstance()->create(kElementAdapter, data, controller);
    // The cast gives null for a null element as well as for one of another type, so one test
    // covers both. The data object is deleted separately only when there is no element, since
    // otherwise it has gone to the element.
    Adapter* created = dynamic_cast<Adapter*>(element);
    if (!created) {
        delete element;
        if (!element)
            delete data;
        return -1;
    }
    *adapter = created;
    return 0;
}

namespace {

// The factory's element of that type over the data object; the data object is
// deleted when no element takes it.
template <class T> T* makeElement(uint8_t type, RaidElementData* data, Controller* controller) {
    if (!data)
        return nullptr;
    RaidElement* element = RaidElementFactory::getInstance()->create(type, data, controller);
    if (!element) {
        delete data;
        return nullptr;
    }
    // Once the factory has returned an element, the data object belongs to it, so on a type
    // mismatch only the element is deleted.
    T* typed = dynamic_cast<T*>(element);
    if (!typed)
        delete element;
    return typed;
}

} // namespace

PhysicalDevice* RmDataQmx::createPd(RaidElementId* id) {
    DebugScope scope("RmDataQmx::createPd");
    PdData* data = createPdDataQmx(controller, id);
    if (!data)
        return nullptr;
    return makeElement<PhysicalDevice>(kElementPhysicalDevice, data, controller);
}

// Takes over the id: it is deleted here if it is not a VdIdQmx or if the data object cannot be
// allocated, so the caller must not delete it after a null return. A null ld is allowed and leaves
// the properties and parameters unset.
VirtualDisk* RmDataQmx::createVd(RaidElementId* id, HX_LD_CONFIG* ld) {
    DebugScope scope("RmDataQmx::createVd");
    VdIdQmx* vdId = dynamic_cast<VdIdQmx*>(id);
    if (!vdId) {
        delete id;
        return nullptr;
    }
    VdDataQmx* data = new (std::nothrow) VdDataQmx(controller, vdId);
    if (!data) {
        delete id;
        return nullptr;
    }
    if (ld) {
        // One record feeds both setters: the properties are taken from its start and the
        // parameters from byte 32 onwards, so the layout of HX_LD_CONFIG must keep that offset.
        uint8_t* bytes = reinterpret_cast<uint8_t*>(ld);
        data->setLdProperties(bytes);
        data->setLdParameters(bytes + 32);
    }
    return makeElement<VirtualDisk>(kElementVirtualDisk, data, controller);
}

// Like the other create methods that build their data object here, this one deletes the id when
// that allocation fails. After that the id travels with the data object into makeElement.
Array* RmDataQmx::createArray(RaidElementId* id, HX_ARRAY* record) {
    DebugScope scope("RmDataQmx::createArray");
    ArrayDataQmx* data = new (std::nothrow) ArrayDataQmx(controller, id);
    if (!data) {
        delete id;
        return nullptr;
    }
    data->setArray(record);
    return makeElement<Array>(kElementArray, data, controller);
}

// Differs from createArray only in the record: the extended form goes in through setSecondData,
// while the resulting element is of the same type.
Array* RmDataQmx::createArrayExt(RaidElementId* id, HX_ARRAY_EXT* record) {
    DebugScope scope("RmDataQmx::createArrayExt");
    ArrayDataQmx* data = new (std::nothrow) ArrayDataQmx(controller, id);
    if (!data) {
        delete id;
        return nullptr;
    }
    data->setSecondData(record);
    return makeElement<Array>(kElementArray, data, controller);
}

DiskGroup* RmDataQmx::createDiskGroup(RaidElementId* id) {
    DebugScope scope("RmDataQmx::createDiskGroup");
    DgData* data = new (std::nothrow) DgData(controller, id);
    if (!data) {
        delete id;
        return nullptr;
    }
    return makeElement<DiskGroup>(kElementDiskGroup, data, controller);
}

Spare* RmDataQmx::createSpare(RaidElementId* id, HX_SPARE* record) {
    DebugScope scope("RmDataQmx::createSpare");
    SpareDataQmx* data = new (std::nothrow) SpareDataQmx(controller, id);
    if (!data) {
        delete id;
        return nullptr;
    }
    data->setSpare(record);
    return makeElement<Spare>(kElementSpare, data, controller);
}

Span* RmDataQmx::createSpan(RaidElementId* id, HX_SPAN* record) {
    DebugScope scope("RmDataQmx::createSpan");
    SpanDataQmx* data = new (std::nothrow) SpanDataQmx(controller, id);
    if (!data) {
        delete id;
        return nullptr;
    }
    data->setSpan(record);
    return makeElement<Span>(kElementSpan, data, controller);
}

// Drive lookups
//
// Both searches answer as a walk of the cached drives in order would, without
// walking again what an earlier search walked: a drive keeps its information
// once read, so its device id, type, enclosure and slot stay what they were.
// What a walk would ask anew is asked anew: a drive whose information could
// not be read ends the walk by device id there, and the walk by slot, which
// skips it, asks it again on every later search that passes it.

namespace {

// The slot fills the low 8 bits and the enclosure the 16 above them, so two different pairs never
// share a key. Enclosure 2 with slot 5 gives 2 * 256 + 5 = 517.
uint32_t slotKey(uint16_t enclosure, uint8_t slot) {
    return static_cast<uint32_t>(enclosure) << 8 | slot;
}

// Reads the drive as the walk by slot does: false when it is skipped, else
// its key through `key`; *failed when its enclosure or slot cannot be read.
bool slotOf(PhysicalDevice* drive, uint32_t* key, bool* failed) {
    *failed = false;
    uint8_t type = 0xFF;
    // An unreadable type only skips the drive, with *failed left false, while an unreadable
    // enclosure or slot below sets *failed and ends the search. Callers that need to tell an
    // unreadable type from an unwanted one read the type themselves first.
    if (!drive || drive->getDeviceType(&type) != 0 || (type != 0 && type != 1))
        return false;
    uint16_t encl = 0;
    uint8_t slotNumber = 0;
    if (drive->getEnclDeviceId(&encl) != 0 || drive->getSlotNumber(&slotNumber) != 0) {
        *failed = true;
        return false;
    }
    *key = slotKey(encl, slotNumber);
    return true;
}

} // namespace

// Callers must have checked that pdListPtr_ is not null. Appending to the cache keeps the same
// list, so the walked part stays valid and the next search goes on from there; another list or a
// shorter one starts the lookup over. Returns null when the lookup cannot be allocated, and the
// searches then walk the list directly.
DriveLookup* RmDataQmx::syncedLookup() {
    if (!lookup)
        lookup = new (std::nothrow) DriveLookup;
    if (lookup && (lookup->list != pdListPtr_ || lookup->idWalked > pdListPtr_->getCount() ||
                   lookup->slotWalked > pdListPtr_->getCount()))
        lookup->reset(pdListPtr_);
    return lookup;
}

// Finds the first cached drive at an enclosure and slot in three stages: drives whose type was
// unreadable before and that stand ahead of the known hit, then the known hit, then the part of
// the list not walked yet. It never creates a drive; getPd does that.
PhysicalDevice* RmDataQmx::searchPd(EnclSlotId* slot) {
    DebugScope scope("RmDataQmx::searchPd");
    if (!pdListPtr_ || !slot)
        return nullptr;
    const uint32_t wanted = slotKey(slot->getEnclId(), slot->getSlot());
    DriveLookup* index = syncedLookup();
    if (!index) {
        for (uint16_t i = 0; i < pdListPtr_->getCount(); ++i) {
            uint32_t key = 0;
            bool failed = false;
            if (slotOf(pdListPtr_->get(i), &key, &failed) && key == wanted)
                return pdListPtr_->get(i);
            if (failed)
                return nullptr;
        }
        return nullptr;
    }
    auto hit = index->bySlot.find(wanted);
    // 0x10000 is one more than the largest uint16_t, so it stands for no hit and lies beyond every
    // position. With no hit, all unread drives are asked again.
    uint32_t found = hit == index->bySlot.end() ? 0x10000u : hit->second;
    // Drives passed before whose type could not be read are asked again, in order.
    std::vector<uint16_t> stillUnread;
    PhysicalDevice* answer = nullptr;
    bool done = false;
    for (size_t u = 0; u < index->unread.size(); ++u) {
        uint16_t position = index->unread[u];
        // Only drives ahead of the known hit can change the answer. With unread positions 2, 5 and
        // 9 and a hit at 7, positions 2 and 5 are asked and 9 is kept for later. If 5 now proves
        // to be the wanted slot, it is returned instead of 7.
        if (done || position >= found) {
            stillUnread.push_back(position);
            continue;
        }
        PhysicalDevice* drive = pdListPtr_->get(position);
        uint8_t type = 0xFF;
        if (!drive || drive->getDeviceType(&type) != 0) {
            stillUnread.push_back(position);
            continue;
        }
        uint32_t key = 0;
        bool failed = false;
        if (!slotOf(drive, &key, &failed)) {
            if (failed) {
                stillUnread.push_back(position);
                done = true; // answer stays null, as the walk's error gives
            }
            // The type is readable now but neither 0 nor 1, so the drive leaves the unread list
            // for good.
            continue;
        }
        auto held = index->bySlot.find(key);
        // The map must hold the first position of a key. A drive that becomes readable late may
        // stand ahead of one already recorded, so the lower position replaces the higher; emplace
        // would keep the old one.
        if (held == index->bySlot.end() || held->second > position)
            index->bySlot[key] = position;
        if (key == wanted) {
            answer = drive;
            done = true;
        }
    }
    // Swapped in before any return, so that drives resolved in this pass are not asked again and
    // the others keep their ascending order.
    index->unread.swap(stillUnread);
    if (done)
        return answer;
    if (found < 0x10000u)
        return pdListPtr_->get(static_cast<uint16_t>(found));
    for (; index->slotWalked < pdListPtr_->getCount(); ++index->slotWalked) {
        PhysicalDevice* drive = pdListPtr_->get(index->slotWalked);
        uint8_t type = 0xFF;
        // A null entry is not put on the unread list; slotOf rejects it below and it is passed for
        // good.
        if (drive && drive->getDeviceType(&type) != 0) {
            index->unread.push_back(index->slotWalked);
            continue;
        }
        uint32_t key = 0;
        bool failed = false;
        if (!slotOf(drive, &key, &failed)) {
            // Returning here skips the loop's increment, so slotWalked still points at this drive
            // and the next search that gets this far begins with it.
            if (failed)
                return nullptr; // asked again by the next search
            continue;
        }
        // With two drives at the same key, emplace keeps the earlier position.
        index->bySlot.emplace(key, index->slotWalked);
        if (key == wanted) {
            // The return bypasses the loop's increment, so the drive just recorded is counted as
            // walked here.
            ++index->slotWalked;
            return drive;
        }
    }
    return nullptr;
}

// Finds the first cached drive with a device id. Ids 8, 9, 8 put 8 at position 0 and 9 at position
// 1, and the second 8 is never returned. Unlike the search by slot, this one does not skip an
// unreadable drive: nothing behind it is found until it can be read.
PhysicalDevice* RmDataQmx::searchPd(uint16_t deviceId) {
    DebugScope scope("RmDataQmx::searchPd");
    if (!pdListPtr_)
        return nullptr;
    DriveLookup* index = syncedLookup();
    uint16_t from = 0;
    if (index) {
        auto hit = index->byId.find(deviceId);
        if (hit != index->byId.end())
            return pdListPtr_->get(hit->second);
        from = index->idWalked;
    }
    for (uint16_t i = from; i < pdListPtr_->getCount(); ++i) {
        PhysicalDevice* drive = pdListPtr_->get(i);
        uint16_t id = 0;
        if (!drive || drive->getDeviceId(&id) != 0)
            return nullptr; // asked again by the next search
        // The drive is recorded before it is compared, so idWalked and byId always cover the same
        // drives, the match included.
        if (index) {
            index->byId.emplace(id, i);
            index->idWalked = static_cast<uint16_t>(i + 1);
        }
        if (id == deviceId)
            return drive;
    }
    return nullptr;
}

namespace {

// Makes the cache on first use, as when initialize has not run or has failed. On false the drive
// is not in the cache and the caller has to delete it.
bool appendToCache(ArrayList<PhysicalDevice*>** cache, PhysicalDevice* drive) {
    if (!*cache) {
        *cache = new (std::nothrow) ArrayList<PhysicalDevice*>(4);
        if (!*cache)
            return false;
    }
    uint16_t before = (*cache)->getCount();
    (*cache)->add(drive);
    return (*cache)->getCount() > before;
}

} // namespace

// Looks in the cache first, then in the firmware list, and adds a drive made from that list to the
// cache. The cache owns the returned drive, so callers must not delete it. Null covers both an
// empty slot and a failure.
PhysicalDevice* RmDataQmx::getPd(EnclSlotId* slot) {
    DebugScope scope("RmDataQmx::getPd");
    if (!slot)
        return nullptr;
    if (PhysicalDevice* cached = searchPd(slot))
        return cached;
    HX_PD_LIST* list = nullptr;
    if (qmxData->getHxPdList(&list) != 0 || !list)
        return nullptr;
    for (uint32_t i = 0; i < list->count; ++i) {
        const HX_PD_LIST_ENTRY& entry = list->addr[i];
        if (entry.enclDeviceId != slot->getEnclId() || entry.slotNumber != slot->getSlot() ||
            entry.scsiDevType != 0)
            continue;
        PdIdQmx* id =
            new (std::nothrow) PdIdQmx(entry.enclIndex, entry.slotNumber, entry.deviceId, entry.enclDeviceId);
        if (!id)
            return nullptr;
        PhysicalDevice* drive = createPd(id);
        if (drive && !appendToCache(&pdListPtr_, drive)) {
            delete drive;
            return nullptr;
        }
        return drive;
    }
    return nullptr;
}

// Makes a drive for any device id that the cache does not yield, without checking the id against
// the firmware list. A result that is not null therefore does not prove that the firmware lists
// the drive.
PhysicalDevice* RmDataQmx::getPd(uint16_t deviceId) {
    DebugScope scope("RmDataQmx::getPd");
    if (PhysicalDevice* cached = searchPd(deviceId))
        return cached;
    // Only the device id is known here, so the enclosure index, slot and enclosure device id are
    // filled with all ones.
    PdIdQmx* id = new (std::nothrow) PdIdQmx(0xFF, 0xFF, deviceId, 0xFFFF);
    if (!id)
        return nullptr;
    PhysicalDevice* drive = createPd(id);
    if (drive && !appendToCache(&pdListPtr_, drive)) {
        delete drive;
        return nullptr;
    }
    return drive;
}

// Drive lists

int32_t RmDataQmx::getPdList(PdList** out) {
    DebugScope scope("RmDataQmx::getPdList");
    HX_PD_LIST* firmware = nullptr;
    int32_t status = qmxData->getHxPdList(&firmware);
    if (status != 0)
        return status;
    PdList* list = new (std::nothrow) PdList(static_cast<uint8_t>(firmware->count));
    if (!list)
        return -1;
    for (uint32_t i = 0; i < firmware->count; ++i) {
        const HX_PD_LIST_ENTRY& entry = firmware->addr[i];
        PdIdQmx* id =
            new (std::nothrow) PdIdQmx(entry.enclIndex, entry.slotNumber, entry.deviceId, entry.enclDeviceId);
        PhysicalDevice* drive = id ? createPd(id) : nullptr;
        uint16_t before = list->getCount();
        if (drive)
            list->add(drive);
        if (!drive || list->getCount() == before) {
            // Covers both cases: a drive that was made but not added is in no list and must be
            // deleted here, and a null drive makes this a no-op.
            delete drive;
            for (uint16_t k = 0; k < list->getCount(); ++k)
                delete list->get(k);
            delete list;
            return -1;
        }
    }
    *out = list;
    return 0;
}

// Sets the size to 0 on failure, so callers never see an old size beside a config that was not
// read.
int32_t RmDataQmx::readConfig(HX_CONFIG_DATA** config, uint32_t* size) {
    int32_t status = qmxData->getHxCfgData(config, 0);
    *size = status == 0 ? qmxData->getCfgDataSize() : 0;
    return status;
}

// Lists the drives of type 0 or 1 that no array record names and whose state does not rule them
// out. The drives come from getPd and stay with the cache, so the caller deletes only the list.
// The same holds for getSystemPdList.
int32_t RmDataQmx::getUncfgPdList(PdList** out) {
    DebugScope scope("RmDataQmx::getUncfgPdList");
    HX_PD_LIST* firmware = nullptr;
    int32_t status = qmxData->getHxPdList(&firmware);
    if (status != 0)
        return status;
    HX_CONFIG_DATA* config = nullptr;
    uint32_t size = 0;
    status = readConfig(&config, &size);
    if (status != 0)
        return status;
    ConfigRecord record(config, size);
    PdList* list = new (std::nothrow) PdList(static_cast<uint8_t>(firmware->count));
    if (!list)
        return -1;
    for (uint32_t i = 0; i < firmware->count; ++i) {
        const HX_PD_LIST_ENTRY& entry = firmware->addr[i];
        if (entry.scsiDevType != 0 && entry.scsiDevType != 1)
            continue;
        bool configured = false;
        // A drive counts as configured as soon as one array holds its device id. The inner break
        // leaves only the drive loop; the flag in the outer condition stops the array loop.
        for (uint16_t a = 0; a < record.arrayCount() && !configured; ++a) {
            for (uint16_t p = 0; p < record.driveCountAt(a); ++p) {
                uint16_t id = 0, seq = 0, state = 0;
                if (record.driveAt(a, p, &id, &seq, &state) && id == entry.deviceId) {
                    configured = true;
                    break;
                }
            }
        }
        if (configured)
            continue;
        PhysicalDevice* drive = getPd(entry.deviceId);
        if (!drive) {
            // Only the list is deleted, because its drives belong to the cache.
            delete list;
            return 3;
        }
        uint16_t state = 0;
        if (drive->getFwState(&state) != 0) {
            // An unreadable state does not fail the call. The drive is left out and its id is kept
            // for getUnreadablePds to report.
            noteUnreadable(entry.deviceId);
            continue;
        }
        if (state == 64 || state == 128 || state == 130 || state == 144)
            continue;
        list->add(drive);
    }
    *out = list;
    return 0;
}

int32_t RmDataQmx::getSystemPdList(PdList** out) {
    DebugScope scope("RmDataQmx::getSystemPdList");
    HX_PD_LIST* firmware = nullptr;
    int32_t status = qmxData->getHxSystemPdList(&firmware);
    if (status != 0)
        return status;
    PdList* list = new (std::nothrow) PdList(static_cast<uint8_t>(firmware->count));
    if (!list)
        return -1;
    for (uint32_t i = 0; i < firmware->count; ++i) {
        PhysicalDevice* drive = getPd(firmware->addr[i].deviceId);
        if (!drive) {
            delete list;
            return 3;
        }
        uint16_t state = 0;
        if (drive->getFwState(&state) != 0)
            noteUnreadable(firmware->addr[i].deviceId);
        else if (state == 64)
            list->add(drive);
    }
    *out = list;
    return 0;
}

// Keeps each id once, even if both list methods left the same drive out or were called repeatedly.
// The ids pile up until deleteDriveCache clears them.
void RmDataQmx::noteUnreadable(uint16_t deviceId) {
    if (std::find(unreadableLeftOut.begin(), unreadableLeftOut.end(), deviceId) == unreadableLeftOut.end())
        unreadableLeftOut.push_back(deviceId);
}

// Reports the addresses of the drives left out by the list methods together with those in
// `unread`, which may be null. Addresses are appended to `out` in firmware order without clearing
// it, and an id the firmware no longer lists is dropped silently. A failed add returns -1 with the
// earlier addresses already in `out`.
int32_t RmDataQmx::getUnreadablePds(PdList* unread, PdAddressList* out) {
    DebugScope scope("RmDataQmx::getUnreadablePds");
    if (!out)
        return -1;
    std::unordered_set<uint16_t> wanted(unreadableLeftOut.begin(), unreadableLeftOut.end());
    for (uint16_t i = 0; unread && i < unread->getCount(); ++i) {
        PhysicalDevice* drive = unread->get(i);
        // The identity the drive was made with: its device id without a read.
        PdIdQmx* id = drive ? dynamic_cast<PdIdQmx*>(drive->getId()) : nullptr;
        if (id)
            wanted.insert(id->getDeviceId());
    }
    if (wanted.empty())
        return 0;
    HX_PD_LIST* firmware = nullptr;
    int32_t status = qmxData->getHxPdList(&firmware);
    if (status != 0)
        return status;
    for (uint32_t i = 0; i < firmware->count; ++i) {
        const HX_PD_LIST_ENTRY& entry = firmware->addr[i];
        // Erasing doubles as the test: it returns 1 the first time an id is met and 0 afterwards,
        // so an id listed twice is reported once.
        if (!wanted.erase(entry.deviceId))
            continue;
        PdListAddress address = {entry.deviceId, entry.enclDeviceId, entry.slotNumber};
        uint16_t before = out->getCount();
        out->add(address);
        if (out->getCount() == before)
            return -1;
    }
    return 0;
}

// Counts and health

int32_t RmDataQmx::getPdCount(uint16_t* count) {
    DebugScope scope("RmDataQmx::getPdCount");
    HX_PD_LIST* firmware = nullptr;
    int32_t status = qmxData->getHxPdList(&firmware);
    if (status != 0)
        return status;
    uint16_t drives = 0;
    for (uint32_t i = 0; i < firmware->count; ++i) {
        uint8_t type = firmware->addr[i].scsiDevType;
        if (type == 0 || type == 1)
            ++drives;
    }
    *count = drives;
    return 0;
}

// Works on its own drives from getPdList, not on the cached ones, so they have to be deleted at
// the end. A drive counts only if every flag asked for reads successfully and is set; a failed
// read just leaves it out. With `ekm` one more condition applies, so that count cannot exceed the
// plain one for the same readings.
int32_t RmDataQmx::countLockedForeign(uint16_t* count, bool ekm) {
    PdList* list = nullptr;
    int32_t status = getPdList(&list);
    if (status != 0)
        return status;
    uint16_t locked = 0;
    for (uint16_t i = 0; i < list->getCount(); ++i) {
        PhysicalDevice* drive = list->get(i);
        uint8_t foreignKey = 0, isLocked = 0, byEkm = 0;
        if (drive->isLockedByForeignKey(&foreignKey) != 0 || !foreignKey)
            continue;
        if (drive->isLocked(&isLocked) != 0 || !isLocked)
            continue;
        if (ekm && (drive->isLockedByEKM(&byEkm) != 0 || !byEkm))
            continue;
        ++locked;
    }
    for (uint16_t i = 0; i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
    *count = locked;
    return 0;
}

int32_t RmDataQmx::getLockedForeignPDCount(uint16_t* count) {
    DebugScope scope("RmDataQmx::getLockedForeignPDCount");
    return countLockedForeign(count, false);
}

int32_t RmDataQmx::getEKMLockedFrgPDCnt(uint16_t* count) {
    DebugScope scope("RmDataQmx::getEKMLockedFrgPDCnt");
    return countLockedForeign(count, true);
}

// Only ever writes 0, so the caller must set *optimal beforehand; its value stands when no drive
// is in one of the three bad states. Drives that cannot be made or whose state cannot be read do
// not affect the result. Drives missing from the cache are added to it by getPd on the way.
int32_t RmDataQmx::isPdOptimal(uint8_t* optimal) {
    DebugScope scope("RmDataQmx::isPdOptimal");
    HX_PD_LIST* firmware = nullptr;
    int32_t status = qmxData->getHxPdList(&firmware);
    if (status != 0)
        return status;
    for (uint32_t i = 0; i < firmware->count; ++i) {
        PhysicalDevice* drive = getPd(firmware->addr[i].deviceId);
        uint16_t state = 0;
        if (drive && drive->getFwState(&state) == 0 &&
            (state == HX_PD_STATE_UNCONFIGURED_BAD || state == HX_PD_STATE_OFFLINE ||
             state == HX_PD_STATE_FAILED))
            *optimal = 0;
    }
    return 0;
}

int32_t RmDataQmx::canCreateVdOnFreshPds(uint8_t* allowed) {
    *allowed = 1;
    return 0;
}

// The disk group is not looked at: the answer is 1 for any group, null included.
int32_t RmDataQmx::canCreateVdOnFreeSpace(DiskGroup*, uint8_t* allowed) {
    *allowed = 1;
    return 0;
}
