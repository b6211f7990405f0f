// RmDataQmx: the configuration model (drive groups, arrays, virtual drives,
// spans and spares) built from a configuration record.
#include <new>

#include "firmware/config/ConfigRecord.h"
#include "firmware/config/ElementIds.h"
#include "firmware/config/QmxData.h"
#include "firmware/config/RmDataQmx.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RmCfg.h"
#include "model/Span.h"
#include "model/Spare.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"

// Builds the model of the controller's own configuration from the cached record. Both createRmCfg
// overloads end in the three-argument one, which checks the record, makes virtual drives with
// their arrays, groups and spans, then attaches the spares. Two status checks are needed here,
// because getHxCfgData can return 0 although the last read of the configuration failed.
int32_t RmDataQmx::getRmCfg(RmCfg** cfg) {
    DebugScope scope("RmDataQmx::getRmCfg");
    HX_CONFIG_DATA* config = nullptr;
    int32_t status = qmxData->getHxCfgData(&config, 0);
    if (status != 0)
        return status;
    // A configuration that could not be read is not an empty controller.
    status = qmxData->getLastCfgReadStatus();
    if (status != 0) {
        debugLog(1, "RmDataQmx::getRmCfg: no model, the configuration read failed (0x%x)", status);
        return status;
    }
    return createRmCfg(config, cfg, 0);
}

// Shorthand for a record that is not foreign.
int32_t RmDataQmx::createRmCfg(HX_CONFIG_DATA* config, RmCfg** cfg) {
    DebugScope scope("RmDataQmx::createRmCfg");
    return createRmCfg(config, cfg, 0);
}

// Compares the references held in the array ids, not list positions. A null list, a null entry or
// an id of another type counts as no match.
Array* RmDataQmx::searchArrayList(ArrayList<Array*>* arrays, uint16_t arrayRef) {
    DebugScope scope("RmDataQmx::searchArrayList");
    for (uint16_t i = 0; arrays && i < arrays->getCount(); ++i) {
        Array* array = arrays->get(i);
        ArrayIdQmx* id = array ? dynamic_cast<ArrayIdQmx*>(array->getId()) : nullptr;
        if (id && id->getArrayRef() == arrayRef)
            return array;
    }
    return nullptr;
}

namespace {

// The bytes of a record that may be read: the cached record's own read size,
// else what the record's header claims for itself.
uint32_t heldSize(QmxData* cache, HX_CONFIG_DATA* config) {
    HX_CONFIG_DATA* cached = nullptr;
    // The pointers are compared so that the cached read size is applied to the cached record
    // alone; a record from elsewhere falls back to its header, and a null one to 0.
    if (cache && cache->getCfgDataSize() && cache->getHxCfgData(&cached, 0) == 0 && cached == config)
        return cache->getCfgDataSize();
    return config ? config->size : 0;
}

// Detects a refused element by the unchanged count. On false the list does not hold the element,
// so the caller still has to delete it.
template <class T> bool append(ArrayList<T*>* list, T* element) {
    uint16_t before = list->getCount();
    list->add(element);
    return list->getCount() > before;
}

} // namespace

// Links the drives of one array record with the model array in both directions. A reference
// missing from the record is not an error: the array just stays without drives. A drive that getPd
// cannot supply is one, and ends the whole build.
int32_t RmDataQmx::assignPdToArray(HX_CONFIG_DATA* config, uint16_t arrayRef, Array* array, uint8_t foreign) {
    DebugScope scope("RmDataQmx::assignPdToArray");
    ConfigRecord record(config, heldSize(qmxData, config));
    int32_t index = record.findArray(arrayRef);
    if (index < 0 || !array)
        return 0;
    uint16_t at = static_cast<uint16_t>(index);
    for (uint16_t p = 0; p < record.driveCountAt(at); ++p) {
        uint16_t deviceId = 0, seq = 0, state = 0;
        // An entry that driveAt refuses is passed over, so the array can end up with fewer drives
        // than driveCountAt reports.
        if (!record.driveAt(at, p, &deviceId, &seq, &state))
            continue;
        PhysicalDevice* drive = getPd(deviceId);
        if (!drive)
            return -1;
        if (foreign) {
            drive->setFrnFwState(state);
            if (seq == 0)
                drive->markZeroSeqNum();
        }
        array->addPd(drive);
        drive->setArray(array);
    }
    return 0;
}

