// MPI2 requests of a simulated adapter: IOC facts, configuration pages, SCSI
// IO, SMP, SATA and NVMe pass-through and SAS IO unit control.
#include <algorithm>
#include <cstring>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/abi/Mpi2SepFrames.h"
#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

// Copies no more than the caller's reply buffer holds, so a short buffer gets the front of the
// structure and a null one gets nothing. Handlers call it last, because fields set afterwards
// would not reach the caller.
template <typename Reply> void writeReply(const MpiRequest& request, const Reply& reply) {
    if (!request.reply)
        return;
    size_t n = std::min<size_t>(sizeof(reply), request.replySize);
    std::memcpy(request.reply, &reply, n);
}

// The frame as far as the caller sent it; the rest reads as zero.
template <typename Frame> void readFrame(const MpiRequest& request, Frame* frame) {
    std::memset(frame, 0, sizeof(*frame));
    std::memcpy(frame, request.frame, std::min<size_t>(sizeof(Frame), request.frameSize));
}

// Puts the status in the trace line. "logInfo" appears only when nonzero, so a line without it
// means log info 0.
void setIoc(Json& line, uint16_t ioc, uint32_t logInfo) {
    line["iocStatus"] = hex32(ioc);
    if (logInfo)
        line["logInfo"] = hex32(logInfo);
}

// Returns the first fixture, in array order, that fits the command, so specific fixtures have to
// stand before general ones. The pointer refers into the adapter's own JSON and is valid only
// while "fixtures" stays unchanged.
const Json* matchFixture(Json& adapter, const char* path, uint32_t handle, uint64_t address,
                         const std::vector<uint8_t>& command) {
    auto fixtures = adapter.find("fixtures");
    if (fixtures == adapter.end() || !fixtures->is_array())
        return nullptr;
    for (const Json& fixture : *fixtures) {
        if (text(fixture, "path") != path)
            continue;
        // The handle and the address narrow a fixture only when it names them. SCSI, SATA and NVMe
        // callers pass address 0 and the SMP caller passes handle 0, so a fixture should name only
        // the key its path uses.
        if (fixture.contains("handle") && number(fixture, "handle") != handle)
            continue;
        if (fixture.contains("sasAddress") && number(fixture, "sasAddress") != address)
            continue;
        std::vector<uint8_t> prefix = hexBytes(text(fixture, "match"));
        // "match" is a prefix: bytes 12 01 fit the command 12 01 80 00 but not 12 00 00 00, and an
        // empty prefix fits any command. The size test has to come first, because std::equal would
        // otherwise read past a shorter command.
        if (prefix.size() > command.size() || !std::equal(prefix.begin(), prefix.end(), command.begin()))
            continue;
        return &fixture;
    }
    return nullptr;
}

// The page of a configuration read: the libraries read a page's header and
// then the page, so the last page found is kept for one version of the world.
bool findPageOnce(Json& adapter, const MPI2_CONFIG_REQUEST& frame, Page* page) {
    // The null adapter makes the first lookup miss, whatever the other fields hold.
    struct Last {
        const Json* adapter = nullptr;
        uint64_t version = ~0ULL;
        uint8_t type = 0, number = 0, extType = 0;
        uint32_t address = 0;
        bool found = false;
        Page page;
    };
    // A single entry serves all adapters, so the adapter's address is part of the key. The action
    // is not: header, current, default and NVRAM requests start from the same page, and
    // answerConfig swaps in the other copies afterwards on its own Page.
    static Last last;
    uint64_t version = HbaSession::instance().worldVersion();
    uint8_t extType = frame.ExtPageType;
    if (last.adapter == &adapter && last.version == version && last.type == frame.Header.PageType &&
        last.number == frame.Header.PageNumber && last.extType == extType &&
        last.address == frame.PageAddress) {
        *page = last.page;
        return last.found;
    }
    // A failed lookup is kept as well, so asking again for an absent page in the same world
    // version does not search again.
    last.found = findPage(adapter, frame, page);
    last.adapter = &adapter;
    // The version is read again after the lookup, so the entry carries the value in force once
    // findPage has returned.
    last.version = HbaSession::instance().worldVersion();
    last.type = frame.Header.PageType;
    last.number = frame.Header.PageNumber;
    last.extType = extType;
    last.address = frame.PageAddress;
    // The entry keeps its own copy, because the caller goes on to replace or patch the page it
    // received.
    last.page = *page;
    return last.found;
}

