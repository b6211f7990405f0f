// perfmode=0|1 [maxflushlines=n] [numiostoorder=n | maxpdlatencyms=n] of /cx
// set: the performance mode and the two tuning bytes of that mode, staged in
// the controller properties.
#include <string>

#include "base/ParseResults.h"
#include "commands/controller/StCtPrCp.h"
#include "firmware/records/HxCtrlInfo.h"
#include "firmware/records/HxRecordBits.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"

namespace {
// The OEM whose order value is a drive latency in units of 25 ms; elsewhere
// it is a number of I/Os in units of 10.
const uint32_t kLatencyOem = 2;
} // namespace

StCtPrCp::Step StCtPrCp::setPerfMode(SetRun& run) {
    DebugScope scope("StCtPrCp::setPerfMode");
    run.label = "Perf Mode";
    if (!hxrec::flag(run.info, hxinfo::adapterOperations2_supportPerfTuning)) {
        addFailure(run, -1, "FW does not support Perf Tuning");
        return Step::kNext;
    }
    uint8_t mode = run.number8;
    if (run.text == "PERFMODE") {
        mode = static_cast<uint8_t>(hxrec::field(run.info, hxinfo::perfMode));
    } else if (hxrec::flag(run.info, hxinfo::adapterOperations5_leastLatencyMode)) {
        addFailure(run, -1, "FW does not support setting Perf Mode");
    } else if (run.number != 0 && run.number != 1) {
        addFailure(run, -1, "Valid range for Performance tuning parameter is from 0 to 1");
        return Step::kNext;
    } else {
        int32_t status = static_cast<int32_t>(run.adapter->setPerfMode(mode));
        if (status != 0) {
            addFailure(run, status, getfwerrordescription(status));
            return Step::kNext;
        }
        run.status = 0;
        addSuccess(run, std::to_string(mode));
    }

    // The mode's tuning bytes as the controller has them: a value the command
    // does not give is written back as it was.
    uint8_t flushLines = 0, order = 0;
    int32_t status = static_cast<int32_t>(run.adapter->getPerfTunerValue(mode, &flushLines, &order));
    if (status != 0) {
        run.label = "Perf Mode values";
        addFailure(run, status, getfwerrordescription(status));
        return Step::kNext;
    }
    bool latencyOem = run.oem == kLatencyOem;
    KeyValue* lines = run.options->get(TOKEN_MAXFLUSHLINES, 0);
    KeyValue* ios = run.options->get(TOKEN_NUMIOSTOORDER, 0);
    KeyValue* latency = run.options->get(TOKEN_MAXPDLATENCYMS, 0);
    if (lines) {
        run.label = "Max Flush Lines";
        flushLines = static_cast<uint8_t>(lines->getIntValue());
    }
    if (ios && latencyOem) {
        run.label = "Number Order IOs";
        addFailure(run, -1, "numOrderIOs is an Invalid option");
        return Step::kNext;
    }
    if (latency && !latencyOem) {
        run.label = "Number Order IOs";
        addFailure(run, -1, "maxPDLatency is an Invalid option");
        return Step::kNext;
    }
    KeyValue* orderOption = latencyOem ? latency : ios;
    // A typed value is its low byte, staged in the record's unit.
    uint8_t typed = orderOption ? static_cast<uint8_t>(orderOption->getIntValue()) : 0;
    if (orderOption)
        order = static_cast<uint8_t>(typed / (latencyOem ? 25 : 10));
    if (run.failed)
        return Step::kNext;
    status = static_cast<int32_t>(run.adapter->setPerfTunerValue(mode, flushLines, order));
    run.status = status;
    if (status != 0) {
        run.label = "Perf Mode values";
        addFailure(run, status, getfwerrordescription(status));
        return Step::kNext;
    }
    if (lines) {
        run.label = "Max Flush Lines";
        addSuccess(run, std::to_string(flushLines));
    }
    if (orderOption) {
        run.label = latencyOem ? "Max PD I/O Latency(ms)" : "Number of Order IOs";
        addSuccess(run, std::to_string(typed));
    }
    return Step::kNext;
}
