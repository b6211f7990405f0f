// The entry point through which command code reaches one RAID controller's
// adapter, drives, virtual drives, drive groups and spares. One manager per
// controller object, kept in a process-wide registry of 32 entries.
// Statuses: 0 success, -1 for a missing object or a local failure, otherwise the
// status of the firmware layer unchanged; the check operations use the result
// codes listed in SnapShotRaidManager.h.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "model/RmData.h"

class Array;
class Spare;

class RaidManager {
public:
    enum { kMaxManagers = 32 };

    RaidManager(RmData* data, Controller* controller);

    // The controller's manager, created on first use; null when the registry is
    // full or the firmware data object cannot be made. The first call plugs the
    // firmware layer into the factories.
    static RaidManager* getInstance(Controller* controller);
    // Deletes every manager and empties the registry (after the last controller).
    static void releaseAll();

    Controller* getController() const { return controller; }

    // The operations, in slot order, listed once in the .def file of the same name;
    // the destructor deletes the owned data object.
#define MANAGER_OP DATA_OP_PURE
#define MANAGER_DESTRUCTOR() virtual ~RaidManager();
#include "model/RaidManager.def"

    RaidManager(const RaidManager&) = delete;
    RaidManager& operator=(const RaidManager&) = delete;

protected:
    Controller* controller; // the registry key
    RmData* data;           // owned

private:
    static RaidManager* registry[kMaxManagers];
    static uint8_t registryCount;
    static uint8_t creatorsRegistered;
};
