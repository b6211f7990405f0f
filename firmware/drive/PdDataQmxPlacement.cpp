// Drive placement: the enclosure a drive sits in, the enclosure's position and
// controller connector, the connector names of the drive's own ports, the
// copyback partner, the drive group, span and row, and the owning virtual drive.
// These read the held drive information and the RAID manager's object lists.
#include <cstring>
#include <string>

#include "firmware/drive/PdDataQmx.h"
#include "firmware/drive/PdEnclosureLookup.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"

namespace {

enum : uint8_t { kNoIndex = 0xFF };

// Enclosure record values that mark a connector name without a width.
enum : uint8_t { kEnclTypeNoWidth = 3, kEnclLocationNoWidth = 5 };

} // namespace

bool PdDataQmx::ownConnectorIndex(uint8_t* index) const {
    uint8_t paths = pdInfo->pathCount > 2 ? 2 : pdInfo->pathCount;
    for (uint8_t i = 0; i < paths; ++i) {
        bool passive = (pdInfo->paths.passivePaths >> i) & 1;
        if (!passive && pdInfo->connectorIndex[i] < kNoIndex) {
            *index = pdInfo->connectorIndex[i];
            return true;
        }
    }
    return false;
}

int32_t PdDataQmx::enclosurePrefix(uint8_t force, bool checkInEnclosure) {
    if (checkInEnclosure && force != 1 && !isPdInEnclosure())
        return -1;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!getManagerAndAdapter(&manager, &adapter))
        return -1;
    uint8_t supported = 0;
    if (adapter->isEnclEnumSupported(&supported) != 0 || supported != 1)
        return -1;
    return static_cast<int32_t>(getHxPdInfo());
}

void PdDataQmx::enclosureConnectorIndex(uint8_t force, uint8_t* index) {
    if (pdInfo->enclDeviceId != pdInfo->deviceId) {
        RaidManager* manager = RaidManager::getInstance(controller);
        PhysicalDevice* enclosure = manager ? manager->getPd(pdInfo->enclDeviceId) : nullptr;
        uint8_t value = kNoIndex;
        if (enclosure && enclosure->getEnclosureConnectorIndex(&value, force) == 0)
            *index = value;
    } else {
        ownConnectorIndex(index);
    }
}

uint32_t PdDataQmx::getEnclosurePosition(uint8_t* position, uint8_t force) {
    int32_t status = enclosurePrefix(force, true);
    if (status != 0)
        return static_cast<uint32_t>(status);
    if (!position)
        return kPdFailure;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getEnclosurePosition) encID=%d pos=%d", pdInfo->deviceId,
             pdInfo->enclDeviceId, pdInfo->enclosurePosition);
    if (pdInfo->enclDeviceId != pdInfo->deviceId) {
        RaidManager* manager = RaidManager::getInstance(controller);
        PhysicalDevice* enclosure = manager ? manager->getPd(pdInfo->enclDeviceId) : nullptr;
        uint8_t value = 0;
        if (!enclosure || enclosure->getEnclosurePosition(&value, force) != 0)
            return kPdFailure;
        *position = value;
    } else {
        *position = pdInfo->enclosurePosition;
    }
    return 0;
}

uint32_t PdDataQmx::getEnclosureConnectorIndex(uint8_t* index, uint8_t force) {
    int32_t status = enclosurePrefix(force, true);
    if (status != 0)
        return static_cast<uint32_t>(status);
    if (!index)
        return kPdFailure;
    if (pdInfo->enclDeviceId != pdInfo->deviceId) {
        RaidManager* manager = RaidManager::getInstance(controller);
        PhysicalDevice* enclosure = manager ? manager->getPd(pdInfo->enclDeviceId) : nullptr;
        uint8_t value = 0;
        if (!enclosure || enclosure->getEnclosureConnectorIndex(&value, force) != 0)
            return kPdFailure;
        *index = value;
    } else {
        ownConnectorIndex(index);
    }
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getEnclosureConnectorIndex) encID=%d pos=%d", pdInfo->deviceId,
             pdInfo->enclDeviceId, *index);
    return 0;
}

