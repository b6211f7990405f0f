// What the drives of a simulated adapter answer beyond the built-in SCSI set
// (READ CAPACITY refused, VPD pages 0x83, 0x89 and 0xB1, the phy control and
// discover mode page), and the enclosure processor request that reads and
// writes a slot's status.
#include <algorithm>
#include <cstring>

#include "hbalib/abi/Mpi2SepFrames.h"
#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

// An explicit "type" wins over the interface; without one, an "SEP" device reports 0x0D and
// everything else 0x00. The result also decides in answerDriveScsi whether page 0xB1 is offered,
// so giving a drive another "type" takes that page away.
uint8_t peripheralOf(const Json& device) {
    if (device.contains("type"))
        return static_cast<uint8_t>(number(device, "type"));
    return text(device, "interface") == "SEP" ? 0x0D : 0x00;
}

// Writes the low count bytes of value, most significant first: 7200 (0x1C20) with count 2 gives 1C
// 20. The vector must already reach offset + count, because nothing is grown or checked here.
void putBigEndian(std::vector<uint8_t>& out, size_t offset, uint64_t value, int count) {
    for (int i = 0; i < count; ++i)
        out[offset + i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
}

// Device identification: one NAA designator of the logical unit.
std::vector<uint8_t> identificationPage(const Json& device) {
    std::vector<uint8_t> page(16, 0);
    page[0] = peripheralOf(device);
    page[1] = 0x83;
    // Page length counts what follows the four-byte header: a four-byte designator header plus the
    // eight-byte name, 12 of the 16 bytes.
    page[3] = 12;
    page[4] = 0x01; // binary code set
    page[5] = 0x03; // NAA, logical unit
    page[7] = 8;
    // A "wwn" in the world replaces the SAS address as the unit's name.
    putBigEndian(page, 8, device.contains("wwn") ? number(device, "wwn") : sasAddressOf(device), 8);
    return page;
}

// ATA information of a SATA drive: IDENTIFY DEVICE data from byte 60, of which
// word 76 (SATA capabilities) is what a reader of the link rate looks at.
std::vector<uint8_t> ataInformationPage(const Json& device) {
    // 60 bytes of header and 512 of IDENTIFY data. The length field below leaves out the first
    // four bytes, so it holds 568 (02 38).
    std::vector<uint8_t> page(572, 0);
    page[0] = peripheralOf(device);
    page[1] = 0x89;
    putBigEndian(page, 2, page.size() - 4, 2);
    page[56] = 0xEC;
    ByteWriter w(page);
    // ATA words are stored low byte first, unlike the SCSI fields around them, hence ByteWriter
    // instead of putBigEndian. Word 76 lands at byte 60 + 152 = 212.
    w.u16(60 + 2 * 76, number(device, "sataCapabilities", 0x010E));
    return page;
}

// Block device characteristics: the medium rotation rate (1: solid state).
std::vector<uint8_t> blockCharacteristicsPage(const Json& device) {
    std::vector<uint8_t> page(64, 0);
    page[0] = peripheralOf(device);
    page[1] = 0xB1;
    page[3] = 0x3C;
    uint64_t fallback = text(device, "interface") == "NVMe" ? 1 : 7200;
    putBigEndian(page, 4, number(device, "rotationRate", fallback), 2);
    return page;
}

// MODE SENSE (6) without block descriptors: the SAS phy control and discover
// page with the drive's two phys (port B from "port2Address").
std::vector<uint8_t> phyControlPage(const Json& device) {
    const size_t head = 4, page = 8, descriptor = 48;
    // 4 + 8 + 2 * 48 = 108 bytes. The first byte then says 107, since the mode data length does
    // not count itself.
    std::vector<uint8_t> out(head + page + 2 * descriptor, 0);
    out[0] = static_cast<uint8_t>(out.size() - 1);
    // 0x40 marks the subpage format, so the subpage number follows in the next byte and the page
    // length takes two bytes: 8 + 96 - 4 = 100.
    out[head] = 0x40 | 0x19;
    out[head + 1] = 0x01;
    putBigEndian(out, head + 2, page + 2 * descriptor - 4, 2);
    out[head + 5] = 0x06; // SAS
    out[head + 7] = 2;
    uint64_t rate = number(device, "maxLinkRate", 0x0B);
    const uint64_t addresses[2] = {sasAddressOf(device), number(device, "port2Address")};
    // The second port runs at the first port's rate unless "port2MaxLinkRate" says otherwise.
    const uint64_t rates[2] = {rate, number(device, "port2MaxLinkRate", rate)};
    for (size_t i = 0; i < 2; ++i) {
        size_t at = head + page + descriptor * i;
        out[at + 1] = static_cast<uint8_t>(i);
        putBigEndian(out, at + 8, addresses[i], 8);
        out[at + 32] = 0x88;
        // The same rate goes into both halves of the byte: 0x0B becomes 0xBB.
        out[at + 33] = static_cast<uint8_t>(((rates[i] & 0x0F) << 4) | (rates[i] & 0x0F));
    }
    return out;
}

// "readCapacity": false refuses both forms of the command, while "readCapacity16": false refuses
// only the 16-byte one. A drive that names neither member refuses nothing.
bool refusesReadCapacity(const Json& device, bool sixteen) {
    if (device.contains("readCapacity") && !boolean(device, "readCapacity", true))
        return true;
    return sixteen && device.contains("readCapacity16") && !boolean(device, "readCapacity16", true);
}

// An enclosure whose slots an enclosure processor or SGPIO manages.
bool managed(const Json& enclosure) {
    // The two arms yield a temporary copy, which the reference keeps alive until the function
    // returns.
    const Json& value = enclosure.contains("management") ? enclosure["management"] : Json();
    // Text that is not a number counts as managed whenever it is not empty; numbers and
    // number-like text count when they are not 0.
    if (value.is_string() && !isNumberLike(value))
        return !value.get<std::string>().empty();
    return toNumber(value) != 0;
}

// Returns a pointer into the adapter itself, so what answerSep writes through it lands in the
// world. It is null without an "enclosures" array or a match, and the first of several equal
// handles wins.
Json* enclosureByHandle(Json& adapter, uint32_t handle) {
    auto enclosures = adapter.find("enclosures");
    if (enclosures == adapter.end() || !enclosures->is_array())
        return nullptr;
    for (Json& enclosure : *enclosures) {
        if (number(enclosure, "handle") == handle)
            return &enclosure;
    }
    return nullptr;
}

} // namespace

