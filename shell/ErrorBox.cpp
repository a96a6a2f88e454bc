#include "shell/ErrorBox.h"

#include <QGuiApplication>
#include <QString>

#include "common/Exception.h"

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
  return message;
}

std::string ErrorBoxTitle() {
  // The application window's text is read back into a 255-character buffer.
  return QGuiApplication::applicationDisplayName().left(255).toStdString();
}

void ShowHandlerFailure(std::exception_ptr failure, TErrorDisplay& display) noexcept {
  try {
    std::string message;
    try {
      std::rethrow_exception(failure);
    } catch (const EAbort&) {
      return;
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
      // Not one of ours: a box all the same, with nothing to say.
    }
    display.Show(ErrorBoxTitle(), ErrorBoxText(message));
  } catch (...) {
    // Showing failed (out of memory, say): the event loop must still go on.
  }
}
