/*
 * Judges a parsed world and reports the first thing that makes it unusable. checkWorld looks at
 * the files beside the world and then hands over to checkContent, which tries the faults, the
 * controllers, the world's own members, the adapters with their kept images, and last the
 * agreement between records. That order matters: later steps dereference and convert members that
 * earlier ones have proved to be there and of the right kind. Member tables and rules are combined
 * into shapes, and what spans several lists of one adapter is judged by a rule attached to the
 * adapter's shape. A refusal stops the run at once, so the order also decides which of several
 * mistakes is named.
 */
#include "sim/WorldCheck.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

#include "hbalib/abi/DriverIoctl.h"
#include "sim/Faults.h"
#include "sim/WorldAgreement.h"
#include "sim/WorldShape.h"
#include "transport/abi/SimWorldFiles.h"

namespace sim {

namespace {

// Used both to find the member in the parsed world and to pick it out of the text again, so both
// reads mean the same key.
const char* const kAdapters = "adapters";

struct NamedCallback {
    const char* name;
    uint32_t id;
};
// Read in both directions: checkMatchers accepts these names in a fault, and adapterCallbackName
// turns an id back into its name. Names are compared exactly, case included.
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
// The names a fault's "status" may use; an errno without an entry here has to be written as a
// number.
const NamedError kErrors[] = {
    {"EAGAIN", EAGAIN}, {"EIO", EIO}, {"ENODEV", ENODEV}, {"EINVAL", EINVAL}, {"ENOMEM", ENOMEM},
};

// The matchers of an adapter fault, which "after" holds too, and the rest.
const char* const kMatchers[] = {"callback",    "function",   "action", "pageType",
                                 "extPageType", "pageNumber", "handle", "match"};
// Refused inside "after". Because "after" is itself in this list, one "after" cannot hold another,
// so a fault is at most two levels deep.
const char* const kFaultOnly[] = {"call",   "times",         "afterCount", "after",
                                  "status", "iocStatus",     "logInfo",    "scsiStatus",
                                  "sense",  "transferCount", "label"};

// The largest 64-bit value, so the counts below are bounded in practice by their minimum of 1.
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
// Must equal the number of matcher entries at the head of kNumbers, from "function" to "handle". A
// new numeric matcher goes into that head and raises this number; added further down, its range
// would go unchecked inside "after". "callback" and "match" are not counted because checkMatchers
// tests them separately.
const size_t kMatcherNumbers = 6;

// The array's length is deduced from the argument, so a name added to a table is searched without
// a count to update.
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
    // Unknown names are refused before any value is looked at, so a misspelt matcher is an error
    // instead of a fault that matches more than intended. "times" passes in a fault itself but is
    // unknown inside its "after".
    for (auto member = spec.begin(); member != spec.end(); ++member) {
        if (!listed(kMatchers, member.key()) && (isAfter || !listed(kFaultOnly, member.key()))) {
            *error = where + ": unknown member \"" + member.key() + "\"";
            return false;
        }
    }
    auto it = spec.find("callback");
    if (it != spec.end()) {
        bool named = false;
        // The kind is tested before get_ref, which throws when the value is not a string. A text
        // that matches no name then falls to the number test below.
        for (const NamedCallback& callback : kCallbacks)
            named = named || (it->is_string() && it->get_ref<const std::string&>() == callback.name);
        if (!named && !wholeNumber(*it, 0xFFFFFFFFu)) {
            *error = where + ": \"callback\" " + it->dump() + " is not a callback name or a 32-bit number";
            return false;
        }
    }
    // For "after" the first 6 entries are checked, otherwise the whole table. Nothing slips
    // through the shorter run, since the loop above has already refused the other names there.
    if (!checkNumericMembers(
            spec, kNumbers, isAfter ? kMatcherNumbers : sizeof(kNumbers) / sizeof(kNumbers[0]), where, error))
        return false;
    // "sense" can be present here only for the fault itself; inside "after" it was refused above
    // as unknown.
    for (const char* key : {"match", "sense"}) {
        it = spec.find(key);
        if (it != spec.end() && !isHexBytes(*it)) {
            *error = where + ": \"" + key + "\" " + it->dump() + " is not hex bytes";
            return false;
        }
    }
    return true;
}

// Checks one fault from the outside in: its kind, the members it shares with "after", those of its
// own, and then "after" through the same checkMatchers. spec must be known to be an object before
// its members are iterated.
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
        // Whether the name exists is all that counts here, so the value put in known is dropped.
        // The number is converted only after wholeNumber has accepted it: "EIO" and 2147483647
        // pass, while 0 is refused because it would mean no error.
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
        // The place grows by ": after", so a refusal tells a bad member in here from one of the
        // same name in the fault itself.
        if (!checkMatchers(*it, true, where + ": after", error))
            return false;
    }
    return true;
}

