// The join of a virtual drive's broken-off mirror. A virtual drive whose
// mirror was split off carries "splitMirror": {"drives": [device ids],
// "name": text}, the drives of the broken-off half, held outside every array.
// The join (mailbox byte 4 the source) puts them back into the drive's first
// array (source 0: the drive's data goes to them; 1: theirs to the drive) or,
// with source 2, makes them a virtual drive of their own on a new array.
#include <algorithm>
#include <set>

#include "sim/Dcmd.h"
#include "sim/Sequence.h"
#include "sim/SimStatus.h"
#include "sim/config/ConfigModel.h"
#include "sim/drive/DriveWorld.h"

namespace sim {

namespace {

enum : uint32_t {
    kSourceImport = 2,
    kMaxTargetIds = 240,
};

Json& listOf(Json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_array())
        object[key] = Json::array();
    return object[key];
}

// The world drives of the broken-off half; kFwDeviceNotFound names one that is
// not there, kFwInvalidArguments one that an array holds (a foreign
// configuration's are marked foreign) or that the half names twice.
uint32_t splitDrives(Json& controller, const Json& split, std::vector<Json*>* drives) {
    if (!split.contains("drives") || !split["drives"].is_array())
        return kFwSuccess;
    for (const Json& id : split["drives"]) {
        Json* found = nullptr;
        for (Json& d : listOf(controller, "drives"))
            if (isNumberLike(id) && number(d, "deviceId", 0xFFFFFFFF) == toNumber(id))
                found = &d;
        if (!found)
            return kFwDeviceNotFound;
        if (drive::arrayOfDrive(controller, static_cast<uint32_t>(toNumber(id))) ||
            boolean(*found, "foreign") || std::find(drives->begin(), drives->end(), found) != drives->end())
            return kFwInvalidArguments;
        drives->push_back(found);
    }
    return kFwSuccess;
}

void bringOnline(const std::vector<Json*>& drives) {
    for (Json* d : drives) {
        (*d)["state"] = "online";
        drive::bumpSeqNum(*d);
    }
}

// Source 2: a new array of the half's drives and a virtual drive on it, with
// the lowest free target id.
uint32_t importAsNewVd(Json& controller, const Json& vd, const Json& split,
                       const std::vector<Json*>& drives) {
    if (drives.empty())
        return kFwInvalidArguments;
    Json& cfg = drive::config(controller);
    std::set<uint64_t> targets;
    for (const Json& other : listOf(cfg, "virtualDrives"))
        targets.insert(number(other, "targetId"));
    uint64_t targetId = 0;
    while (targets.count(targetId))
        ++targetId;
    if (targetId >= kMaxTargetIds)
        return kFwInvalidArguments;
    // The array takes the reference after the others (from 0 again past 0xFFFF).
    std::set<uint64_t> held;
    uint64_t next = 0, ref = 0;
    for (const Json& array : listOf(cfg, "arrays")) {
        held.insert(number(array, "ref"));
        next = std::max(next, number(array, "ref") + 1);
    }
    if (!config::freeNumber(held, next, 0xFFFF, &ref))
        return kFwInvalidArguments;
    Json array = {{"ref", ref}, {"drives", Json::array()}};
    for (Json* d : drives)
        array["drives"].push_back(number(*d, "deviceId"));
    const Json refs = vd.contains("arrays") && vd["arrays"].is_array() ? vd["arrays"] : Json::array();
    if (!refs.empty())
        if (Json* first = drive::arrayByRef(controller, toNumber(refs[0], 0xFFFFFFFFu)))
            if (first->contains("sizeBlocks"))
                array["sizeBlocks"] = (*first)["sizeBlocks"];
    Json imported = {{"targetId", targetId},
                     {"name", ""},
                     {"raidLevel", drives.size() == 1 ? 0 : number(vd, "raidLevel")},
                     {"arrays", Json::array({ref})},
                     {"sizeBlocks", number(vd, "sizeBlocks")},
                     {"state", "optimal"}};
    setRawText(imported, "name", rawText(split, "name", rawText(vd, "name")));
    listOf(cfg, "arrays").push_back(array);
    listOf(cfg, "virtualDrives").push_back(imported);
    return kFwSuccess;
}

// Sources 0 and 1: the half's drives rejoin the drive's first array.
uint32_t joinBack(Json& controller, const Json& vd, const std::vector<Json*>& drives) {
    const Json refs = vd.contains("arrays") && vd["arrays"].is_array() ? vd["arrays"] : Json::array();
    Json* array = refs.empty() ? nullptr : drive::arrayByRef(controller, toNumber(refs[0], 0xFFFFFFFFu));
    if (!array)
        return kFwInvalidArguments;
    for (Json* d : drives)
        listOf(*array, "drives").push_back(number(*d, "deviceId"));
    return kFwSuccess;
}

// 0x03110300 HX_DCMD_LD_MIRROR_JOIN: mailbox word 0 the LD reference, byte 4 the source.
uint32_t joinMirror(DcmdContext& context) {
    Json* vd = nullptr;
    uint32_t status = config::vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    const uint8_t source = context.request.mboxByte(4);
    if (!vd->contains("splitMirror") || !(*vd)["splitMirror"].is_object() || source > kSourceImport)
        return kFwInvalidArguments;
    const Json split = (*vd)["splitMirror"];
    const uint32_t targetId = static_cast<uint32_t>(number(*vd, "targetId"));
    std::vector<Json*> drives;
    status = splitDrives(context.controller, split, &drives);
    if (status == kFwSuccess)
        status = source == kSourceImport ? importAsNewVd(context.controller, *vd, split, drives)
                                         : joinBack(context.controller, *vd, drives);
    if (status != kFwSuccess)
        return status;
    // The import may have moved the list the drive sits in: find it again.
    vd = config::findVd(context.controller, targetId);
    if (vd)
        vd->erase("splitMirror");
    bringOnline(drives);
    advanceSequenceNumber(drive::config(context.controller), context.world);
    context.world.markChanged();
    return kFwSuccess;
}

} // namespace

void registerVdMirror(DcmdTable& table) {
    table.add(0x03110300, "HX_DCMD_LD_MIRROR_JOIN", &joinMirror);
}

} // namespace sim
