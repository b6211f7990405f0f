// What each member of the world may hold, as its readers take it. The
// readers of both stand-ins give an absent member its default; a member that
// is present but of a kind its reader cannot take (a text where a number is
// read, a number where an object is) would be read as absent too and answer
// with values the world does not hold. The shared check walks the world
// against these shapes before either stand-in answers anything and refuses
// such a world with the member's place.
//
// A shape is plain constant data: the forms a value may take, for an object
// the members it has (members no table names are read by nobody and kept as
// they are), for a list the shape of its entries, and a rule for what the
// forms alone cannot say (a handle's range, an image no larger than its
// flash). Each area of the simulator describes the members it reads in a
// file of its own (sim/<area>/*Shape*.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/JsonUtil.h"

namespace sim {

// The forms a value may take; a shape takes one or more.
enum ValueForm : uint32_t {
    // A JSON number, a boolean, or a text that number() reads whole
    // ("0x1D4B", "4660"): what number() takes.
    kFormNumber = 1u << 0,
    // The same forms, read as a flag by boolean(): within kFlagRange.
    kFormBoolean = 1u << 1,
    kFormText = 1u << 2,
    kFormObject = 1u << 3,
    kFormList = 1u << 4,
    // null or false where the member gives it a meaning of its own.
    kFormNull = 1u << 5,
    kFormFalse = 1u << 6,
    // Anything: a member that is kept as it is, whatever it holds.
    kFormAny = 1u << 7,
};

struct Shape;

// Where a value sits in the world, as a refusal names it: the owner (a
// controller by its id, an adapter by its index), then each object member
// by its key and each list entry by its entry name and index:
// `adapter 1: raid: volume 0: "handle"`. A named entry stands for its list,
// unless another list of the same object names its entries alike: then the
// list's key stays (`linkConfig: current: group 0`, `linkConfig: pending:
// group 0`). Frames live on the stack of the walk.
class Place {
public:
    // The top: `controller 0`, `adapter 1`, or "" for the world's own members.
    explicit Place(std::string owner);
    // A member of the object at parent; the key outlives the place (a
    // member's own key, or a text in the program). object, the shape of the
    // object at parent where the caller has it, tells whether a sibling list
    // names its entries as this member's list does.
    Place(const Place& parent, const std::string& key, const Shape* object = nullptr);
    Place(const Place& parent, const char* key, const Shape* object = nullptr);
    Place(const Place& parent, std::string&& key) = delete;
    // Entry index of the list at parent; entry names one entry ("volume"),
    // null when the list has no such name (`eventLog: entry 1`).
    Place(const Place& parent, const char* entry, size_t index);
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

    // The value itself, as a reason names it: `adapter 0: images: "firmware"`.
    std::string named() const;
    // As the start of a reason about something inside the value:
    // `adapter 0: images: firmware`.
    std::string within() const;

private:
    void append(std::string* out, bool last) const;
    // Whether a list of this member's object other than this member names its entries entry.
    bool siblingNamesEntries(const char* entry) const;

