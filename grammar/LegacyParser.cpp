#include "grammar/LegacyParser.h"

#include "grammar/TokenCodes.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

namespace {

Token* tokenAt(ArrayList<Token*>* tokens, uint32_t position) {
    return (tokens && position < tokens->getCount()) ? tokens->get(static_cast<uint16_t>(position)) : nullptr;
}

std::string tokenText(const Token* token) {
    return token->getValue() ? token->getValue()->toString() : std::string();
}

int tokenNumber(const Token* token) {
    const TokenValueInt* number = dynamic_cast<const TokenValueInt*>(token->getValue());
    return number ? number->getValue() : 0;
}

uint8_t gLegacyParsersUnregistered = 1;

} // namespace

Parser::Parser(uint16_t code) : handlerCount(0), adapters(new ArrayList<unsigned char>(4)), ownCode(code) {
    defaultHandler = makeFunctor((Handler*)0, *this, &Parser::unexpectedParameterHandler);
    addHandler(code, makeFunctor((Handler*)0, *this, &Parser::ownTokenHandler));
    addHandler(legacy::TOKEN_ADAPTER, makeFunctor((Handler*)0, *this, &Parser::adapterHandler));
    addHandler(legacy::TOKEN_ALL_ADAPTER, makeFunctor((Handler*)0, *this, &Parser::allAdaptersHandler));
}

Parser::~Parser() {
    delete adapters;
}

void Parser::addHandler(uint16_t code, const Handler& handler) {
    if (handlerCount >= kMaxHandlers)
        return;
    handlers[handlerCount].code = code;
    handlers[handlerCount].handler = handler;
    ++handlerCount;
}

Parser::Handler Parser::findHandler(uint16_t code) const {
    for (int i = handlerCount - 1; i >= 0; --i) {
        if (handlers[i].code == code)
            return handlers[i].handler;
    }
    return defaultHandler;
}

