// Controller readouts from the world controller's "linkConfig" (the PCIe link
// configuration, 0x0C020000), "powerMonitor" (0x01170300) and "sbr" (the SBR
// bytes of the EEPROM read 0x010EE100). A controller without the member
// answers that the command is not supported.
#include <algorithm>

#include "firmware/records/HxCtrlReadouts.h"
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"

namespace sim {

namespace {

bool has(const Json& controller, const char* name) {
    return controller.contains(name) && !controller[name].is_null();
}

const Json& list(const Json& object, const char* name) {
    static const Json none = Json::array();
    return object.contains(name) && object[name].is_array() ? object[name] : none;
}

// 0x0C020000 HX_DCMD_PCIE_GET_LINK_CONFIG: "linkConfig" {"type", "current" and
// "pending" (a configuration index per lane group, 255 or missing: none),
// "configs" [{"index", "firstLane", "widths"}]}. The count is always that of
// the world; the entries fill what the caller's length holds.
uint32_t getLinkConfig(DcmdContext& context) {
    if (!has(context.controller, "linkConfig"))
        return kFwInvalidCommand;
    const Json& config = context.controller["linkConfig"];
    context.reply.assign(context.request.length, 0);
    ByteWriter out(context.reply);
    out.u8(hxlink::kConfigType, number(config, "type"));
    const uint64_t none = hxlink::kNone;
    for (uint32_t g = 0; g < hxlink::kLaneGroups; ++g) {
        const Json& current = list(config, "current");
        const Json& pending = list(config, "pending");
        out.u8(hxlink::kCurrent + g, g < current.size() ? toNumber(current[g], none) : none);
        out.u8(hxlink::kPending + g, g < pending.size() ? toNumber(pending[g], none) : none);
    }
    const Json& configs = list(config, "configs");
    out.u8(hxlink::kCount, static_cast<uint32_t>(configs.size()));
    for (size_t k = 0; k < configs.size(); ++k) {
        size_t at = hxlink::kEntries + k * hxlink::kEntrySize;
        if (at + hxlink::kEntrySize > context.reply.size())
            break;
        const Json& entry = configs[k];
        const Json& widths = list(entry, "widths");
        out.u8(at + hxlink::kEntryIndex, number(entry, "index"));
        out.u8(at + hxlink::kEntryFirstLane, number(entry, "firstLane"));
        out.u8(at + hxlink::kEntryLinkCount, number(entry, "links", widths.size()));
        for (size_t i = 0; i < widths.size() && i < hxlink::kMaxLinks; ++i)
            out.u8(at + hxlink::kEntryWidths + i, toNumber(widths[i]));
    }
    return kFwSuccess;
}

// 0x01170300 HX_DCMD_CTRL_POWER_MONITOR_GET: "powerMonitor" {"milliwatts"}.
uint32_t getPowerMonitor(DcmdContext& context) {
    if (!has(context.controller, "powerMonitor"))
        return kFwInvalidCommand;
    context.reply.assign(context.request.length, 0);
    ByteWriter out(context.reply);
    out.u16(hxpower::kMilliwatts, number(context.controller["powerMonitor"], "milliwatts"));
    return kFwSuccess;
}

// 0x010EE100 HX_DCMD_CTRL_GG_EEPROM_GET with mailbox byte 0 = 4: "sbr" (hex)
// (byte 0 = 1: the energy pack's gas gauge);
// mailbox word 2 bytes from byte 7 on, zeroes past the world's bytes.
uint32_t getEeprom(DcmdContext& context) {
    if (context.request.mboxByte(0) == 1)
        return getGasGaugeEeprom(context);
    if (context.request.mboxByte(0) != hxeeprom::kSelectSbr)
        return kFwInvalidArguments;
    if (!has(context.controller, "sbr") || !context.controller["sbr"].is_string())
        return kFwInvalidCommand;
    std::vector<uint8_t> bytes = hexBytes(context.controller["sbr"].get<std::string>());
    context.reply.assign(context.request.length, 0);
    size_t room =
        context.reply.size() > hxeeprom::kDataOffset ? context.reply.size() - hxeeprom::kDataOffset : 0;
    size_t n = std::min<size_t>({bytes.size(), room, context.request.mbox[2]});
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(n),
              context.reply.begin() + hxeeprom::kDataOffset);
    return kFwSuccess;
}

} // namespace

void registerControllerReadouts(DcmdTable& table) {
    table.add(0x0C020000, "HX_DCMD_PCIE_GET_LINK_CONFIG", &getLinkConfig);
    table.add(0x01170300, "HX_DCMD_CTRL_POWER_MONITOR_GET", &getPowerMonitor);
    table.add(0x010EE100, "HX_DCMD_CTRL_GG_EEPROM_GET", &getEeprom);
}

} // namespace sim
