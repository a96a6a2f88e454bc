#include "reception/TWSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "reception/WinSockError.h"

namespace {

// Blanks in the widest sense: spaces and control characters.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string Trim(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

bool StartsWithDigit(const std::string& text) {
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// The leading decimal digits, as a C atoi reads them; wraps rather than
// overflows on absurdly long texts.
unsigned LeadingNumber(const std::string& text) {
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10u + static_cast<unsigned>(c - '0');
  }
  return value;
}

[[noreturn]] void ResolveFailure(const char* resolver, const char* what, const std::string& text,
                                 std::int32_t code) {
  throw ESocketException(std::string("listen: ") + resolver + ": Cannot convert " + what + " '" +
                         text + "', Error #" + std::to_string(code));
}

// The protocol database has no WinSock code of its own: a name it lacks is
// reported as WinSock's "No Data".
constexpr std::int32_t kNoData = 11004;

std::int32_t ResolveProto(const std::string& proto) {
  if (StartsWithDigit(proto)) return static_cast<std::int32_t>(LeadingNumber(proto));
  protoent entry{};
  protoent* found = nullptr;
  char buffer[1024];
  const int rc = getprotobyname_r(proto.c_str(), &entry, buffer, sizeof buffer, &found);
  if (found == nullptr) {
    ResolveFailure("WSocketResolveProto", "protocol", proto,
                   rc == 0 ? kNoData : WinSockErrorFromErrno(rc));
  }
  return found->p_proto;
}

// Network byte order.
std::uint16_t ResolvePort(const std::string& port, const std::string& proto) {
  if (StartsWithDigit(port)) return htons(static_cast<std::uint16_t>(LeadingNumber(port)));
  servent entry{};
  servent* found = nullptr;
  char buffer[1024];
  const int rc = getservbyname_r(port.c_str(), StartsWithDigit(proto) ? nullptr : proto.c_str(),
                                 &entry, buffer, sizeof buffer, &found);
  if (found == nullptr) {
    ResolveFailure("WSocketResolvePort", "port", port,
                   rc == 0 ? kNoData : WinSockErrorFromErrno(rc));
  }
  return static_cast<std::uint16_t>(found->s_port);
}

std::int32_t HostLookupCode(int gaiError) {
  switch (gaiError) {
    case EAI_NONAME:
      return 11001;
    case EAI_AGAIN:
      return 11002;
    case EAI_FAIL:
      return 11003;
    case EAI_SYSTEM:
      return WinSockErrorFromErrno(errno);
    default:
      return kNoData;
  }
}

// Network byte order. Dotted texts take the classic inet_addr forms (short
// and hexadecimal parts included); anything else is a host name.
in_addr_t ResolveAddr(const std::string& addr) {
  in_addr dotted{};
  if (inet_aton(addr.c_str(), &dotted) != 0) return dotted.s_addr;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* list = nullptr;
  const int rc = getaddrinfo(addr.c_str(), nullptr, &hints, &list);
  if (rc != 0 || list == nullptr) {
    ResolveFailure("WSocketResolveHost", "host address", addr, HostLookupCode(rc));
  }
  const in_addr_t result = reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(list);
  return result;
}

}  // namespace

TWSocket::TWSocket(QObject* owner) : QObject(owner) {}

TWSocket::~TWSocket() {
  try {
    CloseSocket(true);
  } catch (...) {
    // Nobody is left to be told that closing failed.
  }
}

void TWSocket::SetProto(const std::string& value) {
  if (value == proto_) return;
  if (state_ != TSocketState::wsClosed) throw ESocketException("Cannot change Proto if not closed");
  proto_ = Trim(value);
}

void TWSocket::SetAddr(const std::string& value) {
  if (value == addr_) return;
  if (state_ != TSocketState::wsClosed) throw ESocketException("Cannot change Addr if not closed");
  addr_ = Trim(value);
}

void TWSocket::SetPort(const std::string& value) {
  if (value == port_) return;
  if (state_ != TSocketState::wsClosed) throw ESocketException("Cannot change Port if not closed");
  port_ = Trim(value);
}

void TWSocket::SetLocalAddr(const std::string& value) {
  localAddr_ = Trim(value);
}

