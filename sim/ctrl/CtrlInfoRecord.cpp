// The encoder of HX_CTRL_INFO from a world controller.
#include "sim/ctrl/CtrlInfoRecord.h"

#include <algorithm>
#include <cstring>

#include "sim/LittleEndian.h"
#include "sim/ctrl/CtrlPropRecord.h"

namespace sim {
namespace ctrlinfo {

namespace {

// Scalar fields of "info": the JSON key is the record's field name.
struct Scalar {
    // Both the key the encoder looks up in "info" and the name the shared check knows, so one
    // spelling serves the two.
    const char* name;
    uint32_t offset;
    // Width in bytes, which picks u8, u16 or u32 in encodeWindow().
    uint8_t width;
};
// Offset and width are taken from the record header, so a member that moves or changes size there
// needs no edit here. The braces also refuse, at compile time, a size too large for the 8-bit
// width.
#define SIM_FIELD(name, member)                                                                              \
    { name, offsetof(HX_CTRL_INFO, member), sizeof(HX_CTRL_INFO::member) }
// The first four entries give their width by hand, so a change of those members' size in the
// record header has to be repeated here. The table is constexpr because kScalarMembers and the
// width check below are computed from it at compile time.
constexpr Scalar kScalars[] = {
    {"hostInterface.pcieLinkRate", offsetof(HX_CTRL_INFO, hostInterface.pcieLinkRate), 1},
    {"hostInterface.portCount", offsetof(HX_CTRL_INFO, hostInterface.portCount), 1},
    {"deviceInterface.portCount", offsetof(HX_CTRL_INFO, deviceInterface.portCount), 1},
    {"imageCheckWord", offsetof(HX_CTRL_INFO, deviceInterface.imageCheckWord), 4},
    SIM_FIELD("maxArms", maxArms),
    SIM_FIELD("maxSpans", maxSpans),
    SIM_FIELD("maxArrays", maxArrays),
    SIM_FIELD("maxLds", maxLds),
    SIM_FIELD("currentFwTime", currentFwTime),
    SIM_FIELD("maxCmds", maxCmds),
    SIM_FIELD("maxSgeCount", maxSgeCount),
    SIM_FIELD("maxDataTransferSize", maxDataTransferSize),
    SIM_FIELD("ldPresentCount", ldPresentCount),
    SIM_FIELD("ldDegradedCount", ldDegradedCount),
    SIM_FIELD("ldOfflineCount", ldOfflineCount),
    SIM_FIELD("pdPresentCount", pdPresentCount),
    SIM_FIELD("pdPredictiveFailureCount", pdPredictiveFailureCount),
    SIM_FIELD("pdFailedCount", pdFailedCount),
    SIM_FIELD("nvramSize", nvramSize),
    SIM_FIELD("memorySize", memorySize),
    SIM_FIELD("flashSize", flashSize),
    SIM_FIELD("memCorrectableErrorCount", memCorrectableErrorCount),
    SIM_FIELD("memUnCorrectableErrorCount", memUnCorrectableErrorCount),
    SIM_FIELD("clusterPermitted", clusterPermitted),
    SIM_FIELD("clusterActive", clusterActive),
    SIM_FIELD("maxStripsPerIo", maxStripsPerIo),
    SIM_FIELD("minStripSize", minStripSize),
    SIM_FIELD("maxStripSize", maxStripSize),
    SIM_FIELD("eccBucketCount", eccBucketCount),
    SIM_FIELD("appLevelRequired", appLevelRequired),
    SIM_FIELD("fwLevel", fwLevel),
    SIM_FIELD("ddfSize", ddfSize),
    SIM_FIELD("maxLdsPerArray", maxLdsPerArray),
    SIM_FIELD("partitionsInDdf", partitionsInDdf),
    SIM_FIELD("lockKeyBinding", lockKeyBinding),
    SIM_FIELD("maxConfigurableCindrelSize", maxConfigurableCindrelSize),
    SIM_FIELD("currentSscSize", currentSscSize),
    SIM_FIELD("currentFwCacheSize", currentFwCacheSize),
    SIM_FIELD("maxDirectAttachedSpinupPerMinute", maxDirectAttachedSpinupPerMinute),
    SIM_FIELD("rocTemperature", rocTemperature),
    SIM_FIELD("ctrlTemperature", ctrlTemperature),
    SIM_FIELD("maxConfigurablePds", maxConfigurablePds),
    SIM_FIELD("maxTransportableDgs", maxTransportableDgs),
    SIM_FIELD("numVFsEnabled", numVFsEnabled),
    SIM_FIELD("secureBootKeySlotsRemaining", secureBootKeySlotsRemaining),
};
#undef SIM_FIELD

// A fixed-width text field. Its width is the full size of the array in the record and is handed to
// ByteWriter::text as the field's limit.
struct Text {
    const char* name;
    uint32_t offset;
    uint32_t width;
};
#define SIM_TEXT(name, member)                                                                               \
    { name, offsetof(HX_CTRL_INFO, member), sizeof(HX_CTRL_INFO::member) }
constexpr Text kTexts[] = {
    {"pci.chipRevision", offsetof(HX_CTRL_INFO, pci.chipRevision), sizeof(HX_CTRL_INFO_PCI::chipRevision)},
    SIM_TEXT("productName", productName),
    SIM_TEXT("serialNo", serialNo),
    SIM_TEXT("packageVersion", packageVersion),
    SIM_TEXT("cpldVersion", cpldVersion),
};
#undef SIM_TEXT

// The same fields and the two-bit values as the shared check takes them.
constexpr auto kScalarMembers = numberFieldMembers(kScalars);
constexpr auto kTextMembers = fieldMembers(kTexts, kTextShape);
// A value of so many bits, by the count.
const Shape kBitsShapes[] = {numberIn({0, 0}), numberIn({0, 1}), numberIn({0, 3}), numberIn({0, 7}),
                             numberIn({0, 15})};
// Picks the width alone out of each entry of the shared bit-field list, so that the widths can be
// checked at compile time.
#define SIM_CTRL_INFO_BIT_WIDTH(group, name, byte, first, width) width,
constexpr unsigned kBitWidths[] = {HX_CTRL_INFO_BIT_FIELDS(SIM_CTRL_INFO_BIT_WIDTH)};
#undef SIM_CTRL_INFO_BIT_WIDTH
constexpr bool bitWidthsShaped() {
    for (unsigned width : kBitWidths) {
        // The width is used directly as an index into kBitsShapes, whose entry w allows 0 to 2^w -
        // 1: a 3-bit field takes entry 3 and may hold up to 7. Five entries allow widths up to 4,
        // so a 5-bit field first needs an entry for 0 to 31.
        if (width >= sizeof(kBitsShapes) / sizeof(kBitsShapes[0]))
            return false;
    }
    return true;
}
static_assert(bitWidthsShaped(), "every bit field's width has its shape");
// The encoder writes scalars of 1, 2 or 4 bytes.
constexpr bool scalarsEncoded() {
    // The encoder's last branch writes four bytes for any width other than 1 or 2. Without this
    // check an 8-byte member added to kScalars would compile and lose its upper half.
    for (const Scalar& field : kScalars) {
        if (field.width != 1 && field.width != 2 && field.width != 4)
            return false;
    }
    return true;
}
static_assert(scalarsEncoded(), "every scalar of the record is 1, 2 or 4 bytes wide");
// Builds the "group.name" key by the same expression as the macro in encodeWindow(), so the
// checked name and the encoded name cannot drift apart.
#define SIM_CTRL_INFO_BIT_FIELD(group, name, byte, first, width) {#group "." #name, kBitsShapes[width]},
const Member kBitFieldMembers[] = {HX_CTRL_INFO_BIT_FIELDS(SIM_CTRL_INFO_BIT_FIELD)};
#undef SIM_CTRL_INFO_BIT_FIELD
// These three shapes and kFieldParts must stay above kFields, which reads them: namespace-scope
// objects of one source file are initialized in the order of their definitions.
const Shape kScalarFields = objectOf(kScalarMembers.members);
const Shape kTextFields = objectOf(kTextMembers.members);
const Shape kBitFields = objectOf(kBitFieldMembers);
const Shape* const kFieldParts[] = {&kScalarFields, &kTextFields, &kBitFields};

// A grouped flag is named "group.name", a single flag by its bare name; the world's "flags" list
// has to spell them the same way.
#define SIM_CTRL_INFO_FLAG(group, name, byte, bit) {#group "." #name, byte, bit},
#define SIM_CTRL_INFO_SINGLE_FLAG(name, byte, bit) {#name, byte, bit},
// flagIndex() and findFlag() hand out pointers to these elements. The vector is const, so it never
// reallocates and the pointers stay good while the program runs.
const std::vector<FlagBit> kFlagBits = {HX_CTRL_INFO_FLAGS(SIM_CTRL_INFO_FLAG)
                                            HX_CTRL_INFO_SINGLE_FLAGS(SIM_CTRL_INFO_SINGLE_FLAG)};
#undef SIM_CTRL_INFO_FLAG
#undef SIM_CTRL_INFO_SINGLE_FLAG

// Flag names sorted once, for lookups by name while records are built and
// worlds are checked.
const std::vector<const FlagBit*>& flagIndex() {
    // The lambda runs on the first call, and the language lets one thread build the index while
    // others wait. That first call must come after kFlagBits is initialized, since the result is
    // kept for good.
    static const std::vector<const FlagBit*> index = [] {
        std::vector<const FlagBit*> sorted;
        for (const FlagBit& flag : kFlagBits)
            sorted.push_back(&flag);
        // The order must match the comparison in findFlag(), or its binary search would miss names
        // that exist. strcmp and std::string::compare both order by unsigned byte value.
        std::sort(sorted.begin(), sorted.end(),
                  [](const FlagBit* a, const FlagBit* b) { return std::strcmp(a->name, b->name) < 0; });
        return sorted;
    }();
    return index;
}

// Writes a list and its count together. A value that is not an array leaves both as they are,
// which is zero in a fresh record.
void writeComponents(ByteWriter& out, const Json& list, uint32_t countOffset, uint32_t entriesOffset) {
    if (!list.is_array())
        return;
    uint32_t count = 0;
    // The count comes from the entries really encoded, not from the list's length: a list of 10
    // yields 8 entries and a count of 8.
    out.bytes(entriesOffset, encodeComponents(list, kMaxComponents, &count));
    out.u32(countOffset, count);
}

} // namespace

// The extern declaration in the header gives this const external linkage. Its parts are the
// scalars, texts and bit fields; list members such as "flags" or "raw" are not among them.
const Shape kFields = objectOfParts(kFieldParts);

const std::vector<FlagBit>& flagBits() {
    return kFlagBits;
}

// Returns the entries back to back, cut off at maxEntries, so the result is the count times
// kComponentEntrySize bytes long. Anything but an array gives an empty result and a count of 0.
std::vector<uint8_t> encodeComponents(const Json& list, uint32_t maxEntries, uint32_t* count) {
    std::vector<uint8_t> entries;
    uint32_t n = 0;
    if (list.is_array()) {
        for (const Json& entry : list) {
            if (n == maxEntries)
                break;
            // Every entry starts as its own zeroed buffer, so the offsets are relative to the
            // entry and bytes outside the two texts stay zero.
            std::vector<uint8_t> one(kComponentEntrySize, 0);
            ByteWriter out(one);
            out.text(offsetof(HX_FLASH_COMPONENT, name), kComponentNameSize, text(entry, "name"));
            out.text(offsetof(HX_FLASH_COMPONENT, version), kComponentVersionSize, text(entry, "version"));
            entries.insert(entries.end(), one.begin(), one.end());
            ++n;
        }
    }
    // A caller that needs only the bytes may pass null.
    if (count)
        *count = n;
    return entries;
}

// Binary search in the sorted index; an unknown name gives null, which callers must test.
const FlagBit* findFlag(const std::string& name) {
    const std::vector<const FlagBit*>& index = flagIndex();
    auto it =
        std::lower_bound(index.begin(), index.end(), name, [](const FlagBit* flag, const std::string& key) {
            // True while the flag sorts before the key, which is the "less than" that lower_bound
            // expects.
            return key.compare(flag->name) > 0;
        });
    // lower_bound yields the first flag not less than the name, which may be a different flag or
    // the end, hence both tests.
    return it != index.end() && name == (*it)->name ? *it : nullptr;
}

namespace {

// The bytes of the record an encoding is for: all of them, or one.
struct Window {
    // When set, the byte below is ignored and every range counts as covered.
    bool all;
    uint32_t byte;
    bool covers(uint64_t offset, uint64_t width) const {
        // The range is half open: offset 100 with width 4 covers bytes 100 to 103 but not 104.
        return all || (offset <= byte && byte < offset + width);
    }
};

// The record as encode() builds it; with a window of one byte only the parts
// that can write that byte are read from the world (the other bytes are then
// left as they fall).
std::vector<uint8_t> encodeWindow(const Json& controller, const Window& window) {
    // Starts zeroed, so what nothing writes reads as 0. Later steps overwrite earlier ones, so
    // their order matters. A new step guarded by covers() must name a range that includes all
    // bytes it can write, or recordBit() would disagree with encode() for the bytes left out.
    std::vector<uint8_t> record(kSize, 0);
    ByteWriter out(record);
    // A named object makes both branches below lvalues, so pci and info refer to the world's own
    // data without copying it. It also stands in for a missing member, since the const operator[]
    // must not be given an absent key.
    const Json empty = Json::object();
    const Json& pci = controller.contains("pci") ? controller["pci"] : empty;
    const Json& info = controller.contains("info") ? controller["info"] : empty;
    if (window.covers(offsetof(HX_CTRL_INFO, pci), sizeof(HX_CTRL_INFO::pci))) {
        out.u16(offsetof(HX_CTRL_INFO, pci.vendorId), number(pci, "vendorId"));
        out.u16(offsetof(HX_CTRL_INFO, pci.deviceId), number(pci, "deviceId"));
        out.u16(offsetof(HX_CTRL_INFO, pci.subVendorId), number(pci, "subVendorId"));
        out.u16(offsetof(HX_CTRL_INFO, pci.subDeviceId), number(pci, "subDeviceId"));
    }
    // The controller's current properties, when the world names them.
    if (controller.contains("properties") && window.covers(kProperties, sizeof(HX_CTRL_INFO::properties)))
        out.bytes(kProperties, ctrlprop::encode(controller["properties"]));
    for (const Scalar& field : kScalars) {
        if (!window.covers(field.offset, field.width))
            continue;
        uint64_t value = number(info, field.name);
        if (field.width == 1)
            out.u8(field.offset, value);
        else if (field.width == 2)
            out.u16(field.offset, value);
        else
            out.u32(field.offset, value);
    }
    for (const Text& field : kTexts) {
        if (window.covers(field.offset, field.width))
            out.text(field.offset, field.width, text(info, field.name));
    }
    // One range spans the count through the last entry, because writeComponents() writes both. It
    // relies on the entries lying after the count in the record.
    if (info.contains("imageComponent") &&
        window.covers(offsetof(HX_CTRL_INFO, imageComponentCount),
                      offsetof(HX_CTRL_INFO, imageComponent) + sizeof(HX_CTRL_INFO::imageComponent) -
                          offsetof(HX_CTRL_INFO, imageComponentCount)))
        writeComponents(out, info["imageComponent"], offsetof(HX_CTRL_INFO, imageComponentCount),
                        offsetof(HX_CTRL_INFO, imageComponent));
    if (info.contains("pendingImageComponent") &&
        window.covers(offsetof(HX_CTRL_INFO, pendingImageComponentCount),
                      offsetof(HX_CTRL_INFO, pendingImageComponent) +
                          sizeof(HX_CTRL_INFO::pendingImageComponent) -
                          offsetof(HX_CTRL_INFO, pendingImageComponentCount)))
        writeComponents(out, info["pendingImageComponent"],
                        offsetof(HX_CTRL_INFO, pendingImageComponentCount),
                        offsetof(HX_CTRL_INFO, pendingImageComponent));
    if (info.contains("raidLevelDriveCounts") && info["raidLevelDriveCounts"].is_array() &&
        window.covers(offsetof(HX_CTRL_INFO, raidLevelDriveCounts),
                      sizeof(HX_CTRL_INFO::raidLevelDriveCounts))) {
        uint32_t i = 0;
        for (const Json& entry : info["raidLevelDriveCounts"]) {
            // Entries beyond the array's 16-bit slots are ignored.
            if (i == sizeof(HX_CTRL_INFO::raidLevelDriveCounts) / sizeof(uint16_t))
                break;
            // The minimum takes the low 4 bits and the maximum the upper 12. With min 3 and max 32
            // this is 3 | (32 << 4) = 515, or 0x0203. Masking before the shift keeps an oversized
            // value out of its neighbour's bits.
            uint64_t value = (number(entry, "min") & 0xF) | ((number(entry, "max") & 0xFFF) << 4);
            out.u16(offsetof(HX_CTRL_INFO, raidLevelDriveCounts) + 2 * i, value);
            ++i;
        }
    }
    if (info.contains("clusterId") &&
        window.covers(offsetof(HX_CTRL_INFO, clusterId), sizeof(HX_CTRL_INFO::clusterId))) {
        // The field holds 16 bytes; a longer text must not run into the fields after it.
        std::vector<uint8_t> id = hexBytes(text(info, "clusterId"));
        if (id.size() > sizeof(HX_CTRL_INFO::clusterId))
            id.resize(sizeof(HX_CTRL_INFO::clusterId));
        out.bytes(offsetof(HX_CTRL_INFO, clusterId), id);
    }
// The range is rounded up to whole bytes counted from the field's byte: first 6 and width 3 give
// (6 + 3 + 7) / 8 = 2 bytes, as the field crosses into the next one.
#define SIM_CTRL_INFO_BIT_FIELD(group, name, byte, first, width)                                             \
    if (window.covers(byte, (first + width + 7) / 8))                                                        \
        out.bits(byte, first, width, number(info, #group "." #name));
    HX_CTRL_INFO_BIT_FIELDS(SIM_CTRL_INFO_BIT_FIELD)
#undef SIM_CTRL_INFO_BIT_FIELD
    if (info.contains("flags") && info["flags"].is_array()) {
        // Flags are set whatever the window is; extra bytes do no harm, as recordBit() looks at
        // one byte alone. Entries that are not strings and names without a flag are passed over.
        for (const Json& flag : info["flags"]) {
            if (!flag.is_string())
                continue;
            const FlagBit* bit = findFlag(flag.get_ref<const std::string&>());
            if (bit)
                out.bit(bit->byte, bit->bit, true);
        }
    }
    // A controller that holds a drive-security key says so.
    if (controller.contains("security") && boolean(controller["security"], "keyAssigned")) {
        // This can only set the bit: without an assigned key, a bit set through "flags" stays set.
        const FlagBit* bit = findFlag("ctrlStatus.lockKeyAssigned");
        if (bit)
            out.bit(bit->byte, bit->bit, true);
    }
    // Bytes no field names yet: [{"offset": "0x5E7", "hex": "02"}].
    if (info.contains("raw") && info["raw"].is_array()) {
        // Comes last so that raw bytes win over whatever the named fields put in the same place.
        // It ignores the window, so recordBit() sees these overrides too.
        for (const Json& raw : info["raw"])
            out.bytes(static_cast<size_t>(number(raw, "offset")), hexBytes(text(raw, "hex")));
    }
    return record;
}

} // namespace

std::vector<uint8_t> encode(const Json& controller) {
    return encodeWindow(controller, Window{true, 0});
}

bool recordBit(const Json& controller, uint32_t byte, uint8_t bit) {
    // A byte past the end would index outside the record, so both limits are tested first and such
    // a bit reads as clear.
    if (byte >= kSize || bit > 7)
        return false;
    return (encodeWindow(controller, Window{false, byte})[byte] >> bit) & 1;
}

} // namespace ctrlinfo
} // namespace sim