// `name` points to a std::string pointer; the string it names receives the text.
uint32_t PdDataQmx::getEnclosureConnectorName(void** name, uint8_t force) {
    int32_t status = enclosurePrefix(force, true);
    if (status != 0)
        return static_cast<uint32_t>(status);
    std::string* target = name ? static_cast<std::string*>(*name) : nullptr;
    if (!target)
        return kPdFailure;
    uint8_t index = kNoIndex;
    enclosureConnectorIndex(force, &index);
    Adapter* adapter = nullptr;
    if (getAdapter(&adapter) != 0)
        return kPdFailure;
    if (index == kNoIndex) {
        uint8_t partnerSupported = 0;
        if (adapter->isEnclPartnerDevIdSupported(&partnerSupported) != 0)
            return kPdFailure;
        index = 0;
        if (partnerSupported) {
            if (pdInfo->connectorIndex[0] < kNoIndex)
                index = pdInfo->connectorIndex[0];
            else if (pdInfo->connectorIndex[1] < kNoIndex)
                index = pdInfo->connectorIndex[1];
        }
    }
    std::string text;
    std::string* result = &text;
    if (adapter->getConnectorName(index, &result) != 0 || !result)
        return kPdFailure;
    *target = *result;
    // The adapter hands back a string of its own making: ours to free.
    if (result != &text)
        delete result;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getEnclosureConnectorName) connName=%s", pdInfo->deviceId,
             target->c_str());
    return 0;
}

uint32_t PdDataQmx::getEnclosureConnectorLocation(uint8_t* location) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::getEnclosureConnectorLocation) ", logDeviceId());
    int32_t status = enclosurePrefix(0, true);
    if (status != 0)
        return static_cast<uint32_t>(status);
    uint8_t index = kNoIndex;
    enclosureConnectorIndex(0, &index);
    Adapter* adapter = nullptr;
    if (getAdapter(&adapter) != 0 || !location)
        return kPdFailure;
    return adapter->getConnectorLocation(index, location) == 0 ? 0u : static_cast<uint32_t>(kPdFailure);
}

uint32_t PdDataQmx::isPdInEnclosure() {
    if (getHxPdInfo() != 0)
        return 0;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isPdInEnclosure) value=%d", pdInfo->deviceId,
             pdInfo->enclDeviceId);
    if (pdInfo->enclDeviceId == HX_PD_NO_ENCLOSURE)
        return 0;
    if (pdInfo->enclDeviceId == pdInfo->deviceId)
        return 1;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!getManagerAndAdapter(&manager, &adapter))
        return 1;
    uint8_t supported = 0;
    if (adapter->isEnclEnumSupported(&supported) != 0 || supported != 1)
        return 1;
    PhysicalDevice* enclosure = manager->getPd(pdInfo->enclDeviceId);
    uint8_t index = 0;
    if (!enclosure || enclosure->getEnclosureConnectorIndex(&index, 0) != 0)
        return 1;
    uint8_t connectors = 0;
    if (adapter->getConnectorCount(&connectors) != 0)
        return 1;
    return index < connectors ? 1 : 0;
}

uint32_t PdDataQmx::isPdInBackPlaneEnclosure() {
    if (getHxPdInfo() != 0)
        return 0;
    debugLog(3, "Drive deviceID=%d (PdDataQmx::isPdInBackPlaneEnclosure) ", pdInfo->deviceId);
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager)
        return 0;
    uint8_t connector = kNoIndex;
    if (manager->getEnclConnId(pdInfo->enclDeviceId, &connector) != 0)
        return 0;
    return connector >= kNoIndex ? 1 : 0;
}

uint32_t PdDataQmx::getEnclPartnerDevId(uint16_t* out) {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!getManagerAndAdapter(&manager, &adapter))
        return kPdFailure;
    uint8_t supported = 0;
    if (adapter->isEnclPartnerDevIdSupported(&supported) != 0 || supported != 1)
        return kPdFailure;
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!out)
        return kPdFailure;
    debugLog(
        4, "Drive deviceID=%d (PdDataQmx::getEnclPartnerDevId) enclPartnerDevID=%d PartnerDevIdsupported=%d",
        pdInfo->deviceId, pdInfo->enclPartnerDevId, supported);
    *out = pdInfo->enclPartnerDevId;
    return 0;
}

