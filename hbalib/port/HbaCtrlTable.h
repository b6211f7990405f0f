// The controller table both HBA libraries keep: the part of a controller
// record that is the same in both (each library's record derives from it and
// adds its own), and the lookups, additions and removals over a library's
// slots under its system lock. A record that failed a discovery step stays in
// the table with the step's status (failedStatus): it keeps its place in the
// list, and every command to it answers that status without sending.
#pragma once
#include <cstdint>
#include <cstring>
#include <new>
#include <pthread.h>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/port/HbaScope.h"
#include "hbalib/port/HbaStatus.h"
#include "transport/abi/LibCmdRecord.h"

enum : uint32_t {
    HBA_PAGE_LENGTH_ROWS = 31,  // page types, or extended page types for extended pages
    HBA_PAGE_LENGTH_PAGES = 16, // page numbers
};

struct HbaCtrlCommon {
    uint32_t ctrlId; // QV_CTRL_FREE marks a free slot
    uint32_t m_portNum;
    uint32_t protocol; // 2 IT firmware or no volumes possible, 3 integrated RAID with volumes, 0 not known
    uint32_t driverIndex;
    uint32_t driverIocNumber;
    uint8_t pciBus, pciDevice, pciFunction;
    uint8_t adapterType;
    pthread_mutex_t lock;
    bool lockCreated;
    uint8_t numPhys;
    uint64_t attachedSasAddr[256];
    char packageVersion[12];
    // Option ROM versions in flash, read once for the controller information.
    uint32_t biosVersion, efiVersion, fcodeVersion;
    MPI2_IOC_FACTS_REPLY m_iocFactsReply;
    // 0, or the status of the discovery step that failed for the adapter.
    uint32_t failedStatus;
    // The page lengths header requests gave for this adapter (where the
    // library keeps them): a page's length is the adapter's own.
    uint16_t pageLength[HBA_PAGE_LENGTH_ROWS][HBA_PAGE_LENGTH_PAGES];
};

