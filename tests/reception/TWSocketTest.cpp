#include "reception/TWSocket.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTimer>
#include <stdexcept>
#include <string>
#include <vector>

#include "SocketTestSupport.h"

using ::testing::ElementsAre;

namespace {

// One handler call: ReadDatagram's result, LastError just after it, and the bytes read, empty when
// the read failed.
struct Received {
  int result;
  std::int32_t lastError;
  std::string text;
};

class TWSocketTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }

  // Opens the socket on a free loopback port.
  void Open(TWSocket& socket) {
    socket.SetProto("udp");
    socket.SetAddr("127.0.0.1");
    socket.SetPort("0");
    socket.Listen();
  }

  // A handler that reads one datagram per call, as the program's does.
  void RecordInto(TWSocket& socket, std::vector<Received>& calls) {
    // The vector is captured by reference, so it must outlive every event the socket can still
    // deliver.
    socket.OnDataAvailable = [&calls](TWSocket& sender, std::uint16_t) {
      char area[1024];
      sockaddr_in from{};
      int fromLen = sizeof from;
      const int result = sender.ReadDatagram(area, sizeof area, from, fromLen);
      // A negative result records empty text, so a call without a datagram still shows up in the
      // list.
      calls.push_back({result, sender.LastError(), std::string(area, result > 0 ? result : 0)});
    };
  }

  static std::vector<std::string> Texts(const std::vector<Received>& calls) {
    std::vector<std::string> texts;
    for (const auto& call : calls) texts.push_back(call.text);
    return texts;
  }

  // Whether a datagram, even an empty one, is still queued on the socket.
  static bool Queued(const TWSocket& socket) {
    char probe;
    // A zero-length peek returns 0 while any datagram, empty ones included, waits; with nothing
    // queued MSG_DONTWAIT makes it fail at once instead of blocking.
    return recv(socket.HSocket(), &probe, 0, MSG_PEEK | MSG_DONTWAIT) == 0;
  }

  UdpSender sender_;
};

TEST_F(TWSocketTest, NewComponentIsClosedWithDefaults) {
  TWSocket socket;
  EXPECT_EQ(socket.State(), TSocketState::wsClosed);
  EXPECT_EQ(socket.Proto(), "tcp");
  EXPECT_EQ(socket.Addr(), "");
  EXPECT_EQ(socket.Port(), "");
  EXPECT_EQ(socket.LocalAddr(), "0.0.0.0");
  EXPECT_EQ(socket.ReadCount(), 0);
  EXPECT_EQ(socket.BoundPort(), 0);
  EXPECT_EQ(socket.HSocket(), -1);
}

TEST_F(TWSocketTest, SettersTrimBlanksAndRefuseChangesWhileOpen) {
  struct Property {
    // Member pointers let one loop test the setter and getter of all three properties.
    void (TWSocket::*set)(const std::string&);
    const std::string& (TWSocket::*get)() const;
    std::string untrimmed;
    std::string stored;
    std::string message;
  };
  const std::vector<Property> properties = {
      {&TWSocket::SetProto, &TWSocket::Proto, " \tudp ", "udp",
       "Cannot change Proto if not closed"},
      {&TWSocket::SetAddr, &TWSocket::Addr, "  127.0.0.1\t", "127.0.0.1",
       "Cannot change Addr if not closed"},
      {&TWSocket::SetPort, &TWSocket::Port, " 0 ", "0", "Cannot change Port if not closed"},
  };
  TWSocket socket;
  for (const auto& property : properties) {
    (socket.*property.set)(property.untrimmed);
    EXPECT_EQ((socket.*property.get)(), property.stored);
  }
  socket.Listen();
  ASSERT_EQ(socket.State(), TSocketState::wsConnected);

  for (const auto& property : properties) {
    SCOPED_TRACE(property.message);
    // The same text changes nothing, so no guard fires.
    EXPECT_NO_THROW((socket.*property.set)(property.stored));
    // The guard compares the text as given: blanks around the same value count.
    for (const std::string& other : {std::string("9"), property.untrimmed}) {
      // "9" differs outright and the untrimmed form differs only by blanks; both must throw and
      // leave the stored value alone.
      try {
        (socket.*property.set)(other);
        ADD_FAILURE() << "no exception for " << other;
      } catch (const ESocketException& e) {
        EXPECT_EQ(e.Message(), property.message);
      }
      EXPECT_EQ((socket.*property.get)(), property.stored);
    }
  }
  // A refused change leaves the socket open.
  EXPECT_EQ(socket.State(), TSocketState::wsConnected);
}

