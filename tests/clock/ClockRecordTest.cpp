/*
 * Checks that day values convert to clock records and stamps. The conversion is tested at fixed
 * points, against the std::chrono civil calendar for every day, and with values outside the
 * calendar. Day zero is 30 December 1899 at midnight, and the weekday is counted from Sunday as 0.
 * Times round to the nearest millisecond with ties to even. For negative values the day counts
 * backwards while the time of day comes from the magnitude of the fraction.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "clock/ClockRecord.h"

namespace {

struct RecordCase {
  const char* name;
  TDateTime value;
  // The expected record's fields are written in this order in every table entry.
  TSystemTime expected;  // wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds
};

std::string Show(const TSystemTime& r) {
  return std::to_string(r.wYear) + "-" + std::to_string(r.wMonth) + "-" + std::to_string(r.wDay) +
         " dow " + std::to_string(r.wDayOfWeek) + " " + std::to_string(r.wHour) + ":" +
         std::to_string(r.wMinute) + ":" + std::to_string(r.wSecond) + "." +
         std::to_string(r.wMilliseconds);
}

// One millisecond expressed as a fraction of a day, used to place values just either side of a
// rounding boundary.
constexpr double OneMs = 1.0 / MSecsPerDay;

// Worked example: -1.25 means day -1 (29 December) at six hours, because the 0.25 fraction is read
// as time forward from that day's midnight. That is why -0.25 and 0.25 give the same record.
const RecordCase kRecordCases[] = {
    {"noon of day zero is a Saturday", 0.5, {1899, 12, 6, 30, 12, 0, 0, 0}},
    {"first day of the calendar is a Monday", 1.0 - DateDelta, {1, 1, 1, 1, 0, 0, 0, 0}},
    {"under half a ms before midnight rounds into the next day",
     1.0 - 0.4 * OneMs,
     {1899, 12, 0, 31, 0, 0, 0, 0}},
    {"over half a ms before midnight stays on the day",
     1.0 - 0.6 * OneMs,
     {1899, 12, 6, 30, 23, 59, 59, 999}},
    {"negative value counts days back, time from the magnitude",
     -1.25,
     {1899, 12, 5, 29, 6, 0, 0, 0}},
    {"negative fraction of day zero", -0.25, {1899, 12, 6, 30, 6, 0, 0, 0}},
    {"positive fraction of day zero", 0.25, {1899, 12, 6, 30, 6, 0, 0, 0}},
    {"leap day of a 400-year leap year", 36585.0, {2000, 2, 2, 29, 0, 0, 0, 0}},
    {"day 366 of a leap year", 36891.75, {2000, 12, 0, 31, 18, 0, 0, 0}},
    {"1900 has no leap day: 28 February", 60.0, {1900, 2, 3, 28, 0, 0, 0, 0}},
    {"1900 has no leap day: then 1 March", 61.0, {1900, 3, 4, 1, 0, 0, 0, 0}},
    {"last millisecond of 9999",
     2958465.0 + 86'399'999.0 * OneMs,
     {9999, 12, 5, 31, 23, 59, 59, 999}},
    {"a time of day with every field set",
     38346.0 + (10 * 3600 + 30 * 60 + 15) / 86400.0 + 500 * OneMs,
     {2004, 12, 6, 25, 10, 30, 15, 500}},
    // 1/2048 and 3/2048 of a day are 42187.5 and 126562.5 ms exactly: ties go to even.
    {"tie rounds up to even", 1.0 / 2048, {1899, 12, 6, 30, 0, 0, 42, 188}},
    {"tie rounds down to even", 3.0 / 2048, {1899, 12, 6, 30, 0, 2, 6, 562}},
    {"negative tie rounds to even", -1.0 / 2048, {1899, 12, 6, 30, 0, 0, 42, 188}},
};

TEST(ClockRecordTest, DecodesTheTable) {
  for (const RecordCase& c : kRecordCases) {
    const TSystemTime got = DateTimeToClockRecord(c.value);
    EXPECT_EQ(Show(got), Show(c.expected)) << c.name;
  }
}

// DayNumber counts days so that value 0 lies at DateDelta. -1.25 therefore lands on DateDelta - 1
// at 21 600 000 ms. A value 0.4 ms before midnight rounds up to the next day at millisecond 0.
TEST(ClockRecordTest, StampSplitsNegativeValuesByMagnitude) {
  const TClockStamp stamp = DateTimeToClockStamp(-1.25);
  EXPECT_EQ(stamp.DayNumber, DateDelta - 1);
  EXPECT_EQ(stamp.MillisecondOfDay, 6 * 3'600'000);
  const TClockStamp next = DateTimeToClockStamp(1.0 - 0.4 * OneMs);
  EXPECT_EQ(next.DayNumber, DateDelta + 1);
  EXPECT_EQ(next.MillisecondOfDay, 0);
}

// Values that no time text gives: no crash, and a record no clock accepts.
TEST(ClockRecordTest, ValuesOutsideTheCalendarGiveTheEmptyRecord) {
  // -DateDelta is day number 0, one day before 1 January of year 1. 2958466 is the day after the
  // last day the calendar covers.
  const double outside[] = {
      -static_cast<double>(DateDelta),  // day 0, 31 December of year 0
      2958466.0,                        // 1 January 10000
      1e300,
      -1e300,
      std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
  };
  for (double value : outside) {
    const TSystemTime got = DateTimeToClockRecord(value);
    // An empty record has year 0 and month 0; no clock conversion accepts it.
    EXPECT_EQ(got.wYear, 0) << value;
    EXPECT_EQ(got.wMonth, 0) << value;
  }
  // NaN also gives day number 0 in the stamp.
  EXPECT_EQ(DateTimeToClockStamp(std::numeric_limits<double>::quiet_NaN()).DayNumber, 0);
}

// Every day of the calendar against the standard library's civil calendar,
// each with a different time of day, values before day zero included.
TEST(ClockRecordTest, EveryDayMatchesTheCivilCalendar) {
  using namespace std::chrono;
  const sys_days firstDay = sys_days{year{1} / January / 1};
  int mismatches = 0;
  // Stops after five mismatches so a broken conversion reports a handful of days instead of
  // millions.
  for (std::int32_t n = 1; n <= 3'652'059 && mismatches < 5; ++n) {
    // Multiplying by the prime 7919 and reducing modulo the day's length gives each day a
    // different time of day, spread over the whole day.
    const std::int64_t ms = (static_cast<std::int64_t>(n) * 7919) % MSecsPerDay;
    const double days = n - DateDelta;
    // Before day zero the fraction is subtracted, because negative values take their time of day
    // from the magnitude.
    const TDateTime value = n >= DateDelta ? days + static_cast<double>(ms) / MSecsPerDay
                                           : days - static_cast<double>(ms) / MSecsPerDay;
    const sys_days civil = firstDay + std::chrono::days{n - 1};
    const year_month_day ymd{civil};
    const TSystemTime expected{
        static_cast<std::uint16_t>(static_cast<int>(ymd.year())),
        static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month())),
        static_cast<std::uint16_t>(weekday{civil}.c_encoding()),
        static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day())),
        static_cast<std::uint16_t>(ms / 3'600'000),
        static_cast<std::uint16_t>(ms / 60'000 % 60),
        static_cast<std::uint16_t>(ms / 1000 % 60),
        static_cast<std::uint16_t>(ms % 1000),
    };
    const TSystemTime got = DateTimeToClockRecord(value);
    // Every field is compared at once, the weekday included.
    if (std::memcmp(&got, &expected, sizeof got) != 0) {
      ++mismatches;
      ADD_FAILURE() << "day " << n << ": got " << Show(got) << ", expected " << Show(expected);
    }
  }
}

}  // namespace
