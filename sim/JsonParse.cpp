// The world's JSON parser: a fast path for the plain JSON world files hold,
// and the library's own parser for everything else. Both build each object's
// members first and move them into place at their final count: the
// order-keeping object is a vector, and its growth would copy every member,
// key and value, each time it reallocates.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "sim/JsonUtil.h"

namespace sim {

namespace {

// The general path, as events of the library's own parser.
// A frame per open object or array holds its members until the closing
// bracket, when they are moved into a container of exactly their count.
class Builder {
public:
    using Sax = nlohmann::json_sax<Json>;
    Json result;

    bool null() { return value(Json(nullptr)); }
    bool boolean(bool v) { return value(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return value(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return value(Json(v)); }
    bool string(Json::string_t& v) { return value(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return value(Json(Json::binary_t(std::move(v)))); }
    bool start_object(std::size_t) { return open(true); }
    bool key(Json::string_t& k) {
        frames.back().pendingKey = std::move(k);
        return true;
    }
    bool end_object() {
        Frame frame = std::move(frames.back());
        frames.pop_back();
        Json object(Json::value_t::object);
        Json::object_t& members = object.get_ref<Json::object_t&>();
        members.reserve(frame.members.size());
        for (auto& member : frame.members) {
            auto placed = members.emplace(std::move(member.first), std::move(member.second));
            if (!placed.second)
                placed.first->second = std::move(member.second);
        }
        return value(std::move(object));
    }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() {
        Frame frame = std::move(frames.back());
        frames.pop_back();
        Json array(Json::value_t::array);
        Json::array_t& elements = array.get_ref<Json::array_t&>();
        elements.reserve(frame.elements.size());
        for (Json& element : frame.elements)
            elements.push_back(std::move(element));
        return value(std::move(array));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

    std::string error;
    bool tooDeep = false; // stopped at a level deeper than kMaxJsonDepth

private:
    struct Frame {
        explicit Frame(bool isObject) : isObject(isObject) {}
        bool isObject;
        std::string pendingKey;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> elements;
    };

    bool open(bool isObject) {
        if (frames.size() >= kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        frames.emplace_back(isObject);
        return true;
    }

    bool value(Json&& v) {
        if (frames.empty())
            result = std::move(v);
        else if (frames.back().isObject)
            frames.back().members.emplace_back(std::move(frames.back().pendingKey), std::move(v));
        else
            frames.back().elements.push_back(std::move(v));
        return true;
    }

    std::vector<Frame> frames;
};

// The deepest nesting of the text's brackets outside its strings.
size_t nestingOf(const std::string& text) {
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// The fast path for what world files hold: objects, arrays, ASCII strings
// (escapes included), whole numbers, true, false and null, nested at most
// kMaxDepth deep. Anything else (a fraction or exponent, a byte above 0x7F, a
// syntax error, deeper nesting) makes it give up, and the general parser above
// reads the text instead, with its exact rules and messages.
class FastParser {
public:
    // names: members of the top-level object; keepNamed: build only those
    // (the others are read and checked but not built), else build all but
    // those, which stay in their place as null. No names: build everything.
    FastParser(const char* begin, const char* end, const std::vector<std::string>* names = nullptr,
               bool keepNamed = true)
        : p(begin), end(end), keep(names), keepNamed(keepNamed) {}

    bool parseDocument(Json* out) {
        skipBlanks();
        if (!parseValue(out, 0))
            return false;
        skipBlanks();
        return p == end;
    }

private:
    enum { kMaxDepth = 256 };
    static_assert(kMaxDepth <= kMaxJsonDepth, "the fast path reads nothing the general one refuses");

    void skipBlanks() {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }

    bool literal(const char* word, size_t length) {
        if (static_cast<size_t>(end - p) < length || std::memcmp(p, word, length) != 0)
            return false;
        p += length;
        return true;
    }

    bool kept(const std::string& key) const {
        for (const std::string& name : *keep) {
            if (name == key)
                return true;
        }
        return false;
    }

    // A null out reads the value without building it.
    bool parseValue(Json* out, int depth) {
        if (p == end)
            return false;
        switch (*p) {
        case '{':
            return parseObject(out, depth + 1);
        case '[':
            return parseArray(out, depth + 1);
        case '"': {
            if (!out)
                return parseString(nullptr);
            std::string text;
            if (!parseString(&text))
                return false;
            *out = Json(std::move(text));
            return true;
        }
        case 't':
            if (out)
                *out = Json(true);
            return literal("true", 4);
        case 'f':
            if (out)
                *out = Json(false);
            return literal("false", 5);
        case 'n':
            if (out)
                *out = Json(nullptr);
            return literal("null", 4);
        default:
            return parseNumber(out);
        }
    }

    bool parseObject(Json* out, int depth) {
        if (depth > kMaxDepth)
            return false;
        ++p; // {
        std::vector<std::pair<std::string, Json>> members;
        skipBlanks();
        if (p < end && *p == '}') {
            ++p;
        } else {
            for (;;) {
                skipBlanks();
                std::string key;
                if (p == end || *p != '"' || !parseString(out ? &key : nullptr))
                    return false;
                skipBlanks();
                if (p == end || *p != ':')
                    return false;
                ++p;
                skipBlanks();
                Json* value = nullptr;
                bool build = !keep || depth != 1 || kept(key) == keepNamed;
                if (out && (build || !keepNamed)) {
                    members.emplace_back(std::move(key), Json());
                    value = build ? &members.back().second : nullptr;
                }
                if (!parseValue(value, depth))
                    return false;
                skipBlanks();
                if (p < end && *p == ',') {
                    ++p;
                    continue;
                }
                if (p < end && *p == '}') {
                    ++p;
                    break;
                }
                return false;
            }
        }
        if (!out)
            return true;
        *out = Json(Json::value_t::object);
        Json::object_t& object = out->get_ref<Json::object_t&>();
        object.reserve(members.size());
        for (auto& member : members) {
            auto placed = object.emplace(std::move(member.first), std::move(member.second));
            if (!placed.second)
                placed.first->second = std::move(member.second);
        }
        return true;
    }

    bool parseArray(Json* out, int depth) {
        if (depth > kMaxDepth)
            return false;
        ++p; // [
        std::vector<Json> elements;
        skipBlanks();
        if (p < end && *p == ']') {
            ++p;
        } else {
            for (;;) {
                skipBlanks();
                if (out)
                    elements.emplace_back();
                if (!parseValue(out ? &elements.back() : nullptr, depth))
                    return false;
                skipBlanks();
                if (p < end && *p == ',') {
                    ++p;
                    continue;
                }
                if (p < end && *p == ']') {
                    ++p;
                    break;
                }
                return false;
            }
        }
        if (!out)
            return true;
        *out = Json(Json::value_t::array);
        out->get_ref<Json::array_t&>() = std::move(elements);
        return true;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool parseString(std::string* text) {
        ++p; // "
        for (;;) {
            const char* run = p;
            while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20 &&
                   static_cast<unsigned char>(*p) < 0x80)
                ++p;
            if (text)
                text->append(run, static_cast<size_t>(p - run));
            if (p == end)
                return false;
            if (*p == '"') {
                ++p;
                return true;
            }
            if (*p != '\\')
                return false; // a control byte or a byte above 0x7F: the general parser decides
            if (end - p < 2)
                return false;
            char escape = p[1];
            p += 2;
            char decoded;
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                decoded = escape;
                break;
            case 'b':
                decoded = '\b';
                break;
            case 'f':
                decoded = '\f';
                break;
            case 'n':
                decoded = '\n';
                break;
            case 'r':
                decoded = '\r';
                break;
            case 't':
                decoded = '\t';
                break;
            case 'u': {
                if (end - p < 4)
                    return false;
                int code = 0;
                for (int i = 0; i < 4; ++i) {
                    int digit = hexDigit(p[i]);
                    if (digit < 0)
                        return false;
                    code = code << 4 | digit;
                }
                if (code >= 0x80)
                    return false; // beyond ASCII: the general parser writes UTF-8
                p += 4;
                decoded = static_cast<char>(code);
                break;
            }
            default:
                return false;
            }
            if (text)
                text->push_back(decoded);
        }
    }

    bool parseNumber(Json* out) {
        bool negative = p < end && *p == '-';
        const char* digits = negative ? p + 1 : p;
        const char* q = digits;
        while (q < end && *q >= '0' && *q <= '9')
            ++q;
        size_t count = static_cast<size_t>(q - digits);
        if (count == 0 || (count > 1 && *digits == '0') || count > 19)
            return false; // no digits, a leading zero or possibly too wide: the general parser decides
        if (q < end && (*q == '.' || *q == 'e' || *q == 'E'))
            return false;
        uint64_t value = 0;
        for (const char* d = digits; d < q; ++d)
            value = value * 10 + static_cast<uint64_t>(*d - '0');
        if (negative) {
            if (value > static_cast<uint64_t>(INT64_MAX))
                return false;
            if (out)
                *out = Json(static_cast<Json::number_integer_t>(-static_cast<int64_t>(value)));
        } else if (out) {
            *out = Json(static_cast<Json::number_unsigned_t>(value));
        }
        p = q;
        return true;
    }

    const char* p;
    const char* end;
    const std::vector<std::string>* keep;
    bool keepNamed;
};

} // namespace

Json parseJson(const std::string& text) {
    Json result;
    FastParser fast(text.data(), text.data() + text.size());
    if (fast.parseDocument(&result))
        return result;
    // The library's parser takes a NUL for the end of the text and would
    // ignore whatever follows it; JSON allows none anywhere.
    size_t nul = text.find('\0');
    if (nul != std::string::npos)
        throw std::runtime_error("a NUL byte at offset " + std::to_string(nul) +
                                 ", which JSON does not allow");
    Builder builder;
    if (!Json::sax_parse(text, &builder)) {
        if (builder.tooDeep)
            throw std::runtime_error("nested " + std::to_string(nestingOf(text)) +
                                     " levels deep, deeper than a world may be (at most " +
                                     std::to_string(kMaxJsonDepth) + " levels)");
        throw std::runtime_error(builder.error);
    }
    return std::move(builder.result);
}

Json parseJsonMembers(const std::string& text, const std::vector<std::string>& members) {
    Json result;
    FastParser fast(text.data(), text.data() + text.size(), &members);
    if (fast.parseDocument(&result))
        return result;
    result = parseJson(text);
    if (result.is_object()) {
        Json kept = Json::object();
        for (const std::string& name : members) {
            auto it = result.find(name);
            if (it != result.end())
                kept[name] = std::move(*it);
        }
        result = std::move(kept);
    }
    return result;
}

Json parseJsonWithout(const std::string& text, const std::vector<std::string>& members) {
    Json result;
    FastParser fast(text.data(), text.data() + text.size(), &members, false);
    if (fast.parseDocument(&result))
        return result;
    result = parseJson(text);
    if (result.is_object()) {
        for (const std::string& name : members) {
            auto it = result.find(name);
            if (it != result.end())
                *it = Json();
        }
    }
    return result;
}

} // namespace sim
