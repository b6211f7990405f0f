// Basic controller information and image versions: the rows of the controller
// summary (product, serial number, addresses, times, versions, driver,
// personality) and the versions of every flash component of the active,
// backup and pending firmware.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxCtrlTime.h"
#include "firmware/records/HxMfgData.h"
#include "firmware/records/HxPersonalityInfo.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/System.h"

using adpq::mailbox;

namespace {

std::string fieldText(const char* field, size_t width) {
    return std::string(field, hxrec::textLength(field, width));
}

bool namePrefix(const HX_FLASH_COMPONENT& entry, const char* prefix) {
    size_t n = std::strlen(prefix);
    return n <= sizeof(entry.name) && std::memcmp(entry.name, prefix, n) == 0;
}

void setText(json::Object& rows, const char* name, const std::string& value) {
    rows[name] = json::String(value);
}

struct ComponentRow {
    const char* prefix;
    const char* member;
};
const ComponentRow kComponentRows[] = {
    {"BIOS", "BIOS Version"},
    {"HIIM", "HIIM Version"},
    {"APP ", "FW Version"},
    {"NVDT", "NVDATA Version"},
    {"BOOT", "BOOT Version"},
    {"CPLD", "CPLD Version"},
    {"CTLR", "CTLR Version"},
    {"PCLI", "PCLI Version"},
    {"BTBL", "Boot Block Version"},
    {"SGFW", "SGFW Version"},
    {"MBBL", "Master Boot Block Version"},
    {"PACKAGE", "FW Package Build"},
};

json::Object componentObject(const HX_FLASH_COMPONENT_TABLE* table, uint32_t entries) {
    json::Object object;
    for (uint32_t i = 0; i < entries; ++i) {
        const HX_FLASH_COMPONENT& entry = table->entries[i];
        for (const ComponentRow& row : kComponentRows) {
            if (namePrefix(entry, row.prefix)) {
                setText(object, row.member, fieldText(entry.version, sizeof(entry.version)));
                break;
            }
        }
    }
    return object;
}

} // namespace

uint32_t AdapterDataQmx::tableEntries(const HX_FLASH_COMPONENT_TABLE* table, uint32_t allocatedEntries) {
    if (!table)
        return 0;
    return table->count < allocatedEntries ? table->count : allocatedEntries;
}

void AdapterDataQmx::releaseImageTables() {
    ::operator delete(activeImages, std::nothrow);
    ::operator delete(backupImages, std::nothrow);
    ::operator delete(pendingImages, std::nothrow);
    activeImages = backupImages = pendingImages = nullptr;
    activeImageEntries = backupImageEntries = pendingImageEntries = 0;
}

// The 80-byte query gives the count; a table with room for every entry is then
// read. The table is allocated as its header plus count entries; the entries
// used are those the answer counts, at most the room (the transport fails an
// answer that does not hold the entries it counts).
uint32_t AdapterDataQmx::fetchImageTable(uint8_t which, HX_FLASH_COMPONENT_TABLE*& table, uint32_t& entries,
                                         uint32_t* count) {
    ::operator delete(table, std::nothrow);
    table = nullptr;
    entries = 0;
    HX_FLASH_COMPONENT_TABLE query = {};
    uint32_t queryStatus = sendDcmd(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, mailbox(which), &query, 0, 0);
    // A failed query leaves the zeroed count: an empty table.
    uint32_t n = queryStatus == 0 ? query.count : 0;
    if (count)
        *count = n;
    if (n == 0)
        return queryStatus;
    if (n > kMaxTableComponents)
        return kAdpFailure;
    uint32_t size = kHxFlashTableHeaderSize + n * sizeof(HX_FLASH_COMPONENT);
    table = static_cast<HX_FLASH_COMPONENT_TABLE*>(::operator new(size, std::nothrow));
    if (!table)
        return kAdpFailure;
    std::memset(table, 0, size);
    table->size = size;
    table->count = n;
    uint32_t status = sendDcmd(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, mailbox(which), table, size, size);
    if (status != 0) {
        ::operator delete(table, std::nothrow);
        table = nullptr;
        return status;
    }
    entries = tableEntries(table, n);
    return 0;
}

uint32_t AdapterDataQmx::getImageComponentInfo() {
    DebugScope scope("AdapterDataQmx::getImageComponentInfo");
    pendingImageCount = 0;
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    // The active and backup queries' own statuses are not checked: a failed
    // query counts as an empty table.
    uint32_t count = 0;
    status = fetchImageTable(kHxFlashTableActive, activeImages, activeImageEntries, &count);
    if (count != 0 && status != 0)
        return status;
    if (hxrec::flag(ctrlInfo, hxinfo::adapterOperations4_supportBackupFwInfo)) {
        status = fetchImageTable(kHxFlashTableBackup, backupImages, backupImageEntries, &count);
        if (count != 0 && status != 0)
            return status;
    } else {
        ::operator delete(backupImages, std::nothrow);
        backupImages = nullptr;
        backupImageEntries = 0;
    }
    status = fetchImageTable(kHxFlashTablePending, pendingImages, pendingImageEntries, &count);
    pendingImageCount = count;
    return scope.exit(status);
}

