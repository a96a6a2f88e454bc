/*
 * Runs the base focus handling first, then selects all unless clicked or reactivated.
 */
#include "shell/AutoSelectEdit.h"

#include <QFocusEvent>

void TAutoSelectEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (e->reason() != Qt::MouseFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
    selectAll();
}
