#pragma once

#include <ctime>

#include "clock/ClockDriver.h"

// Seconds and nanoseconds since 1970-01-01 00:00:00 UTC for a UTC record.
// False for a record the system clock can't take (a year before 1970, or
// fields out of their ranges).
bool ClockRecordToTimespec(const TSystemTime& record, timespec& result);

// The system's realtime clock, and the desktop clock told over the session bus.
class TLinuxClockDriver : public TClockDriver {
 public:
  // clock_settime(CLOCK_REALTIME); a refusal (no CAP_SYS_TIME, a year before
  // 1970) is silent.
  void SetSystemTime(const TSystemTime& record) override;
  // Signals clockUpdated on org.kde.kcmshell_clock, which Plasma's clock
  // listens for; without a session bus nothing is sent.
  void NotifyTimeChange() override;
};
