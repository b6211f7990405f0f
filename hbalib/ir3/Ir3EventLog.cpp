#include "hbalib/ir3/Ir3EventLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Events.h"
#include "hbalib/ir3/Ir3Raid.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kVolumeFormHandle = 0x10000000;

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    char text[160];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(text, sizeof(text), pattern, arguments);
    va_end(arguments);
    return text;
}

// How a firmware log entry fills its record.
enum Layout : uint8_t {
    kNone,
    kVolume8,      // volume at 8
    kVolume10,     // volume at 0x10
    kDrive8,       // drive address at 8
    kLbaDriveVol,  // code 5
    kLbaHandleVol, // code 7
    kCachePolicy,  // code 11
    kVolumeStates, // code 12
    kDriveStates,  // code 21
    kTwoLbas,      // code 31
    kCdbSense,     // code 34
    kLbaDrive18,   // code 35
    kLbaHandle,    // code 39
    kPath,         // codes 43, 44
    kLbaNoDrive,   // codes 51, 54
};
enum Action : uint8_t { kPlain, kRuleFirst, kRuleAfter, kRefreshAfter, kSequenceOnly };

struct LogRow {
    uint16_t code;
    uint16_t row;
    Layout layout;
    Action action;
};

const LogRow kLogRows[] = {
    {1, 0x000, kNone, kSequenceOnly},
    {2, 0x014, kNone, kPlain},
    {3, 0x015, kNone, kPlain},
    {4, 0x016, kNone, kPlain},
    {5, 0x02F, kLbaDriveVol, kPlain},
    {7, 0x032, kLbaHandleVol, kPlain},
    {8, 0x044, kVolume8, kPlain},
    {9, 0x046, kVolume8, kPlain},
    {10, 0x048, kVolume8, kPlain},
    {11, 0x049, kCachePolicy, kPlain},
    {12, 0x051, kVolumeStates, kPlain},
    {13, 0x05C, kDrive8, kPlain},
    {14, 0x060, kDrive8, kPlain},
    {15, 0x064, kDrive8, kPlain},
    {17, 0x066, kDrive8, kPlain},
    {19, 0x069, kDrive8, kPlain},
    {21, 0x072, kDriveStates, kRuleFirst},
    {22, 0x087, kDrive8, kRefreshAfter},
    {23, 0x088, kDrive8, kRefreshAfter},
    {24, 0x089, kDrive8, kPlain},
    {25, 0x08A, kVolume8, kRuleFirst},
    {26, 0x08B, kVolume8, kRuleAfter},
    {27, 0x0BD, kDrive8, kPlain},
    {28, 0x0C4, kDrive8, kPlain},
    {30, 0x0DE, kNone, kPlain},
    {31, 0x0E2, kTwoLbas, kPlain},
    {32, 0x0C1, kDrive8, kPlain},
    {33, 0x0F5, kDrive8, kPlain},
    {34, 0x071, kCdbSense, kPlain},
    {35, 0x0C5, kLbaDrive18, kPlain},
    {36, 0x05B, kDrive8, kRuleAfter},
    {37, 0x070, kDrive8, kRuleAfter},
    {39, 0x06D, kLbaHandle, kPlain},
    {41, 0x0DB, kNone, kRefreshAfter},
    {42, 0x0DC, kNone, kRefreshAfter},
    {43, 0x121, kPath, kRefreshAfter},
    {44, 0x120, kPath, kRefreshAfter},
    {47, 0x035, kVolume10, kPlain},
    {48, 0x030, kVolume8, kPlain},
    {49, 0x042, kVolume10, kPlain},
    {50, 0x03A, kVolume8, kPlain},
    {51, 0x03C, kLbaNoDrive, kPlain},
    {52, 0x042, kVolume10, kPlain},
    {53, 0x03A, kVolume8, kPlain},
    {54, 0x03C, kLbaNoDrive, kPlain},
    {55, 0x038, kVolume10, kPlain},
    {57, 0x03D, kVolume10, kPlain},
    {59, 0x0EC, kDrive8, kPlain},
    {61, 0x050, kVolume8, kPlain},
    {62, 0x04A, kVolume8, kPlain},
    {93, 0x12B, kDrive8, kPlain},
    {94, 0x12C, kDrive8, kPlain},
};

