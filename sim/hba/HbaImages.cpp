// The images in a simulated adapter's flash, answered by FW_UPLOAD: firmware
// (with its supported-devices and NVDATA extended images), backup firmware,
// the option ROM region, NVDATA, the MPB image, the whole flash and raw
// images of other types; and IO unit pages 0 (NVDATA versions) and 7 (PCIe
// link, temperatures).
#include <algorithm>
#include <cstring>
#include <map>

#include "hbalib/abi/Mpi2FwImage.h"
#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

const Json& member(const Json& object, const char* key) {
    static const Json empty = Json::object();
    auto found = object.find(key);
    return found != object.end() && found->is_object() ? *found : empty;
}

// An image's "size" (or the flash's): the world check holds it to 32 bits
// and to the flash, so the reader takes it whole.
uint32_t sizeOf(const Json& spec, uint32_t fallback) {
    const Json* given = findMember(spec, "size");
    uint64_t size = 0;
    return given && imageSizeOf(*given, &size) ? static_cast<uint32_t>(size) : fallback;
}

// Firmware layout: first header at 0, firmware header at 0x100, the
// supported-devices image at 0x200, the NVDATA image at 0x300.
const uint32_t kFwHeader = 0x100, kDevicesImage = 0x200, kNvdataImage = 0x300, kNvdataImageSize = 0x100;
const uint32_t kNvdataRecordIndex = 0x10; // record at data + 0x40
const uint32_t kImageHead = kNvdataImage + kNvdataImageSize;
const uint32_t kCbbComponent = 0x100;

// IT firmware carries Signature0 in its masked form, which both the library
// and the flash command's file check take; integrated-RAID firmware the
// classic set.
void signatures(ByteWriter& w, size_t at, bool classic) {
    w.u32(at + FW_HDR_SIGNATURE, FW_SIGNATURE);
    w.u32(at + FW_HDR_SIGNATURE0, classic ? FW_SIGNATURE0 : FW_SIGNATURE0_MASKED);
    w.u32(at + FW_HDR_SIGNATURE1, FW_SIGNATURE1);
    w.u32(at + FW_HDR_SIGNATURE2, FW_SIGNATURE2);
}

