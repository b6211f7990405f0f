#include "sim/WorldCheck.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

#include "hbalib/abi/DriverIoctl.h"
#include "sim/Faults.h"
#include "sim/WorldShape.h"
#include "transport/abi/SimWorldFiles.h"

namespace sim {

namespace {

const char* const kAdapters = "adapters";

struct NamedCallback {
    const char* name;
    uint32_t id;
};
const NamedCallback kCallbacks[] = {
    {"IOC_INFO", MSGPT_CB_IOC_INFO},         {"PCI_INFO", MSGPT_CB_PCI_INFO},
    {"MPI", MSGPT_CB_MPI_COMMAND},           {"EVENT_QUERY", MSGPT_CB_EVENT_QUERY},
    {"EVENT_ENABLE", MSGPT_CB_EVENT_ENABLE}, {"EVENT_REPORT", MSGPT_CB_EVENT_REPORT},
    {"RESET", MSGPT_CB_HARD_RESET},
};

struct NamedError {
    const char* name;
    int value;
};
const NamedError kErrors[] = {
    {"EAGAIN", EAGAIN}, {"EIO", EIO}, {"ENODEV", ENODEV}, {"EINVAL", EINVAL}, {"ENOMEM", ENOMEM},
};

// The matchers of an adapter fault, which "after" holds too, and the rest.
const char* const kMatchers[] = {"callback",    "function",   "action", "pageType",
                                 "extPageType", "pageNumber", "handle", "match"};
const char* const kFaultOnly[] = {"call",   "times",         "afterCount", "after",
                                  "status", "iocStatus",     "logInfo",    "scsiStatus",
                                  "sense",  "transferCount", "label"};

const uint64_t kAnyCount = ~0ull;
// The numeric members; the matchers' come first, the ones "after" may hold.
const NumericMember kNumbers[] = {
    {"function", 0, 0xFF, "an 8-bit number"},       {"action", 0, 0xFF, "an 8-bit number"},
    {"pageType", 0, 0xFF, "an 8-bit number"},       {"extPageType", 0, 0xFF, "an 8-bit number"},
    {"pageNumber", 0, 0xFF, "an 8-bit number"},     {"handle", 0, 0xFFFF, "a 16-bit number"},
    {"scsiStatus", 0, 0xFF, "an 8-bit number"},     {"iocStatus", 0, 0xFFFF, "a 16-bit number"},
    {"logInfo", 0, 0xFFFFFFFFu, "a 32-bit number"}, {"transferCount", 0, 0xFFFFFFFFu, "a 32-bit number"},
    {"call", 1, kAnyCount, "a call number from 1"}, {"times", 1, kAnyCount, "a count from 1"},
    {"afterCount", 1, kAnyCount, "a count from 1"},
};
const size_t kMatcherNumbers = 6;

template <size_t N> bool listed(const char* const (&names)[N], const std::string& key) {
    for (const char* name : names) {
        if (key == name)
            return true;
    }
    return false;
}

// The members an adapter fault or its "after" holds: only known ones, each
// of its kind.
bool checkMatchers(const Json& spec, bool isAfter, const std::string& where, std::string* error) {
    for (auto member = spec.begin(); member != spec.end(); ++member) {
        if (!listed(kMatchers, member.key()) && (isAfter || !listed(kFaultOnly, member.key()))) {
            *error = where + ": unknown member \"" + member.key() + "\"";
            return false;
        }
    }
    auto it = spec.find("callback");
    if (it != spec.end()) {
        bool named = false;
        for (const NamedCallback& callback : kCallbacks)
            named = named || (it->is_string() && it->get_ref<const std::string&>() == callback.name);
        if (!named && !wholeNumber(*it, 0xFFFFFFFFu)) {
            *error = where + ": \"callback\" " + it->dump() + " is not a callback name or a 32-bit number";
            return false;
        }
    }
    if (!checkNumericMembers(
            spec, kNumbers, isAfter ? kMatcherNumbers : sizeof(kNumbers) / sizeof(kNumbers[0]), where, error))
        return false;
    for (const char* key : {"match", "sense"}) {
        it = spec.find(key);
        if (it != spec.end() && !isHexBytes(*it)) {
            *error = where + ": \"" + key + "\" " + it->dump() + " is not hex bytes";
            return false;
        }
    }
    return true;
}

bool checkAdapterFault(const Json& spec, const std::string& where, std::string* error) {
    if (!spec.is_object()) {
        *error = where + " is not an object";
        return false;
    }
    if (!checkMatchers(spec, false, where, error))
        return false;
    auto it = spec.find("status");
    if (it != spec.end()) {
        int known = 0;
        if (!(it->is_string() && adapterErrorByName(it->get_ref<const std::string&>(), &known)) &&
            !(wholeNumber(*it, 0x7FFFFFFF) && toNumber(*it) >= 1)) {
            *error = where + ": \"status\" " + it->dump() + " is not an errno name or a number from 1 to " +
                     std::to_string(0x7FFFFFFF);
            return false;
        }
    }
    it = spec.find("label");
    if (it != spec.end() && !it->is_string()) {
        *error = where + ": \"label\" is not a text";
        return false;
    }
    it = spec.find("after");
    if (it != spec.end()) {
        if (!it->is_object()) {
            *error = where + ": \"after\" is not an object";
            return false;
        }
        if (!checkMatchers(*it, true, where + ": after", error))
            return false;
    }
    return true;
}

// An adapter's faults: the fault matchers and effects the adapters use.
bool adapterFaultRule(const Json& value, const Place& place, std::string* error) {
    return checkAdapterFault(value, place.named(), error);
}
const Shape kAdapterFault = valueOf(kFormAny, adapterFaultRule);
const Shape kAdapterFaults = listOf(kAdapterFault, "fault");
const Member kAdapterOwnMembers[] = {{"faults", kAdapterFaults}};
const Shape kAdapterOwnPart = objectOf(kAdapterOwnMembers);

// Within one adapter no two devices, no two volumes (active or foreign:
// both are found by handle alike) and no two enclosures share a handle: the
// firmware would answer one for the other.
//
// The handles seen of one kind, each with the entry that holds it: its list
// (-1 the adapter's or the active volumes', else the foreign configuration's
// index) and its index. The names are written only for a refusal.
struct HandleHolder {
    long configuration;
    size_t index;
};
using HandlesSeen = std::unordered_map<uint64_t, HandleHolder>;

std::string holderName(const char* entryName, bool inRaid, const HandleHolder& holder) {
    std::string within = holder.configuration >= 0
                             ? "raid: foreign " + std::to_string(holder.configuration) + ": "
                             : (inRaid ? "raid: " : "");
    return within + entryName + " " + std::to_string(holder.index);
}

bool uniqueHandles(const Json& list, const char* entryName, bool inRaid, long configuration,
                   HandlesSeen* seen, const Place& adapter, std::string* error) {
    if (!list.is_array())
        return true;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json* handle = findMember(list[i], "handle");
        if (!handle)
            continue;
        const HandleHolder holder{configuration, i};
        auto added = seen->emplace(toNumber(*handle), holder);
        if (!added.second) {
            *error = adapter.within() + ": " + holderName(entryName, inRaid, holder) + ": \"handle\" " +
                     handle->dump() + " is the handle of " +
                     holderName(entryName, inRaid, added.first->second) + " too";
            return false;
        }
    }
    return true;
}
bool adapterHandlesRule(const Json& adapter, const Place& place, std::string* error) {
    static const Json none;
    auto listAt = [](const Json& owner, const char* key) -> const Json& {
        const Json* found = findMember(owner, key);
        return found ? *found : none;
    };
    HandlesSeen devices, volumes, enclosures;
    if (!uniqueHandles(listAt(adapter, "devices"), "device", false, -1, &devices, place, error) ||
        !uniqueHandles(listAt(adapter, "enclosures"), "enclosure", false, -1, &enclosures, place, error))
        return false;
    const Json& raid = listAt(adapter, "raid");
    if (!uniqueHandles(listAt(raid, "volumes"), "volume", true, -1, &volumes, place, error))
        return false;
    const Json& foreign = listAt(raid, "foreign");
    for (size_t f = 0; foreign.is_array() && f < foreign.size(); ++f) {
        if (!uniqueHandles(listAt(foreign[f], "volumes"), "volume", true, static_cast<long>(f), &volumes,
                           place, error))
            return false;
    }
    return true;
}

// The adapters' list: each adapter by its index.
bool checkAdapters(const Json& adapters, std::string* error) {
    if (!adapters.is_array()) {
        *error = "\"adapters\" is not a list";
        return false;
    }
    for (size_t i = 0; i < adapters.size(); ++i) {
        if (!checkShape(adapters[i], kAdapterShape, Place("adapter " + std::to_string(i)), error))
            return false;
    }
    return true;
}

// The controllers as the RAID library lists and answers them: each by its
// id, which must be there, readable and used once.
bool checkControllers(const Json& world, std::string* error) {
    auto controllers = world.find("controllers");
    if (controllers == world.end())
        return true;
    if (!controllers->is_array()) {
        *error = "\"controllers\" is not an array";
        return false;
    }
    std::unordered_set<uint64_t> ids;
    for (size_t i = 0; i < controllers->size(); ++i) {
        const Json& controller = (*controllers)[i];
        if (!controller.is_object()) {
            *error = "controllers[" + std::to_string(i) + "] is not an object";
            return false;
        }
        uint64_t id = 0;
        const Json* idMember = findMember(controller, "id");
        if (!idMember || !wholeNumber(*idMember, 0xFFFFFFFFu, &id)) {
            *error = "every controller needs an object with a numeric \"id\" from 0 to 0xFFFFFFFF";
            if (idMember)
                *error += " (not " + idMember->dump() + ")";
            return false;
        }
        if (!ids.insert(id).second) {
            *error = "controller id " + std::to_string(id) + " is used twice";
            return false;
        }
        if (!checkShape(controller, kControllerShape, Place("controller " + idMember->dump()), error))
            return false;
    }
    return true;
}

} // namespace

