// RmDataQmx: virtual-drive lookups and lists, deletion, clearing, spin-up,
// target ids and the configuration queries over the LD list and the record.
#include <cstring>
#include <new>

#include "firmware/config/ConfigRecord.h"
#include "firmware/config/ElementIds.h"
#include "firmware/config/QmxData.h"
#include "firmware/config/RmDataQmx.h"
#include "firmware/config/VdDataQmx.h"
#include "firmware/records/HxLists.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/PhysicalDevice.h"
#include "model/RaidFactories.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/ControllerMgmt.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

enum : uint32_t {
    kCtrlInfoSize = 2384,
    kCtrlInfoSpinUpByte = 1517, // bit 0x02: drives need spin-up
};

// The process-wide table of drives waiting for spin-up, shared by every
// controller of a run; kept until a spin-up succeeds.
uint16_t gSpinUpIds[kHxSpinUpMaxDrives];
uint32_t gSpinUpCount = 0;

ExpLd* expLdOf(Controller* controller) {
    ControllerId* id = controller ? controller->getControllerId() : nullptr;
    return QvExpLd::getInstance(id ? id->getIndex() : 0);
}

} // namespace

int32_t RmDataQmx::readLdList(HX_LD_LIST** list) {
    int32_t status = qmxData->getHxLdList(list);
    // After a failed read the cache holds an empty list; it is not taken for
    // a controller without virtual drives.
    if (status == 0 && qmxData->getLastLdListStatus() != 0)
        status = qmxData->getLastLdListStatus();
    return status;
}

int32_t RmDataQmx::getVdCount(uint8_t* count) {
    DebugScope scope("RmDataQmx::getVdCount");
    HX_LD_LIST* list = nullptr;
    int32_t status = readLdList(&list);
    if (status != 0)
        return status;
    *count = static_cast<uint8_t>(list->ldCount);
    return 0;
}

int32_t RmDataQmx::getNonOptVdCount(uint16_t* count) {
    DebugScope scope("RmDataQmx::getNonOptVdCount");
    HX_LD_LIST* list = nullptr;
    int32_t status = readLdList(&list);
    if (status != 0)
        return status;
    uint16_t nonOptimal = 0;
    for (uint32_t i = 0; i < list->ldCount; ++i) {
        if (list->ldList[i].state != 3)
            ++nonOptimal;
    }
    *count = nonOptimal;
    return 0;
}

int32_t RmDataQmx::isVdOptimal(uint8_t* optimal) {
    DebugScope scope("RmDataQmx::isVdOptimal");
    HX_LD_LIST* list = nullptr;
    int32_t status = readLdList(&list);
    if (status != 0)
        return status;
    for (uint32_t i = 0; i < list->ldCount; ++i) {
        if (list->ldList[i].state != 3)
            *optimal = 0;
    }
    return 0;
}

int32_t RmDataQmx::getVdList(ArrayList<VirtualDisk*>** out) {
    DebugScope scope("RmDataQmx::getVdList");
    HX_LD_LIST* list = nullptr;
    int32_t status = readLdList(&list);
    if (status != 0)
        return status;
    ArrayList<VirtualDisk*>* vds =
        new (std::nothrow) ArrayList<VirtualDisk*>(static_cast<uint16_t>(list->ldCount));
    if (!vds)
        return -1;
    for (uint32_t i = 0; i < list->ldCount; ++i) {
        const HX_LD_LIST_ENTRY& entry = list->ldList[i];
        VdIdQmx* id = new (std::nothrow) VdIdQmx(i, entry.targetId, entry.seqNum);
        VirtualDisk* vd = id ? createVd(id, nullptr) : nullptr;
        if (!vd) {
            for (uint16_t k = 0; k < vds->getCount(); ++k)
                delete vds->get(k);
            delete vds;
            return -1;
        }
        vds->add(vd);
    }
    *out = vds;
    return 0;
}

