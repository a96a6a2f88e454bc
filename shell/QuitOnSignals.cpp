#include "shell/QuitOnSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};
volatile std::sig_atomic_t writeEnd = -1;

void OnSignal(int signalNumber) {
  const int savedErrno = errno;
  const char byte = static_cast<char>(signalNumber);
  // A full pipe already holds a pending request to quit.
  [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

TQuitOnSignals::TQuitOnSignals(QObject* parent) : QObject(parent) {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe2");
  writeEnd = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

TQuitOnSignals::~TQuitOnSignals() {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  writeEnd = -1;
  delete notifier_;
  close(pipe_[0]);
  close(pipe_[1]);
}

void TQuitOnSignals::Drain() {
  char bytes[64];
  bool received = false;
  // Bounded: the pipe is non-blocking and holds few bytes.
  while (read(pipe_[0], bytes, sizeof bytes) > 0) received = true;
  if (!received) return;
  requested_ = true;
  // Every running loop ends, an open error box's own included.
  QCoreApplication::exit(0);
}
