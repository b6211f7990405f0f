// The legacy-syntax parsers: the version query read from the token list.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "grammar/LegacyParser.h"
#include "grammar/TokenCodes.h"
#include "output/CtPrint.h"

namespace {

struct TokenSpec {
    unsigned code;
    std::string text; // a TOKEN_NUMBER's digits become its integer value
};

class LegacyParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        CtPrint::getInstance()->setMode(kCtPrintConsole);
        registerLegacyParsers();
    }
    void TearDown() override {
        freeTokens();
        freeObjects();
    }

    ArrayList<Token*>* tokens(std::initializer_list<TokenSpec> specs) {
        freeTokens();
        list = new ArrayList<Token*>(4);
        for (const TokenSpec& spec : specs) {
            TokenValue* value = spec.code == TOKEN_NUMBER
                                    ? static_cast<TokenValue*>(new TokenValueInt(std::stoi(spec.text)))
                                    : new TokenValueStr(spec.text);
            list->add(new Token(static_cast<uint16_t>(spec.code), value));
        }
        return list;
    }

    // Parses the tokens with the parser for the first token; "ctrl:argument" per object.
    std::string parse(std::initializer_list<TokenSpec> specs) {
        ArrayList<Token*>* input = tokens(specs);
        Parser* parser = ParserFactory::getInstance()->create(input->get(0)->getCode());
        if (!parser)
            return "(no parser)";
        freeObjects();
        objects = parser->parse(input);
        delete parser;
        std::string result;
        for (uint16_t i = 0; objects && i < objects->getCount(); ++i) {
            AppVersionParsedObject* object = static_cast<AppVersionParsedObject*>(objects->get(i));
            EXPECT_EQ(object->getTokenId(), input->get(0)->getCode());
            EXPECT_EQ(object->create(), nullptr);
            result +=
                (i ? " " : "") + std::to_string(object->getControllerId()) + ":" + object->getArgument();
        }
        return result;
    }

    void freeTokens() {
        if (!list)
            return;
        for (uint16_t i = 0; i < list->getCount(); ++i)
            delete list->get(i);
        delete list;
        list = nullptr;
    }
    void freeObjects() {
        if (!objects)
            return;
        for (uint16_t i = 0; i < objects->getCount(); ++i)
            delete objects->get(i);
        delete objects;
        objects = nullptr;
    }

    ArrayList<Token*>* list = nullptr;
    ArrayList<ParsedObject*>* objects = nullptr;
};

const TokenSpec kVersion{legacy::TOKEN_APPVERSION, "v"};
const TokenSpec kAdapter{legacy::TOKEN_ADAPTER, "a"};
const TokenSpec kAllAdapters{legacy::TOKEN_ALL_ADAPTER, "aALL"};
TokenSpec number(int n) {
    return {TOKEN_NUMBER, std::to_string(n)};
}

} // namespace

TEST_F(LegacyParserTest, VersionQueryObjects) {
    // Alone: one object for no controller.
    EXPECT_EQ(parse({kVersion}), "255:");
    EXPECT_EQ(parse({kVersion, kAdapter, number(0)}), "0:");
    EXPECT_EQ(parse({kVersion, kAdapter, number(2), number(0), number(2)}), "2: 0:");
    // The version handler stops the walk at the all-adapters token.
    EXPECT_EQ(parse({kVersion, kAllAdapters}), "255:");
    EXPECT_EQ(parse({kVersion, {TOKEN_ALPHANUM_CONSTANT, "ctrl"}}), "255:ctrl");
    EXPECT_EQ(parse({kVersion, {legacy::TOKEN_LEGACY, "legacy"}}), "255:");
    EXPECT_EQ(parse({kVersion, {legacy::TOKEN_LEGACY, "legacy"}, kAdapter, number(1)}), "1:");
}

TEST_F(LegacyParserTest, InvalidAdapterNumberStopsTheWalk) {
    testing::internal::CaptureStdout();
    std::string objects = parse({kVersion, kAdapter, number(0), number(251), number(3)});
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(objects, "0:");
    EXPECT_EQ(printed, "Invalid Adapter number.\n");
}

TEST_F(LegacyParserTest, UnexpectedParametersAreReportedAndSkipped) {
    testing::internal::CaptureStdout();
    std::string objects = parse({kVersion, kAdapter, number(4), {TOKEN_SHOW, "show"}, kAdapter, number(5)});
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(objects, "4: 5:");
    EXPECT_EQ(printed, "Unexpected parameter show given in the command line.\n");
}

TEST_F(LegacyParserTest, HandlerTableAndFactory) {
    ArrayList<unsigned short>* ids = AppVersionParser::getIds();
    ASSERT_EQ(ids->getCount(), 5);
    const unsigned expected[] = {1, 137, 158, 167, 195};
    for (uint16_t i = 0; i < 5; ++i)
        EXPECT_EQ(ids->get(i), expected[i]);
    delete ids;

    ParserFactory* factory = ParserFactory::getInstance();
    for (unsigned code : {1u, 137u, 158u, 167u, 195u}) {
        Parser* parser = factory->create(static_cast<uint16_t>(code));
        ASSERT_NE(parser, nullptr) << code;
        EXPECT_EQ(parser->getOwnCode(), code);
        delete parser;
    }
    EXPECT_EQ(factory->create(TOKEN_SHOW), nullptr);
    EXPECT_EQ(factory->create(255), nullptr);
    EXPECT_EQ(factory->create(0xFFFF), nullptr);

    // The version handler, added last, serves code 1: alone it stops the walk.
    AppVersionParser parser(legacy::TOKEN_APPVERSION);
    EXPECT_EQ(parser.processTokens(tokens({kVersion})), -1);
    EXPECT_EQ(parser.processTokens(tokens({kVersion, kAdapter, number(7)})), 0);
    EXPECT_EQ(parser.getAdapters()->getCount(), 1);

    testing::internal::CaptureStdout();
    factory->registerCreator(300, makeFunctor((ParserFactory::Creator*)0, &AppVersionParser::createInstance));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid tokenId 300 - max allowed is 255\n");
}
