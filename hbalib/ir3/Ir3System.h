// The IR3 library's objects: the system object gQVSystemIR with its table of
// up to 64 controller records, each record's device cache, the settings and
// debug object gQVDebugIR (its lines go to the system log), and the thin
// layer over locks, threads and sleeps that every area uses.
#pragma once
#include <atomic>
#include <cstdint>
#include <pthread.h>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/abi/QvLibParams.h"
#include "hbalib/ir3/Ir3Status.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaCtrlTable.h"
#include "hbalib/port/HbaFwRevList.h"
#include "hbalib/port/HbaScope.h"
#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint32_t { QV_MAX_PD_ENTRIES = 256, QV_GATE_REBUILD = 65535, QV_CACHE_BUFFERS = 32 };

// One cached device.
struct QV_PD_ENTRY {
    uint16_t DeviceId;
    uint16_t DeviceHandle; // 0xFFFF: no device
    uint16_t targetId;
    uint16_t VolumeTargetId; // target id of the volume the drive belongs to
    uint16_t EnclDeviceId;
    uint16_t sepDevHandle;
    uint8_t bus;
    uint8_t EnclIndex;
    uint8_t slotNumber;
    uint8_t scsiDevType;
    uint8_t physDiskNum; // 0xFF: addressed by target id
    uint8_t physDiskState;
    uint8_t sasAddrCount;
    uint8_t pathBrokenBits;
    uint8_t enclType; // 0 none, 1 SES, 2 SGPIO
    uint8_t sepBus, sepId;
    uint8_t sgpioEnclHandle;
    uint16_t partnerTargetId;
    uint16_t PartnerEnclDeviceId;
    uint8_t PartnerEnclIndex;
    uint64_t enclosureLogicalID;
    uint64_t sasAddr[2];

    void reset(); // the reset values of a rebuild
};

typedef HbaFwRevEntry QV_PD_FW_REV;

// The device cache of one controller.
class CQvIRPDInfo {
public:
    CQvIRPDInfo();
    CQvIRPDInfo(const CQvIRPDInfo& other);
    CQvIRPDInfo& operator=(const CQvIRPDInfo& other) = default;
    void construct();

    uint32_t m_count;
    QV_PD_ENTRY m_pdInfo[QV_MAX_PD_ENTRIES];
    QV_PD_ENTRY m_removed_pdInfo[QV_MAX_PD_ENTRIES];
    uint32_t enclosureTable[32];
    QV_PD_FW_REV pdFwRevList[QV_MAX_PD_ENTRIES];
    uint32_t m_pdRmvdCount;
    uint32_t pdFwRevCount;
    uint8_t* buffers[QV_CACHE_BUFFERS]; // freed by the clean-up
    uint32_t m_generation;              // a new number at every rebuild; 0 before the first
};

// The IR3 library's controller record: the part both libraries share, and
// its RAID limits, device cache and last foreign scan.
class CQvCtrl : public HbaCtrlCommon {
public:
    uint32_t raidCapabilities;
    uint8_t maxVolumes;
    uint8_t maxPhysDisks;
    CQvIRPDInfo pdInfo;
    uint8_t foreignCfgList[196]; // the last foreign scan: u32 count, 8 entries of 24 bytes
};

class CQvSystem {
public:
    pthread_mutex_t lock;
    pthread_mutex_t m_CacheUpdateMutex;
    uint8_t scsiCommandRetryCount; // SCSI_COMMAND_RETRY_COUNT
    char libPath[1024];            // LIBPATH; nothing reads it
    uint32_t ctrlCount;
    CQvCtrl ctrls[QV_MAX_CONTROLLERS];
    uint32_t initialised;
    QV_LIB_PARAMS params;

    void setDefaults();
};

class CQvDebug {
public:
    void* debugFile;
    pthread_mutex_t lock;
    bool lockCreated;
    uint8_t debugLevel;
    uint8_t appendFlag;
    char debugDir[1024];
    char debugFilePath[1024];

    void ReadIniFile();
    uint32_t SetDebugDir(const char* directory, size_t maxLength);
    void HexDump(const char* name, const void* buffer, int length);
    void CleanUp();
};

