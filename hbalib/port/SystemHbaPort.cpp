/*
 * Carries out the port's operations with POSIX calls and with two hypervisor libraries that are
 * opened at run time. Callers reach it through hbaPort(), which gives the replacement port if one
 * is set and otherwise the single system instance. Calls that need a library first run loadMgmt()
 * or loadUser(); each tries its library once, keeps the function pointers it found and leaves
 * later calls to test them. When a function is absent, the call returns a failure value or falls
 * back on a plain system call. Files that are to be loaded or read as settings pass through
 * isTrustedFile(), which judges the open descriptor and not the path.
 */
#include "hbalib/port/SystemHbaPort.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

#include "hbalib/port/HbaScope.h"

namespace {
// The replacement port, or null while the system port is in use. It is a bare pointer: the port
// behind it is not owned here and has to outlive its time as the current one.
HbaPort* gPort = nullptr;
}

// The choice is made anew on each call, so a reference kept from an earlier call does not follow a
// later setHbaPort().
HbaPort& hbaPort() {
    return gPort ? *gPort : SystemHbaPort::instance();
}

// Passing null goes back to the system port. The returned pointer is null when no replacement was
// set, so handing it back to this function restores the earlier state in either case.
HbaPort* setHbaPort(HbaPort* port) {
    HbaPort* previous = gPort;
    gPort = port;
    return previous;
}

// Never destroyed: the libraries' finalisers may still use it at program end.
SystemHbaPort& SystemHbaPort::instance() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static SystemHbaPort* port = new SystemHbaPort();
    return *port;
}

// The tests form a chain in which the first failure gives the reason, and fstat has to come first
// because the others read what it filled in. For mode 0664 the write test gives 0664 & 0022 =
// 0020, so the file is refused; for 0644 it gives 0 and the file passes. The reason is a string
// literal that nobody frees, worded to follow "it" in a log line.
bool SystemHbaPort::isTrustedFile(int fd, const char** refusal) {
    struct stat info;
    const char* reason = nullptr;
    if (fstat(fd, &info) != 0)
        reason = "cannot be examined";
    else if (!S_ISREG(info.st_mode))
        reason = "is not a regular file";
    else if (info.st_uid != geteuid() && info.st_uid != 0)
        reason = "is owned by another user";
    else if (info.st_mode & (S_IWGRP | S_IWOTH))
        reason = "is writable by group or others";
    // Also written on success, where it becomes null, so the caller never reads a stale reason.
    if (refusal)
        *refusal = reason;
    return reason == nullptr;
}

// The library is checked through the descriptor that is then loaded, so the
// file cannot be swapped between the check and the load.
void* SystemHbaPort::loadTrusted(const char* name) {
    // For the name "vmkmgmt" the files tried are "/opt/vek/kelvane/libvmkmgmt.so" and then
    // "./libvmkmgmt.so", the latter relative to the current directory. The first one that loads
    // wins; null means that neither did.
    HbaScope scope(HbaCallingKind(), "SystemHbaPort::loadTrusted");
    const char* folders[] = {"/opt/vek/kelvane/", "./"};
    void* handle = nullptr;
    for (const char* folder : folders) {
        char path[160];
        std::snprintf(path, sizeof(path), "%slib%s.so", folder, name);
        // O_NONBLOCK keeps the open from waiting when the path turns out to be a FIFO without a
        // writer; the check for a regular file then rejects it.
        int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        // A file that cannot be opened is passed over without a log entry, since a library may
        // well be installed in only one of the folders.
        if (fd < 0)
            continue;
        const char* refusal = nullptr;
        if (!isTrustedFile(fd, &refusal)) {
            // A refusal does not end the search: the file is logged with its reason and the next
            // folder gets its turn.
            HbaLog(HbaCallingKind(), "SystemHbaPort::loadTrusted refused %s: it %s", path, refusal);
            ::close(fd);
            continue;
        }
        // The /proc/self/fd entry leads to the file that is already open, whatever the path names
        // by now. RTLD_NOW makes unresolved symbols fail at this point and not in a later call,
        // and RTLD_LOCAL keeps the library's symbols out of global lookup, so they are reached
        // through dlsym on this handle.
        char byFd[64];
        std::snprintf(byFd, sizeof(byFd), "/proc/self/fd/%d", fd);
        // The loader knows a library by the path it was opened under: a second
        // library opened through a reused descriptor number would be answered
        // with the first one's handle. A library loaded through its descriptor
        // keeps it open for the life of the process, so no later library's
        // path is the same.
        handle = dlopen(byFd, RTLD_NOW | RTLD_LOCAL);
        if (handle)
            break;
        ::close(fd);
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (handle)
            break;
    }
    return handle;
}

