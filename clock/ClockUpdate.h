#pragma once

#include "clock/ClockDriver.h"
#include "common/DateTime.h"

// Sets the clock from the value (taken as UTC) and, only while the main window
// is visible, tells the desktop afterwards, whatever the set call gave.
void SetClockFromDateTime(TDateTime value, TClockDriver& driver, bool mainWindowVisible);
