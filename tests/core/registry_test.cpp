#include <gtest/gtest.h>

#include <string>

#include "base/ParseResults.h"
#include "dispatch/CommandProcessor.h"
#include "dispatch/CpController.h"
#include "dispatch/CpRegistry.h"

namespace {

// Processors that remember which made them.
template <int Tag> struct FakeCp : CommandProcessor {
    int process(CommandContext&) override { return Tag; }
};

CommandProcessor* decline(uint16_t) {
    return nullptr;
}

template <class T, Serves S> ProcessorCreator creatorOf() {
    return makeFunctor((ProcessorCreator*)0, &createProcessor<T, S>);
}

int tagOf(CommandProcessor* p) {
    CmdObject cmd;
    CommandContext context(nullptr, cmd);
    int tag = p ? p->process(context) : -1;
    delete p;
    return tag;
}

struct TypedWrapper : CpController {
    explicit TypedWrapper(int t) : CpController(nullptr, nullptr), type(t) {}
    int getType() override { return type; }
    int type;
};

TEST(CpSubRegistry, FirstAcceptingCreatorWinsByControllerType) {
    CpSubRegistry* sub = CpSubRegistry::getInstance();
    EXPECT_TRUE(sub->isEmpty(200));
    for (uint16_t code : {200, 201}) {
        sub->registerCreator(code, makeFunctor((ProcessorCreator*)0, &decline));
        sub->registerCreator(code, creatorOf<FakeCp<1>, Serves::Raid>());
        sub->registerCreator(code, creatorOf<FakeCp<2>, Serves::Hba>());
    }
    EXPECT_FALSE(sub->isEmpty(200));
    EXPECT_FALSE(sub->isEmpty(201));

    CmdObject cmd;
    cmd.setSubTokenId(201);
    TypedWrapper raidCtrl(7), hbaCtrl(15), noCtrl(0);
    EXPECT_EQ(tagOf(sub->createProcessor(&raidCtrl, &cmd)), 1);
    EXPECT_EQ(tagOf(sub->createProcessor(&hbaCtrl, &cmd)), 2);
    EXPECT_EQ(sub->createProcessor(&noCtrl, &cmd), nullptr);
    cmd.setSubTokenId(84); // a sub-token nobody serves
    EXPECT_EQ(sub->createProcessor(&raidCtrl, &cmd), nullptr);
}

TEST(CpSubRegistry, BoundsPrintTheirMessages) {
    CpSubRegistry* sub = CpSubRegistry::getInstance();
    ProcessorCreator creator = creatorOf<FakeCp<3>, Serves::Raid>();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 5; ++i)
        sub->registerCreator(230, creator);
    sub->registerCreator(255, creator);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Count 4 exceeded for token id 230\nTokenID 255 exceeded MAX_FIRST_OPTION_TOKENS\n");
    EXPECT_TRUE(sub->isEmpty(255));
}

TEST(CpRegistry, VerbCreatorsAreAskedWithTypeZero) {
    CpRegistry* reg = CpRegistry::getInstance();
    ProcessorCreator forRaid = creatorOf<FakeCp<4>, Serves::Raid>();
    ProcessorCreator forNone = creatorOf<FakeCp<5>, Serves::NoController>();
    reg->registerCreator(210, forRaid);
    reg->registerCreator(210, forNone);
    CmdObject cmd;
    cmd.setTokenId(210);
    TypedWrapper raidCtrl(7);
    EXPECT_EQ(tagOf(reg->createProcessor(&raidCtrl, &cmd)), 5);
    cmd.setTokenId(211);
    EXPECT_EQ(reg->createProcessor(&raidCtrl, &cmd), nullptr);

    testing::internal::CaptureStdout();
    for (int i = 0; i < 21; ++i)
        reg->registerCreator(220, forNone);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Count 20 exceeded for token id 220\n");
}

} // namespace
