// The members of an adapter's flash images, as FW_UPLOAD builds its answers
// from them (HbaImages.cpp) and FW_DOWNLOAD assembles and stores them
// (HbaFlash.cpp): the firmware and its backup, the option ROM region, the
// MPB image, the whole flash, raw images by type and unfinished downloads.
// Every image, by its size, its hex or its file beside the world, and every
// unfinished download's total is bounded by the adapter's flash; an
// unfinished download holds no more than its total.
#include <cctype>
#include <cstring>

#include "sim/WorldShape.h"
#include "sim/hba/HbaSim.h"

namespace sim {

namespace {

const uint64_t kDefaultFlash = 16u << 20;

} // namespace

namespace hba {

bool imageSizeOf(const Json& value, uint64_t* size) {
    if (!readsAsNumber(value) || !inRange(value, kU32Range))
        return false;
    *size = toNumber(value);
    return true;
}

uint64_t flashSizeOf(const Json* images) {
    uint64_t flash = kDefaultFlash;
    const Json* flashImage = images ? findMember(*images, "flash") : nullptr;
    const Json* flashSize = flashImage ? findMember(*flashImage, "size") : nullptr;
    if (flashSize)
        imageSizeOf(*flashSize, &flash);
    return flash;
}

} // namespace hba

namespace {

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

// The bytes an image's hex gives, as hexBytes() reads them; a text of no
// more than twice bound characters gives no more than bound bytes, so only a
// longer one is counted.
uint64_t hexBytesOver(const Json& hex, uint64_t bound) {
    if (!hex.is_string() || hex.get_ref<const std::string&>().size() / 2 <= bound)
        return 0;
    uint64_t digits = 0;
    for (char c : hex.get_ref<const std::string&>())
        digits += std::isxdigit(static_cast<unsigned char>(c)) ? 1 : 0;
    return digits / 2;
}

// The members that give an image's bytes, as its reader takes them.
struct Holder {
    const char* key;
    const char* members[3];
};
const Holder kFlashImages[] = {
    {"firmware", {"size", "kept", "hex"}},
    {"backup", {"size", "kept", "hex"}},
    {"mpb", {"size", "hex", nullptr}},
    {"optionRom", {"kept", "hex", nullptr}}, // the region given as its bytes
};
const char* const kHeldMembers[3] = {"kept", "hex", nullptr}; // a raw image, an unfinished download

// The bytes an image holder gives, by a size ("size", "kept") or by its
// "hex", are no more than bound (what names it: "the flash", "its total");
// the reason names the member that passes it.
bool heldWithin(const Json& holder, const char* const (&members)[3], uint64_t bound, const char* boundName,
                const Place& place, std::string* error) {
    for (const char* key : members) {
        const Json* given = key ? findMember(holder, key) : nullptr;
        if (!given)
            continue;
        bool hex = std::strcmp(key, "hex") == 0;
        uint64_t size = 0;
        if (hex)
            size = hexBytesOver(*given, bound);
        else if (!hba::imageSizeOf(*given, &size))
            continue;
        if (size <= bound)
            continue;
        *error = Place(place, key).named() +
                 (hex ? " of " + std::to_string(size) + " bytes" : " " + given->dump()) + " is larger than " +
                 boundName + " (" + std::to_string(bound) + ")";
        return false;
    }
    return true;
}

const char* const kTheFlash = "the flash";

// The images fit the adapter's flash (16 MiB when it gives none), whether a
// size makes them, their hex gives them or a file beside the world keeps them.
bool withinFlashRule(const Json& images, const Place& place, std::string* error) {
    uint64_t flash = hba::flashSizeOf(&images);
    for (const Holder& holder : kFlashImages) {
        const Json* image = findMember(images, holder.key);
        if (image && image->is_object() &&
            !heldWithin(*image, holder.members, flash, kTheFlash, Place(place, holder.key), error))
            return false;
    }
    // The option ROM region its images make, each up to 0xFFFF blocks.
    uint64_t region = hba::romRegionSize(images);
    if (region > flash) {
        *error = Place(place, "optionRom").named() + " of " + std::to_string(region) +
                 " bytes is larger than the flash (" + std::to_string(flash) + ")";
        return false;
    }
    // Raw images by type: a text is the image's hex, an object keeps it beside the world.
    const Json* raw = findMember(images, "raw");
    if (!raw || !raw->is_object())
        return true;
    Place inRaw(place, "raw");
    for (const auto& entry : raw->get_ref<const Json::object_t&>()) {
        Place at(inRaw, entry.first);
        if (entry.second.is_object() && !heldWithin(entry.second, kHeldMembers, flash, kTheFlash, at, error))
            return false;
        uint64_t bytes = hexBytesOver(entry.second, flash);
        if (bytes > flash) {
            *error = at.named() + " of " + std::to_string(bytes) + " bytes is larger than the flash (" +
                     std::to_string(flash) + ")";
            return false;
        }
    }
    return true;
}

// An unfinished download holds no more than its whole size ("total", 0
// where it gives none, as the download reads it).
bool unfinishedRule(const Json& entry, const Place& place, std::string* error) {
    return heldWithin(entry, kHeldMembers, number(entry, "total"), "its total", place, error);
}

// An unfinished download's whole size fits the adapter's flash: its
// download is refused at its first piece (the adapter as a whole, for the
// flash its images give).
bool unfinishedWithinFlashRule(const Json& adapter, const Place& place, std::string* error) {
    const Json* flashed = findMember(adapter, "flashed");
    if (!flashed || !flashed->is_object())
        return true;
    uint64_t flash = hba::flashSizeOf(findMember(adapter, "images"));
    Place inFlashed(place, "flashed");
    for (const auto& entry : flashed->get_ref<const Json::object_t&>()) {
        const Json* total = entry.second.is_object() ? findMember(entry.second, "total") : nullptr;
        if (!total || number(entry.second, "total") <= flash)
            continue;
        Place at(inFlashed, entry.first);
        *error = Place(at, "total").named() + " " + total->dump() + " is larger than the flash (" +
                 std::to_string(flash) + ")";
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
const Shape kUnfinished = objectOf(kUnfinishedMembers, unfinishedRule);
const Member kFlashedMembers[] = {{"*", kUnfinished}};
const Shape kFlashed = objectOf(kFlashedMembers);

const Member kMembers[] = {{"images", kImages}, {"flashed", kFlashed}};

} // namespace

const Shape kAdapterImagesPart = objectOf(kMembers, unfinishedWithinFlashRule);

} // namespace sim
