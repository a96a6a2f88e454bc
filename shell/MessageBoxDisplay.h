#pragma once

#include "shell/ErrorDisplay.h"

// The error display of the running program: a modal message box, or, without
// a display (Qt's offscreen or minimal platform), a note on standard error so
// that nothing waits for a click that cannot come.
class TMessageBoxDisplay : public TErrorDisplay {
 public:
  void Show(const std::string& title, const std::string& text) override;
};

// True when no box can be seen: no application yet, or a platform without a screen.
bool IsHeadless();
