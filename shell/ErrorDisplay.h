#pragma once

#include <string>

// Where failures are shown to the user: a modal box with a title, one OK
// button and the error icon, returning once the user has dismissed it.
class TErrorDisplay {
 public:
  virtual ~TErrorDisplay() = default;
  virtual void Show(const std::string& title, const std::string& text) = 0;
};
