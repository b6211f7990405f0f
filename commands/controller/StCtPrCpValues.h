// Values of the controller set command that are checked and converted before
// anything is sent: schedule start times and delays, the controller clock,
// lists of excluded virtual drives, personality words, the firmware debug
// request, connector names and power-saving policies.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "base/ArrayList.h"

struct HX_CTRL_TIME;

namespace ctrlset {

// A schedule's first run as typed: starttime=yyyy/mm/dd hh.
struct ScheduleStart {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
};

// True for a real date from the year 2000 on and an hour from 0 to 23.
bool validScheduleStart(const ScheduleStart& start);
// The broken-down local time the controller data layer takes: only year,
// month, day and hour set.
struct tm scheduleStartTime(const ScheduleStart& start);
// "yyyy/mm/dd hh:00:00".
std::string scheduleStartText(const ScheduleStart& start);

// The delay between two runs of a schedule, in hours as typed.
enum class DelayCheck { kOk, kAboveLimit, kInvalid };
// Seconds between runs: 0 hours is 0xFFFFFFFF (run continuously); negative
// values and values whose seconds do not fit 32 bits are invalid; above
// limitHours (when not 0) is kAboveLimit.
DelayCheck scheduleDelay(int32_t hours, uint32_t limitHours, uint32_t* seconds);
// The hours a delay in seconds stands for, as shown (0xFFFFFFFF shows 0).
int32_t delayHours(uint32_t seconds);

// The controller clock from time=yyyymmdd hh:mm:ss.
enum class ClockCheck { kOk, kYearBefore2000, kInvalid };
// Fills the 8-byte clock record; kInvalid for a month, day, hour, minute or
// second out of its range (nothing may be sent then).
ClockCheck clockFromParts(int32_t date, int32_t hours, int32_t minutes, int32_t seconds, HX_CTRL_TIME* out);
// The clock record from a broken-down local time (time=systemtime).
void clockFromLocalTime(const struct tm& local, HX_CTRL_TIME* out);
// "yyyy/mm/dd hh:mm:ss".
std::string clockText(const HX_CTRL_TIME& clock);

// The room a schedule record has for excluded target ids: the long layouts
// hold a list (96 patrol read, 74 consistency check), the compact one a map
// whose count is one byte.
uint32_t excludedRoom(bool compactLayout, bool consistencyCheck);
enum class ExcludeAdd { kAdded, kAlreadyListed, kNoRoom };
// Adds the target id unless the list holds it already or is full.
ExcludeAdd addExcluded(ArrayList<uint16_t>& list, uint16_t targetId, uint32_t room);

// The personality code of an upper-cased word; 0 for a word this controller
// does not take (JBOD only without, EHBA only with the OEM code 2).
uint16_t personalityCode(const std::string& word, uint32_t oem);
// The entry of the 24-byte personality list that offers the code; -1 if none.
int32_t offeredPersonality(const uint8_t* list, uint32_t length, uint16_t code);

// A firmware debug request: the variable (0-128) and the operation (0-4, not
// 3) as typed; a level goes with every operation but 2 (clear).
bool validDebugRequest(int32_t type, int32_t option, bool levelGiven);
// The operation as the success row shows it.
const char* debugOperationText(uint8_t option);

// The connector number of a name of at most three characters (C1: 1, C12:
// 12); false for a longer name.
bool connectorNumber(const std::string& name, uint16_t* number);

// The default power-saving policy of virtual drives for an upper-cased word:
// AUTO 1, MAX 2 (6 without the max-with-cache capability), NONE 254,
// MAXNOCACHE 6; 0 for any other word.
uint8_t ldPowerSavingPolicy(const std::string& word, bool maxWithCache);

} // namespace ctrlset
