#include "hbalib/it/QvSystem.h"

#include <cstring>

#include "hbalib/it/QvDebug.h"
#include "hbalib/port/HbaPort.h"

CQvSystem gQVSystemIT;
uint32_t gReturnStatus = 0;
uint32_t gMaxQvitEvents[QV_MAX_CONTROLLERS];

HbaCtrlTable<CQvCtrl> QvCtrlTable(CQvSystem* system) {
    HbaCtrlTable<CQvCtrl> table;
    table.lock = &system->lock;
    table.count = &system->ctrlCount;
    table.slots = system->ctrls;
    table.initLock = &QVInitMutex;
    table.destroyLock = &QVDestroyMutex;
    table.kind = nullptr; // the IT library writes no entry lines for its table
    table.error = &QvErrorLine;
    return table;
}

CQvCtrl* GetCtrl(CQvSystem* system, uint32_t ctrlId) {
    return QvCtrlTable(system).get(ctrlId);
}

CQvCtrl* GetCtrlByIndex(CQvSystem* system, uint32_t index) {
    return QvCtrlTable(system).byIndex(index);
}

uint32_t GetCtrlIndex(CQvSystem* system, uint32_t ctrlId) {
    return QvCtrlTable(system).indexOf(ctrlId);
}

uint32_t ValidateInput(QV_LIB_CMD_PARAM* plcp) {
    return QvCtrlTable(&gQVSystemIT).validate(plcp);
}

uint32_t IsCtrlIT(uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl) {
        QvDebugLog(QV_DBG_ERROR, "cannot find controller ID");
        return 1;
    }
    if (ctrl->protocol == 0) {
        QvDebugLog(QV_DBG_ERROR, "Protocol not setup");
        return 1;
    }
    return ctrl->protocol == 2 ? 1 : 0;
}

uint32_t AddCtrl(CQvSystem* system, const CQvCtrl* record) {
    return QvCtrlTable(system).add(record);
}

void RemoveCtrl(CQvSystem* system, uint32_t ctrlId) {
    QvCtrlTable(system).remove(ctrlId);
}

void CtrlCleanUp(CQvCtrl* ctrl) {
    QvCtrlTable(&gQVSystemIT).cleanUp(ctrl);
}

void CleanUpSystem(CQvSystem* system) {
    QVAcquireMutex(&system->lock);
    for (uint32_t i = 0; i < system->ctrlCount && i < QV_MAX_CONTROLLERS; ++i) {
        if (system->ctrls[i].ctrlId != QV_CTRL_FREE)
            CtrlCleanUp(&system->ctrls[i]);
    }
    QVReleaseMutex(&system->lock);
    QVDestroyMutex(&system->lock);
    QVDestroyMutex(&system->m_CacheUpdateMutex);
}

void FillCtrlList(void* buffer) {
    uint8_t* list = static_cast<uint8_t*>(buffer);
    std::memset(list, 0, QV_CTRL_LIST_SIZE);
    uint16_t count = static_cast<uint16_t>(gQVSystemIT.ctrlCount);
    std::memcpy(list, &count, sizeof(count));
    uint32_t written = 0;
    for (uint32_t i = 0; i < QV_MAX_CONTROLLERS && written < gQVSystemIT.ctrlCount; ++i) {
        CQvCtrl* ctrl = GetCtrlByIndex(&gQVSystemIT, i);
        if (!ctrl)
            continue;
        uint32_t id = (ctrl->ctrlId & 0x00FFFFFFu) | QV_IT_CTRL_TAG;
        std::memcpy(list + 4 + 4 * written, &id, sizeof(id));
        ++written;
    }
}

