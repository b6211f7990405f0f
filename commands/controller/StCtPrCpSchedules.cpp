// The patrol-read and consistency-check schedules of /cx set: patrolread=off,
// patrolread with its sub-options and cc=off|seq|conc with its sub-options.
// Each handler walks the whole option list and applies every sub-option it
// finds there, one row each; the controller holds the schedules, and the
// adapter writes a schedule record at every change.
#include <cstdio>
#include <ctime>
#include <new>
#include <string>

#include "base/ArrayList.h"
#include "base/ParseResults.h"
#include "commands/controller/StCtPrCp.h"
#include "commands/controller/StCtPrCpValues.h"
#include "firmware/records/HxCtrlInfo.h"
#include "firmware/records/HxRecordBits.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

// The four parts of a start time (year, month, day, hour) as they arrive.
struct ScheduleParts {
    int32_t part[4] = {0, 0, 0, 0};
    uint32_t count = 0;
    // True once the fourth part is in; a further part begins another time.
    bool add(int32_t value) {
        part[count++] = value;
        if (count < 4)
            return false;
        count = 0;
        return true;
    }
    ctrlset::ScheduleStart start() const { return {part[0], part[1], part[2], part[3]}; }
};

// One walk of the consistency-check schedule: its mode as the controller has
// it now, and the exclusion list once one was built (every later change of
// the walk hands it on).
struct CcWalk {
    uint8_t mode = 0;
    uint32_t position = 0;
    ArrayList<uint16_t>* excluded = nullptr;
    ~CcWalk() { delete excluded; }
};

// The texts of an exclusion list's rows.
struct ExcludeTexts {
    const char* label;   // followed by "(n)" in the row of a number
    std::string unused;  // a number no virtual drive has
    std::string missing; // a number in use that the drive list lacks
};

namespace {

// The virtual drive whose 8-bit id is the number; null when there is none.
VirtualDisk* findVd(ArrayList<VirtualDisk*>* vds, int32_t number) {
    for (uint16_t i = 0; vds && i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (id && id->getId() == number)
            return vd;
    }
    return nullptr;
}

// The compact schedule records keep a map of excluded ids instead of a list.
bool compactSchedules(const HX_CTRL_INFO* info) {
    return info && hxrec::flag(info, hxinfo::adapterOperations3_supportExtendedLd) != 0;
}

} // namespace

StCtPrCp::Step StCtPrCp::setPatrolRead(SetRun& run) {
    DebugScope scope("StCtPrCp::setPatrolRead");
    if (run.text == "OFF") {
        run.label = "patrolread mode";
        int32_t status = static_cast<int32_t>(run.adapter->setPrMode(2));
        report(run, status, "disabled", "setPrMode failed");
        return Step::kNext;
    }
    run.status = 0;
    ScheduleParts parts;
    for (int i = 0; i < run.options->size(); ++i)
        patrolReadOption(run, run.options->at(static_cast<uint32_t>(i)), parts);
    return Step::kNext;
}

void StCtPrCp::patrolReadOption(SetRun& run, KeyValue* option, ScheduleParts& parts) {
    DebugScope scope("StCtPrCp::patrolReadOption");
    if (!option)
        return;
    switch (option->getKeyId()) {
    case TOKEN_MODE: {
        KeyValue* mode = run.options->get(TOKEN_MODE, 0);
        bool automatic = mode && StCtPrCp::upperCased(mode->getValue()) == "AUTO";
        run.label = "Patrol Read Mode";
        int32_t status = static_cast<int32_t>(run.adapter->setPrMode(automatic ? 0 : 1));
        report(run, status, automatic ? "auto" : "manual", "setPrMode failed");
        break;
    }
    case TOKEN_INCLUDESSDS:
        includeSsds(run, StCtPrCp::upperCased(option->getValue()));
        break;
    case TOKEN_INCLUDEEPDS:
        includeEpds(run, StCtPrCp::upperCased(option->getValue()));
        break;
    case TOKEN_UNCFGAREAS: {
        run.label = "PR UnCfgAreas";
        std::string value = StCtPrCp::upperCased(option->getValue());
        uint32_t flag = value == "ON" ? 1 : 0;
        int32_t status = static_cast<int32_t>(run.adapter->setPrCorrectUncfgdAreas(&flag));
        report(run, status, value, "setPrCorrectUncfgdAreas failed");
        break;
    }
    case TOKEN_MAXCONCURRENT_PD:
        maxConcurrentPds(run, option->getIntValue());
        break;
    case TOKEN_STARTTIME:
        run.label = "PR Starttime";
        if (parts.add(option->getIntValue()))
            scheduleStart(run, parts, false);
        break;
    case TOKEN_DELAY: {
        run.label = "PR delay";
        uint32_t seconds = 0;
        ctrlset::DelayCheck check = ctrlset::scheduleDelay(option->getIntValue(), 65535, &seconds);
        if (check == ctrlset::DelayCheck::kAboveLimit) {
            addFailure(run, -1, "Invalid value provided! Valid range is from 0 to 65535");
        } else if (check == ctrlset::DelayCheck::kInvalid) {
            addFailure(run, -1, "Invalid Delay");
        } else {
            int32_t status = static_cast<int32_t>(run.adapter->setPrExecDelay(seconds));
            report(run, status, std::to_string(ctrlset::delayHours(seconds)) + " hours",
                   "setPrExecDelay failed");
        }
        break;
    }
    case TOKEN_EXCLUDE_VD:
        prExclude(run, option->getValue());
        break;
    default:
        break;
    }
}

