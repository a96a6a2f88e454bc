/*
 * Supplies a Qt locale's date, time and decimal settings as numbered locale items, so the
 * regional-format load can read them like any other item source. The user's locale is chosen per
 * category from the environment. The constructor fills a map of item texts once, and LocaleInfo
 * only looks items up in it, so any item it leaves unset takes the reader's default.
 */
#include "clock/QtLocaleItemSource.h"

#include <cstdlib>

#include "clock/RegionalFormat.h"

namespace {

bool IsC(const QLocale& locale) {
  return locale.language() == QLocale::C;
}

std::string Utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

bool IsPatternLetter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The locale that a category of the user's settings names, as POSIX orders
// the variables; none at all means the C locale.
QLocale CategoryLocale(const char* category) {
  // LC_ALL overrides the category, which overrides LANG; a variable set to an empty string counts
  // as unset and falls through to the next.
  for (const char* variable : {"LC_ALL", category, "LANG"}) {
    const char* name = std::getenv(variable);
    if (name != nullptr && *name != '\0') return QLocale(QString::fromLocal8Bit(name));
  }
  return QLocale::c();
}

}  // namespace

std::uint32_t LocaleIdOfLanguage(QLocale::Language language) {
  struct TLanguageId {
    QLocale::Language Language;
    std::uint32_t Primary;
    std::uint32_t Sub;
  };
  static constexpr TLanguageId Table[] = {
      {QLocale::Arabic, 0x01, 1},
      {QLocale::Bulgarian, 0x02, 1},
      {QLocale::Catalan, 0x03, 1},
      {QLocale::Chinese, 0x04, 1},
      {QLocale::Czech, 0x05, 1},
      {QLocale::Danish, 0x06, 1},
      {QLocale::German, 0x07, 1},
      {QLocale::Greek, 0x08, 1},
      {QLocale::English, 0x09, 1},
      {QLocale::Spanish, 0x0A, 1},
      {QLocale::Finnish, 0x0B, 1},
      {QLocale::French, 0x0C, 1},
      {QLocale::Hebrew, 0x0D, 1},
      {QLocale::Hungarian, 0x0E, 1},
      {QLocale::Icelandic, 0x0F, 1},
      {QLocale::Italian, 0x10, 1},
      {QLocale::Japanese, 0x11, 1},
      {QLocale::Korean, 0x12, 1},
      {QLocale::Dutch, 0x13, 1},
      {QLocale::NorwegianBokmal, 0x14, 1},
      {QLocale::NorwegianNynorsk, 0x14, 2},
      {QLocale::Polish, 0x15, 1},
      {QLocale::Portuguese, 0x16, 1},
      {QLocale::Romanian, 0x18, 1},
      {QLocale::Russian, 0x19, 1},
      {QLocale::Croatian, 0x1A, 1},
      {QLocale::Slovak, 0x1B, 1},
      {QLocale::Albanian, 0x1C, 1},
      {QLocale::Swedish, 0x1D, 1},
      {QLocale::Thai, 0x1E, 1},
      {QLocale::Turkish, 0x1F, 1},
      {QLocale::Ukrainian, 0x22, 1},
      {QLocale::Slovenian, 0x24, 1},
      {QLocale::Estonian, 0x25, 1},
      {QLocale::Latvian, 0x26, 1},
      {QLocale::Lithuanian, 0x27, 1},
      {QLocale::Vietnamese, 0x2A, 1},
  };
  if (language == QLocale::C) return 0;
  std::uint32_t primary = 0x00;  // neutral
  std::uint32_t sub = 1;
  for (const TLanguageId& entry : Table) {
    if (entry.Language == language) {
      primary = entry.Primary;
      sub = entry.Sub;
      break;
    }
  }
  // The sub-language sits from bit 10 up: NorwegianNynorsk gives 0x14 | (2 << 10) = 0x814, and a
  // language missing from the table gives 0x00 | (1 << 10) = 0x400.
  return primary | (sub << 10);
}

std::optional<std::string> PatternSeparator(const QString& pattern, const QString& fieldLetters) {
  bool quoted = false;
  QChar field;  // the field whose separator is sought, once found
  QString separator;
  // Tracing "dd/MM/yyyy" with "dMy": the first d becomes the field, the second d is passed over,
  // "/" is collected, and M returns "/"; "yyyy" alone returns nothing.
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'\'') {
      // Two quotes in a row stand for one literal quote and don't toggle quoting.
      if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {  // a quote written twice
        if (!field.isNull()) separator += c;
        ++i;
      } else {
        quoted = !quoted;
      }
      continue;
    }
    if (quoted || !IsPatternLetter(c)) {
      if (!field.isNull()) separator += c;
      continue;
    }
    if (field.isNull()) {
      if (fieldLetters.contains(c)) field = c;
    } else if (c != field || !separator.isEmpty()) {
      return Utf8(separator);  // the next field begins
    }
  }
  return std::nullopt;
}

TQtLocaleItemSource::TQtLocaleItemSource(const QLocale& locale)
    : TQtLocaleItemSource(locale, locale) {}

TQtLocaleItemSource::TQtLocaleItemSource(const QLocale& timeLocale, const QLocale& numericLocale) {
  // Set before the time locale is checked, so a C time locale with a real numeric locale still
  // gives its decimal separator.
  if (!IsC(numericLocale)) Items[LOCALE_SDECIMAL] = Utf8(numericLocale.decimalPoint());
  // A C time locale leaves LocaleId at 0 and sets no date or time item.
  if (IsC(timeLocale)) return;

  LocaleId = LocaleIdOfLanguage(timeLocale.language());
  const QString shortDate = timeLocale.dateFormat(QLocale::ShortFormat);
  Items[LOCALE_SSHORTDATE] = Utf8(shortDate);
  // When the fields run together or the field ends the pattern, no separator is found and
  // LOCALE_SDATE stays unset.
  if (auto separator = PatternSeparator(shortDate, QStringLiteral("dMy"))) {
    Items[LOCALE_SDATE] = *separator;
  }
  if (auto separator =
          PatternSeparator(timeLocale.timeFormat(QLocale::ShortFormat), QStringLiteral("hHms"))) {
    Items[LOCALE_STIME] = *separator;
  }
  Items[LOCALE_S1159] = Utf8(timeLocale.amText());
  Items[LOCALE_S2359] = Utf8(timeLocale.pmText());
  Items[LOCALE_ICALENDARTYPE] = "1";  // Gregorian
  Items[LOCALE_IOPTIONALCALENDAR] = "1";
  Items[LOCALE_IDEFAULTANSICODEPAGE] = std::to_string(Utf8CodePage);
}

TQtLocaleItemSource TQtLocaleItemSource::UserLocale() {
  return TQtLocaleItemSource(CategoryLocale("LC_TIME"), CategoryLocale("LC_NUMERIC"));
}

std::optional<std::string> TQtLocaleItemSource::LocaleInfo(std::uint32_t,
                                                           std::uint32_t item) const {
  // The locale id is ignored; an item the constructor didn't set yields nullopt.
  auto found = Items.find(item);
  if (found == Items.end()) return std::nullopt;
  return found->second;
}

// The program's load reads the user's locale through Qt.
void LoadRegionalFormat() {
  LoadRegionalFormat(TQtLocaleItemSource::UserLocale());
}
