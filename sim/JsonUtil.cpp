/*
 * Turns JSON values into plain numbers, flags, lists and byte strings, and bytes back into text.
 * Lookups by name go through findMember, and number and boolean then hand what it found to
 * toNumber. Number text, wherever it is met, is decided by numberText, so one grammar holds for
 * all readers. setRawText and rawText form a pair: the hex that toHex writes under the second key
 * is what hexBytes reads back.
 */
#include "sim/JsonUtil.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace sim {

bool numberText(const std::string& text, uint64_t* out) {
    size_t at = 0;
    unsigned base = 10;
    // A bare "0x" is too short for the prefix, so it is read as decimal and refused at the x.
    // "0x1F" gives 1 * 16 + 15 = 31.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        at = 2;
        base = 16;
    }
    // Only empty text gets here, since the prefix needs a third character.
    if (at == text.size())
        return false;
    uint64_t n = 0;
    for (; at < text.size(); ++at) {
        unsigned char c = static_cast<unsigned char>(text[at]);
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Tested before multiplying, as the product itself would wrap. With n =
        // 1844674407370955161 a last digit of 5 still fits, and 6 is refused.
        if (n > (~0ull - digit) / base)
            return false; // past 64 bits
        n = n * base + digit;
    }
    if (out)
        *out = n;
    return true;
}

// Differs from readsAsNumber in fractions: 1.5 is refused here and accepted there.
bool isNumberLike(const Json& value) {
    if (value.is_number_unsigned() || value.is_number_integer() || value.is_boolean())
        return true;
    return value.is_string() && numberText(value.get_ref<const std::string&>(), nullptr);
}

bool wholeNumber(const Json& value, uint64_t max, uint64_t* out) {
    uint64_t n = 0;
    // Must come before the signed test: is_number_integer is true for unsigned values too, and one
    // above the int64_t range would then look negative.
    if (value.is_number_unsigned()) {
        n = value.get<uint64_t>();
    } else if (value.is_number_integer()) {
        if (value.get<int64_t>() < 0)
            return false;
        n = static_cast<uint64_t>(value.get<int64_t>());
    } else if (value.is_string()) {
        if (!numberText(value.get_ref<const std::string&>(), &n))
            return false;
    } else {
        return false;
    }
    if (n > max)
        return false;
    if (out)
        *out = n;
    return true;
}

bool readsAsNumber(const Json& value) {
    if (value.is_number() || value.is_boolean())
        return true;
    return value.is_string() && numberText(value.get_ref<const std::string&>(), nullptr);
}

uint64_t toNumber(const Json& value, uint64_t fallback) {
    switch (value.type()) {
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case Json::value_t::number_unsigned:
        return value.get<uint64_t>();
    case Json::value_t::number_integer:
        // A negative number wraps to its two's complement pattern: -1 becomes
        // 18446744073709551615.
        return static_cast<uint64_t>(value.get<int64_t>());
    case Json::value_t::number_float: {
        // Truncated toward zero; a value no 64 bits hold (which the world's
        // check refuses) is the fallback, never a cast the language leaves undefined.
        double n = value.get<double>();
        // -0.5 truncates to 0 and so belongs here. NaN fails both range tests and ends at the
        // fallback.
        if (n > -1.0 && n < 18446744073709551616.0)
            return static_cast<uint64_t>(n);
        // Cast through int64_t so that -1.5 gives the same pattern as the integer -1.
        if (n <= -1.0 && n >= -9223372036854775808.0)
            return static_cast<uint64_t>(static_cast<int64_t>(n));
        return fallback;
    }
    case Json::value_t::string: {
        uint64_t n = 0;
        return numberText(value.get_ref<const std::string&>(), &n) ? n : fallback;
    }
    default:
        return fallback;
    }
}

// The pointer leads into object, whose members sit in a vector: adding or erasing a member can
// make it dangle.
const Json* findMember(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    // The members in order, the key's length known once: no string is made or measured per member.
    size_t length = std::strlen(key);
    for (const auto& member : object.get_ref<const Json::object_t&>()) {
        if (member.first.size() == length && std::memcmp(member.first.data(), key, length) == 0)
            return &member.second;
    }
    return nullptr;
}

