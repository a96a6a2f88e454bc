#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "clock/ClockDriver.h"
#include "shell/ErrorDisplay.h"

// Records every box instead of showing it.
class TRecordingErrorDisplay : public TErrorDisplay {
 public:
  struct Box {
    std::string title;
    std::string text;
  };
  std::vector<Box> boxes;
  void Show(const std::string& title, const std::string& text) override {
    boxes.push_back({title, text});
  }
};

// Records the clock calls; never touches the host clock.
class TRecordingClockDriver : public TClockDriver {
 public:
  std::vector<TSystemTime> records;
  int notifications = 0;
  void SetSystemTime(const TSystemTime& record) override { records.push_back(record); }
  void NotifyTimeChange() override { ++notifications; }
};

// UDP port 123 is free only inside the private network namespace.
#define SKIP_WITHOUT_PORT_123()                                                        \
  do {                                                                                 \
    if (std::getenv("CHRONAVAL_NO_NETNS") != nullptr)                                  \
      GTEST_SKIP() << "no private network namespace: UDP port 123 can't be used here"; \
  } while (0)

// Runs the application's event loop until something ends it or the deadline
// passes; the result is the loop's exit code, kDeadlineCode at the deadline.
inline constexpr int kDeadlineCode = 42;
inline int RunEventLoop(int deadlineMs) {
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(kDeadlineCode); });
  deadline.start(deadlineMs);
  return QCoreApplication::exec();
}

// Processes events until the condition holds or the deadline passes.
inline bool ProcessEventsUntil(const std::function<bool()>& condition, int deadlineMs = 5000) {
  QDeadlineTimer deadline(deadlineMs);
  QTimer wake;  // so that waiting for events never outlasts the deadline by much
  wake.start(10);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}
