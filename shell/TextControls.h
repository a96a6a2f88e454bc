#pragma once

#include <QString>
#include <string>

#include "reception/DatagramHandler.h"

class QLabel;
class QLineEdit;

// The window's texts as the handlers see them: 8-bit bytes. Shown as UTF-8;
// bytes that are not valid UTF-8 can't be shown as they are, so the bytes last
// written are given back for as long as the control still shows them.
class TControlText : public TTextControl {
 public:
  std::string Text() const override;
  void SetText(const std::string& text) override;

 protected:
  virtual QString Shown() const = 0;
  virtual void Show(const QString& text) = 0;

 private:
  std::string written_;
  QString shownForWritten_;
  bool hasWritten_ = false;
};

// A label's caption; the label sizes itself to its text.
class TLabelText : public TControlText {
 public:
  explicit TLabelText(QLabel& label) : label_(label) {}

 protected:
  QString Shown() const override;
  void Show(const QString& text) override;

 private:
  QLabel& label_;
};

// An edit field's text.
class TEditText : public TControlText {
 public:
  explicit TEditText(QLineEdit& edit) : edit_(edit) {}

 protected:
  QString Shown() const override;
  void Show(const QString& text) override;

 private:
  QLineEdit& edit_;
};

// Sets a label's caption and fits the label to it, its left edge kept.
void SetCaption(QLabel& label, const QString& caption);
