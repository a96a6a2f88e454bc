#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clock/RegionalFormat.h"
#include "shell/ChronavalPrg.h"

// Datagrams sent over loopback to the window's own socket on port 123, and
// what the window then shows and asks of the clock.
namespace {

class TRecordingClock : public TClockDriver {
 public:
  std::vector<std::string> calls;
  void SetSystemTime(const TSystemTime& r) override {
    char text[48];
    std::snprintf(text, sizeof text, "set %04u-%02u-%02u %02u:%02u:%02u.%03u", r.wYear, r.wMonth,
                  r.wDay, r.wHour, r.wMinute, r.wSecond, r.wMilliseconds);
    calls.emplace_back(text);
  }
  void NotifyTimeChange() override { calls.emplace_back("notify"); }
};

class TRecordingErrors : public TErrorDisplay {
 public:
  std::vector<std::string> shown;
  void Show(const std::string& title, const std::string& text) override {
    shown.push_back(title + ": " + text);
  }
};

QApplication& Application() {
  // Shared with any other test of this program that made one first.
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "tests_shell";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Datagrams read by any socket of this network namespace; the window's socket
// is the only reader here.
long UdpDatagramsRead() {
  std::ifstream snmp("/proc/net/snmp");
  std::string line;
  int seen = 0;
  while (std::getline(snmp, line)) {
    if (line.rfind("Udp:", 0) != 0 || ++seen < 2) continue;
    std::istringstream fields(line.substr(4));
    long inDatagrams = -1;
    fields >> inDatagrams;
    return inDatagrams;
  }
  return -1;
}

// Runs the event loop until done() holds, for at most five seconds.
bool PumpUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    usleep(1000);
  }
  return done();
}

void SendFrom(const char* source, const std::string& payload) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source, &from.sin_addr);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0) << source;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(123);
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  const ssize_t sent =
      sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  close(fd);
  ASSERT_EQ(sent, static_cast<ssize_t>(payload.size()));
}

class DatagramDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("CHRONAVAL_NO_NETNS") != nullptr)
      GTEST_SKIP() << "port 123 is bound only inside a private network namespace";
    Application();
    savedFormat_ = RegionalFormat;
    RegionalFormat = TRegionalFormat{};
    RegionalFormat.DecimalSep = ',';
    RegionalFormat.ShortDatePattern = "dd/MM/yyyy";
    RegionalFormat.AmDesignator = "";
    RegionalFormat.PmDesignator = "";
    SessionOpened = false;
  }
  void TearDown() override {
    form_.reset();
    RegionalFormat = savedFormat_;
  }

  // Builds the window with these arguments, shows it and lets it listen.
  void Start(std::vector<std::string> args) {
    form_ = std::make_unique<TChronavalFPrg>(std::move(args), clock_, errors_);
    form_->ShowMainWindow();
    ASSERT_EQ(form_->LLocal->text().toStdString(), "Connecté") << ErrorsShown();
  }

  // Sends one datagram and runs the event loop until the window has read it.
  void Deliver(const std::string& payload, const char* source = "127.0.0.1") {
    const long before = UdpDatagramsRead();
    ASSERT_GE(before, 0) << "no UDP counters in /proc/net/snmp";
    SendFrom(source, payload);
    ASSERT_TRUE(PumpUntil([&] { return UdpDatagramsRead() > before; }))
        << "the window never read the datagram";
    // The handler ran within the read's notification; let any follow-up run.
    QCoreApplication::processEvents();
  }

  std::string LAddr() const { return form_->LAddr->text().toStdString(); }
  std::string EHeure() const { return form_->EHeure->text().toStdString(); }
  std::string ErrorsShown() const {
    std::string all;
    for (const std::string& e : errors_.shown) all += e + "\n";
    return all;
  }

  TRecordingClock clock_;
  TRecordingErrors errors_;
  std::unique_ptr<TChronavalFPrg> form_;

 private:
  TRegionalFormat savedFormat_;
};

const std::vector<std::string> kSetAndNotify = {"set 2004-12-25 10:30:15.000", "notify"};

TEST_F(DatagramDisplayTest, AcceptedTextIsShownAndSetsTheClock) {
  Start({});
  Deliver("25/12/2004 10:30:15");
  EXPECT_EQ(LAddr(), "adresse de l'émetteur : 127.0.0.1");
  EXPECT_EQ(EHeure(), "25/12/2004 10:30:15");
  EXPECT_EQ(clock_.calls, kSetAndNotify);
  EXPECT_TRUE(errors_.shown.empty()) << ErrorsShown();
}

// A failing text is shown with its sender and silently changes nothing; the
// next valid one still sets the clock. Oversized datagrams leave no trace.
TEST_F(DatagramDisplayTest, RejectedDatagramsChangeNothingAndReceptionGoesOn) {
  Start({});
  Deliver("pas une date");
  EXPECT_EQ(LAddr(), "adresse de l'émetteur : 127.0.0.1");
  EXPECT_EQ(EHeure(), "pas une date");

  Deliver("");
  EXPECT_EQ(EHeure(), "");

  Deliver("25/12/2004 10:30:15");
  Deliver(std::string(1500, '1'));
  EXPECT_EQ(EHeure(), "25/12/2004 10:30:15");
  EXPECT_EQ(clock_.calls, kSetAndNotify);
  EXPECT_TRUE(errors_.shown.empty()) << ErrorsShown();
  EXPECT_NE(form_->WSocket1->State(), TSocketState::wsClosed);
}

TEST_F(DatagramDisplayTest, SenderFilter) {
  Start({"127.0.0.2"});
  EXPECT_EQ(LAddr(), "Adresse attendue :127.0.0.2");

  Deliver("25/12/2004 10:30:15", "127.0.0.1");
  EXPECT_EQ(LAddr(), "Blocage du messagge");
  EXPECT_EQ(EHeure(), "127.0.0.1");
  EXPECT_TRUE(clock_.calls.empty());

  Deliver("25/12/2004 10:30:15", "127.0.0.2");
  EXPECT_EQ(LAddr(), "adresse de l'émetteur : 127.0.0.2");
  EXPECT_EQ(EHeure(), "25/12/2004 10:30:15");
  EXPECT_EQ(clock_.calls, kSetAndNotify);
}

// Once the visibility timer has hidden the window, the clock is still set and
// the display updated, but the desktop is no longer told.
TEST_F(DatagramDisplayTest, HiddenWindowSetsWithoutNotifying) {
  Start({});
  form_->Timer1Timer();
  ASSERT_FALSE(form_->isVisible());
  Deliver("25/12/2004 10:30:15,500");
  EXPECT_EQ(EHeure(), "25/12/2004 10:30:15,500");
  EXPECT_EQ(clock_.calls, std::vector<std::string>{"set 2004-12-25 10:30:15.500"});
}

}  // namespace
