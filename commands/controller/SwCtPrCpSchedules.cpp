// The PATROLREAD and CC keywords of /cx show: the patrol-read and the
// consistency-check schedules with their state and excluded virtual drives.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "base/ArrayList.h"
#include "commands/controller/SwCtPrCp.h"
#include "firmware/records/HxPdProgress.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {

const uint32_t kContinuous = 0xFFFFFFFFu;
const uint32_t kSecondsPerHour = 3600;
const uint16_t kFwStateOnline = 24;
const uint32_t kCurrentStateMessage = 0x31B0B;
const uint16_t kCcLdDoneName = 117;
// The value text of a row holds 1023 characters; a longer list of ids ends in ",...".
const size_t kValueTextRoom = 1023;
const char kMore[] = ",...";

// The excluded target ids as "0,3,17", "None" for none.
std::string excludedText(ArrayList<uint16_t>* ids) {
    if (!ids || ids->getCount() == 0)
        return "None";
    std::string text;
    for (uint16_t i = 0; i < ids->getCount(); ++i) {
        std::string id = (i ? "," : "") + std::to_string(ids->get(i));
        bool last = i + 1 == ids->getCount();
        if (text.size() + id.size() + (last ? 0 : sizeof(kMore) - 1) > kValueTextRoom) {
            text += kMore;
            break;
        }
        text += id;
    }
    return text;
}

// The next start on the hour: "07/04/2019, 03:00:00".
std::string startText(const struct tm& start) {
    char text[100];
    snprintf(text, sizeof(text), "%02d/%02d/%02d, %02d:00:00", start.tm_mon + 1, start.tm_mday,
             start.tm_year + 1900, start.tm_hour);
    return text;
}

// An online drive whose patrol read runs and is paused.
bool drivePaused(ArrayList<PhysicalDevice*>* drives) {
    DebugScope scope("drivePaused");
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* drive = drives->get(i);
        if (!drive)
            continue;
        uint16_t state = 255;
        drive->getFwState(&state);
        if (state != kFwStateOnline)
            continue;
        HX_PD_PROGRESS progress;
        memset(&progress, 0, sizeof(progress));
        drive->getProgress(&progress);
        if ((progress.active & HX_PD_PROGRESS_PATROL) && (progress.paused & HX_PD_PROGRESS_PATROL))
            return true;
    }
    return false;
}

} // namespace