// The argument type each layout fills.
uint8_t argTypeOf(Layout layout) {
    switch (layout) {
    case kVolume8:
    case kVolume10:
        return 2;
    case kDrive8:
        return 10;
    case kLbaDriveVol:
        return 6;
    case kLbaHandleVol:
    case kLbaNoDrive:
        return 13;
    case kCachePolicy:
        return 21;
    case kVolumeStates:
        return 8;
    case kDriveStates:
        return 15;
    case kTwoLbas:
        return 26;
    case kCdbSense:
        return 1;
    case kLbaDrive18:
    case kLbaHandle:
        return 12;
    case kPath:
        return 34;
    default:
        return 0;
    }
}

// The volume argument: the target id of a volume handle, 0 when it does not
// convert.
void putVolume(uint32_t ctrlId, uint16_t handle, uint8_t* at) {
    uint32_t bus = 0, target = 0;
    if (mapDevHandleToBusTarget(ctrlId, &bus, &target, handle, QV_MAP_VOLUME) == 0)
        QvPut16(at, static_cast<uint16_t>(target));
}

// The drive address of the firmware: {u16 handle, u8 enclosure index, u8
// slot}; the device id from the live cache by target id, else partner.
void FillDeviceAddress(uint32_t ctrlId, const uint8_t* address, uint8_t* at) {
    uint16_t handle = QvGet16(address);
    CQvIRPDInfo* cache = CacheOf(ctrlId);
    QV_PD_ENTRY* entry = GetDeviceByTargetIdInCache(cache, handle, 0);
    if (!entry)
        entry = GetDeviceByPartnerTargetId(cache, handle, 0);
    if (entry)
        QvPut16(at, entry->DeviceId);
    at[2] = address[2];
    at[3] = address[3];
}

// Rule F: a new firmware log sequence number rebuilds the cache once.
void ruleF(uint32_t ctrlId, uint16_t sequence, bool rebuild) {
    uint32_t index = GetCtrlIndex(ctrlId);
    if (index >= QV_MAX_CONTROLLERS)
        return;
    uint32_t& marker = gAenRegIR.m_fwLogRefreshSeq[index];
    if (marker != 0 && marker == sequence)
        return;
    marker = sequence;
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (rebuild && ctrl)
        UpdateCtrlCache(ctrl);
}

void refresh(uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (ctrl)
        UpdateCtrlCache(ctrl);
}

