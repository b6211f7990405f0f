// The controller time base. Firmware times count seconds from 1 January 2000
// 00:00:00 local standard time. This file is built with 64-bit host times on
// every build, so that conversions past 2038 also hold on the 32-bit build;
// only calendar times and fixed-width integers leave it.
#ifndef _TIME_BITS
#define _FILE_OFFSET_BITS 64
#define _TIME_BITS 64
#endif
#include <ctime>

#include "firmware/controller/AdapterDataQmx.h"
#include "output/DebugLog.h"

static_assert(sizeof(time_t) == 8, "the time base needs 64-bit host times");

namespace {
struct tm epochCalendar(int isdst) {
    struct tm when = {};
    when.tm_mday = 1;
    when.tm_mon = 0;
    when.tm_year = 100;
    when.tm_isdst = isdst;
    return when;
}
} // namespace

int64_t AdapterDataQmx::y2kTime() {
    struct tm when = epochCalendar(0);
    return static_cast<int64_t>(mktime(&when));
}

// The zone's daylight-saving shift: the difference of its offsets from UTC in
// daylight and in standard time, taken from a winter and a summer day of 2000
// (either may be the daylight one). Converting the epoch with the daylight flag
// forced on would also report a shift for zones that have none.
uint32_t AdapterDataQmx::getdstInSec() {
    struct tm standard = epochCalendar(0);
    time_t winter = mktime(&standard);
    time_t summer = static_cast<time_t>(static_cast<int64_t>(winter) + 182 * 86400);
    struct tm a = {}, b = {};
    if (winter == static_cast<time_t>(-1) || !localtime_r(&winter, &a) || !localtime_r(&summer, &b))
        return 0;
    if (a.tm_isdst == b.tm_isdst)
        return 0;
    long shift = a.tm_gmtoff - b.tm_gmtoff;
    return static_cast<uint32_t>(shift < 0 ? -shift : shift);
}

bool AdapterDataQmx::firmwareToLocal(uint32_t firmwareTime, struct tm* out) {
    if (!out)
        return false;
    time_t when = static_cast<time_t>(y2kTime() + static_cast<int64_t>(firmwareTime));
    struct tm local = {};
    if (!localtime_r(&when, &local))
        return false;
    if (local.tm_isdst == 1) {
        when = static_cast<time_t>(static_cast<int64_t>(when) - static_cast<int64_t>(getdstInSec()));
        if (!localtime_r(&when, &local))
            return false;
    }
    *out = local;
    return true;
}

bool AdapterDataQmx::localToFirmware(const struct tm* start, uint32_t* firmwareTime) {
    if (!start || !firmwareTime)
        return false;
    struct tm when = *start;
    when.tm_isdst = 0;
    time_t host = mktime(&when);
    if (host == static_cast<time_t>(-1))
        return false;
    int64_t value = static_cast<int64_t>(host) - y2kTime();
    if (value < 0 || value > static_cast<int64_t>(UINT32_MAX)) {
        debugLog(2, "AdapterDataQmx::localToFirmware time outside the controller's range");
        return false;
    }
    *firmwareTime = static_cast<uint32_t>(value);
    return true;
}
