// What the processor tests of host bus adapters share: an IT adapter whose
// library is a fake entry, the reply state of one command, options and a run.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "dispatch/CommandProcessor.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/PellixItDp.h"

namespace hbatest {

class Fixture : public ::testing::Test {
protected:
    Fixture(uint32_t ctrlId, uint8_t number) : id(ctrlId, 2, 0, 0, kAdapterGood, number), number(number) {}
    // A new command on the adapter, its library answered by entry.
    void begin(uint32_t (*entry)(QV_LIB_CMD_PARAM*)) {
        gHxOnly = 0;
        PellixItDp::resetForTest(entry, nullptr);
        id.setType(kLibTypeIt);
        setOutputMode(1);
        getOutputSink().totalReplies = 0;
        getOutputSink().remainingReplies = 0;
        getReplyContainers().detailedStatus->Clear();
        getReplyContainers().responseObject->Clear();
        gReplyPrinted = 0;
        gShowDetailedStatus = 0;
        gCtrlIndex = number;
        gNoController = 0;
    }
    void TearDown() override {
        PellixItDp::resetForTest(nullptr, nullptr);
        setOutputMode(2);
        gCtrlIndex = 0;
    }
    void option(uint16_t key, const std::string& value) {
        values.emplace_back(new KeyValue(key, value));
        cmd.getKeyValueList()->pushBack(values.back().get());
    }
    int run(CommandProcessor& processor) {
        testing::internal::CaptureStdout();
        CommandContext context(&wrapper, cmd);
        int result = processor.process(context);
        printed = testing::internal::GetCapturedStdout();
        return result;
    }

    QvItCtrlId id;
    uint8_t number;
    QvItController hba{&id};
    ITCpController wrapper{&hba, nullptr};
    CmdObject cmd;
    std::vector<std::unique_ptr<KeyValue>> values;
    std::string printed;
};

} // namespace hbatest
