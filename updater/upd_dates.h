// Dates of the automatic check: 16-bit DOS dates, today from a clock the tests can replace,
// and whole-day arithmetic on the calendar (no seconds, so daylight saving cannot shift it).
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

// bits 9-15 year - 1980, bits 5-8 month, bits 0-4 day.
uint16_t UpdDosDate(int year, int month, int day);
// Days since 1970-01-01 of a DOS date; out-of-range months and days roll over as the C
// library's calendar conversion rolls them (month 13 is January of the next year).
int64_t UpdDosDateToDayNumber(uint16_t dosDate);
// The DOS date of a day number, held to the DOS range (1980-01-01 .. 2107-12-31).
uint16_t UpdDayNumberToDosDate(int64_t dayNumber);

// The clock (seconds since the epoch); null puts the system clock back.
void UpdSetClock(std::function<time_t()> clock);
// Today in the local time zone, as a day number and as a DOS date.
int64_t UpdTodayDayNumber();
uint16_t UpdToday();
// Whole days from today until the date; 0 when it is today or past.
uint32_t UpdDaysUntil(uint16_t dosDate);
// Today plus n days.
uint16_t UpdTodayPlus(uint32_t days);
