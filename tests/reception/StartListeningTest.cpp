/*
 * Exercises StartListening and CloseOnDeactivate on a real TWSocket bound to UDP port 123, inside
 * a network namespace supplied by the test launcher. The fixture skips every test when
 * CHRONAVAL_NO_NETNS is set and otherwise makes sure a Qt application exists for the socket
 * notifiers.
 */
#include "reception/StartListening.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SocketTestSupport.h"

namespace {

// Port 123 is privileged and the host's own: only inside the private network
// namespace that the test launcher provides.
class StartListeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only presence matters: any value, even an empty one, skips.
    if (std::getenv("CHRONAVAL_NO_NETNS") != nullptr) {
      GTEST_SKIP() << "no private network namespace: UDP port 123 is left alone";
    }
    EnsureQtApp();
  }
};

TEST_F(StartListeningTest, ListensOnPort123OfEveryLocalAddress) {
  TWSocket socket;
  bool sessionOpened = false;
  socket.OnSessionConnected = [&](TWSocket& sender, std::uint16_t) {
    sessionOpened = true;
    EXPECT_EQ(sender.State(), TSocketState::wsConnected);
  };
  std::vector<std::string> texts;
  socket.OnDataAvailable = [&](TWSocket& sender, std::uint16_t) {
    char area[1024];
    sockaddr_in from{};
    int fromLen = sizeof from;
    const int result = sender.ReadDatagram(area, sizeof area, from, fromLen);
    if (result >= 0) texts.emplace_back(area, result);
  };

  StartListening(socket);
  // The connected event must have fired inside StartListening, before it returned.
  EXPECT_TRUE(sessionOpened);
  EXPECT_EQ(socket.Proto(), "udp");
  EXPECT_EQ(socket.Addr(), "0.0.0.0");
  EXPECT_EQ(socket.Port(), "123");
  EXPECT_EQ(socket.BoundPort(), 123);

  UdpSender sender;
  sender.Send(123, "to 127.0.0.1");
  sender.Send(123, "to 127.0.0.2", "127.0.0.2");
  // Data events come only from the event loop, so it is pumped until both texts arrive.
  ASSERT_TRUE(PumpUntil([&] { return texts.size() >= 2; }));
  EXPECT_THAT(texts, ::testing::ElementsAre("to 127.0.0.1", "to 127.0.0.2"));
}

TEST_F(StartListeningTest, HeldPortFailsWithBindMessage) {
  TWSocket holder;
  // holder keeps port 123 for the rest of the test, so the second bind must fail.
  StartListening(holder);

  TWSocket socket;
  bool sessionOpened = false;
  socket.OnSessionConnected = [&](TWSocket&, std::uint16_t) { sessionOpened = true; };
  try {
    StartListening(socket);
    FAIL() << "second bind of port 123 succeeded";
  } catch (const ESocketException& e) {
    EXPECT_EQ(e.Message(), "Error 10048 in function Bind\r\nAddress already in use");
  }
  EXPECT_FALSE(sessionOpened);
  // A failed StartListening leaves the component closed and fires no connected event.
  EXPECT_EQ(socket.State(), TSocketState::wsClosed);
}

TEST_F(StartListeningTest, DeactivationClosesOnlyAnOpenedSession) {
  TWSocket socket;
  int closedCalls = 0;
  socket.OnSessionClosed = [&](TWSocket&, std::uint16_t) { ++closedCalls; };
  StartListening(socket);

  // With false the socket stays open; closing twice with true fires OnSessionClosed only once.
  CloseOnDeactivate(socket, false);
  EXPECT_EQ(socket.State(), TSocketState::wsConnected);

  CloseOnDeactivate(socket, true);
  EXPECT_EQ(socket.State(), TSocketState::wsClosed);
  CloseOnDeactivate(socket, true);
  EXPECT_EQ(closedCalls, 1);

  // Closed with its defaults, so listening again needs no guard to give way.
  ASSERT_NO_THROW(StartListening(socket));
  EXPECT_EQ(socket.BoundPort(), 123);
}

}  // namespace
