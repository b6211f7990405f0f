#include "hbalib/port/HbaHostNodes.h"

#include <cstring>
#include <string>
#include <vector>

#include "hbalib/port/HbaPort.h"

namespace {

const char* const kByIdFolder = "/dev/disk/by-id";
// A device UID longer than this is not one.
const size_t kMaxUidLength = 256;
// Link targets are "../../" and a node name of at most 9 characters.
const size_t kMaxLinkLength = 15;

} // namespace

int32_t HbaNodeOfDeviceUid(const char* uid, char* name) {
    name[0] = '\0';
    size_t uidLength = strnlen(uid, kMaxUidLength + 1);
    // The UID without its first 8 characters (the "naa." style prefix) must
    // be left, and may not reach into a path.
    if (uidLength <= 8 || uidLength > kMaxUidLength || std::strchr(uid, '/'))
        return -1;
    std::string key(uid + 8, uidLength - 8);
    std::vector<std::string> entries;
    HbaPort& port = hbaPort();
    if (!port.readDirectory(kByIdFolder, &entries))
        return -1;
    for (const std::string& entry : entries) {
        if (entry.find("part") != std::string::npos || entry.find(key) == std::string::npos)
            continue;
        if (entry.find('/') != std::string::npos || entry == "." || entry == "..")
            continue;
        std::string target;
        if (!port.readLink((std::string(kByIdFolder) + "/" + entry).c_str(), &target))
            continue;
        // Only "../../<node>" names a node of /dev.
        if (target.size() > kMaxLinkLength || target.compare(0, 6, "../../") != 0)
            continue;
        std::string node = target.substr(6);
        if (node.empty() || node.find('/') != std::string::npos || node.find("..") != std::string::npos)
            continue;
        std::memcpy(name, node.c_str(), node.size() + 1);
        return 0;
    }
    return -1;
}