    const Place* parent = nullptr;
    std::string owner;
    const char* key = nullptr;
    size_t keyLength = 0;
    const Shape* object = nullptr;
    const char* entry = nullptr;
    size_t index = 0;
};

// The numbers a member's field holds: least to most, both included. A field
// with a sign may hold a negative JSON number; number text is never signed.
struct Range {
    int64_t least;
    uint64_t most;
};
constexpr Range kU8Range{0, 0xFF};
constexpr Range kU16Range{0, 0xFFFF};
constexpr Range kU32Range{0, 0xFFFFFFFFu};
constexpr Range kU64Range{0, ~0ull};
constexpr Range kS8Range{-0x80, 0x7F};
constexpr Range kS16Range{-0x8000, 0x7FFF};
constexpr Range kS32Range{-0x7FFFFFFFll - 1, 0x7FFFFFFF};
constexpr Range kS64Range{-0x7FFFFFFFFFFFFFFFll - 1, 0x7FFFFFFFFFFFFFFFull};
// A flag: any number 64 bits hold, signed or not (what toNumber reads whole).
constexpr Range kFlagRange{-0x7FFFFFFFFFFFFFFFll - 1, ~0ull};

// A further check of a value that has one of its shape's forms. On a value
// it refuses it writes the whole reason, its place included (as
// `place.named() + " " + value.dump() + " is not a handle (0..0xFFFE)"`).
using ValueRule = bool (*)(const Json& value, const Place& place, std::string* error);

struct Member;

struct Shape {
    uint32_t forms;
    // An object's members, when it is looked into; a member no table names
    // is ignored.
    const Member* members;
    size_t memberCount;
    // Further tables of the same object, each another area's (a controller's
    // members are read by several areas); a part's rule checks the whole object.
    const Shape* const* parts;
    size_t partCount;
    // A list's entries, when they are looked into, and what a reason calls one.
    const Shape* entry;
    const char* entryName;
    ValueRule rule;
    // A value that reads as a number is within range (every shape that
    // takes a number or a flag has one).
    bool ranged = false;
    Range range = {0, 0};
    // The members a list's entries are named by: each entry holds them (a
    // name has no default) and no two entries hold the same number.
    const char* names[2] = {nullptr, nullptr};
};

struct Member {
    constexpr Member(const char* key, const Shape& shape) : key(key), length(lengthOf(key)), shape(&shape) {}
    // A member keeps its shape's address: the shape is a named constant, never a temporary.
    Member(const char* key, Shape&& shape) = delete;
    // A plain loop, which the compiler evaluates while compiling: the tables
    // are constant data, none is built when a program starts.
    static constexpr size_t lengthOf(const char* text) {
        size_t n = 0;
        while (text[n])
            ++n;
        return n;
    }
    // "*", a table's last row: every member the table names no other way (an
    // object keyed by data).
    const char* key;
    size_t length;
    const Shape* shape;
};

// A value of these forms, not looked into.
constexpr Shape valueOf(uint32_t forms, ValueRule rule = nullptr) {
    return Shape{forms, nullptr, 0, nullptr, 0, nullptr, nullptr, rule};
}
// The shape with the range its numbers must be within.
constexpr Shape within(Shape shape, Range range) {
    shape.ranged = true;
    shape.range = range;
    return shape;
}
// A number within range (with other forms too, where forms says so).
constexpr Shape numberIn(Range range, uint32_t forms = kFormNumber, ValueRule rule = nullptr) {
    return within(valueOf(forms, rule), range);
}
// A list whose entries are named by key (and by a second key, where one
// entry has two names): each entry holds it, and holds its own.
constexpr Shape namedBy(Shape list, const char* key, const char* second = nullptr) {
    list.names[0] = key;
    list.names[1] = second;
    return list;
}
// An object (or forms that include one) with these members.
template <size_t N>
constexpr Shape objectOf(const Member (&members)[N], ValueRule rule = nullptr, uint32_t forms = kFormObject) {
    return Shape{forms, members, N, nullptr, 0, nullptr, nullptr, rule};
}
// An object whose members several areas' tables name.
template <size_t N>
constexpr Shape objectOfParts(const Shape* const (&parts)[N], ValueRule rule = nullptr,
                              uint32_t forms = kFormObject) {
    return Shape{forms, nullptr, 0, parts, N, nullptr, nullptr, rule};
}
// A list (or forms that include one) whose entries have this shape.
constexpr Shape listOf(const Shape& entry, const char* entryName, ValueRule rule = nullptr,
                       uint32_t forms = kFormList) {
    return Shape{forms, nullptr, 0, nullptr, 0, &entry, entryName, rule};
}

// The shapes most members have.
// A number within the range of the field that holds it.
extern const Shape kU8Shape;
extern const Shape kU16Shape;
extern const Shape kU32Shape;
extern const Shape kU64Shape;
extern const Shape kS8Shape;
extern const Shape kS16Shape;
extern const Shape kS32Shape;
extern const Shape kS64Shape;
extern const Shape kBooleanShape; // a flag
extern const Shape kTextShape;    // a text
extern const Shape kHexShape;     // bytes as hex text, as hexBytes() reads them
extern const Shape kAnyShape;     // kept as it is, read by no one
extern const Shape kObjectShape;  // an object not looked into
extern const Shape kListShape;    // a list not looked into
extern const Shape kTextListShape;
// A handle of a device, a volume or an enclosure: a whole number from 0 to
// 0xFFFE (0xFFFF starts and ends the firmware's walks).
extern const Shape kHandleShape;

// Whether value has one of the forms.
bool hasForm(const Json& value, uint32_t forms);
// Whether a value that reads as a number is within range; any other value
// (a text, an object) is no number and so within.
bool inRange(const Json& value, const Range& range);
// Hex bytes as hexBytes() reads them, every byte whole and nothing else in
// the text but the blanks, colons and dashes it skips.
bool isHexBytes(const Json& value);

// The whole check of value against shape at place: its forms, its members
// and entries, its rules.
bool checkShape(const Json& value, const Shape& shape, const Place& place, std::string* error);

// The member key of an object of shape: null when no table names it.
const Shape* memberShape(const Shape& shape, const char* key, size_t length);

// The world's own shapes: the top-level members, one controller, one
// adapter; and the parts each area of the simulator describes, in the
// area's folder.
extern const Shape kWorldShape;
extern const Shape kControllerShape;
extern const Shape kAdapterShape;

extern const Shape kControllerRecordsPart; // ctrl/: identity, PCI, properties, defaults, information
extern const Shape kControllerDataPart;    // ctrl/: settings, logs, energy pack, SAS side and the rest
extern const Shape kControllerConfigPart;  // config/: the configuration
extern const Shape kControllerDrivesPart;  // drive/, passthru/: drives, enclosures, fixtures
extern const Shape kAdapterPart;           // hba/: an adapter's own members, its lists and pages
extern const Shape kAdapterRaidPart;       // hba/Ir*: integrated-RAID volumes and disks
extern const Shape kAdapterImagesPart;     // hba/: the flash images
extern const Shape kHostShape;             // hba/: the simulated host

} // namespace sim
