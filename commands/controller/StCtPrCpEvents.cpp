// The drive-failure event options: detection type, corrective action and error
// threshold arrive as companion options of pdfaileventoptions and share one
// byte of the properties record. They are set in that order, whatever their
// order on the command line; the loop passes the companions over.
#include <cstdio>
#include <string>

#include "base/ParseResults.h"
#include "commands/controller/StCtPrCp.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"

namespace {

struct EventOption {
    uint16_t key;
    const char* label;
    int max;
    ValueSetter set;
    const char* failureText;
    const char* rangeText;
};

const EventOption kEventOptions[] = {
    {TOKEN_DETECTION_TYPE, "Drive Detection Type", 3, &setByValue<uint8_t, &Adapter::setPDDgdDetectionType>,
     "setPDDgdDetectionType failed", "Valid range for Detection Physical drive is from 0 to 3"},
    {TOKEN_CORRECTIVE_ACTION, "Drive Corrective Action", 1,
     &setByValue<uint8_t, &Adapter::setPDDgdCorrectiveAction>, "setPDDgdCorrectiveAction failed",
     "Valid range for Drive corrective Action is from 0 to 1"},
    {TOKEN_ERROR_THRESOLD, "Drive Error Threshold", 3, &setByValue<uint8_t, &Adapter::setPDDgdErrorThreshold>,
     "setPDDgdErrorThreshold failed", "Valid range for Drive Error Threshold is from 0 to 3"},
};

const char kEventLabel[] = "Drive Failure Event Options";

} // namespace

StCtPrCp::Step StCtPrCp::setPdFailEventOptions(SetRun& run) {
    DebugScope scope("StCtPrCp::setPdFailEventOptions");
    run.label = kEventLabel;
    if (!hxrec::flag(run.info, hxinfo::pdOperations_supportDegradedMedia)) {
        addFailure(run, -1, "Controller does not support Drive Failure Event Options");
        return Step::kNext;
    }
    for (const EventOption& sub : kEventOptions) {
        KeyValue* option = run.options->count(sub.key) ? run.options->get(sub.key, 0) : nullptr;
        if (!option)
            continue;
        int64_t value = 0;
        if (!wholeNumber(option->getValue(), false, &value) || value < 0 || value > sub.max) {
            run.label = kEventLabel;
            addFailure(run, -1, sub.rangeText);
            continue;
        }
        run.label = sub.label;
        char text[32];
        snprintf(text, sizeof(text), "%d", static_cast<int>(value));
        report(run, static_cast<int32_t>(sub.set(run.adapter, static_cast<uint8_t>(value))), text,
               sub.failureText);
    }
    return Step::kNext;
}