TEST_F(TWSocketTest, ListenReportsConnectedInsideListenBeforeRegistering) {
  TWSocket socket;
  std::vector<Received> calls;
  RecordInto(socket, calls);
  bool listenReturned = false;
  int connectedCalls = 0;
  socket.OnSessionConnected = [&](TWSocket& sender, std::uint16_t error) {
    ++connectedCalls;
    // Still false here, because Listen has not yet returned.
    EXPECT_FALSE(listenReturned);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(sender.State(), TSocketState::wsConnected);
    ASSERT_NE(sender.BoundPort(), 0);
    // Sent before the socket is registered for notifications: must not be lost.
    sender_.Send(sender.BoundPort(), "early");
  };
  Open(socket);
  listenReturned = true;

  // Exactly one connected event, and no data event yet although "early" is already queued.
  EXPECT_EQ(connectedCalls, 1);
  EXPECT_EQ(socket.State(), TSocketState::wsConnected);
  EXPECT_TRUE(calls.empty()) << "data events are delivered by the event loop, not inside Listen";
  ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
  EXPECT_THAT(Texts(calls), ElementsAre("early"));
  // Pumping delivers the datagram without a second connected event.
  EXPECT_EQ(connectedCalls, 1);
}

TEST_F(TWSocketTest, ListenFailuresLeaveTheComponentClosedWithoutLeaks) {
  struct Case {
    std::string proto;
    std::string addr;
    std::int32_t lastError;  // -1: a lookup failure, no socket call failed
    std::string message;
  };
  const std::vector<Case> cases = {
      {"nosuchproto", "127.0.0.1", -1,
       "listen: WSocketResolveProto: Cannot convert protocol 'nosuchproto', Error #11004"},
      {"200", "127.0.0.1", 10043, "Error 10043 in function socket\r\nProtocol not supported"},
      // Only loopback exists here: any other address is not local.
      {"udp", "10.1.2.3", 10049, "Error 10049 in function Bind\r\nAddress not available"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TWSocket socket;
    int connectedCalls = 0;
    socket.OnSessionConnected = [&](TWSocket&, std::uint16_t) { ++connectedCalls; };
    socket.SetProto(c.proto);
    socket.SetAddr(c.addr);
    socket.SetPort("0");
    // Counting before and after shows that a failed Listen closes any descriptor it opened.
    const int descriptorsBefore = OpenDescriptorCount();
    try {
      socket.Listen();
      ADD_FAILURE() << "Listen succeeded";
    } catch (const ESocketException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // Lookup failures set no socket error, so LastError is left unchecked for them.
    if (c.lastError >= 0) {
      EXPECT_EQ(socket.LastError(), c.lastError);
    }
    EXPECT_EQ(socket.State(), TSocketState::wsClosed);
    EXPECT_EQ(socket.HSocket(), -1);
    EXPECT_EQ(connectedCalls, 0);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
  }
}

TEST_F(TWSocketTest, ListenWithoutPropertiesRefused) {
  TWSocket socket;  // Proto "tcp", no address or port
  EXPECT_THROW(socket.Listen(), ESocketException);
  EXPECT_EQ(socket.State(), TSocketState::wsClosed);
  EXPECT_EQ(socket.HSocket(), -1);
}

TEST_F(TWSocketTest, SecondSocketOnAHeldPortFailsToBind) {
  TWSocket first;
  std::vector<Received> calls;
  RecordInto(first, calls);
  Open(first);
  const std::string port = std::to_string(first.BoundPort());

  TWSocket second;
  int connectedCalls = 0;
  second.OnSessionConnected = [&](TWSocket&, std::uint16_t) { ++connectedCalls; };
  second.SetProto("udp");
  second.SetAddr("0.0.0.0");
  second.SetPort(port);
  try {
    second.Listen();
    FAIL() << "bind on a held port succeeded";
  } catch (const ESocketException& e) {
    EXPECT_EQ(e.Message(), "Error 10048 in function Bind\r\nAddress already in use");
  }
  // The failing bind also leaves LastError at the number quoted in the message.
  EXPECT_EQ(second.LastError(), 10048);
  EXPECT_EQ(second.State(), TSocketState::wsClosed);
  EXPECT_EQ(connectedCalls, 0);

  // The holder is unaffected.
  sender_.Send(first.BoundPort(), "still here");
  ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls[0].text, "still here");
}

TEST_F(TWSocketTest, ReadDatagramResults) {
  TWSocket socket;
  Open(socket);  // no handler: the test reads itself, without running the event loop
  const std::uint16_t port = socket.BoundPort();
  char area[1024];
  sockaddr_in from{};
  int fromLen = sizeof from;

  // Nothing queued: fails at once instead of waiting.
  EXPECT_EQ(socket.ReadDatagram(area, sizeof area, from, fromLen), -1);
  // 10035 is what a read returns in LastError when nothing is queued.
  EXPECT_EQ(socket.LastError(), 10035);

  sender_.Send(port, "hello");
  EXPECT_EQ(socket.ReadDatagram(area, sizeof area, from, fromLen), 5);
  EXPECT_EQ(std::string(area, 5), "hello");
  // fromLen becomes the size of sockaddr_in, 16.
  EXPECT_EQ(fromLen, 16);
  EXPECT_EQ(from.sin_family, AF_INET);
  EXPECT_EQ(from.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  // The sender record carries the sender socket's own ephemeral port.
  EXPECT_EQ(ntohs(from.sin_port), sender_.Port());
  // ReadCount sums the bytes of successful reads: 5 so far.
  EXPECT_EQ(socket.ReadCount(), 5);
  EXPECT_EQ(socket.LastError(), 10035) << "a successful read leaves LastError as it was";

  // Longer than the area: fails, keeps the first bytes, and is consumed.
  std::string oversized(1025, 'x');
  // A known start checks that the failed read still filled the area with the datagram's first
  // bytes.
  oversized.replace(0, 5, "start");
  sender_.Send(port, oversized);
  sender_.Send(port, "next");
  EXPECT_EQ(socket.ReadDatagram(area, sizeof area, from, fromLen), -1);
  // 10040 marks a datagram longer than the 1024-byte area; the next read gets "next", so the
  // oversized one is gone.
  EXPECT_EQ(socket.LastError(), 10040);
  EXPECT_EQ(std::string(area, 5), "start");
  EXPECT_EQ(socket.ReadDatagram(area, sizeof area, from, fromLen), 4);
  EXPECT_EQ(std::string(area, 4), "next");
  // 5 + 4 = 9; the failed oversized read added nothing.
  EXPECT_EQ(socket.ReadCount(), 9);

  // An empty datagram is a success with no bytes.
  sender_.Send(port, "");
  EXPECT_EQ(socket.ReadDatagram(area, sizeof area, from, fromLen), 0);
  // An empty datagram adds 0, leaving 9.
  EXPECT_EQ(socket.ReadCount(), 9);

  // A sender record too short to hold the address: refused, datagram kept.
  sender_.Send(port, "kept");
  // 8 bytes cannot hold a 16-byte sockaddr_in.
  int shortLen = 8;
  EXPECT_EQ(socket.ReadDatagram(area, sizeof area, from, shortLen), -1);
  // Refused with 10014, and the next read still returns the 4-byte "kept", so the datagram stayed
  // queued; 9 + 4 = 13.
  EXPECT_EQ(socket.LastError(), 10014);
  EXPECT_EQ(socket.ReadDatagram(area, sizeof area, from, fromLen), 4);
  EXPECT_EQ(socket.ReadCount(), 13);
}

TEST_F(TWSocketTest, ReadDatagramOnAClosedComponentFailsQuietly) {
  TWSocket socket;
  char area[16];
  sockaddr_in from{};
  int fromLen = sizeof from;
  EXPECT_EQ(socket.ReadDatagram(area, sizeof area, from, fromLen), -1);
  // No socket is open, so the read fails; only a nonzero LastError is required.
  EXPECT_NE(socket.LastError(), 0);
}

TEST_F(TWSocketTest, QueuedDatagramsAreHandledOncePerDatagramInOrder) {
  TWSocket socket;
  std::vector<Received> calls;
  RecordInto(socket, calls);
  Open(socket);
  // Empty datagrams report no pending bytes, in the middle as at the end.
  for (const char* text : {"a", "b", "", "c", ""}) sender_.Send(socket.BoundPort(), text);

  ASSERT_TRUE(PumpUntil([&] { return calls.size() >= 5; }));
  // The extra 50 ms shows no further call follows the five.
  PumpFor(std::chrono::milliseconds(50));
  EXPECT_THAT(Texts(calls), ElementsAre("a", "b", "", "c", ""));
  // Every call had a datagram to read: the empty ones returned 0, not -1.
  for (const auto& call : calls) EXPECT_GE(call.result, 0) << "no call without a datagram";
  // Nothing is left queued once the handler calls end.
  EXPECT_FALSE(Queued(socket));
}

TEST_F(TWSocketTest, HandlerExceptionsAreDiscardedAndReceptionGoesOn) {
  TWSocket socket;
  std::vector<std::string> texts;
  socket.OnDataAvailable = [&texts](TWSocket& sender, std::uint16_t) {
    char area[1024];
    sockaddr_in from{};
    int fromLen = sizeof from;
    const int result = sender.ReadDatagram(area, sizeof area, from, fromLen);
    if (result < 0) return;
    texts.emplace_back(area, result);
    // The first three calls each throw a different kind: EConvertError, a standard exception and a
    // plain int.
    switch (texts.size()) {
      case 1:
        throw EConvertError("not a date");
      case 2:
        throw std::runtime_error("other");
      case 3:
        throw 42;
      default:
        break;
    }
  };
  int closedCalls = 0;
  socket.OnSessionClosed = [&](TWSocket&, std::uint16_t) { ++closedCalls; };
  Open(socket);
  const int handle = socket.HSocket();
  for (const char* text : {"1", "2", "3", "4"}) sender_.Send(socket.BoundPort(), text);

  ASSERT_TRUE(PumpUntil([&] { return texts.size() >= 4; }));
  EXPECT_THAT(texts, ElementsAre("1", "2", "3", "4"));
  // The component discarded all three: still connected on the same handle, with no close event,
  // and the fourth datagram was handled.
  EXPECT_EQ(socket.State(), TSocketState::wsConnected);
  EXPECT_EQ(socket.HSocket(), handle);
  EXPECT_EQ(closedCalls, 0);
}

TEST_F(TWSocketTest, FloodIsHandledInBoundedRunsWithoutLoss) {
  constexpr int kCount = 200;  // fits the default receive buffer
  // More datagrams than two runs can take, so the bound on a run must come into play.
  static_assert(kCount > 2 * TWSocket::kMaxDatagramsPerNotification);
  TWSocket socket;
  std::vector<Received> calls;
  RecordInto(socket, calls);
  Open(socket);
  for (int i = 0; i < kCount; ++i) sender_.Send(socket.BoundPort(), std::to_string(i));

  // Posted from the first handler call: it can only run once the component
  // has given control back to the event loop.
  int handledWhenLoopRan = -1;
  // Copies the RecordInto handler so the wrapper can call it after its own step.
  const auto first = socket.OnDataAvailable;
  socket.OnDataAvailable = [&](TWSocket& sender, std::uint16_t error) {
    if (calls.empty()) {
      // A zero-delay singleShot is posted to the event loop, so the count it records is how many
      // datagrams the component handled before first yielding.
      QTimer::singleShot(0, [&] { handledWhenLoopRan = static_cast<int>(calls.size()); });
    }
    first(sender, error);
  };

  ASSERT_TRUE(PumpUntil([&] { return calls.size() >= kCount; }));
  ASSERT_EQ(calls.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(calls[i].text, std::to_string(i)) << "at " << i;
  // The first run handled at least one datagram and at most kMaxDatagramsPerNotification, far
  // short of the whole flood.
  EXPECT_GE(handledWhenLoopRan, 1);
  EXPECT_LT(handledWhenLoopRan, kCount) << "the flood held the event loop to its end";
  EXPECT_LE(handledWhenLoopRan, TWSocket::kMaxDatagramsPerNotification);
}

TEST_F(TWSocketTest, WithoutHandlerPendingDatagramsAreDropped) {
  TWSocket socket;
  Open(socket);
  // Every tenth datagram (i = 0, 10, 20 and so on) is empty, so empty datagrams must be dropped as
  // well.
  for (int i = 0; i < 100; ++i) sender_.Send(socket.BoundPort(), i % 10 ? "old" : "");
  ASSERT_TRUE(Queued(socket));

  // Were they left queued, the notifier would fire for ever.
  ASSERT_TRUE(PumpUntil([&] { return !Queued(socket); }));
  // Dropped datagrams add nothing to ReadCount.
  EXPECT_EQ(socket.ReadCount(), 0);

  std::vector<Received> calls;
  RecordInto(socket, calls);
  sender_.Send(socket.BoundPort(), "new");
  ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
  PumpFor(std::chrono::milliseconds(50));
  // None of the dropped datagrams reaches the handler installed afterwards.
  EXPECT_THAT(Texts(calls), ElementsAre("new"));
}

TEST_F(TWSocketTest, HandlerClosingTheSocketEndsTheLoop) {
  TWSocket socket;
  std::vector<Received> calls;
  RecordInto(socket, calls);
  const auto record = socket.OnDataAvailable;
  socket.OnDataAvailable = [&](TWSocket& sender, std::uint16_t error) {
    record(sender, error);
    // Closing inside the handler must end the run before "two" is read.
    sender.Close();
  };
  int closedCalls = 0;
  socket.OnSessionClosed = [&](TWSocket&, std::uint16_t) { ++closedCalls; };
  Open(socket);
  sender_.Send(socket.BoundPort(), "one");
  sender_.Send(socket.BoundPort(), "two");

  ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
  PumpFor(std::chrono::milliseconds(50));
  EXPECT_THAT(Texts(calls), ElementsAre("one"));
  EXPECT_EQ(socket.State(), TSocketState::wsClosed);
  // The close from inside the handler fires OnSessionClosed exactly once.
  EXPECT_EQ(closedCalls, 1);
}

TEST_F(TWSocketTest, CloseIsIdempotentAndRestoresDefaults) {
  TWSocket socket;
  int closedCalls = 0;
  socket.OnSessionClosed = [&](TWSocket& sender, std::uint16_t error) {
    ++closedCalls;
    EXPECT_EQ(error, 0);
    EXPECT_EQ(sender.State(), TSocketState::wsClosed);
  };
  socket.Close();  // closed already: nothing
  EXPECT_EQ(closedCalls, 0);

  // Set so the checks below show that Close resets LocalAddr too.
  socket.SetLocalAddr("127.0.0.1");
  Open(socket);
  const std::uint16_t port = socket.BoundPort();
  sender_.Send(port, "abc");
  char area[16];
  sockaddr_in from{};
  int fromLen = sizeof from;
  ASSERT_EQ(socket.ReadDatagram(area, sizeof area, from, fromLen), 3);

  socket.Close();
  socket.Close();
  // The second Close, on a closed socket, fires no event.
  EXPECT_EQ(closedCalls, 1);
  EXPECT_EQ(socket.State(), TSocketState::wsClosed);
  EXPECT_EQ(socket.HSocket(), -1);
  // Close puts every property back to its construction default, and ReadCount and BoundPort back
  // to 0.
  EXPECT_EQ(socket.Proto(), "tcp");
  EXPECT_EQ(socket.Addr(), "");
  EXPECT_EQ(socket.Port(), "");
  EXPECT_EQ(socket.LocalAddr(), "0.0.0.0");
  EXPECT_EQ(socket.ReadCount(), 0);
  EXPECT_EQ(socket.BoundPort(), 0);

  // The port is free again, and the component opens anew with no guard firing.
  socket.SetProto("udp");
  socket.SetAddr("127.0.0.1");
  // The same port binds again, which shows Close released it.
  socket.SetPort(std::to_string(port));
  ASSERT_NO_THROW(socket.Listen());
  EXPECT_EQ(socket.State(), TSocketState::wsConnected);
  EXPECT_EQ(socket.BoundPort(), port);
  PumpFor(std::chrono::milliseconds(20));  // the old notifier goes away meanwhile
}

TEST_F(TWSocketTest, DestructionClosesWithoutSessionClosedEvent) {
  int closedCalls = 0;
  std::string port;
  {
    TWSocket socket;
    socket.OnSessionClosed = [&](TWSocket&, std::uint16_t) { ++closedCalls; };
    Open(socket);
    port = std::to_string(socket.BoundPort());
  }
  // Destruction closes the socket but fires no OnSessionClosed.
  EXPECT_EQ(closedCalls, 0);
  TWSocket again;
  again.SetProto("udp");
  again.SetAddr("127.0.0.1");
  again.SetPort(port);
  EXPECT_NO_THROW(again.Listen()) << "the destroyed component still holds the port";
}

TEST_F(TWSocketTest, FailingCloseIsReportedAndASecondCloseFinishesTheJob) {
  TWSocket socket;
  int closedCalls = 0;
  socket.OnSessionClosed = [&](TWSocket&, std::uint16_t) { ++closedCalls; };
  Open(socket);
  ASSERT_EQ(close(socket.HSocket()), 0);  // pulled away behind the component's back

  try {
    socket.Close();
    FAIL() << "no exception";
  } catch (const ESocketException& e) {
    // The failing close reports 10009 in the same error-number, function and text form as the
    // other socket errors.
    EXPECT_EQ(e.Message(), "Error 10009 in function Disconnect (closesocket)\r\nBad file number");
  }
  EXPECT_EQ(socket.LastError(), 10009);
  // The handle is already dropped, and no close event fires.
  EXPECT_EQ(socket.HSocket(), -1);
  EXPECT_EQ(closedCalls, 0);

  // A second Close finishes the reset to defaults, still without an event.
  socket.Close();
  EXPECT_EQ(socket.State(), TSocketState::wsClosed);
  EXPECT_EQ(socket.Proto(), "tcp");
  EXPECT_EQ(closedCalls, 0);
}

TEST_F(TWSocketTest, StreamProtocolListensWithoutConnectedEvent) {
  TWSocket socket;
  int connectedCalls = 0;
  socket.OnSessionConnected = [&](TWSocket&, std::uint16_t) { ++connectedCalls; };
  socket.SetAddr("127.0.0.1");
  socket.SetPort("0");  // Proto stays "tcp"
  socket.Listen();
  // A stream protocol ends in wsListening rather than wsConnected, with no connected event.
  EXPECT_EQ(socket.State(), TSocketState::wsListening);
  EXPECT_NE(socket.BoundPort(), 0);
  EXPECT_EQ(connectedCalls, 0);
  socket.Close();
  EXPECT_EQ(socket.State(), TSocketState::wsClosed);
}

}  // namespace
