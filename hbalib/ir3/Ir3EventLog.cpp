#include "hbalib/ir3/Ir3EventLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Events.h"
#include "hbalib/ir3/Ir3Raid.h"
#include "hbalib/port/HbaEventTable.h"
#include "hbalib/port/HbaLogClearMarks.h"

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
    kPciIds,       // code 1: the four PCI ids
    kImageName,    // code 3: the image name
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
    {1, 0x000, kPciIds, kSequenceOnly},
    {2, 0x014, kNone, kPlain},
    {3, 0x015, kImageName, kPlain},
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

// The volume argument: the target id of a volume handle, 0 when it does not
// convert.
void putVolume(uint32_t ctrlId, uint16_t handle, uint8_t* at) {
    uint32_t bus = 0, target = 0;
    if (mapDevHandleToBusTarget(ctrlId, &bus, &target, handle, QV_MAP_VOLUME) == 0)
        HbaPut16(at, static_cast<uint16_t>(target));
}

// The drive address of the firmware: {u16 handle, u8 enclosure index, u8
// slot}; the device id from the live cache by target id, else partner.
void FillDeviceAddress(uint32_t ctrlId, const uint8_t* address, uint8_t* at) {
    uint16_t handle = HbaGet16(address);
    CQvIRPDInfo* cache = CacheOf(ctrlId);
    QV_PD_ENTRY* entry = GetDeviceByTargetIdInCache(cache, handle, 0);
    if (!entry)
        entry = GetDeviceByPartnerTargetId(cache, handle, 0);
    if (entry)
        HbaPut16(at, entry->DeviceId);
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

// " %02x" for each of the first count bytes.
std::string hexBytes(const uint8_t* bytes, uint32_t count) {
    std::string out;
    for (uint32_t i = 0; i < count; ++i)
        out += format(" %02x", bytes[i]);
    return out;
}

} // namespace

std::string QvRenderRow(const char* pattern, const std::vector<std::string>& texts) {
    std::string out;
    size_t next = 0;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] != '%') {
            out += *p;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            ++p;
            continue;
        }
        const char* spec = p + 1;
        while (*spec && std::strchr("-+ #0123456789.hlLqjzt", *spec))
            ++spec;
        if (!*spec)
            break;
        out += next < texts.size() ? texts[next++] : "";
        p = spec;
    }
    return out;
}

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

uint8_t ArgCountOf(uint8_t argType) {
    switch (argType) {
    case 2:
    case 10:
    case 18:
    case 22:
        return 1;
    case 1:
    case 7:
    case 12:
    case 14:
    case 23:
        return 2;
    case 8:
    case 13:
    case 15:
    case 21:
    case 26:
    case 34:
        return 3;
    case 6:
    case 16:
        return 4;
    default:
        return 0;
    }
}

