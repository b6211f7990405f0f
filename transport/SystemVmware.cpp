// The host-system services over POSIX: dynamic loading, syslog, sleep, host
// facts and the driver queries that go to the RAID controller library.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <syslog.h>
#include <unistd.h>

#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/QmxDataProvider.h"
#include "transport/System.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

// Carries out the host services with POSIX calls, behind a single process-wide object. A library
// load tries two paths in turn and examines each file's type, owner and mode before handing it to
// the loader. Host facts come from uname() and the interface list, while the driver texts take a
// different path: a library command sent through the data provider, whose answer is cut into name
// and version by offset. The sleep hook declared here is the state that outlasts a call, and it
// redirects every later sleep.
SystemVmware::SleepHook gSleepHook = nullptr;

// Copies a text of at most max - 1 characters and terminates it.
void copyText(char* out, const char* text, size_t max) {
    // Leaves room for the terminator: with a max of 100, at most 99 characters are copied. max
    // must be at least 1, because 0 - 1 would wrap to a huge bound.
    size_t n = strnlen(text, max - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// Opens one candidate path; a file that someone else could have written is
// treated as absent. lastError receives the reason of a failure.
void* openCandidate(const char* path, std::string* lastError) {
    std::string reason;
    struct stat info;
    // A path that stat() cannot reach is passed on to dlopen(), so that lastError gets the
    // loader's own wording. Only an existing file that fails the check is turned down here, with a
    // text made to look like the loader's.
    if (stat(path, &info) == 0 && !SystemVmware::isTrustedLibraryFile(path, &reason)) {
        debugLog(1, "SystemVmware::loadLibrary refused %s: %s", path, reason.c_str());
        *lastError = std::string(path) + ": cannot open shared object file: " + reason;
        return nullptr;
    }
    void* handle = dlopen(path, RTLD_LAZY);
    if (!handle) {
        // dlerror() clears the error as it returns it, so it is called once and its result kept.
        // It may also return null, which a std::string cannot be built from.
        const char* text = dlerror();
        *lastError = text ? text : "";
    }
    return handle;
}

} // namespace

// Built on the first call and kept until the process ends; callers must not delete it.
System* System::getInstance() {
    static SystemVmware instance;
    return &instance;
}

// stat() follows symbolic links, so the tests apply to the file a link points to. The first
// failing test sets the reason, and reason may be null when only the verdict matters.
bool SystemVmware::isTrustedLibraryFile(const char* path, std::string* reason) {
    struct stat info;
    if (stat(path, &info) != 0) {
        if (reason)
            *reason = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        if (reason)
            *reason = "not a regular file";
        return false;
    }
    if (info.st_uid != geteuid() && info.st_uid != 0) {
        if (reason)
            *reason = "owned by another user";
        return false;
    }
    // Either write bit is enough to refuse: mode 0755 passes, 0775 fails on the group bit.
    if (info.st_mode & (S_IWGRP | S_IWOTH)) {
        if (reason)
            *reason = "writable by group or others";
        return false;
    }
    return true;
}

void* SystemVmware::loadLibrary(const char* name) {
    DebugScope scope("SystemVmware::loadLibrary");
    char path[128];
    std::string lastError;
    std::snprintf(path, sizeof(path), "/opt/vek/kelvane/lib%s.so", name);
    void* handle = openCandidate(path, &lastError);
    if (!handle) {
        // Reached when the first path is absent or refused. A second failure overwrites lastError,
        // so the text printed below is about the file in the current directory.
        std::snprintf(path, sizeof(path), "./lib%s.so", name);
        handle = openCandidate(path, &lastError);
    }
    if (!handle)
        std::printf("%s\n", lastError.c_str());
    return handle;
}

int32_t SystemVmware::unloadLibrary(void* handle) {
    return dlclose(handle);
}

// Gives null for a name the library does not export. The address is usable only while the library
// stays loaded.
void* SystemVmware::getSymbol(void* handle, const char* name) {
    return dlsym(handle, name);
}

int SystemVmware::syslogPriority(uint32_t level) {
    switch (level) {
    case 0:
        return LOG_INFO;
    case 1:
        return LOG_WARNING;
    case 2:
        return LOG_CRIT;
    case 3:
    case 4:
        return LOG_EMERG;
    default:
        return LOG_WARNING;
    }
}

void SystemVmware::logSyslog(uint32_t level, const char* unused, ...) {
    va_list args;
    // The variable arguments start after `unused`, and the fixed "%s" takes the first of them,
    // which must be a C string. Percent signs in that text are therefore logged as they stand.
    va_start(args, unused);
    openlog("HX_MONITOR", LOG_CONS, LOG_USER);
    vsyslog(syslogPriority(level), "%s", args);
    closelog();
    va_end(args);
}

uint32_t SystemVmware::sleep(uint32_t seconds) {
    if (gSleepHook)
        return gSleepHook(seconds);
    // A signal can end the sleep early; the result is then the seconds not slept, otherwise 0.
    return ::sleep(seconds);
}

void SystemVmware::setSleepHook(SleepHook hook) {
    gSleepHook = hook;
}

int32_t SystemVmware::getLocalIpAddress(void* out) {
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return -1;
    bool found = false;
    for (struct ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come before the
        // family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if (entry->ifa_name && std::strcmp(entry->ifa_name, "lo") == 0)
            continue;
        const struct sockaddr_in* address = reinterpret_cast<const struct sockaddr_in*>(entry->ifa_addr);
        // Writes exactly 4 bytes, already in network byte order. Copying them out here lets the
        // list be freed before returning.
        std::memcpy(out, &address->sin_addr.s_addr, 4);
        found = true;
        break;
    }
    freeifaddrs(list);
    // The loopback fallback also returns 0, so the result does not tell it apart from an address
    // that was found.
    if (!found) {
        in_addr_t loopback = inet_addr("127.0.0.1");
        std::memcpy(out, &loopback, 4);
    }
    return 0;
}

std::string SystemVmware::getEnv(const char* name) {
    // getenv() must not be given null, so a null name is treated like a variable that is not set.
    const char* value = name ? getenv(name) : nullptr;
    return value ? value : "";
}

int32_t SystemVmware::getHostName(char* out) {
    struct utsname names;
    int result = uname(&names);
    // On failure the buffer is left as it was, so callers must check the result before using the
    // text.
    if (result == 0)
        copyText(out, names.nodename, kTextOutputSize);
    return result;
}

int32_t SystemVmware::getOsName(char* out) {
    struct utsname names;
    int result = uname(&names);
    if (result == 0) {
        // Joins system name and release with a space; copyText() then cuts the result to 99
        // characters.
        std::string text = std::string(names.sysname) + " " + names.release;
        copyText(out, text.c_str(), kTextOutputSize);
    }
    return result;
}

uint32_t SystemVmware::getDriverText(char* out, uint8_t ctrlId, uint32_t offset) {
    PellixQmxDp* provider = PellixQmxDp::getInstance();
    if (!provider)
        return 0;
    // Zeroed beforehand, so an answer shorter than the buffer still ends in a NUL. The offset
    // passed in must lie inside this buffer.
    uint8_t info[QV_DRIVER_INFO_SIZE] = {};
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = QV_GET_DRIVER_INFO;
    record.ctrlId = ctrlId;
    record.dataSize = sizeof(info);
    // Points at a local array, so the answer has to be copied out before this method returns.
    record.pData = info;
    uint32_t status = provider->sendLibCommand(&record);
    if (status == 0) {
        // The text ends at its NUL or at the end of the answer.
        size_t room = sizeof(info) - offset;
        // The bound keeps the scan inside the answer when a text fills its field to the end
        // without a NUL.
        size_t n = strnlen(reinterpret_cast<const char*>(info + offset), room);
        std::memcpy(out, info + offset, n);
        out[n] = '\0';
    }
    return status;
}

// Sends the same query as getDriverName() and differs only in the offset; each call asks the
// library again.
uint32_t SystemVmware::getDriverVersion(char* out, uint8_t ctrlId) {
    return getDriverText(out, ctrlId, QV_DRIVER_INFO_VERSION);
}

uint32_t SystemVmware::getDriverName(char* out, uint8_t ctrlId) {
    return getDriverText(out, ctrlId, QV_DRIVER_INFO_NAME);
}
