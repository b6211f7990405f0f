// The library's few services on the host operating system: the partition
// command (not served by adapters with initiator-target firmware), where a
// host program lives, and an adapter's SCSI host number from the old
// driver's proc tree.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvPartition.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/port/HbaHostNodes.h"
#include "hbalib/port/HbaPort.h"

namespace {

// Host programs are looked for in these folders only, never along a search
// path the process inherited.
const char* const kTrustedFolders[] = {"/usr/libexec/", "/sbin/", "/usr/sbin/", "/bin/", "/usr/bin/"};
const char* const kProcFolder = "/proc/scsi/mptscsih";

// A plain program name: letters, digits, '.', '_' and '-', not starting with '.'.
bool plainName(const char* name, size_t length) {
    if (length == 0 || name[0] == '.')
        return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-')
            return false;
    }
    return true;
}

} // namespace

uint32_t GetPartitionInfoFunc(uint32_t ctrlId, uint8_t deviceNumber, uint8_t* data, uint32_t dataSize) {
    (void)ctrlId, (void)deviceNumber, (void)data, (void)dataSize;
    return QV_ERR_INVALID_COMMAND;
}

uint32_t GetPartitionInfo(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetPartitionInfo", HbaScopeLines::EntryOnly);
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, plcp->dataSize);
    uint32_t status = GetPartitionInfoFunc(plcp->ctrlId, plcp->cmdParam_1b[0],
                                           static_cast<uint8_t*>(plcp->pData), plcp->dataSize);
    if (status != 0)
        QvDebugLog(QV_DBG_ERROR, "GetPartitionInfo: GetPartitionInfoFunc failed rval = 0x%x\n", status);
    return status;
}

char* GetConfigUtility(char* name, uint32_t length) {
    QvTrace trace("GetConfigUtility", HbaScopeLines::EntryOnly);
    if (!name || length == 0)
        return nullptr;
    size_t nameLength = strnlen(name, length);
    if (nameLength == length || !plainName(name, nameLength))
        return nullptr;
    std::string program(name, nameLength);
    HbaPort& port = hbaPort();
    for (const char* folder : kTrustedFolders) {
        std::string path = std::string(folder) + program;
        if (path.size() >= length || !port.pathExists(path.c_str()))
            continue;
        std::memcpy(name, path.c_str(), path.size() + 1);
        return name;
    }
    QvDebugLog(QV_DBG_ERROR, "GetConfigUtility: %s not found", program.c_str());
    return nullptr;
}

uint32_t qv_proc_get_host_no(uint32_t ctrlId, uint32_t* hostNumber) {
    QvTrace trace("qv_proc_get_host_no", HbaScopeLines::EntryOnly);
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    HbaProcLookup found = HbaProcHostNumber(ctrl->driverIndex, nullptr, hostNumber);
    if (found == HbaProcLookup::Unreadable)
        QvDebugLog(QV_DBG_ERROR, "qv_proc_get_host_no: %s cannot be listed", kProcFolder);
    return HbaProcLookupStatus(found);
}
