// Built-in identity answers of simulated drives: SCSI INQUIRY (standard data
// and VPD pages 0x00, 0x80, 0x83), ATA IDENTIFY DEVICE and NVMe IDENTIFY.
#include "sim/LittleEndian.h"
#include "sim/Passthru.h"
#include "sim/SimStatus.h"
#include "sim/drive/DriveWorld.h"

namespace sim {

namespace {

// Answers identity commands by turning the JSON fields of a drive into the byte layouts the
// standards define. Each handler finds the drive by the request's target, fills a zeroed buffer
// through ByteWriter and hands it over in context.reply, so a field that is not written reads as
// zero. Refusals differ by protocol: INQUIRY sets a SCSI status and still returns firmware
// success, while the ATA and NVMe handlers return a firmware error code. registerIdentityAnswers
// ties the handlers to their pass kind and opcode.
enum : uint8_t {
    kScsiInquiry = 0x12,
    kAtaIdentify = 0xEC,
    kNvmeIdentify = 0x06,
};

uint64_t sectors(const Json& drive) {
    return number(drive, "sectors");
}

// Only ever shortens: an answer smaller than the allocation length is left as it is, not padded.
void cut(std::vector<uint8_t>& bytes, size_t allocation) {
    if (bytes.size() > allocation)
        bytes.resize(allocation);
}

uint32_t scsiInquiry(PassContext& context) {
    const std::vector<uint8_t>& cdb = context.request.command;
    // A request not marked physical gets no drive lookup and ends in the same refusal as an
    // unknown target.
    Json* drive = context.request.physical ? findDrive(context.controller, context.request.target) : nullptr;
    // The size test covers the reads of bytes 1 to 4 below.
    if (!drive || cdb.size() < 6) {
        // Status 2 is CHECK CONDITION. The function still returns success because the refusal
        // comes from the device, not from the firmware.
        context.scsiStatus = 2;
        return kFwSuccess;
    }
    // Big-endian length: bytes 0x01 and 0x00 give 256.
    size_t allocation = static_cast<size_t>(cdb[3]) << 8 | cdb[4];
    std::string serial = text(*drive, "serial");
    std::vector<uint8_t> data;
    // EVPD bit: set, byte 2 selects a vital product data page; clear, the standard data is
    // returned.
    if (cdb[1] & 1) {
        uint8_t page = cdb[2];
        bool sas = drive::interfaceOf(*drive) == HX_PD_INTF_SAS;
        if (page == 0x00) {
            data = {0x00, 0x00, 0x00, 0x03, 0x00, 0x80, 0x83};
            if (sas) {
                data.push_back(0xC0); // vendor page: firmware revision
                // Byte 3 counts the page codes that follow, so it must grow from 3 to 4 with the
                // added entry.
                data[3] = 4;
            }
        } else if (page == 0xC0 && sas) {
            data.assign(4 + 28, 0);
            ByteWriter out(data);
            out.u8(1, 0xC0);
            out.u8(3, 28);
            out.paddedText(4, 8, text(*drive, "firmwareRelease", text(*drive, "firmware")));
        } else if (page == 0x80) {
            data.assign(4 + serial.size(), 0);
            ByteWriter out(data);
            out.u8(1, 0x80);
            out.u8(3, serial.size());
            out.text(4, serial.size(), serial);
        } else if (page == 0x83) {
            // 4 bytes of page header, 4 of designator header and 8 of NAA name. Hence the length
            // 12 in byte 3 (16 - 4) and 8 in byte 7.
            data.assign(16, 0);
            ByteWriter out(data);
            out.u8(1, 0x83);
            out.u8(3, 12);
            out.u8(4, 0x01); // binary designator
            out.u8(5, 0x03); // NAA
            out.u8(7, 8);
            uint64_t wwn = number(*drive, "wwn");
            // Most significant byte first: i = 0 shifts by 56, i = 7 by 0.
            for (int i = 0; i < 8; ++i)
                out.u8(8 + i, wwn >> (56 - 8 * i));
        } else {
            // Also reached by page 0xC0 on a drive that is not SAS, in line with page 0x00 not
            // listing it there.
            context.scsiStatus = 2;
            return kFwSuccess;
        }
    } else {
        data.assign(96, 0);
        ByteWriter out(data);
        out.u8(2, 0x06); // version
        out.u8(3, 0x02); // response data format
        // Counts the bytes after this one: 96 - 5 = 91.
        out.u8(4, 91);   // additional length
        out.u8(7, 0x02); // command queueing
        out.paddedText(8, 8, text(*drive, "vendor"));
        out.paddedText(16, 16, text(*drive, "model"));
        out.paddedText(32, 4, text(*drive, "firmware"));
        out.paddedText(36, 20, serial);
    }
    // Cutting comes last, so the length fields inside the data still state the full size when the
    // caller asked for less.
    cut(data, allocation);
    context.reply = data;
    return kFwSuccess;
}

// ATA strings hold two characters per word, the first in the high byte.
void ataText(ByteWriter& out, size_t word, size_t words, const std::string& value) {
    for (size_t i = 0; i < 2 * words; ++i) {
        // Short values are padded with spaces, and characters beyond 2 * words are dropped.
        char c = i < value.size() ? value[i] : ' ';
        // The words are little-endian, so the first character goes to the odd byte: for word 10, i
        // = 0 lands in byte 21 and i = 1 in byte 20.
        size_t byte = 2 * word + (i ^ 1);
        out.u8(byte, static_cast<uint8_t>(c));
    }
}

uint32_t ataIdentify(PassContext& context) {
    Json* drive = findDrive(context.controller, context.request.target);
    if (!drive || drive::interfaceOf(*drive) != HX_PD_INTF_SATA)
        return kFwInvalidCommand;
    std::vector<uint8_t> data(512, 0);
    ByteWriter out(data);
    ataText(out, 10, 10, text(*drive, "serial"));
    ataText(out, 23, 4, text(*drive, "firmware"));
    ataText(out, 27, 20, text(*drive, "model"));
    out.u16(2 * 49, 1u << 9); // LBA supported
    uint64_t count = sectors(*drive);
    // The 28-bit count saturates: a drive of 300000000 sectors shows 268435455 here and its true
    // count in word 100.
    out.u32(2 * 60, count > 0x0FFFFFFF ? 0x0FFFFFFF : count);
    out.u16(2 * 83, 1u << 10); // 48-bit addressing
    out.u64(2 * 100, count);
    // In word 217 the value 1 means a non-rotating medium; other drives give their speed, 7200
    // when none is set.
    out.u16(2 * 217,
            drive::mediumCode(text(*drive, "medium")) == drive::kMediumSsd ? 1 : number(*drive, "rpm", 7200));
    context.reply = data;
    return kFwSuccess;
}

uint32_t nvmeIdentify(PassContext& context) {
    Json* drive = findDrive(context.controller, context.request.target);
    if (!drive || drive::interfaceOf(*drive) != HX_PD_INTF_NVME)
        return kFwInvalidCommand;
    ByteReader command(context.request.command.data(), context.request.command.size());
    uint8_t cns = static_cast<uint8_t>(command.u8(40)); // CDW10
    std::vector<uint8_t> data(4096, 0);
    ByteWriter out(data);
    if (cns == 1) {
        // A named object, so that the reference below stays valid when the drive has no "pci"
        // member.
        const Json empty = Json::object();
        const Json& pci = drive->contains("pci") ? (*drive)["pci"] : empty;
        out.u16(0, number(pci, "vendorId"));
        out.u16(2, number(pci, "subVendorId"));
        out.paddedText(4, 20, text(*drive, "serial"));
        out.paddedText(24, 40, text(*drive, "model"));
        out.paddedText(64, 8, text(*drive, "firmware"));
        out.u32(516, 1); // one namespace
    } else if (cns == 0) {
        uint64_t count = sectors(*drive);
        // Size, capacity and use are all the same number, so the namespace appears fully
        // allocated.
        out.u64(0, count);
        out.u64(8, count);
        out.u64(16, count);
        // The data size is a power of two: 2^12 = 4096, 2^9 = 512. Any block size other than 4096
        // is reported as 512.
        out.u8(130, number(*drive, "blockSize", 512) == 4096 ? 12 : 9); // LBA format 0 data size
    } else {
        return kFwInvalidArguments;
    }
    context.reply = data;
    return kFwSuccess;
}

} // namespace

// An opcode has meaning only within its pass kind, so the kind given here is part of the key. ATA
// commands arrive under Stp.
void registerIdentityAnswers(PassTable& table) {
    table.add(PassKind::Scsi, kScsiInquiry, &scsiInquiry);
    table.add(PassKind::Stp, kAtaIdentify, &ataIdentify);
    table.add(PassKind::Nvme, kNvmeIdentify, &nvmeIdentify);
}

} // namespace sim
