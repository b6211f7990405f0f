// /cx show all on a host bus adapter: every section the adapter's library
// reports, in a fixed order; a failed section leaves its (empty or partial)
// object and one status row, and the report goes on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/ArrayList.h"
#include "base/ByteOrder.h"
#include "commands/hba/HbaLibCommands.h"
#include "dispatch/JqCliRootCp.h"
#include "output/Json.h"

class ITSwCtAlCp : public JqCliRootCp {
public:
    ITSwCtAlCp();
    ~ITSwCtAlCp() override;
    int process(CommandContext& context) override;

    // One drive of the drive-detail order: (enclosure, slot), then list order.
    struct SortedPd {
        uint16_t enclDeviceId;
        uint16_t slot;
        uint16_t deviceId;
    };

    // Section builders: 0, or the library status that stopped them.
    uint32_t getShowBasic(uint8_t type, uint32_t ctrlId, json::Object* section);
    uint32_t getShowVersion(uint8_t type, uint32_t ctrlId, json::Object* section);
    uint32_t getShowBus(uint8_t type, uint32_t ctrlId, json::Object* section);
    uint32_t getShowPendingImages(uint8_t type, uint32_t ctrlId, json::Object* section);
    uint32_t getShowStatus(uint8_t type, uint32_t ctrlId, json::Object* section);
    uint32_t getShowSupportedAdpOperations(uint8_t type, uint32_t ctrlId, json::Object* section);
    uint32_t getShowHwConfig(uint8_t type, uint32_t ctrlId, json::Object* section);
    uint32_t getShowPolicies(uint8_t type, uint32_t ctrlId, json::Object* section);
    uint32_t getShowBoot(uint8_t type, uint32_t ctrlId, json::Object* section);
    uint32_t getShowDefaults(uint8_t type, uint32_t ctrlId, json::Object* section);
    uint32_t getShowCapabilities(uint8_t type, uint32_t ctrlId, json::Object* section);
    // Adds "Enclosure Information" to the response object when the adapter has an enclosure.
    uint32_t getShowEnclosureInfo(uint8_t type, uint32_t ctrlId, json::Object* response);
    // The drive details in (enclosure, slot) order; sets hasPdDetails when any was added.
    uint32_t getShowPdInfo(uint8_t type, uint32_t ctrlId, json::Object* section, CpController* controller);

    // Fills the drive order from the list's (bounded) entries.
    int createSortedPdData(const HX_PD_LIST* list);
    static void addPolicyRow(const std::string& policy, const std::string& current,
                             const std::string& byDefault, json::Object* row);
    static void fillCtrlStatusRow(uint8_t ctrl, uint32_t status, std::string message, json::Object* row);

    const SortedPd* sortedPds() const { return sortedPd; }
    uint32_t sortedPdCount() const { return sortedCount; }
    bool hasPdDetails() const { return pdDetails != 0; }

    // The controller information of the command's records, as a section reads it.
    struct CtrlInfo {
        const uint8_t* bytes = nullptr;
        // Over the record; zeros when it could not be allocated.
        ByteReader reader() const;
    };
    // The controller information from the command's records (asked of the
    // library once while the command runs): the library status.
    uint32_t readCtrlInfo(uint8_t type, uint32_t ctrlId, CtrlInfo* info);

private:
    // The command's records of the adapter (type, ctrlId), made at the first use.
    hba::CommandRecords& recordsOf(uint8_t type, uint32_t ctrlId);
    // The PCI information (112 bytes, zeros on failure); a failure prints the reply.
    uint32_t getPciInfo(uint8_t type, uint32_t ctrlId, uint8_t* out112);
    // The controller information and properties of the policy sections.
    uint32_t readInfoAndProps(uint8_t type, uint32_t ctrlId, CtrlInfo* info, uint8_t* props);
    // Records a failed step: one status row, the last failure's.
    void recordFailure(uint32_t status, const char* fallback);

    hba::CommandRecords records;
    SortedPd* sortedPd;
    uint32_t sortedCount;
    uint8_t pdDetails;
    json::Object statusRow;
};
