/*
 * Looks up the manager of a controller in a fixed table and builds it on first request from the
 * data object that RmDataFactory makes. The controller pointer is the key, and the entries below
 * registryCount are the ones in use.
 */
#include "model/RaidManager.h"

#include <new>

#include "model/RaidFactories.h"
#include "model/SnapShotRaidManager.h"
#include "output/DebugLog.h"

RaidManager* RaidManager::registry[kMaxManagers];
uint8_t RaidManager::registryCount = 0;
uint8_t RaidManager::creatorsRegistered = 0;

RaidManager::RaidManager(RmData* data, Controller* controller) : controller(controller), data(data) {}

RaidManager::~RaidManager() {
    delete data;
}

RaidManager* RaidManager::getInstance(Controller* controller) {
    if (!creatorsRegistered) {
        for (uint8_t i = 0; i < kMaxManagers; ++i)
            registry[i] = nullptr;
        registerQmxDataCreators();
        creatorsRegistered = 1;
    }
    for (uint8_t i = 0; i < registryCount; ++i) {
        if (registry[i] && registry[i]->controller == controller)
            return registry[i];
    }
    // Tested after the search, so a full table still serves the controllers it already holds.
    if (registryCount >= kMaxManagers)
        return nullptr;
    debugLog(4, "initializing the RaidManager Instance ");
    RmDataFactory* factory = RmDataFactory::getInstance();
    if (!factory)
        return nullptr;
    RmData* rmData = factory->create(controller);
    if (!rmData)
        return nullptr;
    // The manager takes over rmData; if its allocation fails, the data object is deleted here
    // instead.
    RaidManager* manager = new (std::nothrow) SnapShotRaidManager(rmData, controller);
    if (!manager) {
        delete rmData;
        return nullptr;
    }
    registry[registryCount++] = manager;
    return manager;
}

void RaidManager::releaseAll() {
    for (uint8_t i = 0; i < registryCount; ++i) {
        delete registry[i];
        registry[i] = nullptr;
    }
    // creatorsRegistered stays set, so a later getInstance() does not register the element
    // creators twice.
    registryCount = 0;
}
