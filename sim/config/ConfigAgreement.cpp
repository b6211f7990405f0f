// What a controller's configurations say together: a drive is in one array
// at most, local and foreign configurations alike, and a foreign one is over
// drives marked "foreign"; within each configuration every span names one
// of its arrays and every array carries a virtual drive. The firmware's
// records cannot hold anything else: a drive in two arrays is listed twice,
// a span on no array shows its virtual drive empty and its group missing,
// and an import would write such a configuration into the local one.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sim/WorldAgreement.h"

namespace sim {

namespace {

const uint64_t kMissingDrive = 0xFFFF;

// Calls visit with the place of a configuration: the local one (foreign
// -1), else `config: foreign <index>`.
template <class Visit> std::string withConfiguration(const Place& owner, long foreign, Visit visit) {
    Place config(owner, "config");
    if (foreign < 0)
        return visit(config);
    Place list(config, "foreign");
    Place entry(list, "foreign", static_cast<size_t>(foreign));
    return visit(entry);
}

// An array row that names a drive: its configuration, array and row.
struct Row {
    long foreign;
    size_t array;
    size_t row;
};

std::string rowName(const Place& owner, const Row& row) {
    return withConfiguration(owner, row.foreign, [&row](const Place& config) {
        Place arrays(config, "arrays");
        Place array(arrays, "array", row.array);
        Place drives(array, "drives");
        Place entry(drives, "drive", row.row);
        return entry.named();
    });
}

std::string spareName(const Place& owner, long foreign, size_t index) {
    return withConfiguration(owner, foreign, [index](const Place& config) {
        Place spares(config, "spares");
        Place spare(spares, "spare", index);
        Place deviceId(spare, "deviceId");
        return deviceId.named();
    });
}

std::string notForeign(const std::string& place, uint64_t deviceId) {
    return place + " " + std::to_string(deviceId) + " is a drive not marked \"foreign\"";
}

// The configurations of a controller: the local one, then each foreign one.
std::vector<const Json*> configurationsOf(const Json& config) {
    std::vector<const Json*> all{&config};
    for (const Json& foreign : listMember(config, "foreign"))
        all.push_back(&foreign);
    return all;
}

// A drive id a drive holds is named by one array row at most, over every
// configuration; a foreign configuration names only drives marked
// "foreign", in its rows and as its spares. A missing place (null, 0xFFFF,
// an id no drive holds) names no drive.
bool drivesInOneArray(const Json& controller, const std::vector<const Json*>& configurations,
                      const Place& owner, std::string* error) {
    const Json& drives = listMember(controller, "drives");
    std::unordered_map<uint64_t, const Json*> held;
    held.reserve(drives.size());
    for (const Json& drive : drives)
        held.emplace(number(drive, "deviceId"), &drive);
    std::unordered_map<uint64_t, Row> seen;
    const Place unowned("");
    for (size_t c = 0; c < configurations.size(); ++c) {
        const long foreign = static_cast<long>(c) - 1;
        const Json& arrays = listMember(*configurations[c], "arrays");
        for (size_t a = 0; a < arrays.size(); ++a) {
            const Json& rows = listMember(arrays[a], "drives");
            for (size_t r = 0; r < rows.size(); ++r) {
                if (rows[r].is_null())
                    continue;
                const uint64_t id = toNumber(rows[r]);
                auto drive = held.find(id);
                if (id == kMissingDrive || drive == held.end())
                    continue;
                const Row row{foreign, a, r};
                auto added = seen.emplace(id, row);
                if (!added.second) {
                    *error = rowName(owner, row) + " " + rows[r].dump() + " is the drive of " +
                             rowName(unowned, added.first->second) + " too";
                    return false;
                }
                if (foreign >= 0 && !boolean(*drive->second, "foreign")) {
                    *error = notForeign(rowName(owner, row), id);
                    return false;
                }
            }
        }
        if (foreign < 0)
            continue;
        const Json& spares = listMember(*configurations[c], "spares");
        for (size_t s = 0; s < spares.size(); ++s) {
            auto drive = held.find(number(spares[s], "deviceId"));
            if (drive != held.end() && !boolean(*drive->second, "foreign")) {
                *error = notForeign(spareName(owner, foreign, s), drive->first);
                return false;
            }
        }
    }
    return true;
}

// Within one configuration every reference of a virtual drive's spans is
// the ref of one of its arrays, and every array is named by a virtual
// drive's spans (a dedicated spare's arrays carry no data).
bool spansOnArrays(const Json& config, long foreign, const Place& owner, std::string* error) {
    const Json& arrays = listMember(config, "arrays");
    const Json& vds = listMember(config, "virtualDrives");
    std::unordered_set<uint64_t> refs, named;
    refs.reserve(arrays.size());
    for (const Json& array : arrays)
        refs.insert(number(array, "ref"));
    for (size_t v = 0; v < vds.size(); ++v) {
        const Json& spans = listMember(vds[v], "arrays");
        for (size_t s = 0; s < spans.size(); ++s) {
            const uint64_t ref = toNumber(spans[s]);
            if (refs.count(ref)) {
                named.insert(ref);
                continue;
            }
            *error = withConfiguration(owner, foreign, [&](const Place& at) {
                Place list(at, "virtualDrives");
                Place vd(list, "virtualDrive", v);
                Place refList(vd, "arrays");
                Place entry(refList, "array", s);
                return entry.named() + " " + spans[s].dump() + " is the ref of no array";
            });
            return false;
        }
    }
    for (size_t a = 0; a < arrays.size(); ++a) {
        const Json* ref = findMember(arrays[a], "ref");
        if (!ref || named.count(toNumber(*ref)))
            continue;
        *error = withConfiguration(owner, foreign, [&](const Place& at) {
            Place list(at, "arrays");
            Place array(list, "array", a);
            Place key(array, "ref");
            return key.named() + " " + ref->dump() + " is named by no virtual drive";
        });
        return false;
    }
    return true;
}

} // namespace

bool controllerRecordsAgree(const Json& controller, const Place& place, std::string* error) {
    const Json* config = findMember(controller, "config");
    if (!config || !config->is_object())
        return true;
    const std::vector<const Json*> configurations = configurationsOf(*config);
    if (!drivesInOneArray(controller, configurations, place, error))
        return false;
    for (size_t c = 0; c < configurations.size(); ++c) {
        if (!spansOnArrays(*configurations[c], static_cast<long>(c) - 1, place, error))
            return false;
    }
    return true;
}

} // namespace sim
