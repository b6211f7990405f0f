// Controller settings that the controller property set command changes with
// a command of their own: the clock (0x01080102), the PCIe link configuration
// (0x0C030000) and the personality (0x011C0100 get, 0x011C0200 set). Each set
// answers what the world says it answers ("setAnswer"), so that a reboot
// request (116) or a refusal for now (118) can be tried.
#include "firmware/records/HxCtrlReadouts.h"
#include "firmware/records/HxCtrlTime.h"
#include "firmware/records/HxPersonalityInfo.h"
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"

namespace sim {

namespace {

// Firmware status: done, the change takes effect at the next boot.
const uint32_t kFwRebootRequired = 116;

Json& object(Json& parent, const char* name) {
    if (!parent.contains(name) || !parent[name].is_object())
        parent[name] = Json::object();
    return parent[name];
}

const Json& readObject(const Json& parent, const char* name) {
    static const Json empty = Json::object();
    return parent.contains(name) && parent[name].is_object() ? parent[name] : empty;
}

// Days from 2000-01-01 to the given date of the proleptic Gregorian calendar.
int64_t daysSince2000(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yoe = year - era * 400;
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 730425;
}

bool leapYear(uint32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// 0x01080102 HX_DCMD_CTRL_TIME_SET: the 8-byte calendar record becomes
// "info.currentFwTime" (seconds since 2000-01-01), which 0x01080101 and the
// controller information report. A field out of its range, or a time the
// 32-bit clock cannot hold, is refused with 0x03 and changes nothing.
uint32_t setControllerTime(DcmdContext& context) {
    const std::vector<uint8_t>& in = context.request.in;
    if (in.size() < sizeof(HX_CTRL_TIME))
        return kFwInvalidArguments;
    ByteReader record(in.data(), in.size());
    uint32_t year = record.u16(offsetof(HX_CTRL_TIME, year));
    uint32_t month = record.u8(offsetof(HX_CTRL_TIME, month));
    uint32_t day = record.u8(offsetof(HX_CTRL_TIME, day));
    uint32_t hour = record.u8(offsetof(HX_CTRL_TIME, hour));
    uint32_t minute = record.u8(offsetof(HX_CTRL_TIME, minute));
    uint32_t second = record.u8(offsetof(HX_CTRL_TIME, second));
    static const uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 2000 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return kFwInvalidArguments;
    uint32_t monthDays = kDays[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
    if (day > monthDays)
        return kFwInvalidArguments;
    int64_t seconds = daysSince2000(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    if (seconds > 0xFFFFFFFFll)
        return kFwInvalidArguments;
    object(context.controller, "info")["currentFwTime"] = static_cast<uint64_t>(seconds);
    context.world.markChanged();
    return kFwSuccess;
}

// 0x0C030000 HX_DCMD_PCIE_SET_LINK_CONFIG: mailbox byte 0 the link switch
// (255: none named, the first), byte 1 the configuration index, which must be
// one of "linkConfig.configs". The index becomes the switch's "pending" entry
// when the answer ("linkConfig.setAnswer", default 116) is 0 or 116.
uint32_t setLinkConfig(DcmdContext& context) {
    if (!context.controller.contains("linkConfig") || !context.controller["linkConfig"].is_object())
        return kFwInvalidCommand;
    uint8_t group = context.request.mboxByte(0);
    uint8_t index = context.request.mboxByte(1);
    if (group == hxlink::kNone)
        group = 0;
    if (group >= hxlink::kLaneGroups)
        return kFwInvalidArguments;
    Json& config = context.controller["linkConfig"];
    bool offered = false;
    if (config.contains("configs") && config["configs"].is_array()) {
        for (const Json& entry : config["configs"])
            offered = offered || number(entry, "index", hxlink::kNone) == index;
    }
    if (!offered)
        return kFwInvalidArguments;
    uint32_t answer = static_cast<uint32_t>(number(config, "setAnswer", kFwRebootRequired));
    if (answer != kFwSuccess && answer != kFwRebootRequired)
        return answer;
    if (!config.contains("pending") || !config["pending"].is_array())
        config["pending"] = Json::array();
    Json& pending = config["pending"];
    while (pending.size() <= group)
        pending.push_back(hxlink::kNone);
    pending[group] = index;
    context.world.markChanged();
    return answer;
}

const Json& personality(const Json& controller) {
    return readObject(readObject(controller, "settings"), "personality");
}

// 0x011C0100 HX_DCMD_CTRL_PERSONALITY_GET: byte 0 the current personalities,
// byte 1 the requested ones, then up to 8 entries of "changes" (each a
// personality the controller offers and the mask of those it may change to).
uint32_t getPersonality(DcmdContext& context) {
    const Json& settings = personality(context.controller);
    context.reply.assign(sizeof(HX_PERSONALITY_INFO), 0);
    ByteWriter out(context.reply);
    out.u8(offsetof(HX_PERSONALITY_INFO, currentPersonalities),
           number(settings, "current", kHxPersonalityRaid));
    out.u8(offsetof(HX_PERSONALITY_INFO, requestedPersonalities), number(settings, "requested"));
    if (settings.contains("changes") && settings["changes"].is_array()) {
        const Json& changes = settings["changes"];
        const size_t room = sizeof(HX_PERSONALITY_INFO::changes) / sizeof(HX_PERSONALITY_CHANGE);
        for (size_t i = 0; i < changes.size() && i < room; ++i) {
            size_t at = offsetof(HX_PERSONALITY_INFO, changes) + i * sizeof(HX_PERSONALITY_CHANGE);
            out.u8(at + offsetof(HX_PERSONALITY_CHANGE, personality), number(changes[i], "personality"));
            out.u8(at + offsetof(HX_PERSONALITY_CHANGE, changeMask), number(changes[i], "changeMask"));
        }
    }
    return kFwSuccess;
}

// 0x011C0200 HX_DCMD_CTRL_PERSONALITY_SET: u16 at mailbox byte 0 the
// personality, at byte 2 the profile; it takes effect at the next boot. The
// answer is "settings.personality.setAnswer" (default 0); 0 and 116 keep the
// request, any other answer changes nothing. A personality past the byte the
// get command reports it in is refused.
uint32_t setPersonality(DcmdContext& context) {
    if ((context.request.mbox[0] & 0xFFFF) > 0xFF)
        return kFwInvalidArguments;
    uint32_t answer = static_cast<uint32_t>(number(personality(context.controller), "setAnswer", kFwSuccess));
    if (answer != kFwSuccess && answer != kFwRebootRequired)
        return answer;
    Json& settings = object(object(context.controller, "settings"), "personality");
    settings["requested"] = context.request.mbox[0] & 0xFFFF;
    settings["requestedProfile"] = context.request.mbox[0] >> 16;
    context.world.markChanged();
    return answer;
}

} // namespace

void registerControllerSetCommands(DcmdTable& table) {
    table.add(0x01080102, "HX_DCMD_CTRL_TIME_SET", &setControllerTime);
    table.add(0x0C030000, "HX_DCMD_PCIE_SET_LINK_CONFIG", &setLinkConfig);
    table.add(0x011C0100, "HX_DCMD_CTRL_PERSONALITY_GET", &getPersonality);
    table.add(0x011C0200, "HX_DCMD_CTRL_PERSONALITY_SET", &setPersonality);
}

} // namespace sim