// The interface hands out a 32-bit value: the partner's device id. Callers get
// its PhysicalDevice from the RAID manager (getPd), which the partner id names
// uniquely; -1 when the drive has no copyback partner.
uint32_t PdDataQmx::getCpyBkPartnerPD(uint32_t* out) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager || !out)
        return kPdFailure;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getCpyBkPartnerPD) value=%d", pdInfo->deviceId,
             pdInfo->copyBackPartnerId);
    if (pdInfo->copyBackPartnerId == HX_PD_NO_PARTNER)
        return kPdFailure;
    *out = pdInfo->copyBackPartnerId;
    return 0;
}

uint32_t PdDataQmx::getPDConnectorName(char* name) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::getPDConnectorName) ", logDeviceId());
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!getManagerAndAdapter(&manager, &adapter) || !name || getHxPdInfo() != 0)
        return 0;
    uint8_t enclType = 0;
    uint8_t enclLocation = 0;
    bool found = findEnclosureRecord(controller, pdInfo->enclDeviceId, &enclType, &enclLocation);
    // The enclosure list is read through the RAID manager: ask for the adapter again.
    if (getAdapter(&adapter) != 0)
        return 0;
    bool anyConnector = pdInfo->connectorIndex[0] != kNoIndex || pdInfo->connectorIndex[1] != kNoIndex;
    uint8_t noWidth =
        found && enclType != kEnclTypeNoWidth && enclLocation != kEnclLocationNoWidth && anyConnector ? 1 : 0;
    uint8_t more16 = 0;
    uint8_t more8 = 0;
    adapter->moreThan16Phys(&more16);
    adapter->moreThan8Phys(&more8);
    debugLog(
        4,
        "Drive deviceID=%d (PdDataQmx::getPDConnectorName) ctrlHasMoreThan16Phys=%d ctrlHasMoreThan8Phys=%d",
        pdInfo->deviceId, more16, more8);
    char name1[50];
    char name2[50];
    std::memset(name1, 0, sizeof(name1));
    std::memset(name2, 0, sizeof(name2));
    int path0 = -1;
    int path1 = -1;
    if (more16 || more8) {
        uint8_t* addresses = nullptr;
        if (getPathInfoSasAddr(&addresses) == 0) {
            if (more16) {
                path0 = pdInfo->pathPortNumber[0];
                path1 = pdInfo->pathPortNumber[1];
            } else {
                path0 = pdInfo->connectedPortNumbers & 0x0F;
                path1 = pdInfo->connectedPortNumbers >> 4;
            }
            if (pdInfo->sasAddr[0] != 0)
                getConnectorName(static_cast<uint8_t>(path0), name1, noWidth);
            if (pdInfo->sasAddr[1] != 0)
                getConnectorName(static_cast<uint8_t>(path1), name2, noWidth);
        }
    }
    debugLog(4, "Drive deviceID=%d (PdDataQmx::makeDriveAsEPD) path0=%d, path1=%d name1=%s, name2=%s",
             pdInfo->deviceId, path0, path1, name1, name2);
    if (name1[0] && name2[0]) {
        sortConName(name1, name2, name);
    } else if (name1[0] || name2[0]) {
        // The callers' buffers hold 30 bytes.
        std::strncpy(name, name1[0] ? name1 : name2, 29);
        name[29] = '\0';
    }
    debugLog(4, "Drive deviceID=%d (PdDataQmx::makeDriveAsEPD) connName=%s", pdInfo->deviceId, name);
    return 0;
}

