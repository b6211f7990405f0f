#include "sim/JsonUtil.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace sim {

namespace {

// Builds the value bottom-up: a frame per open object or array holds its
// members until the closing bracket, when they are moved into a container of
// exactly their count (the order-keeping object is a vector whose growth would
// copy every member, key and value, each time it reallocates).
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
    bool start_object(std::size_t) {
        frames.emplace_back(true);
        return true;
    }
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
    bool start_array(std::size_t) {
        frames.emplace_back(false);
        return true;
    }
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

private:
    struct Frame {
        explicit Frame(bool isObject) : isObject(isObject) {}
        bool isObject;
        std::string pendingKey;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> elements;
    };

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

} // namespace

Json parseJson(const std::string& text) {
    Builder builder;
    if (!Json::sax_parse(text, &builder))
        throw std::runtime_error(builder.error);
    return std::move(builder.result);
}

bool isNumberLike(const Json& value) {
    if (value.is_number_unsigned() || value.is_number_integer() || value.is_boolean())
        return true;
    if (!value.is_string())
        return false;
    const std::string& s = value.get_ref<const std::string&>();
    if (s.empty())
        return false;
    char* end = nullptr;
    std::strtoull(s.c_str(), &end, 0);
    return end && *end == '\0';
}

bool wholeNumber(const Json& value, uint64_t max, uint64_t* out) {
    uint64_t n = 0;
    if (value.is_number_unsigned()) {
        n = value.get<uint64_t>();
    } else if (value.is_number_integer()) {
        if (value.get<int64_t>() < 0)
            return false;
        n = static_cast<uint64_t>(value.get<int64_t>());
    } else if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // strtoull takes a sign and leading blanks; neither belongs in a number here.
        if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0])))
            return false;
        char* end = nullptr;
        errno = 0;
        n = std::strtoull(s.c_str(), &end, 0);
        if (errno == ERANGE || !end || *end != '\0')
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

uint64_t toNumber(const Json& value, uint64_t fallback) {
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned())
        return value.get<uint64_t>();
    if (value.is_number_integer())
        return static_cast<uint64_t>(value.get<int64_t>());
    if (value.is_number_float())
        return static_cast<uint64_t>(value.get<double>());
    if (isNumberLike(value))
        return std::strtoull(value.get_ref<const std::string&>().c_str(), nullptr, 0);
    return fallback;
}

uint64_t number(const Json& object, const char* key, uint64_t fallback) {
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    return it == object.end() ? fallback : toNumber(*it, fallback);
}

std::string text(const Json& object, const char* key, const std::string& fallback) {
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool boolean(const Json& object, const char* key, bool fallback) {
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    return it == object.end() ? fallback : toNumber(*it, fallback ? 1 : 0) != 0;
}

std::vector<uint8_t> hexBytes(const std::string& text) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == '-' || c == '\n' || c == '\t')
            continue;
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
    std::string out;
    char piece[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(piece, sizeof(piece), i ? " %02x" : "%02x", data[i]);
        out += piece;
    }
    return out;
}

std::string hex32(uint32_t value) {
    char piece[16];
    std::snprintf(piece, sizeof(piece), "0x%08X", value);
    return piece;
}

} // namespace sim
