// What the scanner and the parsers make of a command line: tokens, and one parsed
// command per addressed controller with its options.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "base/LinkedList.h"

class TokenValue {
public:
    virtual void unused() {}
    virtual std::string toString() const = 0;
    virtual ~TokenValue() {}
};

class TokenValueInt : public TokenValue {
public:
    explicit TokenValueInt(int v) : value(v) {}
    std::string toString() const override;
    int getValue() const { return value; }

private:
    int value;
};

class TokenValueStr : public TokenValue {
public:
    explicit TokenValueStr(const std::string& v) : value(v) {}
    std::string toString() const override { return value; }
    const std::string& getValue() const { return value; }

private:
    std::string value;
};

class Token {
public:
    Token(uint16_t tokenCode, TokenValue* tokenValue) : code(tokenCode), value(tokenValue), consumed(0) {}
    virtual ~Token() { delete value; }
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    uint16_t getCode() const { return code; }
    TokenValue* getValue() const { return value; }
    uint8_t isConsumed() const { return consumed; }
    void setConsumed(uint8_t flag) { consumed = flag; }

private:
    uint16_t code;
    TokenValue* value;
    uint8_t consumed;
};

// One option of a command: a token code as key and the text given for it.
class KeyValue {
public:
    KeyValue(uint16_t key, const std::string& text) : keyId(key), value(text) {}
    KeyValue(const KeyValue& other) = default;
    KeyValue& operator=(const KeyValue& other) = default;
    virtual ~KeyValue() {}

    uint16_t getKeyId() const { return keyId; }
    std::string getValue() const { return value; }
    const char* getValueCStr() const { return value.c_str(); }
    // Decimal conversion like atoi (leading blanks, a sign, digits up to the first
    // other character, 0 without digits), saturating at the int range.
    int getIntValue() const;
    // The same as a signed 64-bit number, saturating at its range.
    int64_t getLongValue() const;
    // The value text itself, for callers that rewrite it in place.
    std::string& getValueRef() { return value; }

private:
    uint16_t keyId;
    std::string value;
};

typedef LinkedList<KeyValue*> KeyValueList;

class ParsedObject {
public:
    ParsedObject(uint16_t token, uint8_t controller) : tokenId(token), ctrlId(controller), newSyntax(0) {}
    virtual ParsedObject* create() = 0;
    virtual ~ParsedObject() = 0;

    uint16_t getTokenId() const { return tokenId; }
    uint8_t getControllerId() const { return ctrlId; }
    void setControllerId(uint8_t controller) { ctrlId = controller; }
    uint8_t isNewSyntax() const { return newSyntax; }

protected:
    uint16_t tokenId; // the command token; 0xFFFF when none was set
    uint8_t ctrlId;   // 0..250 one controller, 252 all, 255 none
    uint8_t newSyntax;
};

class CmdObject : public ParsedObject {
public:
    CmdObject();
    // The copy for one controller: the same options (shared KeyValue objects) in a
    // list of its own; the page length is not carried over.
    CmdObject(const CmdObject& source, uint8_t controller);
    CmdObject(const CmdObject&) = delete;
    CmdObject& operator=(const CmdObject&) = delete;
    ~CmdObject() override;

    ParsedObject* create() override { return new CmdObject(); }

    uint32_t getObjectType() const { return objectType; }
    uint16_t getSubTokenId() const { return subTokenId; }
    uint32_t getOutputMode() const { return outputMode; }
    uint32_t getPageLength() const { return pageLength; }
    KeyValueList* getKeyValueList() const { return options; }

    void setTokenId(uint16_t token) { tokenId = token; }
    void setSubTokenId(uint16_t subToken) { subTokenId = subToken; }
    void setObjectType(uint32_t type) { objectType = type; }
    void setOutputMode(uint32_t mode) { outputMode = mode; }
    void setPageLength(uint32_t length) { pageLength = length; }
    void setNewSyntax(int flag) { newSyntax = flag ? 1 : 0; }

private:
    uint32_t objectType;
    uint16_t subTokenId;
    KeyValueList* options;
    uint32_t outputMode; // 2 text, 1 JSON
    uint32_t pageLength; // 0: no paging
};

// Count, get and find by token code over a command's options, in list order.
class KeyValueView {
public:
    explicit KeyValueView(KeyValueList* list) : options(list) {}
    ~KeyValueView() {}
    int size() const;
    int count(uint16_t key) const;
    KeyValue* get(uint16_t key, uint32_t n) const;
    KeyValue* at(uint32_t index) const;
    // The n-th value of the key as a number, or missing when there is none.
    int intValue(uint16_t key, uint32_t n, int missing = -1) const;

private:
    KeyValueList* options;
};

// Deletes every token of the list and the list.
void deleteTokenList(ArrayList<Token*>* tokens);
