/*
 * Converts between 16-bit DOS dates and a count of days since 1970-01-01, and does its arithmetic
 * on that count. Today comes from a replaceable clock, read in the local time zone. The day count
 * then gives either a difference or, after a clamp, a DOS date again. The clock is shared state
 * behind a mutex.
 */
#include "updater/upd_dates.h"

#include <algorithm>
#include <mutex>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as months 10 and 11 of the year before, so a leap day comes last:
    // 2024-02-29 gives y 2023 and doy 365.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int* year, int* month, int* day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *day = int(doy - (153 * mp + 2) / 5 + 1);
    *month = int(mp < 10 ? mp + 3 : mp - 9);
    *year = int(yoe + era * 400 + (*month <= 2));
}

std::mutex s_clockLock;
std::function<time_t()> s_clock;

time_t Now() {
    std::lock_guard<std::mutex> lock(s_clockLock);
    // The clock runs with the lock held, so it must not call UpdSetClock itself.
    return s_clock ? s_clock() : time(nullptr);
}

}  // namespace

uint16_t UpdDosDate(int year, int month, int day) {
    return uint16_t(((year - 1980) & 0x7F) << 9 | (month & 0xF) << 5 | (day & 0x1F));
}

int64_t UpdDosDateToDayNumber(uint16_t dosDate) {
    int64_t year = 1980 + (dosDate >> 9);
    int64_t month = (dosDate >> 5) & 0xF;  // 0-15
    int64_t day = dosDate & 0x1F;          // 0-31
    // Month 0 is December of the year before, 13-15 fall in the next year; day 0 is the last
    // day of the month before.
    int64_t m0 = month - 1;
    // Month 0 gives m0 -1: one year down, and m0 wraps to 11. Month 13 gives m0 12: one year up,
    // and m0 becomes 0.
    year += m0 >= 0 ? m0 / 12 : -1;
    m0 = ((m0 % 12) + 12) % 12;
    return DaysFromCivil(year, m0 + 1, 1) + day - 1;
}

uint16_t UpdDayNumberToDosDate(int64_t dayNumber) {
    const int64_t first = DaysFromCivil(1980, 1, 1);
    const int64_t last = DaysFromCivil(2107, 12, 31);
    int y, m, d;
    // Without the clamp 2108 would wrap in the 7-bit year field: 128 & 0x7F is 0, which reads as
    // 1980.
    CivilFromDays(std::clamp(dayNumber, first, last), &y, &m, &d);
    return UpdDosDate(y, m, d);
}

void UpdSetClock(std::function<time_t()> clock) {
    std::lock_guard<std::mutex> lock(s_clockLock);
    s_clock = std::move(clock);
}

int64_t UpdTodayDayNumber() {
    time_t now = Now();
    struct tm local {};
    localtime_r(&now, &local);
    return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

uint16_t UpdToday() { return UpdDayNumberToDosDate(UpdTodayDayNumber()); }

uint32_t UpdDaysUntil(uint16_t dosDate) {
    int64_t days = UpdDosDateToDayNumber(dosDate) - UpdTodayDayNumber();
    return days > 0 ? uint32_t(days) : 0;
}

uint16_t UpdTodayPlus(uint32_t days) { return UpdDayNumberToDosDate(UpdTodayDayNumber() + days); }
