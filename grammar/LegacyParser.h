// The legacy-syntax parsers: after the legacy grammar has accepted a line, a
// parser made for the line's first token turns the token list into parsed
// objects, one per addressed adapter. Only the version query survives.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "base/CBFunctor.h"
#include "base/ParseResults.h"

class Parser {
public:
    // A handler gets the token list and the position of its token; 0 lets the walk
    // go on, anything else stops it.
    typedef CBFunctor2wRet<ArrayList<Token*>*, uint16_t, int> Handler;
    enum { kMaxHandlers = 40 };

    explicit Parser(uint16_t ownCode);
    virtual ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) = 0;
    virtual ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // Adds an entry (ignored once the table is full).
    void addHandler(uint16_t code, const Handler& handler);
    // The last added handler for the code, else the default handler.
    Handler findHandler(uint16_t code) const;
    // Calls the handler of every token not yet consumed, in list order, until one
    // gives a non-zero result (returned); 0 after the last token.
    int processTokens(ArrayList<Token*>* tokens);

    uint16_t getOwnCode() const { return ownCode; }
    ArrayList<unsigned char>* getAdapters() const { return adapters; }

protected:
    int ownTokenHandler(ArrayList<Token*>* tokens, uint16_t position);
    int adapterHandler(ArrayList<Token*>* tokens, uint16_t position);
    int allAdaptersHandler(ArrayList<Token*>* tokens, uint16_t position);
    int unexpectedParameterHandler(ArrayList<Token*>* tokens, uint16_t position);

    struct HandlerEntry {
        uint16_t code;
        Handler handler;
    };

    uint8_t handlerCount;
    HandlerEntry handlers[kMaxHandlers];
    ArrayList<unsigned char>* adapters; // controller numbers the command names
    uint16_t ownCode;
    Handler defaultHandler;
};

// The version query: -v, optionally with adapters or an argument word.
class AppVersionParser : public Parser {
public:
    explicit AppVersionParser(uint16_t code);
    ~AppVersionParser() override;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    const std::string& getArgument() const { return argument; }

    static Parser* createInstance(uint16_t code);
    // The codes it is registered under: 1, 137, 158, 167, 195.
    static ArrayList<unsigned short>* getIds();

private:
    int versionHandler(ArrayList<Token*>* tokens, uint16_t position);

    std::string argument;
};

class AppVersionParsedObject : public ParsedObject {
public:
    AppVersionParsedObject(uint16_t token, const std::string& argumentText, uint8_t controller);
    ~AppVersionParsedObject() override;
    ParsedObject* create() override { return nullptr; }
    const std::string& getArgument() const { return argument; }

private:
    std::string argument;
};

// Creators of legacy parsers by token code (codes below 255).
class ParserFactory {
public:
    typedef CBFunctor1wRet<uint16_t, Parser*> Creator;
    enum { kMaxCodes = 255 };

    static ParserFactory* getInstance();
    void registerCreator(uint16_t code, const Creator& creator);
    // A new parser for the code, or null when none is registered.
    Parser* create(uint16_t code);

private:
    ParserFactory();
    Creator creators[kMaxCodes];
};

// Registers a parser class's creator under each code of its id list.
template <class T> class ParserFactoryRegistration {
public:
    ParserFactoryRegistration() {
        ParserFactory* factory = ParserFactory::getInstance();
        ArrayList<unsigned short>* ids = T::getIds();
        if (!ids)
            return;
        for (uint16_t i = 0; i < ids->getCount(); ++i)
            factory->registerCreator(ids->get(i),
                                     makeFunctor((ParserFactory::Creator*)0, &T::createInstance));
        delete ids;
    }
    virtual ~ParserFactoryRegistration() {}
};

// Registers the legacy parsers on the first call of the process.
void registerLegacyParsers();
