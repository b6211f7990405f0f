#include "model/VirtualDisk.h"

#include <new>

#include "model/Array.h"
#include "model/PhysicalDevice.h"
#include "model/Span.h"
#include "model/Spare.h"
#include "output/DebugScope.h"

VirtualDisk::VirtualDisk(VdData* data, Controller* controller)
    : RaidElement(data, controller), vdData(data), spareList(nullptr) {}

VirtualDisk::~VirtualDisk() {
    delete spareList;
}

RaidElement* VirtualDisk::create(RaidElementData* data, Controller* controller) {
    VdData* vdData = dynamic_cast<VdData*>(data);
    if (!vdData)
        return nullptr;
    return new (std::nothrow) VirtualDisk(vdData, controller);
}

uint32_t VirtualDisk::doesAnyPdContainFrnCfg(uint8_t* found) {
    const uint32_t failure = static_cast<uint32_t>(-1);
    ArrayList<Span*>* spans = nullptr;
    uint32_t status = getSpanList(&spans);
    if (status != 0)
        return status;
    if (!spans)
        return failure;
    for (uint16_t i = 0; i < spans->getCount(); ++i) {
        Span* span = spans->get(i);
        if (!span)
            return failure;
        Array* array = nullptr;
        status = span->getArray(&array);
        if (status != 0)
            return status;
        if (!array)
            return failure;
        uint8_t missing = 0;
        status = array->isMissing(&missing);
        if (status != 0)
            return status;
        if (missing)
            continue;
        uint8_t foreign = 0;
        status = array->doesAnyPdContainFrnCfg(&foreign);
        if (status != 0)
            return status;
        if (foreign) {
            *found = 1;
            return 0;
        }
    }
    *found = 0;
    return 0;
}

uint32_t VirtualDisk::getSpareList(ArrayList<Spare*>** list) {
    if (spareList) {
        *list = spareList;
        return 0;
    }
    ArrayList<Span*>* spans = nullptr;
    uint32_t status = getSpanList(&spans);
    if (status != 0) {
        *list = nullptr;
        return status;
    }
    spareList = new (std::nothrow) ArrayList<Spare*>(4);
    if (!spareList) {
        *list = nullptr;
        return static_cast<uint32_t>(-1);
    }
    for (uint16_t i = 0; spans && i < spans->getCount(); ++i) {
        Span* span = spans->get(i);
        Array* array = nullptr;
        ArrayList<Spare*>* arraySpares = nullptr;
        if (!span || span->getArray(&array) != 0 || !array || array->getSpareList(&arraySpares) != 0 ||
            !arraySpares)
            continue;
        for (uint16_t j = 0; j < arraySpares->getCount(); ++j) {
            Spare* spare = arraySpares->get(j);
            PhysicalDevice* drive = nullptr;
            uint16_t deviceId = 0;
            if (!spare || spare->getPd(&drive) != 0 || !drive || drive->getDeviceId(&deviceId) != 0)
                continue;
            bool known = false;
            for (uint16_t k = 0; k < spareList->getCount() && !known; ++k) {
                PhysicalDevice* listed = nullptr;
                uint16_t listedId = 0;
                if (spareList->get(k)->getPd(&listed) == 0 && listed && listed->getDeviceId(&listedId) == 0 &&
                    listedId == deviceId)
                    known = true;
            }
            if (!known)
                spareList->add(spare);
        }
    }
    if (spareList->getCount() == 0) {
        delete spareList;
        spareList = nullptr;
    }
    *list = spareList;
    return 0;
}

const char* vdStateLongText(uint8_t state) {
    DebugScope scope("vdStateLongText");
    switch (state) {
    case 0:
        return "Offline";
    case 1:
        return "Partially Degraded";
    case 2:
        return "Degraded";
    default:
        return "Optimal";
    }
}
