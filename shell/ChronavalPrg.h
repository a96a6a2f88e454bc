#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "clock/ClockDriver.h"
#include "reception/TWSocket.h"
#include "shell/ErrorDisplay.h"

class QLabel;
class QLineEdit;
class QTimer;

// The main window: status texts, the time field, the visibility timer and the
// listening socket. Handlers keep the names of the events they serve.
class TChronavalFPrg : public QWidget {
  Q_OBJECT
 public:
  // args: the command-line arguments after the program's name.
  TChronavalFPrg(std::vector<std::string> args, TClockDriver& clockDriver,
                 TErrorDisplay& errorDisplay, QWidget* parent = nullptr);
  ~TChronavalFPrg() override;

  // Components, owned by the window.
  TWSocket* WSocket1 = nullptr;
  QLineEdit* EHeure = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* LProto = nullptr;
  QLabel* LAddr = nullptr;
  QLabel* LPort = nullptr;
  QLabel* LLocal = nullptr;
  QTimer* Timer1 = nullptr;

  // Handlers.
  void FormActivate();
  void Timer1Timer();
  void WSocket1SessionConnected(TWSocket& Sender, std::uint16_t Error);
  void FormDeactivate();
  void WSocket1DataAvailable(TWSocket& Sender, std::uint16_t Error);
  void FormCreate();

  // Shows the window with the focus in EHeure and runs the first activation,
  // without waiting for a window manager to grant the focus.
  void ShowMainWindow();
  // Runs FormActivate at the first activation only; later activations
  // (switching back, restoring, closing an error box) run nothing.
  void ActivateOnce();

 protected:
  bool event(QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  std::vector<std::string> args_;
  TClockDriver& clockDriver_;
  TErrorDisplay& errorDisplay_;
  bool activated_ = false;
  bool outerSizeFitted_ = false;

  void LoadComponents();
  void RunHandler(void (TChronavalFPrg::*handler)());
  void FitOuterSize();
};

// Program-wide state.
extern std::string ExpectedAddr;
extern bool SessionOpened;
extern TChronavalFPrg* ChronavalFPrg;