// Returns true only when a write was passed to writePage. Reads, header requests, refused writes
// and injected faults return false.
bool answerConfig(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line) {
    MPI2_CONFIG_REQUEST frame;
    readFrame(request, &frame);
    MPI2_CONFIG_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.Action = frame.Action;
    reply.Function = MPI2_FUNCTION_CONFIG;
    reply.MsgLength = sizeof(reply) / 4;
    reply.ExtPageType = frame.ExtPageType;
    // The reply starts with the request's own header, and that is what the caller gets back when
    // the page is not found or a fault is injected.
    reply.Header = frame.Header;
    line["action"] = frame.Action;
    line["pageType"] = frame.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK;
    if ((frame.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_EXTENDED)
        line["extPageType"] = frame.ExtPageType;
    line["pageNumber"] = frame.Header.PageNumber;
    line["pageAddress"] = hex32(frame.PageAddress);
    // An injected status ends the request before the page lookup, so a failed write leaves the
    // adapter as it was.
    if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
        setIoc(line, reply.IOCStatus, reply.IOCLogInfo);
        writeReply(request, reply);
        return false;
    }
    Page page;
    bool found = findPageOnce(adapter, frame, &page);
    // The other copy is chosen before the header is built, so the length and the transferred bytes
    // below describe the copy that was asked for. Both steps need a page that findPage already
    // found.
    if (found && frame.Action == MPI2_CONFIG_ACTION_PAGE_READ_DEFAULT)
        useDefaultCopy(adapter, frame, &page);
    if (found && frame.Action == MPI2_CONFIG_ACTION_PAGE_READ_NVRAM)
        useNvramCopy(adapter, frame, &page);
    bool changed = false;
    if (!found) {
        reply.IOCStatus = MPI2_IOCSTATUS_CONFIG_INVALID_PAGE;
    } else {
        bool extended = (frame.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_EXTENDED;
        // A nonzero claimed length replaces the real size in the reported header only. The read
        // below still copies no more than the bytes the page has.
        uint32_t length = page.claimed ? page.claimed : static_cast<uint32_t>(page.bytes.size());
        // The mask drops attribute bits the caller sent in the type, so the reported attributes
        // come from the page alone.
        uint8_t type =
            static_cast<uint8_t>((frame.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) | page.attributes);
        reply.Header.PageVersion = page.version;
        reply.Header.PageType = type;
        // Lengths count 4-byte words: a 32-byte page reports 8. An extended page keeps its length
        // in a separate 16-bit field and sets the ordinary one to 0, while an ordinary page has 8
        // bits, enough for 255 words or 1020 bytes.
        if (extended) {
            reply.Header.PageLength = 0;
            reply.ExtPageLength = static_cast<uint16_t>(length / 4);
        } else {
            reply.Header.PageLength = static_cast<uint8_t>(length / 4);
        }
        // The same header is written into the page bytes, so a caller that reads the page sees the
        // values the reply reports. Only this call's copy is patched.
        ByteWriter w(page.bytes);
        w.u8(0, page.version);
        w.u8(2, frame.Header.PageNumber);
        w.u8(3, type);
        if (extended) {
            w.u16(4, length / 4);
            w.u8(6, frame.ExtPageType);
        } else {
            w.u8(1, length / 4);
        }
        switch (frame.Action) {
        case MPI2_CONFIG_ACTION_PAGE_HEADER:
            break;
        case MPI2_CONFIG_ACTION_PAGE_READ_CURRENT:
        case MPI2_CONFIG_ACTION_PAGE_READ_DEFAULT:
        case MPI2_CONFIG_ACTION_PAGE_READ_NVRAM: {
            // A buffer smaller than the page receives its first bytes with no error status;
            // "delivered" records how many were copied.
            size_t n = std::min<size_t>(page.bytes.size(), request.dataInSize);
            if (n)
                std::memcpy(request.dataIn, page.bytes.data(), n);
            line["delivered"] = n;
            break;
        }
        case MPI2_CONFIG_ACTION_PAGE_WRITE_CURRENT:
        case MPI2_CONFIG_ACTION_PAGE_WRITE_NVRAM:
            // A write without data is refused before writePage, so the page stays unchanged and
            // the call reports no change.
            if (!request.dataOut || request.dataOutSize == 0) {
                reply.IOCStatus = 0x0023; // invalid data
                break;
            }
            // Only a page that was found gets here, so a write cannot create one the adapter
            // lacks. The action goes along because writePage treats the NVRAM copy differently for
            // a current and an NVRAM write.
            writePage(adapter, frame, frame.Action, request.dataOut, request.dataOutSize);
            line["written"] = toHex(request.dataOut, request.dataOutSize);
            changed = true;
            break;
        default:
            reply.IOCStatus = MPI2_IOCSTATUS_CONFIG_INVALID_ACTION;
            break;
        }
    }
    setIoc(line, reply.IOCStatus, reply.IOCLogInfo);
    writeReply(request, reply);
    return changed;
}

void answerIocFacts(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line) {
    // The conditional yields a temporary, a copy of the section when there is one, and binding it
    // to a const reference keeps it alive until the function ends.
    const Json& facts = adapter.contains("iocFacts") ? adapter["iocFacts"] : Json::object();
    MPI2_IOC_FACTS_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    // The third argument stands in for a key the world does not give, so an adapter without
    // "iocFacts" still reports usable credits, frame sizes and handle limits.
    reply.MsgVersion = static_cast<uint16_t>(number(facts, "msgVersion", 0x0206));
    reply.MsgLength = sizeof(reply) / 4;
    reply.Function = MPI2_FUNCTION_IOC_FACTS;
    reply.IOCNumber = static_cast<uint8_t>(number(adapter, "iocNumber"));
    reply.NumberOfPorts = static_cast<uint8_t>(number(facts, "numberOfPorts", 1));
    reply.RequestCredit = static_cast<uint16_t>(number(facts, "requestCredit", 9680));
    reply.ProductID = static_cast<uint16_t>(number(facts, "productId"));
    reply.IOCCapabilities = static_cast<uint32_t>(number(facts, "iocCapabilities"));
    reply.FWVersion = static_cast<uint32_t>(number(facts, "fwVersion"));
    reply.IOCRequestFrameSize = static_cast<uint16_t>(number(facts, "requestFrameSize", 32));
    reply.MaxInitiators = static_cast<uint16_t>(number(facts, "maxInitiators", 32));
    reply.MaxTargets = static_cast<uint16_t>(number(facts, "maxTargets", 1024));
    reply.MaxSasExpanders = static_cast<uint16_t>(number(facts, "maxSasExpanders", 42));
    reply.MaxEnclosures = static_cast<uint16_t>(number(facts, "maxEnclosures", 43));
    reply.HighPriorityCredit = static_cast<uint16_t>(number(facts, "highPriorityCredit", 104));
    reply.ReplyFrameSize = static_cast<uint8_t>(number(facts, "replyFrameSize", 32));
    reply.MaxVolumes = static_cast<uint8_t>(number(facts, "maxVolumes"));
    reply.MaxDevHandle = static_cast<uint16_t>(number(facts, "maxDevHandle", 1106));
    reply.MaxPersistentEntries = static_cast<uint16_t>(number(facts, "maxPersistentEntries", 128));
    reply.MinDevHandle = static_cast<uint16_t>(number(facts, "minDevHandle", 1));
    // An injected status is laid over a filled reply, so the facts are still delivered with the
    // failure.
    if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
    }
    setIoc(line, reply.IOCStatus, reply.IOCLogInfo);
    writeReply(request, reply);
}

