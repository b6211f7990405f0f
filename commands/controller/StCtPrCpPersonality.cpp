// personality=raid|hba|jbod|ehba of /cx set: the controller's personality,
// set only to one the controller offers. The command ends with this option.
#include <cstdio>
#include <cstring>
#include <string>

#include "commands/controller/StCtPrCp.h"
#include "commands/controller/StCtPrCpValues.h"
#include "firmware/records/HxPersonalityInfo.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"

namespace {
const int32_t kRebootRequired = 116;
const int32_t kNotPossibleNow = 118;
} // namespace

StCtPrCp::Step StCtPrCp::setPersonality(SetRun& run) {
    DebugScope scope("StCtPrCp::setPersonality");
    run.label = "Set Personality";
    uint16_t code = ctrlset::personalityCode(run.text, run.oem);
    if (code == 0)
        return endCommand(run, -1, "Invalid input");
    uint8_t support = 0;
    run.adapter->getsupportPersonalityChange(&support);
    if (support != 1) {
        addFailure(run, -1, "Controller does not support setting personality");
        return Step::kNext;
    }
    HX_PERSONALITY_INFO list;
    std::memset(&list, 0, sizeof(list));
    int32_t status = static_cast<int32_t>(run.adapter->getPersonality(&list));
    int32_t entry =
        status == 0 ? ctrlset::offeredPersonality(reinterpret_cast<const uint8_t*>(&list), sizeof(list), code)
                    : -1;
    // Nothing is sent for a personality the controller does not offer.
    if (entry < 0)
        return endCommand(run, -1, "Invalid input");
    status = static_cast<int32_t>(run.adapter->setPersonality(list.changes[entry].personality));
    char text[160];
    if (status == 0) {
        addSuccess(run, run.text);
    } else if (status == kRebootRequired) {
        snprintf(text, sizeof(text), "%s (Reboot the system for the change to take effect.)",
                 run.text.c_str());
        addSuccess(run, text);
    } else if (status == kNotPossibleNow) {
        snprintf(text, sizeof(text), "%s (The requested operation is not possible at this time.)",
                 run.text.c_str());
        addFailure(run, status, text);
    } else {
        addFailure(run, status, getfwerrordescription(status));
    }
    return finishPersonality(run);
}

// The reply of the whole command; the properties record is not written. A
// failure of an option before this one stays the command's status.
StCtPrCp::Step StCtPrCp::finishPersonality(SetRun& run) {
    DebugScope scope("StCtPrCp::finishPersonality");
    int32_t status = run.failed ? run.lastFailure : 0;
    if (!run.failure.Empty())
        *detailedStatus = run.failure;
    if (status == 0 && !run.success.Empty())
        (*responseObject)["Controller Properties"] = run.success;
    return endCommand(run, status, run.description);
}
