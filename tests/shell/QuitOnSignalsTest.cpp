/*
 * Tests TQuitOnSignals, which while it exists turns SIGTERM, SIGINT and SIGHUP into an exit of the
 * innermost running event loop with status 0 and sets Requested(). The destructor puts back the
 * handlers that were in place before.
 */
#include "shell/QuitOnSignals.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <csignal>

#include "ShellTestSupport.h"

namespace {

TEST(QuitOnSignals, EachTerminationSignalEndsTheEventLoopWithStatusZero) {
  // A fresh instance per signal, destroyed at the end of each pass, so every pass starts with
  // Requested() false.
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    TQuitOnSignals quit;
    EXPECT_FALSE(quit.Requested());
    ASSERT_EQ(raise(signalNumber), 0);
    EXPECT_EQ(RunEventLoop(5000), 0) << "signal " << signalNumber;
    EXPECT_TRUE(quit.Requested());
  }
}

TEST(QuitOnSignals, EndsABoxOpenBeforeTheEventLoopRuns) {
  // As an error box of the first activation, before the application's loop.
  TQuitOnSignals quit;
  QEventLoop box;
  QTimer deadline;
  QObject::connect(&deadline, &QTimer::timeout, [&] { box.exit(kDeadlineCode); });
  deadline.start(5000);
  // The raise is queued to run inside box.exec(), so the signal arrives while that nested loop is
  // the one running; a result of 0 rather than the deadline code shows it was ended by the signal.
  QTimer::singleShot(0, [] { raise(SIGTERM); });
  EXPECT_EQ(box.exec(), 0);
  EXPECT_TRUE(quit.Requested());
}

TEST(QuitOnSignals, GivesTheSignalsBackWhenDestroyed) {
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  { TQuitOnSignals quit; }
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
