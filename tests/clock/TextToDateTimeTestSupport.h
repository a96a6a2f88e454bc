#pragma once

// Settings, contexts and expected values for the date and time text tests.
// Expected values are computed here from the civil calendar, independently of
// the conversion's own date arithmetic.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "clock/DateTextScanner.h"
#include "clock/RegionalFormat.h"
#include "clock/TextToDateTime.h"
#include "common/DateTime.h"

namespace conversion_test {

// Day number of a proleptic Gregorian date, day 0 being 30 December 1899
// (the days-from-civil method, on 1 March based years).
inline std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t unixDays = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
  return unixDays + 25569;  // 1970-01-01 is day 25569
}

struct Stamp {
  int Year, Month, Day, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

// The value a date and time should convert to.
inline TDateTime Expected(const Stamp& s) {
  const double days = static_cast<double>(DaysFromCivil(s.Year, s.Month, s.Day));
  const double time = ((s.Hour * 60 + s.Minute) * 60 + s.Second) * 1000.0 + s.Millisecond;
  const double fraction = time / 86'400'000.0;
  return days >= 0 ? days + fraction : days - fraction;
}

inline std::ostream& operator<<(std::ostream& out, const Stamp& s) {
  return out << s.Year << '-' << s.Month << '-' << s.Day << ' ' << s.Hour << ':' << s.Minute << ':'
             << s.Second << '.' << s.Millisecond;
}

// One row of a conversion table: the text, and the date-time or nothing for a
// rejected text.
struct Row {
  std::string Text;
  std::optional<Stamp> Want;
};

inline const std::optional<Stamp> Rejected = std::nullopt;

// dd/MM/yyyy with "/", ":", "," and no designators of its own.
inline TRegionalFormat FrenchFormat() {
  TRegionalFormat f;
  f.ShortDatePattern = "dd/MM/yyyy";
  f.DateSep = '/';
  f.TimeSep = ':';
  f.DecimalSep = ',';
  f.AmDesignator = "";
  f.PmDesignator = "";
  return f;
}

// M/d/yyyy with "/", ":", "." and AM/PM.
inline TRegionalFormat UsFormat() {
  TRegionalFormat f;
  f.ShortDatePattern = "M/d/yyyy";
  f.DateSep = '/';
  f.TimeSep = ':';
  f.DecimalSep = '.';
  f.AmDesignator = "AM";
  f.PmDesignator = "PM";
  return f;
}

// Shift-JIS lead bytes on a Japanese double-byte system.
inline TLocaleTraits ShiftJisTraits() {
  TLocaleTraits traits;
  traits.LocaleId = 0x0411;
  traits.PrimaryLanguage = 0x11;
  traits.SubLanguage = 0;
  traits.DoubleByteSystem = true;
  for (int b = 0x81; b <= 0x9F; ++b) traits.LeadByteSet.set(b);
  for (int b = 0xE0; b <= 0xFC; ++b) traits.LeadByteSet.set(b);
  return traits;
}

// The whole conversion rebuilt from the date and time readers over a scanner
// that checks the text's length at every step. The entry points read the
// common fixed-width layout directly and other short texts from a padded copy
// instead, so the two must agree on every text.
inline bool ReadByTheLength(std::string_view text, TDateTime& value,
                            const TConversionContext& context) {
  TDateTextScanner scanner(text);
  double days = 0;
  double fraction = 0;
  if (ReadDatePart(scanner, context, days) &&
      (scanner.AtEnd() || ReadTimePart(scanner, context.Format, fraction))) {
    value = days >= 0 ? days + fraction : days - fraction;
    return true;
  }
  TDateTextScanner time(text);
  if (!ReadTimePart(time, context.Format, fraction) || !time.AtEnd()) return false;
  value = fraction;
  return true;
}

// A context over given settings with a fixed local year, counting how often the
// year is asked for.
struct FixedYearContext {
  explicit FixedYearContext(TRegionalFormat format, TLocaleTraits traits = {},
                            std::uint16_t year = 2025)
      : Format(std::move(format)), Traits(traits), Year(year) {}

  TRegionalFormat Format;
  TLocaleTraits Traits;
  std::uint16_t Year;
  int YearReads = 0;

  TConversionContext Context() {
    return TConversionContext{Format, Traits, [this] {
                                ++YearReads;
                                return Year;
                              }};
  }
};

}  // namespace conversion_test
