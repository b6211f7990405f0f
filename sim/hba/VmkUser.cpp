// The simulated host's storage view, as the hypervisor's user library gives
// it: adapter names by PCI function, the active devices on an adapter, each
// device's VPD page 0x83 and its paths; answered from the world's "host"
// member "storage".
#include <cstdlib>
#include <cstring>

#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

const Json& listOf(const Json& object, const char* key) {
    static const Json empty = Json::array();
    auto found = object.find(key);
    return found != object.end() && found->is_array() ? *found : empty;
}

const Json* deviceOf(const Json& storage, const char* uid) {
    if (!uid)
        return nullptr;
    for (const Json& device : listOf(storage, "devices"))
        if (text(device, "uid") == uid)
            return &device;
    return nullptr;
}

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
            std::snprintf(name, size, "%s", text(adapter, "name").c_str());
            return 0;
        }
    }
    return 1;
}

uint32_t activeDeviceUids(const char* adapter, char** uids, uint32_t max, uint32_t* count) {
    Json storage = HbaSession::instance().hostStorage("DEVICE_UIDS");
    if (!adapter || !uids || !count)
        return 1;
    *count = 0;
    for (const Json& device : listOf(storage, "devices")) {
        if (*count >= max)
            break;
        if (text(device, "adapter") != adapter || !boolean(device, "active", true))
            continue;
        uids[*count] = copyOf(text(device, "uid"));
        if (uids[*count])
            ++*count;
    }
    return 0;
}

uint32_t vpd83(const char* uid, uint8_t* buffer, uint32_t size) {
    Json storage = HbaSession::instance().hostStorage("VPD83");
    const Json* device = deviceOf(storage, uid);
    if (!device || !buffer || boolean(*device, "vpdFails"))
        return 1;
    std::vector<uint8_t> page = hexBytes(text(*device, "vpd83"));
    std::memcpy(buffer, page.data(), page.size() < size ? page.size() : size);
    return 0;
}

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

} // namespace

VmkUserStorageApi inProcessStorageApi() {
    VmkUserStorageApi api;
    api.mapBusSlotFunc = mapBusSlotFunc;
    api.activeDeviceUids = activeDeviceUids;
    api.vpd83 = vpd83;
    api.paths = paths;
    return api;
}

} // namespace hba
} // namespace sim
