#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clock/LinuxClockDriver.h"
#include "clock/RegionalFormat.h"
#include "shell/ChronavalPrg.h"
#include "shell/MessageBoxDisplay.h"
#include "shell/QuitOnSignals.h"
#include "shell/StartupFailure.h"

int main(int argc, char* argv[]) {
  LoadRegionalFormat();

  // Without any display the program still receives and sets the clock.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("QT_QPA_PLATFORM") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

  // Qt sees the program's name only, so that it takes none of our arguments.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication application(qtArgc, qtArgv);
  QCoreApplication::setApplicationName(QStringLiteral("Chronaval"));

  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  TLinuxClockDriver clockDriver;
  TMessageBoxDisplay errorDisplay;
  TQuitOnSignals quitOnSignals;

  std::unique_ptr<TChronavalFPrg> mainWindow;
  if (const int status = BuildMainWindow(
          [&] { mainWindow = std::make_unique<TChronavalFPrg>(args, clockDriver, errorDisplay); },
          errorDisplay))
    return status;
  QApplication::setWindowIcon(mainWindow->windowIcon());

  mainWindow->ShowMainWindow();
  // A close or a stop request answered while an error box of the first
  // activation was open came before the loop that it would have ended.
  if (!mainWindow->isVisible() || quitOnSignals.Requested()) return 0;
  QApplication::exec();
  return 0;
}
