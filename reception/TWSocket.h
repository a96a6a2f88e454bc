#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

#include "reception/DatagramReader.h"
#include "reception/SocketException.h"

class QSocketNotifier;

enum class TSocketState {
  wsInvalidState,
  wsOpened,
  wsBound,
  wsConnecting,
  wsConnected,
  wsAccepting,
  wsListening,
  wsClosed
};

class TWSocket;
// Sender and the 16-bit error code carried by the notification.
using TSessionConnected = std::function<void(TWSocket& Sender, std::uint16_t Error)>;
using TSessionClosed = std::function<void(TWSocket& Sender, std::uint16_t Error)>;
using TDataAvailable = std::function<void(TWSocket& Sender, std::uint16_t Error)>;

// A UDP listening socket component over BSD sockets, delivering its events on
// the thread of the Qt event loop.
class TWSocket : public QObject, public TDatagramReader {
  Q_OBJECT
 public:
  explicit TWSocket(QObject* owner = nullptr);
  ~TWSocket() override;

  const std::string& Proto() const { return proto_; }
  const std::string& Addr() const { return addr_; }
  const std::string& Port() const { return port_; }
  void SetProto(const std::string& value);
  void SetAddr(const std::string& value);
  void SetPort(const std::string& value);
  const std::string& LocalAddr() const { return localAddr_; }
  void SetLocalAddr(const std::string& value);

  TSocketState State() const { return state_; }
  std::int32_t LastError() const { return lastError_; }
  std::int32_t ReadCount() const { return readCount_; }
  // The port actually bound, in host order; 0 when closed.
  std::uint16_t BoundPort() const;
  // The socket descriptor, -1 when the component holds none.
  int HSocket() const { return handle_; }

  // Datagrams handled by one read notification at most: a flood must not keep
  // the event loop (window, timer) from running. The rest waits for the next
  // notification, which follows at once since data is still pending.
  static constexpr int kMaxDatagramsPerNotification = 64;

  void Listen();
  int ReadDatagram(void* buffer, int bufferSize, sockaddr_in& from, int& fromLen) override;
  void Close();

  TSessionConnected OnSessionConnected;
  TSessionClosed OnSessionClosed;
  TDataAvailable OnDataAvailable;

 private:
  std::string proto_ = "tcp";
  std::string addr_;
  std::string port_;
  std::string localAddr_ = "0.0.0.0";
  TSocketState state_ = TSocketState::wsClosed;
  std::int32_t lastError_ = 0;
  std::int32_t readCount_ = 0;
  int handle_ = -1;
  bool datagram_ = false;
  // Changes whenever a socket is opened or dropped, so that the receive loop
  // notices a handler that closed (and perhaps reopened) the component.
  unsigned generation_ = 0;
  QSocketNotifier* notifier_ = nullptr;

  [[noreturn]] void Fail(int errnoValue, const char* op);
  void Register();
  void HandleReadNotification();
  void ReceiveLoop();
  bool DatagramPending();
  void DropDatagram();
  void ReleaseNotifier();
  void CloseSocket(bool destroying);
  void RestoreDefaults();
};