// The firmware's bytes as far as they are not zero; its size is imageSize.
std::vector<uint8_t> firmwareImage(const Json& adapter, const Json& spec, uint32_t* imageSize) {
    const Json& facts = member(adapter, "iocFacts");
    const Json& pci = member(adapter, "pci");
    uint32_t version = static_cast<uint32_t>(number(spec, "version", number(facts, "fwVersion")));
    uint32_t nvdata = static_cast<uint32_t>(number(spec, "nvdata"));
    uint32_t package = static_cast<uint32_t>(number(spec, "package", version));
    uint32_t productId = static_cast<uint32_t>(number(spec, "productId", number(facts, "productId")));
    uint32_t size = std::max<uint32_t>(sizeOf(spec, 0x400), 0x400);
    *imageSize = size;
    bool generic = boolean(spec, "generic");
    bool ir = text(adapter, "firmware") == "IR" && !generic;
    // The headers and the extended images end at kImageHead; every byte
    // after them is zero and stays out of the bytes built.
    std::vector<uint8_t> image(std::min(size, kImageHead), 0);
    ByteWriter w(image);
    uint32_t base = generic ? kCbbComponent : kFwHeader;
    if (generic) {
        w.u32(0, CBB_SIGNATURE0);
        w.u32(CBB_SIGNATURE1_OFFSET, CBB_SIGNATURE1);
        w.u32(CBB_COMPONENT_OFFSET, kCbbComponent);
        w.u32(CBB_PACKAGE_VERSION, package);
        w.u32(CBB_FW_VERSION, version);
        w.u32(CBB_NVDATA_VERSION, nvdata);
        w.u32(kCbbComponent + CBB_NEXT_IMAGE, kDevicesImage - base);
    } else {
        for (size_t at : {size_t(0), size_t(kFwHeader)}) {
            signatures(w, at, ir);
            w.u32(at + FW_HDR_FW_VERSION, version);
            w.u32(at + FW_HDR_NVDATA_VERSION, nvdata);
            w.u32(at + FW_HDR_PACKAGE_VERSION, package);
            w.u16(at + FW_HDR_PRODUCT_ID, productId);
        }
        // The first header's ImageSize: on IT firmware where the firmware
        // header starts; integrated-RAID firmware's header is its own and
        // claims the whole image.
        w.u32(FW_HDR_IMAGE_SIZE, ir ? size : kFwHeader);
        w.u32(kFwHeader + FW_HDR_IMAGE_SIZE, size);
        w.u32(kFwHeader + FW_HDR_NEXT_IMAGE, kDevicesImage - base);
    }
    // Integrated-RAID firmware: its own header at the first byte leads the
    // chain, every offset counted from the first byte.
    if (ir)
        w.u32(FW_HDR_NEXT_IMAGE, kDevicesImage);
    // Supported devices: the adapter's own PCI device.
    w.u8(kDevicesImage + EXT_IMAGE_TYPE, EXT_IMAGE_TYPE_SUPPORTED_DEVICES);
    w.u32(kDevicesImage + EXT_IMAGE_SIZE, kNvdataImage - kDevicesImage);
    w.u32(kDevicesImage + EXT_IMAGE_NEXT, ir ? kNvdataImage : kNvdataImage - base);
    w.u8(kDevicesImage + EXT_IMAGE_HEADER_SIZE + 2, 1);
    w.u16(kDevicesImage + EXT_IMAGE_HEADER_SIZE + 8, number(pci, "deviceId"));
    w.u8(kDevicesImage + EXT_IMAGE_HEADER_SIZE + 8 + 8, number(pci, "revision"));
    w.u8(kDevicesImage + EXT_IMAGE_HEADER_SIZE + 8 + 9, number(pci, "revision"));
    // NVDATA with its signature and its product-ID record (by default the
    // adapter's own PCI device, as the adapter's own image holds).
    const Json& record = member(spec, "nvdataRecord");
    uint32_t data = kNvdataImage + EXT_IMAGE_HEADER_SIZE;
    uint32_t at = data + 4 * kNvdataRecordIndex;
    w.u8(kNvdataImage + EXT_IMAGE_TYPE, EXT_IMAGE_TYPE_NVDATA);
    w.u32(kNvdataImage + EXT_IMAGE_SIZE, kNvdataImageSize);
    w.u32(data, NVDATA_SIGNATURE);
    w.u16(data + NVDATA_RECORD_INDEX, kNvdataRecordIndex);
    w.u16(at + NVDATA_VENDOR_ID, number(record, "vendorId", number(pci, "vendorId")));
    w.u16(at + NVDATA_DEVICE_ID, number(record, "deviceId", number(pci, "deviceId")));
    w.u8(at + NVDATA_REVISION, number(record, "revision", number(pci, "revision")));
    w.u8(at + NVDATA_HIGH_REVISION, number(record, "highRevision"));
    w.u32(at + 0x40, nvdata);
    // The first header's checksum makes the image's words add up to 0 (the
    // zeros after the head add nothing).
    if (!generic) {
        ByteReader words(image.data(), image.size());
        uint32_t sum = 0;
        for (size_t i = 0; i + 4 <= image.size(); i += 4)
            sum += static_cast<uint32_t>(words.u32(i));
        w.u32(FW_HDR_CHECKSUM, 0u - sum);
    }
    return image;
}

uint8_t codeTypeOf(const Json& spec) {
    uint8_t type = ROM_CODE_X86;
    romCodeType(text(spec, "type", "x86"), &type);
    return type;
}

// One option ROM image: PCIR at 0x40, the marker text at 0x80, the sum of
// all bytes 0.
const uint32_t kRomPcir = 0x40, kRomTextAt = 0x80;

// An option ROM image's length in 512-byte blocks: "blocks", by default
// what the marker text needs.
uint32_t romBlocks(const Json& spec) {
    const Json* marker = findMember(spec, "text");
    uint64_t length = marker && marker->is_string() ? marker->get_ref<const std::string&>().size() : 0;
    uint64_t needed = kRomTextAt + length + 2;
    return static_cast<uint32_t>(std::min<uint64_t>(number(spec, "blocks", (needed + 511) / 512), 0xFFFF));
}

