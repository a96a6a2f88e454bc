/*
 * Builds the receiver window by hand: a UDP socket, a time edit, five labels and a timer, with the
 * socket's events wired to the window's handlers. Handlers run through RunHandler or RunGuarded
 * with the error display. Construction loads the components, then runs FormCreate, which fills the
 * global ExpectedAddr from the first argument. The first activation runs FormActivate once, which
 * starts listening; each datagram then passes through HandleDatagram to set the clock. The timer
 * later hides the window while reception goes on.
 */
#include "shell/ChronavalPrg.h"

#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <utility>

#include "clock/ClockUpdate.h"
#include "clock/RegionalFormat.h"
#include "reception/DatagramHandler.h"
#include "reception/StartListening.h"
#include "shell/AutoSelectEdit.h"
#include "shell/ComponentLoading.h"
#include "shell/ErrorBox.h"
#include "shell/TextControls.h"

// Empty accepts every sender; otherwise HandleDatagram compares the sender's dotted text with it
// exactly.
std::string ExpectedAddr;
// Turned true by the connected handler, read by FormDeactivate to decide whether to close.
bool SessionOpened = false;
TChronavalFPrg* ChronavalFPrg = nullptr;

// The resources live in a static library: nothing else would pull them in.
static void InitShellResources() {
  Q_INIT_RESOURCE(Chronaval);
}

namespace {

constexpr int kOuterWidth = 217;
constexpr int kOuterHeight = 161;
// 1,200,000 ms is shown by FormActivate as 1200 seconds (interval / 1000).
constexpr int kVisibleIntervalMs = 1'200'000;

QFont PixelFont(const char* family, int pixelSize) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace

TChronavalFPrg::TChronavalFPrg(std::vector<std::string> args, TClockDriver& clockDriver,
                               TErrorDisplay& errorDisplay, QWidget* parent)
    : QWidget(parent),
      args_(std::move(args)),
      clockDriver_(clockDriver),
      errorDisplay_(errorDisplay) {
  // Published before loading, and withdrawn if loading throws, so it never points at a half-built
  // window.
  ChronavalFPrg = this;
  try {
    LoadComponents();
  } catch (...) {
    ChronavalFPrg = nullptr;
    throw;
  }
  // A failing create handler is shown; the window is built all the same.
  RunHandler(&TChronavalFPrg::FormCreate);
}

TChronavalFPrg::~TChronavalFPrg() {
  // Close the socket while the window it writes into still stands.
  delete WSocket1;
  WSocket1 = nullptr;
  // Only cleared while it still names this window.
  if (ChronavalFPrg == this) ChronavalFPrg = nullptr;
}

void TChronavalFPrg::LoadComponents() {
  InitShellResources();
  setObjectName(QStringLiteral("ChronavalFPrg"));
  setWindowTitle(QStringLiteral("Chronaval"));
  setWindowIcon(QIcon(QStringLiteral(":/shell/Chronaval.png")));
  setFont(PixelFont("MS Sans Serif", 11));
  QPalette background = palette();
  // Gives the window the button face colour; autoFillBackground below makes that colour painted.
  background.setColor(QPalette::Window, background.color(QPalette::Button));
  setPalette(background);
  setAutoFillBackground(true);
  move(287, 168);
  // The outer size at first; FitOuterSize later subtracts the frame once it is known.
  resize(kOuterWidth, kOuterHeight);

  WSocket1 = new TWSocket(this);
  WSocket1->setObjectName(QStringLiteral("WSocket1"));
  LoadComponentProperty("WSocket1", "LocalAddr", [this] { WSocket1->SetLocalAddr("0.0.0.0"); });
  WSocket1->OnDataAvailable = [this](TWSocket& sender, std::uint16_t error) {
    WSocket1DataAvailable(sender, error);
  };
  WSocket1->OnSessionConnected = [this](TWSocket& sender, std::uint16_t error) {
    WSocket1SessionConnected(sender, error);
  };

  EHeure = new TAutoSelectEdit(this);
  EHeure->setObjectName(QStringLiteral("EHeure"));
  EHeure->setGeometry(16, 32, 177, 30);
  EHeure->setFont(PixelFont("Arial", 19));
  EHeure->setFrame(true);
  EHeure->setText(QStringLiteral("Connection OK"));

  const auto makeLabel = [this](const char* name, int top, const QFont& font) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->move(16, top);
    return label;
  };
  Label1 = makeLabel("Label1", 8, PixelFont("Arial", 11));
  // These labels take the window's 11-pixel font set above.
  LProto = makeLabel("LProto", 72, font());
  LAddr = makeLabel("LAddr", 88, font());
  LPort = makeLabel("LPort", 104, font());
  LLocal = makeLabel("LLocal", 120, font());
  SetCaption(*Label1, QStringLiteral("Connection OK"));
  SetCaption(*LProto, QStringLiteral("LProto"));
  SetCaption(*LAddr, QStringLiteral("LAddr"));
  SetCaption(*LPort, QStringLiteral("LPort"));
  SetCaption(*LLocal, QStringLiteral("LLocal"));

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kVisibleIntervalMs);
  LoadComponentProperty("Timer1", "OnTimer", [this] {
    connect(Timer1, &QTimer::timeout, this, [this] { RunHandler(&TChronavalFPrg::Timer1Timer); });
    Timer1->start();
    // A timer that failed to start makes construction fail, not just this handler.
    if (!Timer1->isActive()) throw Exception("Pas assez de timers disponibles");
  });
}