// The model is built completely before it is handed over: on failure the caller's pointer is left
// as it was. Virtual drives come first because they create the arrays that the dedicated spares
// look up afterwards.
int32_t RmDataQmx::createRmCfg(HX_CONFIG_DATA* config, RmCfg** out, uint8_t foreign) {
    DebugScope scope("RmDataQmx::createRmCfg");
    if (!config || !out)
        return -1;
    ConfigRecord record(config, heldSize(qmxData, config));
    if (!record.isValid()) {
        debugLog(1, "RmDataQmx::createRmCfg: the configuration record disagrees with its size");
        return -1;
    }
    RmCfg* cfg = new (std::nothrow) RmCfg();
    ArrayList<DiskGroup*>* groups = new (std::nothrow) ArrayList<DiskGroup*>(4);
    ArrayList<Array*>* arrays = new (std::nothrow) ArrayList<Array*>(record.arrayCount());
    ArrayList<VirtualDisk*>* vds = new (std::nothrow) ArrayList<VirtualDisk*>(record.ldCount());
    ArrayList<Spare*>* spareList = new (std::nothrow) ArrayList<Spare*>(4);
    // Once the lists are in the model, the model deletes them with their elements.
    auto fail = [&](const char* why) {
        debugLog(1, "RmDataQmx::createRmCfg: %s", why);
        if (cfg) {
            cfg->setDiskGroupList(groups);
            cfg->setArrayList(arrays);
            cfg->setVdList(vds);
            cfg->setSpareList(spareList);
            delete cfg;
        } else {
            delete groups;
            delete arrays;
            delete vds;
            delete spareList;
        }
        return -1;
    };
    if (!cfg || !groups || !arrays || !vds || !spareList)
        return fail("out of memory");

    uint8_t nextGroup = 0;
    for (uint16_t l = 0; l < record.ldCount(); ++l) {
        HX_LD_CONFIG* ld = record.ld(l);
        VdIdQmx* vdId = new (std::nothrow) VdIdQmx(l % 256, ld->targetId, ld->seqNum);
        VirtualDisk* vd = vdId ? createVd(vdId, ld) : nullptr;
        if (!vd)
            return fail("a virtual drive cannot be made");
        // A drive the list did not take is out of reach for fail, so it is deleted here. Arrays
        // and groups below follow the same rule.
        if (!append(vds, vd)) {
            delete vd;
            return fail("too many virtual drives");
        }
        // Reset for each virtual drive, and filled when the drive brings in its first new array.
        // Example: drive 0 on arrays 0 and 1 makes group 0 with both, drive 1 on array 0 makes
        // none, and drive 2 on array 2 makes group 1.
        DiskGroup* group = nullptr;
        // The depth comes from the record and is cut to eight: 12 would read spans 0 to 7.
        uint8_t spanDepth = ld->spanDepth > 8 ? 8 : ld->spanDepth;
        for (uint8_t s = 0; s < spanDepth; ++s) {
            uint16_t arrayRef = ld->span[s].arrayRef;
            Array* array = searchArrayList(arrays, arrayRef);
            if (!array) {
                int32_t index = record.findArray(arrayRef);
                ArrayIdQmx* arrayId = new (std::nothrow) ArrayIdQmx(arrayRef);
                if (!arrayId)
                    return fail("out of memory");
                // A reference without an array record passes a null pointer to the create method,
                // and assignPdToArray then adds no drives.
                if (record.isExtended())
                    array = createArrayExt(arrayId, index >= 0 ? record.arrayExt(uint16_t(index)) : nullptr);
                else
                    array = createArray(arrayId, index >= 0 ? record.array(uint16_t(index)) : nullptr);
                if (!array)
                    return fail("an array cannot be made");
                if (!append(arrays, array)) {
                    delete array;
                    return fail("too many arrays");
                }
                // Runs after the append, so that a failure here leaves the array to be deleted
                // with its list.
                if (assignPdToArray(config, arrayRef, array, foreign) != 0)
                    return fail("a drive of an array cannot be made");
                if (!group) {
                    DiskGroupId* groupId = new (std::nothrow) DiskGroupId(nextGroup++);
                    group = groupId ? createDiskGroup(groupId) : nullptr;
                    if (!group)
                        return fail("a drive group cannot be made");
                    if (!append(groups, group)) {
                        delete group;
                        return fail("too many drive groups");
                    }
                }
                group->addArray(array);
                array->setDiskGroup(group);
            }
            // Done for known arrays as well, so an array shared by two virtual drives lists both.
            array->addVd(vd);
            Span* span = createSpan(nullptr, &ld->span[s]);
            if (!span)
                return fail("a span cannot be made");
            span->setArray(array);
            if (vd->addSpan(span) != 0) {
                delete span;
                return fail("a span cannot be kept");
            }
        }
    }

    for (uint16_t k = 0; k < record.spareCount(); ++k) {
        HX_SPARE* record_ = record.spare(k);
        Spare* spare = createSpare(nullptr, record_);
        if (!spare)
            return fail("a spare cannot be made");
        // The spare is deleted here when keepSpare refuses it; once it is kept, the failure paths
        // below no longer delete it themselves.
        if (keepSpare(spare) != 0) {
            delete spare;
            return fail("out of memory");
        }
        PhysicalDevice* drive = getPd(record_->deviceId);
        if (!drive)
            return fail("the drive of a spare cannot be made");
        drive->setSpare(spare);
        spare->setPd(drive);
        // Bit 0x01 marks a dedicated spare, which is tied to the arrays it names and does not
        // enter spareList. Up to 16 references are read, and one that is not among the arrays
        // built above fails the whole model.
        if (record_->flags & 0x01) {
            uint8_t count = record_->arrayCount > 16 ? 16 : record_->arrayCount;
            for (uint8_t a = 0; a < count; ++a) {
                Array* array = searchArrayList(arrays, record_->arrayRef[a]);
                if (!array)
                    return fail("a dedicated spare names an unknown array");
                array->addSpare(spare);
                spare->addDedicatedArray(array);
            }
        } else {
            spareList->add(spare);
        }
    }

    // From here on the model holds the lists, so the error path below deletes cfg alone.
    cfg->setDiskGroupList(groups);
    cfg->setArrayList(arrays);
    cfg->setVdList(vds);
    cfg->setSpareList(spareList);
    cfg->setForeign(foreign);
    // Runs last, when the virtual drives already have their spans, arrays and drives attached.
    for (uint16_t i = 0; i < vds->getCount(); ++i) {
        uint8_t found = 0;
        uint32_t status = vds->get(i)->doesAnyPdContainFrnCfg(&found);
        if (status != 0) {
            delete cfg;
            return static_cast<int32_t>(status);
        }
        if (found)
            vds->get(i)->setUseCachedInfo();
    }
    *out = cfg;
    return 0;
}
