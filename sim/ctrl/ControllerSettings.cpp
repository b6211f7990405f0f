// Controller settings and actions reached by one direct command each, from the
// world controller's "settings" object: drive performance monitoring,
// maintenance mode, high availability, profiles, out-of-band
// management, snapdump properties, firmware debug, memory scrub patterns,
// flash erase, learn cycle, downgrade and the IOV information. Setters change
// the world.
#include "firmware/records/HxDirectCommandRecords.h"
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"

namespace sim {

namespace {

// Creates the "settings" object on first use, and replaces a value there that is not an object, so
// the caller can index the result straight away. It does not mark the world as changed. A caller
// that writes through the reference must call markChanged itself, as setMaintenanceMode does.
Json& settings(Json& controller) {
    if (!controller.contains("settings") || !controller["settings"].is_object())
        controller["settings"] = Json::object();
    return controller["settings"];
}

// Read-only counterpart of settings(): a missing or malformed group yields one shared empty
// object, so a getter never adds anything to the world. Each contains test has to come before the
// lookup, because operator[] on a const Json must not be given an absent key.
const Json& readSettings(const Json& controller, const char* name) {
    static const Json empty = Json::object();
    if (!controller.contains("settings") || !controller["settings"].is_object())
        return empty;
    const Json& all = controller["settings"];
    // Both branches are const lvalues, so this returns a reference into the controller's tree and
    // copies nothing.
    return all.contains(name) && all[name].is_object() ? all[name] : empty;
}

// Marks the world as changed before the caller has written anything. Handlers therefore finish
// every check that can refuse the command before they call this, or a refused command would still
// count as a change.
Json& writableSettings(DcmdContext& context, const char* name) {
    Json& all = settings(context.controller);
    if (!all.contains(name) || !all[name].is_object())
        all[name] = Json::object();
    context.world.markChanged();
    return all[name];
}

bool hasInfoFlag(const Json& controller, const char* name) {
    if (!controller.contains("info") || !controller["info"].contains("flags"))
        return false;
    // The flag must match the whole string, case included. The is_string test guards get_ref,
    // which throws on an entry of another type.
    for (const Json& flag : controller["info"]["flags"]) {
        if (flag.is_string() && flag.get_ref<const std::string&>() == name)
            return true;
    }
    return false;
}

// 0x0A010000 HX_DCMD_DPM_GET_CONFIG
uint32_t getDpmConfig(DcmdContext& context) {
    // The reply gets its full size here, zero-filled, so the indexed write below stays inside it
    // and the bytes not set read as 0.
    context.reply.assign(sizeof(HX_DPM_CONFIG), 0);
    context.reply[offsetof(HX_DPM_CONFIG, state)] =
        static_cast<uint8_t>(number(readSettings(context.controller, "dpm"), "state"));
    return kFwSuccess;
}

// 0x0A030000 HX_DCMD_DPM_SET_STATE: mailbox word 0 the state, word 1 its
// value. A state past the configuration record's byte is refused.
uint32_t setDpmState(DcmdContext& context) {
    // getDpmConfig reports the state through a cast to one byte, so 0x100 would be stored here and
    // read back as 0. Refusing it keeps set and get in agreement.
    if (context.request.mbox[0] > 0xFF)
        return kFwInvalidArguments;
    Json& dpm = writableSettings(context, "dpm");
    dpm["state"] = context.request.mbox[0];
    // Kept in the world only; getDpmConfig reports the state and not this value.
    dpm["value"] = context.request.mbox[1];
    return kFwSuccess;
}

// 0x011B0100 HX_DCMD_CTRL_MAINTENANCE_MODE_SET: mailbox byte 0 the mode.
uint32_t setMaintenanceMode(DcmdContext& context) {
    settings(context.controller)["maintenanceMode"] = context.request.mboxByte(0);
    context.world.markChanged();
    return kFwSuccess;
}

// 0x011A0100 HX_DCMD_CTRL_HA_GET and 0x011A0200 HX_DCMD_CTRL_HA_SET (mailbox byte 0).
uint32_t getHighAvailability(DcmdContext& context) {
    // One branch is a temporary, so the conditional expression produces a copy of the settings,
    // and the const reference keeps that copy alive until the function returns. Writing through it
    // would not reach the world.
    const Json& all =
        context.controller.contains("settings") ? context.controller["settings"] : Json::object();
    context.reply.assign(1, static_cast<uint8_t>(number(all, "highAvailability")));
    return kFwSuccess;
}
uint32_t setHighAvailability(DcmdContext& context) {
    settings(context.controller)["highAvailability"] = context.request.mboxByte(0);
    context.world.markChanged();
    return kFwSuccess;
}

// 0x011C0300: the profile settings, as the world holds them ("profiles" hex).
uint32_t getProfiles(DcmdContext& context) {
    std::vector<uint8_t> record = hexBytes(text(readSettings(context.controller, "personality"), "profiles"));
    // The reply takes exactly the length the caller asked for: longer data is cut and shorter data
    // is padded with zeros. With 4 stored bytes, a length of 2 returns the first two and a length
    // of 8 adds four zeros.
    record.resize(context.request.length, 0);
    context.reply = record;
    return kFwSuccess;
}

// 0x0B060000 HX_DCMD_OOB_GET_INFO and 0x0B050000 HX_DCMD_OOB_SET_INFO.
uint32_t getOobInfo(DcmdContext& context) {
    const Json& oob = readSettings(context.controller, "oob");
    std::vector<uint8_t> record(sizeof(HX_OOB_INFO), 0);
    ByteWriter out(record);
    out.u16(offsetof(HX_OOB_INFO, first), number(oob, "first"));
    out.u16(offsetof(HX_OOB_INFO, second), number(oob, "second"));
    out.u8(offsetof(HX_OOB_INFO, enabled), number(oob, "enabled"));
    context.reply = record;
    return kFwSuccess;
}
uint32_t setOobInfo(DcmdContext& context) {
    // Input longer than the record is accepted and the excess ignored. Shorter input is refused
    // before writableSettings runs, so the world stays as it was.
    if (context.request.in.size() < sizeof(HX_OOB_INFO))
        return kFwInvalidArguments;
    ByteReader in(context.request.in.data(), context.request.in.size());
    Json& oob = writableSettings(context, "oob");
    oob["first"] = in.u16(offsetof(HX_OOB_INFO, first));
    oob["second"] = in.u16(offsetof(HX_OOB_INFO, second));
    oob["enabled"] = in.u8(offsetof(HX_OOB_INFO, enabled));
    return kFwSuccess;
}

// 0x01200100 HX_DCMD_CTRL_SNAPDUMP_GET_PROPERTIES and 0x01200200 ..._SET_PROPERTIES.
uint32_t getSnapdumpProperties(DcmdContext& context) {
    const Json& snapdump = readSettings(context.controller, "snapdump");
    std::vector<uint8_t> record(sizeof(HX_SNAPDUMP_PROPERTIES), 0);
    ByteWriter out(record);
    out.u8(offsetof(HX_SNAPDUMP_PROPERTIES, snapDumpNum), number(snapdump, "count"));
    out.u8(offsetof(HX_SNAPDUMP_PROPERTIES, trigSnapdumpMinNumSecBforeOcr),
           number(snapdump, "delayBeforeOcr"));
    out.u8(offsetof(HX_SNAPDUMP_PROPERTIES, flags), boolean(snapdump, "readOnly") ? 1 : 0);
    // A caller with a shorter buffer gets the leading part of the record, and one with a longer
    // buffer gets zeros after it.
    record.resize(context.request.length, 0);
    context.reply = record;
    return kFwSuccess;
}
uint32_t setSnapdumpProperties(DcmdContext& context) {
    if (context.request.in.size() < sizeof(HX_SNAPDUMP_PROPERTIES))
        return kFwInvalidArguments;
    // Tests the same entry that getSnapdumpProperties reports as flags value 1. The setter stores
    // only the two numbers and ignores the flags byte of the input, so this command can neither
    // set nor lift the read-only state.
    if (boolean(readSettings(context.controller, "snapdump"), "readOnly"))
        return kFwInvalidArguments;
    ByteReader in(context.request.in.data(), context.request.in.size());
    Json& snapdump = writableSettings(context, "snapdump");
    snapdump["count"] = in.u8(offsetof(HX_SNAPDUMP_PROPERTIES, snapDumpNum));
    snapdump["delayBeforeOcr"] = in.u8(offsetof(HX_SNAPDUMP_PROPERTIES, trigSnapdumpMinNumSecBforeOcr));
    return kFwSuccess;
}

// 0x01190500 HX_DCMD_CTRL_FW_DEBUG_SET: the last debug setting is kept.
uint32_t setFirmwareDebug(DcmdContext& context) {
    if (context.request.in.size() < sizeof(HX_FW_DEBUG_PARAMS))
        return kFwInvalidArguments;
    ByteReader in(context.request.in.data(), context.request.in.size());
    // There is a single "firmwareDebug" group, so each accepted command overwrites the three
    // values of the one before.
    Json& debug = writableSettings(context, "firmwareDebug");
    debug["type"] = in.u16(offsetof(HX_FW_DEBUG_PARAMS, type));
    debug["option"] = in.u8(offsetof(HX_FW_DEBUG_PARAMS, option));
    debug["level"] = in.u32(offsetof(HX_FW_DEBUG_PARAMS, levelLow)) |
                     (in.u32(offsetof(HX_FW_DEBUG_PARAMS, levelHigh)) << 32);
    return kFwSuccess;
}

// 0x01120400 HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET: the count, then one 64-byte
// entry (its name) per pattern, as far as the caller's buffer goes.
uint32_t getMemScrubPatterns(DcmdContext& context) {
    const Json& scrub = readSettings(context.controller, "memoryScrub");
    const Json& names = scrub.contains("patterns") ? scrub["patterns"] : Json::array();
    std::vector<uint8_t> reply(context.request.length, 0);
    ByteWriter out(reply);
    // A "patterns" value that is not an array counts as no patterns. The count is the world's
    // total, not the number of entries that fit in the caller's buffer.
    uint32_t count = names.is_array() ? static_cast<uint32_t>(names.size()) : 0;
    out.u32(offsetof(HX_MEM_SCRUB_PATTERNS, count), count);
    for (uint32_t i = 0; i < count; ++i) {
        // An entry that is not a string leaves its slot zeroed but still takes up its place, so
        // later names keep their index. With 64-byte entries, the name at index 2 starts 128 bytes
        // after the header. The limit passed is one less than the entry size, which leaves room
        // for a closing zero.
        if (names[i].is_string())
            out.text(kHxMemScrubHeaderSize + kHxMemScrubEntrySize * i, kHxMemScrubEntrySize - 1,
                     names[i].get<std::string>());
    }
    context.reply = reply;
    return kFwSuccess;
}

// 0x01120500 HX_DCMD_CTRL_MEM_SCRUB_PATTERN_SET: mailbox byte 0 the selector,
// word 1 the pattern bit.
uint32_t setMemScrubPattern(DcmdContext& context) {
    Json& scrub = writableSettings(context, "memoryScrub");
    scrub["selector"] = context.request.mboxByte(0);
    // Replaces the earlier mask rather than adding to it.
    scrub["patternMask"] = context.request.mbox[1];
    return kFwSuccess;
}

// 0x010F0600 HX_DCMD_CTRL_FLASH_ERASE: mailbox byte 0 = 1 asks only; both
// answer u64 at 0 (the flash size in MiB) and u64 at 8 (its bad-block count).
uint32_t flashErase(DcmdContext& context) {
    const Json& flash = readSettings(context.controller, "flash");
    std::vector<uint8_t> record(sizeof(HX_FLASH_ERASE_INFO), 0);
    ByteWriter out(record);
    out.u64(offsetof(HX_FLASH_ERASE_INFO, second), number(flash, "sizeMiB"));
    out.u64(offsetof(HX_FLASH_ERASE_INFO, first), number(flash, "badBlocks"));
    record.resize(context.request.length, 0);
    context.reply = record;
    // Only 0 records an erase. Any other value, not just 1, returns the same record and leaves the
    // world unchanged.
    if (context.request.mboxByte(0) == 0) {
        settings(context.controller)["flashErased"] = true;
        context.world.markChanged();
    }
    return kFwSuccess;
}

// 0x05040000 HX_DCMD_BBU_LEARN: needs an energy pack.
uint32_t startLearnCycle(DcmdContext& context) {
    // Only tests for the "hwPresent.bbu" flag; a successful answer leaves no trace in the world.
    return hasInfoFlag(context.controller, "hwPresent.bbu") ? kFwSuccess : kFwNoHardware;
}

// 0x01190000 HX_DCMD_CTRL_FW_TRANSFORM: accepted; sets settings.transformed.
uint32_t downgrade(DcmdContext& context) {
    // Nothing in this file sets the flag back to false.
    settings(context.controller)["transformed"] = true;
    context.world.markChanged();
    return kFwSuccess;
}

// 0x01190200 HX_DCMD_CTRL_IOV_PRIVATE_INFO_GET: the world's "iov" hex, zero-padded.
uint32_t getIovInfo(DcmdContext& context) {
    const Json& all =
        context.controller.contains("settings") ? context.controller["settings"] : Json::object();
    // "iov" sits directly under "settings" as a hex string, not in a group of its own, so
    // readSettings, which returns only objects, would not find it.
    std::vector<uint8_t> record = hexBytes(text(all, "iov"));
    record.resize(context.request.length, 0);
    context.reply = record;
    return kFwSuccess;
}

} // namespace

// The handlers have internal linkage, so other source files reach them only through the table
// filled here. A new handler needs its own line in this list.
void registerControllerSettings(DcmdTable& table) {
    table.add(0x0A010000, "HX_DCMD_DPM_GET_CONFIG", &getDpmConfig);
    table.add(0x0A030000, "HX_DCMD_DPM_SET_STATE", &setDpmState);
    table.add(0x011B0100, "HX_DCMD_CTRL_MAINTENANCE_MODE_SET", &setMaintenanceMode);
    table.add(0x011A0100, "HX_DCMD_CTRL_HA_GET", &getHighAvailability);
    table.add(0x011A0200, "HX_DCMD_CTRL_HA_SET", &setHighAvailability);
    table.add(0x011C0300, "HX_DCMD_CTRL_PROFILE_GET", &getProfiles);
    table.add(0x0B060000, "HX_DCMD_OOB_GET_INFO", &getOobInfo);
    table.add(0x0B050000, "HX_DCMD_OOB_SET_INFO", &setOobInfo);
    table.add(0x01200100, "HX_DCMD_CTRL_SNAPDUMP_GET_PROPERTIES", &getSnapdumpProperties);
    table.add(0x01200200, "HX_DCMD_CTRL_SNAPDUMP_SET_PROPERTIES", &setSnapdumpProperties);
    table.add(0x01190500, "HX_DCMD_CTRL_FW_DEBUG_SET", &setFirmwareDebug);
    table.add(0x01120400, "HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET", &getMemScrubPatterns);
    table.add(0x01120500, "HX_DCMD_CTRL_MEM_SCRUB_PATTERN_SET", &setMemScrubPattern);
    table.add(0x010F0600, "HX_DCMD_CTRL_FLASH_ERASE", &flashErase);
    table.add(0x05040000, "HX_DCMD_BBU_LEARN", &startLearnCycle);
    table.add(0x01190000, "HX_DCMD_CTRL_FW_TRANSFORM", &downgrade);
    table.add(0x01190200, "HX_DCMD_CTRL_IOV_PRIVATE_INFO_GET", &getIovInfo);
    // Both opcodes named here are setters that take their values from the request's input data,
    // not from the mailbox.
    table.journalData(0x0B050000);
    table.journalData(0x01200200);
}

} // namespace sim