// Replaces each %s of the format by the next text; %% prints %.
std::string render(const char* pattern, const std::vector<std::string>& texts) {
    std::string out;
    size_t next = 0;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += next < texts.size() ? texts[next++] : "";
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

std::string VolumeText(uint32_t volumeWord) {
    return format("LD %02x", volumeWord & 0xFFFFu);
}

std::string PdStr(uint32_t driveWord) {
    return format("PD %02x(e%d/s%d)", driveWord & 0xFFFFu, static_cast<int>((driveWord >> 16) & 0xFF),
                  static_cast<int>(driveWord >> 24));
}

std::string ProgressText(uint32_t progressWord) {
    uint32_t p = (progressWord & 0xFFFFu) * 10000u / 65535u;
    return format("%d.%02d%%(%ds)", static_cast<int>(p / 100), static_cast<int>(p % 100),
                  static_cast<int>(progressWord >> 16));
}

std::string VolumeStateText(uint32_t state) {
    static const char* const names[] = {"OFFLINE", "PARTIALLY DEGRADED", "DEGRADED", "OPTIMAL"};
    return format("%s(%x)", state < 4 ? names[state] : "UNKNOWN", state);
}

std::string DriveStateText(uint32_t state) {
    const char* name = "UNKNOWN";
    switch (state) {
    case 0x00:
        name = "UNCONFIGURED_GOOD";
        break;
    case 0x01:
        name = "UNCONFIGURED_BAD";
        break;
    case 0x02:
        name = "HOT SPARE";
        break;
    case 0x10:
        name = "OFFLINE";
        break;
    case 0x11:
        name = "FAILED";
        break;
    case 0x14:
        name = "REBUILD";
        break;
    case 0x18:
        name = "ONLINE";
        break;
    default:
        break;
    }
    return format("%s(%x)", name, state);
}

std::string PropertiesText(const uint8_t* p) {
    return format("[ID=%02x,cp=%02x,ap=%x,dc=%x,dbgi=%x]", p[0], p[23], p[21], p[22], p[24]);
}

std::string LbaText(uint64_t lba) {
    return format("%x", lba >> 32 ? 0xFFFFFFFFu : static_cast<uint32_t>(lba));
}

void GenerateDescStr(char* text, uint32_t size, uint8_t argType, const char* pattern, uint8_t argCount,
                     const uint8_t* record) {
    if (!pattern || !text || size == 0)
        return;
    const uint8_t* a = record + QV_EVT_ARGS;
    auto word = [&](uint32_t at) { return QvGet32(record + at); };
    std::vector<std::string> texts;
    uint8_t wanted = 0;
    switch (argType) {
    case 2:
        wanted = 1, texts = {VolumeText(word(32))};
        break;
    case 6:
        wanted = 4,
        texts = {VolumeText(word(48)), LbaText(QvGet64(a)), PdStr(word(52)), LbaText(QvGet64(a + 8))};
        break;
    case 7:
        wanted = 2, texts = {VolumeText(word(32)), ProgressText(word(36))};
        break;
    case 8:
        wanted = 3, texts = {VolumeText(word(32)), VolumeStateText(word(36) & 0xFFFF),
                             VolumeStateText(word(40) & 0xFFFF)};
        break;
    case 10:
        wanted = 1, texts = {PdStr(word(32))};
        break;
    case 13:
        wanted = 3, texts = {PdStr(word(40)), LbaText(QvGet64(a)), VolumeText(word(44))};
        break;
    case 14:
        wanted = 2, texts = {PdStr(word(32)), ProgressText(word(36))};
        break;
    case 15:
        wanted = 3,
        texts = {PdStr(word(32)), DriveStateText(word(36) & 0xFFFF), DriveStateText(word(40) & 0xFFFF)};
        break;
    case 21:
        wanted = 3, texts = {VolumeText(word(32)), PropertiesText(record + 68), PropertiesText(record + 36)};
        break;
    case 22:
        wanted = 1, texts = {PdStr(word(32)), "global"};
        break;
    default:
        return; // no rendering of this library's types
    }
    if (argCount != wanted)
        return;
    std::snprintf(text, size, "%s", render(pattern, texts).c_str());
}

QV_PD_ENTRY* GetPhysDiskNumOfRbldDrive(uint32_t ctrlId, uint16_t volDevHandle) {
    QvScope scope("GetPhysDiskNumOfRbldDrive");
    uint32_t bus = 0, target = 0;
    if (mapDevHandleToBusTarget(ctrlId, &bus, &target, volDevHandle, QV_MAP_VOLUME) != 0)
        return nullptr;
    CQvIRPDInfo* cache = CacheOf(ctrlId);
    QV_PD_ENTRY* entry = GetRebuildingMember(cache, static_cast<uint16_t>(target));
    if (entry)
        return entry;
    uint8_t* volume = nullptr;
    uint32_t length = 0;
    uint32_t status = QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 0, 0,
                                    kVolumeFormHandle | volDevHandle, MPI2_RAIDVOL0_SIZE, &volume, &length);
    if (status != 0 || !volume) {
        delete[] volume;
        return nullptr;
    }
    if (mapDevHandleToBusTarget(ctrlId, &bus, &target, QvGet16(volume + MPI2_RAIDVOL0_DEV_HANDLE),
                                QV_MAP_VOLUME) != 0) {
        delete[] volume;
        return nullptr;
    }
    QV_PD_ENTRY* found = nullptr;
    uint32_t members = volume[MPI2_RAIDVOL0_NUM_PHYS_DISKS];
    for (uint32_t i = 0; i < members && !found; ++i) {
        uint32_t at = MPI2_RAIDVOL0_PHYS_DISK + 4 * i;
        if (at >= length)
            break;
        uint8_t* disk = QvAllocZeroed(MPI2_RAIDPD0_SIZE);
        if (!disk)
            break;
        if (GetPhysDiskPage0(ctrlId, volume[at], &disk) == 0 &&
            disk[MPI2_RAIDPD0_STATE] == MPI2_RAID_PD_STATE_REBUILDING) {
            QvDebugLog("GetPhysDiskNumOfRbldDrive: pd with physdisknum %d is rebuilding", volume[at]);
            found = GetDeviceByPhysDiskNumInCache(cache, volume[at]);
            if (found)
                found->physDiskState = MPI2_RAID_PD_STATE_REBUILDING;
            delete[] disk;
            break;
        }
        delete[] disk;
    }
    delete[] volume;
    return found;
}