// An explicit "type" wins. Otherwise "SEP" devices report 0x0D, the SCSI type for enclosure
// services, and the rest report 0x00, a direct-access block device.
uint8_t peripheralType(const Json& device) {
    if (device.contains("type"))
        return static_cast<uint8_t>(number(device, "type"));
    return text(device, "interface") == "SEP" ? 0x0D : 0x00;
}

// Built-in SCSI answers; false for a command the device does not know.
bool scsiAnswer(const Json& device, const uint8_t* cdb, std::vector<uint8_t>* data) {
    switch (cdb[0]) {
    case 0x00: // TEST UNIT READY
        return true;
    case 0x12: { // INQUIRY
        // With the EVPD bit set, byte 2 of the CDB selects a vital product data page. A page not
        // built here returns false, which answerScsi turns into a check condition.
        if (cdb[1] & 0x01) {
            if (cdb[2] == 0x00) {
                *data = {peripheralType(device), 0x00, 0x00, 0x03, 0x00, 0x80, 0x83};
                return true;
            }
            if (cdb[2] == 0x80) {
                // The serial follows a 4-byte header whose last byte is its length: 8 characters
                // give 12 bytes with 8 in byte 3. That length is a single byte, so it can describe
                // at most 255 characters.
                std::string serial = text(device, "serial");
                data->assign(4 + serial.size(), 0);
                (*data)[0] = peripheralType(device);
                (*data)[1] = 0x80;
                (*data)[3] = static_cast<uint8_t>(serial.size());
                std::memcpy(data->data() + 4, serial.data(), serial.size());
                return true;
            }
            return false;
        }
        data->assign(96, 0);
        ByteWriter w(*data);
        w.u8(0, peripheralType(device));
        w.u8(2, 0x06);
        w.u8(3, 0x02);
        // The additional length counts the bytes after byte 4: 96 - 5 = 91. It has to change
        // together with the size assigned above.
        w.u8(4, 91);
        bool nvme = text(device, "interface") == "NVMe";
        bool sata = text(device, "interface") == "SATA";
        w.paddedText(8, 8, text(device, "vendor", nvme ? "NVMe" : sata ? "ATA" : ""));
        w.paddedText(16, 16, text(device, "model"));
        w.paddedText(32, 4, text(device, "firmware"));
        return true;
    }
    case 0x25: { // READ CAPACITY (10)
        uint64_t sectors = number(device, "sectors");
        // The command reports the last block address, not the count. The test keeps a device with
        // 0 sectors from wrapping round to the largest 64-bit value.
        uint64_t last = sectors ? sectors - 1 : 0;
        uint32_t block = static_cast<uint32_t>(number(device, "blockSize", 512));
        // A last address over 32 bits is shown as FFFFFFFF, which tells the host to use READ
        // CAPACITY (16). A device with 1000 sectors of 512 bytes answers 00 00 03 E7 00 00 02 00.
        uint32_t shown = last > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(last);
        *data = {static_cast<uint8_t>(shown >> 24), static_cast<uint8_t>(shown >> 16),
                 static_cast<uint8_t>(shown >> 8),  static_cast<uint8_t>(shown),
                 static_cast<uint8_t>(block >> 24), static_cast<uint8_t>(block >> 16),
                 static_cast<uint8_t>(block >> 8),  static_cast<uint8_t>(block)};
        return true;
    }
    case 0x9E: { // READ CAPACITY (16)
        // The low five bits hold the service action. Opcode 0x9E is shared by several commands,
        // and only 0x10 is READ CAPACITY (16).
        if ((cdb[1] & 0x1F) != 0x10)
            return false;
        uint64_t sectors = number(device, "sectors");
        uint64_t last = sectors ? sectors - 1 : 0;
        uint32_t block = static_cast<uint32_t>(number(device, "blockSize", 512));
        data->assign(32, 0);
        // SCSI numbers are big-endian, so the first byte takes the top eight bits with a shift of
        // 56 and the last takes a shift of 0. For 1000 sectors bytes 6 and 7 are 03 E7.
        for (int i = 0; i < 8; ++i)
            (*data)[i] = static_cast<uint8_t>(last >> (56 - 8 * i));
        for (int i = 0; i < 4; ++i)
            (*data)[8 + i] = static_cast<uint8_t>(block >> (24 - 8 * i));
        return true;
    }
    default:
        return false;
    }
}

