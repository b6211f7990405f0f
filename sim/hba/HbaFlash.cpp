// What writes a simulated adapter's flash: FW_DOWNLOAD pieces assembled per
// image type (an unfinished download under "flashed", a finished one in the
// "images" member that uploads read), the TOOLBOX clean tool (the persistent
// manufacturing pages back to their defaults), the default copies of
// manufacturing pages, and hard resets (counted; the firmware in flash
// becomes the running firmware).
#include <algorithm>
#include <cstring>

#include "hbalib/abi/Mpi2FlashFrames.h"
#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

const char* const kFlashed = "flashed";

template <typename Frame> void readFrame(const MpiRequest& request, Frame* frame) {
    std::memset(frame, 0, sizeof(*frame));
    std::memcpy(frame, request.frame, std::min<size_t>(sizeof(Frame), request.frameSize));
}

template <typename Reply> void writeReply(const MpiRequest& request, const Reply& reply) {
    if (request.reply)
        std::memcpy(request.reply, &reply, std::min<size_t>(sizeof(reply), request.replySize));
}

void setIoc(Json& line, uint16_t ioc, uint32_t logInfo) {
    line["iocStatus"] = hex32(ioc);
    if (logInfo)
        line["logInfo"] = hex32(logInfo);
}

// The running firmware's version word of a firmware image; false when the
// image is too short for its header. Integrated-RAID firmware has its header
// at the first byte.
bool firmwareVersionOf(const std::vector<uint8_t>& image, bool ir, uint32_t* version) {
    ByteReader words(image.data(), image.size());
    if (static_cast<uint32_t>(words.u32(0)) == 0xEB000042) {
        if (image.size() < 0x58)
            return false;
        *version = static_cast<uint32_t>(words.u32(0x54));
        return true;
    }
    uint32_t header = ir ? 0 : static_cast<uint32_t>(words.u32(0x2C));
    if (image.size() < 0x30 || header > image.size() || image.size() - header < 0x18)
        return false;
    *version = static_cast<uint32_t>(words.u32(header + 0x14));
    return true;
}

// A finished download is the adapter's image of its kind from now on.
void storeImage(Json& adapter, uint8_t imageType, const std::vector<uint8_t>& bytes) {
    if (!adapter.contains("images") || !adapter["images"].is_object())
        adapter["images"] = Json::object();
    Json& images = adapter["images"];
    Json raw = Json::object();
    raw["hex"] = toHex(bytes.data(), bytes.size());
    if (imageType == MPI2_FW_DOWNLOAD_ITYPE_FW) {
        images["firmware"] = raw;
    } else if (imageType == MPI2_FW_DOWNLOAD_ITYPE_BIOS) {
        images["optionRom"] = raw;
    } else {
        if (!images.contains("raw") || !images["raw"].is_object())
            images["raw"] = Json::object();
        images["raw"][std::to_string(imageType)] = raw["hex"];
    }
}

} // namespace

bool answerFwDownload(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line) {
    MPI2_FW_DOWNLOAD_REQUEST frame;
    readFrame(request, &frame);
    MPI2_FW_DOWNLOAD_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.ImageType = frame.ImageType;
    reply.Function = MPI2_FUNCTION_FW_DOWNLOAD;
    reply.MsgLength = sizeof(reply) / 4;
    line["imageType"] = frame.ImageType;
    line["msgFlags"] = frame.MsgFlags;
    line["totalImageSize"] = frame.TotalImageSize;
    line["imageOffset"] = frame.ImageOffset;
    line["imageSize"] = frame.ImageSize;
    if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
        setIoc(line, reply.IOCStatus, reply.IOCLogInfo);
        writeReply(request, reply);
        return false;
    }
    if (!adapter.contains(kFlashed) || !adapter[kFlashed].is_object())
        adapter[kFlashed] = Json::object();
    std::string key = std::to_string(frame.ImageType);
    Json& unfinished = adapter[kFlashed];
    std::vector<uint8_t> assembled;
    bool continues = unfinished.contains(key) && number(unfinished[key], "total") == frame.TotalImageSize;
    if (continues)
        assembled = hexBytes(text(unfinished[key], "hex"));
    // A piece must carry its data and follow the one before it (or start the image).
    bool inOrder = frame.ImageOffset == 0 || (continues && frame.ImageOffset == assembled.size());
    if (frame.ImageSize == 0 || request.dataOutSize < frame.ImageSize || !inOrder ||
        frame.ImageOffset + static_cast<uint64_t>(frame.ImageSize) > frame.TotalImageSize) {
        reply.IOCStatus = MPI2_IOCSTATUS_INVALID_FIELD;
        setIoc(line, reply.IOCStatus, 0);
        writeReply(request, reply);
        if (unfinished.empty())
            adapter.erase(kFlashed);
        return false;
    }
    if (frame.ImageOffset == 0)
        assembled.clear();
    assembled.insert(assembled.end(), request.dataOut, request.dataOut + frame.ImageSize);
    bool complete =
        (frame.MsgFlags & MPI2_FW_DOWNLOAD_MSGFLGS_LAST_SEGMENT) && assembled.size() == frame.TotalImageSize;
    line["assembled"] = assembled.size();
    if (complete) {
        storeImage(adapter, frame.ImageType, assembled);
        unfinished.erase(key);
        if (unfinished.empty())
            adapter.erase(kFlashed);
    } else {
        Json entry = Json::object();
        entry["total"] = frame.TotalImageSize;
        entry["hex"] = toHex(assembled.data(), assembled.size());
        unfinished[key] = entry;
    }
    // A log info without a status: the piece is taken and the adapter says so.
    reply.IOCLogInfo = fault.logInfo;
    setIoc(line, reply.IOCStatus, reply.IOCLogInfo);
    writeReply(request, reply);
    return true;
}