int32_t RmDataQmx::getVd(VdId* id, VirtualDisk** vd) {
    DebugScope scope("RmDataQmx::getVd");
    if (!id || id->getId() == 0xFF)
        return -1;
    HX_LD_LIST* list = nullptr;
    int32_t status = readLdList(&list);
    if (status != 0)
        return status;
    const HX_LD_LIST_ENTRY* found = nullptr;
    for (uint32_t i = 0; i < list->ldCount && !found; ++i) {
        if (list->ldList[i].targetId == id->getId())
            found = &list->ldList[i];
    }
    if (!found)
        return -1;
    VdIdQmx* qmx = dynamic_cast<VdIdQmx*>(id);
    if (qmx) {
        if (qmx->getSeqNum() == VdIdQmx::kSeqNumUnassigned)
            qmx->setSeqNum(found->seqNum);
        if (qmx->getTargetId() == 0xFF)
            qmx->setTargetId(found->targetId);
    }
    // The new virtual drive gets its own copy of the identity: the caller keeps
    // (and deletes) the one it passed.
    VdIdQmx* copy =
        new (std::nothrow) VdIdQmx(0xFF, qmx ? qmx->getTargetId() : found->targetId, found->seqNum);
    VirtualDisk* created = copy ? createVd(copy, nullptr) : nullptr;
    if (!created)
        return -1;
    *vd = created;
    return 0;
}

int32_t RmDataQmx::getVd(VdId* id, VirtualDisk*, uint8_t mode) {
    DebugScope scope("RmDataQmx::getVd");
    if (mode != 1 || !id || id->getId() == 0xFF)
        return -1;
    HX_LD_LIST* list = nullptr;
    int32_t status = readLdList(&list);
    VdIdQmx* qmx = dynamic_cast<VdIdQmx*>(id);
    if (status == 0 && qmx && qmx->getSeqNum() == VdIdQmx::kSeqNumUnassigned) {
        for (uint32_t i = 0; i < list->ldCount; ++i) {
            if (list->ldList[i].targetId == id->getId()) {
                qmx->setSeqNum(list->ldList[i].seqNum);
                break;
            }
        }
    }
    return status;
}

int RmDataQmx::vdSortFunc(const void* first, const void* second) {
    VirtualDisk* a = *static_cast<VirtualDisk* const*>(first);
    VirtualDisk* b = *static_cast<VirtualDisk* const*>(second);
    VdId* idA = a ? dynamic_cast<VdId*>(a->getId()) : nullptr;
    VdId* idB = b ? dynamic_cast<VdId*>(b->getId()) : nullptr;
    uint16_t ta = idA ? idA->getTargetId() : 0xFFFF;
    uint16_t tb = idB ? idB->getTargetId() : 0xFFFF;
    return ta < tb ? -1 : 1;
}

int32_t RmDataQmx::sortVdList(ArrayList<VirtualDisk*>* list) {
    DebugScope scope("RmDataQmx::sortVdList");
    if (!list)
        return -1;
    list->sort(&RmDataQmx::vdSortFunc);
    return 0;
}

int32_t RmDataQmx::getEmptyVd(VirtualDisk** vd, uint8_t raidLevel, uint8_t stripe, uint8_t currentCache,
                              uint8_t defaultCache, uint8_t encryption) {
    DebugScope scope("RmDataQmx::getEmptyVd");
    VdIdQmx* id = new (std::nothrow) VdIdQmx(0xFF, 0xFF, VdIdQmx::kSeqNumUnassigned);
    if (!id)
        return -1;
    VdDataQmx* data = new (std::nothrow)
        VdDataQmx(controller, id, raidLevel, stripe, currentCache, defaultCache, encryption, 0);
    if (!data) {
        delete id;
        return -1;
    }
    RaidElement* element = RaidElementFactory::getInstance()->create(kElementVirtualDisk, data, controller);
    VirtualDisk* created = dynamic_cast<VirtualDisk*>(element);
    if (!created) {
        if (element)
            delete element;
        else
            delete data;
        return -1;
    }
    *vd = created;
    return 0;
}

