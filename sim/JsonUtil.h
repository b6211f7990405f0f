// JSON helpers of the simulator: the world keeps the order of its members, and
// numbers may be written as JSON numbers or as "0x..." text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {

using Json = nlohmann::ordered_json;

// The deepest nesting of objects and arrays a world may have (the top-level
// object is level 1). Copying and writing a value recurse once per level:
// this bound keeps them far inside the stack of every build, the sanitizer's
// larger frames included. Far above any world the simulator writes.
const size_t kMaxJsonDepth = 512;

// Parses a JSON text into an order-keeping value. Each object's members are
// collected first and then moved into place at their final count, so no
// member is ever copied while the text is read. A later duplicate member
// replaces an earlier one. Throws std::runtime_error with the parser's
// message on bad text, and with the text's depth for one nested deeper than
// kMaxJsonDepth.
Json parseJson(const std::string& text);
// The same for a reader that needs only some members of the top-level
// object: the others are checked as the whole text is, but not built. A
// text that is not an object comes back as it is.
Json parseJsonMembers(const std::string& text, const std::vector<std::string>& members);
// The same for a reader that needs every member but these: they keep their
// place, as null.
Json parseJsonWithout(const std::string& text, const std::vector<std::string>& members);

// Number text: decimal digits ("040" is forty), or "0x" or "0X" and hex
// digits, whole, within 64 bits; no blank, sign or exponent. out may be null.
bool numberText(const std::string& text, uint64_t* out);
// Whether toNumber reads the value as a number: a JSON number, a boolean, or
// number text.
bool readsAsNumber(const Json& value);
// The value as an unsigned number, fallback for what readsAsNumber refuses.
uint64_t toNumber(const Json& value, uint64_t fallback = 0);
// An object's member by name, null when it has none (or is no object).
const Json* findMember(const Json& object, const char* key);
// An object's member that is a list, or an empty list when it has none (or
// the member is no list).
const Json& listMember(const Json& object, const char* key);
// A member as a number, fallback when the member is missing or not a number.
uint64_t number(const Json& object, const char* key, uint64_t fallback = 0);
std::string text(const Json& object, const char* key, const std::string& fallback = "");
// A member as a flag, read as toNumber reads it: 0 is false (a fraction is
// truncated toward zero first), any other number true; fallback when the
// member is missing or no 64 bits hold it. The world's check refuses a flag
// that is present but not such a number (sim/WorldShape.h, kFlagRange), so
// every flag a world holds reads as its own value.
bool boolean(const Json& object, const char* key, bool fallback = false);
// A text the firmware was handed as bytes (a drive or volume name). Well-formed
// UTF-8 is kept under key as it is. Other bytes would make the world unwritable:
// key then holds a readable stand-in (U+FFFD for each bad byte) and key + "Bytes"
// the bytes themselves in hex, which rawText gives back.
void setRawText(Json& object, const char* key, const std::string& bytes);
std::string rawText(const Json& object, const char* key, const std::string& fallback = "");
bool isNumberLike(const Json& value);
// A whole number from 0 to max: a non-negative JSON integer, or a decimal or
// "0x" hexadecimal text with nothing else in it. False for anything else
// (negative, fractional, boolean, wider than max, not a number).
bool wholeNumber(const Json& value, uint64_t max, uint64_t* out = nullptr);
// Hexadecimal bytes, blanks, colons and dashes ignored ("12 00 00 00 24 00").
std::vector<uint8_t> hexBytes(const std::string& text);
std::string toHex(const uint8_t* data, size_t size);
std::string hex32(uint32_t value);
// The text with each byte that is not part of well-formed UTF-8 written as
// "\xNN" (an overlong or surrogate form, a stray continuation byte, a
// sequence cut short): a reason that quotes bad bytes can then be printed and
// journaled as JSON.
std::string readableBytes(const std::string& text);

} // namespace sim