// Tries the possible answers in a fixed order, and the first that applies decides: missing device,
// injected fault, fixture, then the built-in handlers. Data and sense are collected first and
// copied out once at the end. Returns true when an enclosure or firmware command changed the
// world.
bool answerScsi(Json& adapter, const MpiRequest& request, const HbaCall& call, const HbaFault& fault,
                Json& line) {
    MPI2_SCSI_IO_REQUEST frame;
    readFrame(request, &frame);
    MPI2_SCSI_IO_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.DevHandle = frame.DevHandle;
    reply.Function = static_cast<uint8_t>(call.function);
    reply.MsgLength = sizeof(reply) / 4;
    line["handle"] = frame.DevHandle;
    // The low five bits of IoFlags give the CDB length. A length of 10 logs 10 bytes, 0 logs 16,
    // and anything longer is cut to the 16 bytes logged here.
    line["cdb"] = toHex(frame.CDB, std::min<size_t>(16, frame.IoFlags & 0x1F ? frame.IoFlags & 0x1F : 16));
    line["dataLength"] = frame.DataLength;
    uint32_t control = frame.Control & MPI2_SCSIIO_CONTROL_DATADIRECTION_MASK;
    line["control"] = hex32(frame.Control);
    Json* device = deviceByHandle(adapter, frame.DevHandle);
    std::vector<uint8_t> data;
    std::vector<uint8_t> sense;
    // Hiding applies to plain SCSI IO only. The RAID pass-through function still reaches the same
    // handle, and for plain IO the device looks absent from here on.
    if (device && call.function == MPI2_FUNCTION_SCSI_IO_REQUEST &&
        hiddenFromScsiIo(adapter, frame.DevHandle))
        device = nullptr;
    SesAnswer ses;
    bool firmwareChanged = false;
    if (!device) {
        reply.IOCStatus = MPI2_IOCSTATUS_SCSI_DEVICE_NOT_THERE;
    } else if (fault.hasScsi || fault.hasIocStatus) {
        // A fault may carry a SCSI status, an IOC status or both, and the one it lacks is reported
        // as 0. No handler runs, so the command has no effect on the device.
        reply.SCSIStatus = fault.hasScsi ? fault.scsiStatus : 0;
        sense = fault.sense;
        reply.IOCStatus = fault.hasIocStatus ? fault.iocStatus : 0;
        reply.IOCLogInfo = fault.logInfo;
    } else if (const Json* fixture = matchFixture(adapter, "scsi", frame.DevHandle, 0, call.command)) {
        // Fixtures are looked up before the built-in handlers, so a world file can override any
        // command they would answer.
        data = hexBytes(text(*fixture, "data"));
        reply.SCSIStatus = static_cast<uint8_t>(number(*fixture, "scsiStatus"));
        sense = hexBytes(text(*fixture, "sense"));
        reply.IOCStatus = static_cast<uint16_t>(number(*fixture, "iocStatus"));
    } else if (answerDriveFirmware(*device, frame.CDB, request.dataOut,
                                   request.dataOut ? std::min(frame.DataLength, request.dataOutSize) : 0,
                                   line, &firmwareChanged)) {
    } else if (answerSes(adapter, *device, frame.CDB, request.dataOut, request.dataOutSize, &ses, line)) {
        data = ses.data;
        sense = ses.sense;
        reply.SCSIStatus = ses.scsiStatus;
        reply.IOCStatus = ses.iocStatus;
    } else if (DriveAnswer drive = answerDriveScsi(*device, frame.CDB, &data);
               drive != DriveAnswer::NotMine) {
        // NotMine lets the command go on to the handlers below; any other value ends the search
        // here, with the data the drive handler left.
        if (drive == DriveAnswer::Refused) {
            reply.SCSIStatus = 2;
            // Fixed-format sense: key 5 in byte 2 is illegal request, and 0x20 in byte 12 is
            // invalid command operation code. Status 2 above is CHECK CONDITION, which tells the
            // host to look at the sense.
            sense = {0x70, 0, 0x05, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x20, 0x00};
            // The underrun is set by hand because the short-read check further down skips answers
            // whose SCSI status is not 0.
            reply.IOCStatus = MPI2_IOCSTATUS_SCSI_DATA_UNDERRUN;
        }
    } else if (!answerAtaPassThrough(*device, frame.CDB, &data) && !scsiAnswer(*device, frame.CDB, &data)) {
        // The last resort for a command no handler knows. It has the same sense as a refused one,
        // but the IOC status stays 0.
        reply.SCSIStatus = 2;
        sense = {0x70, 0, 0x05, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x20, 0x00};
    } else {
        // Reached only when the ATA pass-through or the basic SCSI answer accepted the command, so
        // the data to patch is already in place.
        patchSesInquiry(*device, frame.CDB, &data);
    }
    uint32_t delivered = 0;
    if (control == MPI2_SCSIIO_CONTROL_READ && request.dataIn) {
        // The smallest of three limits counts: what the device answered, what the frame asked for
        // and what the buffer holds.
        delivered =
            static_cast<uint32_t>(std::min<size_t>({data.size(), frame.DataLength, request.dataInSize}));
        if (delivered)
            std::memcpy(request.dataIn, data.data(), delivered);
        // A successful but short read becomes an underrun: an INQUIRY asking for 255 bytes gets 96
        // and this status. An answer that already has an error keeps it.
        if (reply.IOCStatus == 0 && reply.SCSIStatus == 0 && delivered < frame.DataLength)
            reply.IOCStatus = MPI2_IOCSTATUS_SCSI_DATA_UNDERRUN;
    } else if (control == MPI2_SCSIIO_CONTROL_WRITE) {
        delivered = std::min(frame.DataLength, request.dataOutSize);
        line["written"] = toHex(request.dataOut, std::min<uint32_t>(delivered, 64));
    }
    reply.TransferCount = delivered;
    // This has to follow the transfer, because it replaces the count just computed while the data
    // already copied stays in the buffer. A fault without its own IOC status is reported as an
    // underrun.
    if (fault.hasTransferCount) {
        reply.TransferCount = fault.transferCount;
        if (!fault.hasIocStatus)
            reply.IOCStatus = MPI2_IOCSTATUS_SCSI_DATA_UNDERRUN;
    }
    // The valid flag and the count are set only when sense was really copied, so a caller without
    // a sense buffer is not told to read one.
    if (!sense.empty() && request.sense) {
        size_t n = std::min<size_t>(sense.size(), request.senseSize);
        std::memcpy(request.sense, sense.data(), n);
        reply.SCSIState |= MPI2_SCSI_STATE_AUTOSENSE_VALID;
        reply.SenseCount = static_cast<uint32_t>(n);
    }
    line["delivered"] = delivered;
    line["scsiStatus"] = reply.SCSIStatus;
    setIoc(line, reply.IOCStatus, reply.IOCLogInfo);
    writeReply(request, reply);
    return ses.changed || firmwareChanged;
}

