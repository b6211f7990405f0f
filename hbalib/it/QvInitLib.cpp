// Library initialisation, exit and the version commands. Initialisation reads
// the settings, creates the locks and the parameter block and fills the
// controller list (the hypervisor check and adapter discovery are in
// QvDiscovery.cpp), then registers the library for its own events.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvCtrlInfo.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvEnclosure.h"
#include "hbalib/it/QvEvents.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaDiscovery.h"
#include "hbalib/port/HbaPort.h"
#include "hbalib/port/HbaProgramEnd.h"
#include "hbalib/port/HbaVersionReport.h"

uint32_t OSSpecificInitialize();
uint32_t DiscoverCtrl(void* list);

std::atomic<uint8_t> gQuitAEN{0};
std::atomic<uint8_t> gQVExitEnclosureMonitor{0};
uint8_t gExitLib = 0;
int gParentPid = 0;
uint64_t MAX_U32_SEQUENCE_SPACE = 0;
uint32_t MAX_U16_SEQUENCE_SPACE = 0;

namespace {

const char* const kLibVersionFields[7] = {"07.", "09", "06.", "02", "00.", "00", "00"};

void writeField(uint8_t* out, const char* text, size_t width) {
    std::memset(out, 0, width);
    std::memcpy(out, text, std::strlen(text));
}

} // namespace

uint32_t InitLib(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("InitLib");
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (QvCleanUpPending()) {
        QvDebugLog(QV_DBG_ERROR, "InitLib: the last exit's clean-up has not ended");
        return QV_ERR_LIB_NOT_READY;
    }
    if (gQVSystemIT.initialised) {
        FillCtrlList(plcp->pData);
        return 0;
    }
    CQvDebug_Reset(&gQVDebugIT);
    CQvDebug_SetDefaults(&gQVDebugIT);
    CQvDebug_ReadIniFile(&gQVDebugIT);
    uint32_t status = CAenRegistration_Reset(&gAenRegIT);
    if (status == 0)
        status = QVInitMutex(&gQVSystemIT.lock);
    if (status == 0)
        status = QVInitMutex(&gQVSystemIT.m_CacheUpdateMutex);
    if (status != 0)
        return status;
    QV_LIB_PARAMS params = gQVSystemIT.params;
    params.debugLevel = gQVDebugIT.debugLevel;
    params.flags =
        static_cast<uint8_t>((params.flags & ~QV_LIB_PARAMS_OVERWRITE) |
                             (gQVDebugIT.appendFlag ? 0u : static_cast<uint32_t>(QV_LIB_PARAMS_OVERWRITE)));
    KeepParameterBlock(&gQVSystemIT, &params);
    status = OSSpecificInitialize();
    if (status != 0)
        return status;
    setConfigPageSize();
    status = DiscoverCtrl(plcp->pData);
    if (status != 0)
        return status;
    gQVSystemIT.initialised = 1;
    PrintVersions();
    FillCtrlList(plcp->pData);
    // The sequence spaces are set before the library's own registration,
    // whose queues count with them.
    MAX_U32_SEQUENCE_SPACE = 1ull << 32;
    MAX_U16_SEQUENCE_SPACE = 65536;
    // The library's own registration covers the adapters that were brought up.
    uint8_t working[QV_CTRL_LIST_SIZE];
    QvCtrlTable(&gQVSystemIT).workingList(plcp->pData, working);
    uint16_t count = 0;
    std::memcpy(&count, working, sizeof(count));
    if (count != 0) {
        status = InternalRegisterForAEN(working);
        // Adapters whose events could not be read failed their discovery.
        if (status != 0 && !QvCtrlTable(&gQVSystemIT).firstWorking())
            status = 0;
        if (status != 0)
            QvDebugLog(QV_DBG_ERROR, "InitLib: Internal cache may not be updated");
    }
    return status;
}

void ExitLib() {
    QvTrace trace("ExitLib", HbaScopeLines::EntryOnly);
    gQuitAEN = 1;
    gQVExitEnclosureMonitor = 1;
    CleanLibrary();
    gExitLib = 1;
}

namespace {

// What the exit frees once no delivery or notification runs.
void freeLibrary() {
    CAenRegistration_CleanUp(&gAenRegIT);
    for (CQvCtrl& ctrl : gQVSystemIT.ctrls)
        QvFreeEnclosureBaselines(&ctrl);
    if (VMWARE_NATIVE_DRV_SUPPORT)
        DestroyMgmtHandles();
    CleanUpSystem(&gQVSystemIT);
    CQvDebug_CleanUp(&gQVDebugIT);
}

} // namespace

uint32_t CleanLibrary() {
    if (gExitLib)
        return 0;
    // The monitors end and no delivery or notification is left before the
    // registrations, the locks and the controller slots go; a delivery still
    // running after the wait frees them when it ends.
    QvStopEventThreads();
    if (QvDeferCleanUp(freeLibrary)) {
        QvDebugLog(QV_DBG_ERROR, "CleanLibrary: freeing waits for the event threads still running");
        return 0;
    }
    freeLibrary();
    return 0;
}

namespace {

// The clean-up at program end of a library this process initialised.
void finishAtProgramEnd() {
    HbaFinishAtProgramEnd(gParentPid, gQVSystemIT.initialised != 0, CleanLibrary, &gExitLib, &ghHalvDev);
}

using ProgramEnd = HbaProgramEnd<finishAtProgramEnd>;

} // namespace

void RegisterExitCleanUp() {
    ProgramEnd::registerAtExit();
}

__attribute__((destructor)) static void Pellixit_fini() {
    ProgramEnd::atFinaliser();
}

uint32_t GetLibVersion(QV_LIB_CMD_PARAM* plcp) {
    if (plcp->dataSize < 15)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    writeField(out, "06-", 7);
    writeField(out + 7, "07", 8);
    return 0;
}

uint32_t GetLibVersionEx(QV_LIB_CMD_PARAM* plcp) {
    if (plcp->dataSize < 28)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    for (int i = 0; i < 7; ++i)
        writeField(out + 4 * i, kLibVersionFields[i], 4);
    return 0;
}

std::vector<std::string> VersionReportLines() {
    QvTrace trace("VersionReportLines", HbaScopeLines::EntryOnly);
    CQvCtrl* first = QvCtrlTable(&gQVSystemIT).firstWorking();
    HbaVersionFacts facts = HbaCollectVersionFacts(
        first ? first->ctrlId : 0, gQVSystemIT.ctrlCount, GetDriverInfo, [](uint32_t index, uint8_t* block) {
            return HbaStartCtrlInfo(GetCtrlByIndex(&gQVSystemIT, index), block, GetCtrlInfoFunc);
        });
    const char* const* f = kLibVersionFields;
    char library[64];
    std::snprintf(library, sizeof(library), "Library version :%.2s.%.2s%.2s.%.2s%.2s.%.2s%.2s\n", f[0], f[1],
                  f[2], f[3], f[4], f[5], f[6]);
    std::vector<std::string> lines = HbaVersionLines(HbaReportWording::It, "PrintVersions", facts);
    lines.insert(lines.begin(), library);
    return lines;
}

void PrintVersions() {
    QvTrace trace("PrintVersions", HbaScopeLines::EntryOnly);
    for (const std::string& line : VersionReportLines())
        QvDebugLog(QV_DBG_ENTRY, "%s", line.c_str());
}
