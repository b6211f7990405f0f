// The simulated host's storage view, as the hypervisor's user library gives
// it: adapter names by PCI function, the active devices on an adapter, each
// device's VPD page 0x83 and its paths; answered from the world's "host"
// member "storage".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/Journal.h"
#include "sim/World.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

// Falls back to one shared empty array when the key is absent or holds something other than an
// array, so callers can loop without checking. The reference points into the object passed in,
// which must outlive the loop.
const Json& listOf(const Json& object, const char* key) {
    static const Json empty = Json::array();
    auto found = object.find(key);
    return found != object.end() && found->is_array() ? *found : empty;
}

// The first device with this uid wins. The pointer leads into the caller's storage value, so it
// must not be kept after that value is gone.
const Json* deviceOf(const Json& storage, const char* uid) {
    if (!uid)
        return nullptr;
    for (const Json& device : listOf(storage, "devices"))
        if (text(device, "uid") == uid)
            return &device;
    return nullptr;
}

// The copy comes from malloc, terminator included, and belongs to whoever receives it; null means
// memory ran out.
char* copyOf(const std::string& value) {
    char* copy = static_cast<char*>(std::malloc(value.size() + 1));
    if (copy)
        std::memcpy(copy, value.c_str(), value.size() + 1);
    return copy;
}

uint32_t mapBusSlotFunc(uint32_t bus, uint32_t slot, uint32_t function, char* name, uint32_t size) {
    Json storage = HbaSession::instance().hostStorage("MAP_ADAPTER");
    if (!name || size == 0)
        return 1;
    for (const Json& adapter : listOf(storage, "adapters")) {
        if (number(adapter, "bus") == bus && number(adapter, "slot") == slot &&
            number(adapter, "function") == function) {
            // A name longer than the buffer is cut to size - 1 characters and still terminated,
            // which relies on size 0 having been turned away above.
            std::snprintf(name, size, "%s", text(adapter, "name").c_str());
            return 0;
        }
    }
    return 1;
}

// Fills uids from the front and sets count to the entries filled, at most max; further devices are
// dropped without an error. With a null argument it returns 1 and leaves count alone.
uint32_t activeDeviceUids(const char* adapter, char** uids, uint32_t max, uint32_t* count) {
    Json storage = HbaSession::instance().hostStorage("DEVICE_UIDS");
    if (!adapter || !uids || !count)
        return 1;
    *count = 0;
    for (const Json& device : listOf(storage, "devices")) {
        if (*count >= max)
            break;
        // A device that doesn't say whether it is active counts as active.
        if (text(device, "adapter") != adapter || !boolean(device, "active", true))
            continue;
        uids[*count] = copyOf(text(device, "uid"));
        // The position advances only after a successful copy, so a failed allocation leaves no
        // null among the counted entries.
        if (uids[*count])
            ++*count;
    }
    return 0;
}

// Answers the device's own "vpd83" bytes unless it names a volume whose WWID can be found; then
// the page is built from that volume instead. A failed lookup leaves the device's bytes standing.
uint32_t vpd83(const char* uid, uint8_t* buffer, uint32_t size) {
    Json storage = HbaSession::instance().hostStorage("VPD83");
    const Json* device = deviceOf(storage, uid);
    if (!device || !buffer || boolean(*device, "vpdFails"))
        return 1;
    std::vector<uint8_t> page = hexBytes(text(*device, "vpd83"));
    uint64_t wwid = 0;
    if (device->contains("volume") &&
        HbaSession::instance().volumeWwid(number((*device)["volume"], "adapter"),
                                          static_cast<uint32_t>(number((*device)["volume"], "handle")),
                                          &wwid)) {
        // One NAA 6 descriptor: the adapter's mark, then the WWID as volume page 1 holds it.
        page = {0x00, 0x83, 0x00, 0x14, 0x01, 0x03, 0x00, 0x10,
                0x60, 0x0D, 0x4B, 0x00, 0x00, 0x00, 0x00, 0x00};
        // Lowest byte first: a WWID of 0x0123456789ABCDEF is appended as EF CD AB 89 67 45 23 01,
        // bringing the page to 24 bytes.
        for (int i = 0; i < 8; ++i)
            page.push_back(static_cast<uint8_t>(wwid >> (8 * i)));
    }
    // Copies the shorter of page and buffer. A cut page still returns 0, and bytes past a short
    // page keep what the caller had there.
    std::memcpy(buffer, page.data(), page.size() < size ? page.size() : size);
    return 0;
}