// SSD patrol read on is a controller property that must be on the controller
// before the drive-type byte may say SSDs; it is written at once.
void StCtPrCp::includeSsds(SetRun& run, const std::string& value) {
    DebugScope scope("StCtPrCp::includeSsds");
    run.label = "PR IncludeSSDs";
    uint8_t types = 0;
    run.adapter->getSSDPrStatus(&types);
    int32_t status = 0;
    if (value == "ON" || value == "ONLYMIXED") {
        status = static_cast<int32_t>(run.adapter->setSSDPatrolReadState(1));
        run.adapter->endCtlrPropUpdate();
        run.adapter->beginCtlrPropUpdate();
        if (status == 0)
            status = static_cast<int32_t>(run.adapter->setSSDPrStatus(value == "ON" ? 1 : 0));
    } else {
        // The drive-type byte is set on a fresh copy of the properties: what
        // the options before this one staged is written first, not lost.
        run.adapter->endCtlrPropUpdate();
        run.adapter->beginCtlrPropUpdate();
        status = static_cast<int32_t>(run.adapter->setSSDPrStatus(0));
        if (status == 0)
            status = static_cast<int32_t>(run.adapter->setSSDPatrolReadState(0));
    }
    report(run, status, value, "IncludeSSDs failed");
}

// Bit 1 of the drive-type byte; without the byte as the controller has it
// nothing is written.
void StCtPrCp::includeEpds(SetRun& run, const std::string& value) {
    DebugScope scope("StCtPrCp::includeEpds");
    run.label = "PR IncludeEPDs";
    uint8_t types = 0;
    int32_t status = static_cast<int32_t>(run.adapter->getSSDPrStatus(&types));
    if (status == 0 && value == "ON") {
        status = static_cast<int32_t>(run.adapter->setSSDPatrolReadState(1));
        run.adapter->endCtlrPropUpdate();
        run.adapter->beginCtlrPropUpdate();
        if (status == 0)
            status = static_cast<int32_t>(run.adapter->setEPDPrStatus(static_cast<uint8_t>(types | 0x02)));
    } else if (status == 0) {
        status = static_cast<int32_t>(run.adapter->setEPDPrStatus(static_cast<uint8_t>(types & ~0x02)));
    }
    report(run, status, value, "IncludeEPDs failed");
}

void StCtPrCp::maxConcurrentPds(SetRun& run, int32_t count) {
    DebugScope scope("StCtPrCp::maxConcurrentPds");
    run.label = "PR MaxConcurrentPd";
    uint16_t maximum = 0;
    int32_t status = static_cast<int32_t>(run.adapter->getMaxConfigurablePDs(&maximum));
    if (status != 0) {
        addFailure(run, status, getfwerrordescription(status));
        return;
    }
    // The count travels as one byte.
    uint32_t limit = maximum < 255 ? maximum : 255;
    if (count <= 0 || static_cast<uint32_t>(count) > limit) {
        char text[100];
        snprintf(text, sizeof(text), "Valid range for Concurrent Physical drive is from 1 to %u", limit);
        addFailure(run, -1, text);
        return;
    }
    status = static_cast<int32_t>(run.adapter->setMaxConcurrentPD(static_cast<uint8_t>(count)));
    report(run, status, std::to_string(count), getfwerrordescription(status));
}