void answerSata(Json& adapter, const MpiRequest& request, const HbaCall& call, const HbaFault& fault,
                Json& line) {
    MPI2_SATA_PASSTHROUGH_REQUEST frame;
    readFrame(request, &frame);
    MPI2_SATA_PASSTHROUGH_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.DevHandle = frame.DevHandle;
    reply.Function = MPI2_FUNCTION_SATA_PASSTHROUGH;
    reply.MsgLength = sizeof(reply) / 4;
    reply.PassthroughFlags = frame.PassthroughFlags;
    line["handle"] = frame.DevHandle;
    line["fis"] = toHex(frame.CommandFIS, sizeof(frame.CommandFIS));
    line["dataLength"] = frame.DataLength;
    line["flags"] = hex32(frame.PassthroughFlags);
    Json* device = deviceByHandle(adapter, frame.DevHandle);
    std::vector<uint8_t> data;
    // Status 0x50 is device ready with no error. The refusal below uses 0x51, which adds the error
    // bit, and error 0x04, command aborted.
    uint8_t status = 0x50, error = 0;
    // A device of another interface counts as absent, and this test comes before the fault, so an
    // injected status shows only for a real SATA target.
    if (!device || text(*device, "interface") != "SATA") {
        reply.IOCStatus = MPI2_IOCSTATUS_SCSI_DEVICE_NOT_THERE;
    } else if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
    } else if (const Json* fixture = matchFixture(adapter, "stp", frame.DevHandle, 0, call.command)) {
        // The fixture is matched against the whole command FIS, which starts with the FIS type. A
        // "match" for IDENTIFY DEVICE is therefore 27 80 EC, not EC alone.
        data = hexBytes(text(*fixture, "data"));
        status = static_cast<uint8_t>(number(*fixture, "ataStatus", 0x50));
    } else if (frame.CommandFIS[2] == 0xEC) {
        data = ataIdentify(*device);
    } else {
        status = 0x51;
        error = 0x04;
    }
    // 0x34 marks a device-to-host register FIS, with the ATA status in byte 2 and the error in
    // byte 3.
    reply.StatusFIS[0] = 0x34;
    reply.StatusFIS[2] = status;
    reply.StatusFIS[3] = error;
    uint32_t delivered = 0;
    if (request.dataIn && (frame.PassthroughFlags & MPI2_SATA_PT_REQ_PT_FLAGS_READ || request.dataInSize)) {
        delivered =
            static_cast<uint32_t>(std::min<size_t>({data.size(), frame.DataLength, request.dataInSize}));
        if (delivered)
            std::memcpy(request.dataIn, data.data(), delivered);
    }
    reply.TransferCount = delivered;
    line["delivered"] = delivered;
    setIoc(line, reply.IOCStatus, reply.IOCLogInfo);
    writeReply(request, reply);
}

