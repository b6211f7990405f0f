/*
 * Models a hot spare by combining a drive, an optional list of arrays and flags read on demand
 * from the data object. Whether the array list exists decides between dedicated and global, both
 * in the getters and in the two reports. The reports share helpers that absorb read failures, so
 * one unreadable value never stops the output.
 */
#include "model/Spare.h"

#include <cstdio>
#include <new>

#include "model/Array.h"
#include "model/PhysicalDevice.h"
#include "output/Json.h"
#include "output/Resource.h"

Spare::Spare(SpareData* data, Controller* controller)
    : RaidElement(data, controller), spareData(data), pd(nullptr), dedicatedArrays(nullptr) {}

Spare::~Spare() {
    delete pd;
    delete dedicatedArrays;
}

RaidElement* Spare::create(RaidElementData* data, Controller* controller) {
    // The cast also gives null for null input, so one test covers both refusals.
    SpareData* spareData = dynamic_cast<SpareData*>(data);
    if (!spareData)
        return nullptr;
    return new (std::nothrow) Spare(spareData, controller);
}

uint32_t Spare::setPd(PhysicalDevice* drive) {
    pd = drive;
    return 0;
}

uint32_t Spare::getPd(PhysicalDevice** drive) {
    if (!pd)
        return static_cast<uint32_t>(-1);
    *drive = pd;
    return 0;
}

uint32_t Spare::addDedicatedArray(Array* array) {
    // Created on the first call only, because the list's mere existence turns a global spare into
    // a dedicated one.
    if (!dedicatedArrays) {
        dedicatedArrays = new (std::nothrow) ArrayList<Array*>(4);
        if (!dedicatedArrays)
            return static_cast<uint32_t>(-1);
    }
    dedicatedArrays->add(array);
    return 0;
}

uint32_t Spare::getDedicatedArrayList(ArrayList<Array*>** list) {
    if (!dedicatedArrays)
        return static_cast<uint32_t>(-1);
    *list = dedicatedArrays;
    return 0;
}

uint32_t Spare::isEnclAffinity(uint8_t* flag) {
    return spareData->isEnclAffinity(flag);
}

uint32_t Spare::isRevertible(uint8_t* flag) {
    return spareData->isRevertible(flag);
}

uint8_t Spare::flagOrZero(uint32_t (SpareData::*query)(uint8_t*)) {
    uint8_t flag = 0;
    // A failed query counts as 0, so the reports show the property as absent.
    if ((spareData->*query)(&flag) != 0)
        return 0;
    return flag;
}

std::string Spare::dedicatedArrayRefs() {
    std::string refs;
    if (!dedicatedArrays)
        return refs;
    for (uint16_t i = 0; i < dedicatedArrays->getCount(); ++i) {
        Array* array = dedicatedArrays->get(i);
        uint16_t ref = 0;
        if (!array || array->getArrayRef(&ref) != 0)
            continue;
        char number[16];
        snprintf(number, sizeof(number), "%d", ref);
        // Testing the text rather than the index avoids a leading comma when early arrays are
        // skipped: unreadable, 3, 5 gives "3, 5".
        if (!refs.empty())
            refs += ", ";
        refs += number;
    }
    return refs;
}

uint32_t Spare::getSpareInfo(json::Object* rows) {
    const char* spareTerm = Resource::getInstance()->spareTerm;
    std::string type = dedicatedArrays ? "Dedicated " : "Global ";
    // Appending a null C string is undefined, so a missing term leaves just the prefix.
    type += spareTerm ? spareTerm : "";
    (*rows)["Type"] = json::String(type);
    (*rows)["Enclosure Affinity"] = json::String(flagOrZero(&SpareData::isEnclAffinity) == 1 ? "Yes" : "No");
    (*rows)["Revertible"] = json::String(flagOrZero(&SpareData::isRevertible) == 1 ? "Yes" : "No");
    if (dedicatedArrays)
        (*rows)["Dedicated Array(s)"] = json::String(dedicatedArrayRefs());
    return 0;
}

std::string Spare::getSpareInfoText() {
    std::string text = "Hotspare Information: \n";
    text += "Type: ";
    text += dedicatedArrays ? "Dedicated" : "Global";
    if (flagOrZero(&SpareData::isEnclAffinity) == 1)
        text += ", with enclosure affinity";
    if (flagOrZero(&SpareData::isRevertible) == 1)
        text += ", is revertible";
    text += "\n";
    if (dedicatedArrays) {
        text += "Array #: ";
        text += dedicatedArrayRefs();
    }
    // Ends the array line of a dedicated spare; for a global one it leaves a blank line.
    text += "\n";
    return text;
}