int32_t RmDataQmx::deleteVd(VdId* id, uint8_t noHook, uint8_t force, uint8_t byte6) {
    DebugScope scope("RmDataQmx::deleteVd");
    if (!id)
        return -1;
    uint16_t targetId = id->getTargetId();
    HX_LD_LIST* list = nullptr;
    int32_t status = readLdList(&list);
    if (status != 0)
        return status;
    const HX_LD_LIST_ENTRY* found = nullptr;
    for (uint32_t i = 0; i < list->ldCount && !found; ++i) {
        if (list->ldList[i].targetId == targetId)
            found = &list->ldList[i];
    }
    if (!found)
        return -1;
    uint32_t ldRef = found->targetId | (uint32_t(found->reserved0) << 8) | (uint32_t(found->seqNum) << 16);
    int32_t hook = 0;
    if (noHook == 0) {
        ExpLd* expLd = expLdOf(controller);
        hook = expLd ? expLd->prepareLdChange(controller, targetId, 1) : 0;
    }
    uint32_t mbox1 = uint32_t(force) | (uint32_t(byte6) << 16);
    DcmdQmxDpParams params(HX_DCMD_LD_DELETE, ldRef, mbox1, 0, nullptr, 0);
    status = controller->execute(&params);
    if (status != 0)
        return status;
    return hook != 0 ? -2 : 0;
}

int32_t RmDataQmx::clearConfiguration(uint8_t flag) {
    DebugScope scope("RmDataQmx::clearConfiguration");
    void* sscd = nullptr;
    int32_t listStatus = getSscdTargetIdsList(&sscd, 0);
    bool hasSscd = listStatus == 0 && sscd && reinterpret_cast<const HX_LD_TARGETID_LIST*>(sscd)->count > 0;
    delete[] static_cast<uint8_t*>(sscd);
    int32_t hook = 0;
    if (!(hasSscd && flag == 0)) {
        ExpLd* expLd = expLdOf(controller);
        hook = expLd ? expLd->prepareLdChange(controller, 0, 3) : 0;
    }
    DcmdQmxDpParams params(HX_DCMD_CFG_CLEAR, flag ? 1 : 0, 0, 0, nullptr, 0);
    int32_t status = controller->execute(&params);
    if (status != 0)
        return status;
    return hook != 0 ? -2 : 0;
}

int32_t RmDataQmx::SpinUpPds(PdSpanLists* lists, uint32_t* sent, uint32_t* pending) {
    DebugScope scope("RmDataQmx::SpinUpPds");
    if (gSpinUpCount == 0) {
        uint8_t* info = new (std::nothrow) uint8_t[kCtrlInfoSize]();
        if (!info)
            return -1;
        DcmdQmxDpParams params(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, info, kCtrlInfoSize);
        int32_t status = controller->execute(&params);
        bool needed = (info[kCtrlInfoSpinUpByte] & 0x02) != 0;
        delete[] info;
        if (status != 0)
            return status;
        if (!needed)
            return 0;
        uint32_t count = 0;
        for (uint16_t l = 0; lists && l < lists->getCount(); ++l) {
            ArrayList<PhysicalDevice*>* drives = lists->get(l);
            for (uint16_t d = 0; drives && d < drives->getCount(); ++d) {
                PhysicalDevice* drive = drives->get(d);
                uint16_t power = 0;
                status = drive ? drive->getPDPowerState(&power) : -1;
                if (status != 0)
                    return status;
                if (power == 0)
                    continue;
                uint16_t deviceId = 0;
                status = drive->getDeviceId(&deviceId);
                if (status != 0)
                    return status;
                if (count >= kHxSpinUpMaxDrives) {
                    debugLog(1, "RmDataQmx::SpinUpPds: more than %u drives need spin-up", kHxSpinUpMaxDrives);
                    return -1;
                }
                gSpinUpIds[count++] = deviceId;
            }
        }
        gSpinUpCount = count;
        if (pending)
            *pending = count;
    }
    if (gSpinUpCount == 0)
        return 0;
    int32_t status = qmxData->SpinUpPds(gSpinUpCount, gSpinUpIds, sent);
    if (status != 0)
        return status;
    memset(gSpinUpIds, 0, sizeof(gSpinUpIds));
    gSpinUpCount = 0;
    return 0;
}