void answerNvme(Json& adapter, const MpiRequest& request, const HbaCall& call, const HbaFault& fault,
                Json& line) {
    MPI26_NVME_ENCAPSULATED_REQUEST frame;
    readFrame(request, &frame);
    MPI26_NVME_ENCAPSULATED_ERROR_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.DevHandle = frame.DevHandle;
    reply.Function = MPI2_FUNCTION_NVME_ENCAPSULATED;
    reply.MsgLength = sizeof(reply) / 4;
    reply.EncapsulatedCommandLength = frame.EncapsulatedCommandLength;
    line["handle"] = frame.DevHandle;
    line["commandLength"] = frame.EncapsulatedCommandLength;
    line["dataLength"] = frame.DataLength;
    line["command"] = toHex(call.command.data(), std::min<size_t>(call.command.size(), 64));
    Json* device = deviceByHandle(adapter, frame.DevHandle);
    std::vector<uint8_t> data;
    std::vector<uint8_t> completion;
    const uint8_t* cmd = call.command.data();
    // The Identify branch reads byte 40, the start of command dword 10, which ends at byte 43.
    // Shorter commands are turned away here, before anything reads through cmd.
    if (!device || text(*device, "interface") != "NVMe" || call.command.size() < 44) {
        reply.IOCStatus = MPI2_IOCSTATUS_SCSI_DEVICE_NOT_THERE;
    } else if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
    } else if (const Json* fixture = matchFixture(adapter, "nvme", frame.DevHandle, 0, call.command)) {
        data = hexBytes(text(*fixture, "data"));
        completion = hexBytes(text(*fixture, "completion"));
    } else if (cmd[0] == 0x06 && (cmd[40] == 1 || cmd[40] == 0)) {
        // Opcode 0x06 is Identify, and byte 40 selects the structure: 1 for the controller, 0 for
        // a namespace. Both are 4096 bytes, and fields not set below stay zero.
        data.assign(4096, 0);
        ByteWriter w(data);
        if (cmd[40] == 1) {
            w.u16(0, number(*device, "pciVendorId", 0x1F3E));
            w.u16(2, number(*device, "pciVendorId", 0x1F3E));
            w.paddedText(4, 20, text(*device, "serial"));
            w.paddedText(24, 40, text(*device, "model"));
            w.paddedText(64, 8, text(*device, "firmware"));
        } else {
            uint64_t sectors = number(*device, "sectors");
            // Namespace size, capacity and utilization all take the sector count, so the namespace
            // looks fully allocated.
            w.u64(0, sectors);
            w.u64(8, sectors);
            w.u64(16, sectors);
            // The block size of LBA format 0 is stored as a power of two: 12 for 4096 bytes, 9 for
            // 512. Any size other than 4096 is reported as 9.
            w.u8(130, number(*device, "blockSize", 512) == 4096 ? 12 : 9);
        }
    } else {
        completion.assign(16, 0);
        // Bit 0 of byte 14 is the phase tag, so the status code starts one bit higher and 0x01 is
        // stored as 0x02.
        completion[14] = 0x01 << 1; // generic status: invalid command opcode
    }
    // The completion entry travels in the sense buffer. A built-in Identify answer leaves it
    // empty, so its error response count stays 0.
    if (!completion.empty() && request.sense) {
        size_t n = std::min<size_t>(completion.size(), request.senseSize);
        std::memcpy(request.sense, completion.data(), n);
        reply.ErrorResponseCount = static_cast<uint16_t>(n);
    }
    uint32_t delivered = 0;
    if (request.dataIn) {
        delivered =
            static_cast<uint32_t>(std::min<size_t>({data.size(), frame.DataLength, request.dataInSize}));
        if (delivered)
            std::memcpy(request.dataIn, data.data(), delivered);
    }
    line["delivered"] = delivered;
    setIoc(line, reply.IOCStatus, reply.IOCLogInfo);
    writeReply(request, reply);
}

