// Drive and enclosure firmware download as the firmware sees it: the
// controller-wide offline-update mode, the prepare record that announces a
// download (one device, or a map of drives for a parallel download), the
// image segments received by WRITE BUFFER (modes 05, 07, 0E, 0F) and ATA
// DOWNLOAD MICROCODE (subcommands 03 and 07), the deferred image and its
// activation, and the table of downloads in progress.
//
// World: the controller's `firmwareDownload` holds `offline` and `pending`
// (one entry per prepare: `devices`, `count`, `size`, `segments`, `received`,
// `complete`, `status`); each device's `download` holds what it received
// (`received`, `segments`, `digest`) and its `saved` and `deferred` images
// ({`size`, `digest`}: FNV-1a 64 of the image bytes) and `activations`.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "firmware/records/HxPdFwDownload.h"
#include "sim/Dcmd.h"
#include "sim/Journal.h"
#include "sim/LittleEndian.h"
#include "sim/Passthru.h"
#include "sim/SimStatus.h"
#include "sim/drive/DriveWorld.h"

namespace sim {

namespace {

enum : uint8_t {
    kScsiWriteBuffer = 0x3B,
    kScsiAtaPassThrough12 = 0xA1,
    kAtaDownloadMicrocode = 0x92,
    kModeSave = 0x05,
    kModeOffsetsSave = 0x07,
    kModeOffsetsDefer = 0x0E,
    kModeActivate = 0x0F,
    kAtaOffsetsSave = 0x03,
    kAtaSave = 0x07,
};

enum : uint32_t {
    kFwIoFailed = 46, // "requested I/O operation failed": a segment the device rejects
    kBlock = 512,
};

const uint64_t kFnvOffset = 0xcbf29ce484222325ull;
const uint64_t kFnvPrime = 0x100000001b3ull;

uint64_t fnv(uint64_t state, const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i)
        state = (state ^ data[i]) * kFnvPrime;
    return state;
}

std::string hex64(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

Json& member(Json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_object())
        object[key] = Json::object();
    return object[key];
}

Json& state(Json& controller) {
    return member(controller, "firmwareDownload");
}

Json& pendingList(Json& controller) {
    Json& fw = state(controller);
    if (!fw.contains("pending") || !fw["pending"].is_array())
        fw["pending"] = Json::array();
    return fw["pending"];
}

// The device (drive or enclosure) with this device id, null when none.
Json* device(Json& controller, uint32_t id) {
    Json* d = findDrive(controller, id);
    return d ? d : drive::findEnclosureByDeviceId(controller, id);
}

bool names(const Json& entry, uint32_t id) {
    auto devices = entry.find("devices");
    if (devices == entry.end() || !devices->is_array())
        return false;
    for (const Json& d : *devices)
        if (toNumber(d, 0xFFFFFFFFu) == id)
            return true;
    return false;
}

// The download announced for this device and not finished, null when none.
Json* pendingFor(Json& controller, uint32_t id) {
    for (Json& entry : pendingList(controller))
        if (names(entry, id) && !boolean(entry, "complete"))
            return &entry;
    return nullptr;
}

// 0x01130100 HX_DCMD_CTRL_PD_FW_ENABLE_OFFLINE: mailbox byte 0 = 1 on, 0 off.
uint32_t enableOffline(DcmdContext& c) {
    uint8_t on = c.request.mboxByte(0);
    if (on > 1)
        return kFwInvalidArguments;
    state(c.controller)["offline"] = on == 1;
    c.world.markChanged();
    return kFwSuccess;
}

// 0x01130200 HX_DCMD_CTRL_PD_FW_DOWNLOAD: the 1032-byte record. Mailbox word 0
// is the device id, or bytes 1, 0, 1, force for the parallel form over the map.
uint32_t prepare(DcmdContext& c) {
    if (c.request.in.size() < sizeof(HX_PD_FW_DOWNLOAD))
        return kFwInvalidArguments;
    ByteReader in(c.request.in.data(), c.request.in.size());
    uint64_t count = in.u8(offsetof(HX_PD_FW_DOWNLOAD, chunkCount));
    uint64_t size = in.u32(offsetof(HX_PD_FW_DOWNLOAD, imageSize));
    if (count == 0 || size == 0)
        return kFwInvalidArguments;
    const bool parallel =
        c.request.mboxByte(0) == 1 && c.request.mboxByte(1) == 0 && c.request.mboxByte(2) == 1;
    Json devices = Json::array();
    if (parallel) {
        for (uint32_t id = 0; id < 8 * HX_PD_FW_MAP_BYTES; ++id) {
            if (!(in.u8(offsetof(HX_PD_FW_DOWNLOAD, pdFwDownloadMap) + id / 8) & (1u << (id % 8))))
                continue;
            if (!findDrive(c.controller, id))
                return kFwDeviceNotFound;
            devices.push_back(id);
        }
        if (devices.empty())
            return kFwInvalidArguments;
    } else {
        uint32_t id = c.request.mbox[0] & 0xFFFF;
        if (!device(c.controller, id))
            return kFwDeviceNotFound;
        devices.push_back(id);
    }
    // A new prepare replaces what was announced for these devices before.
    Json& list = pendingList(c.controller);
    for (const Json& d : devices) {
        const uint32_t id = static_cast<uint32_t>(toNumber(d));
        for (size_t i = list.size(); i-- > 0;) {
            if (names(list[i], id))
                list.erase(i);
        }
        if (Json* dev = device(c.controller, id))
            member(*dev, "download").erase("received");
    }
    Json entry = {{"devices", devices},
                  {"count", count},
                  {"size", size},
                  {"parallel", parallel},
                  {"force", parallel && c.request.mboxByte(3) == 1},
                  {"segments", 0},
                  {"received", 0},
                  {"complete", false},
                  {"status", 0}};
    list.push_back(entry);
    c.world.markChanged();
    return kFwSuccess;
}

// 0x01130300 HX_DCMD_CTRL_PD_FW_STATUS_GET: the devices from the first id of
// word 0 that have a download entry, and each one's status.
uint32_t statusGet(DcmdContext& c) {
    uint32_t first = c.request.mbox[0] & 0xFFFF;
    c.reply.assign(sizeof(HX_PD_FW_STATUS), 0);
    ByteWriter out(c.reply);
    for (const Json& entry : pendingList(c.controller)) {
        auto devices = entry.find("devices");
        if (devices == entry.end() || !devices->is_array())
            continue;
        for (const Json& d : *devices) {
            uint64_t id = toNumber(d, 0xFFFFFFFFu);
            if (id < first || id - first >= HX_PD_FW_STATUS_DEVICES)
                continue;
            uint64_t at = id - first;
            out.u8(at / 8, c.reply[at / 8] | (1u << (at % 8)));
            out.u8(offsetof(HX_PD_FW_STATUS, status) + at, number(entry, "status"));
        }
    }
    return kFwSuccess;
}

// One piece of an image for a device: offset and bytes, and the kind of image
// it builds (saved at once, or deferred until an activation).
struct Segment {
    uint8_t mode; // the WRITE BUFFER mode, or its SATA equivalent
    uint64_t offset;
    uint64_t length; // the bytes of the image the command says it carries
    const std::vector<uint8_t>* data;
    bool deferred;
    bool onePiece;
};

// A segment the device cannot take: CHECK CONDITION and a failed I/O, also for
// the prepare entry it belonged to.
uint32_t reject(PassContext& context, Json* entry, const char* why) {
    context.scsiStatus = 2;
    if (entry) {
        (*entry)["status"] = kFwIoFailed;
        context.world.markChanged();
    }
    Json line = {{"name", "FW_SEGMENT_REJECTED"}, {"target", context.request.target}, {"why", why}};
    appendJournal(line);
    return kFwIoFailed;
}

// The image the device keeps from its received bytes.
void keepImage(Json& download, const char* which, uint64_t size, const std::string& digest) {
    download[which] = {{"size", size}, {"digest", digest}};
}

uint32_t takeSegment(PassContext& context, const Segment& s) {
    Json& controller = context.controller;
    const uint32_t target = context.request.target;
    Json* dev = device(controller, target);
    if (!dev)
        return kFwDeviceNotFound;
    Json* entry = pendingFor(controller, target);
    const bool offline = boolean(state(controller), "offline");
    if (!entry && !(offline && s.deferred))
        return reject(context, nullptr, "no download announced");
    Json& download = member(*dev, "download");
    uint64_t received = number(download, "received");
    if (s.offset == 0)
        received = 0;
    if (s.length == 0 || s.data->empty())
        return reject(context, entry, "empty segment");
    if (s.offset != received)
        return reject(context, entry, "offset not contiguous");
    if (entry) {
        uint64_t size = number(*entry, "size");
        uint64_t room = s.onePiece || drive::interfaceOf(*dev) == HX_PD_INTF_SATA
                            ? (size + kBlock - 1) / kBlock * kBlock
                            : size;
        if (number(*entry, "segments") >= number(*entry, "count"))
            return reject(context, entry, "more segments than announced");
        if (received + s.data->size() > room)
            return reject(context, entry, "past the announced size");
    }
    uint64_t digest =
        s.offset == 0 ? kFnvOffset : std::strtoull(text(download, "digest", "0").c_str(), nullptr, 16);
    const size_t image = s.onePiece ? static_cast<size_t>(s.length) : s.data->size();
    digest = fnv(digest, s.data->data(), image);
    received += s.data->size();
    download["received"] = received;
    download["segments"] = s.offset == 0 ? 1 : number(download, "segments") + 1;
    download["digest"] = hex64(digest);
    Json line = {{"name", "FW_SEGMENT"}, {"target", target},
                 {"mode", s.mode},       {"offset", s.offset},
                 {"length", image},      {"digest", hex64(fnv(kFnvOffset, s.data->data(), image))}};
    appendJournal(line);
    if (entry) {
        (*entry)["segments"] = number(*entry, "segments") + 1;
        (*entry)["received"] = received;
        if (received >= number(*entry, "size")) {
            uint64_t size = s.onePiece ? s.length : received;
            keepImage(download, s.deferred ? "deferred" : "saved", size, hex64(digest));
            // The firmware applies a parallel download to every drive it names.
            for (const Json& other : (*entry)["devices"]) {
                Json* d = device(controller, static_cast<uint32_t>(toNumber(other)));
                if (d && d != dev)
                    keepImage(member(*d, "download"), s.deferred ? "deferred" : "saved", size, hex64(digest));
            }
            (*entry)["complete"] = !s.deferred || number(*entry, "segments") >= number(*entry, "count");
        }
    } else {
        keepImage(download, "deferred", received, hex64(digest));
    }
    context.world.markChanged();
    return kFwSuccess;
}

// WRITE BUFFER mode 0x0F: the deferred image becomes the saved one.
uint32_t activate(PassContext& context) {
    Json& controller = context.controller;
    const uint32_t target = context.request.target;
    Json* dev = device(controller, target);
    if (!dev)
        return kFwDeviceNotFound;
    Json* entry = pendingFor(controller, target);
    if (!entry && !boolean(state(controller), "offline"))
        return reject(context, nullptr, "activation outside offline mode");
    Json& download = member(*dev, "download");
    if (!download.contains("deferred") || !download["deferred"].is_object())
        return reject(context, entry, "no deferred image");
    if (entry) {
        if (number(*entry, "segments") >= number(*entry, "count"))
            return reject(context, entry, "more commands than announced");
        (*entry)["segments"] = number(*entry, "segments") + 1;
        (*entry)["complete"] = true;
    }
    download["saved"] = download["deferred"];
    download.erase("deferred");
    download["activations"] = number(download, "activations") + 1;
    appendJournal(Json{{"name", "FW_ACTIVATE"}, {"target", target}});
    context.world.markChanged();
    return kFwSuccess;
}

uint64_t be24(const std::vector<uint8_t>& cdb, size_t at) {
    return (uint64_t(cdb[at]) << 16) | (uint64_t(cdb[at + 1]) << 8) | cdb[at + 2];
}

// WRITE BUFFER to a drive or an enclosure device.
uint32_t writeBuffer(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    if (cdb.size() < 10 || cdb[2] != 0) {
        context.scsiStatus = 2;
        return kFwSuccess;
    }
    const uint8_t mode = cdb[1] & 0x1F;
    const uint64_t offset = be24(cdb, 3);
    const uint64_t length = be24(cdb, 6);
    const std::vector<uint8_t>& data = context.request.in;
    switch (mode) {
    case kModeActivate:
        if (length != 0 || context.request.length != 0)
            return reject(context, pendingFor(context.controller, context.request.target),
                          "data with an activation");
        return activate(context);
    case kModeSave:
        if (offset != 0 || length > data.size() || length + kBlock <= data.size())
            return reject(context, pendingFor(context.controller, context.request.target),
                          "length and data disagree");
        return takeSegment(context, Segment{mode, 0, length, &data, false, true});
    case kModeOffsetsSave:
    case kModeOffsetsDefer:
        if (length != data.size())
            return reject(context, pendingFor(context.controller, context.request.target),
                          "length and data disagree");
        return takeSegment(context, Segment{mode, offset, length, &data, mode == kModeOffsetsDefer, false});
    default:
        context.scsiStatus = 2;
        return kFwSuccess;
    }
}

// ATA PASS-THROUGH(12): DOWNLOAD MICROCODE to a SATA drive; other commands go
// to the drive's identity answers.
uint32_t ataPassThrough12(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    if (cdb.size() < 12 || cdb[9] != kAtaDownloadMicrocode) {
        PassHandler other = passTable().find(PassKind::Scsi, kScsiAtaPassThrough12);
        return other ? other(context) : kFwInvalidCommand;
    }
    Json* drive = findDrive(context.controller, context.request.target);
    if (!drive || drive::interfaceOf(*drive) != HX_PD_INTF_SATA) {
        context.scsiStatus = 2;
        return kFwSuccess;
    }
    const std::vector<uint8_t>& data = context.request.in;
    Json* entry = pendingFor(context.controller, context.request.target);
    if (cdb[3] == kAtaOffsetsSave) {
        uint64_t blocks = cdb[4];
        uint64_t offset = ByteReader(cdb.data(), cdb.size()).u16(6) * kBlock;
        if (blocks * kBlock != data.size())
            return reject(context, entry, "block count and data disagree");
        return takeSegment(context, Segment{kModeOffsetsSave, offset, blocks * kBlock, &data, false, false});
    }
    if (cdb[3] == kAtaSave) {
        uint64_t blocks = ByteReader(cdb.data(), cdb.size()).u16(4);
        if (blocks * kBlock != data.size())
            return reject(context, entry, "block count and data disagree");
        return takeSegment(context, Segment{kModeSave, 0, blocks * kBlock, &data, false, true});
    }
    context.scsiStatus = 2;
    return kFwSuccess;
}

} // namespace

void registerDriveFirmwareAnswers(PassTable& table) {
    table.addDrive(kScsiWriteBuffer, &writeBuffer);
    table.addDrive(kScsiAtaPassThrough12, &ataPassThrough12);
}

void registerDriveFirmwareDcmds(DcmdTable& table) {
    table.add(0x01130100, "HX_DCMD_CTRL_PD_FW_ENABLE_OFFLINE", &enableOffline);
    table.add(0x01130200, "HX_DCMD_CTRL_PD_FW_DOWNLOAD", &prepare);
    table.add(0x01130300, "HX_DCMD_CTRL_PD_FW_STATUS_GET", &statusGet);
}

} // namespace sim
