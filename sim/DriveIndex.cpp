/*
 * Finds drives in a controller's "drives" array by device id or by enclosure. With no scope alive
 * a lookup walks the array; with one alive it goes through a cached index, which indexOf makes or
 * rebuilds when the array's storage or length differs from what was recorded. The cache is shared
 * by the whole process and outlives the scopes, so forgetDriveIndexes has to run when the world is
 * replaced.
 */
#include "sim/DriveIndex.h"

#include <unordered_map>

namespace sim {

namespace {

struct DriveIndex {
    const Json* storage = nullptr; // the first drive: moves when the array reallocates
    size_t size = 0;
    std::unordered_map<uint64_t, size_t> byId;
    std::unordered_map<uint64_t, std::vector<size_t>> byEnclosure;
};

// One index per drive list, keyed by the list's address.
std::unordered_map<const Json*, DriveIndex>& indexes() {
    static std::unordered_map<const Json*, DriveIndex> all;
    return all;
}

// A count and not a flag, so that the end of a nested scope leaves the outer one in force.
int activeScopes = 0;

const Json* driveList(const Json& controller) {
    if (!controller.is_object())
        return nullptr;
    auto list = controller.find("drives");
    return list != controller.end() && list->is_array() ? &*list : nullptr;
}

uint64_t deviceIdOf(const Json& drive) {
    return number(drive, "deviceId", 0xFFFFFFFFu);
}

// The enclosure id a drive names; false for none (missing or null).
bool enclosureOf(const Json& drive, uint64_t* id) {
    if (!drive.is_object())
        return false;
    auto enclosure = drive.find("enclosure");
    if (enclosure == drive.end() || enclosure->is_null())
        return false;
    *id = toNumber(*enclosure);
    return true;
}

void build(const Json& list, DriveIndex& index) {
    index.byId.clear();
    index.byEnclosure.clear();
    index.storage = list.empty() ? nullptr : &list[0];
    index.size = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        // emplace leaves an existing key alone, so with duplicate ids the index gives the same
        // drive as the walk in indexedDrive.
        index.byId.emplace(deviceIdOf(list[i]), i); // the first drive of an id holds
        uint64_t enclosure = 0;
        if (enclosureOf(list[i], &enclosure))
            index.byEnclosure[enclosure].push_back(i);
    }
}

// The list's index, rebuilt when the list is no longer the one it was made of.
DriveIndex& indexOf(const Json& list, bool rebuild) {
    // A new entry starts with null storage and size 0: a list with drives is therefore built at
    // once, while an empty list already agrees with its empty maps.
    DriveIndex& index = indexes()[&list];
    const Json* storage = list.empty() ? nullptr : &list[0];
    if (rebuild || index.storage != storage || index.size != list.size())
        build(list, index);
    return index;
}

} // namespace

DriveIndexScope::DriveIndexScope() {
    ++activeScopes;
}

DriveIndexScope::~DriveIndexScope() {
    --activeScopes;
}

Json* indexedDrive(Json& controller, uint64_t deviceId) {
    const Json* found = driveList(controller);
    if (!found)
        return nullptr;
    // Casting const away is sound because the caller passed a non-const controller.
    Json& list = const_cast<Json&>(*found);
    if (activeScopes == 0) {
        for (Json& drive : list) {
            if (deviceIdOf(drive) == deviceId)
                return &drive;
        }
        return nullptr;
    }
    // The first round may use a kept index. If the drive at the found position no longer has this
    // id, the second round rebuilds and looks again; an id the index lacks ends the search at
    // once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        DriveIndex& index = indexOf(list, attempt > 0);
        auto it = index.byId.find(deviceId);
        if (it == index.byId.end())
            return nullptr;
        if (it->second < list.size() && deviceIdOf(list[it->second]) == deviceId)
            return &list[it->second];
    }
    return nullptr;
}

std::vector<size_t> drivesInEnclosure(const Json& controller, uint64_t enclosureId) {
    const Json* list = driveList(controller);
    if (!list)
        return {};
    if (activeScopes == 0) {
        std::vector<size_t> positions;
        for (size_t i = 0; i < list->size(); ++i) {
            uint64_t enclosure = 0;
            if (enclosureOf((*list)[i], &enclosure) && enclosure == enclosureId)
                positions.push_back(i);
        }
        return positions;
    }
    DriveIndex& index = indexOf(*list, false);
    auto it = index.byEnclosure.find(enclosureId);
    return it == index.byEnclosure.end() ? std::vector<size_t>() : it->second;
}

void forgetDriveIndexes() {
    // A newly read world can place a list at the same address with the same storage and length,
    // which indexOf could not tell from the old one.
    indexes().clear();
}

} // namespace sim