void StCtPrCp::scheduleStart(SetRun& run, const ScheduleParts& parts, bool consistencyCheck) {
    DebugScope scope("StCtPrCp::scheduleStart");
    ctrlset::ScheduleStart start = parts.start();
    if (!ctrlset::validScheduleStart(start)) {
        addFailure(run, -1, "Invalid Time");
        return;
    }
    struct tm local = ctrlset::scheduleStartTime(start);
    int32_t status = static_cast<int32_t>(consistencyCheck ? run.adapter->setCcScStartTime(&local)
                                                           : run.adapter->setPrStartTime(&local));
    report(run, status, ctrlset::scheduleStartText(start),
           consistencyCheck ? "setCcScStartTime failed" : "setPrStartTime failed");
}

ArrayList<VirtualDisk*>* StCtPrCp::excludableVds(SetRun& run) {
    DebugScope scope("StCtPrCp::excludableVds");
    uint8_t count = 0;
    ArrayList<VirtualDisk*>* vds = nullptr;
    int32_t status = 0;
    if (run.manager->getVdCount(&count) == 0 && count != 0)
        status = run.manager->getVdList(&vds);
    if (status == 0 && vds && vds->getCount() != 0)
        return vds;
    addFailure(run, status != 0 ? status : -1, "Controller doesn't have any VD");
    return nullptr;
}

// The target ids of the TOKEN_OBJ_VD numbers, each once, as far as the
// schedule record has room. A number no virtual drive has gets a row of its
// own and is left out; a number in use that the drive list lacks, and a
// number beyond the room, end the list (false: nothing more is sent). With a
// walk, every accepted number is sent at once with those before it.
bool StCtPrCp::collectExcluded(SetRun& run, const ExcludeTexts& texts, ArrayList<VirtualDisk*>* vds,
                               ArrayList<uint16_t>& list, CcWalk* walk) {
    DebugScope scope("StCtPrCp::collectExcluded");
    uint32_t room = ctrlset::excludedRoom(compactSchedules(run.info), walk != nullptr);
    int count = run.options->count(TOKEN_OBJ_VD);
    for (int n = 0; n < count; ++n) {
        KeyValue* option = run.options->get(TOKEN_OBJ_VD, static_cast<uint32_t>(n));
        int32_t number = option ? option->getIntValue() : -1;
        char label[64];
        snprintf(label, sizeof(label), "%s(%d)", texts.label, number);
        run.label = label;
        if (number < 0 || number > 255 ||
            !run.manager->isTargetIdAlreadyUsed(static_cast<uint8_t>(number), 0)) {
            addFailure(run, -1, texts.unused);
            continue;
        }
        VirtualDisk* vd = findVd(vds, number);
        VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (!id) {
            addFailure(run, -1, texts.missing);
            return false;
        }
        ctrlset::ExcludeAdd added = ctrlset::addExcluded(list, id->getTargetId(), room);
        if (added == ctrlset::ExcludeAdd::kAlreadyListed)
            continue;
        if (added == ctrlset::ExcludeAdd::kNoRoom) {
            char text[100];
            snprintf(text, sizeof(text), "At most %u %ss can be excluded", room,
                     Resource::getInstance()->vdTerm);
            addFailure(run, -1, text);
            return false;
        }
        if (walk && !sendCcExcluded(run, *walk))
            return false;
    }
    return true;
}

void StCtPrCp::prExclude(SetRun& run, const std::string& value) {
    DebugScope scope("StCtPrCp::prExclude");
    run.label = "PR ExcludeVD";
    ArrayList<VirtualDisk*>* vds = excludableVds(run);
    if (!vds)
        return;
    ArrayList<uint16_t> list(4);
    if (value == "none") {
        run.label = "PR ExcludeVD(None)";
    } else {
        ExcludeTexts texts = {"PR ExcludeVD", "Invalid Vd Number", "Invalid VD Number"};
        if (!collectExcluded(run, texts, vds, list, nullptr))
            return;
        run.label = "PR ExcludeVD";
    }
    int32_t status = static_cast<int32_t>(run.adapter->setPRSchedExcludedLdList(&list));
    report(run, status, "Success", "set PR ExcludeVD failed");
}

StCtPrCp::Step StCtPrCp::setConsistencyCheck(SetRun& run) {
    DebugScope scope("StCtPrCp::setConsistencyCheck");
    CcWalk walk;
    int32_t status = static_cast<int32_t>(run.adapter->getCcSchedMode(&walk.mode));
    if (status != 0) {
        // Without the schedule's mode nothing of it can be set: the command ends here.
        addFailure(run, status, getfwerrordescription(status));
        *detailedStatus = run.failure;
        return endCommand(run, status, run.description);
    }
    ScheduleParts parts;
    for (walk.position = 0; walk.position < static_cast<uint32_t>(run.options->size()); ++walk.position)
        ccOption(run, run.options->at(walk.position), walk, parts);
    return Step::kNext;
}