bool MapIrOperationStatus(uint32_t ctrlId, const uint8_t* data, uint32_t size, uint8_t* record) {
    QvScope scope("MapIrOperationStatus");
    if (size < 12)
        return false;
    std::memset(record, 0, QV_EVT_DETAIL_SIZE);
    uint16_t volDevHandle = QvGet16(data);
    uint8_t operation = data[4];
    uint32_t percent = data[5];
    uint32_t elapsed = QvGet32(data + 8);
    uint32_t progress = (percent * 65535u / 100u) & 0xFFFFu;
    progress |= (elapsed > 65535 ? 65535u : elapsed) << 16;
    QvPut32(record + 36, progress);
    if (operation == 0) {
        QV_PD_ENTRY* drive = GetPhysDiskNumOfRbldDrive(ctrlId, volDevHandle);
        if (!drive) {
            QvDebugLog("MapDriverEvents: pOperationStatus is NULL!!\n");
            return false;
        }
        QvPut16(record + 32, drive->DeviceId);
        record[34] = drive->EnclIndex;
        record[35] = drive->slotNumber;
        QvPut32(record + 8, 0x067);
        record[16] = 14;
        return true;
    }
    static const uint16_t kRows[] = {0, 0x04D, 0x041, 0x034, 0x041};
    if (operation > 4)
        return false;
    uint32_t bus = 0, target = 0;
    if (mapDevHandleToBusTarget(ctrlId, &bus, &target, volDevHandle, QV_MAP_VOLUME) != 0)
        return false;
    QvPut16(record + 32, static_cast<uint16_t>(target));
    QvPut32(record + 8, kRows[operation]);
    record[16] = 7;
    return true;
}

