// The controller settings of more than two values: the alarm, words that map
// to a state (foreign auto import, enclosure exposure, JBOD write cache), the
// backplane detection mode, the maintenance mode, the logical-drive limit and
// the direct drive mapping. The alarm, the maintenance mode and the direct
// drive mapping change the controller at once; the others stage their field.
#include <cstdio>
#include <cstring>
#include <string>

#include "commands/controller/StCtPrCp.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxCtrlInfo.h"
#include "firmware/records/HxMfcDefaults.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

struct Word {
    const char* text;
    uint8_t state;
};

// A setting chosen by a word, or by a number for any other value.
struct WordKey {
    uint16_t key;
    const char* label;
    Word words[3];
    ValueSetter set;
    const char* failureText;
    bool needsJbodWriteCache; // the controller must announce write cache for JBODs
};

const WordKey kWordKeys[] = {
    {TOKEN_FOREIGNAUTOIMPORT,
     "ForeignAutoImport",
     {{"ON", 1}, {"OFF", 0}, {nullptr, 0}},
     &setByValue<int32_t, &Adapter::setAutoEnhancedImportState>,
     "setAutoEnhancedImportState failed",
     false},
    {TOKEN_EXPOSE,
     "ExposeEnclDevice",
     {{"ON", 1}, {"OFF", 0}, {nullptr, 0}},
     &setByPointer<uint8_t, &Adapter::setExposeEnclDevicesState>,
     "setExposeEnclDevicesState failed",
     false},
    {TOKEN_JBODWRITECACHE,
     "JBOD Write Cache",
     {{"ON", 1}, {"OFF", 2}, {"DEFAULT", 0}},
     &setByPointer<uint8_t, &Adapter::setJbodWriteCache>,
     "set JBOD write cache failed",
     true},
};

const char* const kBackplaneModes[] = {
    "auto detect logic of backplanes like SGPIO & i2c SEP",
    "disable auto detect SGPIO",
    "disable i2c SEP auto detect",
    "disable both auto detect",
};

const uint32_t kMfcDefaultsSize = 76;
static_assert(sizeof(HX_MFC_DEFAULTS) == kMfcDefaultsSize, "HX_MFC_DEFAULTS size");

} // namespace

StCtPrCp::Step StCtPrCp::setAlarm(SetRun& run) {
    DebugScope scope("StCtPrCp::setAlarm");
    run.label = "Alarm";
    // Any other word gives a state the setter refuses without sending anything.
    uint8_t state = 3;
    if (run.text == "ON")
        state = 1;
    else if (run.text == "OFF")
        state = 0;
    else if (run.text == "SILENCE")
        state = 2;
    report(run, static_cast<int32_t>(run.adapter->setalarmState(state)), run.text, "setalarmState failed");
    return Step::kNext;
}

StCtPrCp::Step StCtPrCp::setWordOrNumber(SetRun& run) {
    DebugScope scope("StCtPrCp::setWordOrNumber");
    for (const WordKey& row : kWordKeys) {
        if (row.key != run.key)
            continue;
        run.label = row.label;
        if (row.needsJbodWriteCache &&
            !hxrec::flag(run.info, hxinfo::adapterOperations3_supportJbodWriteCache)) {
            addFailure(run, -1, "Controller does not support write cache for JBODs");
            break;
        }
        bool matched = false;
        uint8_t state = 0;
        for (const Word& word : row.words) {
            if (word.text && run.text == word.text) {
                state = word.state;
                matched = true;
                break;
            }
        }
        int64_t number = 0;
        if (!matched) {
            // A number stands for its state; a word none of the above is refused.
            if (!wholeNumber(run.text, false, &number)) {
                addFailure(run, -1, row.failureText);
                break;
            }
            state = static_cast<uint8_t>(number);
        }
        report(run, static_cast<int32_t>(row.set(run.adapter, state)), run.text, row.failureText);
        break;
    }
    return Step::kNext;
}

StCtPrCp::Step StCtPrCp::setBackplane(SetRun& run) {
    DebugScope scope("StCtPrCp::setBackplane");
    run.label = "BackPlaneState";
    int64_t mode = 0;
    if (!wholeNumber(run.text, false, &mode) || mode < 0 || mode > 3) {
        addFailure(run, -1, "Accetped value are 0,1,2 and 3");
        return Step::kNext;
    }
    uint8_t value = static_cast<uint8_t>(mode);
    report(run, static_cast<int32_t>(run.adapter->setautoDetectBackPlaneState(&value)), kBackplaneModes[mode],
           "setautoDetectBackPlaneState failed");
    return Step::kNext;
}

StCtPrCp::Step StCtPrCp::setMaintenance(SetRun& run) {
    DebugScope scope("StCtPrCp::setMaintenance");
    run.label = "Maintenance Mode";
    uint8_t mode = run.text == "NORMAL" ? 0 : 1;
    uint8_t supported = 0;
    int32_t status = static_cast<int32_t>(run.adapter->isMaintenanceModeSupported(&supported));
    if (status != 0 || !supported) {
        addFailure(run, status != 0 ? status : -1, "Controller don't support Maintenance mode");
        return Step::kNext;
    }
    report(run, static_cast<int32_t>(run.adapter->setMaintenanceMode(mode)), run.text,
           "setMaintenanceMode failed");
    return Step::kNext;
}

StCtPrCp::Step StCtPrCp::setLdLimit(SetRun& run) {
    DebugScope scope("StCtPrCp::setLdLimit");
    run.label = "LDLimit";
    if (!run.adapter->isLDExtensionSupported()) {
        addFailure(run, -1, "Unsupported");
        return Step::kNext;
    }
    uint8_t state = run.text == "MAX" ? 0 : 1;
    report(run, static_cast<int32_t>(run.adapter->setLDRestriction(state)), run.text, "setLDLimit failed");
    return Step::kNext;
}

// The manufacturing defaults are read, their direct-mapping byte set and the
// whole record written back; the controller applies them at its next start.
StCtPrCp::Step StCtPrCp::setDirectPdMapping(SetRun& run) {
    DebugScope scope("StCtPrCp::setDirectPdMapping");
    run.label = "Directpdmapping";
    uint8_t state = run.text == "ON" ? 1 : 0;
    alignas(8) uint8_t record[kMfcDefaultsSize];
    memset(record, 0, sizeof(record));
    DcmdQmxDpParams read(HX_DCMD_CTRL_MFC_DEFAULTS_GET, 0, 0, 0, record, sizeof(record));
    int32_t status = static_cast<int32_t>(run.controller->execute(&read));
    if (status != 0) {
        addFailure(run, status, "Directpdmapping failed for get cmd");
        return Step::kNext;
    }
    record[offsetof(HX_MFC_DEFAULTS, directPdMapping)] = state;
    DcmdQmxDpParams write(HX_DCMD_CTRL_MFC_DEFAULTS_SET, 0, 0, 0, record, sizeof(record));
    status = static_cast<int32_t>(run.controller->execute(&write));
    char text[100];
    snprintf(text, sizeof(text), "%s (Requires reboot for effect)", run.text.c_str());
    report(run, status, text, "Directpdmapping failed for set cmd");
    return Step::kNext;
}