// Fills the table of management functions on the first call and does nothing afterwards.
void SystemHbaPort::loadMgmt() {
    if (mgmtTried)
        return;
    // Set before the attempt, so a library that is absent or refused is not searched for again on
    // each call.
    mgmtTried = true;
    // The handle is not kept and the library is not closed, so the function pointers taken from it
    // stay valid until the process ends.
    void* library = loadTrusted("vmkmgmt");
    if (!library)
        return;
    mgmt.userInit = reinterpret_cast<vmk_MgmtUserInit_t>(dlsym(library, "vmk_MgmtUserInit"));
    mgmt.userBegin = reinterpret_cast<vmk_MgmtUserBegin_t>(dlsym(library, "vmk_MgmtUserBegin"));
    mgmt.callbackInvoke =
        reinterpret_cast<vmk_MgmtUserCallbackInvokeInt_t>(dlsym(library, "vmk_MgmtUserCallbackInvokeInt"));
    mgmt.userDestroy = reinterpret_cast<vmk_MgmtUserDestroy_t>(dlsym(library, "vmk_MgmtUserDestroy"));
    mgmt.nameInitialize = reinterpret_cast<vmk_NameInitialize_t>(dlsym(library, "vmk_NameInitialize"));
    mgmt.nameFormat = reinterpret_cast<vmk_NameFormat_t>(dlsym(library, "vmk_NameFormat"));
    mgmt.hostPathExists =
        reinterpret_cast<kelvane_SimHostPathExists_t>(dlsym(library, "kelvane_SimHostPathExists"));
    // A library that lacks needed functions counts as no library: the whole table goes back to its
    // initial state, hostPathExists included, so no caller works with half of it.
    if (!mgmt.complete())
        mgmt = VmkMgmtApi();
}

// Works like loadMgmt() for the user library, but splits its functions into two groups that
// succeed or fail separately.
void SystemHbaPort::loadUser() {
    if (userTried)
        return;
    userTried = true;
    void* library = loadTrusted("vmkuser");
    if (!library)
        return;
    inCOS = reinterpret_cast<VmkuserCompat_InCOS_t>(dlsym(library, "VmkuserCompat_InCOS"));
    pOpen = reinterpret_cast<VmkuserCompat_POpen_t>(dlsym(library, "VmkuserCompat_POpen"));
    pClose = reinterpret_cast<VmkuserCompat_PClose_t>(dlsym(library, "VmkuserCompat_PClose"));
    // The three console functions are kept together or not at all: a stream opened through pOpen
    // could not be closed without pClose.
    if (!inCOS || !pOpen || !pClose)
        inCOS = nullptr, pOpen = nullptr, pClose = nullptr;
    storage.mapBusSlotFunc = reinterpret_cast<VmkuserStorage_MapBusSlotFunc_t>(
        dlsym(library, "VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier"));
    storage.activeDeviceUids = reinterpret_cast<VmkuserStorage_GetActiveDeviceUIDs_t>(
        dlsym(library, "VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier"));
    storage.vpd83 = reinterpret_cast<VmkuserStorage_GetVPD83_t>(
        dlsym(library, "VmkuserStorage_GetVPD83ForVmkernelDeviceUID"));
    storage.paths = reinterpret_cast<VmkuserStorage_GetPaths_t>(
        dlsym(library, "VmkuserStorage_GetAllChannelsTargetsLunsForVmkernelDeviceUID"));
    // The rescan function is looked up only when the rest of the storage group is there. It is
    // optional: if it alone is missing, mapping, device and path queries still work and only
    // vmkuserRescan() reports failure.
    if (!storage.complete())
        storage = VmkUserStorageApi();
    else
        storage.rescan = reinterpret_cast<VmkuserCompat_RescanVmkernelHba_t>(
            dlsym(library, "VmkuserCompat_RescanVmkernelHba"));
}

// Because stat follows symbolic links, a dangling link counts as absent, and so does a path that
// may not be examined.
bool SystemHbaPort::pathExists(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0;
}

// Returns -1 on failure with errno left as open set it. O_CLOEXEC keeps the device from being
// inherited by programs that are started later.
int SystemHbaPort::openDevice(const char* path) {
    return ::open(path, O_RDWR | O_CLOEXEC);
}

int SystemHbaPort::openReadOnly(const char* path) {
    return ::open(path, O_RDONLY | O_CLOEXEC);
}