std::vector<uint8_t> romImage(const Json& adapter, const Json& spec, bool last) {
    const uint32_t pcir = kRomPcir, textAt = kRomTextAt;
    std::string marker = text(spec, "text");
    uint32_t blocks = romBlocks(spec);
    std::vector<uint8_t> image(std::max<uint32_t>(blocks, 1) * 512, 0);
    ByteWriter w(image);
    uint8_t type = codeTypeOf(spec);
    w.u16(0, boolean(spec, "blank") ? ROM_SIGNATURE_BLANK : ROM_SIGNATURE);
    w.u16(ROM_PCIR_OFFSET, pcir);
    if (type == ROM_CODE_EFI) {
        w.u16(ROM_EFI_SIGNATURE_OFFSET, ROM_EFI_SIGNATURE);
        w.u16(ROM_EFI_VERSION, number(spec, "efiVersion"));
    }
    if (type == ROM_CODE_VENDOR) {
        std::memcpy(&image[ROM_VENDOR_MARK], "VEKL", 4);
        w.u8(ROM_VENDOR_KIND_BYTE, 2);
        uint8_t target = 1;
        romTarget(text(spec, "for", "x86"), &target);
        w.u8(ROM_VENDOR_FOR, target << 4);
    }
    std::memcpy(&image[pcir], "PCIR", 4);
    w.u16(pcir + PCIR_DEVICE_ID, number(spec, "deviceId", number(member(adapter, "pci"), "deviceId")));
    w.u8(pcir + PCIR_REVISION, 3);
    w.u16(pcir + PCIR_IMAGE_LENGTH, blocks);
    w.u16(pcir + PCIR_CODE_REVISION, number(spec, "codeRevision"));
    w.u8(pcir + PCIR_CODE_TYPE, type);
    w.u8(pcir + PCIR_INDICATOR, last ? uint32_t(PCIR_LAST_IMAGE) : 0u);
    uint32_t vendorVersion = static_cast<uint32_t>(number(spec, "vendorVersion"));
    w.u8(pcir + 0x1C, vendorVersion >> 8); // high byte first
    w.u8(pcir + 0x1D, vendorVersion);
    // The text as far as it fits before the checksum byte.
    size_t room = image.size() - textAt - 1;
    std::copy_n(marker.begin(), std::min(marker.size(), room), image.begin() + textAt);
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < image.size(); ++i)
        sum = static_cast<uint8_t>(sum + image[i]);
    image.back() = static_cast<uint8_t>(0x100 - sum);
    return image;
}

bool rawImage(const Json& spec, std::vector<uint8_t>* bytes) {
    if (!spec.contains("hex"))
        return false;
    *bytes = hexBytes(text(spec, "hex"));
    return true;
}

// One upload type's image as built from the world held. The pieces of an
// upload are answered from the image its first piece built, so that an
// upload costs the image's size once, not once for every piece. Every read
// of the world and every change of it (a finished download, a reset) starts
// a new version and drops the images built before.
struct BuiltImage {
    bool present = false;
    AdapterImage image;
};

const BuiltImage& builtImage(Json& adapter, uint8_t imageType) {
    static std::map<std::pair<const Json*, uint8_t>, BuiltImage> built;
    static uint64_t builtFor = ~0ULL;
    uint64_t version = HbaSession::instance().worldVersion();
    if (version != builtFor) {
        built.clear();
        builtFor = version;
    }
    // The running and the flashed firmware are one image.
    uint8_t kind =
        imageType == MPI2_FW_UPLOAD_ITYPE_FW_CURRENT ? uint8_t(MPI2_FW_UPLOAD_ITYPE_FW_FLASH) : imageType;
    std::pair<const Json*, uint8_t> key(&adapter, kind);
    auto found = built.find(key);
    if (found != built.end())
        return found->second;
    BuiltImage& image = built[key];
    image.present = adapterImage(adapter, kind, &image.image);
    return image;
}

} // namespace

bool romCodeType(const std::string& name, uint8_t* type) {
    static const struct {
        const char* name;
        uint8_t type;
    } kTypes[] = {
        {"x86", ROM_CODE_X86}, {"efi", ROM_CODE_EFI}, {"fcode", ROM_CODE_FCODE}, {"vendor", ROM_CODE_VENDOR}};
    for (const auto& known : kTypes) {
        if (name == known.name) {
            *type = known.type;
            return true;
        }
    }
    return false;
}