bool answerToolbox(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line) {
    MPI2_TOOLBOX_CLEAN_REQUEST frame;
    readFrame(request, &frame);
    MPI2_TOOLBOX_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.Tool = frame.Tool;
    reply.Function = MPI2_FUNCTION_TOOLBOX;
    reply.MsgLength = sizeof(reply) / 4;
    line["tool"] = frame.Tool;
    line["flags"] = hex32(frame.Flags);
    bool changed = false;
    if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
    } else if (frame.Tool != MPI2_TOOLBOX_CLEAN_TOOL ||
               (frame.Flags != MPI2_TOOLBOX_CLEAN_PERSIST_MANUFACT_PAGES &&
                frame.Flags != MPI2_TOOLBOX_CLEAN_BOOT_SERVICES)) {
        reply.IOCStatus = MPI2_IOCSTATUS_INVALID_FIELD;
    } else if (frame.Flags == MPI2_TOOLBOX_CLEAN_PERSIST_MANUFACT_PAGES && adapter.contains("pages")) {
        // The manufacturing pages' NVRAM copies become their defaults.
        for (Json& raw : adapter["pages"]) {
            if (number(raw, "type") == MPI2_CONFIG_PAGETYPE_MANUFACTURING && raw.contains("default")) {
                raw["hex"] = raw["default"];
                changed = true;
            }
        }
    }
    setIoc(line, reply.IOCStatus, reply.IOCLogInfo);
    writeReply(request, reply);
    return changed;
}

bool noteReset(Json& adapter) {
    adapter["resets"] = number(adapter, "resets") + 1;
    const Json* images =
        adapter.contains("images") && adapter["images"].is_object() ? &adapter["images"] : nullptr;
    if (images && images->contains("firmware") && (*images)["firmware"].contains("hex")) {
        uint32_t version = 0;
        bool ir = text(adapter, "firmware") == "IR";
        if (firmwareVersionOf(hexBytes(text((*images)["firmware"], "hex")), ir, &version)) {
            if (!adapter.contains("iocFacts") || !adapter["iocFacts"].is_object())
                adapter["iocFacts"] = Json::object();
            adapter["iocFacts"]["fwVersion"] = hex32(version);
        }
    }
    return true;
}

void useDefaultCopy(Json& adapter, const MPI2_CONFIG_REQUEST& request, Page* page) {
    if ((request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) != MPI2_CONFIG_PAGETYPE_MANUFACTURING ||
        !adapter.contains("pages"))
        return;
    for (const Json& raw : adapter["pages"]) {
        if (number(raw, "type") != MPI2_CONFIG_PAGETYPE_MANUFACTURING ||
            number(raw, "number") != request.Header.PageNumber ||
            number(raw, "address") != request.PageAddress || !raw.contains("default"))
            continue;
        page->bytes = hexBytes(text(raw, "default"));
        page->bytes.resize((page->bytes.size() + 3) & ~static_cast<size_t>(3), 0);
        return;
    }
}

} // namespace hba
} // namespace sim
