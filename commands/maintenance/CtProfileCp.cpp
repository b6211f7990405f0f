#include "commands/maintenance/CtProfileCp.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxPersonalityInfo.h"
#include "firmware/records/HxProfileList.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"

namespace {

const uint32_t kRebootStatus = 116;

bool getAdapter(const CommandContext& context, Adapter** adapter) {
    DebugScope scope("CtProfileCp::getAdapter");
    *adapter = nullptr;
    if (context.getAdapter(adapter) != 0 || !*adapter) {
        *adapter = nullptr;
        return false;
    }
    return true;
}

const char* modeName(uint8_t mode, uint32_t oem) {
    switch (mode) {
    case 1:
        return "RAID";
    case 2:
        return "HBA";
    case 4:
        return "SDS";
    case 8:
        return oem == 2 ? "eHBA" : "JBOD";
    default:
        return "Undefined";
    }
}

const char* yesNo(bool value) {
    return value ? "Yes" : "No";
}

} // namespace

std::string CtProfileCp::getProfileLegend() {
    DebugScope scope("CtProfileCp::getProfileLegend");
    return "ProfID=Profile ID|MaxPhyDrv=Maximum Physical Drives|MaxLD=Maximum Logical Devices\n"
           "MaxPCIeDev=Maximum PCIe Devices|MaxAHCIDev=Maximum AHCI Devices\n"
           "Dflt=Default Profile|WBSup=Write Back Support|Curr=Current Profile\n"
           "Optm=Optimal Profile|Pend=Pending Profile|Cmp=Compatible";
}

void CtProfileCp::addProfileRow(const std::string& mode, const std::string& id, uint16_t maxPds,
                                uint16_t maxLds, uint16_t maxPcie, uint16_t maxAhci, bool isDefault,
                                bool current, bool optimal, bool pending, bool writeBack, bool compatible,
                                json::Object& row) {
    DebugScope scope("CtProfileCp::addProfileRow");
    row["Mode"] = json::String(mode);
    row["ProfID"] = json::String(id);
    row["MaxPhyDrv"] = json::Number(maxPds);
    row["MaxLD"] = json::Number(maxLds);
    row["MaxPCIeDev"] = json::Number(maxPcie);
    row["MaxAHCIDev"] = json::Number(maxAhci);
    row["Dflt"] = json::String(yesNo(isDefault));
    row["Curr"] = json::String(yesNo(current));
    row["Optm"] = json::String(yesNo(optimal));
    row["Pend"] = json::String(yesNo(pending));
    row["WBSup"] = json::String(yesNo(writeBack));
    row["Cmp"] = json::String(yesNo(compatible));
}

int CtProfileCp::buildProfileTable(CommandContext& context, json::Object& row) {
    DebugScope scope("CtProfileCp::buildProfileTable");
    using namespace hxprofile;
    Adapter* adapter = nullptr;
    if (!getAdapter(context, &adapter))
        return scope.exit(-1);
    uint32_t oem = 0;
    adapter->getOem(&oem);

    std::vector<uint8_t> head(kFirstRead, 0);
    if (adapter->getPersonalitySettings(head.data(), kFirstRead) != 0)
        return scope.exit(-1);
    uint32_t length = kHeaderSize + kEntryRoom * static_cast<uint32_t>(loadLe16(&head[kEntryCount]));
    if (length > 0xFFFF)
        return scope.exit(-1); // more entries than one read can carry
    std::vector<uint8_t> list(length, 0);
    if (adapter->getPersonalitySettings(list.data(), static_cast<uint16_t>(length)) != 0)
        return scope.exit(-1);

    uint16_t current = loadLe16(&list[kCurrentId]);
    uint16_t pending = loadLe16(&list[kPendingId]);
    uint32_t step = loadLe16(&list[kEntrySize]);
    uint32_t count = loadLe16(&list[kEntryCount]);
    // Every entry the header claims must lie within the bytes read.
    if (count != 0 && (step < kEntryUsed || kHeaderSize + (count - 1) * step + kEntryUsed > length))
        return scope.exit(-1);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = &list[kHeaderSize + i * step];
        uint16_t id = loadLe16(entry + kId);
        uint8_t flags = entry[kFlags];
        char idText[8];
        snprintf(idText, sizeof(idText), "%d", id);
        addProfileRow(modeName(entry[kMode], oem), idText, loadLe16(entry + kMaxPds),
                      loadLe16(entry + kMaxLds), loadLe16(entry + kMaxPcie), loadLe16(entry + kMaxAhci),
                      flags & 0x01, id == current, flags & 0x04, id == pending, flags & 0x10, flags & 0x02,
                      row);
        rows.Insert(row);
    }
    return scope.exit(0);
}

int CtProfileCp::selectProfile(CommandContext& context, uint8_t support) {
    DebugScope scope("CtProfileCp::selectProfile");
    using namespace hxprofile;
    if (support != 1)
        return scope.exit(handleOuput(-1, "Set profile not supported"));
    KeyValueView& options = context.options;
    KeyValue* given = options.get(TOKEN_PROFILE_ID, 0);
    // The whole number counts: 65537 is no profile, not profile 1.
    int64_t wanted = given ? given->getLongValue() : 0;
    Adapter* adapter = nullptr;
    if (!getAdapter(context, &adapter))
        return scope.exit(-1);
    if (wanted < 0 || wanted > 255)
        return scope.exit(handleOuput(-1, "Invalid profile id"));
    uint16_t id = static_cast<uint16_t>(wanted);

    std::vector<uint8_t> head(kFirstRead, 0);
    int status = static_cast<int>(adapter->getPersonalitySettings(head.data(), kFirstRead));
    if (loadLe16(&head[kCurrentId]) == id && loadLe16(&head[kPendingId]) == kNonePending)
        return scope.exit(handleOuput(status, "No change in profile settings"));

    HX_PERSONALITY_INFO personality = {};
    status = static_cast<int>(adapter->getPersonality(&personality));
    if (status != 0)
        return scope.exit(handleOuput(status, "Failed to get personality settings"));

    status = static_cast<int>(adapter->setPersonality(personality.currentPersonalities, id));
    char text[120];
    if (status == 0 || static_cast<uint32_t>(status) == kRebootStatus) {
        snprintf(text, sizeof(text), "ProfileID %d %s", id,
                 status == 0 ? "has been set"
                             : "has been set. Please reboot the system for the changes to take effect");
        return scope.exit(handleOuput(0, text));
    }
    return scope.exit(handleOuput(status, getfwerrordescription(status)));
}

int CtProfileCp::process(CommandContext& context) {
    DebugScope scope("CtProfileCp::process");
    uint16_t verb = context.command.getTokenId();
    rows.Clear();
    Adapter* adapter = nullptr;
    if (!getAdapter(context, &adapter))
        return scope.exit(-1);
    uint8_t support = 0;
    adapter->getProfileMgmtSupport(&support);
    if (support == 0)
        return scope.exit(handleOuput(-1, "Profile management operations are not supported"));
    if (verb == TOKEN_SET)
        return scope.exit(selectProfile(context, support));
    if (verb != TOKEN_SHOW)
        return scope.exit(0);
    rowObject.Clear();
    int built = buildProfileTable(context, rowObject);
    if (built != 0) {
        uint8_t status = static_cast<uint8_t>(built);
        return scope.exit(handleOuput(status, getfwerrordescription(status)));
    }
    if (!rows.Empty()) {
        (*responseObject)["Controller Properties"] = rows;
        (*responseObject)["Legacy Message"] = json::String(getProfileLegend());
    }
    return scope.exit(0);
}
