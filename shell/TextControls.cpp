/*
 * Keeps a control's text round-trippable as 8-bit bytes. SetText stores the bytes only while the
 * control shows them whole, and Text hands those bytes back for as long as the shown text is
 * unchanged. Once the user edits the control, or the stored text was cut, Text returns the UTF-8
 * of what the control shows.
 */
#include "shell/TextControls.h"

#include <QLabel>
#include <QLineEdit>

std::string TControlText::Text() const {
  const QString shown = Shown();
  // Example: bytes that are not valid UTF-8 are shown with replacement characters, yet Text still
  // returns the original bytes until the shown text changes.
  if (hasWritten_ && shown == shownForWritten_) return written_;
  return shown.toUtf8().toStdString();
}

void TControlText::SetText(const std::string& text) {
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  Show(shown);
  // Kept only while the control shows the text whole (a field may cut it).
  hasWritten_ = Shown() == shown;
  if (hasWritten_) {
    written_ = text;
    shownForWritten_ = shown;
  }
}

void SetCaption(QLabel& label, const QString& caption) {
  label.setText(caption);
  // Only the size changes, so the label's position stays put.
  label.resize(label.sizeHint());
}

QString TLabelText::Shown() const {
  return label_.text();
}
void TLabelText::Show(const QString& text) {
  SetCaption(label_, text);
}

QString TEditText::Shown() const {
  return edit_.text();
}
void TEditText::Show(const QString& text) {
  edit_.setText(text);
}
