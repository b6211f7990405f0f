// The RAID manager of one controller over a snapshot of its configuration: the
// adapter, the configuration model, the unconfigured and system drive lists and a
// combined list of every known drive. Most operations pass straight to the
// controller's RmData; lookups answer from the snapshot first; the check
// operations carry the model's own rules.
//
// The drive lists it hands out are its own, but getConfigurablePdList's (the
// caller's list, not its drives): no caller deletes one, and each stays valid
// until the next refresh. Without a configuration each ask reads its list anew
// and the manager keeps it; the drives of such a list of all drives are made
// for it and go with it.
//
// Result codes of the checks (worded by the command layer):
//   -1 an array with a missing drive has no virtual-drive list; the foreign guard
//      refused; a null drive in the unconfigured list
//    1 drives mix configurable and configured ones, or an existing drive is in no array
//    2 a drive's state is unreadable, unconfigured bad or failed
//    3 spans of unequal size; an array without virtual drives or without free space
//    5 spans do not match the existing arrays
//    6 no span list, or a null span
//    7 no spans, or an empty span
//    8 drive group not found
//    9 drive group's arrays or a span's array not found
//   10 spans and the group's arrays do not correspond
//   11 no configurable drive; free space of an array unreadable or empty
//   12 no configurable drive to list; free segments of the group's arrays differ
//   26 the controller or an array holds its maximum number of virtual drives
//   28 a drive of the group is being rebuilt
#pragma once
#include <cstdint>

#include "model/RaidManager.h"

class DriveMixMatrix;

class SnapShotRaidManager : public RaidManager {
public:
    enum {
        kMixedDrives = 1,
        kBadDriveState = 2,
        kUnequalSpans = 3,
        kSpansDoNotMatch = 5,
        kNoSpanList = 6,
        kEmptySpan = 7,
        kNoDiskGroup = 8,
        kNoArrays = 9,
        kArraysDoNotCorrespond = 10,
        kNoConfigurableDrive = 11,
        kNoDriveToList = 12,
        kFreeSpaceUnreadable = 11,
        kFreeSpaceDiffers = 12,
        kMaxVdsReached = 26,
        kDriveRebuilding = 28,
    };
    // The last error that canCreateVdOnFreeSpace leaves when a maximum is reached.
    static const uint32_t kMaxVdsLastError = 0x0201001A;

    SnapShotRaidManager(RmData* data, Controller* controller);
    ~SnapShotRaidManager() override;

    // RaidManager: every operation of its one list, in slot order (the destructor
    // is declared above).
#define MANAGER_OP DATA_OP_OVERRIDE
#define MANAGER_DESTRUCTOR()
#include "model/RaidManager.def"

private:
    // The snapshot: every cached list object (not the drives), the
    // configuration model and the adapter.
    void dropSnapshot();
    // Drops the snapshot and loads it again, keeping the lists handed out
    // without a configuration: the load a lookup makes for a missing
    // configuration (getDiskGroupList, getSingleEnclId) may come while a
    // caller walks one of them, from a drive of it among others.
    int32_t reload();
    // The lists of keepRead, at refresh and in the destructor.
    void dropReads();
    // A drive list read through RmData without a cached configuration, kept
    // until refresh or the destructor: the lists the manager hands out are its
    // own either way, and so are the drives of the list of all drives (RmData
    // makes them for that list alone). The read's status, or a failure when
    // it cannot be kept.
    int32_t keepRead(int32_t status, PdList** list, bool withDrives);
    // Drive-mix kind of a drive: SSDs (also when the medium is unreadable) 2 or
    // 3, hard disks 0 or 1; the lower of each pair for SAS.
    int32_t driveMixKind(PhysicalDevice* drive);
    int32_t checkForeignGuard(uint8_t index);
    int32_t checkDiskGroup(DiskGroup* group, PdSpanLists* spans);
    // The adapter's maximum number of virtual drives against the current count.
    int32_t readVdLimits(uint8_t* count, uint8_t* maximum);

    DriveMixMatrix* mixMatrix;     // process-wide, taken by refresh
    Adapter* adapter;              // owned
    PdList* allDrives;             // the list is owned, its drives are not
    RmCfg* rmCfg;                  // owned
    PdList* uncfgDrives;           // the list is owned
    PdList* systemDrives;          // the list is owned
    ArrayList<PdList*> reads;      // unconfigured and system lists of keepRead, owned (not their drives)
    ArrayList<PdList*> driveReads; // lists of all drives of keepRead, owned with their drives
    int32_t foreignCount;          // -1 until asked
};
