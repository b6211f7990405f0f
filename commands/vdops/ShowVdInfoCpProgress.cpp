// Progress entries of the virtual-drive operations and the estimate of the
// time an operation still needs.
#include <cstdio>
#include <cstring>

#include "base/ByteOrder.h"
#include "commands/vdops/ShowVdInfoCp.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

struct OpLayout {
    uint8_t vdOp;
    const char* name; // null: the edition's migration term
    uint32_t activeBit;
    uint32_t offset;
    uint32_t pausedBit; // 0: no paused state
};
const OpLayout kOps[] = {
    {0, "INIT", 0x04, 12, 0},     {1, "CC", 0x01, 4, 0x01}, {2, "BGI", 0x02, 8, 0x02},
    {4, nullptr, 0x08, 16, 0x08}, {5, "ERASE", 0x10, 4, 0},
};
const char* driveKey(uint8_t isVd, uint8_t isEpd) {
    return isVd ? "VD" : (isEpd ? "EPD" : "JBOD");
}
} // namespace

void ShowVdInfoCp::formatEstimatedTimeLeft(uint32_t progVal, uint32_t seconds, char* out,
                                           uint16_t shortSeconds, uint8_t pointInTime) {
    DebugScope scope("ShowVdInfoCp::formatEstimatedTimeLeft", " progVal=%d", progVal);
    const double done = progVal * 100.0 / 65535.0;
    const double remaining = 100.0 - done;
    double estimate = 0;
    if (pointInTime)
        estimate = remaining * seconds;
    else if (done > 0)
        estimate = remaining * (shortSeconds / done);
    // Nothing done yet without point-in-time progress: no rate, so no estimate.
    const float rounded = static_cast<float>(estimate);
    const uint32_t s = rounded >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(rounded);
    const uint32_t m = s / 60;
    if (s < 60)
        snprintf(out, 128, "%u Seconds", s);
    else if (m < 60)
        snprintf(out, 128, "%u Minutes", m);
    else if (m < 1440)
        snprintf(out, 128, "%u Hours %u Minutes", m / 60, m % 60);
    else
        snprintf(out, 128, "%u Days %u Hours %u Minutes", m / 1440, (m % 1440) / 60, (m % 1440) % 60);
}

void ShowVdInfoCp::showVdOpProgress(uint8_t ldNumber, const uint8_t* progress, uint8_t vdOp,
                                    json::Object& entry, uint8_t pointInTime, uint8_t isVd, uint8_t isEpd) {
    DebugScope scope("ShowVdInfoCp::showVdOpProgress", " ldNumber=%d VdOp=%d", ldNumber, vdOp);
    entry[driveKey(isVd, isEpd)] = JLong(ldNumber);
    const OpLayout* op = nullptr;
    for (const OpLayout& candidate : kOps)
        if (candidate.vdOp == vdOp)
            op = &candidate;
    if (!op)
        return;
    entry["Operation"] = JString(op->name ? op->name : Resource::getInstance()->migrateTerm);
    const uint32_t active = loadLe32(progress);
    const uint32_t paused = loadLe32(progress + 24);
    const uint16_t value = loadLe16(progress + op->offset);
    const uint16_t seconds = loadLe16(progress + op->offset + 2);
    if (active & op->activeBit) {
        entry["Progress%"] = JLong(static_cast<long>(value) * 100 / 65535);
        if (value == 0xFFFF) {
            entry["Status"] = JString("Completed");
            entry["Estimated Time Left"] = JString("-");
        } else {
            char text[128] = {};
            formatEstimatedTimeLeft(value, seconds, text, seconds, pointInTime);
            entry["Status"] = JString("In progress");
            entry["Estimated Time Left"] = JString(text);
        }
    } else {
        entry["Progress%"] = JString("-");
        entry["Status"] = JString(op->pausedBit && (paused & op->pausedBit) ? "Paused" : "Not in progress");
        entry["Estimated Time Left"] = JString("-");
    }
}

void ShowVdInfoCp::crtDtldStatusForLd(uint8_t ldNumber, int32_t status, const std::string& text,
                                      json::Object& row, uint8_t isVd, uint8_t isEpd) {
    DebugScope scope("ShowVdInfoCp::crtDtldStatusForLd");
    row[driveKey(isVd, isEpd)] = JLong(ldNumber);
    row["Status"] = JString(status ? "Failed" : "Success");
    row["ErrCd"] = JLong(status);
    row["ErrMsg"] = JString(status ? text : std::string("-"));
}
