// Configuration-area opcodes: the configuration record, the drive, LD,
// enclosure and target-id lists, the per-drive records of virtual drives and
// drive spin-up.
#include <algorithm>

#include "firmware/records/HxLdProgress.h"
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"
#include "sim/config/ConfigModel.h"

namespace sim {

namespace {

// 0x02010000 HX_DCMD_PD_GET_LIST
uint32_t getPdList(DcmdContext& context) {
    context.reply = config::encodePdList(context.controller, false);
    return kFwSuccess;
}

// 0x02010100 HX_DCMD_PD_LIST_QUERY: drives in the system (pass-through) state
uint32_t getSystemPdList(DcmdContext& context) {
    context.reply = config::encodePdList(context.controller, true);
    return kFwSuccess;
}

// 0x03010000 HX_DCMD_LD_GET_LIST
uint32_t getLdList(DcmdContext& context) {
    context.reply = config::encodeLdList(context.controller);
    return kFwSuccess;
}

// 0x03010100 HX_DCMD_LD_LIST_QUERY: mailbox byte 0 selects the list
uint32_t queryLdList(DcmdContext& context) {
    switch (context.request.mboxByte(0)) {
    case 1:
        context.reply = config::encodeTargetIdList(context.controller, "pinnedTargetIds");
        return kFwSuccess;
    case 2:
        context.reply = config::encodeTargetIdList(context.controller, "peerTargetIds");
        return kFwSuccess;
    default:
        return kFwInvalidArguments;
    }
}

// 0x03020000 HX_DCMD_LD_GET_INFO: mailbox byte 0 is the target id
uint32_t getLdInfo(DcmdContext& context) {
    context.reply = config::encodeLdInfo(context.controller, context.request.mboxByte(0));
    return context.reply.empty() ? kFwDeviceNotFound : kFwSuccess;
}

// 0x03010200 HX_DCMD_LD_GET_LIST_EXT: every virtual drive with its GUID
uint32_t getLdGuidList(DcmdContext& context) {
    context.reply = config::encodeLdGuidList(context.controller);
    return kFwSuccess;
}

// 0x03020200 HX_DCMD_LD_GET_SPAN_LIST: the drives of a planned virtual drive
// come back as one span, in the order given.
uint32_t getSpanList(DcmdContext& context) {
    const std::vector<uint8_t>& in = context.request.in;
    ByteReader request(in.data(), in.size());
    uint32_t drives = static_cast<uint32_t>(request.u32(20));
    if (in.size() < 26 || drives > 32 || 26 + 2 * drives > in.size())
        return kFwInvalidArguments;
    context.reply = in;
    ByteWriter out(context.reply);
    out.u32(4, drives ? 1 : 0);
    out.u8(8, drives);
    return kFwSuccess;
}

// 0x03080000 HX_DCMD_LD_GET_PROGRESS: per running operation its bit in the
// active word, or in the paused word when the virtual drive's "paused" lists
// it, and its entry: the world's percent in steps of 1/65535, rounded up so
// that the percent a reader takes from it (the whole part of value x 100 /
// 65535) is the world's, and the elapsed seconds. A running,
// unpaused operation moves on by the world's config.progressStep percent at
// each read (none: it stays where it is) and ends at 100 %.
uint32_t getLdProgress(DcmdContext& context) {
    Json* vd = config::findVd(context.controller, context.request.mboxByte(0));
    if (!vd)
        return kFwDeviceNotFound;
    context.reply.assign(HX_LD_PROGRESS_SIZE, 0);
    ByteWriter out(context.reply);
    uint64_t step = 0;
    auto cfg = context.controller.find("config");
    if (cfg != context.controller.end())
        step = number(*cfg, "progressStep");
    auto listed = vd->find("operations");
    if (listed == vd->end() || !listed->is_array())
        return kFwSuccess;
    const Json operations = *listed; // the world changes only after the walk
    uint32_t active = 0;
    uint32_t paused = 0;
    std::vector<std::pair<const char*, uint64_t>> moved;
    std::vector<const char*> ended;
    // Erase comes first: it shares the consistency check's entry, which a
    // running check then holds.
    for (const config::LdOperation& op : config::ldOperations()) {
        if (std::find(operations.begin(), operations.end(), op.name) == operations.end())
            continue;
        uint64_t percent = std::min<uint64_t>(config::operationPercent(*vd, op.name), 100);
        bool isPaused = config::isPausedOperation(*vd, op.name);
        if (step && !isPaused) {
            percent = step < 100 - percent ? percent + step : 100;
            moved.emplace_back(op.name, percent);
        }
        if (percent >= 100) {
            ended.push_back(op.name); // done: no longer running
            continue;
        }
        (isPaused ? paused : active) |= op.bit;
        out.u16(op.entry, (percent * 0xFFFF + 99) / 100);
        out.u16(op.entry + offsetof(HX_PROGRESS, elapsedSeconds), config::elapsedSeconds(*vd, op.name));
    }
    out.u32(offsetof(HX_LD_PROGRESS, active), active);
    out.u32(offsetof(HX_LD_PROGRESS, paused), paused);
    if (moved.empty())
        return kFwSuccess;
    Json& progress = (*vd)["progress"];
    if (!progress.is_object())
        progress = Json::object();
    for (const auto& entry : moved)
        progress[entry.first] = entry.second;
    Json kept = Json::array();
    for (const Json& operation : operations) {
        if (std::find(ended.begin(), ended.end(), operation) == ended.end())
            kept.push_back(operation);
    }
    for (const char* name : ended)
        config::forgetOperation(*vd, name);
    (*vd)["operations"] = kept;
    context.world.markChanged();
    return kFwSuccess;
}

// 0x030B0000 HX_DCMD_LD_GET_ALLOWED_OPS: the u32 word, or the u64 word when
// the caller asks for 8 bytes
uint32_t getLdAllowedOps(DcmdContext& context) {
    Json* vd = config::findVd(context.controller, context.request.mboxByte(0));
    if (!vd)
        return kFwDeviceNotFound;
    bool extended = context.request.length >= 8;
    context.reply.assign(extended ? 8 : 4, 0);
    ByteWriter out(context.reply);
    if (extended)
        out.u64(0, number(*vd, "allowedOpsExt"));
    else
        out.u32(0, vd->contains("allowedOps") ? number(*vd, "allowedOps") : config::defaultAllowedOps(*vd));
    return kFwSuccess;
}

// 0x04010000 HX_DCMD_CFG_READ: the whole record; a shorter buffer gets its start
uint32_t readConfig(DcmdContext& context) {
    context.reply = config::encodeConfig(context.controller);
    return kFwSuccess;
}

// 0x09010000 HX_DCMD_ENCL_GET_LIST: mailbox byte 0 = 1 asks for the extended form
uint32_t getEnclList(DcmdContext& context) {
    if (context.request.mboxByte(0) == 1)
        context.reply = config::encodeExtEnclList(context.controller, context.request.length);
    else
        context.reply = config::encodeEnclList(context.controller);
    return kFwSuccess;
}

} // namespace

// The handlers that change the configuration (ConfigWrite.cpp) and the
// operations on one virtual drive (VdOperations.cpp).
void registerConfigChanges(DcmdTable& table);
void registerVdOperations(DcmdTable& table);
void registerVdMaintenance(DcmdTable& table);
void registerVdMirror(DcmdTable& table);

void registerConfigArea(DcmdTable& table) {
    registerConfigChanges(table);
    registerVdOperations(table);
    registerVdMaintenance(table);
    registerVdMirror(table);
    table.add(0x02010000, "HX_DCMD_PD_GET_LIST", &getPdList);
    table.add(0x02010100, "HX_DCMD_PD_LIST_QUERY", &getSystemPdList);
    table.add(0x03010000, "HX_DCMD_LD_GET_LIST", &getLdList);
    table.add(0x03010100, "HX_DCMD_LD_LIST_QUERY", &queryLdList);
    table.add(0x03010200, "HX_DCMD_LD_GET_LIST_EXT", &getLdGuidList);
    table.add(0x03020000, "HX_DCMD_LD_GET_INFO", &getLdInfo);
    table.add(0x03020200, "HX_DCMD_LD_GET_SPAN_LIST", &getSpanList);
    table.add(0x03080000, "HX_DCMD_LD_GET_PROGRESS", &getLdProgress);
    table.add(0x030B0000, "HX_DCMD_LD_GET_ALLOWED_OPS", &getLdAllowedOps);
    table.add(0x04010000, "HX_DCMD_CFG_READ", &readConfig);
    table.add(0x09010000, "HX_DCMD_ENCL_GET_LIST", &getEnclList);
}

} // namespace sim
