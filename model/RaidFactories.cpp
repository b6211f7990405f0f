/*
 * Keeps lists of creator functions and asks them in registration order, taking the first object
 * that one of them makes. Element creators are sorted into one list per type number, while
 * creators of the configuration data share a single list. Both factories are function-local
 * statics, so they are built on first use and free their lists at program exit. Until a creator is
 * registered for a type, create() answers null for it.
 */
#include "model/RaidFactories.h"

#include <new>

#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/Span.h"
#include "model/Spare.h"
#include "model/VirtualDisk.h"

RaidElementFactory::RaidElementFactory() {
    for (uint8_t i = 0; i < kElementTypeCount; ++i)
        creators[i] = nullptr;
}

RaidElementFactory::~RaidElementFactory() {
    for (uint8_t i = 0; i < kElementTypeCount; ++i)
        delete creators[i];
}

RaidElementFactory* RaidElementFactory::getInstance() {
    static RaidElementFactory instance;
    return &instance;
}

void RaidElementFactory::registerCreator(uint8_t type, const RaidElementCreator& creator) {
    if (type >= kElementTypeCount)
        return;
    // The list is made on the first registration for its type. If memory runs out the slot stays
    // null and the creator is dropped without a report.
    if (!creators[type]) {
        creators[type] = new (std::nothrow) ArrayList<RaidElementCreator>(4);
        if (!creators[type])
            return;
    }
    creators[type]->add(creator);
}

RaidElement* RaidElementFactory::create(uint8_t type, RaidElementData* data, Controller* controller) {
    if (type >= kElementTypeCount || !creators[type])
        return nullptr;
    ArrayList<RaidElementCreator>* list = creators[type];
    for (uint16_t i = 0; i < list->getCount(); ++i) {
        // A creator that returns null passes the request on to the next one in the list.
        RaidElement* element = list->get(i)(data, controller);
        if (element)
            return element;
    }
    return nullptr;
}

RmDataFactory::RmDataFactory() : creators(new (std::nothrow) ArrayList<RmDataCreator>(4)) {}

RmDataFactory::~RmDataFactory() {
    delete creators;
}

RmDataFactory* RmDataFactory::getInstance() {
    static RmDataFactory instance;
    return &instance;
}

void RmDataFactory::registerCreator(const RmDataCreator& creator) {
    // Without a list, because its allocation failed in the constructor, the creator is dropped and
    // hasCreators() stays false.
    if (creators)
        creators->add(creator);
}

RmData* RmDataFactory::create(Controller* controller) {
    if (!creators)
        return nullptr;
    for (uint16_t i = 0; i < creators->getCount(); ++i) {
        RmData* data = creators->get(i)(controller);
        if (data)
            return data;
    }
    return nullptr;
}

void registerQmxDataCreators() {
    RaidElementFactory* elements = RaidElementFactory::getInstance();
    if (elements) {
        // The pointer stays null and refers to no creator: it lends makeFunctor its type,
        // RaidElementCreator.
        RaidElementCreator* kind = nullptr;
        elements->registerCreator(kElementAdapter, makeFunctor(kind, &Adapter::create));
        elements->registerCreator(kElementPhysicalDevice, makeFunctor(kind, &PhysicalDevice::create));
        elements->registerCreator(kElementVirtualDisk, makeFunctor(kind, &VirtualDisk::create));
        elements->registerCreator(kElementArray, makeFunctor(kind, &ArrayHmg::create));
        elements->registerCreator(kElementDiskGroup, makeFunctor(kind, &DiskGroup::create));
        elements->registerCreator(kElementSpare, makeFunctor(kind, &Spare::create));
        elements->registerCreator(kElementSpan, makeFunctor(kind, &Span::create));
    }
}

bool isRaidFirmwareDataBuilt() {
    RmDataFactory* factory = RmDataFactory::getInstance();
    return factory && factory->hasCreators();
}
