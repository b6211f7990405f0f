// /cx show alilog on a RAID controller: the text support log of a support
// case. The host (date, operating system, memory, driver, processor), the
// controller, every drive and logical drive, the event history and the
// firmware terminal log, printed line by line through the message printer
// (on the console, and appended to the file of logfile=).
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class CpController;
class RaidManager;

class SwAliLogCp : public JqCliRootCp {
public:
    SwAliLogCp();

    int process(CommandContext& context) override;
    // The whole log: 0, or the status of the first section that failed.
    int print(const CommandContext& context, uint8_t ctrlNumber);

    // Where the host sections read: the operating-system version file, the
    // driver's version file and the hypervisor's host query (run without a
    // shell). KELVANE_HOST_ROOT, when set, is a folder that stands for "/".
    struct HostPaths {
        std::string osVersion;
        std::string driverVersion;
        std::string hostQuery;
    };
    static HostPaths hostPaths();

    // The date line of a local time: the 12-hour clock with AM or PM.
    static std::string dateTimeLine(const struct tm& local);
    // The lines of the host query's answer that contain the word (grep's output).
    static std::string matchingLines(const std::string& answer, const char* word, bool ignoreCase);
    // The time text of an event into a buffer of 100 bytes.
    static void FormatEventTime(uint32_t timeStamp, char* text);
    static bool IsLeapYear(int year);
    // One line of the event history from a 256-byte event record.
    static std::string eventLine(const uint8_t* record, uint32_t sequence);
    // Blocks of a block size in megabytes (0 and 512 count as 512).
    static uint64_t scaledMb(uint64_t blocks, uint32_t blockSize);

    enum : uint32_t { kCtrlInfoSize = 2384, kBbuRecordSize = 64 };

private:
    // Host sections: each prints its lines or nothing.
    void PrintDateTime();
    void GetOSVersion(bool asSystem);
    void GetMemInfo();
    void GetDrvInfo();
    void GetProcessorInfo();
    // The controller section, from the records process read.
    void printControllerSection();
    void printHighAvailability(uint8_t nodes);
    void printControllerProperties(uint8_t nodes);
    void printEnergyPack();
    // Drives and logical drives.
    int PrintPDInfo(CpController* controller);
    void printDrive(CpController* controller, const uint8_t* info);
    int SCSIReadDefect(CpController* controller, uint8_t target);
    int PrintLDInfo(CpController* controller);
    int printLogicalDrive(CpController* controller, uint32_t index, const uint8_t* entry);
    int PrintLDDataReduSpaceInfo(const uint8_t* ldInfo, uint16_t blockSize);
    int PrintPdInLdInfo(CpController* controller, uint8_t targetId);
    // The block size of a logical drive's first drive (0 without drives).
    uint16_t ldBlockSize(uint8_t targetId);
    // Event history and terminal log.
    int PrintEventDetails(const CommandContext& context);
    void printTermLog(CpController* controller, uint8_t ctrlNumber);

    RaidManager* raidManager;
    uint8_t ctrlInfo[kCtrlInfoSize];
    uint8_t bbuStatus[kBbuRecordSize];
    uint8_t bbuDesign[kBbuRecordSize];
};
