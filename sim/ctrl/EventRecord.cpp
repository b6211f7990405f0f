// An event of the world: {"seqNum", "timeStamp", "code", "locale", "class",
// "description", "argType", "args", "pd", "ld", "lba", "media"}. "args" (hex)
// fills the argument area from byte 32; "pd" ({"deviceId", "enclosure",
// "slot"}) and "ld" ({"targetId"}) are the drive and virtual-drive references
// at the places the argType gives them; "lba" is the u64 at byte 32 (the strip
// of argType 9); "media" is the argType-51 media-error summary.
#include "sim/ctrl/EventRecord.h"

#include "firmware/records/HxEvents.h"

namespace sim {

namespace {

// Where the argType keeps its first drive reference and its virtual-drive
// reference, as byte offsets of the record (0: none).
size_t pdOffset(uint64_t argType) {
    switch (argType) {
    case 1:
    case 10:
    case 11:
    case 15:
    case 22:
    case 23:
    case 28:
    case 51:
        return 32;
    case 12:
    case 13:
        return 40;
    case 26:
        return 48;
    case 6:
        return 52;
    default:
        return 0;
    }
}

size_t ldOffset(uint64_t argType) {
    switch (argType) {
    case 2:
    case 3:
    case 5:
    case 8:
    case 21:
        return 32;
    case 4:
    case 9:
        return 40;
    case 13:
        return 44;
    case 6:
        return 48;
    default:
        return 0;
    }
}

const Json* object(const Json& event, const char* name) {
    return event.contains(name) && event[name].is_object() ? &event[name] : nullptr;
}

// The argType-51 summary: {"vendor", "model", "serial", "capacity",
// "terabytes", "badMedia", "periodMinutes" (the time-period form) or
// "regions" (16 error counts)}.
void encodeMedia(const Json& media, ByteWriter& out, size_t at) {
    out.text(at + hxevt51::kVendor, 4, text(media, "vendor"));
    out.text(at + hxevt51::kModel, 16, text(media, "model"));
    out.text(at + hxevt51::kSerial, 10, text(media, "serial"));
    out.u16(at + hxevt51::kCapacity,
            (number(media, "capacity") << 1) | (boolean(media, "terabytes") ? 1 : 0));
    out.u16(at + hxevt51::kBadMediaCount, number(media, "badMedia"));
    if (media.contains("periodMinutes")) {
        out.u8(at + hxevt51::kPeriodForm, 1);
        out.u16(at + hxevt51::kPeriodMinutes, number(media, "periodMinutes"));
    } else if (media.contains("regions") && media["regions"].is_array()) {
        size_t i = 0;
        for (const Json& count : media["regions"]) {
            if (i == hxevt51::kRegionCount)
                break;
            out.u8(at + hxevt51::kRegions + i++, toNumber(count));
        }
    }
}

} // namespace

bool eventSelected(const Json& event, uint32_t classLocale) {
    uint16_t mask = static_cast<uint16_t>(classLocale);
    int8_t wanted = static_cast<int8_t>(classLocale >> 24);
    if (mask != 0 && (number(event, "locale") & mask) == 0)
        return false;
    int8_t eventClass = static_cast<int8_t>(number(event, "class"));
    return wanted < 0 || eventClass >= wanted;
}

void encodeEvent(const Json& event, ByteWriter& out, size_t at) {
    uint64_t argType = number(event, "argType");
    out.u32(at + offsetof(HX_EVT_DETAIL, seqNum), number(event, "seqNum"));
    out.u32(at + offsetof(HX_EVT_DETAIL, timeStamp), number(event, "timeStamp"));
    out.u32(at + offsetof(HX_EVT_DETAIL, code), number(event, "code"));
    out.u16(at + offsetof(HX_EVT_DETAIL, locale), number(event, "locale"));
    out.u8(at + offsetof(HX_EVT_DETAIL, eventClass), number(event, "class"));
    out.u8(at + offsetof(HX_EVT_DETAIL, argType), argType);
    std::vector<uint8_t> args = hexBytes(text(event, "args"));
    if (args.size() > sizeof(HX_EVT_DETAIL::args))
        args.resize(sizeof(HX_EVT_DETAIL::args));
    out.bytes(at + offsetof(HX_EVT_DETAIL, args), args);
    if (event.contains("lba"))
        out.u64(at + offsetof(HX_EVT_DETAIL, args), number(event, "lba"));
    if (const Json* pd = object(event, "pd")) {
        if (size_t offset = pdOffset(argType)) {
            out.u16(at + offset, number(*pd, "deviceId"));
            out.u8(at + offset + 2, number(*pd, "enclosure"));
            out.u8(at + offset + 3, number(*pd, "slot"));
        }
    }
    if (const Json* ld = object(event, "ld")) {
        if (size_t offset = ldOffset(argType))
            out.u16(at + offset, number(*ld, "targetId"));
    }
    if (const Json* media = object(event, "media"))
        encodeMedia(*media, out, at);
    out.text(at + offsetof(HX_EVT_DETAIL, description), sizeof(HX_EVT_DETAIL::description) - 1,
             text(event, "description"));
}

} // namespace sim