// Only DriveAnswer::Data comes with *data filled in. Refused and NotMine leave it untouched, and
// NotMine is the result for every command or page this function does not handle.
DriveAnswer answerDriveScsi(const Json& device, const uint8_t* cdb, std::vector<uint8_t>* data) {
    switch (cdb[0]) {
    case 0x25:
        return refusesReadCapacity(device, false) ? DriveAnswer::Refused : DriveAnswer::NotMine;
    case 0x9E:
        return refusesReadCapacity(device, true) ? DriveAnswer::Refused : DriveAnswer::NotMine;
    case 0x12:
        // Without the EVPD bit this is a standard INQUIRY, not a request for a VPD page.
        if (!(cdb[1] & 0x01))
            return DriveAnswer::NotMine;
        if (cdb[2] == 0x83)
            *data = identificationPage(device);
        else if (cdb[2] == 0x89 && text(device, "interface") == "SATA")
            *data = ataInformationPage(device);
        else if (cdb[2] == 0xB1 && peripheralOf(device) == 0x00)
            *data = blockCharacteristicsPage(device);
        else
            return DriveAnswer::NotMine;
        return DriveAnswer::Data;
    case 0x1A:
        // The mask drops the page control bits, so current, changeable, default and saved values
        // all get the same page. A drive without an "interface" counts as SAS.
        if ((cdb[2] & 0x3F) != 0x19 || cdb[3] != 0x01 || text(device, "interface", "SAS") != "SAS")
            return DriveAnswer::NotMine;
        *data = phyControlPage(device);
        return DriveAnswer::Data;
    default:
        return DriveAnswer::NotMine;
    }
}

// Returns true only when a slot status was written to the world. Refused requests still get a
// reply and a full log line.
bool answerSep(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line) {
    MPI2_SEP_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    // A request shorter than the frame leaves the remaining fields zero.
    std::memcpy(&frame, request.frame, std::min<size_t>(sizeof(frame), request.frameSize));
    MPI2_SEP_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.Function = MPI2_FUNCTION_SCSI_ENCLOSURE_PROCESSOR;
    reply.MsgLength = sizeof(reply) / 4;
    reply.Action = frame.Action;
    reply.Flags = frame.Flags;
    reply.DevHandle = frame.DevHandle;
    reply.Slot = frame.Slot;
    reply.EnclosureHandle = frame.EnclosureHandle;
    line["action"] = frame.Action;
    line["flags"] = frame.Flags;
    uint32_t enclosureHandle = frame.EnclosureHandle;
    uint32_t slot = frame.Slot;
    // Without slot addressing, the enclosure and slot come from the device's own record. An
    // unknown handle falls back to enclosure 0, slot 0, and is refused unless a managed enclosure
    // has handle 0.
    if (frame.Flags != MPI2_SEP_REQ_FLAGS_ENCLOSURE_SLOT_ADDRESS) {
        const Json* device = deviceByHandle(adapter, frame.DevHandle);
        enclosureHandle = device ? static_cast<uint32_t>(number(*device, "enclosureHandle")) : 0;
        slot = device ? static_cast<uint32_t>(number(*device, "slot")) : 0;
        line["handle"] = frame.DevHandle;
    }
    line["enclosureHandle"] = enclosureHandle;
    line["slot"] = slot;
    bool changed = false;
    Json* enclosure = enclosureByHandle(adapter, enclosureHandle);
    // An injected status comes first, so a faulted write leaves the stored status as it was.
    if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
    } else if (!enclosure || !managed(*enclosure)) {
        reply.IOCStatus = MPI2_IOCSTATUS_INVALID_FIELD;
    } else {
        Json& states = (*enclosure)["slotStatus"];
        if (!states.is_object())
            states = Json::object();
        // Statuses are kept under the decimal slot number: writing slot 3 stores hex text under
        // "3", which a later read turns back into a number.
        std::string key = std::to_string(slot);
        if (frame.Action == MPI2_SEP_REQ_ACTION_WRITE_STATUS) {
            states[key] = hex32(frame.SlotStatus);
            changed = true;
        } else if (frame.Action == MPI2_SEP_REQ_ACTION_READ_STATUS) {
            reply.SlotStatus = static_cast<uint32_t>(number(states, key.c_str()));
        } else {
            reply.IOCStatus = MPI2_IOCSTATUS_INVALID_FIELD;
        }
    }
    // A write logs the status it asked for, even when refused; other actions log what the reply
    // carries.
    line["slotStatus"] =
        hex32(frame.Action == MPI2_SEP_REQ_ACTION_WRITE_STATUS ? frame.SlotStatus : reply.SlotStatus);
    line["iocStatus"] = hex32(reply.IOCStatus);
    if (reply.IOCLogInfo)
        line["logInfo"] = hex32(reply.IOCLogInfo);
    if (request.reply)
        std::memcpy(request.reply, &reply, std::min<size_t>(sizeof(reply), request.replySize));
    return changed;
}

} // namespace hba
} // namespace sim
