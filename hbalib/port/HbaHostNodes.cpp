#include "hbalib/port/HbaHostNodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
const char* const kProcFolder = "/proc/scsi/mptscsih";
const size_t kProcTextSize = 256;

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

HbaProcLookup HbaProcHostNumber(uint32_t adapter, bool (*accept)(const char* name), uint32_t* host) {
    HbaPort& port = hbaPort();
    std::vector<std::string> listed;
    if (!port.readDirectory(kProcFolder, &listed))
        return HbaProcLookup::Unreadable;
    std::vector<std::string> entries;
    for (const std::string& entry : listed) {
        if (!accept || accept(entry.c_str()))
            entries.push_back(entry);
    }
    if (entries.empty())
        return HbaProcLookup::Empty;
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) {
        std::string path = std::string(kProcFolder) + "/" + entry;
        FILE* file = port.openFile(path.c_str(), "r");
        if (!file)
            continue;
        char text[kProcTextSize + 1];
        std::memset(text, 0, sizeof(text));
        size_t got = std::fread(text, 1, kProcTextSize, file);
        std::fclose(file);
        text[got] = '\0';
        if (got <= 3 || !std::strstr(text, "ioc") || !std::strstr(text, "VEKSAS"))
            continue;
        char* end = nullptr;
        unsigned long number = std::strtoul(text + 3, &end, 10);
        if (end == text + 3 || number != adapter)
            continue;
        *host = static_cast<uint32_t>(std::strtoul(entry.c_str(), nullptr, 10));
        return HbaProcLookup::Found;
    }
    return HbaProcLookup::NoMatch;
}

uint32_t HbaProcLookupStatus(HbaProcLookup lookup) {
    switch (lookup) {
    case HbaProcLookup::Found:
        return 0;
    case HbaProcLookup::Unreadable:
    case HbaProcLookup::Empty:
        return 0x8019;
    case HbaProcLookup::NoMatch:
        break;
    }
    return 0x8024;
}
