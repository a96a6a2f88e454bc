#pragma once

// A date-time value: whole days since 30 December 1899 (day 0) plus the time of
// day as a fraction of 24 hours. Dates before day 0 are stored as the day
// number minus the time, so the value is negative and |fraction| is the time.
using TDateTime = double;

inline constexpr int MSecsPerDay = 86'400'000;
// Day number of 30 December 1899 when 1 January 0001 is day 1.
inline constexpr int DateDelta = 693'594;