int32_t RmDataQmx::isAnyVDhasOS() {
    DebugScope scope("RmDataQmx::isAnyVDhasOS");
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager)
        return -1;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || !vds)
        return 0;
    manager->sortVdList(vds);
    for (uint16_t i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        uint32_t answer = vd ? vd->hasOsOrFs() : 0;
        if (answer != 0)
            return static_cast<int32_t>(answer);
    }
    return 0;
}

int32_t RmDataQmx::isDriveMissing(uint16_t arrayRef, uint8_t position) {
    DebugScope scope("RmDataQmx::isDriveMissing");
    HX_CONFIG_DATA* config = nullptr;
    uint32_t size = 0;
    readConfig(&config, &size);
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return 1;
    ConfigRecord record(config, size);
    if (arrayRef >= record.arrayCount() || position >= record.driveCountAt(arrayRef))
        return 0;
    int32_t index = record.findArray(arrayRef);
    uint16_t deviceId = 0, seq = 0, state = 0;
    if (index >= 0 && record.driveAt(static_cast<uint16_t>(index), position, &deviceId, &seq, &state) &&
        deviceId < 0xFFFF)
        return 0;
    return 1;
}

int32_t RmDataQmx::getPdListInLd(PdList* list, uint8_t targetId) {
    DebugScope scope("RmDataQmx::getPdListInLd");
    if (!list)
        return -1;
    if (!pdListPtr_ && (getPdList(&pdListPtr_) != 0 || !pdListPtr_))
        return -1;
    HX_CONFIG_DATA* config = nullptr;
    uint32_t size = 0;
    int32_t status = readConfig(&config, &size);
    if (status != 0)
        return status;
    ConfigRecord record(config, size);
    for (uint16_t l = 0; l < record.ldCount(); ++l) {
        HX_LD_CONFIG* ld = record.ld(l);
        if (ld->targetId != targetId)
            continue;
        uint8_t spans = ld->spanDepth > 8 ? 8 : ld->spanDepth;
        for (uint8_t s = 0; s < spans; ++s) {
            for (uint16_t a = 0; a < record.arrayCount(); ++a) {
                if (record.arrayRefAt(a) != ld->span[s].arrayRef)
                    continue;
                for (uint16_t p = 0; p < record.driveCountAt(a); ++p) {
                    uint16_t deviceId = 0, seq = 0, state = 0;
                    if (!record.driveAt(a, p, &deviceId, &seq, &state))
                        continue;
                    PhysicalDevice* drive = searchPd(deviceId);
                    if (drive)
                        list->add(drive);
                }
            }
        }
    }
    return 0;
}

int32_t RmDataQmx::getHxCfgData(HX_CONFIG_DATA** config) {
    DebugScope scope("RmDataQmx::getHxCfgData");
    return qmxData->getHxCfgData(config, 0);
}

// Target ids

int32_t RmDataQmx::isTargetIdAlreadyUsed(uint8_t targetId, uint8_t reload) {
    DebugScope scope("RmDataQmx::isTargetIdAlreadyUsed");
    HX_CONFIG_DATA* config = nullptr;
    qmxData->getHxCfgData(&config, reload);
    ConfigRecord record(config, qmxData->getCfgDataSize());
    for (uint16_t i = 0; i < record.ldCount(); ++i) {
        if (record.ld(i)->targetId == targetId)
            return 1;
    }
    return 0;
}

