// Creation of virtual drives on a RAID controller: the add vd command on fresh
// drives or in the free space of a drive group, one RAID 0 per drive with
// "each", drives made EPDs or JBODs, hot spares of the new drive, the SSD-cache
// association, and the options that shape them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;
class Array;
class ArraySpaceInfo;
class CmdObject;
class Controller;
class DiskGroup;
class KeyValueView;
class PhysicalDevice;
class RaidManager;
class UnCfgdVdOnFreeSpOnPd;
class UnCfgdVdOnFreshPd;
class UnConfiguredVd;
class VdId;
namespace json {
class Object;
} // namespace json

class AddVDCp : public JqCliRootCp {
public:
    AddVDCp();
    ~AddVDCp() override;
    AddVDCp(const AddVDCp&) = delete;
    AddVDCp& operator=(const AddVDCp&) = delete;

    int process(CommandContext& context) override;
    // Fills the text from the status (the firmware's description, the text
    // recorded earlier in the command, or the add wording) and records it.
    int32_t reportStatus(int32_t status, std::string& text, bool isVd, bool isEpd);
    int32_t getPropertiesFromKeyval(CommandContext& context);
    // The steps of the options: the drive layout, the RAID level and the
    // caching combinations; the write policy; the other policies, cluster
    // access and cache bypass. 0, or the reported failure.
    int32_t readLayoutOptions(KeyValueView& options);
    int32_t readWritePolicy(Adapter* adapter, CpController* controller, KeyValueView& options);
    int32_t readOtherPolicies(Adapter* adapter, KeyValueView& options);
    int32_t createUserPdList(CommandContext& context);
    // Spins up the drives of the lists (drives of the manager's controller).
    int32_t SpinUpDrives(RaidManager* manager, ArrayList<ArrayList<PhysicalDevice*>*>* drives);
    // The checks of the request against the controller (the RAID 1E support
    // back in *enhanced) and of the strip size; false ends the command with *status.
    bool checkAddRequest(RaidManager* manager, Adapter* adapter, KeyValueView& options, uint8_t* enhanced,
                         int32_t* status);
    bool checkStripSize(Adapter* adapter, int32_t* status);
    // The drives of the command: the first on fresh drives unless a group
    // holds them, the others in the group's free space; the command's status.
    int32_t addVirtualDrives(CommandContext& context, DiskGroup* group, uint8_t enhanced);
    int32_t cfgOnNewArray(CommandContext& context, VdId** newVdId);
    // The steps of a drive group on fresh drives; false ends it with *status
    // (the plan is ended and the reply recorded).
    bool checkFreshSupport(Adapter* adapter, KeyValueView& options, int32_t* status);
    bool planFreshSpans(Adapter* adapter, KeyValueView& options, UnCfgdVdOnFreshPd* plan, int32_t* status);
    bool applyFreshSettings(CommandContext& context, Adapter* adapter, UnCfgdVdOnFreshPd* plan,
                            int32_t* status);
    bool applyFreshSize(KeyValueView& options, UnCfgdVdOnFreshPd* plan, int32_t* status);
    // The drives of one span the plan takes, into chosen; the refusal's text or null.
    const char* chooseSpanDrives(KeyValueView& options, UnCfgdVdOnFreshPd* plan,
                                 ArrayList<PhysicalDevice*>* span, ArrayList<PhysicalDevice*>* chosen);
    // Ends the fresh-drive plan: its span lists (not the drives) and the plan go.
    void endFreshPlan();
    // One virtual drive in a free segment of the group: the first free one, or
    // the one right after virtual drive afterVd (255: none). index selects the
    // SIZE and NAME options of this drive.
    int32_t cfgOnFreeSpace(CommandContext& context, DiskGroup* group, VdId** newVdId, uint8_t index,
                           uint8_t afterVd);
    // The steps of a drive in free space; false: the plan ends with *code and *text.
    ArraySpaceInfo* chooseFreeSegment(ArrayList<ArraySpaceInfo*>* usage, uint8_t afterVd, bool* occupied);
    bool planFreeSegment(UnCfgdVdOnFreeSpOnPd* plan, ArraySpaceInfo* chosen,
                         ArrayList<ArraySpaceInfo*>** freeList, int32_t* code, const char** text);
    bool applyFreeSpaceSettings(Controller* controller, Adapter* adapter, KeyValueView& options,
                                UnCfgdVdOnFreeSpOnPd* plan, int32_t* code, const char** text);
    bool applyFreeSpaceSize(KeyValueView& options, UnCfgdVdOnFreeSpOnPd* plan, Array* first, uint8_t index,
                            int32_t* code, const char** text);
    bool applyFreeSpacePolicies(Adapter* adapter, UnCfgdVdOnFreeSpOnPd* plan, int32_t* code,
                                const char** text);
    bool refusePlan(int32_t* code, const char** text, int32_t status, const char* why);
    int32_t processR0each(CommandContext& context);
    int32_t processEPDEach(CommandContext& context);
    // The spare drives of the command become hot spares dedicated to the new drive.
    int32_t setHSP(CommandContext& context, VdId* newVdId);
    // 0 for the OEM customer's controller, 1 for any other.
    uint8_t oemCtrlCheck(CpController* controller);
    // Adds the drive to the SSD-cache pool's target-id list (the context's
    // manager refreshed first).
    int32_t associateVDToCachePool(CommandContext& context, uint8_t targetId);
    // Adds (enable 1) or removes (0) the drive from the target-id list of the
    // cache drive cacheVdId (255: not known), on the controller of the manager
    // and its adapter (the command's; either null: no controller).
    int32_t enblDsblSSDCaching(uint8_t targetId, uint8_t enable, RaidManager* manager, Adapter* adapter,
                               uint8_t cacheVdId);

