#include "hbalib/port/SimHbaPort.h"

#include <cerrno>
#include <cstring>
#include <list>

namespace {
const int kDeviceFd = 100;

// An in-memory stream over a copy of the text (fmemopen needs a buffer that
// outlives the stream and never moves, so the copies are kept in a list).
FILE* memoryStream(const std::string& text) {
    static std::list<std::string> keep;
    keep.push_back(text);
    std::string& copy = keep.back();
    if (copy.empty())
        return fmemopen(nullptr, 1, "w+");
    return fmemopen(&copy[0], copy.size(), "r");
}
} // namespace

bool SimHbaPort::pathExists(const char* path) {
    return paths.count(path) != 0 || refusedFiles.count(path) != 0;
}

bool SimHbaPort::hostMarkerExists(const char* path) {
    if (api.hostPathExists)
        return api.hostPathExists(path) != 0;
    return hypervisor;
}

int SimHbaPort::openDevice(const char* path) {
    if (!ioctlHandler || !paths.count(path)) {
        errno = ENOENT;
        return -1;
    }
    return kDeviceFd;
}

int SimHbaPort::ioctl(int fd, uint32_t request, void* argument, int* error) {
    if (fd != kDeviceFd || !ioctlHandler) {
        if (error)
            *error = ENODEV;
        return -1;
    }
    int local = 0;
    int result = ioctlHandler(request, argument, &local);
    if (error)
        *error = result == 0 ? 0 : local;
    return result;
}

int SimHbaPort::poll(int, int) {
    return 0;
}

int SimHbaPort::read(int fd, void* buffer, size_t count) {
    if (fd != kDeviceFd && readBlock)
        return readBlock(fd, buffer, count);
    return -1;
}

void SimHbaPort::closeDevice(int fd) {
    if (fd != kDeviceFd && closeBlock)
        closeBlock(fd);
}

int SimHbaPort::openReadOnly(const char* path) {
    if (!openBlock) {
        errno = ENOENT;
        return -1;
    }
    return openBlock(path);
}

int SimHbaPort::mgmtUserInit(VMK_MGMT_SIGNATURE* signature, uint64_t cookie, vmk_MgmtUserHandle* handle) {
    return api.userInit ? api.userInit(signature, cookie, handle) : -1;
}

int SimHbaPort::mgmtUserBegin(vmk_MgmtUserHandle handle) {
    return api.userBegin ? api.userBegin(handle) : -1;
}

int SimHbaPort::mgmtCallbackInvoke(vmk_MgmtUserHandle handle, uint64_t instanceId, uint64_t callbackId,
                                   uint32_t numParams, void* param, int* error) {
    if (!api.callbackInvoke) {
        if (error)
            *error = ENOSYS;
        return -1;
    }
    errno = 0;
    int result = api.callbackInvoke(handle, instanceId, callbackId, numParams, param);
    if (error)
        *error = result == 0 ? 0 : errno;
    return result;
}

int SimHbaPort::mgmtUserDestroy(vmk_MgmtUserHandle handle) {
    return api.userDestroy ? api.userDestroy(handle) : -1;
}

int SimHbaPort::nameInitialize(char* name, const char* text) {
    std::snprintf(name, 32, "%s", text);
    return 0;
}

int SimHbaPort::nameFormat(char* name, const char* format, const char* text, int number) {
    std::snprintf(name, 32, format, text, number);
    return 0;
}

void SimHbaPort::vmkuserInCOS(uint32_t* status, uint32_t* console) {
    *status = consoleStatus;
    *console = inConsole;
}

void SimHbaPort::vmkuserPOpen(uint32_t* status, const char*, const char*, int*) {
    *status = 1;
}

void SimHbaPort::vmkuserPClose(uint32_t* status, int*, int*) {
    *status = 1;
}

uint32_t SimHbaPort::vmkuserMapBusSlotFunc(uint32_t bus, uint32_t slot, uint32_t function, char* name,
                                           uint32_t size) {
    return storage.mapBusSlotFunc ? storage.mapBusSlotFunc(bus, slot, function, name, size) : 1;
}

uint32_t SimHbaPort::vmkuserActiveDeviceUids(const char* adapter, char** uids, uint32_t max,
                                             uint32_t* count) {
    return storage.activeDeviceUids ? storage.activeDeviceUids(adapter, uids, max, count) : 1;
}

uint32_t SimHbaPort::vmkuserVpd83(const char* uid, uint8_t* buffer, uint32_t size) {
    return storage.vpd83 ? storage.vpd83(uid, buffer, size) : 1;
}

uint32_t SimHbaPort::vmkuserPaths(const char* uid, char** paths, uint32_t* channels, uint32_t* targets,
                                  uint32_t* luns, uint32_t max, uint32_t* count) {
    return storage.paths ? storage.paths(uid, paths, channels, targets, luns, max, count) : 1;
}

uint32_t SimHbaPort::vmkuserRescan(const char* adapter) {
    return storage.rescan ? storage.rescan(adapter) : 1;
}

bool SimHbaPort::readDirectory(const char* path, std::vector<std::string>* names) {
    std::string prefix = std::string(path) + "/";
    bool found = false;
    for (const auto& entry : paths) {
        if (entry.first.compare(0, prefix.size(), prefix) == 0) {
            found = true;
            std::string rest = entry.first.substr(prefix.size());
            if (!rest.empty() && rest.find('/') == std::string::npos)
                names->push_back(rest);
        }
    }
    return found;
}

bool SimHbaPort::readLink(const char* path, std::string* target) {
    auto it = links.find(path);
    if (it == links.end())
        return false;
    *target = it->second;
    return true;
}

FILE* SimHbaPort::popen(const char* command, const char*) {
    auto it = paths.find(std::string("popen:") + command);
    return it == paths.end() ? nullptr : memoryStream(it->second);
}

int SimHbaPort::runProgram(const char* path, const char* const argv[], void* output, size_t size) {
    std::string key = std::string("run:") + path;
    for (size_t i = 1; argv && argv[i]; ++i)
        key += std::string(" ") + argv[i];
    auto it = paths.find(key);
    if (it == paths.end())
        return -1;
    size_t n = it->second.size() < size ? it->second.size() : size;
    std::memcpy(output, it->second.data(), n);
    return static_cast<int>(n);
}

int SimHbaPort::pclose(FILE* stream) {
    return stream ? fclose(stream) : -1;
}

HbaFileOpen SimHbaPort::openSettingsFile(const char* path, FILE** stream) {
    *stream = nullptr;
    if (refusedFiles.count(path))
        return HbaFileOpen::Refused;
    auto it = paths.find(path);
    if (it == paths.end())
        return HbaFileOpen::NotFound;
    *stream = memoryStream(it->second);
    return *stream ? HbaFileOpen::Opened : HbaFileOpen::Refused;
}

FILE* SimHbaPort::openLogFile(const char*, bool) {
    return nullptr;
}

FILE* SimHbaPort::openFile(const char* path, const char* mode) {
    auto it = paths.find(path);
    if (it == paths.end() || mode[0] != 'r')
        return nullptr;
    return memoryStream(it->second);
}

void SimHbaPort::syslog(int, const char* text) {
    syslogLines.push_back(text);
}

void SimHbaPort::sleepMs(uint32_t milliseconds) {
    ++sleepCount;
    sleptMs += milliseconds;
    clockMs += milliseconds;
}

const char* SimHbaPort::getEnv(const char* name) {
    auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
}

bool SimHbaPort::uname(std::string* sysname, std::string* release) {
    *sysname = "VMkernel";
    *release = "7.0.3";
    return true;
}
