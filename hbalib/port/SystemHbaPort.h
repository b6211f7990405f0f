// The port that calls the system. The hypervisor's management and user
// libraries are loaded at run time from "/opt/vek/kelvane/lib<name>.so", else
// "./lib<name>.so", and only when the file is a regular file owned by the
// effective user or root and not writable by group or others.
#pragma once
#include "hbalib/port/HbaPort.h"

// State is limited to the two library tables and their "tried" flags; files, devices and processes
// are handed to the caller, who closes them with the matching call. The flags have no lock, so the
// first calls that load a library should come from one thread.
class SystemHbaPort : public HbaPort {
public:
    // The only way to get an object, as the constructor is private. Most code should call
    // hbaPort() instead, or it bypasses a replacement port.
    static SystemHbaPort& instance();

    bool pathExists(const char* path) override;
    int openDevice(const char* path) override;
    // The error output may be null here and in mgmtCallbackInvoke().
    int ioctl(int fd, uint32_t request, void* argument, int* error) override;
    int poll(int fd, int timeoutMs) override;
    int read(int fd, void* buffer, size_t count) override;
    void closeDevice(int fd) override;
    int openReadOnly(const char* path) override;

    // True only when the library loaded with all the functions it needs; otherwise the int calls
    // of this group return -1, and the two name functions do the formatting themselves.
    bool mgmtAvailable() override;
    bool hostMarkerExists(const char* path) override;
    int mgmtUserInit(VMK_MGMT_SIGNATURE* signature, uint64_t cookie, vmk_MgmtUserHandle* handle) override;
    int mgmtUserBegin(vmk_MgmtUserHandle handle) override;
    int mgmtCallbackInvoke(vmk_MgmtUserHandle handle, uint64_t instanceId, uint64_t callbackId,
                           uint32_t numParams, void* param, int* error) override;
    int mgmtUserDestroy(vmk_MgmtUserHandle handle) override;
    int nameInitialize(char* name, const char* text) override;
    int nameFormat(char* name, const char* format, const char* text, int number) override;

    // The user-library calls report failure with status 1, either through the status argument or
    // as the result.
    void vmkuserInCOS(uint32_t* status, uint32_t* inConsole) override;
    void vmkuserPOpen(uint32_t* status, const char* command, const char* mode, int handle[2]) override;
    void vmkuserPClose(uint32_t* status, int handle[2], int* exitCode) override;
    uint32_t vmkuserMapBusSlotFunc(uint32_t bus, uint32_t slot, uint32_t function, char* name,
                                   uint32_t size) override;
    uint32_t vmkuserActiveDeviceUids(const char* adapter, char** uids, uint32_t max,
                                     uint32_t* count) override;
    uint32_t vmkuserVpd83(const char* uid, uint8_t* buffer, uint32_t size) override;
    uint32_t vmkuserPaths(const char* uid, char** paths, uint32_t* channels, uint32_t* targets,
                          uint32_t* luns, uint32_t max, uint32_t* count) override;
    uint32_t vmkuserRescan(const char* adapter) override;

    bool readDirectory(const char* path, std::vector<std::string>* names) override;
    bool readLink(const char* path, std::string* target) override;
    FILE* popen(const char* command, const char* mode) override;
    int pclose(FILE* stream) override;
    // Meant for short output: the buffer is filled by one successful read and the call blocks
    // until the program has ended.
    int runProgram(const char* path, const char* const argv[], void* output, size_t size) override;

    // The stricter way to open a file for reading; openFile() opens by path and mode alone.
    HbaFileOpen openSettingsFile(const char* path, FILE** stream) override;
    FILE* openLogFile(const char* path, bool append) override;
    FILE* openFile(const char* path, const char* mode) override;

    void syslog(int priority, const char* text) override;
    void sleepMs(uint32_t milliseconds) override;
    uint64_t monotonicMs() override;
    int64_t wallClockSeconds() override;
    const char* getEnv(const char* name) override;
    bool uname(std::string* sysname, std::string* release) override;
    int getPid() override;

    // Whether a file may be loaded or read: regular, owned by the effective
    // user or root, not writable by group or others.
    static bool isTrustedFile(int fd, const char** refusal);

private:
    // Loads nothing, so creating the port is cheap and works on hosts without the libraries.
    SystemHbaPort() = default;
    void loadMgmt();
    void loadUser();
    // Static, since it keeps nothing in the object: the loaders decide what to do with the handle.
    static void* loadTrusted(const char* name);

    // Records the attempt, not its success; whether the library is usable is shown by the table
    // itself.
    bool mgmtTried = false;
    VmkMgmtApi mgmt;
    bool userTried = false;
    // Either all three of these are set or all three are null, so each call can test just the
    // pointer it uses.
    VmkuserCompat_InCOS_t inCOS = nullptr;
    VmkuserCompat_POpen_t pOpen = nullptr;
    VmkuserCompat_PClose_t pClose = nullptr;
    // Filled separately from the three pointers above, so either group can work without the other.
    VmkUserStorageApi storage;
};