bool romTarget(const std::string& name, uint8_t* code) {
    if (name != "x86" && name != "efi")
        return false;
    *code = name == "efi" ? 3 : 1;
    return true;
}

uint64_t romRegionSize(const Json& images) {
    const Json* rom = findMember(images, "optionRom");
    if (!rom || !rom->is_array())
        return 0;
    uint64_t size = 0;
    for (const Json& spec : *rom)
        size += std::max<uint64_t>(romBlocks(spec), 1) * 512;
    return size;
}

void AdapterImage::read(uint32_t offset, uint32_t count, uint8_t* out) const {
    std::memset(out, rest, count);
    if (kept) {
        if (offset < size)
            kept->read(offset, std::min<uint32_t>(count, size - offset), out);
        return;
    }
    if (offset < head.size())
        std::memcpy(out, head.data() + offset, std::min<size_t>(count, head.size() - offset));
}

namespace {

uint64_t gBuilds = 0;

// An image kept beside the world: read from its file, piece by piece. False
// when the member keeps none (or its file is not what the world says, which
// the world check refuses).
bool keptImage(Json& adapter, const std::string& key, const Json& holder, AdapterImage* image) {
    HbaSession& session = HbaSession::instance();
    long position = session.positionOf(adapter);
    uint64_t size = 0;
    if (position < 0 || !keptSizeOf(holder, &size))
        return false;
    image->kept = openKeptImage(session.worldFile(), static_cast<size_t>(position), key, holder, &size);
    image->size = static_cast<uint32_t>(size);
    image->rest = 0;
    image->head.clear();
    return image->kept != nullptr;
}

} // namespace

bool adapterImage(Json& adapter, uint8_t imageType, AdapterImage* image) {
    ++gBuilds;
    const Json& images = member(adapter, "images");
    // Bytes given whole; an image without any reads as erased flash.
    auto whole = [&](std::vector<uint8_t> bytes) {
        image->size = static_cast<uint32_t>(bytes.size());
        image->rest = bytes.empty() ? 0xFF : 0;
        image->head = std::move(bytes);
        return true;
    };
    // Leading bytes of an image of size, zeros after them.
    auto zeroed = [&](std::vector<uint8_t> bytes, uint32_t size) {
        image->size = size;
        image->rest = 0;
        image->head = std::move(bytes);
        return true;
    };
    std::vector<uint8_t> raw;
    switch (imageType) {
    case MPI2_FW_UPLOAD_ITYPE_FW_CURRENT:
    case MPI2_FW_UPLOAD_ITYPE_FW_FLASH:
    case MPI2_FW_UPLOAD_ITYPE_FW_BACKUP: {
        const char* key = imageType == MPI2_FW_UPLOAD_ITYPE_FW_BACKUP ? "backup" : "firmware";
        if (!images.contains(key))
            return false;
        const Json& spec = member(images, key);
        if (rawImage(spec, &raw))
            return whole(raw);
        if (findMember(spec, "kept"))
            return keptImage(adapter, key, spec, image);
        uint32_t size = 0;
        std::vector<uint8_t> head = firmwareImage(adapter, spec, &size);
        return zeroed(std::move(head), size);
    }
    case MPI2_FW_UPLOAD_ITYPE_NVDATA: {
        AdapterImage firmware;
        // The firmware's NVDATA image, where a built firmware's head holds it.
        if (!adapterImage(adapter, MPI2_FW_UPLOAD_ITYPE_FW_FLASH, &firmware) || firmware.size < kImageHead)
            return false;
        std::vector<uint8_t> nvdata(kImageHead - kNvdataImage);
        firmware.read(kNvdataImage, static_cast<uint32_t>(nvdata.size()), nvdata.data());
        return whole(std::move(nvdata));
    }
    case MPI2_FW_UPLOAD_ITYPE_BIOS_FLASH: {
        auto rom = images.find("optionRom");
        if (rom == images.end())
            return false;
        if (rom->is_object() && rawImage(*rom, &raw))
            return whole(raw);
        if (rom->is_object() && findMember(*rom, "kept"))
            return keptImage(adapter, "optionRom", *rom, image);
        if (!rom->is_array() || rom->empty())
            return false;
        std::vector<uint8_t> region;
        for (size_t i = 0; i < rom->size(); ++i) {
            std::vector<uint8_t> one = romImage(adapter, (*rom)[i], i + 1 == rom->size());
            region.insert(region.end(), one.begin(), one.end());
        }
        return whole(region);
    }
    case MPI2_FW_UPLOAD_ITYPE_COMPLETE: {
        // The whole flash answers by its size alone, erased flash reading 0xFF.
        if (!images.contains("flash"))
            return false;
        image->size = sizeOf(member(images, "flash"), 0);
        image->rest = 0xFF;
        image->head.clear();
        return true;
    }
    case MPI2_FW_UPLOAD_ITYPE_MANUFACTURING: {
        if (!images.contains("mpb"))
            return false;
        const Json& spec = member(images, "mpb");
        return rawImage(spec, &raw) ? whole(raw) : zeroed({}, sizeOf(spec, 1024));
    }
    default: {
        const Json& other = member(images, "raw");
        std::string key = std::to_string(imageType);
        const Json* given = findMember(other, key.c_str());
        if (!given)
            return false;
        if (given->is_object())
            return keptImage(adapter, "raw." + key, *given, image);
        return whole(hexBytes(text(other, key.c_str())));
    }
    }
}

