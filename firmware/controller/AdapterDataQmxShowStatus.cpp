// The "Status" section of the controller report: health, memory error
// counters, the energy pack's status word, the conditions that want the
// administrator's attention and the current personality.
#include <cstdio>
#include <string>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxEnergyPack.h"
#include "firmware/records/HxRecordBits.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"
#include "transport/Controller.h"

namespace {

const char* healthWord(uint8_t code) {
    switch (code) {
    case 0:
        return "Optimal";
    case 1:
        return "Needs Attention";
    case 2:
        return "Safe-Mode";
    case 3:
        return "Failed";
    default:
        return "Unknown";
    }
}

void setFlag(json::Object& rows, const char* name, uint8_t bit) {
    rows[name] = json::TrivialType_T<std::string>(bit ? "Yes" : "No");
}

// The current personalities, from bit 0 up; "eHBA-MODE" alone has no blank.
std::string personalityText(uint8_t current, uint32_t oem) {
    std::string text;
    if (current & 0x01)
        text += "RAID-Mode ";
    if (current & 0x02)
        text += "HBA-Mode ";
    if (current & 0x04)
        text += "SDS-Mode ";
    if (current & 0x08)
        text += oem == 2 ? "eHBA-MODE" : "JBOD-Mode ";
    return text;
}

enum : uint32_t { kPersonalitySize = 24 };

} // namespace

uint32_t AdapterDataQmx::getShowStatus(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowStatus");
    Controller* owner = getController();
    RaidManager* manager = owner ? RaidManager::getInstance(owner) : nullptr;
    uint32_t oem = 0;
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out)
        return kAdpFailure;
    json::Object& rows = *out;
    const HX_CTRL_INFO* info = ctrlInfo;
    if (getOem(&oem) != 0)
        oem = 0;
    // Without a manager the health cannot be worked out.
    rows["Controller Status"] =
        json::TrivialType_T<std::string>(manager ? healthWord(manager->getControllerStatus()) : "Unknown");
    rows["Memory Correctable Errors"] = json::Number(info->memCorrectableErrorCount);
    rows["Memory Uncorrectable Errors"] = json::Number(info->memUnCorrectableErrorCount);
    rows["ECC Bucket Count"] = json::Number(info->eccBucketCount);
    setFlag(rows, "Any Offline VD Cache Preserved",
            hxrec::flag(info, hxinfo::ctrlStatus_offlineVdCachePreserved));

    Resource* terms = Resource::getInstance();
    char label[100] = {};
    snprintf(label, sizeof(label), "%s Status", terms && terms->bbuTerm ? terms->bbuTerm : "BBU");
    if (getBatteryInfo() == 0 && bbuStatus)
        rows[label] = json::Number(static_cast<long>(bbuStatus->fwStatus));
    else
        rows[label] = json::TrivialType_T<std::string>("NA");

    const uint8_t download = hxrec::flag(info, hxinfo::ctrlStatus_pdFirmwareDownloadInProgress);
    setFlag(rows, "PD Firmware Download in progress", download);
    const bool oemEdition = terms && terms->getEdition() == 3;
    setFlag(rows, oemEdition ? "Support Drive Firmware Download" : "Support PD Firmware Download", download);
    setFlag(rows, "Lock Key Assigned", hxrec::flag(info, hxinfo::ctrlStatus_lockKeyAssigned));
    setFlag(rows, "Failed to get lock key on bootup", hxrec::flag(info, hxinfo::ctrlStatus_lockKeyFailed));
    setFlag(rows, "Lock key has not been backed up",
            hxrec::flag(info, hxinfo::ctrlStatus_lockKeyNotBackedUp));
    setFlag(rows, "Bios was not detected during boot", hxrec::flag(info, hxinfo::ctrlStatus_biosNotDetected));
    setFlag(rows, "Controller must be rebooted to complete security operation",
            hxrec::flag(info, hxinfo::ctrlStatus_rebootForSecurityOperation));
    setFlag(rows, "A rollback operation is in progress",
            hxrec::flag(info, hxinfo::ctrlStatus_rollbackInProgress));
    setFlag(rows, "SSC Policy is WB", hxrec::flag(info, hxinfo::ctrlStatus_sscPolicyWb));
    setFlag(rows, "Controller has booted into safe mode", hxrec::flag(info, hxinfo::ctrlStatus_safeModeBoot));
    setFlag(rows, "Controller shutdown required", hxrec::flag(info, hxinfo::ctrlShutdownRequired));

    status = 0;
    if (hxrec::field(info, hxinfo::adapterOperations3_supportPersonalityChange) != 0) {
        uint8_t personality[kPersonalitySize] = {};
        status = getPersonality(personality);
        if (status == 0)
            rows["Current Personality"] =
                json::TrivialType_T<std::string>(personalityText(personality[0], oem));
    }
    return scope.exit(status, " retcode = ");
}
