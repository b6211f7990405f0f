#include "sim/WorldShape.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

namespace sim {

Place::Place(std::string owner) : owner(std::move(owner)) {}

Place::Place(const Place& parent, const std::string& key, const Shape* object)
    : parent(&parent), key(key.data()), keyLength(key.size()), object(object) {}

Place::Place(const Place& parent, const char* key, const Shape* object)
    : parent(&parent), key(key), keyLength(std::strlen(key)), object(object) {}

Place::Place(const Place& parent, const char* entry, size_t index)
    : parent(&parent), entry(entry), index(index) {}

namespace {

// Whether a table of object (its parts' included) other than the row of key
// is a list whose entries are named entry. The row "*" names no sibling.
bool namesEntriesAs(const Shape& object, const char* key, size_t keyLength, const char* entry) {
    for (size_t i = 0; i < object.memberCount; ++i) {
        const Member& row = object.members[i];
        if ((row.length == keyLength && std::memcmp(row.key, key, keyLength) == 0) ||
            (row.length == 1 && row.key[0] == '*'))
            continue;
        const Shape& list = *row.shape;
        if (list.entry && list.entryName && std::strcmp(list.entryName, entry) == 0)
            return true;
    }
    for (size_t p = 0; p < object.partCount; ++p) {
        if (namesEntriesAs(*object.parts[p], key, keyLength, entry))
            return true;
    }
    return false;
}

} // namespace

bool Place::siblingNamesEntries(const char* entry) const {
    return key && object && namesEntriesAs(*object, key, keyLength, entry);
}

void Place::append(std::string* out, bool last) const {
    // A named entry stands for its list: `raid: volume 0`, not `raid: volumes:
    // volume 0`; where a sibling list names its entries alike, the key stays.
    bool standsForList = !key && entry && parent && parent->key && !parent->siblingNamesEntries(entry);
    if (standsForList && parent->parent)
        parent->parent->append(out, false);
    else if (parent && !standsForList)
        parent->append(out, false);
    std::string piece;
    if (!parent)
        piece = owner;
    else if (key)
        piece = last ? "\"" + std::string(key, keyLength) + "\"" : std::string(key, keyLength);
    else
        piece = std::string(entry ? entry : "entry") + " " + std::to_string(index);
    if (piece.empty())
        return;
    if (!out->empty())
        *out += ": ";
    *out += piece;
}

std::string Place::named() const {
    std::string out;
    append(&out, true);
    return out;
}

std::string Place::within() const {
    std::string out;
    append(&out, false);
    return out;
}

namespace {

bool handleRule(const Json& value, const Place& place, std::string* error) {
    if (wholeNumber(value, 0xFFFE))
        return true;
    *error = place.named() + " " + value.dump() + " is not a handle (0..0xFFFE)";
    return false;
}

bool hexRule(const Json& value, const Place& place, std::string* error) {
    if (isHexBytes(value))
        return true;
    *error = place.named() + " is not hex bytes";
    return false;
}

struct FormName {
    uint32_t form;
    const char* name;
};
const FormName kFormNames[] = {
    {kFormNumber, "a number"}, {kFormBoolean, "a boolean"}, {kFormText, "a text"}, {kFormObject, "an object"},
    {kFormList, "a list"},     {kFormNull, "null"},         {kFormFalse, "false"},
};

// "a number", "a list or false", ...
std::string formNames(uint32_t forms) {
    std::string out;
    for (const FormName& name : kFormNames) {
        if (!(forms & name.form))
            continue;
        if (!out.empty())
            out += " or ";
        out += name.name;
    }
    return out;
}

} // namespace

const Shape kBooleanShape = within(valueOf(kFormBoolean), kFlagRange);
const Shape kTextShape = valueOf(kFormText);
const Shape kHexShape = valueOf(kFormText, hexRule);
const Shape kAnyShape = valueOf(kFormAny);
const Shape kObjectShape = valueOf(kFormObject);
const Shape kListShape = valueOf(kFormList);
const Shape kTextListShape = listOf(kTextShape, nullptr);
const Shape kU8Shape = numberIn(kU8Range);
const Shape kU16Shape = numberIn(kU16Range);
const Shape kU32Shape = numberIn(kU32Range);
const Shape kU64Shape = numberIn(kU64Range);
const Shape kS8Shape = numberIn(kS8Range);
const Shape kS16Shape = numberIn(kS16Range);
const Shape kS32Shape = numberIn(kS32Range);
const Shape kS64Shape = numberIn(kS64Range);
// The rule names a handle's range in its own words; the range keeps the count.
const Shape kHandleShape = numberIn({0, 0xFFFE}, kFormNumber, handleRule);

bool hasForm(const Json& value, uint32_t forms) {
    if (forms & kFormAny)
        return true;
    if ((forms & (kFormNumber | kFormBoolean)) && readsAsNumber(value))
        return true;
    if ((forms & kFormText) && value.is_string())
        return true;
    if ((forms & kFormObject) && value.is_object())
        return true;
    if ((forms & kFormList) && value.is_array())
        return true;
    if ((forms & kFormNull) && value.is_null())
        return true;
    return (forms & kFormFalse) && value.is_boolean() && !value.get<bool>();
}

bool inRange(const Json& value, const Range& range) {
    uint64_t n = 0;
    switch (value.type()) {
    case Json::value_t::boolean:
        n = value.get<bool>() ? 1 : 0;
        break;
    case Json::value_t::number_unsigned:
        n = value.get<uint64_t>();
        break;
    case Json::value_t::number_integer: {
        int64_t signedValue = value.get<int64_t>();
        if (signedValue < 0)
            return signedValue >= range.least;
        n = static_cast<uint64_t>(signedValue);
        break;
    }
    case Json::value_t::number_float: {
        // Read as toNumber reads it: truncated toward zero.
        double whole = value.get<double>();
        // -2^63 itself is held (the double nearest -2^63 - 1 is -2^63).
        if (!(whole >= -9223372036854775808.0 && whole < 18446744073709551616.0))
            return false; // no 64 bits hold it (and not a number at all)
        if (whole <= -1.0)
            return static_cast<int64_t>(whole) >= range.least;
        n = static_cast<uint64_t>(whole);
        break;
    }
    case Json::value_t::string:
        if (!numberText(value.get_ref<const std::string&>(), &n))
            return true; // a text, not a number
        break;
    default:
        return true;
    }
    return n <= range.most && (range.least <= 0 || n >= static_cast<uint64_t>(range.least));
}

bool isHexBytes(const Json& value) {
    if (!value.is_string())
        return false;
    size_t digits = 0;
    for (char c : value.get_ref<const std::string&>()) {
        if (c == ' ' || c == ':' || c == '-' || c == '\n' || c == '\t')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        ++digits;
    }
    return digits % 2 == 0;
}

const Shape* memberShape(const Shape& shape, const char* key, size_t length) {
    for (size_t i = 0; i < shape.memberCount; ++i) {
        const Member& member = shape.members[i];
        if (member.length == length && std::memcmp(member.key, key, length) == 0)
            return member.shape;
    }
    for (size_t p = 0; p < shape.partCount; ++p) {
        if (const Shape* found = memberShape(*shape.parts[p], key, length))
            return found;
    }
    // The members named otherwise, by the table's last row.
    if (shape.memberCount) {
        const Member& last = shape.members[shape.memberCount - 1];
        if (last.length == 1 && last.key[0] == '*')
            return last.shape;
    }
    return nullptr;
}

namespace {

std::string rangeText(const Range& range) {
    return std::to_string(range.least) + ".." + std::to_string(range.most);
}

// The names of a list's entries: each entry holds each of them, and no two
// hold the same number. The later entry of the first pair found is refused,
// naming the earlier one.
bool checkNames(const Json::array_t& entries, const Shape& shape, const Place& place, std::string* error) {
    std::vector<std::pair<uint64_t, size_t>> seen;
    for (const char* key : shape.names) {
        if (!key)
            continue;
        seen.clear();
        seen.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const Json* name = findMember(entries[i], key);
            if (!name) {
                Place entry(place, shape.entryName, i);
                *error = Place(entry, key).named() + " is missing";
                return false;
            }
            seen.emplace_back(toNumber(*name), i);
        }
        // Sorted by name, then index: the second entry of a name follows its
        // first, and the earliest such second is the pair's later entry.
        std::sort(seen.begin(), seen.end());
        size_t later = entries.size(), earlier = 0;
        for (size_t i = 1; i < seen.size(); ++i) {
            if (seen[i].first == seen[i - 1].first && seen[i].second < later) {
                later = seen[i].second;
                earlier = seen[i - 1].second;
            }
        }
        if (later == entries.size())
            continue;
        Place entry(place, shape.entryName, later);
        std::string other =
            std::string(shape.entryName ? shape.entryName : "entry") + " " + std::to_string(earlier);
        *error = Place(entry, key).named() + " " + findMember(entries[later], key)->dump() + " is the " +
                 key + " of " + other + " too";
        return false;
    }
    return true;
}

} // namespace