uint32_t AdapterDataQmx::getShowImageVersions(json::Object* rows) {
    DebugScope scope("AdapterDataQmx::getShowImageVersions");
    if (!rows)
        return kAdpFailure;
    uint32_t status = getImageComponentInfo();
    if (status != 0)
        return status;
    if (!activeImages || (pendingImageCount != 0 && !pendingImages))
        return kAdpFailure;
    (*rows)["Active Firmware"] = componentObject(activeImages, activeImageEntries);
    if (hxrec::flag(ctrlInfo, hxinfo::adapterOperations4_supportBackupFwInfo)) {
        if (!backupImages)
            return kAdpFailure;
        (*rows)["Backup Firmware"] = componentObject(backupImages, backupImageEntries);
    }
    if (pendingImageCount != 0)
        (*rows)["Pending Firmware"] = componentObject(pendingImages, pendingImageEntries);
    return 0;
}

// The destination holds at least 33 bytes; the last "PACKAGE" entry of the backup table wins.
uint32_t AdapterDataQmx::getPackageBuildVersion(char* version) {
    uint32_t status = getImageComponentInfo();
    if (status != 0)
        return status;
    if (!backupImages || !version)
        return kAdpFailure;
    for (uint32_t i = 0; i < backupImageEntries; ++i) {
        const HX_FLASH_COMPONENT& entry = backupImages->entries[i];
        if (!namePrefix(entry, "PACKAGE"))
            continue;
        size_t n = hxrec::textLength(entry.version, sizeof(entry.version));
        std::memcpy(version, entry.version, n);
        version[n] = '\0';
    }
    return 0;
}

uint32_t AdapterDataQmx::getCtrlTime(HX_CTRL_TIME* time) {
    DebugScope scope("AdapterDataQmx::getCtrlTime");
    if (!time)
        return kAdpFailure;
    std::memset(time, 0, sizeof(*time));
    uint32_t status = sendDcmd(HX_DCMD_CTRL_TIME_GET, time, sizeof(*time));
    return scope.exit(status);
}

uint32_t AdapterDataQmx::getControllerInfo(HX_CTRL_INFO* info) {
    DebugScope scope("AdapterDataQmx::getControllerInfo");
    if (!info)
        return kAdpFailure;
    std::memset(info, 0, sizeof(*info));
    uint32_t status = sendDcmd(HX_DCMD_CTRL_GET_INFO, info, sizeof(*info));
    return scope.exit(status);
}

// The serial number text of the manufacturing data, taken up to its first NUL
// or the record's end (30 characters, past the 16-byte field the report shows);
// on failure the string is left as it was.
uint32_t AdapterDataQmx::getCtrlManfactureSno(std::string* serialNumber, uint8_t selector) {
    DebugScope scope("AdapterDataQmx::getCtrlManfactureSno");
    HX_MFG_DATA mfg = {};
    uint32_t status = sendDcmd(HX_DCMD_CTRL_MFC_MFG_GET, mailbox(selector), &mfg, 0, sizeof(mfg));
    if (status == 0 && serialNumber)
        *serialNumber = fieldText(reinterpret_cast<const char*>(&mfg) + offsetof(HX_MFG_DATA, serialNumber),
                                  kHxMfgSerialQueryMax);
    return scope.exit(status);
}

