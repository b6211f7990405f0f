#include <cstdio>
#include <string>

#include "output/Writers.h"

namespace json {

namespace {

bool isSkippedInJson(const std::string& name) {
    return name == kLegacyMessage || name == "Begin Table" || name == "End Table";
}

// The text as a JSON string body: the short escapes, \u00XX for the other
// control characters, every other byte unchanged.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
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
                char code[8];
                snprintf(code, sizeof(code), "\\u%04X", c);
                out += code;
            } else {
                out += static_cast<char>(c);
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