uint32_t GetCtrlList(QV_LIB_CMD_PARAM* plcp) {
    if (plcp->dataSize < QV_CTRL_LIST_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    FillCtrlList(plcp->pData);
    return 0;
}

uint32_t mapDevHandleToBusTarget(uint32_t ctrlId, uint32_t* bus, uint32_t* target, uint16_t handle) {
    if (!GetCtrl(&gQVSystemIT, ctrlId)) {
        *bus = 0xFFFFFFFFu;
        *target = 0xFFFFFFFFu;
        return QV_ERR_INVALID_CTRL;
    }
    *bus = 0;
    *target = handle;
    return 0;
}

uint32_t mapBusTargetToDevHandle(uint32_t ctrlId, uint32_t bus, uint32_t target, uint16_t* handle) {
    (void)bus;
    if (!GetCtrl(&gQVSystemIT, ctrlId))
        return QV_ERR_INVALID_CTRL;
    *handle = static_cast<uint16_t>(target);
    return 0;
}

uint8_t GetCtrlBus(uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    return ctrl ? ctrl->pciBus : 0;
}
uint8_t GetCtrlDevice(uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    return ctrl ? ctrl->pciDevice : 0;
}
uint8_t GetCtrlFunction(uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    return ctrl ? ctrl->pciFunction : 0;
}
uint32_t GetCtrlDriverIndex(uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    return ctrl ? ctrl->driverIndex : 0;
}

uint32_t GetLibParams(QV_LIB_CMD_PARAM* plcp) {
    if (plcp->dataSize < QV_LIB_PARAMS_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    QVAcquireMutex(&gQVSystemIT.lock);
    std::memcpy(plcp->pData, &gQVSystemIT.params, QV_LIB_PARAMS_SIZE);
    QVReleaseMutex(&gQVSystemIT.lock);
    return 0;
}

uint32_t SetLibParams(QV_LIB_CMD_PARAM* plcp) {
    if (plcp->dataSize < QV_LIB_PARAMS_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    QV_LIB_PARAMS block;
    std::memcpy(&block, plcp->pData, QV_LIB_PARAMS_SIZE);
    uint8_t level = gQVDebugIT.debugLevel;
    uint8_t append = gQVDebugIT.appendFlag;
    if (CQvDebug_SetDebugLevel(&gQVDebugIT, block.debugLevel) != 0)
        return QV_ERR_INVALID_PARAM;
    CQvDebug_SetOverwrite(&gQVDebugIT, block.flags & QV_LIB_PARAMS_OVERWRITE);
    uint32_t status = CQvDebug_SetDebugDir(&gQVDebugIT, block.debugDir, sizeof(block.debugDir));
    if (status != 0) {
        gQVDebugIT.debugLevel = level;
        gQVDebugIT.appendFlag = append;
        return status;
    }
    KeepParameterBlock(&gQVSystemIT, &block);
    return 0;
}

void KeepParameterBlock(CQvSystem* system, const QV_LIB_PARAMS* params) {
    QVAcquireMutex(&system->lock);
    std::memcpy(&system->params, params, QV_LIB_PARAMS_SIZE);
    QVReleaseMutex(&system->lock);
}

uint32_t QVInitMutex(pthread_mutex_t* mutex) {
    pthread_mutexattr_t attributes;
    int error = pthread_mutexattr_init(&attributes);
    if (error == 0) {
        error = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        if (error == 0)
            error = pthread_mutex_init(mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    if (error != 0) {
        QvDebugLog(QV_DBG_ERROR, "QVInitMutex failed: %d", error);
        return QV_ERR_MUTEX_INIT;
    }
    return 0;
}

uint32_t QVAcquireMutex(pthread_mutex_t* mutex) {
    return static_cast<uint32_t>(pthread_mutex_lock(mutex));
}
uint32_t QVReleaseMutex(pthread_mutex_t* mutex) {
    return static_cast<uint32_t>(pthread_mutex_unlock(mutex));
}
uint32_t QVDestroyMutex(pthread_mutex_t* mutex) {
    return static_cast<uint32_t>(pthread_mutex_destroy(mutex));
}

uint32_t QVCreateThread(void* (*entry)(void*), void* argument) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return QV_ERR_THREAD_CREATE;
    uint32_t status = 0;
    pthread_t thread;
    if (pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) != 0 ||
        pthread_create(&thread, &attributes, entry, argument) != 0)
        status = QV_ERR_THREAD_CREATE;
    if (pthread_attr_destroy(&attributes) != 0)
        QvDebugLog(QV_DBG_ERROR, "QVCreateThread: destroying the attribute failed");
    return status;
}

void QVSleep(uint32_t milliseconds) {
    hbaPort().sleepMs(milliseconds);
}

void QvTraceLine(const char* line) {
    QvDebugLog(QV_DBG_ENTRY, "%s", line);
}
void QvErrorLine(const char* line) {
    QvDebugLog(QV_DBG_ERROR, "%s", line);
}

void QvHealthTally(uint16_t counters[7], uint32_t kind) {
    if (kind >= 1 && kind <= 7)
        ++counters[kind - 1];
}

void QvReverseBytes(void* target, const void* source, uint32_t count) {
    uint8_t* out = static_cast<uint8_t*>(target);
    const uint8_t* in = static_cast<const uint8_t*>(source);
    std::memset(out, 0, count);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = in[count - 1 - i];
}

uint32_t QvRefuseDcmd(QV_LIB_CMD_PARAM* plcp) {
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(plcp->pData);
    if (!input || !input->pData)
        return QV_ERR_NULL_POINTER;
    if (input->dataTransferLength < 76)
        return QV_ERR_INCORRECT_DATA_SIZE;
    std::memset(input->pData, 0, input->dataTransferLength);
    return QV_ERR_INVALID_COMMAND;
}
