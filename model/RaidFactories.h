// The two process-wide factories through which the firmware layer plugs into the
// RAID data model: element creators by element type, and creators of the
// per-controller configuration data object.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "base/CBFunctor.h"

class Controller;
class RaidElement;
class RaidElementData;
class RmData;

typedef CBFunctor2wRet<RaidElementData*, Controller*, RaidElement*> RaidElementCreator;
typedef CBFunctor1wRet<Controller*, RmData*> RmDataCreator;

// Element types of the factory.
enum RaidElementType : uint8_t {
    kElementAdapter = 0,
    kElementPhysicalDevice = 1,
    kElementVirtualDisk = 2,
    kElementArray = 3,
    kElementDiskGroup = 4,
    kElementSpare = 5,
    kElementSpan = 6,
    kElementTypeCount = 16,
};

class RaidElementFactory {
public:
    static RaidElementFactory* getInstance();
    // Appends a creator for the type (the type's list is created on first use);
    // types 16 and above are refused.
    virtual void registerCreator(uint8_t type, const RaidElementCreator& creator);
    // The first non-null element the type's creators make from the data object, in
    // registration order; null when none does. The factory never takes the data
    // object: a creator that succeeds puts it into the new facade.
    virtual RaidElement* create(uint8_t type, RaidElementData* data, Controller* controller);
    virtual ~RaidElementFactory();
    RaidElementFactory(const RaidElementFactory&) = delete;
    RaidElementFactory& operator=(const RaidElementFactory&) = delete;

private:
    RaidElementFactory();
    ArrayList<RaidElementCreator>* creators[kElementTypeCount];
};

class RmDataFactory {
public:
    static RmDataFactory* getInstance();
    void registerCreator(const RmDataCreator& creator);
    bool hasCreators() const { return creators && creators->getCount() > 0; }
    // The first non-null data object of the creators in registration order, else null.
    virtual RmData* create(Controller* controller);
    virtual ~RmDataFactory();
    RmDataFactory(const RmDataFactory&) = delete;
    RmDataFactory& operator=(const RmDataFactory&) = delete;

private:
    RmDataFactory();
    ArrayList<RmDataCreator>* creators;
};

// Registers the element creators of types 0 to 6. RaidManager::getInstance runs
// it once. The creator of the configuration data object (RmData) is registered
// from above, by the layer that knows the firmware implementation.
void registerQmxDataCreators();

// Whether a creator of the configuration data object is registered: without one
// there is no RAID manager, and the RAID pre-checks run only the
// controller-information step.
bool isRaidFirmwareDataBuilt();
