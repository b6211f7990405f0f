// The members of an adapter's flash images, as FW_UPLOAD builds its answers
// from them (HbaImages.cpp) and FW_DOWNLOAD assembles and stores them
// (HbaFlash.cpp): the firmware and its backup, the option ROM region, the
// MPB image, the whole flash, raw images by type and unfinished downloads.
// Every image a size makes is bounded by the adapter's flash.
#include "sim/WorldShape.h"
#include "sim/hba/HbaSim.h"

namespace sim {

namespace hba {

bool imageSizeOf(const Json& value, uint64_t* size) {
    if (!readsAsNumber(value) || !inRange(value, kU32Range))
        return false;
    *size = toNumber(value);
    return true;
}

} // namespace hba

namespace {

const uint64_t kDefaultFlash = 16u << 20;

bool sizeRule(const Json& value, const Place& place, std::string* error) {
    uint64_t size = 0;
    if (hba::imageSizeOf(value, &size))
        return true;
    *error = place.named() + " " + value.dump() + " is not a size (0..0xFFFFFFFF)";
    return false;
}

// The names the image builder tells apart; it reads any other as x86.
bool romTypeRule(const Json& value, const Place& place, std::string* error) {
    uint8_t type = 0;
    if (hba::romCodeType(value.get_ref<const std::string&>(), &type))
        return true;
    *error = place.named() + " " + value.dump() + " is not an option ROM type (x86, efi, fcode or vendor)";
    return false;
}
bool romTargetRule(const Json& value, const Place& place, std::string* error) {
    uint8_t target = 0;
    if (hba::romTarget(value.get_ref<const std::string&>(), &target))
        return true;
    *error = place.named() + " " + value.dump() + " is not an option ROM target (x86 or efi)";
    return false;
}

// The option ROM region given whole holds its bytes (or keeps them beside
// the world): without them it is no region.
bool romRegionRule(const Json& value, const Place& place, std::string* error) {
    if (!value.is_object() || findMember(value, "hex") || findMember(value, "kept"))
        return true;
    *error = place.named() + " has no \"hex\" (an object holds the region's bytes, a list its images)";
    return false;
}

// The images a size makes fit the adapter's flash (16 MiB when it gives none).
bool withinFlashRule(const Json& images, const Place& place, std::string* error) {
    uint64_t flash = kDefaultFlash;
    const Json* flashImage = findMember(images, "flash");
    const Json* flashSize = flashImage ? findMember(*flashImage, "size") : nullptr;
    if (flashSize)
        hba::imageSizeOf(*flashSize, &flash);
    for (const char* key : {"firmware", "backup", "mpb"}) {
        const Json* image = findMember(images, key);
        const Json* given = image ? findMember(*image, "size") : nullptr;
        uint64_t size = 0;
        if (!given || !hba::imageSizeOf(*given, &size) || size <= flash)
            continue;
        Place within(place, key);
        *error = Place(within, "size").named() + " " + given->dump() + " is larger than the flash (" +
                 std::to_string(flash) + ")";
        return false;
    }
    // The option ROM region its images make, each up to 0xFFFF blocks.
    uint64_t region = hba::romRegionSize(images);
    if (region > flash) {
        *error = Place(place, "optionRom").named() + " of " + std::to_string(region) +
                 " bytes is larger than the flash (" + std::to_string(flash) + ")";
        return false;
    }
    return true;
}

// The rule's reason names the size's range; the range is the same 32 bits.
const Shape kSizeShape = numberIn(kU32Range, kFormNumber, sizeRule);

// A raw image given as its hex, or kept beside the world.
bool rawImageRule(const Json& value, const Place& place, std::string* error) {
    if (value.is_string())
        return checkShape(value, kHexShape, place, error);
    if (findMember(value, "kept"))
        return true;
    *error = place.named() + " has no \"kept\" (a text holds the image's bytes, an object keeps them beside "
                             "the world)";
    return false;
}

// The NVDATA image's product-ID record: 16-bit ids, byte revisions.
const Member kNvdataRecordMembers[] = {
    {"vendorId", kU16Shape},
    {"deviceId", kU16Shape},
    {"revision", kU8Shape},
    {"highRevision", kU8Shape},
};
const Shape kNvdataRecord = objectOf(kNvdataRecordMembers);

// The firmware and its backup: built from these, or given as bytes (kept
// beside the world: HbaSim.h). The headers keep the versions in words, the
// product id in 16 bits.
const Member kFirmwareMembers[] = {
    {"hex", kHexShape},         {"version", kU32Shape},          {"nvdata", kU32Shape},
    {"package", kU32Shape},     {"productId", kU16Shape},        {"size", kSizeShape},
    {"generic", kBooleanShape}, {"nvdataRecord", kNvdataRecord}, {"kept", kSizeShape},
};
const Shape kFirmware = objectOf(kFirmwareMembers);

const Shape kRomType = valueOf(kFormText, romTypeRule);
const Shape kRomTarget = valueOf(kFormText, romTargetRule);
// An option ROM image: its length in blocks, its revisions and device id
// are 16 bits each (the vendor version two bytes, high first).
const Member kRomImageMembers[] = {
    {"type", kRomType},          {"for", kRomTarget},          {"blocks", kU16Shape},
    {"codeRevision", kU16Shape}, {"vendorVersion", kU16Shape}, {"efiVersion", kU16Shape},
    {"deviceId", kU16Shape},     {"text", kTextShape},         {"blank", kBooleanShape},
};
const Shape kRomImage = objectOf(kRomImageMembers);
const Member kBytesMembers[] = {{"hex", kHexShape}, {"kept", kSizeShape}};
// The region as its bytes (an object with "hex") or as its images in order:
// the object's members and the list's entries in one shape.
const Shape kOptionRom = {kFormObject | kFormList,
                          kBytesMembers,
                          sizeof(kBytesMembers) / sizeof(kBytesMembers[0]),
                          nullptr,
                          0,
                          &kRomImage,
                          nullptr,
                          romRegionRule};

const Member kMpbMembers[] = {{"hex", kHexShape}, {"size", kSizeShape}};
const Shape kMpb = objectOf(kMpbMembers);
const Member kFlashMembers[] = {{"size", kSizeShape}};
const Shape kFlash = objectOf(kFlashMembers);
// Other image types by their number: hex, or an object keeping the bytes
// beside the world.
const Member kKeptMembers[] = {{"kept", kSizeShape}};
const Shape kRawImage = objectOf(kKeptMembers, rawImageRule, kFormText | kFormObject);
const Member kRawMembers[] = {{"*", kRawImage}};
const Shape kRaw = objectOf(kRawMembers);

const Member kImagesMembers[] = {
    {"firmware", kFirmware}, {"backup", kFirmware}, {"optionRom", kOptionRom},
    {"mpb", kMpb},           {"flash", kFlash},     {"raw", kRaw},
};
const Shape kImages = objectOf(kImagesMembers, withinFlashRule);

// Unfinished downloads by image type: the whole size (the download's
// 32-bit TotalImageSize) and the bytes so far (or their count, kept beside
// the world).
const Member kUnfinishedMembers[] = {{"total", kU32Shape}, {"hex", kHexShape}, {"kept", kSizeShape}};
const Shape kUnfinished = objectOf(kUnfinishedMembers);
const Member kFlashedMembers[] = {{"*", kUnfinished}};
const Shape kFlashed = objectOf(kFlashedMembers);

const Member kMembers[] = {{"images", kImages}, {"flashed", kFlashed}};

} // namespace

const Shape kAdapterImagesPart = objectOf(kMembers);

} // namespace sim