void answerSmp(Json& adapter, const MpiRequest& request, const HbaCall& call, const HbaFault& fault,
               Json& line) {
    MPI2_SMP_PASSTHROUGH_REQUEST frame;
    readFrame(request, &frame);
    MPI2_SMP_PASSTHROUGH_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.Function = MPI2_FUNCTION_SMP_PASSTHROUGH;
    reply.PassthroughFlags = frame.PassthroughFlags;
    reply.PhysicalPort = frame.PhysicalPort;
    uint64_t address = (static_cast<uint64_t>(frame.SASAddressHigh) << 32) | frame.SASAddressLow;
    // The second half loses its first two characters, the prefix, so both halves read as one
    // 64-bit number.
    line["sasAddress"] = hex32(frame.SASAddressHigh) + hex32(frame.SASAddressLow).substr(2);
    line["request"] = toHex(call.command.data(), call.command.size());
    std::vector<uint8_t> response;
    const Json* expander = nullptr;
    auto devices = adapter.find("devices");
    if (devices != adapter.end() && devices->is_array()) {
        for (const Json& device : *devices) {
            // The search does not stop at a match, so of two expanders with the same address the
            // later one answers.
            if (text(device, "interface") == "expander" && sasAddressOf(device) == address)
                expander = &device;
        }
    }
    if (!expander) {
        reply.IOCStatus = MPI2_IOCSTATUS_SCSI_DEVICE_NOT_THERE;
    } else if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
    } else if (const Json* fixture = matchFixture(adapter, "smp", 0, address, call.command)) {
        response = hexBytes(text(*fixture, "data"));
    } else if (call.command.size() >= 2 && call.command[0] == 0x40 && call.command[1] == 0x00) {
        // REPORT GENERAL: 0x41 marks an SMP response, and byte 3 counts the 4-byte words after the
        // first, 7 * 4 + 4 = 32 bytes. Byte 9 is the number of PHYs, 24 unless the expander says
        // otherwise.
        response.assign(32, 0);
        response[0] = 0x41;
        response[3] = 0x07;
        response[9] = static_cast<uint8_t>(number(*expander, "phys", 24));
    } else if (call.command.size() >= 10 && call.command[0] == 0x40 && call.command[1] == 0x10) {
        // Byte 9 of a DISCOVER request is the PHY asked about, hence the test for at least 10
        // bytes.
        response = answerSmpDiscover(adapter, *expander, call.command[9]);
    } else {
        // Result 0x01 is the SMP code for an unknown function. The function byte is echoed, or 0
        // when the request is too short to have one.
        response = {0x41, call.command.size() > 1 ? call.command[1] : uint8_t(0), 0x01, 0x00};
    }
    // The SMP response lies directly behind the reply structure in the same buffer. The comparison
    // keeps the unsigned subtraction from wrapping when the buffer is smaller than the structure;
    // with 16 bytes to spare, a 32-byte response is cut to 16.
    uint32_t room =
        request.replySize > sizeof(reply) ? request.replySize - static_cast<uint32_t>(sizeof(reply)) : 0;
    size_t n = std::min<size_t>(response.size(), room);
    if (n && request.reply)
        std::memcpy(request.reply + sizeof(reply), response.data(), n);
    // The length tells what was copied, not what the expander answered, so the caller never reads
    // past the delivered part.
    reply.ResponseDataLength = static_cast<uint16_t>(n);
    line["delivered"] = n;
    setIoc(line, reply.IOCStatus, reply.IOCLogInfo);
    writeReply(request, reply);
}

} // namespace

