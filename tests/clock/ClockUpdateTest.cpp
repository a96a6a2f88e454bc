/*
 * Tests the step that applies a day value to the system clock, using a driver that only records
 * calls. With the window visible the clock is set and then the change is announced. With it hidden
 * the clock is only set. Records are also converted to seconds and nanoseconds since the Unix
 * epoch, and records before 1970 are refused.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "clock/ClockUpdate.h"
#include "clock/LinuxClockDriver.h"

namespace {

// Records the calls in order; the real clock is never touched.
class TRecordingClockDriver : public TClockDriver {
 public:
  std::vector<std::string> calls;
  void SetSystemTime(const TSystemTime& r) override {
    calls.push_back("set " + std::to_string(r.wYear) + "-" + std::to_string(r.wMonth) + "-" +
                    std::to_string(r.wDay) + " " + std::to_string(r.wHour) + ":" +
                    std::to_string(r.wMinute) + ":" + std::to_string(r.wSecond) + "." +
                    std::to_string(r.wMilliseconds));
  }
  // Records the announcement so that its order relative to the set call can be checked.
  void NotifyTimeChange() override { calls.push_back("notify"); }
};

// Day 38346 is 25 December 2004; the fraction adds 10:30:15.
const TDateTime kChristmas2004 = 38346.0 + (10 * 3600 + 30 * 60 + 15) / 86400.0;

TEST(ClockUpdateTest, SetsThenNotifiesWhileVisible) {
  TRecordingClockDriver driver;
  SetClockFromDateTime(kChristmas2004, driver, true);
  // The recorded text does not pad its numbers, so a zero millisecond reads as ".0".
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"set 2004-12-25 10:30:15.0", "notify"}));
}

TEST(ClockUpdateTest, HiddenWindowSetsWithoutNotifying) {
  TRecordingClockDriver driver;
  SetClockFromDateTime(kChristmas2004, driver, false);
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"set 2004-12-25 10:30:15.0"}));
}

// A time alone lands on 30 December 1899, which the system clock refuses; the
// desktop is told all the same.
TEST(ClockUpdateTest, TimeOnlyValueStillNotifies) {
  TRecordingClockDriver driver;
  // 0.75 of day zero is 18:00 on 30 December 1899.
  SetClockFromDateTime(0.75, driver, true);
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"set 1899-12-30 18:0:0.0", "notify"}));
  timespec ts{};
  // The same record is refused when it is converted to epoch time.
  EXPECT_FALSE(ClockRecordToTimespec(DateTimeToClockRecord(0.75), ts));
}

TEST(ClockUpdateTest, RecordToEpochTime) {
  struct Case {
    TSystemTime record;  // wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds
    bool accepted;
    long long seconds;
    long nanoseconds;
  };
  // 2 147 483 648 seconds is one second past the largest signed 32-bit count, so the seconds field
  // must be wider than 32 bits. The last millisecond of 1969 lies before the epoch and is refused.
  const Case cases[] = {
      {{1970, 1, 4, 1, 0, 0, 0, 0}, true, 0, 0},
      {{2004, 12, 6, 25, 10, 30, 15, 500}, true, 1'103'970'615, 500'000'000},
      {{2000, 2, 2, 29, 0, 0, 0, 0}, true, 951'782'400, 0},
      {{2000, 3, 3, 1, 0, 0, 0, 0}, true, 951'868'800, 0},
      {{2038, 1, 2, 19, 3, 14, 8, 0}, true, 2'147'483'648, 0},
      {{2100, 3, 1, 1, 0, 0, 0, 0}, true, 4'107'542'400, 0},
      {{9999, 12, 5, 31, 23, 59, 59, 999}, true, 253'402'300'799, 999'000'000},
      {{1969, 12, 3, 31, 23, 59, 59, 999}, false, 0, 0},
      {{1899, 12, 6, 30, 12, 0, 0, 0}, false, 0, 0},
      {{0, 0, 0, 0, 0, 0, 0, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Filled with -1 beforehand, so the values checked for accepted records are known to come from
    // the conversion.
    timespec ts{-1, -1};
    const bool accepted = ClockRecordToTimespec(c.record, ts);
    EXPECT_EQ(accepted, c.accepted) << c.record.wYear << "-" << c.record.wMonth;
    if (c.accepted) {
      EXPECT_EQ(static_cast<long long>(ts.tv_sec), c.seconds) << c.record.wYear;
      EXPECT_EQ(ts.tv_nsec, c.nanoseconds) << c.record.wYear;
    }
  }
}

}  // namespace
