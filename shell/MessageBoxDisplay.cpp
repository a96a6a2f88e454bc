#include "shell/MessageBoxDisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

bool IsHeadless() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return true;
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void TMessageBoxDisplay::Show(const std::string& title, const std::string& text) {
  if (IsHeadless()) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    return;
  }
  // The socket's messages break their lines with CR LF; a label wants LF only.
  QString shown = QString::fromUtf8(text);
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // No owner: the box shows while the main window is hidden, and being
  // application-modal it disables the program's other windows meanwhile. Its
  // own loop keeps the timer and the socket running.
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(title), shown, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}