// An adapter's faults: the fault matchers and effects the adapters use.
bool adapterFaultRule(const Json& value, const Place& place, std::string* error) {
    return checkAdapterFault(value, place.named(), error);
}
// Any form is let through because the rule tests for an object itself and words that refusal.
// These shapes build on one another, and objects at namespace scope are initialised in the order
// they are defined, so keep each one above its user.
const Shape kAdapterFault = valueOf(kFormAny, adapterFaultRule);
const Shape kAdapterFaults = listOf(kAdapterFault, "fault");
const Member kAdapterOwnMembers[] = {{"faults", kAdapterFaults}};
const Shape kAdapterOwnPart = objectOf(kAdapterOwnMembers);

// What one adapter's members name across its lists: the volumes, active
// and foreign (both are found by handle alike), their members, and the
// devices' enclosures and parents. Within each list the entries' own names
// (every handle, a physical disk's number) are the lists' shapes'.
//
// An entry that holds a name, by the list it is in (-1 the adapter's or the
// active volumes', else the foreign configuration's index) and its index.
// The names are written only for a refusal.
struct Holder {
    long configuration;
    size_t index;
};
using NamesSeen = std::unordered_map<uint64_t, Holder>;

// Builds the place for a message: configuration -1 and index 2 give "raid: volume 2",
// configuration 1 and index 0 give "raid: foreign 1: volume 0". inRaid matters only when
// configuration is negative, as a foreign configuration is under "raid" anyway.
std::string holderName(const char* entryName, bool inRaid, const Holder& holder) {
    std::string within = holder.configuration >= 0
                             ? "raid: foreign " + std::to_string(holder.configuration) + ": "
                             : (inRaid ? "raid: " : "");
    return within + entryName + " " + std::to_string(holder.index);
}

// No two volumes of the adapter, active or foreign, share a handle.
bool uniqueVolumeHandles(const Json& volumes, long configuration, NamesSeen* seen, const Place& adapter,
                         std::string* error) {
    for (size_t i = 0; i < volumes.size(); ++i) {
        const Json* handle = findMember(volumes[i], "handle");
        if (!handle)
            continue; // the list's own shape refuses a volume without one
        const Holder holder{configuration, i};
        // seen outlives this call and is passed on from list to list, which is how a clash between
        // configurations is found. emplace leaves an existing entry alone, so the message can name
        // both sides: if active volume 0 and foreign 0's volume 1 share a handle, the foreign one
        // is reported and the active one is named as its holder.
        auto added = seen->emplace(toNumber(*handle), holder);
        if (!added.second) {
            *error = adapter.within() + ": " + holderName("volume", true, holder) + ": \"handle\" " +
                     handle->dump() + " is the handle of " + holderName("volume", true, added.first->second) +
                     " too";
            return false;
        }
    }
    return true;
}

