#include <cstdio>
#include <string>

#include "output/Writers.h"

namespace json {

namespace {

bool isSkippedInJson(const std::string& name) {
    return name == kLegacyMessage || name == "Begin Table" || name == "End Table";
}

// The length of the well-formed UTF-8 sequence that starts at text[at] (no
// overlong forms, no surrogates, nothing above U+10FFFF); 0 when none does.
size_t utf8Length(const std::string& text, size_t at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[at + i]);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

void appendCode(std::string& out, unsigned char c) {
    char code[8];
    snprintf(code, sizeof(code), "\\u%04X", c);
    out += code;
}

// The text as a JSON string body: the short escapes, \u00XX for the other
// control characters, well-formed UTF-8 unchanged. A byte that is not part of
// well-formed UTF-8 (a name the firmware holds as raw bytes) becomes \u00XX of
// its own value, so the document stays valid and the byte value can be read back.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        unsigned char c = static_cast<unsigned char>(text[at]);
        switch (c) {
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (c < 0x20) {
                appendCode(out, c);
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (size_t length = utf8Length(text, at)) {
                out.append(text, at, length);
                at += length - 1;
            } else {
                appendCode(out, c);
            }
        }
    }
    return out;
}

} // namespace

void JWriter::indent() {
    putcN('\t', depth);
}

void JWriter::writeElement(const Object& object) {
    if (object.Empty()) {
        puts("{}");
        return;
    }
    puts("{\n");
    ++depth;
    bool printed = false;
    for (Object::iterator it = object.Begin(); !it.isEnd(); it.next()) {
        const std::string& name = it->name;
        if (isSkippedInJson(name))
            continue;
        if (printed)
            puts(",\n");
        printed = true;
        indent();
        putc('"');
        std::string shown = name;
        if (!shown.empty() && shown[shown.size() - 1] == '&')
            shown.erase(shown.size() - 1);
        puts(escape(shown).c_str());
        puts("\" : ");
        writeElement(it->element);
    }
    if (printed)
        putc('\n');
    --depth;
    indent();
    putc('}');
}

void JWriter::writeElement(const Array& array) {
    if (array.Empty()) {
        puts("[]");
        return;
    }
    puts("[\n");
    ++depth;
    size_t index = 0;
    const size_t count = array.Size();
    for (Array::iterator it = array.Begin(); !it.isEnd(); it.next()) {
        indent();
        writeElement(*it);
        if (++index < count)
            putc(',');
        putc('\n');
    }
    --depth;
    indent();
    putc(']');
}

void JWriter::writeElement(const TrivialType_T<std::string>& string) {
    putc('"');
    puts(escape(string.Value()).c_str());
    putc('"');
}

void JWriter::writeElement(const TrivialType_T<long>& number) {
    if (number.Value() < 0)
        printf("%d", 255);
    else
        printf("%ld", number.Value());
}

void JWriter::writeElement(const TrivialType_T<unsigned long long>& number) {
    printf("%lld", static_cast<long long>(number.Value()));
}

void JWriter::writeElement(const TrivialType_T<bool>& boolean) {
    puts(boolean.Value() ? "true" : "false");
}

void JWriter::writeElement(const Null&) {
    puts("null");
}

} // namespace json
