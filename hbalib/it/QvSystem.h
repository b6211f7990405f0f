// The IT library's system object gQVSystemIT: the slots of the controller
// table of up to 64 controllers, the library's locks, the initialised flag and the library
// parameter block; the lookups every area uses; the thin layer over locks,
// threads and sleeps.
#pragma once
#include <cstdint>
#include <pthread.h>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/abi/QvLibParams.h"
#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvStatus.h"
#include "hbalib/port/HbaCtrlTable.h"
#include "transport/abi/LibCmdRecord.h"

// The IT library's controller record: the part both libraries share, and
// its device cache and PCI ids.
struct CQvCtrl : HbaCtrlCommon {
    CQvITPDInfo pdInfo;
    uint32_t pciDeviceId;
    uint32_t pciRevision;
};

struct CQvSystem {
    pthread_mutex_t lock;
    pthread_mutex_t m_CacheUpdateMutex;
    char libPath[1024];
    uint32_t ctrlCount;
    CQvCtrl ctrls[QV_MAX_CONTROLLERS];
    uint32_t initialised;
    QV_LIB_PARAMS params;
};

extern CQvSystem gQVSystemIT;
extern uint32_t gReturnStatus;
extern uint32_t gMaxQvitEvents[QV_MAX_CONTROLLERS];

// Controller table (hbalib/port/HbaCtrlTable.h over the system's slots).
HbaCtrlTable<CQvCtrl> QvCtrlTable(CQvSystem* system);
CQvCtrl* GetCtrl(CQvSystem* system, uint32_t ctrlId);
CQvCtrl* GetCtrlByIndex(CQvSystem* system, uint32_t index);
uint32_t GetCtrlIndex(CQvSystem* system, uint32_t ctrlId);
uint32_t ValidateInput(QV_LIB_CMD_PARAM* plcp);
uint32_t IsCtrlIT(uint32_t ctrlId);
// Copies the record into the next slot and creates the slot's lock; 0x8018
// (nothing added) when the lock cannot be created.
uint32_t AddCtrl(CQvSystem* system, const CQvCtrl* record);
void RemoveCtrl(CQvSystem* system, uint32_t ctrlId);
void CtrlCleanUp(CQvCtrl* ctrl);
void CleanUpSystem(CQvSystem* system);
void FillCtrlList(void* buffer);
uint32_t GetCtrlList(QV_LIB_CMD_PARAM* plcp);
uint32_t mapDevHandleToBusTarget(uint32_t ctrlId, uint32_t* bus, uint32_t* target, uint16_t handle);
uint32_t mapBusTargetToDevHandle(uint32_t ctrlId, uint32_t bus, uint32_t target, uint16_t* handle);
uint8_t GetCtrlBus(uint32_t ctrlId);
uint8_t GetCtrlDevice(uint32_t ctrlId);
uint8_t GetCtrlFunction(uint32_t ctrlId);
uint32_t GetCtrlDriverIndex(uint32_t ctrlId);

// Parameter block.
uint32_t GetLibParams(QV_LIB_CMD_PARAM* plcp);
uint32_t SetLibParams(QV_LIB_CMD_PARAM* plcp);
// Copies the parameter block into the system object, under its lock.
void KeepParameterBlock(CQvSystem* system, const QV_LIB_PARAMS* params);

// Operating-system layer.
uint32_t QVInitMutex(pthread_mutex_t* mutex);
uint32_t QVAcquireMutex(pthread_mutex_t* mutex);
uint32_t QVReleaseMutex(pthread_mutex_t* mutex);
uint32_t QVDestroyMutex(pthread_mutex_t* mutex);
uint32_t QVCreateThread(void* (*entry)(void*), void* argument);
void QVSleep(uint32_t milliseconds);

// Where the library's lines go: the debug log, entry and exit lines in the
// entry category, every other line in the error category.
void QvTraceLine(const char* line);
void QvErrorLine(const char* line);

// Small helpers other areas call.
void QvHealthTally(uint16_t counters[7], uint32_t kind);
void QvReverseBytes(void* target, const void* source, uint32_t count);
uint32_t QvRefuseDcmd(QV_LIB_CMD_PARAM* plcp);