// A volume's members name each physical disk once, and no disk is a member
// of two volumes; a member naming a number no disk holds is a missing one.
// A member is held as its volume's holder, the member's index beside it.
struct MemberHolder {
    Holder volume;
    size_t member;
};
bool uniqueMembers(const Json& volumes, long configuration, const std::unordered_set<uint64_t>& disks,
                   std::unordered_map<uint64_t, MemberHolder>* seen, const Place& adapter,
                   std::string* error) {
    for (size_t v = 0; v < volumes.size(); ++v) {
        const Json& members = listMember(volumes[v], "members");
        for (size_t m = 0; m < members.size(); ++m) {
            uint64_t num = toNumber(members[m]);
            // Numbers no disk holds are skipped before they are recorded, so two volumes may both
            // list a missing disk under the same number without clashing.
            if (!disks.count(num))
                continue;
            const MemberHolder holder{{configuration, v}, m};
            // One map catches both kinds of repeat. With disk 3 present, members 3, 5, 3 in one
            // volume fail at member 2, which is reported as the disk of member 0; the same number
            // in another volume fails the same way.
            auto added = seen->emplace(num, holder);
            if (added.second)
                continue;
            const MemberHolder& first = added.first->second;
            *error = adapter.within() + ": " + holderName("volume", true, holder.volume) + ": member " +
                     std::to_string(m) + " " + members[m].dump() + " is the physical disk of " +
                     holderName("volume", true, first.volume) + ": member " + std::to_string(first.member) +
                     " too";
            return false;
        }
    }
    return true;
}

// The handles of a list's entries.
std::unordered_set<uint64_t> handlesOf(const Json& list) {
    // An entry without a handle can add 0 to the set. That does no harm, since
    // devicesNameWhatTheyHold skips a reference of 0 before it looks here.
    std::unordered_set<uint64_t> handles;
    handles.reserve(list.size());
    for (const Json& entry : list)
        handles.insert(number(entry, "handle"));
    return handles;
}

// A device's enclosure and parent name an enclosure's and a device's handle;
// 0 or absent names none.
bool devicesNameWhatTheyHold(const Json& devices, const Json& enclosures, const Place& adapter,
                             std::string* error) {
    // Both sets are complete before the first device is judged, so a device may name a parent that
    // comes later in the list. Only the existence of the named handle is judged here.
    const std::unordered_set<uint64_t> enclosureHandles = handlesOf(enclosures);
    const std::unordered_set<uint64_t> deviceHandles = handlesOf(devices);
    struct Reference {
        const char* key;
        const std::unordered_set<uint64_t>* handles;
        const char* what;
    };
    const Reference references[] = {{"enclosureHandle", &enclosureHandles, "enclosure"},
                                    {"parentHandle", &deviceHandles, "device"}};
    for (size_t i = 0; i < devices.size(); ++i) {
        for (const Reference& reference : references) {
            uint64_t handle = number(devices[i], reference.key);
            // Past this point the member exists, because an absent one reads as 0; the refusal
            // below relies on that when it dereferences findMember.
            if (handle == 0)
                continue;
            if (reference.handles->count(handle))
                continue;
            *error = adapter.within() + ": device " + std::to_string(i) + ": \"" + reference.key + "\" " +
                     findMember(devices[i], reference.key)->dump() + " is the handle of no " + reference.what;
            return false;
        }
    }
    return true;
}

// Judges what no single list can see, so it is attached to the adapter's shape as a whole. Active
// volumes are entered before foreign ones, and the same two maps run through both, so in a clash
// between them the foreign volume is the one refused.
bool adapterNamesRule(const Json& adapter, const Place& place, std::string* error) {
    const Json* raid = findMember(adapter, "raid");
    // A null value that lives on after the call, so raidObject can be a reference in both cases
    // and "raid" is not copied.
    static const Json none;
    const Json& raidObject = raid ? *raid : none;
    const Json& volumes = listMember(raidObject, "volumes");
    const Json& foreign = listMember(raidObject, "foreign");
    if (!devicesNameWhatTheyHold(listMember(adapter, "devices"), listMember(adapter, "enclosures"), place,
                                 error))
        return false;
    // The disk set and the maps serve volumes alone, so an adapter without any is done here.
    if (volumes.empty() && foreign.empty())
        return true;
    NamesSeen handles;
    std::unordered_set<uint64_t> disks;
    for (const Json& disk : listMember(raidObject, "physDisks"))
        disks.insert(number(disk, "num"));
    std::unordered_map<uint64_t, MemberHolder> members;
    if (!uniqueVolumeHandles(volumes, -1, &handles, place, error) ||
        !uniqueMembers(volumes, -1, disks, &members, place, error))
        return false;
    for (size_t f = 0; f < foreign.size(); ++f) {
        const Json& foreignVolumes = listMember(foreign[f], "volumes");
        // The index starts at 0 and so cannot be mistaken for the -1 of the active volumes.
        // Foreign members are looked up in the same set of the adapter's physical disks.
        if (!uniqueVolumeHandles(foreignVolumes, static_cast<long>(f), &handles, place, error) ||
            !uniqueMembers(foreignVolumes, static_cast<long>(f), disks, &members, place, error))
            return false;
    }
    return true;
}

