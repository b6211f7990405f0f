// The host-system services: loading the RAID controller library, the system
// log, sleeping, a few host facts and the controller driver's name and version.
// The tool reaches the host operating system only through these.
#pragma once
#include <cstdint>
#include <string>

class System {
public:
    static System* getInstance();

    // Opens "/opt/vek/kelvane/lib<name>.so", else "./lib<name>.so"; a file not
    // owned by the effective user or root, or writable by group or others, counts
    // as not found. When both fail, prints the loader's error text on one line.
    virtual void* loadLibrary(const char* name) = 0;
    virtual int32_t unloadLibrary(void* handle) = 0;
    virtual void* getSymbol(void* handle, const char* name) = 0;
    // Writes the first variable argument as text to the system log under the
    // ident "HX_MONITOR"; the level selects the priority (syslogPriority).
    virtual void logSyslog(uint32_t level, const char* unused, ...) = 0;
    // Sleeps in the process itself (no shell); the seconds left.
    virtual uint32_t sleep(uint32_t seconds) = 0;
    virtual const char* getInstallDir() = 0;
    // The first IPv4 address of an interface other than "lo" (network byte order),
    // else 127.0.0.1; -1 when the interface list is not available.
    virtual int32_t getLocalIpAddress(void* out) = 0;
    // The variable's value, or the empty string.
    virtual std::string getEnv(const char* name) = 0;
    // Outputs are text buffers of at least kTextOutputSize bytes.
    virtual int32_t getHostName(char* out) = 0;
    virtual int32_t getOsName(char* out) = 0;
    virtual uint32_t getDriverVersion(char* out, uint8_t ctrlId) = 0;
    virtual uint32_t getDriverName(char* out, uint8_t ctrlId) = 0;
    virtual ~System() {}

    enum : uint32_t { kTextOutputSize = 100 };
};

class SystemVmware : public System {
public:
    void* loadLibrary(const char* name) override;
    int32_t unloadLibrary(void* handle) override;
    void* getSymbol(void* handle, const char* name) override;
    void logSyslog(uint32_t level, const char* unused, ...) override;
    uint32_t sleep(uint32_t seconds) override;
    const char* getInstallDir() override { return "/usr/bin"; }
    int32_t getLocalIpAddress(void* out) override;
    std::string getEnv(const char* name) override;
    int32_t getHostName(char* out) override;
    int32_t getOsName(char* out) override;
    uint32_t getDriverVersion(char* out, uint8_t ctrlId) override;
    uint32_t getDriverName(char* out, uint8_t ctrlId) override;

    // The syslog priority of a level: 0 informational, 1 warning, 2 critical,
    // 3 and 4 emergency, any other warning.
    static int syslogPriority(uint32_t level);

    // Whether a library file may be loaded: owned by the effective user or root
    // and not writable by group or others. Fills reason when it may not.
    static bool isTrustedLibraryFile(const char* path, std::string* reason);

    // Test seam: every sleep goes to the hook instead of the clock (null: the clock).
    typedef uint32_t (*SleepHook)(uint32_t seconds);
    static void setSleepHook(SleepHook hook);

private:
    uint32_t getDriverText(char* out, uint8_t ctrlId, uint32_t offset);
};