std::uint16_t TWSocket::BoundPort() const {
  if (handle_ < 0) return 0;
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(handle_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

void TWSocket::Fail(int errnoValue, const char* op) {
  lastError_ = WinSockErrorFromErrno(errnoValue);
  throw ESocketException(WinSockErrorMessage(lastError_, op));
}

void TWSocket::Listen() {
  // Opening a second socket over the first would leak it.
  if (handle_ >= 0) throw ESocketException("listen: socket is already open");
  if (port_.empty()) throw ESocketException("listen: port not assigned");
  if (addr_.empty()) throw ESocketException("listen: address not assigned");
  if (proto_.empty()) throw ESocketException("listen: protocol not assigned");

  const std::int32_t protocol = ResolveProto(proto_);
  const std::uint16_t port = ResolvePort(port_, proto_);
  const in_addr_t address = ResolveAddr(addr_);
  const bool datagram = protocol == IPPROTO_UDP;

  const int fd = ::socket(AF_INET, (datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, protocol);
  if (fd < 0) Fail(errno, "socket");

  // No SO_REUSEADDR: a port held by another socket must make the bind fail.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = port;
  local.sin_addr.s_addr = address;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    const int bindError = errno;
    ::close(fd);
    Fail(bindError, "Bind");
  }
  // A stream socket only waits for connections; this component delivers no
  // accepted sessions, so it registers for nothing.
  if (!datagram && ::listen(fd, SOMAXCONN) != 0) {
    const int listenError = errno;
    ::close(fd);
    Fail(listenError, "listen");
  }
  handle_ = fd;
  datagram_ = datagram;
  ++generation_;
  state_ = TSocketState::wsBound;
  state_ = TSocketState::wsListening;
  if (!datagram) return;

  // A datagram socket has no peer to wait for: it is connected at once, and
  // says so before it is registered for notifications.
  state_ = TSocketState::wsConnected;
  const unsigned generation = generation_;
  if (OnSessionConnected) OnSessionConnected(*this, 0);
  if (generation != generation_) return;  // the handler closed the socket
  Register();
}

void TWSocket::Register() {
  const int flags = ::fcntl(handle_, F_GETFL);
  if (flags < 0 || ::fcntl(handle_, F_SETFL, flags | O_NONBLOCK) != 0)
    Fail(errno, "WSAASyncSelect");
  // The notifier is level-triggered: a datagram that came in before this
  // point, or one left over after a receive loop, still raises a notification.
  notifier_ = new QSocketNotifier(static_cast<qintptr>(handle_), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { HandleReadNotification(); });
}

void TWSocket::HandleReadNotification() {
  if (handle_ >= 0) ReceiveLoop();
}

void TWSocket::ReceiveLoop() {
  const unsigned generation = generation_;
  for (int round = 0; round < kMaxDatagramsPerNotification; ++round) {
    lastError_ = 0;
    if (OnDataAvailable) {
      try {
        OnDataAvailable(*this, 0);
      } catch (...) {
        // A handler's failure ends this loop only; reception goes on.
        return;
      }
    } else {
      // Nobody takes the data: drop it, or the notification would come back
      // for ever.
      DropDatagram();
    }
    if (generation != generation_) return;
    if (lastError_ != 0) return;
    if (!DatagramPending()) return;
  }
}

bool TWSocket::DatagramPending() {
  int bytes = 0;
  if (::ioctl(handle_, FIONREAD, &bytes) != 0) {
    lastError_ = WinSockErrorFromErrno(errno);
    return false;
  }
  if (bytes > 0) return true;
  // FIONREAD counts only the next datagram's payload: 0 may still be a
  // queued empty datagram, which a zero-length peek tells apart.
  char probe;
  return ::recv(handle_, &probe, 0, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void TWSocket::DropDatagram() {
  char probe;
  if (::recv(handle_, &probe, 0, MSG_DONTWAIT) < 0) lastError_ = WinSockErrorFromErrno(errno);
}

int TWSocket::ReadDatagram(void* buffer, int bufferSize, sockaddr_in& from, int& fromLen) {
  constexpr int kAddressSize = sizeof(sockaddr_in);
  if (bufferSize < 0 || fromLen < kAddressSize) {
    lastError_ = 10014;  // Bad address, and the datagram stays queued
    return -1;
  }
  socklen_t length = kAddressSize;
  // MSG_TRUNC makes the result the datagram's full length, which tells an
  // oversized one; never used on a stream, where it would discard data.
  const int flags = MSG_DONTWAIT | (datagram_ ? MSG_TRUNC : 0);
  const ssize_t received = ::recvfrom(handle_, buffer, static_cast<std::size_t>(bufferSize), flags,
                                      reinterpret_cast<sockaddr*>(&from), &length);
  if (received < 0) {
    lastError_ = WinSockErrorFromErrno(errno);
    return -1;
  }
  fromLen = static_cast<int>(length);
  if (received > bufferSize) {
    lastError_ = 10040;  // Message too long: the area holds its first bytes
    return -1;
  }
  readCount_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(readCount_) +
                                         static_cast<std::uint32_t>(received));
  return static_cast<int>(received);
}

void TWSocket::Close() {
  CloseSocket(false);
}

void TWSocket::ReleaseNotifier() {
  if (notifier_ == nullptr) return;
  // Must stop watching before the descriptor is closed. Deleted later, as
  // Close may run inside the notifier's own signal.
  notifier_->setEnabled(false);
  notifier_->deleteLater();
  notifier_ = nullptr;
}

void TWSocket::CloseSocket(bool destroying) {
  if (handle_ < 0) {
    if (state_ != TSocketState::wsClosed) {
      state_ = TSocketState::wsClosed;
      RestoreDefaults();
    }
    return;
  }
  ReleaseNotifier();
  ::shutdown(handle_, SHUT_WR);  // a datagram socket refuses it; nothing to flush anyway
  const int fd = handle_;
  handle_ = -1;
  ++generation_;
  if (::close(fd) != 0) {
    lastError_ = WinSockErrorFromErrno(errno);
    if (lastError_ != 10093) {
      throw ESocketException(WinSockErrorMessage(lastError_, "Disconnect (closesocket)"));
    }
  }
  state_ = TSocketState::wsClosed;
  if (!destroying && OnSessionClosed) OnSessionClosed(*this, 0);
  RestoreDefaults();
}

void TWSocket::RestoreDefaults() {
  proto_ = "tcp";
  addr_.clear();
  port_.clear();
  localAddr_ = "0.0.0.0";
  readCount_ = 0;
  datagram_ = false;
}