// The adapters' list: each adapter by its index.
bool checkAdapters(const Json& adapters, std::string* error) {
    // A null is refused here too, so checkContent has to deal with the placeholder before it calls
    // this.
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
        // A missing id and an unusable one share a message; the second also shows the value, so
        // 4294967296 ends it with " (not 4294967296)".
        if (!idMember || !wholeNumber(*idMember, 0xFFFFFFFFu, &id)) {
            *error = "every controller needs an object with a numeric \"id\" from 0 to 0xFFFFFFFF";
            if (idMember)
                *error += " (not " + idMember->dump() + ")";
            return false;
        }
        // Compares the numbers read, not their text. It comes before the shape check so that a
        // place such as "controller 7" in later messages points at one controller.
        if (!ids.insert(id).second) {
            *error = "controller id " + std::to_string(id) + " is used twice";
            return false;
        }
        if (!checkShape(controller, kControllerShape, Place("controller " + idMember->dump()), error))
            return false;
    }
    return true;
}

// What each controller's and each adapter's records say together, once
// every member of the whole world has passed the rules above.
bool recordsAgree(const Json& world, const Json& adapters, std::string* error) {
    // Relies on checkControllers having passed: "controllers" is then a list and each entry has an
    // id, so the result of findMember is dereferenced without a test. The adapters come as an
    // argument because the world's own member may be just the null placeholder.
    auto controllers = world.find("controllers");
    if (controllers != world.end()) {
        for (const Json& controller : *controllers) {
            if (!controllerRecordsAgree(controller,
                                        Place("controller " + findMember(controller, "id")->dump()), error))
                return false;
        }
    }
    for (size_t i = 0; i < adapters.size(); ++i) {
        if (!adapterRecordsAgree(adapters[i], Place("adapter " + std::to_string(i)), error))
            return false;
    }
    return true;
}

// The content's check, and with a world file the images its adapters keep
// beside it.
bool checkContent(const std::string& text, const Json& world, const std::string* file, std::string* error) {
    // Loaded as a trial: whether loading succeeds is what counts, and the object is dropped at the
    // end of the call.
    Faults faults;
    if (!faults.load(world, error) || !checkControllers(world, error) ||
        !checkShape(world, kWorldShape, Place(""), error))
        return false;
    static const Json none;
    auto adapters = world.find(kAdapters);
    // Without adapters the controllers' records still have to agree. The null passed instead has
    // size 0, so the adapter loop does not run.
    if (adapters == world.end())
        return recordsAgree(world, none, error);
    // The images and the records are looked at once the list has passed its shapes. Without a file
    // there is no place to look for images, and that step is left out.
    auto check = [&](const Json& list) {
        return checkAdapters(list, error) && (!file || checkKeptImages(*file, list, error)) &&
               recordsAgree(world, list, error);
    };
    if (!adapters->is_null())
        return check(*adapters);
    // The placeholder of a reader that does not keep the member (or a null in the file).
    Json kept = parseJsonMembers(text, {kAdapters});
    // read points into kept, which must therefore live until check returns.
    const Json* read = findMember(kept, kAdapters);
    // A null that really stands in the file comes back as null again and is refused as not being a
    // list, so it does not pass for a placeholder.
    return check(read ? *read : none);
}

} // namespace

