/*
 * Helpers for the reception tests: one Qt application object shared by the whole test program,
 * event-loop pumping bounded by a steady-clock deadline, a descriptor count for leak checks, and a
 * UDP sender socket whose port is fixed by its first send.
 */
#include "SocketTestSupport.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>

void EnsureQtApp() {
  if (QCoreApplication::instance() != nullptr) return;
  // Static because QCoreApplication keeps referring to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "tests_reception";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process: tearing Qt down among other statics is fragile.
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    // Each round processes events for at most 10 ms before the deadline is checked again.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Checked once more so a condition met during the last round still counts.
  return done();
}

void PumpFor(std::chrono::milliseconds span) {
  const auto deadline = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

int OpenDescriptorCount() {
  int count = 0;
  // The count includes the descriptor opendir itself holds, so only differences between two calls
  // are meaningful.
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

UdpSender::UdpSender() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  EXPECT_GE(fd_, 0) << "sender socket";
}

UdpSender::~UdpSender() {
  if (fd_ >= 0) close(fd_);
}

void UdpSender::Send(std::uint16_t port, const std::string& payload, const char* host) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  ASSERT_EQ(inet_pton(AF_INET, host, &to.sin_addr), 1) << host;
  const ssize_t sent = sendto(fd_, payload.data(), payload.size(), 0,
                              reinterpret_cast<const sockaddr*>(&to), sizeof to);
  ASSERT_EQ(sent, static_cast<ssize_t>(payload.size())) << "sendto: " << errno;
}

std::uint16_t UdpSender::Port() const {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  // An unbound socket reports port 0, so the result means something only after the first Send.
  if (getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}