bool checkWorldContent(const std::string& text, const Json& world, std::string* error) {
    Faults faults;
    if (!faults.load(world, error) || !checkControllers(world, error) ||
        !checkShape(world, kWorldShape, Place(""), error))
        return false;
    auto adapters = world.find(kAdapters);
    if (adapters == world.end())
        return true;
    if (!adapters->is_null())
        return checkAdapters(*adapters, error);
    // The placeholder of a reader that does not keep the member (or a null in the file).
    Json kept = parseJsonMembers(text, {kAdapters});
    static const Json none;
    const Json* read = findMember(kept, kAdapters);
    return checkAdapters(read ? *read : none, error);
}

// The world's members beside its controllers, adapters and RAID faults,
// which their own checks above read.
const Member kWorldMembers[] = {
    {"format", kAnyShape}, {"controllers", kAnyShape}, {"adapters", kAnyShape},
    {"faults", kAnyShape}, {"host", kHostShape},
};
const Shape kWorldShape = objectOf(kWorldMembers);

const Member kControllerOwnMembers[] = {{"id", kNumberShape}};
const Shape kControllerOwnPart = objectOf(kControllerOwnMembers);
const Shape* const kControllerParts[] = {&kControllerOwnPart, &kControllerRecordsPart, &kControllerDataPart,
                                         &kControllerConfigPart, &kControllerDrivesPart};
