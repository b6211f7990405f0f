#include "model/Adapter.h"

#include <new>

#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"

Adapter::Adapter(AdapterData* data, Controller* controller)
    : RaidElement(data, controller), adapterData(data) {}

RaidElement* Adapter::create(RaidElementData* data, Controller* controller) {
    AdapterData* adapterData = dynamic_cast<AdapterData*>(data);
    if (!adapterData)
        return nullptr;
    return new (std::nothrow) Adapter(adapterData, controller);
}

uint32_t Adapter::getBootVd(VirtualDisk** vd) {
    RaidElementId* bootId = nullptr;
    uint32_t status = adapterData->getBootVdId(&bootId);
    if (status != 0)
        return status;
    if (!bootId)
        return 0;
    // The identity is the caller's: deleted on every path from here.
    uint32_t result = 0;
    ArrayList<VirtualDisk*>* vds = nullptr;
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager || manager->getVdList(&vds) != 0 || !vds) {
        result = static_cast<uint32_t>(-1);
    } else {
        VdId* boot = dynamic_cast<VdId*>(bootId);
        for (uint16_t i = 0; i < vds->getCount(); ++i) {
            VirtualDisk* candidate = vds->get(i);
            VdId* id = candidate ? dynamic_cast<VdId*>(candidate->getId()) : nullptr;
            if (!id) {
                result = static_cast<uint32_t>(-1);
                break;
            }
            if (boot && id->isEqual(boot)) {
                *vd = candidate;
                break;
            }
        }
    }
    delete bootId;
    return result;
}

uint32_t Adapter::getBootPd(PhysicalDevice** pd) {
    uint16_t bootDeviceId = 0;
    uint32_t status = adapterData->getBootPdDevId(&bootDeviceId);
    if (status != 0)
        return status;
    if (bootDeviceId == 0xFFFF)
        return 0;
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager)
        return static_cast<uint32_t>(-1);
    PdList* drives = nullptr;
    if (manager->getPdList(&drives) != 0 || !drives)
        return static_cast<uint32_t>(-1);
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* drive = drives->get(i);
        uint16_t deviceId = 0;
        if (!drive || drive->getDeviceId(&deviceId) != 0)
            continue;
        if (deviceId == bootDeviceId) {
            *pd = drive;
            break;
        }
    }
    return 0;
}

uint32_t Adapter::getSSCSizeStatus(uint8_t* supported, uint8_t* maximumReached) {
    *supported = 0;
    *maximumReached = 0;
    uint16_t maximum = 0;
    uint16_t current = 0;
    if (adapterData->getMaxConfigurableSSCSize(&maximum) != 0 ||
        adapterData->getCurrentSSCSize(&current) != 0)
        return 0;
    if (maximum == 0 || current > maximum)
        return 0;
    *supported = 1;
    if (current >= maximum)
        *maximumReached = 1;
    return 0;
}