// The reader gate of the device caches: 0 idle, 1..65534 readers inside,
// 65535 a rebuild owns the caches. The flags are set by rebuilds on any
// thread, also by one that could not take the rebuild lock.
struct QV_CACHE_INFO {
    std::atomic<uint32_t> readerCount;
    std::atomic<uint8_t> updateInProgress;
    std::atomic<uint8_t> updateComplete;
};

extern CQvSystem gQVSystemIR;
extern CQvDebug gQVDebugIR;
extern QV_CACHE_INFO gQVCacheInfo;
extern uint32_t gMaxQvirEvents[QV_MAX_CONTROLLERS];
extern uint8_t gMaxManPage;
extern const char* const kQvSettingsFileName; // "pellixconf.ini"
extern const char* const kQvDebugFileName;    // "pellixdebugir-3.txt"

// One debug line: formatted, then handed to the system log as data.
void Ir3DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One whole line to the system log unless the debug level is 0: where the
// library's entry, exit and debug lines go.
void QvDebugLine(const char* line);
// Whether the library writes lines now: the debug level is not 0.
bool QvDebugWriting();

// The entry and exit lines of an operation.
class QvScope : public HbaScope {
public:
    explicit QvScope(const char* name) : HbaScope(gIr3Kind, name) {}
};

// Controller table (hbalib/port/HbaCtrlTable.h over the system's slots).
HbaCtrlTable<CQvCtrl> QvCtrlTable();
CQvCtrl* GetCtrl(uint32_t ctrlId);
CQvCtrl* GetCtrlByIndex(uint32_t index);
uint32_t GetCtrlIndex(uint32_t ctrlId);
uint32_t ValidateInput(QV_LIB_CMD_PARAM* plcp);
uint32_t IsCtrlIT(uint32_t ctrlId);
uint32_t AddCtrl(const CQvCtrl* record);
void RemoveCtrl(uint32_t ctrlId);
void CtrlCleanUp(CQvCtrl* ctrl);
void CleanUpSystem();
void FillCtrlList(void* buffer);
uint32_t GetCtrlList(QV_LIB_CMD_PARAM* plcp);
uint32_t GetLibParams(QV_LIB_CMD_PARAM* plcp);
uint32_t SetLibParams(QV_LIB_CMD_PARAM* plcp);

// Handle and target id: drives keep their handle (identity mode); a volume's
// target id is MaxDevHandle minus its handle (volume mode).
enum : uint8_t { QV_MAP_IDENTITY = 0, QV_MAP_VOLUME = 1 };
uint32_t mapDevHandleToBusTarget(uint32_t ctrlId, uint32_t* bus, uint32_t* target, uint16_t handle,
                                 uint8_t mode);
uint32_t mapBusTargetToDevHandle(uint32_t ctrlId, uint32_t bus, uint32_t target, uint16_t* handle,
                                 uint8_t mode);

// Operating-system layer.
uint32_t QVInitMutex(pthread_mutex_t* mutex);
uint32_t QVAcquireMutex(pthread_mutex_t* mutex);
uint32_t QVReleaseMutex(pthread_mutex_t* mutex);
uint32_t QVDestroyMutex(pthread_mutex_t* mutex);
void QVSleep(uint32_t milliseconds);
uint32_t QVOsRead(int fd, void* buffer, uint32_t count);
inline constexpr auto& QvAllocZeroed = HbaAllocZeroed;
// The filter of the proc-tree host scan: 1 for a name without a '0' that
// reads as a non-zero number, else 0 (a name holding a '0' is logged).
int is_int_value(const char* name);
// The adapter's SCSI host number from the old driver's proc tree (entries
// through is_int_value): 0, else 0x800A (no controller), 0x8019 (nothing to
// list) or 0x8024 (no entry of this adapter).
uint32_t qv_proc_get_host_no(uint32_t ctrlId, uint32_t* hostNumber);

// Small helpers.
void QvCopyBlock(uint8_t* target, const uint8_t* source);

} // namespace __VEK_PELLIX_IR3__
