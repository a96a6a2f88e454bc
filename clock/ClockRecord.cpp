#include "clock/ClockRecord.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr std::int32_t DaysPer400Years = 146'097;
constexpr std::int32_t DaysPer100Years = 36'524;
constexpr std::int32_t DaysPer4Years = 1'461;
constexpr std::int32_t DaysPerYear = 365;
// Day number of 31 December 9999, the last day a time text can name.
constexpr std::int32_t LastDayNumber = 3'652'059;
// Beyond this many milliseconds the day number would no longer fit in 32 bits;
// such values (and NaN, infinities) get day 0, which no record accepts.
constexpr double MaxMilliseconds = 1e17;

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int MonthLength(int year, int month) {
  static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : lengths[month - 1];
}

}  // namespace

TClockStamp DateTimeToClockStamp(TDateTime value) {
  // Round first, so a value a hair before midnight becomes the next day; ties go
  // to even under the default rounding mode.
  const double product = std::nearbyint(value * MSecsPerDay);
  if (!(std::fabs(product) < MaxMilliseconds)) return TClockStamp{0, 0};
  const auto m = static_cast<std::int64_t>(product);
  if (m >= 0) {
    return TClockStamp{static_cast<std::int32_t>(DateDelta + m / MSecsPerDay),
                       static_cast<std::int32_t>(m % MSecsPerDay)};
  }
  // Negative values hold the day counted back and the time as the magnitude of
  // the fraction, so split the magnitude.
  const std::int64_t a = -m;
  return TClockStamp{static_cast<std::int32_t>(DateDelta - a / MSecsPerDay),
                     static_cast<std::int32_t>(a % MSecsPerDay)};
}

TSystemTime DateTimeToClockRecord(TDateTime value) {
  const TClockStamp stamp = DateTimeToClockStamp(value);
  TSystemTime record{};
  // Outside 1 January 0001 .. 31 December 9999 no text converts; give the
  // all-zero record (year 0, month 0), which no clock setter accepts.
  if (stamp.DayNumber < 1 || stamp.DayNumber > LastDayNumber) return record;

  const std::int32_t n = stamp.DayNumber;
  std::int32_t t = n - 1;
  int year = 1;
  while (t >= DaysPer400Years) {
    t -= DaysPer400Years;
    year += 400;
  }
  int i = t / DaysPer100Years;
  t %= DaysPer100Years;
  if (i == 4) {  // last day of a 400-year cycle
    i = 3;
    t += DaysPer100Years;
  }
  year += 100 * i;
  i = t / DaysPer4Years;
  t %= DaysPer4Years;
  year += 4 * i;
  i = t / DaysPerYear;
  t %= DaysPerYear;
  if (i == 4) {  // 31 December of a leap year
    i = 3;
    t += DaysPerYear;
  }
  year += i;
  int month = 1;
  while (t >= MonthLength(year, month)) {
    t -= MonthLength(year, month);
    ++month;
  }

  record.wYear = static_cast<std::uint16_t>(year);
  record.wMonth = static_cast<std::uint16_t>(month);
  record.wDay = static_cast<std::uint16_t>(t + 1);
  record.wDayOfWeek = static_cast<std::uint16_t>(n % 7);

  const std::int32_t s = stamp.MillisecondOfDay;
  record.wHour = static_cast<std::uint16_t>((s / 60'000) / 60);
  record.wMinute = static_cast<std::uint16_t>((s / 60'000) % 60);
  record.wSecond = static_cast<std::uint16_t>((s % 60'000) / 1000);
  record.wMilliseconds = static_cast<std::uint16_t>((s % 60'000) % 1000);
  return record;
}