void StCtPrCp::ccOption(SetRun& run, KeyValue* option, CcWalk& walk, ScheduleParts& parts) {
    DebugScope scope("StCtPrCp::ccOption");
    if (!option)
        return;
    uint16_t key = option->getKeyId();
    if (key == TOKEN_MODE) {
        ccMode(run, walk, StCtPrCp::upperCased(option->getValue()));
        return;
    }
    if (key != TOKEN_STARTTIME && key != TOKEN_DELAY && key != TOKEN_EXCLUDE_VD)
        return;
    run.label = key == TOKEN_STARTTIME ? "CC Starttime" : key == TOKEN_DELAY ? "CC delay" : "CC ExcludeVD";
    if (walk.mode == 0) {
        // A disabled schedule: one row for the four parts of a start time.
        if (key != TOKEN_STARTTIME || !run.scheduleDisabled)
            addFailure(run, -1, "CC Schedule mode Disabled");
        run.scheduleDisabled = run.scheduleDisabled || key == TOKEN_STARTTIME;
        return;
    }
    if (key == TOKEN_STARTTIME) {
        if (parts.add(option->getIntValue()))
            scheduleStart(run, parts, true);
    } else if (key == TOKEN_DELAY) {
        uint32_t seconds = 0;
        if (ctrlset::scheduleDelay(option->getIntValue(), 0, &seconds) != ctrlset::DelayCheck::kOk) {
            addFailure(run, -1, "Invalid Delay");
            return;
        }
        int32_t status = static_cast<int32_t>(run.adapter->setCcScExecDelay(seconds));
        report(run, status, std::to_string(ctrlset::delayHours(seconds)), "setCcScExecDelay failed");
    } else {
        ccExclude(run, walk, option->getValue());
    }
}

void StCtPrCp::ccMode(SetRun& run, CcWalk& walk, const std::string& mode) {
    DebugScope scope("StCtPrCp::ccMode");
    run.label = "CC Mode";
    if (walk.mode == 0 && (mode == "SEQ" || mode == "CONC")) {
        bool started = false;
        for (int i = static_cast<int>(walk.position); i < run.options->size() && !started; ++i) {
            KeyValue* option = run.options->at(static_cast<uint32_t>(i));
            started = option && option->getKeyId() == TOKEN_STARTTIME;
        }
        if (!started) {
            addFailure(run, -1, "Set start time while enabling CC");
            return;
        }
    }
    uint8_t number = mode == "OFF" ? 0 : mode == "SEQ" ? 1 : 2;
    int32_t status =
        static_cast<int32_t>(run.adapter->setCcSchedMode(number, walk.excluded, nullptr, 0xFFFFFFFFu));
    report(run, status, mode, "setCcSchedMode failed");
    if (status != 0)
        return;
    // The sub-options after this one see the mode the controller took.
    run.adapter->endCtlrPropUpdate();
    run.adapter->getCcSchedMode(&walk.mode);
}

void StCtPrCp::ccExclude(SetRun& run, CcWalk& walk, const std::string& value) {
    DebugScope scope("StCtPrCp::ccExclude");
    ArrayList<VirtualDisk*>* vds = excludableVds(run);
    if (!vds)
        return;
    delete walk.excluded;
    walk.excluded = new (std::nothrow) ArrayList<uint16_t>(4);
    if (!walk.excluded) {
        addFailure(run, -1, "Memory allocation failed");
        return;
    }
    if (value == "none") {
        run.label = "CC ExcludeVD(None)";
        sendCcExcluded(run, walk);
        return;
    }
    std::string invalid = std::string("Invalid ") + Resource::getInstance()->vdTerm + " Number";
    ExcludeTexts texts = {"CC ExcludeVD", invalid, invalid};
    if (!collectExcluded(run, texts, vds, *walk.excluded, &walk)) {
        // A list cut short is not handed to the changes after it.
        delete walk.excluded;
        walk.excluded = nullptr;
    }
}

// The list so far, with the schedule's mode and stored delay unchanged.
bool StCtPrCp::sendCcExcluded(SetRun& run, CcWalk& walk) {
    DebugScope scope("StCtPrCp::sendCcExcluded");
    uint32_t delay = 0;
    run.adapter->getCcSchedExecDelay(&delay);
    int32_t status =
        static_cast<int32_t>(run.adapter->setCcSchedMode(walk.mode, walk.excluded, nullptr, delay));
    report(run, status, "Success", "set CC SchedMode failed");
    return status == 0;
}