bool MapFirmwareLogEntry(uint32_t ctrlId, const CQvIRPDInfo& copy, const uint8_t* entry, uint8_t* record) {
    QvScope scope("MapFirmwareLogEntry");
    const uint8_t* log = entry + QV_LOG_DATA;
    uint32_t code = QvGet32(log);
    uint16_t sequence = QvGet16(entry + 12);
    const LogRow* row = nullptr;
    for (const LogRow& candidate : kLogRows) {
        if (candidate.code == code)
            row = &candidate;
    }
    if (!row) {
        QvDebugLog("MapFirmwareLog : Event not mapped; pLogDetail->EventCode = 0x%x\n", code);
        return false;
    }
    std::memset(record, 0, QV_EVT_DETAIL_SIZE);
    QvPut32(record, sequence);
    QvPut32(record + 8, row->row);
    record[16] = argTypeOf(row->layout);
    if (row->action == kSequenceOnly)
        ruleF(ctrlId, sequence, false);
    if (row->action == kRuleFirst)
        ruleF(ctrlId, sequence, true);
    uint8_t* a = record + QV_EVT_ARGS;
    switch (row->layout) {
    case kVolume8:
        putVolume(ctrlId, QvGet16(log + 8), a);
        break;
    case kVolume10:
        putVolume(ctrlId, QvGet16(log + 0x10), a);
        break;
    case kDrive8:
        FillDeviceAddress(ctrlId, log + 8, a);
        break;
    case kLbaDriveVol: {
        QvPut64(a, QvGet64(log + 8));
        putVolume(ctrlId, QvGet16(log + 0x18), record + 48);
        uint8_t enclosure = log[0x1A], slot = log[0x1B];
        for (uint32_t i = 0; i < copy.m_count && i < QV_MAX_PD_ENTRIES; ++i) {
            const QV_PD_ENTRY& e = copy.m_pdInfo[i];
            if (e.DeviceHandle != 0xFFFF && e.EnclIndex == enclosure && e.slotNumber == slot) {
                QvPut16(record + 52, e.DeviceId);
                break;
            }
        }
        record[54] = enclosure;
        record[55] = slot;
        break;
    }
    case kLbaHandleVol:
    case kLbaHandle: {
        QvPut64(a, QvGet64(log + 8));
        int32_t device = GetDeviceIdByTargetId(ctrlId, QvGet16(log + 0x10));
        QvPut16(record + 40, device < 0 ? 0xFFFF : static_cast<uint16_t>(device));
        record[42] =
            row->layout == kLbaHandle ? IsEnclosureIndexPresent(CacheOf(ctrlId), log[0x12]) : log[0x12];
        record[43] = log[0x13];
        if (row->layout == kLbaHandleVol)
            putVolume(ctrlId, QvGet16(log + 0x14), record + 44);
        break;
    }
    case kCachePolicy:
        putVolume(ctrlId, QvGet16(log + 8), a);
        record[58] = log[0x0C];
        record[90] = log[0x0D];
        break;
    case kVolumeStates:
        putVolume(ctrlId, QvGet16(log + 8), a);
        QvPut32(record + 36, MapVolumeStateToLdState(log[0x0C], 0));
        QvPut32(record + 40, MapVolumeStateToLdState(log[0x10], 0));
        break;
    case kDriveStates: {
        if (QvGet32(log + 0x10) == 1) {
            QvDebugLog("MapFirmwareLog: drive state change to not compatible: no record");
            return false;
        }
        FillDeviceAddress(ctrlId, log + 8, a);
        uint16_t before = 0, after = 0;
        MapPhysDiskStateToFwState(log[0x0C], 0, &before);
        MapPhysDiskStateToFwState(log[0x10], 0, &after);
        QvPut32(record + 36, before);
        QvPut32(record + 40, after);
        break;
    }
    case kTwoLbas:
        QvPut64(a, QvGet64(log + 8));
        QvPut64(record + 40, QvGet64(log + 0x10));
        FillDeviceAddress(ctrlId, log + 0x18, record + 48);
        break;
    case kCdbSense:
        FillDeviceAddress(ctrlId, log + 8, a);
        record[36] = 16;
        record[37] = 64;
        record[38] = log[0x0C];
        record[54] = 0x70;
        record[56] = log[0x0D] & 0x0F;
        record[66] = log[0x0E];
        record[67] = log[0x0F];
        break;
    case kLbaDrive18:
        QvPut64(a, QvGet64(log + 8));
        FillDeviceAddress(ctrlId, log + 0x18, record + 40);
        break;
    case kPath: {
        uint16_t handle = QvGet16(log + 8);
        uint32_t count = GetDeviceCount(CacheOf(ctrlId));
        for (uint32_t i = 0; i < count && i < copy.m_count && i < QV_MAX_PD_ENTRIES; ++i) {
            const QV_PD_ENTRY& e = copy.m_pdInfo[i];
            if (e.DeviceHandle == 0xFFFF)
                continue;
            if (e.targetId == handle || e.partnerTargetId == handle) {
                uint32_t path = e.targetId == handle ? 0 : 1;
                QvPut16(a, e.DeviceId);
                QvPut32(record + 36, path);
                QvPut64(record + 40, e.sasAddr[path]);
                break;
            }
        }
        a[2] = IsEnclosureIndexPresent(CacheOf(ctrlId), log[0x0A]);
        a[3] = log[0x0B];
        break;
    }
    case kLbaNoDrive:
        QvPut64(a, QvGet64(log + 8));
        QvPut16(record + 40, 0xFFFF);
        record[42] = record[43] = 0xFF;
        putVolume(ctrlId, QvGet16(log + 0x10), record + 44);
        break;
    case kNone:
        break;
    }
    if (row->action == kRuleAfter)
        ruleF(ctrlId, sequence, true);
    if (row->action == kRefreshAfter)
        refresh(ctrlId);
    return true;
}

} // namespace __VEK_PELLIX_IR3__
