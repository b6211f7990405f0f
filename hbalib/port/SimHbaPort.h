// The simulated port: management calls go to an in-process management API
// (the simulated adapter's stand-in, or a test's own functions), the control
// device to an optional handler, files come from an in-memory table, and the
// clock is virtual: a sleep advances it and is counted, nothing waits.
#pragma once
#include <atomic>
#include <functional>
#include <map>

#include "hbalib/port/HbaPort.h"

class SimHbaPort : public HbaPort {
public:
    SimHbaPort() = default;
    explicit SimHbaPort(const VmkMgmtApi& api) : api(api) {}

    // Test controls.
    VmkMgmtApi api;
    // Answers ioctls on the control device; unset: every ioctl fails with ENODEV.
    std::function<int(uint32_t request, void* argument, int* error)> ioctlHandler;
    std::map<std::string, std::string> paths; // paths that exist, with their contents
    std::map<std::string, bool> refusedFiles; // settings files that exist but may not be read
    std::map<std::string, std::string> links; // symbolic links and their targets
    std::map<std::string, std::string> environment;
    std::vector<std::string> syslogLines;
    // The virtual clock; the library's threads sleep on it too.
    std::atomic<uint64_t> clockMs{0};
    std::atomic<uint64_t> sleepCount{0};
    std::atomic<uint64_t> sleptMs{0};

    bool pathExists(const char* path) override;
    int openDevice(const char* path) override;
    int ioctl(int fd, uint32_t request, void* argument, int* error) override;
    int poll(int fd, int timeoutMs) override;
    int read(int fd, void* buffer, size_t count) override;
    void closeDevice(int fd) override;
    // Host disks: opened and read through these when set (the simulated
    // host's block stores); unset, no disk opens.
    std::function<int(const char* path)> openBlock;
    std::function<int(int fd, void* buffer, size_t count)> readBlock;
    std::function<void(int fd)> closeBlock;
    int openReadOnly(const char* path) override;

    bool hypervisor = true; // the host marker's answer when the API does not give one
    bool mgmtAvailable() override { return api.complete(); }
    bool hostMarkerExists(const char* path) override;
    int mgmtUserInit(VMK_MGMT_SIGNATURE* signature, uint64_t cookie, vmk_MgmtUserHandle* handle) override;
    int mgmtUserBegin(vmk_MgmtUserHandle handle) override;
    int mgmtCallbackInvoke(vmk_MgmtUserHandle handle, uint64_t instanceId, uint64_t callbackId,
                           uint32_t numParams, void* param, int* error) override;
    int mgmtUserDestroy(vmk_MgmtUserHandle handle) override;
    int nameInitialize(char* name, const char* text) override;
    int nameFormat(char* name, const char* format, const char* text, int number) override;

    // The console query's answer.
    uint32_t consoleStatus = 0;
    uint32_t inConsole = 1;
    void vmkuserInCOS(uint32_t* status, uint32_t* console) override;
    void vmkuserPOpen(uint32_t* status, const char* command, const char* mode, int handle[2]) override;
    void vmkuserPClose(uint32_t* status, int handle[2], int* exitCode) override;
    // The user library's storage calls go to this table when it is set.
    VmkUserStorageApi storage;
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
    // A program's output is the content of paths["run:<path> <arguments>"].
    int runProgram(const char* path, const char* const argv[], void* output, size_t size) override;

    HbaFileOpen openSettingsFile(const char* path, FILE** stream) override;
    FILE* openLogFile(const char* path, bool append) override;
    FILE* openFile(const char* path, const char* mode) override;

    void syslog(int priority, const char* text) override;
    void sleepMs(uint32_t milliseconds) override;
    uint64_t monotonicMs() override { return clockMs; }
    // The exit's wait for the event threads (real time; a test shortens it).
    std::atomic<uint32_t> eventWaitMs{12000};
    uint32_t eventWorkWaitMs() override { return eventWaitMs; }
    // The wall clock: wallClockStart plus the virtual time slept.
    int64_t wallClockStart = 946684800; // 2000-01-01 00:00:00 UTC
    int64_t wallClockSeconds() override { return wallClockStart + static_cast<int64_t>(clockMs / 1000); }
    const char* getEnv(const char* name) override;
    bool uname(std::string* sysname, std::string* release) override;
    int getPid() override { return 4242; }
};
