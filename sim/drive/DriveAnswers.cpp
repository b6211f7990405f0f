// Pass-through answers of simulated drives beyond their identity: the
// caching mode page, the SAS-SATA bridge log page, ATA IDENTIFY DEVICE through
// the ATA PASS-THROUGH(12) SCSI command, SMART through SATA pass-through, and
// an enclosure's additional element status. Each comes from the drive's own
// world entry.
#include "sim/LittleEndian.h"
#include "sim/Passthru.h"
#include "sim/SimStatus.h"
#include "sim/drive/DriveWorld.h"

namespace sim {

namespace {

enum : uint8_t {
    kScsiModeSense6 = 0x1A,
    kScsiReceiveDiagnostic = 0x1C,
    kScsiLogSense = 0x4D,
    kScsiAtaPassThrough12 = 0xA1,
    kAtaSmart = 0xB0,
    kAtaIdentify = 0xEC,
};

void cut(std::vector<uint8_t>& bytes, size_t allocation) {
    if (bytes.size() > allocation)
        bytes.resize(allocation);
}

Json* driveOf(PassContext& context) {
    return context.request.physical ? findDrive(context.controller, context.request.target) : nullptr;
}

uint32_t notSupported(PassContext& context) {
    context.scsiStatus = 2;
    return kFwSuccess;
}

// MODE SENSE(6) of the caching page (0x08): WCE from the drive's "writeCache".
uint32_t modeSense(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    Json* drive = driveOf(context);
    if (!drive || cdb.size() < 6 || (cdb[2] & 0x3F) != 0x08) {
        context.scsiStatus = 2;
        return kFwSuccess;
    }
    std::vector<uint8_t> data(4 + 20, 0);
    ByteWriter out(data);
    out.u8(0, data.size() - 1); // mode data length
    out.u8(4, 0x08);            // page code
    out.u8(5, 0x12);            // page length
    out.bit(6, 2, boolean(*drive, "writeCache", true));
    cut(data, cdb[4]);
    context.reply = data;
    return kFwSuccess;
}

// LOG SENSE of the bridge page (0x35) of a SATA drive behind a SAS-SATA bridge.
uint32_t logSense(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    if (cdb.size() >= 10 && (cdb[2] & 0x3F) != 0x35)
        return answerDriveLogSense(context, &notSupported);
    Json* drive = driveOf(context);
    if (!drive || cdb.size() < 10 || (cdb[2] & 0x3F) != 0x35 || !boolean(*drive, "satBridge")) {
        context.scsiStatus = 2;
        return kFwSuccess;
    }
    const Json empty = Json::object();
    const Json& bridge =
        drive->contains("bridge") && (*drive)["bridge"].is_object() ? (*drive)["bridge"] : empty;
    std::vector<uint8_t> data(158, 0);
    ByteWriter out(data);
    out.u8(0, 0x35);
    out.u16(2, 0); // page length, big-endian below
    out.u8(2, 0);
    out.u8(3, 154);
    out.paddedText(126, 12, text(bridge, "firmware"));
    out.paddedText(138, 12, text(bridge, "bootLoader"));
    out.paddedText(150, 8, text(bridge, "config"));
    cut(data, (static_cast<size_t>(cdb[7]) << 8) | cdb[8]);
    context.reply = data;
    return kFwSuccess;
}

// ATA strings hold two characters per word, the first in the high byte.
void ataText(ByteWriter& out, size_t word, size_t words, const std::string& value) {
    for (size_t i = 0; i < 2 * words; ++i) {
        char c = i < value.size() ? value[i] : ' ';
        out.u8(2 * word + (i ^ 1), static_cast<uint8_t>(c));
    }
}

std::vector<uint8_t> identifyData(const Json& drive) {
    std::vector<uint8_t> data(512, 0);
    ByteWriter out(data);
    ataText(out, 10, 10, text(drive, "serial"));
    ataText(out, 23, 4, text(drive, "firmware"));
    ataText(out, 27, 20, text(drive, "model"));
    out.u16(2 * 49, 1u << 9);
    uint64_t count = number(drive, "sectors");
    out.u32(2 * 60, count > 0x0FFFFFFF ? 0x0FFFFFFF : count);
    out.u16(2 * 82, 1u << 0); // SMART supported
    out.u16(2 * 83, 1u << 10);
    out.u16(2 * 85, 1u << 0); // SMART enabled
    out.u64(2 * 100, count);
    out.u16(2 * 217,
            drive::mediumCode(text(drive, "medium")) == drive::kMediumSsd ? 1 : number(drive, "rpm", 7200));
    return data;
}

// ATA PASS-THROUGH(12) carrying IDENTIFY DEVICE to a directly attached SATA drive.
uint32_t ataPassThrough(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    Json* drive = driveOf(context);
    if (!drive || cdb.size() < 12 || cdb[9] != kAtaIdentify ||
        drive::interfaceOf(*drive) != HX_PD_INTF_SATA || boolean(*drive, "satBridge")) {
        context.scsiStatus = 2;
        return kFwSuccess;
    }
    context.reply = identifyData(*drive);
    return kFwSuccess;
}

// SMART through STP: READ DATA (0xD0) gives the drive's attributes, READ LOG
// (0xD5) and WRITE LOG (0xD6) the SCT logs.
uint32_t smart(PassContext& context) {
    const std::vector<uint8_t>& fis = context.request.command;
    Json* drive = findDrive(context.controller, context.request.target);
    if (!drive || drive::interfaceOf(*drive) != HX_PD_INTF_SATA || fis.size() < 13 || fis[5] != 0x4F ||
        fis[6] != 0xC2)
        return kFwInvalidCommand;
    uint8_t feature = fis[3];
    std::vector<uint8_t> data(512, 0);
    ByteWriter out(data);
    if (feature == 0xD0) {
        // Attribute table: temperature (194) and power-on hours (9).
        out.u16(0, 0x0010);
        out.u8(2, 9);
        out.u8(5, 100);
        out.u8(6, 100);
        out.u32(7, number(*drive, "powerOnHours", 1200));
        out.u8(14, 194);
        out.u8(17, 100);
        out.u8(18, 100);
        out.u8(19, number(*drive, "temperature", 30));
        context.reply = data;
    } else if (feature == 0xD1 || feature == 0xD5) {
        context.reply = data;
    } else if (feature == 0xD6) {
        context.reply.clear();
    } else {
        return kFwInvalidArguments;
    }
    return kFwSuccess;
}

// RECEIVE DIAGNOSTIC RESULTS, additional element status (page 0x0A), of an enclosure.
uint32_t receiveDiagnostic(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    if (cdb.size() < 6 || cdb[2] != 0x0A) {
        context.scsiStatus = 2;
        return kFwSuccess;
    }
    std::vector<uint8_t> data(8, 0);
    ByteWriter out(data);
    out.u8(0, 0x0A);
    out.u8(3, 4);
    cut(data, (static_cast<size_t>(cdb[3]) << 8) | cdb[4]);
    context.reply = data;
    return kFwSuccess;
}

} // namespace

void registerDriveAnswers(PassTable& table) {
    table.add(PassKind::Scsi, kScsiModeSense6, &modeSense);
    table.add(PassKind::Scsi, kScsiLogSense, &logSense);
    table.add(PassKind::Scsi, kScsiAtaPassThrough12, &ataPassThrough);
    table.add(PassKind::Scsi, kScsiReceiveDiagnostic, &receiveDiagnostic);
    table.add(PassKind::Stp, kAtaSmart, &smart);
    registerDriveMediaAnswers(table);
    registerDriveFirmwareAnswers(table);
}

} // namespace sim
