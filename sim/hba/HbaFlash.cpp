// What writes a simulated adapter's flash: FW_DOWNLOAD pieces assembled per
// image type, held between the pieces of a run and written to the world when
// the download stops (an unfinished download under "flashed", a finished one
// in the "images" member that uploads read; either beside the world when it
// is larger than the world keeps as hex), the TOOLBOX clean tool (the persistent
// manufacturing pages back to their defaults), the default copies of
// manufacturing pages, and hard resets (counted; the firmware in flash
// becomes the running firmware).
#include <algorithm>
#include <cstring>

#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

const char* const kFlashed = "flashed";
const uint16_t kInsufficientResources = 0x0006; // MPI2 IOCStatus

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
bool firmwareVersionOf(const AdapterImage& image, bool ir, uint32_t* version) {
    uint8_t first[0x58];
    image.read(0, sizeof(first), first);
    ByteReader words(first, sizeof(first));
    if (static_cast<uint32_t>(words.u32(0)) == 0xEB000042) {
        if (image.size < 0x58)
            return false;
        *version = static_cast<uint32_t>(words.u32(0x54));
        return true;
    }
    uint32_t header = ir ? 0 : static_cast<uint32_t>(words.u32(0x2C));
    if (image.size < 0x30 || header > image.size || image.size - header < 0x18)
        return false;
    uint8_t fields[0x18];
    image.read(header, sizeof(fields), fields);
    *version = static_cast<uint32_t>(ByteReader(fields, sizeof(fields)).u32(0x14));
    return true;
}

Json& objectMember(Json& holder, const char* key) {
    if (!holder.contains(key) || !holder[key].is_object())
        holder[key] = Json::object();
    return holder[key];
}

// A finished download is the adapter's image of its kind from now on.
bool storeImage(Json& adapter, size_t position, uint8_t imageType, const uint8_t* bytes, uint32_t size,
                const std::string& world, KeptChanges* files, std::string* error) {
    Json& images = objectMember(adapter, "images");
    const char* key = imageType == MPI2_FW_DOWNLOAD_ITYPE_FW     ? "firmware"
                      : imageType == MPI2_FW_DOWNLOAD_ITYPE_BIOS ? "optionRom"
                                                                 : nullptr;
    std::string type = std::to_string(imageType);
    std::string member = key ? key : "raw." + type;
    Json value;
    if (!files->put(world, position, member, bytes, size, &value, error))
        return false;
    if (key) {
        files->drop(world, position, member, findMember(images, key));
        images[key] = std::move(value);
        return true;
    }
    // A raw image is its hex itself.
    Json& raw = objectMember(images, "raw");
    files->drop(world, position, member, findMember(raw, type.c_str()));
    raw[type] = value.contains("hex") ? std::move(value["hex"]) : std::move(value);
    return true;
}

} // namespace

Downloads::Taken* Downloads::find(size_t adapter, uint8_t imageType) {
    for (Taken& image : images) {
        if (image.adapter == adapter && image.imageType == imageType)
            return &image;
    }
    return nullptr;
}

Downloads::Taken* Downloads::start(size_t adapter, uint8_t imageType, uint32_t total) {
    // The adapter's download buffer: the whole image, taken from the
    // system's allocator and checked, so that an image the simulated
    // adapter cannot hold is refused rather than ending the run.
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(total ? total : 1));
    if (!bytes)
        return nullptr;
    images.erase(std::remove_if(images.begin(), images.end(),
                                [&](const Taken& image) {
                                    return (image.adapter == adapter && image.imageType == imageType) ||
                                           !image.unsaved;
                                }),
                 images.end());
    images.emplace_back();
    Taken& image = images.back();
    image.adapter = adapter;
    image.imageType = imageType;
    image.total = total;
    image.bytes.reset(bytes);
    return &image;
}

Downloads::Taken* Downloads::resume(const Json& adapter, size_t position, const std::string& world,
                                    uint8_t imageType, uint32_t total, uint32_t offset, uint64_t* readBack) {
    std::string key = std::to_string(imageType);
    const Json* flashed = findMember(adapter, kFlashed);
    const Json* entry = flashed ? findMember(*flashed, key.c_str()) : nullptr;
    // The bytes held end at offset, within the total allocated for them.
    if (!entry || !entry->is_object() || number(*entry, "total") != total || offset > total)
        return nullptr;
    uint64_t size = 0;
    if (keptSizeOf(*entry, &size)) {
        std::shared_ptr<const KeptFile> file =
            openKeptImage(world, position, "flashed." + key, *entry, &size);
        Taken* image = file && size == offset ? start(position, imageType, total) : nullptr;
        if (!image || !file->read(0, offset, image->bytes.get()))
            return nullptr;
        *readBack = offset;
        image->taken = offset;
        return image;
    }
    std::vector<uint8_t> bytes = hexBytes(text(*entry, "hex"));
    *readBack = bytes.size();
    Taken* image = bytes.size() == offset ? start(position, imageType, total) : nullptr;
    if (!image)
        return nullptr;
    std::copy(bytes.begin(), bytes.end(), image->bytes.get());
    image->taken = offset;
    return image;
}

