#include "hbalib/ir3/Ir3System.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaHostNodes.h"
#include "hbalib/port/HbaPort.h"

namespace __VEK_PELLIX_IR3__ {

CQvSystem gQVSystemIR;
CQvDebug gQVDebugIR;
QV_CACHE_INFO gQVCacheInfo;
uint32_t gMaxQvirEvents[QV_MAX_CONTROLLERS];
uint8_t gMaxManPage = 11;
const char* const kQvSettingsFileName = "pellixconf.ini";
const char* const kQvDebugFileName = "pellixdebugir-3.txt";

namespace {
const int kInfoPriority = 6;
const int kDebugPriority = 7;
const char* const kOtherSettingsFolder = "/var/log";
} // namespace

bool QvDebugWriting() {
    return gQVDebugIR.debugLevel != 0;
}

void QvDebugLine(const char* line) {
    if (gQVDebugIR.debugLevel != 0)
        hbaPort().syslog(kInfoPriority, line);
}

void Ir3DebugLog(const char* format, ...) {
    if (gQVDebugIR.debugLevel == 0)
        return;
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    hbaPort().syslog(kInfoPriority, line);
}

// ---------------------------------------------------------------------------
// Settings and debug log

void CQvSystem::setDefaults() {
    scsiCommandRetryCount = 20;
    libPath[0] = '\0';
}

namespace {

void applyKey(CQvDebug* debug, const char* key, const char* value) {
    if (!value)
        return;
    if (!std::strcmp(key, "DEBUGLEVEL")) {
        long level = std::strtol(value, nullptr, 10);
        debug->debugLevel = level > 2 || level < 0 ? 0 : static_cast<uint8_t>(level);
    } else if (!std::strcmp(key, "OVERWRITE")) {
        debug->appendFlag = std::strtol(value, nullptr, 10) == 1 ? 0 : 1;
    } else if (!std::strcmp(key, "SCSI_COMMAND_RETRY_COUNT")) {
        gQVSystemIR.scsiCommandRetryCount = static_cast<uint8_t>(std::strtol(value, nullptr, 10));
    } else if (!std::strcmp(key, "LIBPATH")) {
        std::snprintf(gQVSystemIR.libPath, sizeof(gQVSystemIR.libPath), "%s", value);
    } else if (!std::strcmp(key, "MAXMANPAGECOUNT")) {
        long count = std::strtol(value, nullptr, 10);
        uint8_t low = static_cast<uint8_t>(count);
        gMaxManPage = low > 64 ? 64 : low;
    }
    // SIMULATION, DEBUGDIR and every other key: read and dropped.
}

} // namespace

void CQvDebug::ReadIniFile() {
    QvScope scope("CQvDebug::ReadIniFile");
    debugLevel = 0;
    appendFlag = 1;
    HbaPort& port = hbaPort();
    // The second candidate: the folder PELLIX_INI_FILE_PATH names; a value
    // that leaves no room for the file name in 1024 bytes names none.
    char second[1024];
    second[0] = '\0';
    const char* folder = port.getEnv("PELLIX_INI_FILE_PATH");
    if (folder && *folder) {
        int n = std::snprintf(second, sizeof(second), "%s/%s", folder, kQvSettingsFileName);
        if (n < 0 || static_cast<size_t>(n) >= sizeof(second)) {
            Ir3DebugLog("ReadIniFile : PELLIX_INI_FILE_PATH too long\n");
            second[0] = '\0';
        }
    }
    FILE* file = nullptr;
    HbaFileOpen here = port.openSettingsFile(kQvSettingsFileName, &file);
    if (here != HbaFileOpen::Opened) {
        HbaFileOpen there = second[0] ? port.openSettingsFile(second, &file) : HbaFileOpen::NotFound;
        if (there != HbaFileOpen::Opened) {
            if (here != HbaFileOpen::NotFound || there != HbaFileOpen::NotFound)
                return; // a candidate exists but cannot be opened
            char other[256];
            std::snprintf(other, sizeof(other), "%s/%s", kOtherSettingsFolder, kQvSettingsFileName);
            if (port.openSettingsFile(other, &file) != HbaFileOpen::Opened)
                return;
        }
    }
    char line[100];
    while (std::fgets(line, sizeof(line), file)) {
        if (line[0] == '#')
            continue;
        char* next = nullptr;
        char* key = strtok_r(line, "=", &next);
        if (!key)
            break;
        char* value = strtok_r(nullptr, " \r\n", &next);
        applyKey(this, key, value);
    }
    std::fclose(file);
}

uint32_t CQvDebug::SetDebugDir(const char* directory, size_t maxLength) {
    QvScope scope("CQvDebug::SetDebugDir");
    size_t length = strnlen(directory, maxLength);
    if (length == maxLength || length + 1 + std::strlen(kQvDebugFileName) >= sizeof(debugFilePath))
        return QV_ERR_INVALID_PARAM;
    if (!hbaPort().pathExists(directory))
        return QV_ERR_INVALID_PARAM;
    std::memcpy(debugDir, directory, length);
    debugDir[length] = '\0';
    bool slash = length > 0 && directory[length - 1] == '/';
    std::string path = std::string(debugDir) + (slash ? "" : "/") + kQvDebugFileName;
    std::snprintf(debugFilePath, sizeof(debugFilePath), "%s", path.c_str());
    return 0;
}

void CQvDebug::HexDump(const char* name, const void* buffer, int length) {
    if (debugLevel != 2)
        return;
    char head[1100];
    std::snprintf(head, sizeof(head), "Name: %s; Length: %d\n", name ? name : "", length);
    hbaPort().syslog(kDebugPriority, head);
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    if (!bytes || length <= 0)
        return;
    // "ff " per byte and a line break before every sixteenth byte.
    size_t size = static_cast<size_t>(length) * 4 + 1;
    char* text = new (std::nothrow) char[size];
    if (!text)
        return;
    size_t at = 0;
    for (int i = 0; i < length; ++i)
        at += static_cast<size_t>(
            std::snprintf(text + at, size - at, "%s%x ", (i > 0 && i % 16 == 0) ? "\n" : "", bytes[i]));
    hbaPort().syslog(kDebugPriority, text);
    delete[] text;
}

void CQvDebug::CleanUp() {
    if (!lockCreated)
        return;
    pthread_mutex_lock(&lock);
    debugFile = nullptr;
    pthread_mutex_unlock(&lock);
    pthread_mutex_destroy(&lock);
    lockCreated = false;
}

// ---------------------------------------------------------------------------
// Controller table

HbaCtrlTable<CQvCtrl> QvCtrlTable() {
    HbaCtrlTable<CQvCtrl> table;
    table.lock = &gQVSystemIR.lock;
    table.count = &gQVSystemIR.ctrlCount;
    table.slots = gQVSystemIR.ctrls;
    table.initLock = &QVInitMutex;
    table.destroyLock = &QVDestroyMutex;
    table.kind = &gIr3Kind;
    table.error = &QvDebugLine;
    return table;
}

CQvCtrl* GetCtrl(uint32_t ctrlId) {
    return QvCtrlTable().get(ctrlId);
}

CQvCtrl* GetCtrlByIndex(uint32_t index) {
    return QvCtrlTable().byIndex(index);
}

uint32_t GetCtrlIndex(uint32_t ctrlId) {
    return QvCtrlTable().indexOf(ctrlId);
}

uint32_t ValidateInput(QV_LIB_CMD_PARAM* plcp) {
    return QvCtrlTable().validate(plcp);
}

uint32_t IsCtrlIT(uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return 0;
    if (ctrl->raidCapabilities == 0 && ctrl->maxVolumes == 0)
        return 1;
    return ctrl->protocol == 2 ? 1 : 0;
}

uint32_t AddCtrl(const CQvCtrl* record) {
    return QvCtrlTable().add(record);
}

void RemoveCtrl(uint32_t ctrlId) {
    QvCtrlTable().remove(ctrlId);
}

void CtrlCleanUp(CQvCtrl* ctrl) {
    QvCtrlTable().cleanUp(ctrl);
}

void CleanUpSystem() {
    QvScope scope("CleanUpSystem");
    QVAcquireMutex(&gQVSystemIR.lock);
    for (uint32_t i = 0; i < gQVSystemIR.ctrlCount && i < QV_MAX_CONTROLLERS; ++i) {
        CQvCtrl* ctrl = &gQVSystemIR.ctrls[i];
        if (ctrl->ctrlId == QV_CTRL_FREE)
            continue;
        for (uint8_t*& buffer : ctrl->pdInfo.buffers) {
            delete[] buffer;
            buffer = nullptr;
        }
        CtrlCleanUp(ctrl);
    }
    QVReleaseMutex(&gQVSystemIR.lock);
    QVDestroyMutex(&gQVSystemIR.lock);
    QVDestroyMutex(&gQVSystemIR.m_CacheUpdateMutex);
}

void FillCtrlList(void* buffer) {
    QvScope scope("FillCtrlList");
    uint8_t* list = static_cast<uint8_t*>(buffer);
    std::memset(list, 0, QV_CTRL_LIST_SIZE);
    HbaPut16(list, static_cast<uint16_t>(gQVSystemIR.ctrlCount));
    uint32_t written = 0;
    for (uint32_t i = 0; i < QV_MAX_CONTROLLERS && written < gQVSystemIR.ctrlCount; ++i) {
        CQvCtrl* ctrl = GetCtrlByIndex(i);
        if (!ctrl)
            continue;
        HbaPut32(list + 4 + 4 * written, (ctrl->ctrlId & 0x00FFFFFFu) | QV_IR3_CTRL_TAG);
        ++written;
    }
}

uint32_t GetCtrlList(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetCtrlList");
    if (plcp->dataSize < QV_CTRL_LIST_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    FillCtrlList(plcp->pData);
    return 0;
}

uint32_t GetLibParams(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetLibParams");
    if (plcp->dataSize < QV_LIB_PARAMS_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    QVAcquireMutex(&gQVSystemIR.lock);
    std::memcpy(plcp->pData, &gQVSystemIR.params, QV_LIB_PARAMS_SIZE);
    QVReleaseMutex(&gQVSystemIR.lock);
    return 0;
}

uint32_t SetLibParams(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("SetLibParams");
    if (plcp->dataSize < QV_LIB_PARAMS_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    QV_LIB_PARAMS block;
    std::memcpy(&block, plcp->pData, QV_LIB_PARAMS_SIZE);
    if (block.debugLevel > 2)
        return QV_ERR_INVALID_PARAM;
    uint32_t status = gQVDebugIR.SetDebugDir(block.debugDir, sizeof(block.debugDir));
    if (status != 0)
        return status;
    gQVDebugIR.debugLevel = block.debugLevel;
    gQVDebugIR.appendFlag = (block.flags & QV_LIB_PARAMS_OVERWRITE) ? 0 : 1;
    QVAcquireMutex(&gQVSystemIR.lock);
    std::memcpy(&gQVSystemIR.params, &block, QV_LIB_PARAMS_SIZE);
    QVReleaseMutex(&gQVSystemIR.lock);
    return 0;
}

uint32_t mapDevHandleToBusTarget(uint32_t ctrlId, uint32_t* bus, uint32_t* target, uint16_t handle,
                                 uint8_t mode) {
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl) {
        *bus = 0xFFFFFFFFu;
        *target = 0xFFFFFFFFu;
        return QV_ERR_INVALID_CTRL;
    }
    *bus = 0;
    *target =
        mode == QV_MAP_VOLUME ? static_cast<uint16_t>(ctrl->m_iocFactsReply.MaxDevHandle - handle) : handle;
    return 0;
}

uint32_t mapBusTargetToDevHandle(uint32_t ctrlId, uint32_t bus, uint32_t target, uint16_t* handle,
                                 uint8_t mode) {
    (void)bus;
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    *handle = mode == QV_MAP_VOLUME ? static_cast<uint16_t>(ctrl->m_iocFactsReply.MaxDevHandle - target)
                                    : static_cast<uint16_t>(target);
    return 0;
}

// ---------------------------------------------------------------------------
// Operating-system layer

uint32_t QVInitMutex(pthread_mutex_t* mutex) {
    pthread_mutexattr_t attributes;
    int error = pthread_mutexattr_init(&attributes);
    if (error == 0) {
        error = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        if (error == 0)
            error = pthread_mutex_init(mutex, &attributes);
        if (pthread_mutexattr_destroy(&attributes) != 0)
            Ir3DebugLog("QVInitMutex: destroying the attribute failed");
    }
    if (error != 0) {
        Ir3DebugLog("QVInitMutex failed: %d", error);
        return QV_ERR_MUTEX_INIT;
    }
    return 0;
}

uint32_t QVAcquireMutex(pthread_mutex_t* mutex) {
    return pthread_mutex_lock(mutex) == 0 ? 0u : static_cast<uint32_t>(QV_ERR_MUTEX_LOCK);
}
uint32_t QVReleaseMutex(pthread_mutex_t* mutex) {
    return pthread_mutex_unlock(mutex) == 0 ? 0u : static_cast<uint32_t>(QV_ERR_MUTEX_UNLOCK);
}
uint32_t QVDestroyMutex(pthread_mutex_t* mutex) {
    return pthread_mutex_destroy(mutex) == 0 ? 0u : static_cast<uint32_t>(QV_ERR_MUTEX_DESTROY);
}

void QVSleep(uint32_t milliseconds) {
    hbaPort().sleepMs(milliseconds);
}

uint32_t QVOsRead(int fd, void* buffer, uint32_t count) {
    if (hbaPort().read(fd, buffer, count) == -1) {
        Ir3DebugLog("QVOsRead: read failed");
        return QV_ERR_IOCTL_FAILED;
    }
    return 0;
}

int is_int_value(const char* name) {
    if (std::strchr(name, '0')) {
        Ir3DebugLog("is_int_value: Invalid controller ID\n");
        return 0;
    }
    return std::atoi(name) != 0 ? 1 : 0;
}

uint32_t qv_proc_get_host_no(uint32_t ctrlId, uint32_t* hostNumber) {
    QvScope scope("qv_proc_get_host_no");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    HbaProcLookup found = HbaProcHostNumber(
        ctrl->driverIndex, [](const char* name) { return is_int_value(name) != 0; }, hostNumber);
    if (found == HbaProcLookup::Unreadable)
        Ir3DebugLog("qv_proc_get_host_no: the proc folder cannot be listed");
    return HbaProcLookupStatus(found);
}

void QvCopyBlock(uint8_t* target, const uint8_t* source) {
    std::memcpy(target, source, 4 + 16384);
}

} // namespace __VEK_PELLIX_IR3__