// The four output arrays run in parallel: one index describes one path, so each needs room for max
// entries.
uint32_t paths(const char* uid, char** names, uint32_t* channels, uint32_t* targets, uint32_t* luns,
               uint32_t max, uint32_t* count) {
    Json storage = HbaSession::instance().hostStorage("PATHS");
    const Json* device = deviceOf(storage, uid);
    if (!device || !names || !channels || !targets || !luns || !count || boolean(*device, "pathsFail"))
        return 1;
    *count = 0;
    for (const Json& path : listOf(*device, "paths")) {
        if (*count >= max)
            break;
        names[*count] = copyOf(text(path, "name"));
        channels[*count] = static_cast<uint32_t>(number(path, "channel"));
        targets[*count] = static_cast<uint32_t>(number(path, "target"));
        luns[*count] = static_cast<uint32_t>(number(path, "lun"));
        ++*count;
    }
    return 0;
}

uint32_t rescan(const char* adapter) {
    return HbaSession::instance().hostRescan(adapter);
}

} // namespace

// Unlike the queries above, which read a local storage value, this changes the world held by the
// session, hence the lock. The result stays 1 unless the adapter is found, its count is past the
// failures asked for and the world is written.
uint32_t HbaSession::hostRescan(const char* adapter) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    Json line = Json::object();
    line["name"] = "RESCAN";
    line["hostAdapter"] = adapter ? adapter : "";
    uint32_t result = 1;
    if (adapter && ensureLoaded() && world.contains("host") && world["host"].is_object() &&
        world["host"].contains("storage") && world["host"]["storage"].is_object()) {
        // A reference, not a copy: the new count must land in the world itself for writeMember to
        // store it.
        Json& storage = world["host"]["storage"];
        if (storage.contains("adapters") && storage["adapters"].is_array()) {
            for (Json& entry : storage["adapters"]) {
                if (text(entry, "name") != adapter)
                    continue;
                uint64_t count = number(entry, "rescans") + 1;
                entry["rescans"] = count;
                // Failing calls count too, so the failures run out: with "rescanFailures" 2 and
                // "rescans" at 0, the first two calls return 1 and the third returns 0.
                result = count <= number(entry, "rescanFailures") ? 1 : 0;
                std::string error;
                if (!writeMember("host", &error)) {
                    // Not kept: the rescan fails, and the world held goes
                    // back to the file's at the next call.
                    reportReason(error);
                    result = 1;
                    loaded = false;
                    ++version;
                }
                break;
            }
        }
    }
    // Reached on every path short of an exception, so refused rescans are journaled with their
    // result as well.
    line["result"] = result;
    journal(line);
    return result;
}

// Takes the lock itself because vpd83 calls it without holding one. Only the adapter's active
// volumes are searched, not its foreign ones, and wwid is written only when true is returned.
bool HbaSession::volumeWwid(size_t index, uint32_t handle, uint64_t* wwid) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    Json* found = ensureLoaded() ? adapter(index) : nullptr;
    if (!found || !found->contains("raid") || !(*found)["raid"].contains("volumes"))
        return false;
    for (const Json& volume : (*found)["raid"]["volumes"])
        if (number(volume, "handle") == handle) {
            *wwid = number(volume, "wwid");
            return true;
        }
    return false;
}

VmkUserStorageApi inProcessStorageApi() {
    VmkUserStorageApi api;
    api.mapBusSlotFunc = mapBusSlotFunc;
    api.activeDeviceUids = activeDeviceUids;
    api.vpd83 = vpd83;
    api.paths = paths;
    api.rescan = rescan;
    return api;
}

} // namespace hba
} // namespace sim