// The request is unsigned while it is widened, so a code with its top bit set, such as 0xC0000000,
// is not sign-extended on the way to the 64-bit argument.
int SystemHbaPort::ioctl(int fd, uint32_t request, void* argument, int* error) {
    int result = ::ioctl(fd, static_cast<unsigned long>(request), argument);
    // errno is copied at once, before another library call can change it; a result of 0 reports
    // error 0 whatever errno held before.
    if (error)
        *error = result == 0 ? 0 : errno;
    return result;
}

// Returns 1 when the descriptor is ready, 0 on timeout and -1 on error. Hang-up and error
// conditions also give 1, since poll reports them without being asked. A negative timeout waits
// without limit.
int SystemHbaPort::poll(int fd, int timeoutMs) {
    struct pollfd entry = {fd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs);
}

// Gives the byte count, 0 at the end of the data and -1 on error; fewer bytes than asked for is a
// normal result.
int SystemHbaPort::read(int fd, void* buffer, size_t count) {
    return static_cast<int>(::read(fd, buffer, count));
}

// Ignores negative descriptors, so the result of a failed open can be passed in as it is.
void SystemHbaPort::closeDevice(int fd) {
    if (fd >= 0)
        ::close(fd);
}

// A simulated management library stands for its simulated host; otherwise
// the folder itself is looked at.
bool SystemHbaPort::hostMarkerExists(const char* path) {
    HbaScope scope(HbaCallingKind(), "SystemHbaPort::hostMarkerExists");
    loadMgmt();
    // The library's answer is final when the function is present: the real file system is not
    // consulted even if that answer is no.
    return mgmt.hostPathExists ? mgmt.hostPathExists(path) != 0 : pathExists(path);
}

// The first call may load the library. The management wrappers below all ask here before they
// touch a pointer, so they need no separate set-up call.
bool SystemHbaPort::mgmtAvailable() {
    loadMgmt();
    return mgmt.complete();
}

// The -1 for an absent library cannot be told from a -1 of the library itself; callers who care
// ask mgmtAvailable() first.
int SystemHbaPort::mgmtUserInit(VMK_MGMT_SIGNATURE* signature, uint64_t cookie, vmk_MgmtUserHandle* handle) {
    if (!mgmtAvailable())
        return -1;
    return mgmt.userInit(signature, cookie, handle);
}

int SystemHbaPort::mgmtUserBegin(vmk_MgmtUserHandle handle) {
    return mgmtAvailable() ? mgmt.userBegin(handle) : -1;
}

int SystemHbaPort::mgmtCallbackInvoke(vmk_MgmtUserHandle handle, uint64_t instanceId, uint64_t callbackId,
                                      uint32_t numParams, void* param, int* error) {
    if (!mgmtAvailable()) {
        // Without the library no system call has set errno, so ENOSYS is supplied as the reason.
        if (error)
            *error = ENOSYS;
        return -1;
    }
    // Cleared first, so that a library failure that sets no errno is reported as 0 and not as the
    // leftover of some earlier call.
    errno = 0;
    int result = mgmt.callbackInvoke(handle, instanceId, callbackId, numParams, param);
    if (error)
        *error = result == 0 ? 0 : errno;
    return result;
}

int SystemHbaPort::mgmtUserDestroy(vmk_MgmtUserHandle handle) {
    return mgmtAvailable() ? mgmt.userDestroy(handle) : -1;
}

// Without the library the name is written here. The buffer has to hold 32 bytes; a longer text is
// cut to 31 characters and the closing zero.
int SystemHbaPort::nameInitialize(char* name, const char* text) {
    if (mgmtAvailable())
        return mgmt.nameInitialize(name, text);
    std::snprintf(name, 32, "%s", text);
    return 0;
}

// The format is applied to the text and then the number, so its conversions have to be a string
// followed by an int. With "%s%d", "vmhba" and 2 the fallback writes "vmhba2", again within 32
// bytes.
int SystemHbaPort::nameFormat(char* name, const char* format, const char* text, int number) {
    if (mgmtAvailable())
        return mgmt.nameFormat(name, format, text, number);
    std::snprintf(name, 32, format, text, number);
    return 0;
}

// When the library gives no function, status becomes 1 and inConsole is left untouched, so status
// has to be read first.
void SystemHbaPort::vmkuserInCOS(uint32_t* status, uint32_t* inConsole) {
    loadUser();
    if (!inCOS) {
        *status = 1;
        return;
    }
    inCOS(status, inConsole);
}