    // The SSD-cache virtual drive of "add vd cindrel": the checks, the drive,
    // then the drives named by ASSIGNVDS attached to its pool.
    int32_t processxj(CommandContext& context);
    int32_t configSSSCD(CommandContext& context);
    // One detail row of a drive attached to the cache.
    void crtDtldStatusForVdProp(uint8_t targetId, const char* property, const char* value, int32_t status,
                                const char* text, json::Object* row);

    // A drive address of the per-drive forms: enclosure device id and slot.
    struct PdId {
        uint8_t slot;
        uint16_t enclosure;
        PhysicalDevice* getPd(RaidManager* manager) const;
        std::string toString() const;
    };

private:
    int32_t fail(int32_t status, const char* text);
    // Prints the reply with the recorded description; the status back.
    int finish(int32_t status);
    void clearUserPdList();
    // One size row; freeSpace chooses the wording of a drive not shown to the host.
    void addSizeRow(KeyValueView& options, uint32_t index, int32_t status, bool freeSpace);
    void addHotSpareRow(KeyValueView& options, int32_t status);
    // The hot spares of step 20.5/21.6 of the frame: 0, or the reported failure.
    int32_t assignHotSpares(CommandContext& context, VdId* newVdId);
    // Re-spans a RAID 1/10 list for enhanced RAID 1E: 0 when done or not wanted.
    int32_t respanForRaid1E(Adapter* adapter, uint32_t driveCount);
    // The work list of the per-drive forms; 0, or the reported failure.
    int32_t buildDriveWorkList(CpController* controller, RaidManager* manager, KeyValueView& options,
                               bool logList, std::vector<PdId>* work);
    void addDriveRow(const PdId& drive, int32_t status, const std::string& text);
    // The drive of a work-list entry when it can be configured; otherwise
    // null, counted, and (when the user named the drives) a failed row.
    PhysicalDevice* configurableDrive(const PdId& address, RaidManager* manager, bool named,
                                      size_t* notConfigurable, bool* failed);
    // Power saving from the controller's records into the plan; the unmap
    // support read from the same record. 0, or the reported failure.
    int32_t applyPowerSavings(Controller* controller, UnConfiguredVd* plan, uint8_t* unmapSupported);
    // Emulation type of the EMULATIONTYPE option into the plan; the refusal text or null.
    const char* applyEmulation(Adapter* adapter, UnConfiguredVd* plan, KeyValueView& options,
                               const char* noForceText);
    // Whether the disk-cache policy is kept on SSDs whose write-cache change is blocked.
    bool keepsSsdDiskCache() const;
    // The target-id block of a cache drive as a working list; 0 or the status.
    int32_t readTargetIds(Adapter* adapter, uint8_t cacheVdId, ArrayList<uint8_t>* ids);
    int32_t writeTargetIds(Adapter* adapter, ArrayList<uint8_t>* ids);
    // The ASSIGNVDS drives attached to the new cache drive; the command's status.
    int32_t attachToCache(CommandContext& context);
    // The cache drive's spans into the plan; false ends it with *status.
    bool planCacheSpans(KeyValueView& options, UnCfgdVdOnFreshPd* plan, int32_t* status);

    ArrayList<ArrayList<PhysicalDevice*>*>* userPdListListPtr_;
    // The property block.
    uint8_t allSSDs;
    uint8_t anySSD;
    uint8_t raidLevel;
    uint8_t stripSize;
    uint8_t writePolicy;
    uint8_t readPolicy;
    uint8_t pdCachePolicy;
    uint8_t forceWriteBack;
    int8_t powerSaveLevel;
    uint8_t ioPolicy;
    int32_t cbSize;
    int32_t cbMode;
    int32_t stripSizeError;
    int32_t totalPdCount;
    int32_t pdCount;
    int32_t numArrays;
    int32_t pdPerArray;
    uint8_t exclusiveAccess;
    uint32_t oemId;
    // Planner state.
    uint8_t nameIndex;
    char shortMessage[150];
    UnCfgdVdOnFreshPd* freshPdPlan;
    UnCfgdVdOnFreeSpOnPd* freeSpacePlan;
};
