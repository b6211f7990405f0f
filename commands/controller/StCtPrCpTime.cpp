// time=yyyymmdd hh:mm:ss | systemtime of /cx set: the controller clock, set
// with a command of its own at once.
#include <ctime>
#include <string>

#include "base/ParseResults.h"
#include "commands/controller/StCtPrCp.h"
#include "commands/controller/StCtPrCpValues.h"
#include "firmware/records/HxCtrlTime.h"
#include "grammar/TokenCodes.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

StCtPrCp::Step StCtPrCp::setTime(SetRun& run) {
    DebugScope scope("StCtPrCp::setTime");
    run.label = "Time";
    HX_CTRL_TIME clock = {};
    if (run.text == "SYSTEMTIME") {
        run.label = "systemtime";
        time_t now = time(nullptr);
        struct tm local = {};
        localtime_r(&now, &local);
        ctrlset::clockFromLocalTime(local, &clock);
    } else {
        // The date, the hours, the minutes and the seconds arrive as four
        // options in a row; the loop goes on after them.
        int32_t parts[4] = {0, 0, 0, 0};
        uint32_t have = 0;
        for (; have < 4; ++have) {
            KeyValue* option = run.options->at(run.index + have);
            if (!option || option->getKeyId() != TOKEN_TIME)
                break;
            parts[have] = option->getIntValue();
        }
        run.index += have - 1;
        ctrlset::ClockCheck check =
            have == 4 ? ctrlset::clockFromParts(parts[0], parts[1], parts[2], parts[3], &clock)
                      : ctrlset::ClockCheck::kInvalid;
        if (check == ctrlset::ClockCheck::kYearBefore2000) {
            addFailure(run, -1, "Year should be greater than or equal to 2000");
            addFailure(run, -1, "CTRL_TIME_SET failed");
            return Step::kNext;
        }
        if (check != ctrlset::ClockCheck::kOk) {
            addFailure(run, -1, "Invalid Time");
            return Step::kNext;
        }
    }
    DcmdQmxDpParams params(HX_DCMD_CTRL_TIME_SET, 0, 0, 0, &clock, sizeof(clock));
    int32_t status = static_cast<int32_t>(run.controller->execute(&params));
    report(run, status, ctrlset::clockText(clock), "CTRL_TIME_SET failed");
    return Step::kNext;
}
