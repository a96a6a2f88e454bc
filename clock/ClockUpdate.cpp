#include "clock/ClockUpdate.h"

#include "clock/ClockRecord.h"

void SetClockFromDateTime(TDateTime value, TClockDriver& driver, bool mainWindowVisible) {
  driver.SetSystemTime(DateTimeToClockRecord(value));
  // The desktop is told after the clock call, whether it took or not.
  if (mainWindowVisible) driver.NotifyTimeChange();
}
