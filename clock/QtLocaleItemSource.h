#pragma once

#include <QLocale>
#include <map>

#include "clock/LocaleItemSource.h"

// The user's regional conventions from Qt's locale data. Linux has one ANSI
// code page, UTF-8, with no lead bytes, and no era calendars: texts are UTF-8
// bytes, and the double-byte and era paths find nothing here.
//
// The C and POSIX locales define no item at all, so every default applies
// (Qt would otherwise describe them with patterns such as "d MMM yyyy").
class TQtLocaleItemSource final : public TLocaleItemSource {
 public:
  // Every item from one locale.
  explicit TQtLocaleItemSource(const QLocale& locale);
  // Date, time and language items from one locale, the decimal separator from
  // another, as the user's LC_TIME and LC_NUMERIC may differ.
  TQtLocaleItemSource(const QLocale& timeLocale, const QLocale& numericLocale);

  // The user's locale as LC_ALL, LC_TIME, LC_NUMERIC and LANG name it now.
  // QLocale::system() would keep the first answer for the life of the process
  // and would name a C time locale after LANG, so the categories are read here.
  static TQtLocaleItemSource UserLocale();

  // The item of this source's locale, whichever locale id is asked: the
  // source stands for the user's one locale.
  std::optional<std::string> LocaleInfo(std::uint32_t locale, std::uint32_t item) const override;
  std::uint32_t ThreadLocale() const override { return LocaleId; }
  std::uint32_t AnsiCodePage() const override { return Utf8CodePage; }
  std::vector<TLeadByteRange> LeadByteRanges(std::uint32_t) const override { return {}; }
  void EnumCalendarInfo(std::uint32_t, std::uint32_t, std::uint32_t,
                        const std::function<bool(std::string_view)>&) const override {}
  bool IsNtFamily() const override { return true; }
  bool DbcsEnabled() const override { return false; }

  static constexpr std::uint32_t Utf8CodePage = 65001;

 private:
  std::uint32_t LocaleId = 0;
  std::map<std::uint32_t, std::string> Items;
};

// The locale id (language id, sort order 0) of a Qt language: 0 for the C
// locale; the neutral language, sub-language 1, for a language without one here.
std::uint32_t LocaleIdOfLanguage(QLocale::Language language);

// The separator that follows the first of the given fields in a Qt date or
// time pattern, up to the next field: nothing when that field is last or absent.
std::optional<std::string> PatternSeparator(const QString& pattern, const QString& fieldLetters);