bool checkShape(const Json& value, const Shape& shape, const Place& place, std::string* error) {
    if (!hasForm(value, shape.forms)) {
        *error = place.named() + " is not " + formNames(shape.forms);
        return false;
    }
    if (value.is_object() && (shape.memberCount || shape.partCount)) {
        for (const auto& member : value.get_ref<const Json::object_t&>()) {
            const Shape* inner = memberShape(shape, member.first.data(), member.first.size());
            if (inner && !checkShape(member.second, *inner, Place(place, member.first, &shape), error))
                return false;
        }
    }
    if (value.is_array() && shape.entry) {
        const Json::array_t& entries = value.get_ref<const Json::array_t&>();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!checkShape(entries[i], *shape.entry, Place(place, shape.entryName, i), error))
                return false;
        }
        if (shape.names[0] && !checkNames(entries, shape, place, error))
            return false;
    }
    if (shape.rule && !shape.rule(value, place, error))
        return false;
    // An area's rule over the whole object (one of its members against another area's).
    for (size_t p = 0; p < shape.partCount; ++p) {
        if (shape.parts[p]->rule && !shape.parts[p]->rule(value, place, error))
            return false;
    }
    if (shape.ranged && (shape.forms & (kFormNumber | kFormBoolean)) && !inRange(value, shape.range)) {
        *error = place.named() + " " + value.dump() + " is not within " + rangeText(shape.range);
        return false;
    }
    return true;
}

} // namespace sim
