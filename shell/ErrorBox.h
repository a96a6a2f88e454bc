#pragma once

#include <exception>
#include <string>

#include "shell/ErrorDisplay.h"

// The text of the error box: the message, with a full stop appended when its
// last byte lies above the full stop's code.
std::string ErrorBoxText(const std::string& message);

// The title of the error box: the application's title as it stands now.
std::string ErrorBoxTitle();

// Shows a failure that escaped a handler. The silent kind (EAbort) shows
// nothing. Never throws.
void ShowHandlerFailure(std::exception_ptr failure, TErrorDisplay& display) noexcept;

// Runs a handler so that no failure leaves it: whatever escapes is shown in the
// error box and the program goes on with its next event.
template <class Handler>
void RunGuarded(TErrorDisplay& display, Handler&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ShowHandlerFailure(std::current_exception(), display);
  }
}
