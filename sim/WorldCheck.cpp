#include "sim/WorldCheck.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unordered_set>

#include "hbalib/abi/DriverIoctl.h"
#include "sim/Faults.h"
#include "sim/ctrl/CtrlInfoRecord.h"
#include "sim/ctrl/CtrlPropRecord.h"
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

// Hex bytes as hexBytes() reads them, every byte whole and nothing else in
// the text but the blanks, colons and dashes it skips.
bool isHexBytes(const Json& value) {
    if (!value.is_string())
        return false;
    size_t digits = 0;
    for (char c : value.get_ref<const std::string&>()) {
        if (c == ' ' || c == ':' || c == '-' || c == '\n' || c == '\t')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        ++digits;
    }
    return digits % 2 == 0;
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

// The lists of an adapter, or of its "raid", whose entries the adapters'
// stand-in reads as objects, and what the reason calls one entry.
struct ObjectList {
    const char* member;
    const char* entry;
};
const ObjectList kAdapterLists[] = {
    {"devices", "device"},       {"phys", "phy"},   {"enclosures", "enclosure"},
    {"connectors", "connector"}, {"pages", "page"}, {"fixtures", "fixture"},
};
const ObjectList kRaidLists[] = {{"volumes", "volume"}, {"physDisks", "physDisk"}, {"foreign", "foreign"}};

// A list of objects, when the member is there; its entries' names in the
// reason are where + entry + index.
bool checkObjectList(const Json& owner, const ObjectList& list, const std::string& where,
                     std::string* error) {
    const Json* entries = findMember(owner, list.member);
    if (!entries)
        return true;
    if (!entries->is_array()) {
        *error = where + "\"" + list.member + "\" is not a list";
        return false;
    }
    for (size_t i = 0; i < entries->size(); ++i) {
        if (!(*entries)[i].is_object()) {
            *error = where + list.entry + " " + std::to_string(i) + " is not an object";
            return false;
        }
    }
    return true;
}

// The members of an adapter the adapters' stand-in reads as lists of
// objects, and the devices' handles: each one the firmware can answer and
// walk on from (0xFFFF starts and ends a walk).
bool checkAdapterShape(const Json& adapter, const std::string& where, std::string* error) {
    for (const ObjectList& list : kAdapterLists) {
        if (!checkObjectList(adapter, list, where + ": ", error))
            return false;
    }
    if (const Json* devices = findMember(adapter, "devices")) {
        for (size_t d = 0; d < devices->size(); ++d) {
            const Json* handle = findMember((*devices)[d], "handle");
            if (handle && !wholeNumber(*handle, 0xFFFE)) {
                *error = where + ": device " + std::to_string(d) + ": \"handle\" " + handle->dump() +
                         " is not a device handle (0..0xFFFE)";
                return false;
            }
        }
    }
    const Json* raid = findMember(adapter, "raid");
    if (!raid)
        return true;
    if (!raid->is_object()) {
        *error = where + ": \"raid\" is not an object";
        return false;
    }
    for (const ObjectList& list : kRaidLists) {
        if (!checkObjectList(*raid, list, where + ": raid: ", error))
            return false;
    }
    if (const Json* foreign = findMember(*raid, "foreign")) {
        for (size_t f = 0; f < foreign->size(); ++f) {
            if (!checkObjectList((*foreign)[f], kRaidLists[0],
                                 where + ": raid: foreign " + std::to_string(f) + ": ", error))
                return false;
        }
    }
    return true;
}

// The adapters' list: what the adapters' stand-in reads of its shape.
bool checkAdapters(const Json& adapters, std::string* error) {
    if (!adapters.is_array()) {
        *error = "\"adapters\" is not a list";
        return false;
    }
    for (size_t i = 0; i < adapters.size(); ++i) {
        const Json& adapter = adapters[i];
        std::string where = "adapter " + std::to_string(i);
        if (!adapter.is_object()) {
            *error = where + " is not an object";
            return false;
        }
        auto faults = adapter.find("faults");
        if (faults != adapter.end()) {
            if (!faults->is_array()) {
                *error = where + ": \"faults\" is not a list";
                return false;
            }
            for (size_t f = 0; f < faults->size(); ++f) {
                if (!checkAdapterFault((*faults)[f], where + ": fault " + std::to_string(f), error))
                    return false;
            }
        }
        if (!checkAdapterShape(adapter, where, error))
            return false;
    }
    return true;
}

// The controllers as the RAID library lists and answers them.
bool checkControllers(const Json& world, std::string* error) {
    auto controllers = world.find("controllers");
    if (controllers == world.end())
        return true;
    if (!controllers->is_array()) {
        *error = "\"controllers\" is not an array";
        return false;
    }
    std::unordered_set<uint64_t> ids;
    for (const Json& controller : *controllers) {
        uint64_t id = 0;
        if (!controller.is_object() || !controller.contains("id") ||
            !wholeNumber(controller["id"], 0xFFFFFFFFu, &id)) {
            *error = "every controller needs an object with a numeric \"id\" from 0 to 0xFFFFFFFF";
            if (controller.is_object() && controller.contains("id"))
                *error += " (not " + controller["id"].dump() + ")";
            return false;
        }
        if (!ids.insert(id).second) {
            *error = "controller id " + std::to_string(id) + " is used twice";
            return false;
        }
        std::string unknown;
        if (controller.contains("properties") &&
            !ctrlprop::codec().knowsFlags(controller["properties"], &unknown)) {
            *error = "controller " + controller["id"].dump() + ": properties: " + unknown;
            return false;
        }
        if (controller.contains("mfc") && !mfcdefaults::codec().knowsFlags(controller["mfc"], &unknown)) {
            *error = "controller " + controller["id"].dump() + ": mfc: " + unknown;
            return false;
        }
        const Json* info = controller.contains("info") ? &controller["info"] : nullptr;
        if (!info || !info->is_object() || !info->contains("flags"))
            continue;
        const Json& flags = (*info)["flags"];
        if (!flags.is_array()) {
            *error = "controller " + controller["id"].dump() + ": \"flags\" is not an array";
            return false;
        }
        for (const Json& flag : flags) {
            if (!flag.is_string() || !ctrlinfo::findFlag(flag.get_ref<const std::string&>())) {
                *error = "controller " + controller["id"].dump() + ": unknown flag " + flag.dump();
                return false;
            }
        }
    }
    return true;
}

bool checkContent(const std::string& text, const Json& world, std::string* error) {
    Faults faults;
    if (!faults.load(world, error) || !checkControllers(world, error))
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

} // namespace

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
        if (checkContent(text, world, &reason))
            return true;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    *error = named + ": " + reason;
    return false;
}

} // namespace sim
