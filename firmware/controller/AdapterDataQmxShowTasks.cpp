// The "Scheduled Tasks" section of the controller report: how often and when
// next the consistency check, the patrol read and the energy-pack learn cycle
// run, and which OEM the controller reports.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

namespace {

// The OEM whose controllers have no "Next Battery Learn" row.
const uint32_t kNoLearnRowOem = 2;
const uint32_t kContinuous = 0xFFFFFFFFu;

// Names of the OEM ids 1 to 10.
const char* const kOemNames[] = {"VEK",      "Torvane",  "Ostrelis", "Kelmira", "Quarrin",
                                 "Sodalith", "Falkenor", "Irwenn",   "Dravix",  "Helmcor"};

const char* oemName(uint32_t id) {
    const uint32_t count = sizeof(kOemNames) / sizeof(kOemNames[0]);
    return id >= 1 && id <= count ? kOemNames[id - 1] : "Unknown";
}

void setText(json::Object& rows, const char* name, const char* value) {
    rows[name] = json::TrivialType_T<std::string>(value);
}

// Whole hours of a period in seconds.
void hoursText(char* text, size_t size, uint32_t seconds) {
    snprintf(text, size, "%u hrs", static_cast<unsigned>(seconds / 3600));
}

// A launch time shows the hour only.
void launchText(char* text, size_t size, const struct tm& when) {
    snprintf(text, size, "%02d/%02d/%02d, %02d:00:00", when.tm_mon + 1, when.tm_mday, when.tm_year + 1900,
             when.tm_hour);
}

// The launch text of a controller time; "NA" when the host cannot convert it.
void firmwareLaunchText(char* text, size_t size, uint32_t firmwareTime) {
    struct tm when = {};
    if (AdapterDataQmx::firmwareToLocal(firmwareTime, &when))
        launchText(text, size, when);
    else
        snprintf(text, size, "%s", "NA");
}

} // namespace

uint32_t AdapterDataQmx::getShowNextSchdTask(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowNextSchdTask");
    uint32_t oem = 0;
    uint32_t status = getOem(&oem);
    if (status != 0)
        return status;
    char text[100];
    std::memset(text, 0, sizeof(text));
    struct tm ccStart = {};
    status = getCcSchedStartTime(&ccStart);
    if (status != 0)
        return status;
    uint32_t size = 0;
    const uint8_t* cc = ccRecord(&size);
    if (!out || !cc)
        return kAdpFailure;
    json::Object& rows = *out;

    const uint32_t ccDelay =
        loadLe32(cc + (ccSchedPropertiesExt ? hxsched::kExtendedDelay : hxsched::kCcDelay));
    if (ccDelay == kContinuous)
        snprintf(text, sizeof(text), "%s", "Continuous");
    else
        hoursText(text, sizeof(text), ccDelay);
    setText(rows, "Consistency Check Reoccurrence", text);

    uint8_t mode = 0xFF;
    status = getCcSchedMode(&mode);
    if (status != 0)
        return status;
    if (mode != 0)
        launchText(text, sizeof(text), ccStart);
    else
        snprintf(text, sizeof(text), "%s", "NA");
    setText(rows, "Next Consistency check launch", text);

    status = getPrProperties();
    if (status != 0)
        return status;
    const uint8_t* pr = prRecord(&size);
    if (!pr)
        return kAdpFailure;
    const bool prExtended = prPropertiesExt != nullptr;
    const uint32_t prDelay = loadLe32(pr + (prExtended ? hxsched::kExtendedDelay : hxsched::kPrDelay));
    const uint32_t prNext = loadLe32(pr + (prExtended ? hxsched::kExtendedStart : hxsched::kPrStart));
    if (prDelay == kContinuous)
        snprintf(text, sizeof(text), "%s", "Continuous");
    else if (prDelay == 0)
        snprintf(text, sizeof(text), "%s", "Unknown");
    else
        hoursText(text, sizeof(text), prDelay);
    setText(rows, "Patrol Read Reoccurrence", text);
    firmwareLaunchText(text, sizeof(text), prNext);
    setText(rows, "Next Patrol Read launch", text);

    // The energy-pack rows never fail the section: without the pack's
    // properties both read "NA".
    if (getBBUProperties() == 0 && bbuProperties)
        hoursText(text, sizeof(text), bbuProperties->autoLearnPeriod);
    else
        snprintf(text, sizeof(text), "%s", "NA");
    setText(rows, "Battery learn Reoccurrence", text);
    if (getBBUProperties() == 0 && bbuProperties)
        firmwareLaunchText(text, sizeof(text), bbuProperties->nextLearnTime);
    if (oem != kNoLearnRowOem)
        setText(rows, "Next Battery Learn", text);

    setText(rows, "OEMID", oemName(oem));
    return scope.exit(0);
}