// Extracts from the raw frame what faults and fixtures are matched on, before any handler runs.
// The frame needs at least 4 bytes, because the function code in byte 3 is read without a length
// check.
HbaCall describeMpi(const MpiRequest& request) {
    HbaCall call;
    ByteReader frame(request.frame, request.frameSize);
    call.function = request.frame[3];
    // Takes up to count bytes and stops at the end of the frame: tail(64, 16) on a 70-byte frame
    // gives 6 bytes. A frame that ends at or before the offset leaves the command empty.
    auto tail = [&](size_t offset, size_t count) {
        if (request.frameSize > offset)
            call.command.assign(request.frame + offset,
                                request.frame + std::min<size_t>(request.frameSize, offset + count));
    };
    switch (call.function) {
    case MPI2_FUNCTION_CONFIG:
        // The page header ends at byte 23, so a shorter frame leaves the page fields at their
        // defaults.
        if (request.frameSize >= 24) {
            call.action = request.frame[0];
            call.pageType = request.frame[23] & MPI2_CONFIG_PAGETYPE_MASK;
            call.pageNumber = request.frame[22];
            if (call.pageType == MPI2_CONFIG_PAGETYPE_EXTENDED)
                call.extPageType = request.frame[6];
        }
        break;
    case MPI2_FUNCTION_SCSI_IO_REQUEST:
    case MPI2_FUNCTION_RAID_SCSI_IO_PASSTHROUGH:
        call.handle = static_cast<int>(frame.u16(0));
        // The CDB starts at byte 64, so a "scsi" fixture's "match" begins with the opcode.
        tail(64, 16);
        break;
    case MPI2_FUNCTION_RAID_ACTION:
        call.action = request.frame[0];
        break;
    case MPI2_FUNCTION_SATA_PASSTHROUGH:
        call.handle = static_cast<int>(frame.u16(0));
        tail(16, 20);
        break;
    case MPI2_FUNCTION_NVME_ENCAPSULATED:
        call.handle = static_cast<int>(frame.u16(0));
        // The NVMe command starts at byte 32. answerNvme wants 44 bytes of it, so the frame has to
        // be at least 76 bytes long.
        tail(32, 128);
        break;
    case MPI2_FUNCTION_SMP_PASSTHROUGH:
        tail(32, 1024);
        break;
    case MPI2_FUNCTION_SAS_IO_UNIT_CONTROL: // operation and PHY, for faults to match
        if (request.frameSize > 14)
            call.command = {request.frame[0], request.frame[14]};
        break;
    default:
        break;
    }
    return call;
}

// Passes the request to the handler for its function. The result says whether the simulated world
// changed; functions that only report return a fixed false.
bool answerMpi(Json& adapter, const MpiRequest& request, const HbaCall& call, const HbaFault& fault,
               Json& line) {
    switch (call.function) {
    case MPI2_FUNCTION_CONFIG:
        return answerConfig(adapter, request, fault, line);
    case MPI2_FUNCTION_IOC_FACTS:
        answerIocFacts(adapter, request, fault, line);
        return false;
    case MPI2_FUNCTION_SCSI_IO_REQUEST:
    case MPI2_FUNCTION_RAID_SCSI_IO_PASSTHROUGH:
        return answerScsi(adapter, request, call, fault, line);
    case MPI2_FUNCTION_RAID_ACTION: {
        // A negative result means the action was not a foreign one and nothing has answered yet. 0
        // and 1 mean it was answered, without or with a change, so answerRaidAction must not run
        // as well.
        int foreign = answerForeignAction(adapter, request, fault, line);
        if (foreign >= 0)
            return foreign == 1;
        return answerRaidAction(adapter, request, fault, line);
    }
    case MPI2_FUNCTION_SATA_PASSTHROUGH:
        answerSata(adapter, request, call, fault, line);
        return false;
    case MPI2_FUNCTION_NVME_ENCAPSULATED:
        answerNvme(adapter, request, call, fault, line);
        return false;
    case MPI2_FUNCTION_SMP_PASSTHROUGH:
        answerSmp(adapter, request, call, fault, line);
        return false;
    case MPI2_FUNCTION_SAS_IO_UNIT_CONTROL:
        return answerIoUnitControl(adapter, request, fault, line);
    case MPI2_FUNCTION_FW_DOWNLOAD:
        return answerFwDownload(adapter, request, fault, line);
    case MPI2_FUNCTION_TOOLBOX:
        return answerToolbox(adapter, request, fault, line);
    case MPI2_FUNCTION_FW_UPLOAD:
        answerFwUpload(adapter, request, fault, line);
        return false;
    case MPI2_FUNCTION_SCSI_ENCLOSURE_PROCESSOR:
        return answerSep(adapter, request, fault, line);
    default: {
        // An unknown function still gets a reply and a trace line, so the caller sees an error
        // status instead of an untouched buffer.
        MPI2_DEFAULT_REPLY reply;
        std::memset(&reply, 0, sizeof(reply));
        reply.Function = static_cast<uint8_t>(call.function);
        reply.IOCStatus = 0x0001; // invalid function
        setIoc(line, reply.IOCStatus, 0);
        writeReply(request, reply);
        return false;
    }
    }
}

} // namespace hba
} // namespace sim
