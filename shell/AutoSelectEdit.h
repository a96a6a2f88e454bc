#pragma once

#include <QLineEdit>

// An edit field that selects its whole text when it takes the focus, except
// from a click (which places the caret) or a return to the window (which keeps
// the selection the user left).
class TAutoSelectEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* e) override;
};