uint32_t AdapterDataQmx::getBasicCtrlInfo(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getBasicCtrlInfo");
    if (!out)
        return kAdpFailure;
    json::Object& rows = *out;
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    bool dual = hxrec::flag(ctrlInfo, hxinfo::adapterOperations4_supportDualFwImage) != 0;
    HX_MFG_DATA mfg = {};
    status = sendDcmd(HX_DCMD_CTRL_MFC_MFG_GET, mailbox(0), &mfg, 0, sizeof(mfg));
    if (status != 0)
        return status;
    status = getMFCdata();
    if (status != 0)
        return status;
    time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    uint32_t oem = 0;
    if (getOem(&oem) != 0)
        oem = 0;

    setText(rows, "Product Name", fieldText(ctrlInfo->productName, sizeof(ctrlInfo->productName)));
    setText(rows, "Serial Number", fieldText(ctrlInfo->serialNo, sizeof(ctrlInfo->serialNo)));
    if (hxrec::flag(ctrlInfo, hxinfo::adapterOperations4_supportPciSlotNumber)) {
        uint8_t slot = 0;
        status = getPciSlotNumber(&slot);
        if (status != 0)
            return status;
        rows["PCI Slot Number"] = json::Number(slot);
    }
    char text[64];
    if (mfcDefaults->sasAddress != 0) {
        snprintf(text, sizeof(text), " %llx", static_cast<unsigned long long>(mfcDefaults->sasAddress));
        setText(rows, "SAS Address", text);
    } else {
        setText(rows, "SAS Address", "N/A");
    }
    uint8_t pci[kPciInfoSize] = {};
    int32_t pciStatus = controller ? controller->getPciInfo(pci) : -1;
    if ((pciStatus & 0xFF) != 0) {
        setText(rows, "PCI Address", "NA");
    } else {
        uint32_t bus = ByteReader(pci, sizeof(pci)).u32(0);
        snprintf(text, sizeof(text), "00:%02x:%02x:%02x", bus, pci[4], pci[5]);
        setText(rows, "PCI Address", text);
    }
    snprintf(text, sizeof(text), "%02d/%02d/%02d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
             local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    setText(rows, "System Time", text);
    setText(rows, "Mfg. Date", adpq::packedDateText(mfg.mfgDate));
    HX_CTRL_TIME clock = {};
    if (getCtrlTime(&clock) == 0) {
        snprintf(text, sizeof(text), "%02d/%02d/%02d %02d:%02d:%02d", clock.month, clock.day, clock.year,
                 clock.hour, clock.minute, clock.second);
        setText(rows, "Controller Time", text);
    }
    if (!dual) {
        setText(rows, "FW Package Build",
                fieldText(ctrlInfo->packageVersion, sizeof(ctrlInfo->packageVersion)));
        uint32_t count = ctrlInfo->imageComponentCount < 8 ? ctrlInfo->imageComponentCount : 8;
        for (uint32_t i = 0; i < count; ++i) {
            const HX_FLASH_COMPONENT& entry = ctrlInfo->imageComponent[i];
            std::string version = fieldText(entry.version, sizeof(entry.version));
            if (namePrefix(entry, "APP"))
                setText(rows, "FW Version", version);
            else if (namePrefix(entry, "BIOS"))
                setText(rows, "BIOS Version", version);
        }
    }
    System* system = System::getInstance();
    if (!system)
        return kAdpFailure;
    uint8_t libraryId = static_cast<uint8_t>(libraryCtrlId(controllerId));
    char driver[kPciInfoSize + 1] = {};
    status = system->getDriverName(driver, libraryId);
    if (status != 0)
        return status;
    setText(rows, "Driver Name", driver);
    std::memset(driver, 0, sizeof(driver));
    status = system->getDriverVersion(driver, libraryId);
    if (status != 0)
        return status;
    setText(rows, "Driver Version", driver);
    if (hxrec::field(ctrlInfo, hxinfo::adapterOperations3_supportPersonalityChange) != 0) {
        HX_PERSONALITY_INFO personality = {};
        if (getPersonality(&personality) == 0) {
            std::string modes;
            uint8_t mask = personality.currentPersonalities;
            if (mask & kHxPersonalityRaid)
                modes += "RAID-Mode ";
            if (mask & kHxPersonalityHba)
                modes += "HBA-Mode ";
            if (mask & kHxPersonalitySds)
                modes += "SDS-Mode ";
            if (mask & kHxPersonalityJbod)
                modes += oem == kAlternateOemId ? "eHBA-Mode" : "JBOD-Mode ";
            setText(rows, "Current Personality", modes);
        }
    }
    status = getShowBus(out);
    return status;
}

// The version of the first running component whose name begins with the
// prefix; -1 with the text unchanged when none does.
namespace {
uint32_t runningComponentVersion(const HX_CTRL_INFO* info, const char* prefix, std::string* version) {
    uint32_t count = info->imageComponentCount < 8 ? info->imageComponentCount : 8;
    for (uint32_t i = 0; i < count; ++i) {
        const HX_FLASH_COMPONENT& entry = info->imageComponent[i];
        if (namePrefix(entry, prefix)) {
            if (version)
                *version = fieldText(entry.version, sizeof(entry.version));
            return 0;
        }
    }
    return kAdpFailure;
}
} // namespace

#define ADPQ_COMPONENT_VERSION(method, prefix)                                                               \
    uint32_t AdapterDataQmx::method(std::string* version) {                                                  \
        DebugScope scope(DebugScope::member, "AdapterDataQmx", #method);                                     \
        uint32_t status = getCtlrInfo();                                                                     \
        if (status == 0)                                                                                     \
            status = runningComponentVersion(ctrlInfo, prefix, version);                                     \
        return scope.exit(status);                                                                           \
    }
ADPQ_COMPONENT_VERSION(getFwVersion, "APP")
ADPQ_COMPONENT_VERSION(getBIOSVersion, "BIOS")
ADPQ_COMPONENT_VERSION(getBootBlkVersion, "BTBL")
#undef ADPQ_COMPONENT_VERSION

uint32_t AdapterDataQmx::getPackageVersion(std::string* version) {
    DebugScope scope("AdapterDataQmx::getPackageVersion");
    uint32_t status = getCtlrInfo();
    if (status == 0 && version)
        *version = fieldText(ctrlInfo->packageVersion, sizeof(ctrlInfo->packageVersion));
    return scope.exit(status);
}

uint32_t AdapterDataQmx::getProductName(std::string* name) {
    DebugScope scope("AdapterDataQmx::getProductName");
    uint32_t status = getCtlrInfo();
    if (status == 0 && name)
        *name = fieldText(ctrlInfo->productName, sizeof(ctrlInfo->productName));
    return scope.exit(status);
}