int Parser::processTokens(ArrayList<Token*>* tokens) {
    DebugScope scope("Parser::processTokens");
    if (!tokens)
        return 0;
    for (uint16_t position = 0; position < tokens->getCount(); ++position) {
        Token* token = tokens->get(position);
        if (!token || token->isConsumed())
            continue;
        int result = findHandler(token->getCode())(tokens, position);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

int Parser::ownTokenHandler(ArrayList<Token*>* tokens, uint16_t position) {
    Token* token = tokenAt(tokens, position);
    if (!token || token->getCode() != ownCode)
        return -1;
    token->setConsumed(1);
    return 0;
}

int Parser::adapterHandler(ArrayList<Token*>* tokens, uint16_t position) {
    Token* token = tokenAt(tokens, position);
    if (!token || token->getCode() != legacy::TOKEN_ADAPTER)
        return -1;
    token->setConsumed(1);
    for (uint32_t next = position + 1u; Token* number = tokenAt(tokens, next); ++next) {
        if (number->getCode() != TOKEN_NUMBER)
            break;
        int value = tokenNumber(number);
        if (value < 0 || value > 250) {
            CtMessage::print(1, "Invalid Adapter number.\n");
            return -1;
        }
        adapters->append(static_cast<unsigned char>(value), true);
        number->setConsumed(1);
    }
    return 0;
}

int Parser::allAdaptersHandler(ArrayList<Token*>* tokens, uint16_t position) {
    Token* token = tokenAt(tokens, position);
    if (!token || token->getCode() != legacy::TOKEN_ALL_ADAPTER)
        return -1;
    adapters->add(252);
    token->setConsumed(1);
    return 0;
}

int Parser::unexpectedParameterHandler(ArrayList<Token*>* tokens, uint16_t position) {
    Token* token = tokenAt(tokens, position);
    if (!token)
        return 0;
    if (token->getCode() == TOKEN_NUMBER)
        CtMessage::print(0x20002, tokenNumber(token));
    else
        CtMessage::print(0x20003, tokenText(token).c_str());
    return 0;
}

AppVersionParser::AppVersionParser(uint16_t code) : Parser(code) {
    static const uint16_t kVersionCodes[] = {legacy::TOKEN_APPVERSION, TOKEN_HELP, TOKEN_HELP_SHT,
                                             TOKEN_Q_MARK};
    for (uint16_t versionCode : kVersionCodes)
        addHandler(versionCode, makeFunctor((Handler*)0, *this, &AppVersionParser::versionHandler));
}

AppVersionParser::~AppVersionParser() {}

Parser* AppVersionParser::createInstance(uint16_t code) {
    return new AppVersionParser(code);
}

ArrayList<unsigned short>* AppVersionParser::getIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (!ids)
        return nullptr;
    ids->add(legacy::TOKEN_APPVERSION);
    ids->add(TOKEN_HELP);
    ids->add(TOKEN_HELP_SHT);
    ids->add(TOKEN_Q_MARK);
    ids->add(legacy::TOKEN_LEGACY);
    return ids;
}

int AppVersionParser::versionHandler(ArrayList<Token*>* tokens, uint16_t position) {
    Token* token = tokenAt(tokens, position);
    if (!token)
        return -1;
    uint16_t code = token->getCode();
    if (code != legacy::TOKEN_APPVERSION && code != TOKEN_HELP && code != TOKEN_HELP_SHT &&
        code != TOKEN_Q_MARK)
        return -1;
    token->setConsumed(1);
    uint32_t next = position + 1u;
    Token* following = tokenAt(tokens, next);
    if (!following)
        return -1;
    while (following && following->getCode() == legacy::TOKEN_LEGACY) {
        following->setConsumed(1);
        following = tokenAt(tokens, ++next);
    }
    if (!following)
        return 0;
    if (following->getCode() == legacy::TOKEN_ADAPTER) {
        following->setConsumed(0);
        return 0;
    }
    if (following->getCode() == TOKEN_ALPHANUM_CONSTANT) {
        argument = tokenText(following);
        following->setConsumed(1);
        return 0;
    }
    return -1;
}

ArrayList<ParsedObject*>* AppVersionParser::parse(ArrayList<Token*>* tokens) {
    DebugScope scope("AppVersionParser::parse");
    processTokens(tokens);
    ArrayList<ParsedObject*>* objects = new ArrayList<ParsedObject*>(4);
    if (!objects)
        return nullptr;
    if (adapters->getCount() == 0) {
        ParsedObject* object = new AppVersionParsedObject(ownCode, argument, 255);
        if (object)
            objects->add(object);
    } else {
        for (uint16_t i = 0; i < adapters->getCount(); ++i) {
            ParsedObject* object = new AppVersionParsedObject(ownCode, argument, adapters->get(i));
            if (object)
                objects->add(object);
        }
    }
    return objects;
}

AppVersionParsedObject::AppVersionParsedObject(uint16_t token, const std::string& argumentText,
                                               uint8_t controller)
    : ParsedObject(token, controller), argument(argumentText) {}

AppVersionParsedObject::~AppVersionParsedObject() {}

ParserFactory::ParserFactory() {}

ParserFactory* ParserFactory::getInstance() {
    static ParserFactory factory;
    return &factory;
}

void ParserFactory::registerCreator(uint16_t code, const Creator& creator) {
    if (code >= kMaxCodes) {
        CtMessage::print(0x20004, static_cast<int>(code), static_cast<int>(kMaxCodes));
        return;
    }
    creators[code] = creator;
}

Parser* ParserFactory::create(uint16_t code) {
    if (code >= kMaxCodes || creators[code] == Creator())
        return nullptr;
    return creators[code](code);
}

void registerLegacyParsers() {
    if (!gLegacyParsersUnregistered)
        return;
    gLegacyParsersUnregistered = 0;
    ParserFactoryRegistration<AppVersionParser> registration;
}
