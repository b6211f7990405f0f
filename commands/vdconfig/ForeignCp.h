// Foreign configurations on a RAID controller (/cx/fall): the summary, which
// the controller displays include, the topology, preview, import and delete.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;
class DiskGroup;
class KeyValueView;
class PhysicalDevice;
class RaidManager;
class RmCfg;
namespace json {
class Array;
class Object;
} // namespace json

class ForeignCp : public JqCliRootCp {
public:
    ForeignCp()
        : securityEnabled(0), lockKeyFailed(0), lockKeyAssigned(0), newFrnCfgApi(0), foreignCount(0),
          lockPDCnt(0), allForeign(0), piSupported(0), adapter(nullptr) {
        shortMessage[0] = 0;
    }
    ~ForeignCp() override {}

    int process(CommandContext& context) override;
    // Records the status and description of the operation; status back.
    uint32_t setOperationStatus(uint32_t status, std::string& text);
    // The summary of every foreign configuration of the command's controller,
    // added to the shared reply object.
    uint32_t process_show(CommandContext& context, uint8_t readCount);

    // The longest key text the escrow record holds before its terminating NUL.
    static const size_t kMaxKeyLength = 103;

private:
    // The security key, the foreign count and the locked drives; 0 to go on.
    uint32_t verifySettings(CommandContext& context);
    // The forms of the command on the controller of the manager (the command's).
    uint32_t process_show_all(RaidManager* manager);
    uint32_t process_preview(RaidManager* manager);
    uint32_t process_import(RaidManager* manager);
    uint32_t process_del(RaidManager* manager);
    uint32_t endWith(uint32_t status, const char* text);

    // Rows of the drives locked by a foreign key, appended to rows; their count.
    // The topology rows carry the drive's device id and free space as well.
    uint8_t appendLockedRows(RaidManager* manager, json::Array& rows, json::Object& row, bool topology);
    static bool lockedByForeignKey(PhysicalDevice* drive);
    // All foreign configurations merged as after an import, and their drive
    // groups. The read's status (nothing kept on failure); a configuration
    // without a group list is deleted and answers 0 with *noGroups set.
    static uint32_t readForeignGroups(RaidManager* manager, RmCfg** cfg, ArrayList<DiskGroup*>** groups,
                                      bool* noGroups);
    static bool holdsForeignDrives(DiskGroup* group);
    // Blocks of the given size as KB, formatted for the edition.
    static std::string sizeText(uint64_t blocks, uint16_t blockSize);
    static std::string memberText(const json::Object& row, const char* name);

    uint8_t securityEnabled;
    uint8_t lockKeyFailed;
    uint8_t lockKeyAssigned;
    uint8_t newFrnCfgApi;
    uint8_t foreignCount;
    uint8_t lockPDCnt;
    uint8_t allForeign;
    uint8_t piSupported;
    char shortMessage[150];
    Adapter* adapter;
};