const Json& listMember(const Json& object, const char* key) {
    // Static, so the reference returned for a missing list stays valid after the call.
    static const Json none = Json::array();
    const Json* found = findMember(object, key);
    return found && found->is_array() ? *found : none;
}

uint64_t number(const Json& object, const char* key, uint64_t fallback) {
    const Json* value = findMember(object, key);
    return value ? toNumber(*value, fallback) : fallback;
}

std::string text(const Json& object, const char* key, const std::string& fallback) {
    const Json* value = findMember(object, key);
    return value && value->is_string() ? value->get_ref<const std::string&>() : fallback;
}

void setRawText(Json& object, const char* key, const std::string& bytes) {
    const std::string bytesKey = std::string(key) + "Bytes";
    // Drops hex left by an earlier call, which rawText would prefer to the new text. The erase
    // throws unless object is already a JSON object.
    object.erase(bytesKey);
    Json value = bytes;
    try {
        value.dump(); // the library's own check of the UTF-8
    } catch (const Json::type_error&) {
        // The dump is quoted and escaped JSON text, so parsing it gives the plain string back.
        object[key] = Json::parse(value.dump(-1, ' ', false, Json::error_handler_t::replace));
        object[bytesKey] = toHex(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return;
    }
    object[key] = value;
}

std::string rawText(const Json& object, const char* key, const std::string& fallback) {
    const std::string bytesKey = std::string(key) + "Bytes";
    auto it = object.is_object() ? object.find(bytesKey) : object.end();
    if (it != object.end() && it->is_string()) {
        std::vector<uint8_t> bytes = hexBytes(it->get<std::string>());
        return std::string(bytes.begin(), bytes.end());
    }
    return text(object, key, fallback);
}

bool boolean(const Json& object, const char* key, bool fallback) {
    const Json* value = findMember(object, key);
    // The fallback travels as 1 or 0, so an unreadable value comes out as the fallback too.
    return value ? toNumber(*value, fallback ? 1 : 0) != 0 : fallback;
}

std::vector<uint8_t> hexBytes(const std::string& text) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == '-' || c == '\n' || c == '\t')
            continue;
        // Any other character ends the reading and the bytes so far are kept: "12 3z" gives one
        // byte, 0x12, as the unpaired 3 is dropped.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            break;
        int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    return out;
}

std::string toHex(const uint8_t* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    // Filled with blanks first, so the loop writes only digits. Two bytes take 5 characters, and
    // the zero case keeps 3 * size - 1 from wrapping.
    std::string out(size ? 3 * size - 1 : 0, ' ');
    for (size_t i = 0; i < size; ++i) {
        out[3 * i] = digits[data[i] >> 4];
        out[3 * i + 1] = digits[data[i] & 0xF];
    }
    return out;
}

std::string hex32(uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    char piece[10] = {'0', 'x'};
    for (int i = 0; i < 8; ++i)
        piece[2 + i] = digits[(value >> (28 - 4 * i)) & 0xF];
    // The array has no closing NUL, so its size must be passed.
    return std::string(piece, sizeof(piece));
}

namespace {

// The length of the well-formed UTF-8 sequence at text[at], 0 when there is none.
size_t utf8Sequence(const std::string& text, size_t at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // shorter forms are overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0; // a continuation byte, an overlong lead (C0, C1) or F5..FF
    }
    // The length test comes first, so the byte after the lead is read only when it exists.
    if (text.size() - at < length || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

std::string readableBytes(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t length = utf8Sequence(text, at);
        if (length) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        // Steps over one byte only, so good text right after a broken sequence survives: E2 82 41
        // becomes "\xe2\x82A".
        unsigned char bad = static_cast<unsigned char>(text[at++]);
        out += "\\x";
        out += digits[bad >> 4];
        out += digits[bad & 0xF];
    }
    return out;
}

} // namespace sim
