// Operations on one virtual drive: the background operations (consistency
// check, initialisation, reconstruction, erase), their suspension, the
// default allowed-operations word, hiding, securing, protection information
// and the removal of a blocked access.
#include <algorithm>
#include <initializer_list>

#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/Sequence.h"
#include "sim/SimStatus.h"
#include "sim/config/ConfigModel.h"

namespace sim {

namespace {

enum : uint32_t {
    kFwCannotTerminate = 5,  // "operation cannot be terminated"
    kFwCcInProgress = 23,    // "consistency check or background initialisation in progress"
    kFwInitInProgress = 24,  // "initialisation in progress"
    kFwReconInProgress = 25, // "reconstruction in progress"
    kReconRequestSize = 136,
    kReconMaxDrives = 32,
    kAllTargets = 0xFF,
};

// Allowed-operation bits that follow from what runs.
enum : uint32_t {
    kAllowStartInit = 1u << 0,
    kAllowStopInit = 1u << 1,
    kAllowStartCc = 1u << 2,
    kAllowStopCc = 1u << 3,
    kAllowStartRecon = 1u << 4,
    kAllowJoinMirror = 1u << 16,
    kAllowSuspendBgOp = 1u << 17,
    kAllowResumeBgOp = 1u << 18,
    kAllowSuspendRecon = 1u << 19,
    kAllowResumeRecon = 1u << 20,
    kAllowStartErase = 1u << 21,
    kAllowStopErase = 1u << 22,
    kAllowFullInit = 1u << 24,
};

Json& listMember(Json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_array())
        object[key] = Json::array();
    return object[key];
}

bool runs(const Json& vd, const char* name) {
    auto it = vd.find("operations");
    return it != vd.end() && it->is_array() && std::find(it->begin(), it->end(), name) != it->end();
}

using config::vdOfReference;

// A background operation starts at 0 % unless it or a conflicting one runs.
uint32_t startOperation(DcmdContext& context, Json& vd, const char* operation,
                        std::initializer_list<const char*> conflicting) {
    for (const Json& running : listMember(vd, "operations")) {
        bool clash = running == operation;
        for (const char* name : conflicting)
            clash = clash || running == name;
        if (!clash)
            continue;
        if (running == "cc" || running == "bgi")
            return kFwCcInProgress;
        return running == "recon" ? kFwReconInProgress : kFwInitInProgress;
    }
    listMember(vd, "operations").push_back(operation);
    config::forgetOperation(vd, operation);
    if (!vd.contains("progress") || !vd["progress"].is_object())
        vd["progress"] = Json::object();
    vd["progress"][operation] = 0;
    context.world.markChanged();
    return kFwSuccess;
}

uint32_t startOperation(DcmdContext& context, const char* operation,
                        std::initializer_list<const char*> conflicting) {
    Json* vd = nullptr;
    uint32_t status = vdOfReference(context, &vd);
    return status != kFwSuccess ? status : startOperation(context, *vd, operation, conflicting);
}

uint32_t stopOperations(DcmdContext& context, std::initializer_list<const char*> names) {
    Json* vd = nullptr;
    uint32_t status = vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    Json& operations = listMember(*vd, "operations");
    Json kept = Json::array();
    bool stopped = false;
    for (const Json& running : operations) {
        bool match = false;
        for (const char* name : names)
            match = match || running == name;
        if (match) {
            stopped = true;
            config::forgetOperation(*vd, running.get<std::string>().c_str());
        } else {
            kept.push_back(running);
        }
    }
    if (!stopped)
        return kFwCannotTerminate;
    operations = kept;
    context.world.markChanged();
    return kFwSuccess;
}

// Mailbox byte 4 = 0 suspend, 1 resume the running operations of the names:
// they join or leave the virtual drive's "paused" list.
uint32_t suspendResume(DcmdContext& context, std::initializer_list<const char*> names) {
    Json* vd = nullptr;
    uint32_t status = vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    bool suspend = context.request.mboxByte(4) == 0;
    auto named = [&names](const Json& operation) {
        for (const char* name : names)
            if (operation == name)
                return true;
        return false;
    };
    Json paused = Json::array();
    for (const Json& operation : listMember(*vd, "paused")) {
        if (!named(operation))
            paused.push_back(operation);
    }
    bool running = false;
    for (const Json& operation : listMember(*vd, "operations")) {
        if (!named(operation))
            continue;
        running = true;
        if (suspend)
            paused.push_back(operation);
    }
    if (!running)
        return kFwCannotTerminate;
    (*vd)["paused"] = paused;
    context.world.markChanged();
    return kFwSuccess;
}

uint32_t startCc(DcmdContext& context) {
    return startOperation(context, "cc", {"fgi", "erase", "recon"});
}
uint32_t stopCc(DcmdContext& context) {
    return stopOperations(context, {"cc", "bgi"});
}
uint32_t startInit(DcmdContext& context) {
    return startOperation(context, "fgi", {"cc", "erase", "recon"});
}
uint32_t stopInit(DcmdContext& context) {
    return stopOperations(context, {"fgi"});
}

// 0x03120200 HX_DCMD_LD_BGOP_SUSPEND_RESUME: the consistency check and the
// background initialisation.
uint32_t suspendResumeBgOps(DcmdContext& context) {
    return suspendResume(context, {"cc", "bgi"});
}

// 0x03120100 HX_DCMD_LD_RECON_SUSPEND_RESUME: the reconstruction.
uint32_t suspendResumeRecon(DcmdContext& context) {
    return suspendResume(context, {"recon"});
}

// 0x03070100 HX_DCMD_LD_RECON_START: 136 bytes {LD reference, change (0 level
// only, 1 add, 2 remove), new RAID level, drive count, percent, 32 drive
// references}. The reconstruction runs from 0 % and the virtual drive's
// "migration" keeps what was asked. A change of level only with a percent
// grows the virtual drive by that share of the room after it (an expansion).
uint32_t startRecon(DcmdContext& context) {
    Json* vd = nullptr;
    uint32_t status = vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    const std::vector<uint8_t>& in = context.request.in;
    if (in.size() < kReconRequestSize)
        return kFwInvalidArguments;
    ByteReader request(in.data(), in.size());
    uint8_t change = request.u8(4), count = request.u8(6);
    if (change > 2 || count > kReconMaxDrives)
        return kFwInvalidArguments;
    Json drives = Json::array();
    for (uint8_t i = 0; i < count; ++i) {
        uint64_t deviceId = request.u16(8 + 4 * i);
        bool known = false;
        for (const Json& drive : listMember(context.controller, "drives"))
            known = known || number(drive, "deviceId", 0xFFFFFFFF) == deviceId;
        if (!known)
            return kFwDeviceNotFound;
        drives.push_back(deviceId);
    }
    if ((status = startOperation(context, *vd, "recon", {"cc", "bgi", "fgi", "erase"})) != kFwSuccess)
        return status;
    static const char* const kChanges[] = {"none", "add", "remove"};
    (*vd)["migration"] = {{"raidLevel", request.u8(5)}, {"change", kChanges[change]}, {"drives", drives}};
    const uint8_t percent = request.u8(7);
    if (change == 0 && percent > 0) {
        uint64_t room = config::growthRoom(context.controller, *vd);
        (*vd)["migration"]["percent"] = percent;
        (*vd)["sizeBlocks"] = number(*vd, "sizeBlocks") + room / 100 * percent + room % 100 * percent / 100;
    }
    return kFwSuccess;
}

// 0x03130100 HX_DCMD_LD_SECURE_ERASE_START: mailbox word 1 = type, pattern A,
// pattern B; the virtual drive's "erase" keeps them.
uint32_t startErase(DcmdContext& context) {
    Json* vd = nullptr;
    uint32_t status = vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    if ((status = startOperation(context, *vd, "erase", {"cc", "bgi", "fgi", "recon"})) != kFwSuccess)
        return status;
    (*vd)["erase"] = {{"type", context.request.mboxByte(4)},
                      {"patternA", context.request.mboxByte(5)},
                      {"patternB", context.request.mboxByte(6)}};
    return kFwSuccess;
}

// 0x03130200 HX_DCMD_LD_SECURE_ERASE_ABORT
uint32_t stopErase(DcmdContext& context) {
    return stopOperations(context, {"erase"});
}

// A change of the virtual drive of the reference (its properties' sequence
// number stays: only a property set raises it).
typedef void (*VdChange)(Json& vd);
uint32_t changeVd(DcmdContext& context, VdChange change) {
    Json* vd = nullptr;
    uint32_t status = vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    change(*vd);
    context.world.markChanged();
    return kFwSuccess;
}

// 0x03040010 HX_DCMD_LD_REMOVE_BLOCKED_ACCESS: target id 255 is every virtual drive.
uint32_t removeBlockedAccess(DcmdContext& context) {
    auto unblock = [](Json& vd) {
        vd["currentAccess"] = 0;
        vd["accessStatus"] = 0;
    };
    if ((context.request.mbox[0] & 0xFF) != kAllTargets)
        return changeVd(context, unblock);
    auto cfg = context.controller.find("config");
    if (cfg == context.controller.end())
        return kFwSuccess;
    for (Json& vd : listMember(*cfg, "virtualDrives"))
        unblock(vd);
    context.world.markChanged();
    return kFwSuccess;
}

// 0x03040020 / 0x03040030 HX_DCMD_LD_HIDE / HX_DCMD_LD_UNHIDE: the drive
// alone, or with mailbox byte 4 = 1 every virtual drive of its drive group.
uint32_t setHidden(DcmdContext& context, bool hidden) {
    const uint8_t scope = context.request.mboxByte(4);
    if (scope > 1)
        return kFwInvalidArguments;
    if (scope == 0)
        return changeVd(context, hidden ? VdChange([](Json& vd) { vd["hidden"] = true; })
                                        : VdChange([](Json& vd) { vd["hidden"] = false; }));
    Json* vd = nullptr;
    uint32_t status = vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    for (Json* member : config::groupVds(context.controller, *vd))
        (*member)["hidden"] = hidden;
    context.world.markChanged();
    return kFwSuccess;
}
uint32_t hideVd(DcmdContext& context) {
    return setHidden(context, true);
}
uint32_t unhideVd(DcmdContext& context) {
    return setHidden(context, false);
}

// 0x030C0000 HX_DCMD_LD_SECURE: a drive without encryption becomes drive-based encrypted.
uint32_t secureVd(DcmdContext& context) {
    return changeVd(context, [](Json& vd) {
        if (number(vd, "encryption") == 0)
            vd["encryption"] = 1;
    });
}

// 0x03140100 HX_DCMD_LD_PI_DISABLE
uint32_t disablePi(DcmdContext& context) {
    return changeVd(context, [](Json& vd) { vd["protectionInfo"] = false; });
}

} // namespace