// On status 1 from the missing function the two handle values are not written and must not be
// passed to vmkuserPClose().
void SystemHbaPort::vmkuserPOpen(uint32_t* status, const char* command, const char* mode, int handle[2]) {
    loadUser();
    if (!pOpen) {
        *status = 1;
        return;
    }
    pOpen(status, command, mode, handle);
}

// Without the library exitCode keeps its old value and only status tells of the failure.
void SystemHbaPort::vmkuserPClose(uint32_t* status, int handle[2], int* exitCode) {
    loadUser();
    if (!pClose) {
        *status = 1;
        return;
    }
    pClose(status, handle, exitCode);
}

// The storage calls from here on return the library's own status, or 1 when it has no such
// function; in that case no output argument is written.
uint32_t SystemHbaPort::vmkuserMapBusSlotFunc(uint32_t bus, uint32_t slot, uint32_t function, char* name,
                                              uint32_t size) {
    loadUser();
    return storage.mapBusSlotFunc ? storage.mapBusSlotFunc(bus, slot, function, name, size) : 1;
}

uint32_t SystemHbaPort::vmkuserActiveDeviceUids(const char* adapter, char** uids, uint32_t max,
                                                uint32_t* count) {
    loadUser();
    return storage.activeDeviceUids ? storage.activeDeviceUids(adapter, uids, max, count) : 1;
}

uint32_t SystemHbaPort::vmkuserVpd83(const char* uid, uint8_t* buffer, uint32_t size) {
    loadUser();
    return storage.vpd83 ? storage.vpd83(uid, buffer, size) : 1;
}

uint32_t SystemHbaPort::vmkuserPaths(const char* uid, char** paths, uint32_t* channels, uint32_t* targets,
                                     uint32_t* luns, uint32_t max, uint32_t* count) {
    loadUser();
    return storage.paths ? storage.paths(uid, paths, channels, targets, luns, max, count) : 1;
}

// Tests its own pointer, because rescan can be missing while the other storage functions are
// present.
uint32_t SystemHbaPort::vmkuserRescan(const char* adapter) {
    loadUser();
    return storage.rescan ? storage.rescan(adapter) : 1;
}

// Entries are appended to what the list already holds, in the order the file system gives them,
// which is not sorted. False means that the folder could not be opened; an empty folder gives true
// and adds nothing.
bool SystemHbaPort::readDirectory(const char* path, std::vector<std::string>* names) {
    DIR* folder = opendir(path);
    if (!folder)
        return false;
    while (struct dirent* entry = readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names->push_back(entry->d_name);
    }
    closedir(folder);
    return true;
}

// readlink writes no closing zero, so the string is built from the returned length. A target
// longer than 4095 bytes comes back cut to that length. On failure the target string is left as it
// was.
bool SystemHbaPort::readLink(const char* path, std::string* target) {
    char buffer[4096];
    ssize_t n = ::readlink(path, buffer, sizeof(buffer) - 1);
    if (n < 0)
        return false;
    target->assign(buffer, static_cast<size_t>(n));
    return true;
}

// The command line is interpreted by the shell. The stream has to be closed with pclose() and not
// with fclose, so that the child is waited for.
FILE* SystemHbaPort::popen(const char* command, const char* mode) {
    return ::popen(command, mode);
}

// Runs one program without a shell and returns the number of bytes that one read took from its
// standard output: 0 when it closed its output without writing, -1 when the pipe, the start or the
// read failed. The path is not looked up in PATH, argv has to end with a null pointer, the output
// gets no closing zero, and the exit status is not reported.
int SystemHbaPort::runProgram(const char* path, const char* const argv[], void* output, size_t size) {
    HbaScope scope(HbaCallingKind(), "SystemHbaPort::runProgram");
    int pipeFds[2];
    // Both ends are close-on-exec, so the child keeps only the copy made for its standard output.
    // Were it to keep the read end too, it would not notice when this side stops reading.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate made by dup2 does not carry the close-on-exec flag, so it survives into the
    // program.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // A fixed, minimal environment: nothing of the caller's reaches the program.
    char pathVariable[] = "PATH=/usr/bin:/bin";
    char* environment[] = {pathVariable, nullptr};
    pid_t pid = -1;
    // posix_spawn returns its error number directly instead of setting errno, so success is tested
    // against 0.
    int spawned = posix_spawn(&pid, path, &actions, nullptr, const_cast<char* const*>(argv), environment);
    // The parent's write end is closed right after this, before the read: while it stayed open, a
    // program that ends without output would leave the read waiting for good.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ssize_t got = -1;
    if (spawned == 0) {
        // Only an interruption by a signal repeats the read.
        do
            got = ::read(pipeFds[0], output, size);
        while (got < 0 && errno == EINTR);
    }
    ::close(pipeFds[0]);
    // The child is reaped so that no zombie stays behind. The read end is closed by now, so a
    // program that still has more to write gets an error and does not block on a full pipe while
    // it is waited for.
    if (spawned == 0) {
        int ended = 0;
        while (waitpid(pid, &ended, 0) < 0 && errno == EINTR) {
        }
    }
    return spawned == 0 ? static_cast<int>(got) : -1;
}