// A library's slots: its system lock, its count and its records, and the
// library's lock operations and debug sinks.
template <class Ctrl> struct HbaCtrlTable {
    pthread_mutex_t* lock;
    uint32_t* count;
    Ctrl* slots;
    uint32_t (*initLock)(pthread_mutex_t* mutex);
    uint32_t (*destroyLock)(pthread_mutex_t* mutex);
    const HbaKind* kind; // entry and exit lines of the changes (none without a kind)
    HbaLineSink error;

    Ctrl* get(uint32_t ctrlId) const {
        if (ctrlId == QV_CTRL_FREE)
            return nullptr;
        if (pthread_mutex_lock(lock) != 0)
            error("GetCtrl: system lock failed");
        Ctrl* found = nullptr;
        uint32_t visited = 0;
        for (uint32_t i = 0; i < QV_MAX_CONTROLLERS && visited < *count; ++i) {
            Ctrl* ctrl = &slots[i];
            if (ctrl->ctrlId == QV_CTRL_FREE)
                continue;
            ++visited;
            if (ctrl->ctrlId == ctrlId) {
                found = ctrl;
                break;
            }
        }
        pthread_mutex_unlock(lock);
        return found;
    }

    Ctrl* byIndex(uint32_t index) const {
        if (index >= *count || index >= QV_MAX_CONTROLLERS)
            return nullptr;
        Ctrl* ctrl = &slots[index];
        return ctrl->ctrlId == QV_CTRL_FREE ? nullptr : ctrl;
    }

    uint32_t indexOf(uint32_t ctrlId) const {
        uint32_t limit = *count < QV_MAX_CONTROLLERS ? *count : QV_MAX_CONTROLLERS;
        for (uint32_t i = 0; i < limit; ++i) {
            if (slots[i].ctrlId == ctrlId && ctrlId != QV_CTRL_FREE)
                return i;
        }
        return QV_CTRL_FREE;
    }

    // 0 for a library command or a listed controller that did not fail
    // discovery; the failure of one that did; QV_ERR_INVALID_CTRL otherwise.
    uint32_t validate(const QV_LIB_CMD_PARAM* plcp) const {
        if (plcp->cmdType == QV_SYSTEM_CMD_TYPE)
            return 0;
        Ctrl* ctrl = get(plcp->ctrlId);
        if (!ctrl)
            return QV_ERR_INVALID_CTRL;
        return ctrl->failedStatus;
    }

    // The controller list `list` (QV_CTRL_LIST_SIZE bytes) into `out` without
    // the controllers that failed discovery: those the library's own work
    // at its start (events) leaves alone.
    void workingList(const void* list, uint8_t* out) const {
        const uint8_t* in = static_cast<const uint8_t*>(list);
        std::memset(out, 0, QV_CTRL_LIST_SIZE);
        uint16_t count = 0;
        std::memcpy(&count, in, sizeof(count));
        uint16_t kept = 0;
        for (uint32_t i = 0; i < count && i < QV_CTRL_LIST_MAX_IDS; ++i) {
            uint32_t id = 0;
            std::memcpy(&id, in + 4 + 4 * i, sizeof(id));
            Ctrl* ctrl = get(id);
            if (!ctrl || ctrl->failedStatus != 0)
                continue;
            std::memcpy(out + 4 + 4 * kept, &id, sizeof(id));
            ++kept;
        }
        std::memcpy(out, &kept, sizeof(kept));
    }

    // The first listed controller that did not fail discovery, null when none.
    Ctrl* firstWorking() const {
        for (uint32_t i = 0; i < *count && i < QV_MAX_CONTROLLERS; ++i) {
            Ctrl* ctrl = byIndex(i);
            if (ctrl && ctrl->failedStatus == 0)
                return ctrl;
        }
        return nullptr;
    }

    // Copies the record into the next slot and creates the slot's lock; 0x8018
    // (nothing added) when the lock cannot be created.
    uint32_t add(const Ctrl* record) const {
        HbaScope scope(kind, "AddCtrl");
        pthread_mutex_lock(lock);
        if (*count >= QV_MAX_CONTROLLERS) {
            pthread_mutex_unlock(lock);
            return QV_ERR_INVALID_PARAM;
        }
        Ctrl* slot = &slots[*count];
        std::memcpy(static_cast<void*>(slot), static_cast<const void*>(record), sizeof(Ctrl));
        slot->lockCreated = false;
        uint32_t status = initLock(&slot->lock);
        if (status != 0) {
            slot->ctrlId = QV_CTRL_FREE;
            pthread_mutex_unlock(lock);
            return status;
        }
        slot->lockCreated = true;
        ++*count;
        pthread_mutex_unlock(lock);
        return 0;
    }

    // Adds a record made of the common part, the rest zeroed and then set by
    // `prepare` (the kind's own fields).
    template <class Prepare> uint32_t addFrom(const HbaCtrlCommon& common, Prepare prepare) const {
        Ctrl* record = new (std::nothrow) Ctrl;
        if (!record)
            return QV_ERR_MEMORY_ALLOC;
        std::memset(static_cast<void*>(record), 0, sizeof(Ctrl));
        static_cast<HbaCtrlCommon&>(*record) = common;
        prepare(*record);
        uint32_t status = add(record);
        delete record;
        return status;
    }

    void remove(uint32_t ctrlId) const {
        HbaScope scope(kind, "RemoveCtrl");
        pthread_mutex_lock(lock);
        for (uint32_t i = 0; i < *count && i < QV_MAX_CONTROLLERS; ++i) {
            if (slots[i].ctrlId == ctrlId) {
                cleanUp(&slots[i]);
                --*count;
                break;
            }
        }
        pthread_mutex_unlock(lock);
    }

    void cleanUp(Ctrl* ctrl) const {
        HbaScope scope(kind, "CtrlCleanUp");
        ctrl->ctrlId = QV_CTRL_FREE;
        ctrl->protocol = 0;
        if (ctrl->lockCreated) {
            if (destroyLock(&ctrl->lock) != 0)
                error("CtrlCleanUp: destroying the controller lock failed");
            ctrl->lockCreated = false;
        }
    }
};

// A discovery step's failure: the adapter stays listed and answers `status`
// (an IOCTL failure for a step that failed without one) from now on.
void HbaFailAdapter(HbaCtrlCommon* ctrl, uint32_t status, const char* step, HbaLineSink error);
