#include "hbalib/port/HbaHostInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hbalib/port/HbaPort.h"

int HbaKernelVersion(int* major, int* minor) {
    std::string sysname, release;
    if (!hbaPort().uname(&sysname, &release))
        return -1;
    size_t dot = release.find('.');
    if (dot == std::string::npos)
        return -1;
    *major = std::atoi(release.c_str());
    *minor = std::atoi(release.c_str() + dot + 1);
    return 0;
}

bool HbaFillOsVersion(uint8_t* record, uint32_t nameAt, uint32_t versionAt) {
    std::string sysname, release;
    bool named = hbaPort().uname(&sysname, &release);
    if (named)
        std::memcpy(record + nameAt, sysname.c_str(), sysname.size() < 16 ? sysname.size() : 16);
    int major = 0, minor = 0;
    if (HbaKernelVersion(&major, &minor) == 0)
        std::snprintf(reinterpret_cast<char*>(record + versionAt), 12, "%d.%d", major, minor);
    return named;
}