void SwCtPrCp::showPatrolRead(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showPatrolRead");
    legendFlag = 1;

    static const char* const kModes[] = {"Auto", "Manual", "Disable"};
    uint8_t mode = run.adapter->getPrMode();
    if (mode < 3)
        addRow(run, "PR Mode", run.status, kModes[mode], true);
    else
        failRow(run, "PR Mode", run.status, "getPrMode failed");

    uint32_t delay = run.adapter->getPrExecDelay();
    std::string text = delay == 0             ? std::string("unknown")
                       : delay == kContinuous ? std::string("Continuous")
                                              : std::to_string(delay / kSecondsPerHour) + " hours";
    addRow(run, "PR Execution Delay", run.status, text, true);
    addRow(run, "PR iterations completed", run.status, std::to_string(run.adapter->getPrNumIteration()),
           true);

    struct tm start;
    memset(&start, 0, sizeof(start));
    uint32_t status = run.adapter->getPatrolReadSchedStartTime(&start);
    run.status = static_cast<uint8_t>(status);
    if (status != 0)
        failRow(run, "PR Next Start time", run.status, "getPatrolReadSchedStartTime failed");
    else
        addRow(run, "PR Next Start time", run.status, startText(start), true);

    uint8_t ssdStatus = 0;
    uint8_t ssdSwitch = 0;
    run.adapter->getSSDPrStatus(&ssdStatus);
    run.adapter->getSSDPatrolReadState(&ssdSwitch);
    text = !ssdSwitch ? "Disabled" : (ssdStatus & 0x01) ? "Enabled" : "OnlyMixed";
    addRow(run, "PR on SSD", run.status, text, true);

    // The state row stands among the successes; without the drive list or a
    // name for the state it takes the failure form.
    uint32_t state = run.adapter->getPrState();
    ArrayList<PhysicalDevice*>* drives = nullptr;
    uint32_t listStatus = static_cast<uint32_t>(run.manager->getPdList(&drives));
    if (listStatus == 0 && !drives)
        listStatus = static_cast<uint32_t>(-1);
    bool paused = listStatus == 0 && state >= 3 && state <= 254 && drivePaused(drives);
    if (paused) {
        text = "Paused";
    } else {
        switch (state) {
        case 0:
            text = "Stopped";
            break;
        case 1:
            text = "Ready";
            CtMessage::print(kCurrentStateMessage, "Ready");
            break;
        case 2:
            text = "Active " + std::to_string(run.adapter->getPrNumPdComplete());
            break;
        case 3:
        case 4:
            text = "Paused";
            break;
        case 255:
            text = "Aborted";
            break;
        default:
            text = "Unknown";
            listStatus = static_cast<uint32_t>(-1);
            break;
        }
    }
    addRow(run, "PR Current State", listStatus, text, true);

    ArrayList<uint16_t>* excluded = new (std::nothrow) ArrayList<uint16_t>(4);
    uint32_t excludedStatus =
        excluded ? run.adapter->getPRSchedExcludedLdList(excluded) : static_cast<uint32_t>(-1);
    if (excludedStatus != 0)
        failRow(run, "PR Excluded VDs", excludedStatus, "getPRproperties failed");
    else
        addRow(run, "PR Excluded VDs", 0, excludedText(excluded), true);
    delete excluded;
}

void SwCtPrCp::showCcSchedule(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showCcSchedule");
    legendFlag = 1;

    static const char* const kModes[] = {"Disabled", "Sequential", "Concurrent", "Invalid"};
    uint8_t mode = 255;
    uint32_t status = run.adapter->getCcSchedMode(&mode);
    valueRow(run, "CC Operation Mode", status, mode < 4 ? kModes[mode] : "Invalid", "getCcSchedMode failed");

    uint32_t delay = 0;
    status = run.adapter->getCcSchedExecDelay(&delay);
    valueRow(run, "CC Execution Delay", status,
             delay == kContinuous ? std::string("Continuous") : std::to_string(delay / kSecondsPerHour),
             "getCcSchedExecDelay failed");

    struct tm start;
    memset(&start, 0, sizeof(start));
    status = run.adapter->getCcSchedStartTime(&start);
    if (status != 0 || mode != 0)
        valueRow(run, "CC Next Starttime", status, startText(start), "getCcSchedStartTime failed");
    else
        run.status = 0;

    static const char* const kStates[] = {"Stopped", "Ready", "Active", "Aborted", "Unknown"};
    uint8_t state = 0;
    status = run.adapter->getCcSchedState(&state);
    valueRow(run, "CC Current State", status, state < 5 ? kStates[state] : "Unknown",
             "getCcSchedState failed");

    uint32_t iterations = 0;
    status = run.adapter->getCcSchedNumIteration(&iterations);
    valueRow(run, "CC Number of iterations", status, std::to_string(iterations),
             "getCcSchedNumIteration failed");

    uint8_t done = 0;
    status = run.adapter->getCcSchedNumLdDone(&done);
    valueRow(run, Resource::getInstance()->getString(kCcLdDoneName), status, std::to_string(done),
             "getCcSchedNumLdDone failed");

    ArrayList<uint16_t>* excluded = new (std::nothrow) ArrayList<uint16_t>(4);
    status = excluded ? run.adapter->getCcSchedExcludedLdList(excluded) : static_cast<uint32_t>(-1);
    valueRow(run, "CC Excluded VDs", status, status == 0 ? excludedText(excluded) : "",
             "getCcSchedExcludedLdList failed");
    delete excluded;
}