// Waits for the command and returns its wait status in the encoding of waitpid, not the bare exit
// code.
int SystemHbaPort::pclose(FILE* stream) {
    return ::pclose(stream);
}

// Tells a missing file from one that exists but is not used, so that the caller can treat absence
// as normal. The stream is null in each case but Opened, and then the caller closes it, which
// closes the descriptor as well.
HbaFileOpen SystemHbaPort::openSettingsFile(const char* path, FILE** stream) {
    *stream = nullptr;
    // O_NONBLOCK keeps a FIFO at this path from blocking the open before its type can be checked.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Only ENOENT counts as not found; a file without read permission, for example, is Refused.
    if (fd < 0)
        return errno == ENOENT ? HbaFileOpen::NotFound : HbaFileOpen::Refused;
    if (!isTrustedFile(fd, nullptr)) {
        ::close(fd);
        return HbaFileOpen::Refused;
    }
    // The file is known to be regular now, so the flag needed for the open is taken off again and
    // the stream reads in the ordinary blocking mode.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    *stream = fdopen(fd, "r");
    if (!*stream) {
        ::close(fd);
        return HbaFileOpen::Refused;
    }
    return HbaFileOpen::Opened;
}

// Opens or creates a log and returns null when that fails. O_NOFOLLOW rejects a path whose last
// part is a symbolic link, and mode 0600 applies only to a file created here; an existing one
// keeps its permissions.
FILE* SystemHbaPort::openLogFile(const char* path, bool append) {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd < 0)
        return nullptr;
    struct stat info;
    // The type is read from the descriptor, so it is the type of the very file that will be
    // written.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // The mode has to agree with the flags of the open. fdopen with "w" does not truncate; O_TRUNC
    // has already done that.
    FILE* stream = fdopen(fd, append ? "a" : "w");
    if (!stream)
        ::close(fd);
    return stream;
}

// Path and mode go to fopen as they are; the checks on type, owner and permissions belong to
// openSettingsFile().
FILE* SystemHbaPort::openFile(const char* path, const char* mode) {
    return fopen(path, mode);
}

// The text is passed as an argument of "%s", so percent signs in it are logged literally and not
// taken as conversions.
void SystemHbaPort::syslog(int priority, const char* text) {
    ::syslog(priority, "%s", text);
}

// Splits the time into whole seconds and a rest: 2500 sleeps 2 seconds and then 500 * 1000000 =
// 500000000 nanoseconds. The split is needed because nanosleep takes fewer than 1000000000
// nanoseconds in that field; the largest rest, 999, gives 999000000.
void SystemHbaPort::sleepMs(uint32_t milliseconds) {
    if (milliseconds >= 1000)
        ::sleep(milliseconds / 1000);
    uint32_t rest = milliseconds % 1000;
    if (rest) {
        struct timespec wait = {0, static_cast<long>(rest) * 1000000L};
        // nanosleep stores the time still left in the same structure, so after a signal the loop
        // waits only for the remainder.
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
}

// Measures from an arbitrary start, so only differences mean anything; setting the system clock
// does not disturb them. 12 s and 345678901 ns give 12000 + 345 = 12345, the fraction of a
// millisecond being dropped.
uint64_t SystemHbaPort::monotonicMs() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

// Seconds since 1970. It can jump when the clock is set, so time-outs are better measured with
// monotonicMs().
int64_t SystemHbaPort::wallClockSeconds() {
    return static_cast<int64_t>(::time(nullptr));
}

// Null when the variable is not set. The text belongs to the environment: it must not be freed,
// and a later change of the environment may invalidate it.
const char* SystemHbaPort::getEnv(const char* name) {
    return ::getenv(name);
}

// Both strings are written only on success, so after false they still hold what the caller put
// there.
bool SystemHbaPort::uname(std::string* sysname, std::string* release) {
    struct utsname names;
    if (::uname(&names) != 0)
        return false;
    *sysname = names.sysname;
    *release = names.release;
    return true;
}

int SystemHbaPort::getPid() {
    return static_cast<int>(::getpid());
}
