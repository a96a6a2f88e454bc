#pragma once

#include <cstdint>

#include "common/DateTime.h"

// The clock's record of a moment, read as UTC.
struct TSystemTime {
  std::uint16_t wYear;
  std::uint16_t wMonth;      // 1 = January
  std::uint16_t wDayOfWeek;  // 0 = Sunday
  std::uint16_t wDay;
  std::uint16_t wHour;
  std::uint16_t wMinute;
  std::uint16_t wSecond;
  std::uint16_t wMilliseconds;
};

// A value rounded to whole milliseconds: day 1 is 1 January 0001.
struct TClockStamp {
  std::int32_t DayNumber;
  std::int32_t MillisecondOfDay;
};

TClockStamp DateTimeToClockStamp(TDateTime value);
TSystemTime DateTimeToClockRecord(TDateTime value);
