#include "clock/LinuxClockDriver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <cstdint>

namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date, counting in
// 400-year eras that start on 1 March so that leap days fall at an era's end.
std::int64_t DaysFromCivil(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;  // y >= 1969 here, never negative
  const int yearOfEra = y - era * 400;
  const int monthFromMarch = month > 2 ? month - 3 : month + 9;
  const int dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 days lie between 0000-03-01 and 1970-01-01.
  return static_cast<std::int64_t>(era) * 146'097 + dayOfEra - 719'468;
}

}  // namespace

bool ClockRecordToTimespec(const TSystemTime& record, timespec& result) {
  if (record.wYear < 1970 || record.wMonth < 1 || record.wMonth > 12 || record.wDay < 1 ||
      record.wDay > 31 || record.wHour > 23 || record.wMinute > 59 || record.wSecond > 59 ||
      record.wMilliseconds > 999) {
    return false;
  }
  const std::int64_t days = DaysFromCivil(record.wYear, record.wMonth, record.wDay);
  result.tv_sec = static_cast<time_t>(days * 86'400 + record.wHour * 3'600 + record.wMinute * 60 +
                                      record.wSecond);
  result.tv_nsec = static_cast<long>(record.wMilliseconds) * 1'000'000;
  return true;
}

void TLinuxClockDriver::SetSystemTime(const TSystemTime& record) {
  timespec when{};
  if (!ClockRecordToTimespec(record, when)) return;
  // The result is deliberately not examined: a refused step changes nothing
  // and is not reported.
  (void)clock_settime(CLOCK_REALTIME, &when);
}

void TLinuxClockDriver::NotifyTimeChange() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  bus.send(QDBusMessage::createSignal(QStringLiteral("/org/kde/kcmshell_clock"),
                                      QStringLiteral("org.kde.kcmshell_clock"),
                                      QStringLiteral("clockUpdated")));
}
