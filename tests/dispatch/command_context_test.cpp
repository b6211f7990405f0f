// The context the root processor builds for a command: what it takes from the
// controller's wrapper, and the adapter it answers after the manager's
// snapshot was replaced.
#include <gtest/gtest.h>

#include "base/ParseResults.h"
#include "dispatch/CommandProcessor.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "grammar/TokenCodes.h"
#include "model/RaidManager.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"
#include "tests/model/ModelFakes.h"
#include "transport/ControllerId.h"

using namespace modeltest;

namespace {

class CommandContextTest : public ::testing::Test {
protected:
    void TearDown() override { RaidManager::releaseAll(); }
};

TEST_F(CommandContextTest, ARaidControllerGivesItsNumberManagerAndOptions) {
    World world(3);
    CpController wrapper(&world.controller, nullptr);
    CmdObject command;
    KeyValue slot(TOKEN_OBJ_SLOT, "4");
    command.getKeyValueList()->pushBack(&slot);
    CommandContext context(&wrapper, command);

    EXPECT_EQ(context.wrapper, &wrapper);
    EXPECT_EQ(context.controller, &world.controller);
    EXPECT_EQ(&context.command, &command);
    EXPECT_EQ(context.options.intValue(TOKEN_OBJ_SLOT, 0), 4);
    EXPECT_EQ(context.ctrlIndex, 3);
    EXPECT_FALSE(context.noController);
    EXPECT_EQ(context.manager, world.manager());
    EXPECT_FALSE(context.hba.valid);
}

TEST_F(CommandContextTest, TheAdapterIsTheManagersCurrentOneAfterARefresh) {
    World world;
    CpController wrapper(&world.controller, nullptr);
    CmdObject command;
    CommandContext context(&wrapper, command);
    ASSERT_EQ(world.manager()->refresh(), 0);
    Adapter* before = context.adapter();
    ASSERT_NE(before, nullptr);
    // A refresh replaces the manager's snapshot and its adapter: the context
    // keeps none of them.
    ASSERT_EQ(world.manager()->refresh(), 0);
    Adapter* current = nullptr;
    ASSERT_EQ(world.manager()->getAdapter(&current), 0);
    EXPECT_EQ(context.adapter(), current);

    world.createAdapterStatus = 7;
    world.manager()->refresh();
    Adapter* none = reinterpret_cast<Adapter*>(1);
    EXPECT_EQ(context.getAdapter(&none), 7);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(context.adapter(), nullptr);
}

// The one step of a processor that needs the adapter: the adapter, or the
// failure replied with the command's own text and the status asked for.
TEST_F(CommandContextTest, AFailedAdapterLookUpRepliesTheCommandsText) {
    World world;
    CpController wrapper(&world.controller, nullptr);
    CmdObject command;
    CommandContext context(&wrapper, command);
    JqCliRootCp processor;
    ASSERT_EQ(world.manager()->refresh(), 0);
    int replied = 5;
    testing::internal::CaptureStdout();
    EXPECT_EQ(context.adapterOrReply(processor, "Failed to reach it", &replied), context.adapter());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(context.adapter(), nullptr);
    EXPECT_EQ(replied, 5) << "a success replies nothing";

    world.createAdapterStatus = 7;
    world.manager()->refresh();
    const struct {
        CommandContext::FailStatus status;
        int replied;
    } cases[] = {{CommandContext::FailStatus::kMinusOne, -1}, {CommandContext::FailStatus::kLookUp, 7}};
    setOutputMode(1);
    for (const auto& c : cases) {
        getOutputSink().totalReplies = 0;
        getOutputSink().remainingReplies = 0;
        gReplyPrinted = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(context.adapterOrReply(processor, "Failed to reach it", &replied, c.status), nullptr);
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(replied, c.replied);
        EXPECT_NE(printed.find("\"Status\" : \"Failure\""), std::string::npos) << printed;
        EXPECT_NE(printed.find("\"Description\" : \"Failed to reach it\""), std::string::npos) << printed;
    }
    setOutputMode(2);
    gReplyPrinted = 0;
}

TEST_F(CommandContextTest, AnAdapterOfAnHbaLibraryGivesItsHandle) {
    World world(1);
    world.controller.getControllerId()->setType(kLibTypeIr3);
    CpController wrapper(&world.controller, nullptr);
    CmdObject command;
    CommandContext context(&wrapper, command);
    EXPECT_TRUE(context.hba.valid);
    EXPECT_EQ(context.hba.libType, kLibTypeIr3);
    EXPECT_EQ(context.hba.libCtrlId, 1u);
    EXPECT_EQ(context.ctrlIndex, 1);
}

TEST_F(CommandContextTest, NoControllerGivesNoManagerAndNoAdapter) {
    CmdObject command;
    for (CpController* wrapper : {static_cast<CpController*>(nullptr), new CpController(nullptr, nullptr)}) {
        CommandContext context(wrapper, command);
        EXPECT_TRUE(context.noController);
        EXPECT_EQ(context.ctrlIndex, 0);
        EXPECT_EQ(context.controller, nullptr);
        EXPECT_EQ(context.manager, nullptr);
        EXPECT_FALSE(context.hba.valid);
        Adapter* adapter = nullptr;
        EXPECT_EQ(context.getAdapter(&adapter), -1);
        EXPECT_EQ(context.adapter(), nullptr);
        delete wrapper;
    }
}

} // namespace
