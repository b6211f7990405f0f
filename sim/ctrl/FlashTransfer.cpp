// The controller's firmware flash transfer: close, open with the image size,
// pieces downloaded by offset, flash. The world's "flashTransfer" member keeps
// the state: `open`, `size`, the pieces received in order [{`offset`,
// `length`, `digest`}] and, once flashed, `flashed` {`complete` (every byte
// 0..size received exactly once, in order), `resetNow`, `force`}. A flash of
// an incomplete image is refused with 0x03, as is a piece or flash without an open transfer and leaves
// nothing flashed.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "sim/Dcmd.h"
#include "sim/JsonUtil.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"
#include "sim/World.h"

namespace sim {

namespace {

const uint32_t kMaxPiece = 32768;

Json& transfer(DcmdContext& context) {
    Json& controller = context.controller;
    if (!controller.contains("flashTransfer") || !controller["flashTransfer"].is_object())
        controller["flashTransfer"] = Json::object();
    context.world.markChanged();
    return controller["flashTransfer"];
}

// FNV-1a 64 of the bytes, as hex text.
std::string digest(const std::vector<uint8_t>& bytes, size_t count) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < count && i < bytes.size(); ++i)
        h = (h ^ bytes[i]) * 0x100000001b3ull;
    char text[24];
    snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(h));
    return text;
}

// 0x010F0400 HX_DCMD_CTRL_FLASH_FW_CLOSE: ends any transfer; the count of closes is kept.
uint32_t closeFlash(DcmdContext& context) {
    Json& t = transfer(context);
    t["open"] = false;
    t["closes"] = number(t, "closes") + 1;
    return kFwSuccess;
}

// 0x010F0100 HX_DCMD_CTRL_FLASH_FW_OPEN: mailbox word 0 the image size. A
// member `dropForceOnOpen` takes the force-flash flag from the controller
// information (the controller changed between its two reads); `resizeOnOpen`
// {`path`, `size`} changes a file's size (an image that changes while it is
// sent).
uint32_t openFlash(DcmdContext& context) {
    Json& t = transfer(context);
    t["open"] = true;
    t["size"] = context.request.mbox[0];
    t["pieces"] = Json::array();
    t.erase("flashed");
    if (t.contains("resizeOnOpen") && t["resizeOnOpen"].is_object()) {
        const Json& resize = t["resizeOnOpen"];
        if (truncate(text(resize, "path").c_str(), static_cast<off_t>(number(resize, "size"))) != 0)
            return kFwInvalidArguments;
    }
    if (boolean(t, "dropForceOnOpen") && context.controller.contains("info")) {
        Json& flags = context.controller["info"]["flags"];
        Json kept = Json::array();
        for (const Json& f : flags)
            if (!(f.is_string() && f.get<std::string>() == "adapterOperations3.supportForceFlash"))
                kept.push_back(f);
        flags = kept;
    }
    return kFwSuccess;
}

// 0x010F0200 HX_DCMD_CTRL_FLASH_FW_DOWNLOAD: mailbox word 0 the piece's offset.
uint32_t downloadFlash(DcmdContext& context) {
    Json& t = transfer(context);
    if (!boolean(t, "open"))
        return kFwInvalidArguments;
    const uint32_t length = context.request.length;
    if (length == 0 || length > kMaxPiece || context.request.in.size() < length)
        return kFwInvalidArguments;
    t["pieces"].push_back({{"offset", context.request.mbox[0]},
                           {"length", length},
                           {"digest", digest(context.request.in, length)}});
    return kFwSuccess;
}

// 0x010F0300 HX_DCMD_CTRL_FLASH_FW_FLASH: mailbox byte 0 reset now, byte 1 force.
uint32_t flashFlash(DcmdContext& context) {
    Json& t = transfer(context);
    if (!boolean(t, "open"))
        return kFwInvalidArguments;
    uint64_t next = 0;
    for (const Json& piece : t["pieces"]) {
        if (number(piece, "offset") != next)
            return kFwInvalidArguments;
        next += number(piece, "length");
    }
    if (next != number(t, "size"))
        return kFwInvalidArguments;
    t["open"] = false;
    t["flashed"] = {{"complete", true},
                    {"resetNow", context.request.mboxByte(0) == 1},
                    {"force", context.request.mboxByte(1) == 1}};
    return kFwSuccess;
}

// 0x010EE101 HX_DCMD_CTRL_GG_VPD_UPDATE: mailbox bytes 0-2 = 5, 0x52, 1 and
// word 2 the VPD length n; the data holds n + 7 at 0 and the VPD from byte 7.
// The VPD is kept as `vpd` {`length`, `data` (hex)}.
uint32_t updateModuleVpd(DcmdContext& context) {
    const DcmdRequest& request = context.request;
    const uint64_t n = request.mbox[2];
    const std::vector<uint8_t>& in = request.in;
    if (request.mboxByte(0) != 5 || request.mboxByte(1) != 0x52 || request.mboxByte(2) != 1 ||
        in.size() < n + 7 || request.length < n + 7)
        return kFwInvalidArguments;
    const uint64_t total = ByteReader(in.data(), in.size()).u32(0);
    if (total != n + 7)
        return kFwInvalidArguments;
    transfer(context)["vpd"] = {{"length", n}, {"data", toHex(in.data() + 7, static_cast<size_t>(n))}};
    return kFwSuccess;
}

} // namespace

void registerFlashTransfer(DcmdTable& table) {
    table.add(0x010F0400, "HX_DCMD_CTRL_FLASH_FW_CLOSE", &closeFlash);
    table.add(0x010F0100, "HX_DCMD_CTRL_FLASH_FW_OPEN", &openFlash);
    table.add(0x010F0200, "HX_DCMD_CTRL_FLASH_FW_DOWNLOAD", &downloadFlash);
    table.add(0x010F0300, "HX_DCMD_CTRL_FLASH_FW_FLASH", &flashFlash);
    table.add(0x010EE101, "HX_DCMD_CTRL_GG_VPD_UPDATE", &updateModuleVpd);
}

} // namespace sim
