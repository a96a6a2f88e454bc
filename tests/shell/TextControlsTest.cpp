/*
 * Checks that TLabelText and TEditText keep byte strings in a QLabel or QLineEdit, shown as UTF-8
 * with invalid bytes replaced. It also checks that text typed by the user wins over the last
 * write, and that SetCaption fits a label to its size hint without moving it.
 */
#include "shell/TextControls.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

namespace {

TEST(TextControls, GiveBackTheBytesWrittenAndShowThemAsUtf8) {
  QLabel label;
  QLineEdit edit;
  TLabelText labelText(label);
  TEditText editText(edit);
  const struct {
    std::string bytes;
    QString shown;
  } cases[] = {
      {"12/05/2024 10:30:00", QStringLiteral("12/05/2024 10:30:00")},
      {"adresse de l'émetteur : 10.0.0.1", QStringLiteral("adresse de l'émetteur : 10.0.0.1")},
      {"", QString()},
      // Not UTF-8 (an 8-bit "é"): shown replaced, read back unchanged.
      {"12\xE9"
       "05",
       QStringLiteral("12\uFFFD05")},
  };
  for (const auto& c : cases) {
    for (TTextControl* control :
         {static_cast<TTextControl*>(&labelText), static_cast<TTextControl*>(&editText)}) {
      control->SetText(c.bytes);
      // Each control must give back exactly the bytes written, even in the non-UTF-8 case, where
      // what is shown differs.
      EXPECT_EQ(control->Text(), c.bytes);
    }
    EXPECT_EQ(label.text(), c.shown);
    EXPECT_EQ(edit.text(), c.shown);
    // After each write the label must be sized to its size hint.
    EXPECT_EQ(label.size(), label.sizeHint());
  }
}

TEST(TextControls, ReadWhatTheUserTypedOverTheLastWrite) {
  QLineEdit edit;
  TEditText text(edit);
  text.SetText("12\xE9");
  edit.setText(QStringLiteral("tapé"));
  // Once the user has typed, Text returns the typed text as UTF-8 and no longer the invalid bytes
  // that were written.
  EXPECT_EQ(text.Text(), "tapé");
}

TEST(TextControls, LabelsAreFittedToLongerAndShorterTexts) {
  QLabel label;
  // The position is set first, so the test can show that fitting the label changes only its size.
  label.move(16, 88);
  SetCaption(label, QStringLiteral("Adresse attendue :192.168.100.200"));
  const int wide = label.width();
  SetCaption(label, QStringLiteral("x"));
  EXPECT_LT(label.width(), wide);
  EXPECT_EQ(label.size(), label.sizeHint());
  EXPECT_EQ(label.pos(), QPoint(16, 88));
}

}  // namespace
