#include "base/ParseResults.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>

std::string TokenValueInt::toString() const {
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    return text;
}

int KeyValue::getIntValue() const {
    const char* p = value.c_str();
    while (isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');
    long long magnitude = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; isdigit(static_cast<unsigned char>(*p)); ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int64_t KeyValue::getLongValue() const {
    const char* p = value.c_str();
    while (isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? static_cast<uint64_t>(INT64_MAX) + 1 : static_cast<uint64_t>(INT64_MAX);
    for (; isdigit(static_cast<unsigned char>(*p)); ++p) {
        uint64_t digit = static_cast<uint64_t>(*p - '0');
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == limit ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

ParsedObject::~ParsedObject() {}

CmdObject::CmdObject()
    : ParsedObject(0xFFFF, 255), objectType(0), subTokenId(0), options(new KeyValueList()), outputMode(2),
      pageLength(0) {}

CmdObject::CmdObject(const CmdObject& source, uint8_t controller)
    : ParsedObject(source.tokenId, controller), objectType(source.objectType), subTokenId(source.subTokenId),
      options(new KeyValueList()), outputMode(source.outputMode), pageLength(0) {
    newSyntax = source.newSyntax;
    if (options && source.options) {
        for (KeyValueList::Iterator it = source.options->begin(); !it.isEnd(); it.next())
            options->pushBack(it.value());
    }
}

CmdObject::~CmdObject() {
    delete options;
}

int KeyValueView::size() const {
    return options ? static_cast<int>(options->size()) : 0;
}

int KeyValueView::count(uint16_t key) const {
    int n = 0;
    if (options) {
        for (KeyValueList::Iterator it = options->begin(); !it.isEnd(); it.next())
            if (it.value() && it.value()->getKeyId() == key)
                ++n;
    }
    return n;
}

KeyValue* KeyValueView::get(uint16_t key, uint32_t n) const {
    if (!options)
        return nullptr;
    for (KeyValueList::Iterator it = options->begin(); !it.isEnd(); it.next()) {
        if (it.value() && it.value()->getKeyId() == key) {
            if (n == 0)
                return it.value();
            --n;
        }
    }
    return nullptr;
}

KeyValue* KeyValueView::at(uint32_t index) const {
    if (!options)
        return nullptr;
    KeyValueList::Iterator it = options->begin();
    it.advance(index);
    return it.value();
}

int KeyValueView::intValue(uint16_t key, uint32_t n, int missing) const {
    KeyValue* kv = get(key, n);
    return kv ? kv->getIntValue() : missing;
}

void deleteTokenList(ArrayList<Token*>* tokens) {
    if (!tokens)
        return;
    for (uint16_t i = 0; i < tokens->getCount(); ++i)
        delete tokens->get(i);
    delete tokens;
}
