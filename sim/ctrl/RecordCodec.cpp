// The field-name codec of the small controller records.
#include "sim/ctrl/RecordCodec.h"

#include <cstring>

#include "sim/LittleEndian.h"

namespace sim {

// Converts between a JSON object and a fixed-size byte record, driven by the codec's field and bit
// tables. encode() starts from zeroes and writes the integers, then the named flags, then the
// "raw" bytes over both. decodeInto() reads the same tables back and runs encode() on its own
// result to find the bytes that the names miss, which it stores as "raw".
std::vector<uint8_t> RecordCodec::encode(const Json& object) const {
    std::vector<uint8_t> record(size, 0);
    if (!object.is_object())
        return record;
    ByteWriter out(record);
    for (size_t i = 0; i < fieldCount; ++i) {
        const CodecField& field = fields[i];
        uint64_t value = number(object, field.name);
        // A width other than 1, 2 or 4 is written as 8 bytes; decodeInto() reads it the same way.
        if (field.width == 1)
            out.u8(field.offset, value);
        else if (field.width == 2)
            out.u16(field.offset, value);
        else if (field.width == 4)
            out.u32(field.offset, value);
        else
            out.u64(field.offset, value);
    }
    if (object.contains("flags") && object["flags"].is_array()) {
        for (const Json& flag : object["flags"]) {
            // An element that is no string, or a name the table lacks, gives null and sets no bit.
            const CodecBit* named = flag.is_string() ? bit(flag.get_ref<const std::string&>()) : nullptr;
            if (named)
                out.bit(named->byte, named->bit, true);
        }
    }
    if (object.contains("raw") && object["raw"].is_array()) {
        for (const Json& raw : object["raw"])
            out.bytes(static_cast<size_t>(number(raw, "offset")), hexBytes(text(raw, "hex")));
    }
    return record;
}

void RecordCodec::decodeInto(const std::vector<uint8_t>& bytes, Json& object) const {
    if (!object.is_object())
        object = Json::object();
    ByteReader in(bytes.data(), bytes.size());
    for (size_t i = 0; i < fieldCount; ++i) {
        const CodecField& field = fields[i];
        uint64_t value = field.width == 1   ? in.u8(field.offset)
                         : field.width == 2 ? in.u16(field.offset)
                         : field.width == 4 ? in.u32(field.offset)
                                            : in.u64(field.offset);
        object[field.name] = value;
    }
    Json flags = Json::array();
    for (size_t i = 0; i < bitCount; ++i) {
        if ((in.u8(bits[i].byte) >> bits[i].bit) & 1)
            flags.push_back(bits[i].name);
    }
    object["flags"] = flags;
    // An older "raw" must go before encode() runs below, or its bytes would count as named and
    // drop out of the new list.
    object.erase("raw");
    // Whatever the names do not carry goes into "raw", a run of bytes at a time.
    std::vector<uint8_t> named = encode(object);
    Json raw = Json::array();
    // Compares up to the shorter length. If no name covers them, bytes 00 00 01 02 00 give one run
    // of two bytes at offset 2.
    for (size_t i = 0; i < bytes.size() && i < named.size();) {
        if (bytes[i] == named[i]) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < bytes.size() && i < named.size() && bytes[i] != named[i])
            ++i;
        raw.push_back(Json{{"offset", hex32(static_cast<uint32_t>(start))},
                           {"hex", toHex(bytes.data() + start, i - start)}});
    }
    if (!raw.empty())
        object["raw"] = raw;
}

const CodecBit* RecordCodec::bit(const std::string& name) const {
    for (size_t i = 0; i < bitCount; ++i) {
        if (name == bits[i].name)
            return &bits[i];
    }
    return nullptr;
}

} // namespace sim
