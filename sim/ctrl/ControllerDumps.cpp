// Controller-area opcodes of the diagnostic logs: the stored snapdumps of
// "settings.snapdump.dumps" (header, data chunks, clear, trigger) and the
// firmware terminal log of "termLog".
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "firmware/records/HxDiagnosticLogs.h"
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"

namespace sim {

namespace {

const Json& snapdumps(const Json& controller) {
    static const Json none = Json::array();
    if (!controller.contains("settings") || !controller["settings"].is_object())
        return none;
    const Json& settings = controller["settings"];
    if (!settings.contains("snapdump") || !settings["snapdump"].is_object())
        return none;
    const Json& dumps = settings["snapdump"];
    return dumps.contains("dumps") && dumps["dumps"].is_array() ? dumps["dumps"] : none;
}

Json& writableSnapdumps(DcmdContext& context) {
    Json& controller = context.controller;
    if (!controller.contains("settings") || !controller["settings"].is_object())
        controller["settings"] = Json::object();
    Json& settings = controller["settings"];
    if (!settings.contains("snapdump") || !settings["snapdump"].is_object())
        settings["snapdump"] = Json::object();
    Json& snapdump = settings["snapdump"];
    if (!snapdump.contains("dumps") || !snapdump["dumps"].is_array())
        snapdump["dumps"] = Json::array();
    context.world.markChanged();
    return snapdump["dumps"];
}

// "YYYY-MM-DD hh:mm:ss" into the entry's calendar fields; missing parts stay 0.
void writeTime(ByteWriter& out, size_t at, const std::string& when) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::sscanf(when.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    out.u16(at + offsetof(HX_SNAPDUMP_ENTRY, year), year);
    out.u8(at + offsetof(HX_SNAPDUMP_ENTRY, month), month);
    out.u8(at + offsetof(HX_SNAPDUMP_ENTRY, day), day);
    out.u8(at + offsetof(HX_SNAPDUMP_ENTRY, hour), hour);
    out.u8(at + offsetof(HX_SNAPDUMP_ENTRY, minute), minute);
    out.u8(at + offsetof(HX_SNAPDUMP_ENTRY, second), second);
}

// The header: the count, then as many entries as the caller's length holds.
uint32_t snapdumpHeader(DcmdContext& context, const Json& dumps) {
    ByteWriter out(context.reply);
    out.u8(offsetof(HX_SNAPDUMP_HEADER, count), dumps.size());
    for (size_t i = 0; i < dumps.size(); ++i) {
        size_t at = offsetof(HX_SNAPDUMP_HEADER, entries) + i * sizeof(HX_SNAPDUMP_ENTRY);
        if (at + sizeof(HX_SNAPDUMP_ENTRY) > context.reply.size())
            break;
        const Json& dump = dumps[i];
        out.u8(at + offsetof(HX_SNAPDUMP_ENTRY, id), number(dump, "id", i));
        writeTime(out, at, text(dump, "time"));
        out.u8(at + offsetof(HX_SNAPDUMP_ENTRY, triggerType), number(dump, "trigger"));
        out.u8(at + offsetof(HX_SNAPDUMP_ENTRY, dataFormat), number(dump, "format"));
        out.u32(at + offsetof(HX_SNAPDUMP_ENTRY, size), number(dump, "size"));
    }
    return kFwSuccess;
}

// A chunk of dump byte 1 from mailbox word 1 on: byte k of a dump is
// (k * 31 + id) & 0xFF, as many as the caller's length holds behind the head.
// The length at 8 holds the bytes returned (a dump's "reportLength" replaces it).
uint32_t snapdumpChunk(DcmdContext& context, const Json& dumps) {
    const size_t kData = offsetof(HX_SNAPDUMP_CHUNK, data);
    if (context.reply.size() < kData)
        return kFwInvalidArguments;
    uint8_t id = context.request.mboxByte(1);
    const Json* dump = nullptr;
    for (size_t i = 0; i < dumps.size() && !dump; ++i) {
        if (number(dumps[i], "id", i) == id)
            dump = &dumps[i];
    }
    if (!dump)
        return kFwDeviceNotFound;
    uint64_t room = context.reply.size() - kData;
    uint64_t size = number(*dump, "size");
    uint64_t offset = context.request.mbox[1];
    uint64_t n = offset < size ? std::min<uint64_t>(room, size - offset) : 0;
    ByteWriter out(context.reply);
    for (uint64_t i = 0; i < n; ++i)
        out.u8(kData + i, static_cast<uint8_t>((offset + i) * 31 + id));
    out.u32(offsetof(HX_SNAPDUMP_CHUNK, length),
            dump->contains("reportLength") ? number(*dump, "reportLength") : n);
    return kFwSuccess;
}

// 0x01200300 HX_DCMD_CTRL_SNAPDUMP_GET_DATA: mailbox byte 0 = 1 the header, 2 a chunk.
uint32_t getSnapdumpData(DcmdContext& context) {
    const Json& dumps = snapdumps(context.controller);
    context.reply.assign(context.request.length, 0);
    if (context.request.mboxByte(0) == 1)
        return snapdumpHeader(context, dumps);
    if (context.request.mboxByte(0) == 2)
        return snapdumpChunk(context, dumps);
    return kFwInvalidArguments;
}

// 0x01200400 HX_DCMD_CTRL_SNAPDUMP_CLEAR: every stored dump goes.
uint32_t clearSnapdumps(DcmdContext& context) {
    writableSnapdumps(context) = Json::array();
    return kFwSuccess;
}

// The id of a new dump: the one after the highest, or, past the header
// entry's byte, the lowest no dump holds; -1 when every one is held.
int nextSnapdumpId(const Json& dumps) {
    const uint64_t kIds = 0x100;
    std::vector<bool> held(kIds, false);
    uint64_t next = 0;
    for (size_t i = 0; i < dumps.size(); ++i) {
        uint64_t id = number(dumps[i], "id", i);
        next = std::max<uint64_t>(next, id + 1);
        if (id < kIds)
            held[id] = true;
    }
    if (next < kIds)
        return static_cast<int>(next);
    auto free = std::find(held.begin(), held.end(), false);
    return free == held.end() ? -1 : static_cast<int>(free - held.begin());
}

// 0x01200600 HX_DCMD_CTRL_SNAPDUMP_TRIGGER: a new dump taken on demand, with
// the next id, the controller clock's time, zip format and
// "settings.snapdump.triggerSize" bytes (default 4096). With every id held
// nothing is taken: 0x03.
uint32_t triggerSnapdump(DcmdContext& context) {
    const int id = nextSnapdumpId(snapdumps(context.controller));
    if (id < 0)
        return kFwInvalidArguments;
    const Json& settings = context.controller.contains("settings") ? context.controller["settings"] : Json();
    uint64_t size = 4096;
    if (settings.is_object() && settings.contains("snapdump") && settings["snapdump"].is_object())
        size = number(settings["snapdump"], "triggerSize", 4096);
    uint64_t fwTime = context.controller.contains("info") && context.controller["info"].is_object()
                          ? number(context.controller["info"], "currentFwTime")
                          : 0;
    Json& dumps = writableSnapdumps(context);
    const time_t kEpoch2000 = 946684800;
    time_t when = kEpoch2000 + static_cast<time_t>(fwTime);
    struct tm parts = {};
    gmtime_r(&when, &parts);
    char stamp[80];
    std::snprintf(stamp, sizeof(stamp), "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    dumps.push_back(Json{{"id", id}, {"time", stamp}, {"format", 2}, {"trigger", 2}, {"size", size}});
    return kFwSuccess;
}

// The debug queue of "debugQueue" {"base", "unit", "units"}: mailbox word 1 =
// 1 the 192-byte header, 2 the contents, byte k being (k * 7 + 3) & 0xFF, as
// much as the caller's length holds. Without the member 0x01.
uint32_t readDebugQueue(DcmdContext& context) {
    if (!context.controller.contains("debugQueue") || !context.controller["debugQueue"].is_object())
        return kFwInvalidCommand;
    const Json& queue = context.controller["debugQueue"];
    context.reply.assign(context.request.length, 0);
    if (context.request.mbox[1] == kHxDebugQueueHeader) {
        if (context.reply.size() < sizeof(HX_DEBUG_QUEUE_HEADER))
            return kFwInvalidArguments;
        ByteWriter out(context.reply);
        for (size_t k = 0; k < offsetof(HX_DEBUG_QUEUE_HEADER, baseLength); ++k)
            out.u8(k, 0xD0 + k);
        out.u32(offsetof(HX_DEBUG_QUEUE_HEADER, baseLength), number(queue, "base"));
        out.u32(offsetof(HX_DEBUG_QUEUE_HEADER, unitLength), number(queue, "unit"));
        out.u8(offsetof(HX_DEBUG_QUEUE_HEADER, unitCount), number(queue, "units"));
        return kFwSuccess;
    }
    uint64_t length = number(queue, "base") + number(queue, "units") * number(queue, "unit");
    for (size_t k = 0; k < context.reply.size() && k < length; ++k)
        context.reply[k] = static_cast<uint8_t>((k * 7 + 3) & 0xFF);
    return kFwSuccess;
}

// 0x01090200 HX_DCMD_CTRL_TTY_READ: the text of "termLog" from mailbox word 0
// on, as much as the caller's length holds behind the 8-byte head; mailbox
// word 1 = 1 or 2 reads the debug queue instead.
uint32_t readTermLog(DcmdContext& context) {
    if (context.request.mbox[1] == kHxDebugQueueHeader || context.request.mbox[1] == kHxDebugQueueContents)
        return readDebugQueue(context);
    const size_t kText = offsetof(HX_TTY_LOG_CHUNK, text);
    context.reply.assign(context.request.length, 0);
    if (context.reply.size() < kText)
        return kFwInvalidArguments;
    const std::string log = text(context.controller, "termLog");
    uint64_t offset = context.request.mbox[0];
    uint64_t n =
        offset < log.size() ? std::min<uint64_t>(context.reply.size() - kText, log.size() - offset) : 0;
    ByteWriter out(context.reply);
    out.text(kText, n, log.substr(offset < log.size() ? offset : 0, n));
    out.u32(offsetof(HX_TTY_LOG_CHUNK, count), n);
    return kFwSuccess;
}

} // namespace

void registerControllerDumps(DcmdTable& table) {
    table.add(0x01090200, "HX_DCMD_CTRL_TTY_READ", &readTermLog);
    table.add(0x01200300, "HX_DCMD_CTRL_SNAPDUMP_GET_DATA", &getSnapdumpData);
    table.add(0x01200400, "HX_DCMD_CTRL_SNAPDUMP_CLEAR", &clearSnapdumps);
    table.add(0x01200600, "HX_DCMD_CTRL_SNAPDUMP_TRIGGER", &triggerSnapdump);
}

} // namespace sim
