// Controller-area opcodes of the maintenance commands: the PCIe lane speed of
// "lanes" and the VPD regions of "vpd".
#include <vector>

#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"

namespace sim {

namespace {

const uint32_t kRebootRequired = 116;

// 0x0C040000 HX_DCMD_PCIE_SET_LANE_SPEED: mailbox byte 0 the lane, byte 1 the
// speed code. The lane keeps it as "pendingSpeed"; a speed other than the
// current one takes effect at the next boot (116).
uint32_t setLaneSpeed(DcmdContext& context) {
    Json& controller = context.controller;
    uint8_t lane = context.request.mboxByte(0);
    uint8_t code = context.request.mboxByte(1);
    if (!controller.contains("lanes") || !controller["lanes"].is_array() ||
        lane >= controller["lanes"].size())
        return kFwInvalidArguments;
    Json& entry = controller["lanes"][lane];
    entry["pendingSpeed"] = code;
    context.world.markChanged();
    return code == number(entry, "current") ? kFwSuccess : kRebootRequired;
}

// 0x010E0384 HX_DCMD_CTRL_VPD_GET: mailbox byte 0 the region (0 or 1), its
// 256 bytes from "vpd" {"region0", "region1"} (hex; zero bytes when missing).
uint32_t getVpd(DcmdContext& context) {
    uint8_t region = context.request.mboxByte(0);
    if (region > 1)
        return kFwInvalidArguments;
    std::vector<uint8_t> bytes;
    if (context.controller.contains("vpd") && context.controller["vpd"].is_object())
        bytes = hexBytes(text(context.controller["vpd"], region ? "region1" : "region0"));
    bytes.resize(256, 0);
    bytes.resize(context.request.length, 0);
    context.reply = bytes;
    return kFwSuccess;
}

} // namespace

void registerControllerMaintenance(DcmdTable& table) {
    table.add(0x010E0384, "HX_DCMD_CTRL_VPD_GET", &getVpd);
    table.add(0x0C040000, "HX_DCMD_PCIE_SET_LANE_SPEED", &setLaneSpeed);
}

} // namespace sim
