#include <gtest/gtest.h>

#include <cstdint>

#include <climits>

#include <string>
#include <vector>

#include "base/ParseResults.h"
#include "grammar/TokenCodes.h"
#include "grammar/Tokenizer.h"
#include "output/CtPrint.h"
#include "output/OutputMode.h"

namespace {

TEST(CmdObject, Defaults) {
    CmdObject cmd;
    EXPECT_EQ(cmd.getTokenId(), 0xFFFF);
    EXPECT_EQ(cmd.getControllerId(), 255);
    EXPECT_EQ(cmd.isNewSyntax(), 0);
    EXPECT_EQ(cmd.getObjectType(), 0u);
    EXPECT_EQ(cmd.getSubTokenId(), 0);
    EXPECT_EQ(cmd.getOutputMode(), 2u);
    EXPECT_EQ(cmd.getPageLength(), 0u);
    ASSERT_NE(cmd.getKeyValueList(), nullptr);
    EXPECT_TRUE(cmd.getKeyValueList()->isEmpty());
    ParsedObject* fresh = cmd.create();
    EXPECT_EQ(fresh->getTokenId(), 0xFFFF);
    delete fresh;
}

TEST(CmdObject, CopyPerControllerSharesOptions) {
    CmdObject source;
    source.setTokenId(134);
    source.setSubTokenId(12);
    source.setObjectType(1);
    source.setOutputMode(1);
    source.setPageLength(20);
    source.setNewSyntax(5);
    KeyValue a(700, "0"), b(701, "all");
    source.getKeyValueList()->pushBack(&a);
    source.getKeyValueList()->pushBack(&b);

    CmdObject copy(source, 3);
    EXPECT_EQ(copy.getControllerId(), 3);
    EXPECT_EQ(copy.getTokenId(), 134);
    EXPECT_EQ(copy.getSubTokenId(), 12);
    EXPECT_EQ(copy.getObjectType(), 1u);
    EXPECT_EQ(copy.getOutputMode(), 1u);
    EXPECT_EQ(copy.isNewSyntax(), 1);
    EXPECT_EQ(copy.getPageLength(), 0u); // not carried into copies
    EXPECT_NE(copy.getKeyValueList(), source.getKeyValueList());

    KeyValueView view(copy.getKeyValueList());
    ASSERT_EQ(view.size(), 2);
    EXPECT_EQ(view.at(0), &a);
    EXPECT_EQ(view.at(1), &b);
    *view.at(1) = KeyValue(701, "changed");
    EXPECT_EQ(KeyValueView(source.getKeyValueList()).get(701, 0)->getValue(), "changed");
    // Deleting a copy leaves the shared options alone.
    { CmdObject another(source, 4); }
    EXPECT_EQ(source.getKeyValueList()->size(), 2u);
}

TEST(KeyValueView, CountGetInListOrder) {
    CmdObject cmd;
    KeyValue o[] = {{10, "a"}, {11, "b"}, {10, "c"}, {10, "d"}};
    for (auto& kv : o)
        cmd.getKeyValueList()->pushBack(&kv);
    KeyValueView view(cmd.getKeyValueList());
    EXPECT_EQ(view.count(10), 3);
    EXPECT_EQ(view.count(12), 0);
    EXPECT_EQ(view.get(10, 0)->getValue(), "a");
    EXPECT_EQ(view.get(10, 2)->getValue(), "d");
    EXPECT_EQ(view.get(10, 3), nullptr); // n equal to the number of matches
    EXPECT_EQ(view.get(11, 0)->getValueCStr(), std::string("b"));
}

TEST(KeyValue, IntValueLikeAtoiButSaturating) {
    struct {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},
        {"42abc", 42},
        {"  -17", -17},
        {"+8", 8},
        {"x12", 0},
        {"704", 704},
        {"2147483647", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (auto& c : cases)
        EXPECT_EQ(KeyValue(1, c.text).getIntValue(), c.expected) << c.text;
}

TEST(KeyValue, LongValueConvertsSixtyFourBitSizesAndSaturates) {
    struct Case {
        const char* text;
        int64_t expected;
    };
    const Case cases[] = {
        {"4831838208", 4831838208LL},
        {"  204800xyz", 204800},
        {"REMAINING", 0},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
        {"99999999999999999999", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"-99999999999999999999", INT64_MIN},
    };
    for (auto& c : cases)
        EXPECT_EQ(KeyValue(1, c.text).getLongValue(), c.expected) << c.text;
}

TEST(Token, OwnsItsValue) {
    Token number(353, new TokenValueInt(-12));
    EXPECT_EQ(number.getCode(), 353);
    EXPECT_EQ(number.getValue()->toString(), "-12");
    EXPECT_EQ(number.isConsumed(), 0);
    number.setConsumed(1);
    EXPECT_EQ(number.isConsumed(), 1);
    Token word(134, new TokenValueStr("show"));
    EXPECT_EQ(static_cast<TokenValueStr*>(word.getValue())->getValue(), "show");
    Token bare(0, nullptr);
    EXPECT_EQ(bare.getValue(), nullptr);
}

TEST(OutputMode, ProcessWide) {
    EXPECT_EQ(getOutputMode(), 2);
    setOutputMode(1);
    EXPECT_EQ(getOutputMode(), 1);
    setOutputMode(2);
}

// The token list as "code:value" and the command's options as "key:value"; the
// options are freed (the command does not own them).
std::vector<std::string> tokenTexts(ArrayList<Token*>* tokens) {
    std::vector<std::string> out;
    for (uint16_t i = 0; tokens && i < tokens->getCount(); ++i) {
        const TokenValue* value = tokens->get(i)->getValue();
        out.push_back(std::to_string(tokens->get(i)->getCode()) + ":" + (value ? value->toString() : ""));
    }
    return out;
}

std::vector<std::string> takeOptions(CmdObject& command) {
    std::vector<std::string> out;
    KeyValueList* options = command.getKeyValueList();
    for (KeyValueList::Iterator it = options->begin(); !it.isEnd(); it.next()) {
        out.push_back(std::to_string((*it)->getKeyId()) + ":" + (*it)->getValueCStr());
        delete *it;
    }
    options->clear();
    return out;
}

TEST(Tokenizer, LineOfNeitherGrammarBecomesTheHelpLine) {
    CtPrint::getInstance()->setMode(kCtPrintConsole);
    const std::string controller0 = std::to_string(TOKEN_OBJ_CONTROLLER) + ":0";
    {
        // An accepted line: its own tokens and command, no fallback, nothing printed.
        CmdObject command;
        Tokenizer tokenizer;
        testing::internal::CaptureStdout();
        ArrayList<Token*>* tokens = tokenizer.tokenize("/ c 0 show ", &command);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_NE(tokens, nullptr);
        EXPECT_EQ(tokenizer.getTokenList(), tokens);
        EXPECT_EQ(tokenizer.hasUsedFallback(), 0);
        EXPECT_EQ(tokenTexts(tokens).back(), std::to_string(TOKEN_SHOW) + ":show");
        EXPECT_EQ(command.getTokenId(), TOKEN_SHOW);
        EXPECT_EQ(command.getSubTokenId(), TOKEN_CPID_CTRL_INFO);
        EXPECT_EQ(takeOptions(command), (std::vector<std::string>{controller0}));
    }
    {
        // A rejected line: its message, then the help line parsed into the same
        // command, whose options of the failed parse stay (the caller ignores them).
        CmdObject command;
        Tokenizer tokenizer;
        testing::internal::CaptureStdout();
        ArrayList<Token*>* tokens = tokenizer.tokenize("/ c 0 show foo ", &command);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "\nsyntax error, unexpected TOKEN_UNKNOWN, expecting $end\n\n");
        ASSERT_NE(tokens, nullptr);
        EXPECT_EQ(tokenizer.getTokenList(), tokens);
        EXPECT_EQ(tokenizer.hasUsedFallback(), 1);
        EXPECT_EQ(tokenTexts(tokens), (std::vector<std::string>{std::to_string(TOKEN_HELP_HELP) + ":pleh",
                                                                std::to_string(TOKEN_Q_MARK) + ":?"}));
        EXPECT_EQ(command.getTokenId(), TOKEN_HELP_JQCLI);
        EXPECT_EQ(command.getSubTokenId(), TOKEN_CPID_HELP);
        EXPECT_EQ(takeOptions(command),
                  (std::vector<std::string>{controller0, std::to_string(TOKEN_HELP_HELP) + ":754",
                                            std::to_string(TOKEN_HELP_TAG) + ":753"}));
    }
}

} // namespace