void answerFwUpload(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line) {
    MPI2_FW_UPLOAD_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    std::memcpy(&frame, request.frame, std::min<size_t>(sizeof(frame), request.frameSize));
    MPI2_FW_UPLOAD_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.ImageType = frame.ImageType;
    reply.MsgLength = sizeof(reply) / 4;
    reply.Function = MPI2_FUNCTION_FW_UPLOAD;
    line["imageType"] = frame.ImageType;
    line["imageOffset"] = frame.ImageOffset;
    line["imageSize"] = frame.ImageSize;

    const BuiltImage& built = builtImage(adapter, frame.ImageType);
    const uint32_t size = built.image.size;
    const bool present = built.present;
    reply.ActualImageSize = present ? size : 0;
    if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
    } else if (!present || frame.ImageOffset > size) {
        reply.IOCStatus = MPI2_IOCSTATUS_INVALID_FIELD;
    } else if (request.dataIn && frame.ImageSize) {
        // The piece as far as the image reaches; the rest of the buffer reads
        // as the image's bytes beyond its head do.
        uint32_t want = std::min(frame.ImageSize, request.dataInSize);
        uint32_t have = std::min(want, size - frame.ImageOffset);
        built.image.read(frame.ImageOffset, want, request.dataIn);
        line["delivered"] = have;
    }
    line["actualImageSize"] = reply.ActualImageSize;
    line["builds"] = gBuilds;
    line["iocStatus"] = hex32(reply.IOCStatus);
    if (reply.IOCLogInfo)
        line["logInfo"] = hex32(reply.IOCLogInfo);
    if (request.reply)
        std::memcpy(request.reply, &reply, std::min<size_t>(sizeof(reply), request.replySize));
}

// IO unit page 0 (NVDATA versions, the "nvdata" member) and page 7 (PCIe
// link and temperatures, the "ioUnit7" member).
bool ioUnitPage(Json& adapter, uint8_t pageNumber, Page* page) {
    if (pageNumber != 0 && pageNumber != 7)
        return false;
    page->bytes.assign(pageNumber == 0 ? 20 : 40, 0);
    ByteWriter w(page->bytes);
    w.u8(1, page->bytes.size() / 4);
    w.u8(2, pageNumber);
    if (pageNumber == 0) {
        const Json& nvdata = member(adapter, "nvdata");
        w.u64(4, number(adapter, "wwid"));
        w.u32(12, number(nvdata, "default"));
        w.u32(16, number(nvdata, "persistent", number(nvdata, "default")));
        return true;
    }
    const Json& unit = member(adapter, "ioUnit7");
    w.u8(6, number(unit, "pcieWidth", 8));
    w.u8(7, number(unit, "pcieSpeed", 3));
    w.u16(16, number(unit, "iocTemperature"));
    w.u8(18, number(unit, "iocTemperatureUnits"));
    w.u16(20, number(unit, "boardTemperature"));
    w.u8(22, number(unit, "boardTemperatureUnits"));
    return true;
}

} // namespace hba
} // namespace sim
