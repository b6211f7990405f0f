// JBOD mode, which is not switched off while a JBOD drive holds a partition
// table (unless forced), and the copyback policy, whose kind is the value of
// the option after it. Both stage their bits of the properties record.
#include <string>

#include "base/ParseResults.h"
#include "commands/controller/StCtPrCp.h"
#include "firmware/records/HxCtrlInfo.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"

namespace {

const uint16_t kJbodState = 0x40;

struct CopybackType {
    const char* text;
    uint32_t (Adapter::*set)(uint32_t* state);
    const char* failureText;
};

const CopybackType kCopybackTypes[] = {
    {"ALL", &Adapter::setAllCopyback, "setCopyBackState failed"},
    {"SMARTSSD", &Adapter::setSSDSMARTCopyBackState, "setSSDSMARTCopyBackState failed"},
    {"SMARTHDD", &Adapter::setSMARTCopyBackState, "setSMARTCopyBackState failed"},
};

} // namespace

// True when a JBOD drive of the controller holds a boot or user partition.
bool StCtPrCp::jbodDriveHasPartitions(SetRun& run) {
    DebugScope scope("StCtPrCp::jbodDriveHasPartitions");
    PdList* drives = nullptr;
    if (!run.manager || run.manager->getPdList(&drives) != 0 || !drives)
        return false;
    for (uint32_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(static_cast<uint16_t>(i));
        if (!pd)
            continue;
        uint16_t state = 0;
        pd->getFwState(&state);
        if (state == kJbodState && pd->scanPdPartitions())
            return true;
    }
    return false;
}

StCtPrCp::Step StCtPrCp::setJbod(SetRun& run) {
    DebugScope scope("StCtPrCp::setJbod");
    run.label = "JBOD";
    if (!hxrec::flag(run.info, hxinfo::adapterOperations2_supportJbod)) {
        addFailure(run, -1, "Controller does not support JBOD");
        return Step::kNext;
    }
    uint32_t state = run.text == "ON" ? 1 : 0;
    // Only this option's own refusal stops it, not one of an earlier option.
    if (state == 0 && run.options->count(TOKEN_FORCE) == 0 && jbodDriveHasPartitions(run)) {
        addFailure(run, -1, "Drive has OS/FS! Use -force option to confirm");
        return Step::kNext;
    }
    report(run, static_cast<int32_t>(run.adapter->setJBODState(&state)), run.text, "setJBODState failed");
    return Step::kNext;
}

StCtPrCp::Step StCtPrCp::setCopyback(SetRun& run) {
    DebugScope scope("StCtPrCp::setCopyback");
    run.label = "Copy Back";
    uint32_t state = run.text == "ON" ? 1 : 0;
    if (run.index + 1 >= static_cast<uint32_t>(run.options->size())) {
        addFailure(run, -1, "Copyback type missing: type=smartssd|smarthdd|all");
        return Step::kNext;
    }
    // The next option is the kind, whatever its keyword; the loop goes on after it.
    ++run.index;
    KeyValue* next = run.options->at(run.index);
    std::string type = next ? upperCased(next->getValue()) : std::string();
    for (const CopybackType& row : kCopybackTypes) {
        if (type != row.text)
            continue;
        report(run, static_cast<int32_t>((run.adapter->*row.set)(&state)), row.text, row.failureText);
        break;
    }
    return Step::kNext;
}
