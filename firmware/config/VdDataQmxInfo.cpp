// The short properties summary of a virtual drive: type, name, state, level,
// size and strip size, or for an SSD-cache virtual drive the drives it caches.
#include <cstdio>
#include <vector>

#include "base/Globals.h"
#include "firmware/config/VdDataQmx.h"
#include "firmware/config/VdDisplayText.h"
#include "firmware/records/HxLdInfo.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/SizeFormat.h"

namespace {

const uint32_t kFailure = static_cast<uint32_t>(-1);

// Blocks of 512 bytes as the size text of the wording in force.
std::string blocksText(uint64_t blocks) {
    char text[80] = {};
    if (gOemWording)
        formatSizeIec(blocks / 2, text);
    else
        formatSize(blocks / 2, text);
    return text;
}

} // namespace

uint32_t VdDataQmx::VdInfo(json::Object* out) {
    DebugScope scope("VdDataQmx::VdInfo");
    if (!out)
        return kFailure;
    uint32_t status = getHxLdInfo();
    if (status == 0)
        status = getHxLdProperties();
    if (status == 0)
        status = getHxLdParameters();
    if (status != 0)
        return status;
    if (!ldInfo || !ldProperties || !ldParameters)
        return kFailure;
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return kFailure;

    const uint8_t sscdType = ldParameters[kLdParSscd];
    if (sscdType == 1 || sscdType == 2) {
        if (adapter->isCtrlOmbrelHalvorn())
            (*out)["Ombrel Cache Drive Type"] = json::String("OmbrelHalvorn");
        else
            (*out)["Virtual Drive Type"] = json::String("Cindrel");
        (*out)["Name"] = json::String(vddisplay::nameText(ldProperties));
        (*out)["Size"] = json::String(blocksText(ldInfo->size));
        std::vector<uint8_t> ids;
        status = readSscdTargetIds(ids);
        if (status != 0)
            return status;
        if (ids.empty()) {
            (*out)["Target Id of the Associated LDs :"] = json::String("None");
        } else {
            json::Array list;
            for (uint8_t id : ids)
                list.Insert(json::Number(static_cast<long>(id)));
            (*out)["Target Id of the Associated LDs :"] = list;
        }
        return 0;
    }

    (*out)["VD"] = json::Number(static_cast<long>(targetId()));
    if ((ldParameters[kLdParFlags] & 0x01) && allDrivesHavePhyType2())
        (*out)["Virtual Drive Type"] = json::String("Ombrel");
    (*out)["Name"] = json::String(vddisplay::nameText(ldProperties));
    (*out)["State"] = json::String(vdStateLongText(ldParameters[kLdParState]));
    uint8_t prl = 0;
    // A failing level read is the answer, but the summary goes on.
    status = getPrl(&prl);
    char level[40];
    snprintf(level, sizeof(level), "%d,%d,%d ", prl, ldParameters[kLdParSrl], ldParameters[kLdParRlq]);
    (*out)["RAID Level(PRL,SRL,RLQ)"] = json::String(level);
    uint64_t blocks = 0;
    if (ldInfo->flags303 & 0x01)
        blocks = ldInfo->size;
    else
        getDataAndParitySize(&blocks, nullptr);
    (*out)["Size"] = json::String(blocksText(blocks));
    (*out)["Strip"] = json::String(vddisplay::stripSizeText(ldParameters[kLdParStripe]));
    return status;
}