namespace config {

uint32_t defaultAllowedOps(const Json& vd) {
    if (runs(vd, "erase"))
        return kAllowStopErase;
    uint32_t word = 0;
    for (const char* name : {"cc", "bgi", "fgi", "recon"}) {
        if (!runs(vd, name))
            continue;
        bool paused = isPausedOperation(vd, name);
        if (std::string(name) == "fgi")
            word |= kAllowStopInit;
        else if (std::string(name) == "recon")
            word |= paused ? kAllowResumeRecon : kAllowSuspendRecon;
        else
            word |= kAllowStopCc | (paused ? kAllowResumeBgOp : kAllowSuspendBgOp);
    }
    if (word == 0)
        word = kAllowStartInit | kAllowFullInit | kAllowStartCc | kAllowStartRecon | kAllowStartErase;
    // A broken-off mirror can be joined again.
    if (vd.contains("splitMirror") && vd["splitMirror"].is_object())
        word |= kAllowJoinMirror;
    return word;
}

} // namespace config

void registerVdOperations(DcmdTable& table) {
    table.add(0x03040010, "HX_DCMD_LD_REMOVE_BLOCKED_ACCESS", &removeBlockedAccess);
    table.add(0x03040020, "HX_DCMD_LD_HIDE", &hideVd);
    table.add(0x03040030, "HX_DCMD_LD_UNHIDE", &unhideVd);
    table.add(0x03050100, "HX_DCMD_LD_CC_START", &startCc);
    table.add(0x03050200, "HX_DCMD_LD_CC_ABORT", &stopCc);
    table.add(0x03060100, "HX_DCMD_LD_INIT_START", &startInit);
    table.add(0x03060200, "HX_DCMD_LD_INIT_ABORT", &stopInit);
    table.add(0x03070100, "HX_DCMD_LD_RECON_START", &startRecon);
    table.add(0x030C0000, "HX_DCMD_LD_SECURE", &secureVd);
    table.add(0x03120100, "HX_DCMD_LD_RECON_SUSPEND_RESUME", &suspendResumeRecon);
    table.add(0x03120200, "HX_DCMD_LD_BGOP_SUSPEND_RESUME", &suspendResumeBgOps);
    table.add(0x03130100, "HX_DCMD_LD_SECURE_ERASE_START", &startErase);
    table.add(0x03130200, "HX_DCMD_LD_SECURE_ERASE_ABORT", &stopErase);
    table.add(0x03140100, "HX_DCMD_LD_PI_DISABLE", &disablePi);
}

} // namespace sim

namespace sim {
namespace config {

uint32_t vdOfReference(DcmdContext& context, Json** vd) {
    uint32_t reference = context.request.mbox[0];
    *vd = findVd(context.controller, reference & 0xFF);
    if (!*vd)
        return kFwDeviceNotFound;
    return checkSequenceNumber(**vd, reference >> 16);
}

} // namespace config
} // namespace sim
