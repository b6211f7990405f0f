// The drive-loop skeleton against an in-memory controller: the order of its
// steps, the rows a step leaves, how a step ends the loop or the command, and
// the one reply with the rows in it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/DriveLoopCp.h"
#include "grammar/TokenCodes.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"
#include "tests/model/ModelFakes.h"
#include "tests/support/StatusRows.h"

using namespace modeltest;

namespace {

// A processor whose steps are given by the test and which logs each step.
class ScriptedCp : public DriveLoopCp {
public:
    std::vector<std::string> steps;
    bool controllerAllows = true;
    std::function<DriveStep(ScriptedCp&, Drive&)> onDrive;

    void setRefusedStatus(int status) { refusedStatus = status; }
    using DriveLoopCp::endCommand;
    using DriveLoopCp::finishDrive;
    using DriveLoopCp::refuse;

protected:
    bool checkController(CommandContext&, int* status) override {
        steps.push_back("check");
        if (!controllerAllows)
            *status = 7;
        return controllerAllows;
    }
    bool beforeDrives(CommandContext&, int*) override {
        steps.push_back("before " + std::to_string(drives->getCount()));
        return true;
    }
    DriveStep workOnDrive(CommandContext&, Drive& drive) override {
        steps.push_back(drive.name);
        return onDrive(*this, drive);
    }
};

class DriveLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        setOutputMode(1);
        getOutputSink().totalReplies = 0;
        getOutputSink().remainingReplies = 0;
        for (uint8_t slot = 1; slot <= 3; ++slot) {
            PdState s;
            s.deviceId = static_cast<uint16_t>(10 + slot);
            s.enclId = 252;
            s.slot = slot;
            world.unconfigured.push_back(world.drive(s));
        }
        world.manager()->refresh();
        option(TOKEN_OBJ_ENCLOSURE, "252");
    }
    void TearDown() override {
        gRaidManager = nullptr;
        RaidManager::releaseAll();
        setOutputMode(2);
    }
    void option(uint16_t key, const std::string& value) {
        values.emplace_back(new KeyValue(key, value));
        cmd.getKeyValueList()->pushBack(values.back().get());
    }
    int run() {
        cp.beginCommand(&wrapper);
        testing::internal::CaptureStdout();
        CommandContext context(&wrapper, cmd);
        int status = cp.process(context);
        printed = testing::internal::GetCapturedStdout();
        return status;
    }
    // "drive status code message" of each row of the detailed status, after the reply.
    std::vector<std::string> rows() { return support::statusRows(*getReplyContainers().detailedStatus); }
    int replies() const {
        int n = 0;
        for (size_t at = printed.find("\"Command Status\""); at != std::string::npos;
             at = printed.find("\"Command Status\"", at + 1))
            ++n;
        return n;
    }

    World world;
    CpController wrapper{&world.controller, nullptr};
    ScriptedCp cp;
    CmdObject cmd;
    std::vector<std::unique_ptr<KeyValue>> values;
    std::string printed;
};

TEST_F(DriveLoopTest, StepsRunInOrderAndEachDriveEndsWithItsRow) {
    option(TOKEN_OBJ_SLOT, "1");
    option(TOKEN_OBJ_SLOT, "2");
    option(TOKEN_OBJ_SLOT, "3");
    cp.onDrive = [](ScriptedCp& self, DriveLoopCp::Drive& drive) {
        if (drive.slot == 1)
            return self.finishDrive(drive, 0);
        if (drive.slot == 2)
            return self.refuse(drive, "Operation not allowed.");
        return self.finishDrive(drive, 12); // a firmware status: its text, its low byte
    };
    EXPECT_EQ(run(), 12);
    EXPECT_EQ(cp.steps,
              (std::vector<std::string>{"check", "before 3", "/c0/e252/s1", "/c0/e252/s2", "/c0/e252/s3"}));
    // The rows stay in the shared status after the reply was written from them.
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c0/e252/s1 Success 0 -",
                                                "/c0/e252/s2 Failure -1 Operation not allowed.",
                                                "/c0/e252/s3 Failure 12 device does not exist"}));
    EXPECT_EQ(replies(), 1);
    EXPECT_NE(printed.find("\"Status\" : \"Failure\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"ErrMsg\" : \"device does not exist\""), std::string::npos) << printed;
}

TEST_F(DriveLoopTest, EndingStepsStopTheLoopOrTheCommand) {
    option(TOKEN_OBJ_SLOT, "704"); // sall
    struct Case {
        const char* name;
        bool controllerAllows;
        bool endCommand; // else the first drive is the last
        int status;
        std::vector<std::string> steps;
        const char* description;
    };
    const Case cases[] = {
        {"controller refuses", false, false, 7, {"check"}, nullptr},
        {"first drive ends the command",
         true,
         true,
         -1,
         {"check", "before 3", "/c0/e252/s1"},
         "Invalid Drive Count"},
        {"first drive is the last", true, false, 0, {"check", "before 3", "/c0/e252/s1"}, "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cp.steps.clear();
        cp.controllerAllows = c.controllerAllows;
        const bool end = c.endCommand;
        cp.onDrive = [end](ScriptedCp& self, DriveLoopCp::Drive&) {
            return end ? self.endCommand("Invalid Drive Count") : DriveLoopCp::kLastDrive;
        };
        EXPECT_EQ(run(), c.status);
        EXPECT_EQ(cp.steps, c.steps);
        if (!c.description) {
            EXPECT_EQ(replies(), 0) << printed; // the step that refused replies itself
            continue;
        }
        EXPECT_EQ(replies(), 1) << printed;
        EXPECT_NE(printed.find(std::string("\"Description\" : \"") + c.description + "\""), std::string::npos)
            << printed;
    }
}

TEST_F(DriveLoopTest, ADriveNotFoundFailsTheReplyWithTheRefusedStatus) {
    option(TOKEN_OBJ_SLOT, "1");
    option(TOKEN_OBJ_SLOT, "9");
    cp.onDrive = [](ScriptedCp& self, DriveLoopCp::Drive& drive) { return self.finishDrive(drive, 0); };
    EXPECT_EQ(run(), 0xFF);
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c0/e252/s9 Failure -1 Drive not found",
                                                "/c0/e252/s1 Success 0 -"}));
    cp.setRefusedStatus(-1);
    EXPECT_EQ(run(), -1);
}

TEST_F(DriveLoopTest, NoControllerRepliesWithoutAnyStep) {
    CpController none{nullptr, nullptr};
    cp.onDrive = [](ScriptedCp& self, DriveLoopCp::Drive& drive) { return self.finishDrive(drive, 0); };
    cp.beginCommand(&none);
    testing::internal::CaptureStdout();
    CommandContext context(&none, cmd);
    EXPECT_EQ(cp.process(context), -1);
    printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(cp.steps.empty());
    EXPECT_NE(printed.find("\"Description\" : \"Memory Allocation Failed\""), std::string::npos) << printed;
}

} // namespace
