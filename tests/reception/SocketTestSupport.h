#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// Socket notifiers need a Qt application object; one is made at first use and
// kept for the rest of the test program.
void EnsureQtApp();

// Runs the event loop until done() holds or the time limit passes; returns done().
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(5));

// Runs the event loop for a while, for checks that nothing more happens.
void PumpFor(std::chrono::milliseconds span);

// Open descriptors of this process, to catch leaks.
int OpenDescriptorCount();

// A plain UDP socket sending to a loopback address.
class UdpSender {
 public:
  UdpSender();
  ~UdpSender();
  UdpSender(const UdpSender&) = delete;
  UdpSender& operator=(const UdpSender&) = delete;

  void Send(std::uint16_t port, const std::string& payload, const char* host = "127.0.0.1");
  // Its own port, as the receiver sees it.
  std::uint16_t Port() const;

 private:
  int fd_;
};