void GenerateDescStr(char* text, uint32_t size, uint8_t argType, const char* pattern, uint8_t argCount,
                     const uint8_t* record) {
    if (!pattern || !text || size == 0)
        return;
    const uint8_t* a = record + QV_EVT_ARGS;
    auto word = [&](uint32_t at) { return HbaGet32(record + at); };
    auto id = [&](uint32_t at) { return format("%04x", HbaGet16(record + at)); };
    std::vector<std::string> texts;
    uint8_t wanted = ArgCountOf(argType);
    switch (argType) {
    case 1:
        texts = {PdStr(word(32)), hexBytes(record + 40, record[36] > 16 ? 16u : record[36]),
                 hexBytes(record + 56, record[37] > 64 ? 64u : record[37])};
        break;
    case 12:
        texts = {PdStr(word(40)), LbaText(HbaGet64(a))};
        break;
    case 16:
        texts = {id(34), id(32), id(38), id(36)};
        break;
    case 18:
        texts = {
            std::string(reinterpret_cast<const char*>(a), strnlen(reinterpret_cast<const char*>(a), 20))};
        break;
    case 26:
        texts = {PdStr(word(48)), LbaText(HbaGet64(a)), LbaText(HbaGet64(a + 8))};
        break;
    case 34:
        texts = {format("Path: %d (PD: %s SasAddr: %llx)", static_cast<int>(word(36)),
                        PdStr(word(32)).c_str(), static_cast<unsigned long long>(HbaGet64(record + 40)))};
        break;
    case 2:
        texts = {VolumeText(word(32))};
        break;
    case 23: // the enclosure index in hexadecimal, the element index
        texts = {format("%x", record[34]), format("%d", static_cast<int>(word(36)))};
        break;
    case 6:
        texts = {VolumeText(word(48)), LbaText(HbaGet64(a)), PdStr(word(52)), LbaText(HbaGet64(a + 8))};
        break;
    case 7:
        texts = {VolumeText(word(32)), ProgressText(word(36))};
        break;
    case 8:
        texts = {VolumeText(word(32)), VolumeStateText(word(36) & 0xFFFF),
                 VolumeStateText(word(40) & 0xFFFF)};
        break;
    case 10:
        texts = {PdStr(word(32))};
        break;
    case 13:
        texts = {PdStr(word(40)), LbaText(HbaGet64(a)), VolumeText(word(44))};
        break;
    case 14:
        texts = {PdStr(word(32)), ProgressText(word(36))};
        break;
    case 15:
        texts = {PdStr(word(32)), DriveStateText(word(36) & 0xFFFF), DriveStateText(word(40) & 0xFFFF)};
        break;
    case 21:
        texts = {VolumeText(word(32)), PropertiesText(record + 36), PropertiesText(record + 68)};
        break;
    case 22:
        texts = {PdStr(word(32)), "global"};
        break;
    default:
        return; // no rendering of this type
    }
    if (wanted == 0 || argCount != wanted)
        return;
    std::snprintf(text, size, "%s", QvRenderRow(pattern, texts).c_str());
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
    if (mapDevHandleToBusTarget(ctrlId, &bus, &target, HbaGet16(volume + MPI2_RAIDVOL0_DEV_HANDLE),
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
            Ir3DebugLog("GetPhysDiskNumOfRbldDrive: pd with physdisknum %d is rebuilding", volume[at]);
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
    uint16_t volDevHandle = HbaGet16(data);
    uint8_t operation = data[4];
    uint32_t percent = data[5];
    uint32_t elapsed = HbaGet32(data + 8);
    uint32_t progress = (percent * 65535u / 100u) & 0xFFFFu;
    progress |= (elapsed > 65535 ? 65535u : elapsed) << 16;
    HbaPut32(record + 36, progress);
    if (operation == 0) {
        QV_PD_ENTRY* drive = GetPhysDiskNumOfRbldDrive(ctrlId, volDevHandle);
        if (!drive) {
            Ir3DebugLog("MapDriverEvents: pOperationStatus is NULL!!\n");
            return false;
        }
        HbaPut16(record + 32, drive->DeviceId);
        record[34] = drive->EnclIndex;
        record[35] = drive->slotNumber;
        HbaPut32(record + 8, 0x067);
        record[16] = 14;
        return true;
    }
    static const uint16_t kRows[] = {0, 0x04D, 0x041, 0x034, 0x041};
    if (operation > 4)
        return false;
    uint32_t bus = 0, target = 0;
    if (mapDevHandleToBusTarget(ctrlId, &bus, &target, volDevHandle, QV_MAP_VOLUME) != 0)
        return false;
    HbaPut16(record + 32, static_cast<uint16_t>(target));
    HbaPut32(record + 8, kRows[operation]);
    record[16] = 7;
    return true;
}

bool MapFirmwareLogEntry(uint32_t ctrlId, const CQvIRPDInfo& copy, const uint8_t* entry, uint8_t* record) {
    QvScope scope("MapFirmwareLogEntry");
    const uint8_t* log = entry + QV_LOG_DATA;
    uint32_t code = HbaGet32(log);
    uint16_t sequence = HbaGet16(entry + 12);
    const LogRow* row = nullptr;
    for (const LogRow& candidate : kLogRows) {
        if (candidate.code == code)
            row = &candidate;
    }
    if (!row) {
        Ir3DebugLog("MapFirmwareLog : Event not mapped; pLogDetail->EventCode = 0x%x\n", code);
        return false;
    }
    std::memset(record, 0, QV_EVT_DETAIL_SIZE);
    HbaPut32(record, sequence);
    HbaPut32(record + 8, row->row);
    const QV_EVENT_DESCRIPTION* description = QvEventRow(row->row);
    record[16] = description ? static_cast<uint8_t>(description->argType) : 0;
    if (row->action == kSequenceOnly)
        ruleF(ctrlId, sequence, false);
    if (row->action == kRuleFirst)
        ruleF(ctrlId, sequence, true);
    uint8_t* a = record + QV_EVT_ARGS;
    switch (row->layout) {
    case kVolume8:
        putVolume(ctrlId, HbaGet16(log + 8), a);
        break;
    case kVolume10:
        putVolume(ctrlId, HbaGet16(log + 0x10), a);
        break;
    case kDrive8:
        FillDeviceAddress(ctrlId, log + 8, a);
        break;
    case kLbaDriveVol: {
        HbaPut64(a, HbaGet64(log + 8));
        putVolume(ctrlId, HbaGet16(log + 0x18), record + 48);
        uint8_t enclosure = log[0x1A], slot = log[0x1B];
        for (uint32_t i = 0; i < copy.m_count && i < QV_MAX_PD_ENTRIES; ++i) {
            const QV_PD_ENTRY& e = copy.m_pdInfo[i];
            if (e.DeviceHandle != 0xFFFF && e.EnclIndex == enclosure && e.slotNumber == slot) {
                HbaPut16(record + 52, e.DeviceId);
                break;
            }
        }
        record[54] = enclosure;
        record[55] = slot;
        break;
    }
    case kLbaHandleVol:
    case kLbaHandle: {
        HbaPut64(a, HbaGet64(log + 8));
        int32_t device = GetDeviceIdByTargetId(ctrlId, HbaGet16(log + 0x10));
        HbaPut16(record + 40, device < 0 ? 0xFFFF : static_cast<uint16_t>(device));
        record[42] =
            row->layout == kLbaHandle ? IsEnclosureIndexPresent(CacheOf(ctrlId), log[0x12]) : log[0x12];
        record[43] = log[0x13];
        if (row->layout == kLbaHandleVol)
            putVolume(ctrlId, HbaGet16(log + 0x14), record + 44);
        break;
    }
    case kCachePolicy:
        putVolume(ctrlId, HbaGet16(log + 8), a);
        record[58] = log[0x0C];
        record[90] = log[0x0D];
        break;
    case kVolumeStates:
        putVolume(ctrlId, HbaGet16(log + 8), a);
        HbaPut32(record + 36, MapVolumeStateToLdState(log[0x0C], 0));
        HbaPut32(record + 40, MapVolumeStateToLdState(log[0x10], 0));
        break;
    case kDriveStates: {
        if (HbaGet32(log + 0x10) == 1) {
            Ir3DebugLog("MapFirmwareLog: drive state change to not compatible: no record");
            return false;
        }
        FillDeviceAddress(ctrlId, log + 8, a);
        uint16_t before = 0, after = 0;
        MapPhysDiskStateToFwState(log[0x0C], 0, &before);
        MapPhysDiskStateToFwState(log[0x10], 0, &after);
        HbaPut32(record + 36, before);
        HbaPut32(record + 40, after);
        break;
    }
    case kTwoLbas:
        HbaPut64(a, HbaGet64(log + 8));
        HbaPut64(record + 40, HbaGet64(log + 0x10));
        FillDeviceAddress(ctrlId, log + 0x18, record + 48);
        break;
    case kCdbSense:
        FillDeviceAddress(ctrlId, log + 8, a);
        record[36] = 16;
        record[37] = 64;
        record[40] = log[0x0C];
        record[56] = 0x70;
        record[58] = log[0x0D] & 0x0F;
        record[68] = log[0x0E];
        record[69] = log[0x0F];
        break;
    case kLbaDrive18:
        HbaPut64(a, HbaGet64(log + 8));
        FillDeviceAddress(ctrlId, log + 0x18, record + 40);
        break;
    case kPath: {
        uint16_t handle = HbaGet16(log + 8);
        uint32_t count = GetDeviceCount(CacheOf(ctrlId));
        for (uint32_t i = 0; i < count && i < copy.m_count && i < QV_MAX_PD_ENTRIES; ++i) {
            const QV_PD_ENTRY& e = copy.m_pdInfo[i];
            if (e.DeviceHandle == 0xFFFF)
                continue;
            if (e.targetId == handle || e.partnerTargetId == handle) {
                uint32_t path = e.targetId == handle ? 0 : 1;
                HbaPut16(a, e.DeviceId);
                HbaPut32(record + 36, path);
                HbaPut64(record + 40, e.sasAddr[path]);
                break;
            }
        }
        a[2] = IsEnclosureIndexPresent(CacheOf(ctrlId), log[0x0A]);
        a[3] = log[0x0B];
        break;
    }
    case kLbaNoDrive:
        HbaPut64(a, HbaGet64(log + 8));
        HbaPut16(record + 40, 0xFFFF);
        record[42] = record[43] = 0xFF;
        putVolume(ctrlId, HbaGet16(log + 0x10), record + 44);
        break;
    case kPciIds:
        std::memcpy(a, log + 8, 8);
        break;
    case kImageName:
        std::memcpy(a, log + 8, 20);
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

// Event log.

namespace {

const uint32_t kLogPage0Start = 68;   // header and one entry
const uint32_t kLogPage0Entries = 20; // offset of the first entry

static_assert(HbaLogClearMarks::kSlots == QV_MAX_CONTROLLERS, "one mark per controller slot");
HbaLogClearMarks gLogClears;

// Sets the firmware-log number of every registration entry whose controller
// slot is picked back to 0; the caller holds the table's lock.
template <typename Picked> void resetLogNumbers(Picked picked) {
    for (uint32_t r = 0; r < gAenRegIR.m_count && r < QV_MAX_REGISTRATIONS; ++r) {
        CAenProcessor* processor = gAenRegIR.registrations[r];
        if (!processor) {
            Ir3DebugLog("ClearLogPage0: pAenProcessor NULL!!, rno %d\n", r);
            continue;
        }
        QV_REG_AEN_INPUT& input = processor->m_regAenInput;
        QVAcquireMutex(&processor->mutex);
        for (uint32_t i = 0; i < input.count && i < QV_MAX_REGISTRATIONS; ++i) {
            uint32_t s = GetCtrlIndex(input.entries[i].ctrlId);
            if (s < QV_MAX_CONTROLLERS && picked(s))
                input.entries[i].fwLogSeqNum = 0;
        }
        QVReleaseMutex(&processor->mutex);
    }
}

} // namespace

CCircularQueue* QvReadFirmwareLog(uint32_t ctrlId, uint32_t* status) {
    uint8_t* page = QvAllocZeroed(kLogPage0Start);
    if (!page) {
        *status = QV_ERR_MEMORY_ALLOC;
        return nullptr;
    }
    uint32_t length = 0;
    *status = GetLogPage0(ctrlId, &page, &length);
    uint16_t entries = *status == 0 ? QvLogPage0Entries(page, length) : 0;
    CCircularQueue* queue = nullptr;
    if (entries != 0 && CCircularQueue_Create(&queue, QV_QUEUE_FW_LOG, page + kLogPage0Entries, entries) != 0)
        *status = QV_ERR_MEMORY_ALLOC;
    delete[] page;
    return queue;
}

int32_t GetQueueCount(const CCircularQueue* queue, uint32_t* seqNum, uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return 0;
    bool lost = false;
    int32_t count = QvQueueNewCount(queue, seqNum, &lost);
    if (lost) {
        Ir3DebugLog("GetCount: events lost, the cache is rebuilt");
        UpdateCtrlCache(ctrl);
    }
    return count;
}

void QvFinishRecord(HX_EVT_DETAIL* record, const QV_EVENT_DESCRIPTION* row, const char* text) {
    record->eventClass = row->eventClass;
    record->locale = row->locale;
    record->argType = static_cast<uint8_t>(row->argType);
    char rendered[512] = {};
    uint8_t count = ArgCountOf(record->argType);
    if (text)
        std::snprintf(rendered, sizeof(rendered), "%s", text);
    else if (count == 0)
        std::snprintf(rendered, sizeof(rendered), "%s", QvRenderRow(row->text, {}).c_str());
    else
        GenerateDescStr(rendered, sizeof(rendered), record->argType, row->text, count,
                        reinterpret_cast<const uint8_t*>(record));
    // At most 127 characters and the terminator.
    std::memset(record->description, 0, sizeof(record->description));
    std::memcpy(record->description, rendered, strnlen(rendered, sizeof(record->description) - 1));
}

bool QvStartMapping(MapEvt* request, const char* name, int16_t* idx, int32_t* newCount, CQvCtrl** ctrl) {
    *idx = GetElementIndex(request->queue, request->seqNum);
    *newCount = GetQueueCount(request->queue, &request->seqNum, request->ctrlId);
    if (*newCount > 0 && *idx < 0)
        *idx = GetOldestElementIndex(request->queue);
    *ctrl = GetCtrl(request->ctrlId);
    if (!*ctrl || *newCount <= 0 || request->numEntries == 0 || *idx < 0) {
        if (!*ctrl)
            Ir3DebugLog("%s: Invalid Ctrl Id %d\n", name, request->ctrlId);
        request->numEntries = 0;
        return false;
    }
    return true;
}

uint32_t GetLogPage0(uint32_t ctrlId, uint8_t** page, uint32_t* length) {
    QvScope scope("GetLogPage0");
    uint32_t status = QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_LOG, 0, 0,
                                 kLogPage0Start, page, length);
    if (status == (QV_MPI_STATUS_FLAG | MPI2_IOCSTATUS_CONFIG_INVALID_PAGE))
        Ir3DebugLog("GetLogPage0: LogPage0 may not be supported by this version of the firmware.\n");
    return status;
}

void MapFirmwareLog(MapEvt* request, HX_EVT_DETAIL* out) {
    QvScope scope("MapFirmwareLog");
    int16_t idx;
    int32_t newCount;
    CQvCtrl* ctrl;
    if (!QvStartMapping(request, "MapFirmwareLog", &idx, &newCount, &ctrl))
        return;
    // The copy is taken under the reader gate: a rebuild may run meanwhile.
    WaitAndGetReadAccess(0);
    CQvIRPDInfo* copy = new (std::nothrow) CQvIRPDInfo(ctrl->pdInfo);
    ReleaseReadAccess();
    if (!copy) {
        Ir3DebugLog("MapFirmwareLog: memory allocation failed\n");
        request->numEntries = 0;
        return;
    }
    const CCircularQueue* queue = request->queue;
    uint16_t k = 0;
    for (int32_t i = 0;; ++i) {
        const uint8_t* entry = QvQueueEntry(queue, idx);
        if (!entry)
            break;
        HX_EVT_DETAIL* record = &out[k];
        uint8_t* bytes = reinterpret_cast<uint8_t*>(record);
        if (MapFirmwareLogEntry(request->ctrlId, *copy, entry, bytes)) {
            record->timeStamp = ConvertFwLogTime(HbaGet64(entry));
            const QV_EVENT_DESCRIPTION* row = QvEventRow(record->code);
            if (row && QvEventPasses(row, request->classLocale)) {
                QvFinishRecord(record, row);
                ++k;
            }
        }
        if (i + 1 >= newCount || k >= request->numEntries)
            break;
        idx = static_cast<int16_t>((idx + 1) % queue->m_count);
    }
    delete copy;
    if (k < request->numEntries)
        std::memset(&out[k], 0, sizeof(HX_EVT_DETAIL));
    request->numEntries = k;
}

uint32_t GetEventSequenceInfoFunc(uint32_t ctrlId, HX_EVT_LOG_INFO* info) {
    QvScope scope("GetEventSequenceInfoFunc");
    std::memset(info, 0, sizeof(*info));
    uint32_t status = 0;
    CCircularQueue* queue = QvReadFirmwareLog(ctrlId, &status);
    if (!queue)
        return status;
    QvQueueLogInfo(queue, info);
    CCircularQueue_Destroy(queue);
    return 0;
}

uint32_t GetEventDetailsFunc(uint32_t ctrlId, uint32_t firstSeq, uint32_t dataSize, uint32_t classLocale,
                             void* pData) {
    QvScope scope("GetEventDetailsFunc");
    std::memset(pData, 0, dataSize);
    uint32_t status = 0;
    CCircularQueue* queue = QvReadFirmwareLog(ctrlId, &status);
    if (!queue)
        return status;
    uint32_t room = (dataSize - sizeof(HX_EVT_LIST)) / sizeof(HX_EVT_DETAIL);
    MapEvt request = {queue, ctrlId, classLocale, firstSeq,
                      static_cast<uint16_t>(room > 0xFFFF ? 0xFFFF : room)};
    uint8_t* list = static_cast<uint8_t*>(pData);
    if (request.numEntries != 0)
        MapFirmwareLog(&request, reinterpret_cast<HX_EVT_DETAIL*>(list + sizeof(HX_EVT_LIST)));
    HbaPut32(list, request.numEntries);
    CCircularQueue_Destroy(queue);
    return 0;
}

uint32_t ClearLogPage0(uint32_t ctrlId) {
    QvScope scope("ClearLogPage0");
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = ctrlId;
    icp.request.Header.PageType = MPI2_CONFIG_PAGETYPE_EXTENDED;
    icp.request.ExtPageType = MPI2_CONFIG_EXTPAGETYPE_LOG;
    uint32_t status = GetConfigPageSize(&icp);
    if (status != 0)
        return status;
    if ((icp.request.Header.PageType & MPI2_CONFIG_PAGEATTR_MASK) == MPI2_CONFIG_PAGEATTR_CHANGEABLE) {
        uint8_t* page = QvAllocZeroed(kLogPage0Start);
        if (!page)
            return QV_ERR_MEMORY_ALLOC;
        std::memcpy(page, &icp.request.Header, 4);
        HbaPut16(page + 4, icp.request.ExtPageLength);
        page[6] = MPI2_CONFIG_EXTPAGETYPE_LOG;
        icp.pData = page;
        icp.dataLen = kLogPage0Start;
        status = WriteConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_WRITE_CURRENT);
        delete[] icp.pData;
        if (status != 0)
            return status;
    }
    // Registrations read this controller's log from its start again; when
    // the table is busy, from the next notification on.
    if (gAenRegIR.m_mutexCreated)
        gLogClears.resetOrMark(&gAenRegIR.m_mutex, GetCtrlIndex(ctrlId),
                               [](auto picked) { resetLogNumbers(picked); });
    return 0;
}

void ApplyPendingLogClears() {
    gLogClears.resetMarked([](auto picked) { resetLogNumbers(picked); });
}

uint32_t GetEventSequenceInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetEventSequenceInfo");
    if (plcp->dataSize < sizeof(HX_EVT_LOG_INFO))
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return GetEventSequenceInfoFunc(plcp->ctrlId, static_cast<HX_EVT_LOG_INFO*>(plcp->pData));
}

uint32_t GetEventDetails(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetEventDetails");
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < sizeof(HX_EVT_LIST))
        return QV_ERR_INCORRECT_DATA_SIZE;
    // The first sequence number and the class/locale word ride in the record.
    const uint8_t* record = reinterpret_cast<const uint8_t*>(plcp);
    return GetEventDetailsFunc(plcp->ctrlId, HbaGet32(record + 8), plcp->dataSize, HbaGet32(record + 16),
                               plcp->pData);
}

uint32_t ClearEventLog(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ClearEventLog");
    return ClearLogPage0(plcp->ctrlId);
}

} // namespace __VEK_PELLIX_IR3__
