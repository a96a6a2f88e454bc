/*
 * Builds the main window TChronavalFPrg with a recording clock driver and error display, and
 * checks its layout, its first-argument handling, and the one-time first activation that binds UDP
 * port 123 and opens the session. It also covers a bind failure while the port is held, the
 * visibility timer that hides the window, and closing, deactivation and locale changes. The form
 * writes the globals ExpectedAddr and SessionOpened, and the pointer ChronavalFPrg tracks the live
 * window, so tests read these to see what construction and activation did.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <memory>

#include "ShellTestSupport.h"
#include "clock/RegionalFormat.h"
#include "shell/ChronavalPrg.h"

namespace {

// ExpectedAddr gets a sentinel before each test, so a test can tell whether constructing the form
// really overwrote it.
class FormTest : public testing::Test {
 protected:
  void SetUp() override {
    ExpectedAddr = "left over";
    SessionOpened = false;
  }
  // Each form is a local of the test body, so it is destroyed before the fixture's recording clock
  // and display that it was given.
  std::unique_ptr<TChronavalFPrg> MakeForm(std::vector<std::string> args = {}) {
    return std::make_unique<TChronavalFPrg>(std::move(args), clock, display);
  }

  TRecordingClockDriver clock;
  TRecordingErrorDisplay display;
};

std::string Text(const QLabel* label) {
  return label->text().toStdString();
}

// Construction sets the global ChronavalFPrg to the new window and destruction clears it, as the
// first and last checks show.
TEST_F(FormTest, BuiltWindowHasItsDefinitionAndNothingListensYet) {
  auto form = MakeForm();
  EXPECT_EQ(ChronavalFPrg, form.get());
  EXPECT_EQ(form->windowTitle(), "Chronaval");
  EXPECT_TRUE(form->windowIcon().availableSizes().contains(QSize(32, 32)));
  EXPECT_EQ(form->font().family(), "MS Sans Serif");
  EXPECT_EQ(form->font().pixelSize(), 11);
  EXPECT_EQ(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));

  // Every component sits at x 16 inside the window, stacked by its top; only the labels are
  // checked against a text, since EHeure is a line edit and is checked apart.
  const struct {
    QWidget* widget;
    const char* text;
    int top;
    const char* family;
    int pixelSize;
  } components[] = {
      {form->Label1, "Connection OK", 8, "Arial", 11},
      {form->EHeure, "Connection OK", 32, "Arial", 19},
      {form->LProto, "LProto", 72, "MS Sans Serif", 11},
      {form->LAddr, "Toutes adresses pouvant être reçu", 88, "MS Sans Serif", 11},
      {form->LPort, "LPort", 104, "MS Sans Serif", 11},
      {form->LLocal, "LLocal", 120, "MS Sans Serif", 11},
  };
  for (const auto& c : components) {
    const auto name = c.widget->objectName().toStdString();
    EXPECT_EQ(c.widget->parentWidget(), form.get()) << name;
    EXPECT_EQ(c.widget->pos(), QPoint(16, c.top)) << name;
    EXPECT_EQ(c.widget->font().family(), c.family) << name;
    EXPECT_EQ(c.widget->font().pixelSize(), c.pixelSize) << name;
    if (auto* label = qobject_cast<QLabel*>(c.widget)) {
      EXPECT_EQ(Text(label), c.text) << name;
      // Sized to its text, whatever font the system found.
      EXPECT_EQ(label->size(), label->sizeHint()) << name;
      EXPECT_EQ(label->focusPolicy(), Qt::NoFocus) << name;
    }
  }
  // Unlike the labels, EHeure has a fixed 177 by 30 size and a frame.
  EXPECT_EQ(form->EHeure->text(), "Connection OK");
  EXPECT_EQ(form->EHeure->size(), QSize(177, 30));
  EXPECT_TRUE(form->EHeure->hasFrame());

  // The visibility timer runs from construction; 1200000 ms is 1200 s, the figure the status label
  // later shows.
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_EQ(form->Timer1->interval(), 1200000);
  // No socket is opened before activation: the address is still the wildcard and the state is
  // closed.
  EXPECT_EQ(form->WSocket1->LocalAddr(), "0.0.0.0");
  EXPECT_EQ(form->WSocket1->State(), TSocketState::wsClosed);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(display.boxes.empty());

  form->show();
  EXPECT_EQ(form->frameGeometry(), QRect(287, 168, 217, 161));

  form.reset();
  EXPECT_EQ(ChronavalFPrg, nullptr);
}

// The first argument is stored as it stands, even when it looks like a Qt option, and any further
// ones are ignored. With no argument, ExpectedAddr is empty and the label offers every address; an
// empty string argument gives an empty expected address with the other label text.
TEST_F(FormTest, FormCreateTakesTheFirstArgumentUnchanged) {
  const struct {
    std::vector<std::string> args;
    const char* expectedAddr;
    const char* lAddr;
  } cases[] = {
      {{}, "", "Toutes adresses pouvant être reçu"},
      {{"192.168.1.20"}, "192.168.1.20", "Adresse attendue :192.168.1.20"},
      {{"10.0.0.1", "10.0.0.2"}, "10.0.0.1", "Adresse attendue :10.0.0.1"},
      {{"-platform", "minimal"}, "-platform", "Adresse attendue :-platform"},
      {{"-style=fusion"}, "-style=fusion", "Adresse attendue :-style=fusion"},
      {{""}, "", "Adresse attendue :"},
  };
  for (const auto& c : cases) {
    ExpectedAddr = "left over";
    const auto form = MakeForm(c.args);
    EXPECT_EQ(ExpectedAddr, c.expectedAddr);
    EXPECT_EQ(Text(form->LAddr), c.lAddr);
    EXPECT_EQ(form->LAddr->size(), form->LAddr->sizeHint());
  }
}

// ShowMainWindow shows the window and runs the first activation: EHeure gets the focus with its
// text selected, the status labels are written, the socket binds port 123 and SessionOpened is
// set.
TEST_F(FormTest, FirstActivationWritesTheStatusAndStartsListening) {
  SKIP_WITHOUT_PORT_123();
  const auto form = MakeForm({"127.0.0.1"});
  form->ShowMainWindow();

  EXPECT_TRUE(display.boxes.empty());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->focusWidget(), form->EHeure);
  EXPECT_EQ(form->EHeure->selectedText(), "Connection OK");
  EXPECT_EQ(Text(form->Label1), "Application visible 1200 secondes");
  EXPECT_EQ(Text(form->LProto), "Protocole : UDP/IP ");
  EXPECT_EQ(Text(form->LAddr), "Adresse attendue :127.0.0.1");
  EXPECT_EQ(Text(form->LPort), "Port réception : 123");
  EXPECT_EQ(Text(form->LLocal), "Connecté");
  EXPECT_EQ(form->LLocal->size(), form->LLocal->sizeHint());
  EXPECT_TRUE(SessionOpened);
  EXPECT_EQ(form->WSocket1->State(), TSocketState::wsConnected);
  EXPECT_EQ(form->WSocket1->BoundPort(), 123);
}

// Marker texts and the unchanged socket handle show that no later activation, of any of these
// kinds, repeats the first one's work.
TEST_F(FormTest, LaterActivationsRunNothing) {
  SKIP_WITHOUT_PORT_123();
  const auto form = MakeForm();
  form->ShowMainWindow();
  ASSERT_EQ(Text(form->LLocal), "Connecté");
  const int boundSocket = form->WSocket1->HSocket();
  form->LProto->setText(QStringLiteral("marker"));
  form->LLocal->setText(QStringLiteral("marker"));

  // Switching away and back, minimising and restoring, and a direct request.
  QEvent deactivate(QEvent::WindowDeactivate);
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(form.get(), &deactivate);
  QCoreApplication::sendEvent(form.get(), &activate);
  form->showMinimized();
  QCoreApplication::processEvents();
  form->showNormal();
  form->activateWindow();
  QCoreApplication::processEvents();
  form->ActivateOnce();

  EXPECT_EQ(Text(form->LProto), "marker");
  EXPECT_EQ(Text(form->LLocal), "marker");
  EXPECT_EQ(form->WSocket1->HSocket(), boundSocket);
  EXPECT_EQ(form->WSocket1->State(), TSocketState::wsConnected);
  EXPECT_TRUE(display.boxes.empty());
}

// A plain socket holds port 123 so that the form's bind fails with 10048; the box text gains a
// stop through ErrorBoxText. The holder is closed only after ShowMainWindow returns, since the
// failure is recorded during that call.
TEST_F(FormTest, ActivationWhenPort123IsHeldShowsTheBindFailure) {
  SKIP_WITHOUT_PORT_123();
  const int holder = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(123);
  ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const auto form = MakeForm();
  form->ShowMainWindow();
  close(holder);

  ASSERT_EQ(display.boxes.size(), 1u);
  EXPECT_EQ(display.boxes[0].title, "Chronaval");
  EXPECT_EQ(display.boxes[0].text, "Error 10048 in function Bind\r\nAddress already in use.");
  // The steps before the failure stay done.
  EXPECT_EQ(Text(form->Label1), "Application visible 1200 secondes");
  EXPECT_EQ(Text(form->LPort), "Port réception : 123");
  EXPECT_EQ(Text(form->LLocal), "Déconnecté");
  EXPECT_FALSE(SessionOpened);
  EXPECT_EQ(form->WSocket1->State(), TSocketState::wsClosed);
  EXPECT_TRUE(form->isVisible());

  // With the port free again, no later activation tries once more.
  form->ActivateOnce();
  EXPECT_EQ(form->WSocket1->State(), TSocketState::wsClosed);
  EXPECT_EQ(display.boxes.size(), 1u);
}

// Restarting the timer at 1 ms fires the bound handler at once. RunEventLoop ending at the
// deadline code proves the hide did not quit the loop, even though quitting on the last window
// closed is still enabled. The timer stops after one shot and the socket stays bound.
TEST_F(FormTest, TimerHidesTheWindowOnceAndReceptionGoesOn) {
  SKIP_WITHOUT_PORT_123();
  const auto form = MakeForm();
  form->ShowMainWindow();
  ASSERT_EQ(form->WSocket1->State(), TSocketState::wsConnected);
  bool lastWindowClosed = false;
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, form.get(),
                   [&] { lastWindowClosed = true; });

  form->Timer1->start(1);  // the bound handler, without waiting twenty minutes
  EXPECT_EQ(RunEventLoop(300), kDeadlineCode) << "hiding must not end the program";

  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->Timer1->isActive());
  EXPECT_FALSE(lastWindowClosed);
  EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
  EXPECT_EQ(form->WSocket1->State(), TSocketState::wsConnected);
  EXPECT_EQ(form->WSocket1->BoundPort(), 123);
  EXPECT_TRUE(display.boxes.empty());
}

// A real close of the last window ends the loop with status 0, well before the 5000 ms deadline.
TEST_F(FormTest, ClosingTheWindowEndsTheEventLoop) {
  const auto form = MakeForm();
  form->show();
  QTimer::singleShot(0, form.get(), [&] { form->close(); });
  EXPECT_EQ(RunEventLoop(5000), 0);
  EXPECT_FALSE(form->isVisible());
}

// Deactivation events and hiding leave the socket connected, so FormDeactivate is bound to
// neither.
TEST_F(FormTest, DeactivationIsBoundToNothing) {
  SKIP_WITHOUT_PORT_123();
  const auto form = MakeForm();
  form->ShowMainWindow();
  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(form.get(), &deactivate);
  form->hide();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->WSocket1->State(), TSocketState::wsConnected);

  // Called directly it closes the opened session, and again does nothing.
  form->FormDeactivate();
  EXPECT_EQ(form->WSocket1->State(), TSocketState::wsClosed);
  form->FormDeactivate();
  EXPECT_EQ(form->WSocket1->State(), TSocketState::wsClosed);
  EXPECT_TRUE(display.boxes.empty());
}

// A LocaleChange event sent to the form reloads RegionalFormat, replacing the bogus pattern
// written just before.
TEST_F(FormTest, LocaleChangeReloadsTheRegionalFormat) {
  const auto form = MakeForm();
  RegionalFormat.ShortDatePattern = "not a pattern";
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(form.get(), &change);
  EXPECT_NE(RegionalFormat.ShortDatePattern, "not a pattern");
}

}  // namespace