// The same rules for a text not tied to a file: neither kept images nor the files beside a world
// are looked at. An exception from the check goes on to the caller, whereas checkWorld turns it
// into a reason.
bool checkWorldContent(const std::string& text, const Json& world, std::string* error) {
    return checkContent(text, world, nullptr, error);
}

// The world's members beside its controllers, adapters and RAID faults,
// which their own checks above read.
const Member kWorldMembers[] = {
    {"format", kAnyShape}, {"controllers", kAnyShape}, {"adapters", kAnyShape},
    {"faults", kAnyShape}, {"host", kHostShape},
};
const Shape kWorldShape = objectOf(kWorldMembers);

// The one controller member whose shape is given here; checkControllers has already read it by the
// time the shape is applied.
const Member kControllerOwnMembers[] = {{"id", kU32Shape}};
const Shape kControllerOwnPart = objectOf(kControllerOwnMembers);
const Shape* const kControllerParts[] = {&kControllerOwnPart, &kControllerRecordsPart, &kControllerDataPart,
                                         &kControllerConfigPart, &kControllerDrivesPart};
const Shape kControllerShape = objectOfParts(kControllerParts);

const Shape* const kAdapterParts[] = {&kAdapterOwnPart, &kAdapterPart, &kAdapterRaidPart,
                                      &kAdapterImagesPart};
// The names rule is added to the joined shape, not to one part, because it compares "devices" and
// "enclosures" with each other and looks into "raid" as well.
const Shape kAdapterShape = objectOfParts(kAdapterParts, adapterNamesRule);

// A callback without an entry gets its number in the name, as in "CALLBACK_<number>". That form is
// for output: a fault's "callback" does not accept it and takes the plain number instead.
std::string adapterCallbackName(uint64_t callback) {
    for (const NamedCallback& named : kCallbacks) {
        if (named.id == callback)
            return named.name;
    }
    return "CALLBACK_" + std::to_string(callback);
}

// *value is left as it was when the name is unknown, so look at the result before using it.
bool adapterErrorByName(const std::string& name, int* value) {
    for (const NamedError& named : kErrors) {
        if (name == named.name) {
            *value = named.value;
            return true;
        }
    }
    return false;
}

// Passes a regular file, or a missing one when it is not needed. In the second case *size is not
// written, so a caller that asks for the size must set it beforehand.
bool checkBesideFile(const std::string& beside, bool needed, uint64_t* size, std::string* error) {
    struct stat info;
    // lstat looks at the name itself, so a link is refused even when it leads to a regular file;
    // stat would report the target instead.
    if (lstat(beside.c_str(), &info) != 0) {
        if (errno == ENOENT && !needed)
            return true;
        *error = beside + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISREG(info.st_mode)) {
        if (size)
            *size = static_cast<uint64_t>(info.st_size);
        return true;
    }
    if (S_ISDIR(info.st_mode))
        *error = beside + ": " + std::strerror(EISDIR);
    else if (S_ISLNK(info.st_mode))
        *error = beside + ": is a symbolic link";
    else
        *error = beside + ": not a regular file";
    return false;
}

// None of these has to exist yet, as a lock file is created when it is first opened. Whatever
// already has the name must be a regular file, so that a folder or link in the way is reported
// before the content is judged.
bool checkBesideFiles(const std::string& file, std::string* error) {
    for (const char* what : {"lock", "write.lock", "adapters.lock", "clock"}) {
        if (!checkBesideFile(simworld::besideWorld(file, what), false, nullptr, error))
            return false;
    }
    return true;
}

bool checkWorld(const std::string& named, const std::string& file, const std::string& text, const Json& world,
                std::string* error) {
    // These reasons already begin with the path of the file concerned, so the world's name is not
    // put in front of them as it is for content.
    if (!checkBesideFiles(file, error))
        return false;
    std::string reason;
    // An exception during the content check, such as memory running short, becomes an ordinary
    // refusal, and its text replaces any reason begun before it. The final message reads like
    // "<named>: controller id 3 is used twice".
    try {
        if (checkContent(text, world, &file, &reason))
            return true;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    *error = named + ": " + reason;
    return false;
}

} // namespace sim
