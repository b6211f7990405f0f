// Checks and conversions of the controller set command's values.
#include "commands/controller/StCtPrCpValues.h"

#include <cstdio>
#include <cstring>

#include "firmware/records/HxCtrlTime.h"
#include "firmware/records/HxPersonalityInfo.h"
#include "firmware/records/HxSchedules.h"
#include "output/DebugScope.h"

namespace ctrlset {

namespace {

// Cannot collide with a real delay: the longest one accepted, 1193046 hours, is 4294965600
// seconds.
const uint32_t kNoDelay = 0xFFFFFFFFu;
// The most hours whose seconds fit 32 bits.
const uint32_t kMaxDelayHours = 0xFFFFFFFFu / 3600;

// Expects the year to be checked by the caller, since both callers have their own lower limit
// handling. The month is tested before it is used as an index into kDays.
bool validDate(int32_t year, int32_t month, int32_t day) {
    static const int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    // Century years are leap years only when divisible by 400: 2000 has a 29 February, 2100 has
    // not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

} // namespace

bool validScheduleStart(const ScheduleStart& start) {
    DebugScope scope("ctrlset::validScheduleStart");
    return start.year >= 2000 && validDate(start.year, start.month, start.day) && start.hour >= 0 &&
           start.hour <= 23;
}

// Does no checking, so the start must have passed validScheduleStart first.
struct tm scheduleStartTime(const ScheduleStart& start) {
    DebugScope scope("ctrlset::scheduleStartTime");
    struct tm local;
    std::memset(&local, 0, sizeof(local));
    // struct tm counts years from 1900 and months from 0: 2024/03 becomes 124 and 2.
    local.tm_year = start.year - 1900;
    local.tm_mon = start.month - 1;
    local.tm_mday = start.day;
    local.tm_hour = start.hour;
    return local;
}

std::string scheduleStartText(const ScheduleStart& start) {
    DebugScope scope("ctrlset::scheduleStartText");
    char text[64];
    snprintf(text, sizeof(text), "%02d/%02d/%02d %02d:00:00", start.year, start.month, start.day, start.hour);
    return text;
}

DelayCheck scheduleDelay(int32_t hours, uint32_t limitHours, uint32_t* seconds) {
    DebugScope scope("ctrlset::scheduleDelay");
    // Compared in 64 bits so that a negative value stays negative; as an unsigned number -1 would
    // look above the limit instead of reaching the kInvalid test.
    if (limitHours != 0 && hours > static_cast<int64_t>(limitHours))
        return DelayCheck::kAboveLimit;
    if (hours == 0) {
        *seconds = kNoDelay;
        return DelayCheck::kOk;
    }
    // The sign is tested before the cast. On this path and on kAboveLimit *seconds is left
    // unwritten, so callers may use it only after kOk.
    if (hours < 0 || static_cast<uint32_t>(hours) > kMaxDelayHours)
        return DelayCheck::kInvalid;
    *seconds = static_cast<uint32_t>(hours) * 3600u;
    return DelayCheck::kOk;
}

int32_t delayHours(uint32_t seconds) {
    DebugScope scope("ctrlset::delayHours");
    // The signed cast turns 0xFFFFFFFF into -1, and -1 / 3600 truncates to 0. An unsigned division
    // would show 1193046 hours for a continuous schedule.
    return static_cast<int32_t>(seconds) / 3600;
}

ClockCheck clockFromParts(int32_t date, int32_t hours, int32_t minutes, int32_t seconds, HX_CTRL_TIME* out) {
    DebugScope scope("ctrlset::clockFromParts");
    std::memset(out, 0, sizeof(*out));
    // The date is one decimal number: 20240229 splits into 2024, 2 and 29.
    int32_t year = date / 10000;
    int32_t month = date % 10000 / 100;
    int32_t day = date % 100;
    // Tested before the other ranges, so an old year gets its own answer even when the month or
    // day is wrong too. A negative date also ends here.
    if (year < 2000)
        return ClockCheck::kYearBefore2000;
    // The record's year has 16 bits, while an int32_t date can carry a year up to 214748, which
    // the cast below would cut.
    if (year > 0xFFFF || !validDate(year, month, day) || hours < 0 || hours > 23 || minutes < 0 ||
        minutes > 59 || seconds < 0 || seconds > 59)
        return ClockCheck::kInvalid;
    out->year = static_cast<uint16_t>(year);
    out->month = static_cast<uint8_t>(month);
    out->day = static_cast<uint8_t>(day);
    out->hour = static_cast<uint8_t>(hours);
    out->minute = static_cast<uint8_t>(minutes);
    out->second = static_cast<uint8_t>(seconds);
    return ClockCheck::kOk;
}

void clockFromLocalTime(const struct tm& local, HX_CTRL_TIME* out) {
    DebugScope scope("ctrlset::clockFromLocalTime");
    std::memset(out, 0, sizeof(*out));
    out->year = static_cast<uint16_t>(local.tm_year + 1900);
    out->month = static_cast<uint8_t>(local.tm_mon + 1);
    out->day = static_cast<uint8_t>(local.tm_mday);
    out->hour = static_cast<uint8_t>(local.tm_hour);
    out->minute = static_cast<uint8_t>(local.tm_min);
    out->second = static_cast<uint8_t>(local.tm_sec);
}

std::string clockText(const HX_CTRL_TIME& clock) {
    DebugScope scope("ctrlset::clockText");
    char text[64];
    snprintf(text, sizeof(text), "%02d/%02d/%02d %02d:%02d:%02d", clock.year, clock.month, clock.day,
             clock.hour, clock.minute, clock.second);
    return text;
}

uint32_t excludedRoom(bool compactLayout, bool consistencyCheck) {
    DebugScope scope("ctrlset::excludedRoom");
    if (compactLayout)
        return 0xFF;
    return consistencyCheck ? static_cast<uint32_t>(hxsched::kCcListRoom)
                            : static_cast<uint32_t>(hxsched::kPrListRoom);
}

ExcludeAdd addExcluded(ArrayList<uint16_t>& list, uint16_t targetId, uint32_t room) {
    DebugScope scope("ctrlset::addExcluded");
    uint32_t count = list.getCount();
    for (uint32_t i = 0; i < count; ++i) {
        // Looked for before the room is tested, so repeating an id on a full list gives
        // kAlreadyListed and not kNoRoom.
        if (list.get(static_cast<uint16_t>(i)) == targetId)
            return ExcludeAdd::kAlreadyListed;
    }
    if (count >= room)
        return ExcludeAdd::kNoRoom;
    list.add(targetId);
    return ExcludeAdd::kAdded;
}

uint16_t personalityCode(const std::string& word, uint32_t oem) {
    DebugScope scope("ctrlset::personalityCode");
    const uint32_t kOemWithEhba = 2;
    if (word == "RAID")
        return kHxPersonalityRaid;
    if (word == "HBA")
        return kHxPersonalityHba;
    if (word == "SDS")
        return kHxPersonalitySds;
    // With OEM code 2 the JBOD personality goes by the word EHBA: "EHBA" then gives
    // kHxPersonalityJbod and "JBOD" gives 0, and for other codes it is the reverse.
    if (word == "JBOD")
        return oem == kOemWithEhba ? 0 : kHxPersonalityJbod;
    if (word == "EHBA")
        return oem == kOemWithEhba ? kHxPersonalityJbod : 0;
    return 0;
}

int32_t offeredPersonality(const uint8_t* list, uint32_t length, uint16_t code) {
    DebugScope scope("ctrlset::offeredPersonality");
    // Code 0 is personalityCode's answer for a refused word; searching for it could match a zero
    // byte in the list.
    if (!list || code == 0)
        return -1;
    for (uint32_t i = 0; i < kHxPersonalityEntries; ++i) {
        // Entries start after 8 bytes, and the code compared is the first byte of each. The length
        // test stops the loop before it reads past a short list.
        uint32_t at = 8 + i * kHxPersonalityEntrySize;
        if (at >= length)
            break;
        if (list[at] == code)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool validDebugRequest(int32_t type, int32_t option, bool levelGiven) {
    DebugScope scope("ctrlset::validDebugRequest");
    if (type < 0 || type > 128 || option < 0 || option > 4 || option == 3)
        return false;
    return !(levelGiven && option == 2);
}

const char* debugOperationText(uint8_t option) {
    DebugScope scope("ctrlset::debugOperationText");
    switch (option) {
    case 1:
        return "SET";
    case 2:
        return "CLEAR";
    case 3:
        return "RESET";
    case 4:
        return "DUMP";
    default:
        return "";
    }
}

bool connectorNumber(const std::string& name, uint16_t* number) {
    DebugScope scope("ctrlset::connectorNumber");
    // At most two digits can follow the first character, so the value stays within 99. *number is
    // not written for a longer name.
    if (name.size() > 3)
        return false;
    uint16_t value = 0;
    // Starts after the leading letter and stops at the first non-digit: C12 gives 1, then 1 * 10 +
    // 2 = 12. A name without digits there gives 0 and still returns true.
    for (size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
        value = static_cast<uint16_t>(value * 10 + (name[i] - '0'));
    *number = value;
    return true;
}

uint8_t ldPowerSavingPolicy(const std::string& word, bool maxWithCache) {
    DebugScope scope("ctrlset::ldPowerSavingPolicy");
    if (word == "AUTO")
        return 1;
    // Without the capability MAX falls back to the same policy as MAXNOCACHE.
    if (word == "MAX")
        return maxWithCache ? 2 : 6;
    if (word == "NONE")
        return 254;
    if (word == "MAXNOCACHE")
        return 6;
    return 0;
}

} // namespace ctrlset
