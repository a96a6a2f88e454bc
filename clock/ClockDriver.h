#pragma once

#include "clock/ClockRecord.h"

// The platform's clock: set it from a UTC record, and tell the desktop's clock
// display that the time has changed. Neither reports a result.
class TClockDriver {
 public:
  virtual ~TClockDriver() = default;
  virtual void SetSystemTime(const TSystemTime& record) = 0;
  virtual void NotifyTimeChange() = 0;
};
