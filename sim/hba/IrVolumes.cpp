// Volumes of integrated-RAID firmware: RAID action 0x11 (activate volume)
// makes a volume of a foreign configuration (raid.foreign) an active one,
// within raid.limits.maxVolumes and maxPhysDisks; RAID action 0x03 (delete
// volume) on a foreign volume removes it and its physical disks, so that its
// drives become unconfigured; the compatibility check (0x23) whose source is
// a volume answers the volume's protection information. Other actions are
// not answered here.
#include <algorithm>
#include <cstring>
#include <vector>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "sim/LittleEndian.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

const uint8_t kActionDeleteVolume = 0x03;
const uint8_t kActionActivateVolume = 0x11;
const uint8_t kActionCompatibilityCheck = 0x23;
const uint32_t kSourceIsVolume = 2;
const uint16_t kInvalidField = 0x0007;
const uint16_t kInsufficientResources = 0x0006;

Json* arrayOf(Json& object, const char* name) {
    return object.is_object() && object.contains(name) && object[name].is_array() ? &object[name] : nullptr;
}

// Any volume, active or foreign, by handle.
const Json* volumeByHandle(Json& raid, uint32_t handle) {
    std::vector<Json*> configs = {&raid};
    if (Json* foreign = arrayOf(raid, "foreign"))
        for (Json& config : *foreign)
            configs.push_back(&config);
    for (Json* config : configs)
        if (Json* volumes = arrayOf(*config, "volumes"))
            for (const Json& volume : *volumes)
                if (number(volume, "handle") == handle)
                    return &volume;
    return nullptr;
}

// The foreign configuration and the position in it of the volume with this
// handle.
bool findForeign(Json& raid, uint32_t handle, Json** config, size_t* index) {
    Json* foreign = arrayOf(raid, "foreign");
    for (size_t c = 0; foreign && c < foreign->size(); ++c) {
        Json* volumes = arrayOf((*foreign)[c], "volumes");
        for (size_t v = 0; volumes && v < volumes->size(); ++v) {
            if (number((*volumes)[v], "handle") == handle) {
                *config = &(*foreign)[c];
                *index = v;
                return true;
            }
        }
    }
    return false;
}

size_t countOf(Json& object, const char* name) {
    Json* list = arrayOf(object, name);
    return list ? list->size() : 0;
}

// Activation: the volume joins the active configuration with its status
// flags' inactive bit and its inactive status cleared.
uint16_t activate(Json& raid, Json& config, size_t index) {
    Json volume = config["volumes"][index];
    const Json limits = raid.value("limits", Json::object());
    size_t members = countOf(volume, "members");
    size_t activeDisks = 0;
    if (Json* volumes = arrayOf(raid, "volumes"))
        for (Json& v : *volumes)
            activeDisks += countOf(v, "members");
    activeDisks += countOf(raid, "hotSpares");
    if (countOf(raid, "volumes") + 1 > number(limits, "maxVolumes", 2) ||
        activeDisks + members > number(limits, "maxPhysDisks", 14))
        return kInsufficientResources;
    volume["statusFlags"] = hex32(static_cast<uint32_t>(number(volume, "statusFlags", 0x5) & ~0x4ull));
    volume["inactiveStatus"] = 0;
    if (!arrayOf(raid, "volumes"))
        raid["volumes"] = Json::array();
    raid["volumes"].push_back(volume);
    config["volumes"].erase(config["volumes"].begin() + static_cast<long>(index));
    return 0;
}

// Deletion: the volume and its physical disks go.
void remove(Json& raid, Json& config, size_t index) {
    Json volume = config["volumes"][index];
    config["volumes"].erase(config["volumes"].begin() + static_cast<long>(index));
    Json* disks = arrayOf(raid, "physDisks");
    Json* members = arrayOf(volume, "members");
    if (!disks || !members)
        return;
    for (const Json& member : *members) {
        uint64_t num = toNumber(member);
        disks->erase(std::remove_if(disks->begin(), disks->end(),
                                    [&](const Json& d) { return number(d, "num") == num; }),
                     disks->end());
    }
}

} // namespace

int answerForeignAction(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line) {
    MPI2_RAID_ACTION_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    std::memcpy(&frame, request.frame, std::min<size_t>(sizeof(frame), request.frameSize));
    if (text(adapter, "firmware", "IT") != "IR" || !adapter.contains("raid") || !adapter["raid"].is_object())
        return -1;
    Json& raid = adapter["raid"];
    Json* config = nullptr;
    size_t index = 0;
    bool foreign = findForeign(raid, frame.VolDevHandle, &config, &index);
    bool fromVolume = frame.Action == kActionCompatibilityCheck && request.dataOut &&
                      request.dataOutSize >= 8 &&
                      ByteReader(request.dataOut, request.dataOutSize).u32(4) == kSourceIsVolume;
    if (frame.Action != kActionActivateVolume && !(frame.Action == kActionDeleteVolume && foreign) &&
        !fromVolume)
        return -1;
    MPI2_RAID_ACTION_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.Action = frame.Action;
    reply.Function = MPI2_FUNCTION_RAID_ACTION;
    reply.MsgLength = sizeof(reply) / 4;
    reply.VolDevHandle = frame.VolDevHandle;
    line["action"] = frame.Action;
    line["volDevHandle"] = frame.VolDevHandle;
    line["actionDataWord"] = hex32(frame.ActionDataWord);
    bool changed = false;
    if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
    } else if (fromVolume) {
        if (request.dataOutSize)
            line["written"] = toHex(request.dataOut, std::min<uint32_t>(request.dataOutSize, 64));
        const Json* volume = volumeByHandle(raid, ByteReader(request.dataOut, request.dataOutSize).u16(0));
        if (!volume)
            reply.IOCStatus = kInvalidField;
        else
            ByteWriter(reply.ActionData, sizeof(reply.ActionData))
                .u32(8, boolean(*volume, "protection") ? 0x3 : 0);
    } else if (!foreign) {
        reply.IOCStatus = kInvalidField;
    } else if (frame.Action == kActionActivateVolume) {
        reply.IOCStatus = activate(raid, *config, index);
        changed = reply.IOCStatus == 0;
    } else {
        remove(raid, *config, index);
        changed = true;
    }
    line["iocStatus"] = hex32(reply.IOCStatus);
    if (request.reply)
        std::memcpy(request.reply, &reply, std::min<size_t>(sizeof(reply), request.replySize));
    return changed ? 1 : 0;
}

} // namespace hba
} // namespace sim
