// The platform port of the two HBA libraries: everything they touch outside
// the process goes through one HbaPort. SystemHbaPort calls the system and
// loads the hypervisor's management library at run time; SimHbaPort (tests)
// answers from in-process stand-ins with a virtual clock, so waits take no
// real time. Only code selects the port (setHbaPort); nothing in the
// environment redirects what the libraries talk to.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "hbalib/abi/VmkMgmtApi.h"

// How a settings file was found.
enum class HbaFileOpen { NotFound, Refused, Opened };

class HbaPort {
public:
    virtual ~HbaPort() = default;

    // Driver control device.
    virtual bool pathExists(const char* path) = 0;
    virtual int openDevice(const char* path) = 0; // -1 on failure
    // One ioctl; returns its result and the errno of a failure in *error.
    virtual int ioctl(int fd, uint32_t request, void* argument, int* error) = 0;
    virtual int poll(int fd, int timeoutMs) = 0; // >0 readable, 0 timeout, -1 error
    virtual int read(int fd, void* buffer, size_t count) = 0;
    virtual void closeDevice(int fd) = 0;
    // A host disk opened for reading only (read and closeDevice serve it).
    virtual int openReadOnly(const char* path) {
        (void)path;
        return -1;
    }

    // Management interface: false when the management library is not available.
    virtual bool mgmtAvailable() = 0;
    // Whether the host has the hypervisor's marker folder; a simulated
    // management library answers for its simulated host.
    virtual bool hostMarkerExists(const char* path) = 0;
    virtual int mgmtUserInit(VMK_MGMT_SIGNATURE* signature, uint64_t cookie, vmk_MgmtUserHandle* handle) = 0;
    virtual int mgmtUserBegin(vmk_MgmtUserHandle handle) = 0;
    // Returns the call's result and the errno of a failure in *error.
    virtual int mgmtCallbackInvoke(vmk_MgmtUserHandle handle, uint64_t instanceId, uint64_t callbackId,
                                   uint32_t numParams, void* param, int* error) = 0;
    virtual int mgmtUserDestroy(vmk_MgmtUserHandle handle) = 0;
    virtual int nameInitialize(char* name, const char* text) = 0;
    // "%s%d" style names: format with one text and one number.
    virtual int nameFormat(char* name, const char* format, const char* text, int number) = 0;

    // User compatibility library; status 1 when it is not available.
    virtual void vmkuserInCOS(uint32_t* status, uint32_t* inConsole) = 0;
    virtual void vmkuserPOpen(uint32_t* status, const char* command, const char* mode, int handle[2]) = 0;
    virtual void vmkuserPClose(uint32_t* status, int handle[2], int* exitCode) = 0;
    // Its storage interface (VmkUserStorageApi); 1 when it is not available.
    virtual uint32_t vmkuserMapBusSlotFunc(uint32_t bus, uint32_t slot, uint32_t function, char* name,
                                           uint32_t size) {
        (void)bus, (void)slot, (void)function, (void)name, (void)size;
        return 1;
    }
    virtual uint32_t vmkuserActiveDeviceUids(const char* adapter, char** uids, uint32_t max,
                                             uint32_t* count) {
        (void)adapter, (void)uids, (void)max, (void)count;
        return 1;
    }
    virtual uint32_t vmkuserVpd83(const char* uid, uint8_t* buffer, uint32_t size) {
        (void)uid, (void)buffer, (void)size;
        return 1;
    }
    virtual uint32_t vmkuserPaths(const char* uid, char** paths, uint32_t* channels, uint32_t* targets,
                                  uint32_t* luns, uint32_t max, uint32_t* count) {
        (void)uid, (void)paths, (void)channels, (void)targets, (void)luns, (void)max, (void)count;
        return 1;
    }

    // The adapter rescan; 0 when it was done.
    virtual uint32_t vmkuserRescan(const char* adapter) {
        (void)adapter;
        return 1;
    }

    // Host folders and tools.
    virtual bool readDirectory(const char* path, std::vector<std::string>* names) = 0;
    virtual bool readLink(const char* path, std::string* target) = 0;
    virtual FILE* popen(const char* command, const char* mode) = 0;
    // Runs a program by its full path, without a shell, and reads its output
    // once, at most size bytes; the bytes read, or -1.
    virtual int runProgram(const char* path, const char* const argv[], void* output, size_t size) {
        (void)path, (void)argv, (void)output, (void)size;
        return -1;
    }
    virtual int pclose(FILE* stream) = 0;

    // Files. A settings file is read only when it is a regular file owned by
    // the effective user or root and not writable by group or others; a log
    // file is opened without following a link.
    virtual HbaFileOpen openSettingsFile(const char* path, FILE** stream) = 0;
    virtual FILE* openLogFile(const char* path, bool append) = 0;
    virtual FILE* openFile(const char* path, const char* mode) = 0;

    // System log, time, process.
    virtual void syslog(int priority, const char* text) = 0;
    virtual void sleepMs(uint32_t milliseconds) = 0;
    virtual uint64_t monotonicMs() = 0;
    // The longest real time a library's exit waits for its event threads.
    virtual uint32_t eventWorkWaitMs() { return 12000; }
    // Seconds since 1970-01-01 UTC (the event records' clock).
    virtual int64_t wallClockSeconds() = 0;
    virtual const char* getEnv(const char* name) = 0;
    virtual bool uname(std::string* sysname, std::string* release) = 0;
    virtual int getPid() = 0;
};

// The port the libraries use: the system port unless a test installed another.
HbaPort& hbaPort();
// Installs a port (null: the system port again); returns the previous one.
HbaPort* setHbaPort(HbaPort* port);