int32_t RmDataQmx::getPinnedTargetIdsList(void** out) {
    DebugScope scope("RmDataQmx::getPinnedTargetIdsList");
    uint8_t header[16] = {};
    DcmdQmxDpParams first(HX_DCMD_LD_LIST_QUERY, 2, 0, 0, header, 0);
    int32_t status = controller->execute(&first);
    if (status != 0)
        return status;
    uint32_t count = reinterpret_cast<const HX_LD_TARGETID_LIST*>(header)->count;
    if (count > 0xFFFF)
        return -1;
    uint32_t size = count == 0 ? sizeof(header) : count * 16;
    uint8_t* buffer = new (std::nothrow) uint8_t[size]();
    if (!buffer)
        return -1;
    if (count == 0) {
        memcpy(buffer, header, sizeof(header));
    } else {
        DcmdQmxDpParams second(HX_DCMD_LD_LIST_QUERY, 2, 0, 0, buffer, size);
        status = controller->execute(&second);
        if (status != 0) {
            delete[] buffer;
            return status;
        }
        HX_LD_TARGETID_LIST* list = reinterpret_cast<HX_LD_TARGETID_LIST*>(buffer);
        if (list->count > size - offsetof(HX_LD_TARGETID_LIST, targetId))
            list->count = size - offsetof(HX_LD_TARGETID_LIST, targetId);
    }
    *out = buffer;
    return 0;
}

int32_t RmDataQmx::isTargetIdPinned(uint8_t targetId) {
    DebugScope scope("RmDataQmx::isTargetIdPinned");
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return 0;
    uint8_t snapshots = 0;
    uint8_t sscd = 0;
    if (adapter->isSnapshotSupported(&snapshots) != 0)
        snapshots = 0;
    if (adapter->isSSCSupported(&sscd) != 0)
        sscd = 0;
    if (!snapshots && !sscd)
        return 0;
    void* list = nullptr;
    if (getPinnedTargetIdsList(&list) != 0 || !list)
        return 1;
    const HX_LD_TARGETID_LIST* ids = static_cast<const HX_LD_TARGETID_LIST*>(list);
    int32_t found = 0;
    for (uint32_t i = 0; i < ids->count; ++i) {
        if (ids->targetId[i] == targetId)
            found = 1;
    }
    delete[] static_cast<uint8_t*>(list);
    return found;
}

int32_t RmDataQmx::getAvailableTargetId(uint8_t* out) {
    DebugScope scope("RmDataQmx::getAvailableTargetId");
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return -1;
    uint8_t maximum = 0;
    if (adapter->getMaxAllowedVd(&maximum) != 0)
        return -1;
    for (uint16_t t = 0; t < maximum; ++t) {
        uint8_t id = static_cast<uint8_t>(t);
        if (isTargetIdAlreadyUsed(id, 0) == 0 && qmxData->isTargetIdAlreadyUsedOnAnotherNode(id) != 1 &&
            isTargetIdPinned(id) != 1) {
            *out = id;
            return 0;
        }
    }
    *out = maximum;
    return -1;
}

int32_t RmDataQmx::getReArrayList(ArrayList<Array*>** out) {
    DebugScope scope("RmDataQmx::getReArrayList");
    HX_CONFIG_DATA* config = nullptr;
    uint32_t size = 0;
    int32_t status = readConfig(&config, &size);
    if (status != 0)
        return status;
    ConfigRecord record(config, size);
    ArrayList<Array*>* arrays = new (std::nothrow) ArrayList<Array*>(record.arrayCount());
    if (!arrays)
        return -1;
    for (uint16_t i = 0; i < record.arrayCount(); ++i) {
        ArrayIdQmx* id = new (std::nothrow) ArrayIdQmx(record.arrayRefAt(i));
        Array* array = nullptr;
        if (id)
            array = record.isExtended() ? createArrayExt(id, record.arrayExt(i))
                                        : createArray(id, record.array(i));
        if (!array) {
            for (uint16_t k = 0; k < arrays->getCount(); ++k)
                delete arrays->get(k);
            delete arrays;
            return -1;
        }
        arrays->add(array);
    }
    *out = arrays;
    return 0;
}
