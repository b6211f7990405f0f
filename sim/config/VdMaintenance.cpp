// Maintenance records of virtual drives: the bad-block management log of each
// drive (its "bbm" member: corrected and uncorrected counts, entries), read
// one by one or for every target id at once, and cleared.
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"
#include "sim/config/ConfigModel.h"

namespace sim {

namespace {

enum : uint32_t {
    kFwBbmNotEnabled = 1,
    kLogSize = 32,
    kListHead = 8,
    kListTargets = 8192,
};

// The controller answers 1 to the log reads when its "bbmDisabled" is true.
bool bbmEnabled(const Json& controller) {
    return !boolean(controller, "bbmDisabled");
}

Json bbmOf(const Json& vd) {
    auto it = vd.find("bbm");
    return it != vd.end() && it->is_object() ? *it : Json::object();
}

// 0x030E0100 HX_DCMD_LD_BBM_LOG_GET: {u64 corrected, u64 uncorrected, 16 bytes}.
uint32_t getBbmLog(DcmdContext& context) {
    if (!bbmEnabled(context.controller))
        return kFwBbmNotEnabled;
    Json* vd = nullptr;
    uint32_t status = config::vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    context.reply.assign(context.request.length < kLogSize ? context.request.length : kLogSize, 0);
    ByteWriter out(context.reply);
    const Json bbm = bbmOf(*vd);
    out.u64(0, number(bbm, "corrected"));
    out.u64(8, number(bbm, "uncorrected"));
    return kFwSuccess;
}

// 0x030E0200 HX_DCMD_LD_BBM_LOG_LIST_GET: {u32 count of virtual drives, u32,
// a summary per target id at 8 + 32 x id}. "bbmListCount" of the
// configuration replaces the count.
uint32_t getBbmLogList(DcmdContext& context) {
    if (!bbmEnabled(context.controller))
        return kFwBbmNotEnabled;
    context.reply.assign(context.request.length, 0);
    ByteWriter out(context.reply);
    auto found = context.controller.find("config");
    const Json cfg = found != context.controller.end() && found->is_object() ? *found : Json::object();
    const Json vds = cfg.contains("virtualDrives") && cfg["virtualDrives"].is_array() ? cfg["virtualDrives"]
                                                                                      : Json::array();
    out.u32(0, static_cast<uint32_t>(number(cfg, "bbmListCount", vds.size())));
    for (const Json& vd : vds) {
        uint64_t targetId = number(vd, "targetId");
        if (targetId >= kListTargets)
            continue;
        const Json bbm = bbmOf(vd);
        out.u64(kListHead + kLogSize * targetId, number(bbm, "corrected"));
        out.u64(kListHead + kLogSize * targetId + 8, number(bbm, "uncorrected"));
    }
    return kFwSuccess;
}

// 0x030E0000 HX_DCMD_LD_BAD_BLOCK_CLEAR: the counts and entries go.
uint32_t clearBadBlocks(DcmdContext& context) {
    Json* vd = nullptr;
    uint32_t status = config::vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    (*vd)["bbm"] = {{"corrected", 0}, {"uncorrected", 0}, {"entries", Json::array()}};
    context.world.markChanged();
    return kFwSuccess;
}

// 0x03040070 HX_DCMD_LD_TRANSPORT_SET (mailbox byte 4 the options: 0 every
// dedicated spare goes along, 1 none, 2 the exclusive ones) and 0x03040080
// HX_DCMD_LD_TRANSPORT_CLEAR: the drive group's "transport" (the options, or
// gone).
uint32_t markTransport(DcmdContext& context, bool ready) {
    Json* vd = nullptr;
    uint32_t status = config::vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    const uint8_t options = context.request.mboxByte(4);
    if (ready && options > 2)
        return kFwInvalidArguments;
    for (Json* member : config::groupVds(context.controller, *vd)) {
        if (ready)
            (*member)["transport"] = options;
        else
            member->erase("transport");
    }
    context.world.markChanged();
    return kFwSuccess;
}
uint32_t setTransport(DcmdContext& context) {
    return markTransport(context, true);
}
uint32_t clearTransport(DcmdContext& context) {
    return markTransport(context, false);
}

} // namespace

void registerVdMaintenance(DcmdTable& table) {
    table.add(0x03040070, "HX_DCMD_LD_TRANSPORT_SET", &setTransport);
    table.add(0x03040080, "HX_DCMD_LD_TRANSPORT_CLEAR", &clearTransport);
    table.add(0x030E0000, "HX_DCMD_LD_BAD_BLOCK_CLEAR", &clearBadBlocks);
    table.add(0x030E0100, "HX_DCMD_LD_BBM_LOG_GET", &getBbmLog);
    table.add(0x030E0200, "HX_DCMD_LD_BBM_LOG_LIST_GET", &getBbmLogList);
}

} // namespace sim