uint32_t PdDataQmx::getOwnerVd(VirtualDisk** vd) {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!vd || !getManagerAndAdapter(&manager, &adapter))
        return kPdFailure;
    uint16_t deviceId = 0;
    uint32_t status = getDeviceId(&deviceId);
    if (status != 0)
        return status;
    ArrayList<DiskGroup*>* groups = nullptr;
    status = static_cast<uint32_t>(manager->getDiskGroupList(&groups));
    if (status != 0)
        return status;
    VirtualDisk* first = nullptr;
    for (uint16_t g = 0; groups && g < groups->getCount(); ++g) {
        ArrayList<Array*>* arrays = nullptr;
        DiskGroup* group = groups->get(g);
        status = group ? group->getArrayList(&arrays) : kPdFailure;
        if (status != 0)
            return status;
        for (uint16_t a = 0; arrays && a < arrays->getCount(); ++a) {
            Array* array = arrays->get(a);
            if (!array)
                return kPdFailure;
            ArrayList<VirtualDisk*>* vds = nullptr;
            if (array->getVdList(&vds) == 0 && vds && vds->getCount() > 0) {
                if (!vds->get(0))
                    return kPdFailure;
                first = vds->get(0);
            }
            ArrayList<PhysicalDevice*>* drives = nullptr;
            status = array->getPdList(&drives);
            if (status != 0)
                return status;
            for (uint16_t d = 0; drives && d < drives->getCount(); ++d) {
                uint16_t id = 0xFFFF;
                PhysicalDevice* drive = drives->get(d);
                if (drive && drive->getDeviceId(&id) == 0 && id == deviceId) {
                    *vd = first;
                    return 0;
                }
            }
        }
    }
    return kPdFailure;
}

int32_t PdDataQmx::getPdConfigInfo(uint8_t* driveGroup, uint8_t* span, uint8_t* row, uint8_t* spanFlag) {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!driveGroup || !span || !row || !getManagerAndAdapter(&manager, &adapter))
        return -1;
    uint8_t raid1e = 0;
    adapter->isEnhancedRaid1Esupported(&raid1e);
    uint16_t deviceId = 0;
    if (getDeviceId(&deviceId) != 0)
        return -1;
    ArrayList<DiskGroup*>* groups = nullptr;
    int32_t status = manager->getDiskGroupList(&groups);
    if (status != 0)
        return status;
    int counter = 0;
    uint8_t flag = 1;
    bool found = false;
    uint8_t foundSpan = 0;
    uint8_t foundRow = 0;
    for (uint16_t g = 0; !found && groups && g < groups->getCount(); ++g) {
        ArrayList<Array*>* arrays = nullptr;
        DiskGroup* group = groups->get(g);
        status = group ? static_cast<int32_t>(group->getArrayList(&arrays)) : -1;
        if (status != 0)
            return status;
        for (uint16_t j = 0; !found && arrays && j < arrays->getCount(); ++j) {
            Array* array = arrays->get(j);
            if (!array)
                return -1;
            ArrayList<VirtualDisk*>* vds = nullptr;
            if (array->getVdList(&vds) == 0 && vds && vds->getCount() > 0 && vds->get(0)) {
                VirtualDisk* vd = vds->get(0);
                uint8_t prl = 0;
                vd->getPrl(&prl);
                // The drive count matters only to a RAID 1 with Enhanced RAID 1E
                // support; counting for every array and drive costs the
                // configuration's size per drive.
                if (raid1e && prl == 1) {
                    VdId* vdId = dynamic_cast<VdId*>(vd->getId());
                    PdList members(32);
                    if (vdId)
                        manager->getPdListInLd(&members, static_cast<uint8_t>(vdId->getTargetId()));
                    if (members.getCount() > 2)
                        flag = 0;
                }
            }
            ArrayList<PhysicalDevice*>* drives = nullptr;
            status = static_cast<int32_t>(array->getPdList(&drives));
            if (status != 0)
                return status;
            for (uint16_t k = 0; drives && k < drives->getCount(); ++k) {
                PhysicalDevice* drive = drives->get(k);
                if (!drive)
                    continue;
                uint32_t epd = 0;
                if (drive->isPdEpd(&epd) == 0 && epd) {
                    --counter;
                    break;
                }
                uint16_t id = 0xFFFF;
                if (drive->getDeviceId(&id) == 0 && id == deviceId) {
                    found = true;
                    foundSpan = static_cast<uint8_t>(j);
                    foundRow = static_cast<uint8_t>(k);
                    break;
                }
            }
        }
        if (!found)
            ++counter;
    }
    *driveGroup = static_cast<uint8_t>(counter);
    if (found && flag) {
        *span = foundSpan;
        *row = foundRow;
    }
    if (spanFlag)
        *spanFlag = flag;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getPdConfigInfo) DG=%d span=%d arm=%d", deviceId, *driveGroup,
             *span, *row);
    return found ? 0 : -1;
}