const Shape kControllerShape = objectOfParts(kControllerParts);

const Shape* const kAdapterParts[] = {&kAdapterOwnPart, &kAdapterPart, &kAdapterRaidPart,
                                      &kAdapterImagesPart};
const Shape kAdapterShape = objectOfParts(kAdapterParts, adapterHandlesRule);

std::string adapterCallbackName(uint64_t callback) {
    for (const NamedCallback& named : kCallbacks) {
        if (named.id == callback)
            return named.name;
    }
    return "CALLBACK_" + std::to_string(callback);
}

bool adapterErrorByName(const std::string& name, int* value) {
    for (const NamedError& named : kErrors) {
        if (name == named.name) {
            *value = named.value;
            return true;
        }
    }
    return false;
}

bool checkBesideFiles(const std::string& file, std::string* error) {
    for (const char* what : {"lock", "write.lock", "adapters.lock", "clock"}) {
        std::string beside = simworld::besideWorld(file, what);
        struct stat info;
        if (lstat(beside.c_str(), &info) != 0) {
            if (errno == ENOENT)
                continue;
            *error = beside + ": " + std::strerror(errno);
            return false;
        }
        if (S_ISREG(info.st_mode))
            continue;
        if (S_ISDIR(info.st_mode))
            *error = beside + ": " + std::strerror(EISDIR);
        else if (S_ISLNK(info.st_mode))
            *error = beside + ": is a symbolic link";
        else
            *error = beside + ": not a regular file";
        return false;
    }
    return true;
}

bool checkWorld(const std::string& named, const std::string& file, const std::string& text, const Json& world,
                std::string* error) {
    if (!checkBesideFiles(file, error))
        return false;
    std::string reason;
    try {
        if (checkWorldContent(text, world, &reason))
            return true;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    *error = named + ": " + reason;
    return false;
}

} // namespace sim
