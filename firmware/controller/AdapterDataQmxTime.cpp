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

uint32_t AdapterDataQmx::getdstInSec() {
    struct tm standard = epochCalendar(0);
    struct tm summer = epochCalendar(1);
    int64_t a = static_cast<int64_t>(mktime(&standard));
    int64_t b = static_cast<int64_t>(mktime(&summer));
    int64_t shift = a > b ? a - b : b - a;
    return static_cast<uint32_t>(shift);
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
