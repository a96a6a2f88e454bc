#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "shell/ErrorDisplay.h"

// The text of the start-up failure box: the failure's class, the module and
// the offset in it where the failure was raised, and the message; at most
// 1024 characters.
std::string StartupFailureText(const std::string& className, const std::string& message,
                               std::uintptr_t raiseAddress);
std::string StartupFailureText(std::exception_ptr failure);

inline constexpr const char* kStartupFailureTitle = "Erreur d'application";

// Builds the main window. A failure escaping it is shown in the start-up
// failure box; the result is then the exit status 1, else 0.
int BuildMainWindow(const std::function<void()>& build, TErrorDisplay& display) noexcept;
