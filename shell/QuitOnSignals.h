#pragma once

#include <QObject>
#include <csignal>

class QSocketNotifier;

// Ends the event loop, as the end of a session does, when the process gets
// SIGTERM, SIGINT or SIGHUP: the window and its socket are then destroyed
// normally and the exit status is 0. The handler only writes to a pipe; the
// quitting happens on the event loop's thread. One instance at a time.
class TQuitOnSignals : public QObject {
  Q_OBJECT
 public:
  explicit TQuitOnSignals(QObject* parent = nullptr);
  ~TQuitOnSignals() override;

  // A signal came: set before the event loop runs (while a box of the first
  // activation was open, say), it tells the program not to start the loop.
  bool Requested() const { return requested_; }

 private:
  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  struct sigaction previous_[3] = {};
  bool requested_ = false;

  void Drain();
};