void TChronavalFPrg::RunHandler(void (TChronavalFPrg::*handler)()) {
  RunGuarded(errorDisplay_, [this, handler] { (this->*handler)(); });
}

void TChronavalFPrg::FormActivate() {
  SetCaption(*Label1, QStringLiteral("Application visible ") +
                          QString::number(Timer1->interval() / 1000) + QStringLiteral(" secondes"));
  SetCaption(*LProto, QStringLiteral("Protocole : UDP/IP "));
  SetCaption(*LPort, QStringLiteral("Port réception : 123"));
  SetCaption(*LLocal, QStringLiteral("Déconnecté"));
  // Last, so the captions are in place even if listening throws; the connected handler replaces
  // "Déconnecté" before this returns.
  StartListening(*WSocket1);
}

void TChronavalFPrg::Timer1Timer() {
  // Hidden for good; the socket and the clock setting go on in the background.
  hide();
  // Stopping makes the hide happen once.
  Timer1->stop();
}

void TChronavalFPrg::WSocket1SessionConnected(TWSocket& /*Sender*/, std::uint16_t /*Error*/) {
  SetCaption(*LLocal, QStringLiteral("Connecté"));
  SessionOpened = true;
}

void TChronavalFPrg::FormDeactivate() {
  CloseOnDeactivate(*WSocket1, SessionOpened);
}

void TChronavalFPrg::WSocket1DataAvailable(TWSocket& /*Sender*/, std::uint16_t /*Error*/) {
  // Wrappers let HandleDatagram read and write these widgets as text controls.
  TLabelText lAddr(*LAddr);
  TEditText eHeure(*EHeure);
  HandleDatagram(*WSocket1, lAddr, eHeure, ExpectedAddr, [this](TDateTime value) {
    // isVisible tells the clock update whether the window is still shown.
    SetClockFromDateTime(value, clockDriver_, isVisible());
  });
}

void TChronavalFPrg::FormCreate() {
  TLabelText lAddr(*LAddr);
  if (args_.empty()) {
    lAddr.SetText("Toutes adresses pouvant être reçu");
    ExpectedAddr.clear();
  } else {
    // Only the first argument is used; any others are ignored.
    ExpectedAddr = args_.front();
    lAddr.SetText("Adresse attendue :" + ExpectedAddr);
  }
}

void TChronavalFPrg::ShowMainWindow() {
  show();
  // OtherFocusReason lets the edit select all; the explicit selectAll covers an edit that already
  // had focus.
  EHeure->setFocus(Qt::OtherFocusReason);
  EHeure->selectAll();
  activateWindow();
  // Runs FormActivate even if no WindowActivate event arrives; activated_ limits it to once.
  ActivateOnce();
}

void TChronavalFPrg::ActivateOnce() {
  if (activated_) return;
  activated_ = true;
  RunHandler(&TChronavalFPrg::FormActivate);
}

bool TChronavalFPrg::event(QEvent* e) {
  bool handled = false;
  RunGuarded(errorDisplay_, [this, e, &handled] {
    // Base handling first, so geometry is up to date before FitOuterSize reads it.
    handled = QWidget::event(e);
    switch (e->type()) {
      case QEvent::WindowActivate:
        ActivateOnce();
        break;
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
        FitOuterSize();
        break;
      default:
        break;
    }
  });
  return handled;
}

void TChronavalFPrg::changeEvent(QEvent* e) {
  // Regional settings are reloaded before the base class handles the change.
  if (e->type() == QEvent::LocaleChange) LoadRegionalFormat();
  QWidget::changeEvent(e);
}

void TChronavalFPrg::FitOuterSize() {
  // The outer size includes the frame, which is known only once a window
  // manager has framed the window; without a frame there is nothing to fit.
  if (outerSizeFitted_ || !isWindow()) return;
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  // Equal sizes mean no frame yet; wait for a later Show, Move or Resize.
  if (outer.size() == inner.size()) return;
  // Set before resizing, since the resize raises a Resize event that comes back here.
  outerSizeFitted_ = true;
  // Example: outer 225×188 around inner 217×161 gives resize(209, 134), so the framed window
  // measures 217×161.
  resize(kOuterWidth - (outer.width() - inner.width()),
         kOuterHeight - (outer.height() - inner.height()));
}
