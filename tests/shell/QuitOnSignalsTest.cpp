#include "shell/QuitOnSignals.h"

#include <gtest/gtest.h>

#include <csignal>

#include "ShellTestSupport.h"

namespace {

TEST(QuitOnSignals, EachTerminationSignalEndsTheEventLoopWithStatusZero) {
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    TQuitOnSignals quit;
    ASSERT_EQ(raise(signalNumber), 0);
    EXPECT_EQ(RunEventLoop(5000), 0) << "signal " << signalNumber;
  }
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