void Downloads::take(Json& adapter, size_t position, const std::string& world, const MpiRequest& request,
                     const HbaFault& fault, Json& line) {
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
    line["readBack"] = 0;
    auto answer = [&](uint16_t ioc, uint32_t logInfo) {
        reply.IOCStatus = ioc;
        reply.IOCLogInfo = logInfo;
        setIoc(line, ioc, logInfo);
        writeReply(request, reply);
    };
    if (fault.hasIocStatus)
        return answer(fault.iocStatus, fault.logInfo);
    // An image larger than the flash is a buffer the adapter cannot have:
    // refused at its first piece, nothing taken.
    if (frame.TotalImageSize > flashSizeOf(findMember(adapter, "images")))
        return answer(kInsufficientResources, 0);
    // A piece lies within its image; checked before anything held is read back.
    if (frame.ImageOffset + static_cast<uint64_t>(frame.ImageSize) > frame.TotalImageSize)
        return answer(MPI2_IOCSTATUS_INVALID_FIELD, 0);
    // The image held since this run's first piece of it; at a run's first
    // piece after the start, the unfinished image the world holds.
    uint64_t readBack = 0;
    Taken* image = find(position, frame.ImageType);
    bool continues = image && !image->complete && image->total == frame.TotalImageSize &&
                     image->taken == frame.ImageOffset;
    if (!image && frame.ImageOffset != 0) {
        image = resume(adapter, position, world, frame.ImageType, frame.TotalImageSize, frame.ImageOffset,
                       &readBack);
        continues = image != nullptr;
    }
    line["readBack"] = readBack;
    // A piece must carry its data and follow the one before it (or start the image).
    bool inOrder = frame.ImageOffset == 0 || continues;
    if (frame.ImageSize == 0 || request.dataOutSize < frame.ImageSize || !inOrder)
        return answer(MPI2_IOCSTATUS_INVALID_FIELD, 0);
    if (frame.ImageOffset == 0) {
        image = start(position, frame.ImageType, frame.TotalImageSize);
        if (!image)
            return answer(kInsufficientResources, 0);
    }
    std::memcpy(image->bytes.get() + frame.ImageOffset, request.dataOut, frame.ImageSize);
    image->taken = frame.ImageOffset + frame.ImageSize;
    image->unsaved = true;
    bool last = (frame.MsgFlags & MPI2_FW_DOWNLOAD_MSGFLGS_LAST_SEGMENT) != 0;
    image->complete = last && image->taken == frame.TotalImageSize;
    line["assembled"] = image->taken;
    // A log info without a status: the piece is taken and the adapter says
    // so; the host may stop there.
    goesOn = !last && !fault.logInfo;
    answer(0, fault.logInfo);
}

bool Downloads::unsaved() const {
    for (const Taken& image : images) {
        if (image.unsaved)
            return true;
    }
    return false;
}

bool Downloads::store(Json& adapters, const std::string& world, KeptChanges* files, uint64_t* bytes,
                      std::string* error) {
    *bytes = 0;
    for (Taken& image : images) {
        if (!image.unsaved)
            continue;
        Json* adapter =
            adapters.is_array() && image.adapter < adapters.size() ? &adapters[image.adapter] : nullptr;
        if (!adapter || !adapter->is_object()) {
            image.complete = true; // the adapter is gone from the world: nothing to keep
            continue;
        }
        std::string key = std::to_string(image.imageType);
        std::string member = "flashed." + key;
        // The unfinished image, if any, is looked up after the finished one
        // went into "images": a new member moves the adapter's others.
        Json entry = Json::object();
        if (image.complete) {
            if (!storeImage(*adapter, image.adapter, image.imageType, image.bytes.get(), image.total, world,
                            files, error))
                return false;
        } else {
            Json held;
            if (!files->put(world, image.adapter, member, image.bytes.get(), image.taken, &held, error))
                return false;
            entry["total"] = image.total;
            for (auto it = held.begin(); it != held.end(); ++it)
                entry[it.key()] = std::move(it.value());
        }
        Json& unfinished = objectMember(*adapter, kFlashed);
        files->drop(world, image.adapter, member, findMember(unfinished, key.c_str()));
        if (image.complete)
            unfinished.erase(key);
        else
            unfinished[key] = std::move(entry);
        if (unfinished.empty())
            adapter->erase(kFlashed);
        *bytes += image.taken;
    }
    return true;
}

void Downloads::stored() {
    images.erase(std::remove_if(images.begin(), images.end(),
                                [](const Taken& image) { return image.unsaved && image.complete; }),
                 images.end());
    for (Taken& image : images)
        image.unsaved = false;
}

void Downloads::forgetStored() {
    images.erase(
        std::remove_if(images.begin(), images.end(), [](const Taken& image) { return !image.unsaved; }),
        images.end());
}

bool answerFwDownload(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line) {
    HbaSession& session = HbaSession::instance();
    long position = session.positionOf(adapter);
    session.downloads().take(adapter, position < 0 ? 0 : static_cast<size_t>(position), session.worldFile(),
                             request, fault, line);
    return false; // the world gets the pieces when the download stops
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
    // A firmware given as its bytes (a finished download): its version runs now.
    const Json* images = findMember(adapter, "images");
    const Json* firmware = images ? findMember(*images, "firmware") : nullptr;
    uint64_t kept = 0;
    AdapterImage image;
    uint32_t version = 0;
    if (firmware && (findMember(*firmware, "hex") || keptSizeOf(*firmware, &kept)) &&
        adapterImage(adapter, MPI2_FW_UPLOAD_ITYPE_FW_FLASH, &image) &&
        firmwareVersionOf(image, text(adapter, "firmware") == "IR", &version))
        objectMember(adapter, "iocFacts")["fwVersion"] = hex32(version);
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
