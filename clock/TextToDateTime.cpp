#include "clock/TextToDateTime.h"

#include <array>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "clock/DateTextScanner.h"
#include "common/Exception.h"

std::uint16_t CurrentLocalYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::uint16_t>(local.tm_year + 1900);
}

TConversionContext DefaultConversionContext() {
  return TConversionContext{RegionalFormat, LocaleTraits, &CurrentLocalYear};
}

// The conversion runs once per datagram and must stay cheap: the steps of the
// common texts are forced inline into the two entry points, so that the
// cursor lives in registers, and the rare steps (era names, day names, the
// error message) stay out of line.
#define CHRONAVAL_HOT inline __attribute__((always_inline))
#define CHRONAVAL_COLD __attribute__((noinline, cold))

namespace {

// A cursor over a short text that has been copied into a buffer ending in a
// stop byte: a byte that is neither a blank, nor a digit, nor any separator of
// the settings. Blanks, digits and separators are then read without checking
// for the end, as the stop byte ends every run and matches nothing. It moves
// exactly as TDateTextScanner does over the same text; designators, era names
// and day names, which compare more than one character, still go by the
// length.
class TPaddedScanner : public TTextCursor {
 public:
  // Texts shorter than this are copied; longer ones are read in place.
  static constexpr std::size_t kCapacity = 64;

  // `padded` is the copy; the byte after it is the stop byte.
  explicit TPaddedScanner(std::string_view padded) noexcept : TTextCursor(padded) {}

  CHRONAVAL_SCAN void SkipBlanks() noexcept {
    while (*cur_ == ' ') ++cur_;
  }

  CHRONAVAL_SCAN bool ReadNumber(TNumberField& field) noexcept {
    // Blanks before a number are rare: look for the digit first.
    unsigned digit = Digit(*cur_);
    if (digit > 9) [[unlikely]] {
      SkipBlanks();
      digit = Digit(*cur_);
      if (digit > 9) return false;
    }
    const char* const start = cur_;
    unsigned value = digit;
    ++cur_;
    // Three digits can't reach the limit, so only the later ones check it.
    for (int i = 0; i < 2; ++i) {
      digit = Digit(*cur_);
      if (digit > 9) goto read;
      value = value * 10 + digit;
      ++cur_;
    }
    while (value < 1000) {
      digit = Digit(*cur_);
      if (digit > 9) break;
      value = value * 10 + digit;
      ++cur_;
    }
  read:
    field.Value = static_cast<std::uint16_t>(value);
    field.Length = static_cast<std::uint8_t>(cur_ - start);
    return true;
  }

  // After the blanks the cursor is never on a blank, so a blank separator
  // never matches, as with TDateTextScanner.
  CHRONAVAL_SCAN bool MatchChar(char c) noexcept {
    SkipBlanks();
    if (*cur_ != c) return false;
    ++cur_;
    return true;
  }

 private:
  CHRONAVAL_SCAN static unsigned Digit(char c) noexcept {
    return static_cast<unsigned char>(c) - unsigned{'0'};
  }
};

// A byte that no scanning step takes: not a blank, not a digit, and none of
// the three separators (one of four candidates always is free).
CHRONAVAL_HOT char StopByte(const TRegionalFormat& format) noexcept {
  char stop = '\0';
  while (stop == format.DateSep || stop == format.TimeSep || stop == format.DecimalSep) ++stop;
  return stop;
}

// The first of d, e, m, y (either case) decides the order; 0 for the other
// characters, otherwise the order plus one.
constexpr std::array<std::uint8_t, 256> kFieldOrderOfChar = [] {
  std::array<std::uint8_t, 256> table{};
  const auto mark = [&table](char c, TDateFieldOrder order) {
    table[static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(static_cast<int>(order) + 1);
  };
  for (const char c : {'d', 'D'}) mark(c, TDateFieldOrder::DayMonthYear);
  for (const char c : {'e', 'E', 'y', 'Y'}) mark(c, TDateFieldOrder::YearMonthDay);
  for (const char c : {'m', 'M'}) mark(c, TDateFieldOrder::MonthDayYear);
  return table;
}();

CHRONAVAL_HOT TDateFieldOrder FieldOrder(std::string_view pattern) noexcept {
  for (const char c : pattern) {
    const std::uint8_t order = kFieldOrderOfChar[static_cast<unsigned char>(c)];
    if (order != 0) return static_cast<TDateFieldOrder>(order - 1);
  }
  return TDateFieldOrder::MonthDayYear;
}

CHRONAVAL_HOT std::uint16_t WindowYear(std::uint16_t year, std::uint16_t window,
                                       std::uint16_t localYear) noexcept {
  const std::int32_t base = std::int32_t{localYear} - std::int32_t{window};
  // The year is a 16-bit field: a base before year 0 wraps it, as it always has.
  year = static_cast<std::uint16_t>(year + (base / 100) * 100);
  if (std::int32_t{year} < base) year = static_cast<std::uint16_t>(year + 100);
  return year;
}

// Whether `name` occurs in `entry` starting on a character boundary, so that a
// match never begins on the second byte of a double-byte character.
bool ContainsAtCharBoundary(std::string_view entry, std::string_view name,
                            const std::bitset<256>& leadBytes) noexcept {
  for (std::size_t i = 0; i < entry.size() && entry.size() - i >= name.size();) {
    if (std::memcmp(entry.data() + i, name.data(), name.size()) == 0) return true;
    i += leadBytes[static_cast<unsigned char>(entry[i])] ? 2 : 1;
  }
  return false;
}

std::string_view TrimControls(std::string_view text) noexcept {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
  return text.substr(first, last - first);
}

constexpr std::uint32_t kKoreanLanguage = 0x12;

// Whatever stands before the first digit names the era. Gives the position of
// that digit, and the era's offset.
CHRONAVAL_COLD std::size_t ReadEraName(std::string_view text, std::size_t position,
                                       const TConversionContext& context,
                                       std::int32_t& eraOffset) noexcept {
  TDateTextScanner scanner(text, position);
  scanner.SkipToDigit(context.Traits.LeadByteSet);
  const std::string_view name = TrimControls(text.substr(0, scanner.Position()));
  eraOffset = FindEraOffset(name, context.Format, context.Traits);
  return scanner.Position();
}

// After a date on a double-byte system, a day name may stand before the time:
// step over whole words until the text ends or a designator follows. The first
// word is always stepped over.
CHRONAVAL_COLD std::size_t SkipDayName(std::string_view text, std::size_t position,
                                       const TRegionalFormat& format) noexcept {
  TDateTextScanner scanner(text, position);
  do {
    scanner.SkipToBlank();
    scanner.SkipBlanks();
  } while (!scanner.AtEnd() && !scanner.HasWordAt(format.AmDesignator) &&
           !scanner.HasWordAt(format.PmDesignator));
  return scanner.Position();
}

// The two characters at `s` with bit 5 set: that maps a character onto a
// lower-case letter only from the letter itself and its capital, so the pair
// equals "am" exactly where the characters match "AM" as a designator.
CHRONAVAL_HOT unsigned LowerPair(const char* s) noexcept {
  std::uint16_t pair;
  std::memcpy(&pair, s, 2);
  return pair | 0x2020u;
}
constexpr unsigned kAmPair = 'a' | 'm' << 8;
constexpr unsigned kPmPair = 'p' | 'm' << 8;

// Whether a designator matches exactly the texts that "AM" (or "PM") does.
CHRONAVAL_HOT bool SpellsLike(std::string_view word, unsigned pair) noexcept {
  return word.size() == 2 && LowerPair(word.data()) == pair;
}

// Whether a non-empty word starts `rest`, as a designator.
CHRONAVAL_HOT bool WordStarts(std::string_view rest, std::string_view word) noexcept {
  return !word.empty() && word.size() <= rest.size() &&
         SameDesignator(std::string_view(rest.data(), word.size()), word);
}

// A designator at the start of `rest`: the base hour (or -1) and its length.
struct TDesignatorMatch {
  int BaseHour;
  std::size_t Length;
};

// The designators in the order they are tried: the user's before the English,
// AM before PM; an empty one never matches.
[[gnu::noinline]] TDesignatorMatch MatchAnyDesignator(std::string_view rest,
                                                      const TRegionalFormat& format) noexcept {
  if (WordStarts(rest, format.AmDesignator)) return {0, format.AmDesignator.size()};
  if (WordStarts(rest, "AM")) return {0, 2};
  if (WordStarts(rest, format.PmDesignator)) return {12, format.PmDesignator.size()};
  if (WordStarts(rest, "PM")) return {12, 2};
  return {-1, 0};
}

// Which designator, if any, stands at the cursor: the base hour 0 for AM, 12
// for PM, -1 for none.
template <class Scanner>
CHRONAVAL_HOT int MatchDesignator(Scanner& scanner, const TRegionalFormat& format) noexcept {
  // "AM" and "PM" are never empty, so the attempts always skip the blanks.
  scanner.SkipBlanks();
  if (scanner.AtEnd()) return -1;
  const std::string_view text = scanner.Text();
  const std::size_t position = scanner.Position();
  const std::string_view rest(text.data() + position, text.size() - position);
  const std::string_view am = format.AmDesignator;
  const std::string_view pm = format.PmDesignator;
  TDesignatorMatch match;
  // A user's designator that reads as the English one matches where that
  // does, with the same length; with no others, only the English are left.
  if ((am.empty() || SpellsLike(am, kAmPair)) && (pm.empty() || SpellsLike(pm, kPmPair)))
      [[likely]] {
    const unsigned english = rest.size() >= 2 ? LowerPair(rest.data()) : 0;
    if (english == kAmPair) {
      match = {0, 2};
    } else if (english == kPmPair) {
      match = {12, 2};
    } else {
      return -1;
    }
  } else {
    match = MatchAnyDesignator(rest, format);
    if (match.BaseHour < 0) return -1;
  }
  scanner.MoveTo(position + match.Length);
  return match.BaseHour;
}

CHRONAVAL_HOT bool IsLeapYear(unsigned year) noexcept {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

CHRONAVAL_HOT bool DateFromFields(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                                  double& days) noexcept {
  static constexpr std::uint8_t kMonthLength[13] = {0,  31, 28, 31, 30, 31, 30,
                                                    31, 31, 30, 31, 30, 31};
  // Days before each month in a year that starts on 1 March, so that the leap
  // day comes last and the count needs no leap test: January and February
  // belong to the year before.
  static constexpr std::uint16_t kDaysBeforeFromMarch[13] = {0,   306, 337, 0,   31,  61, 92,
                                                             122, 153, 184, 214, 245, 275};
  // 30 December 1899 counted from 1 March of year 0.
  constexpr std::int32_t kDayZero = 693'899;
  if (year - 1u > 9998u || month - 1u > 11u || day == 0) return false;
  if (day > kMonthLength[month] && !(month == 2 && day == 29 && IsLeapYear(year))) return false;
  const unsigned y = year - (month <= 2 ? 1u : 0u);
  const std::int32_t count = static_cast<std::int32_t>(y * 365 + y / 4 - y / 100 + y / 400 +
                                                       kDaysBeforeFromMarch[month] + day - 1) -
                             kDayZero;
  days = count;
  return true;
}

CHRONAVAL_HOT bool TimeFromFields(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
                                  std::uint16_t millisecond, double& fraction) noexcept {
  if (hour > 23 || minute > 59 || second > 59 || millisecond > 999) return false;
  const std::int32_t count = hour * 3'600'000 + minute * 60'000 + second * 1'000 + millisecond;
  fraction = static_cast<double>(count) / MSecsPerDay;
  return true;
}

template <class Scanner>
CHRONAVAL_HOT bool ReadDate(Scanner& scanner, const TConversionContext& context, double& days) {
  const TRegionalFormat& format = context.Format;
  const std::string_view pattern = format.ShortDatePattern;
  const TDateFieldOrder order = FieldOrder(pattern);

  std::int32_t eraOffset = 0;
  if (!pattern.empty() && pattern.front() == 'g') {
    scanner.MoveTo(ReadEraName(scanner.Text(), scanner.Position(), context, eraOffset));
  } else if (format.EraOffsetTable[0] > 0 && pattern.find('e') != std::string_view::npos) {
    // Only a positive offset changes the year, so the pattern is searched
    // only when the era tables hold one.
    eraOffset = format.EraOffsetTable[0];
  }

  TNumberField n1, n2, n3;
  if (!scanner.ReadNumber(n1) || !scanner.MatchChar(format.DateSep) || !scanner.ReadNumber(n2)) {
    return false;
  }
  std::uint16_t year, month, day;
  if (scanner.MatchChar(format.DateSep)) {
    if (!scanner.ReadNumber(n3)) return false;
    TNumberField yearField;
    switch (order) {
      case TDateFieldOrder::MonthDayYear:
        month = n1.Value, day = n2.Value, yearField = n3;
        break;
      case TDateFieldOrder::DayMonthYear:
        day = n1.Value, month = n2.Value, yearField = n3;
        break;
      case TDateFieldOrder::YearMonthDay:
      default:
        yearField = n1, month = n2.Value, day = n3.Value;
        break;
    }
    year = yearField.Value;
    if (eraOffset > 0) {
      year = EraYearToYear(year, eraOffset, context);
    } else if (yearField.Length <= 2) {
      year = WindowYear(year, format.CenturyWindow, context.LocalYear());
    }
  } else {
    year = context.LocalYear();
    if (order == TDateFieldOrder::DayMonthYear) {
      day = n1.Value, month = n2.Value;
    } else {
      month = n1.Value, day = n2.Value;
    }
  }

  scanner.MatchChar(format.DateSep);
  scanner.SkipBlanks();
  if (context.Traits.DoubleByteSystem && pattern.find("ddd") != std::string_view::npos) {
    scanner.MoveTo(SkipDayName(scanner.Text(), scanner.Position(), format));
  }
  return DateFromFields(year, month, day, days);
}

template <class Scanner>
CHRONAVAL_HOT bool ReadTime(Scanner& scanner, const TRegionalFormat& format,
                            double& fraction) noexcept {
  int baseHour = MatchDesignator(scanner, format);
  const bool designatorBefore = baseHour >= 0;
  if (designatorBefore) scanner.SkipBlanks();

  TNumberField hour, minute, second, millisecond;
  if (!scanner.ReadNumber(hour)) return false;
  // Seconds only after minutes: where one separator failed, a second try at
  // the same place would fail too.
  if (scanner.MatchChar(format.TimeSep)) {
    if (!scanner.ReadNumber(minute)) return false;
    if (scanner.MatchChar(format.TimeSep) && !scanner.ReadNumber(second)) return false;
  }
  // A count of milliseconds, not a decimal fraction: ",5" is 5 ms.
  if (scanner.MatchChar(format.DecimalSep) && !scanner.ReadNumber(millisecond)) return false;

  // A designator after the time is looked for only when none came before it.
  if (!designatorBefore) baseHour = MatchDesignator(scanner, format);
  std::uint16_t hours = hour.Value;
  if (baseHour >= 0) {
    if (hours == 0 || hours > 12) return false;
    if (hours == 12) hours = 0;
    hours = static_cast<std::uint16_t>(hours + baseHour);
  }
  scanner.SkipBlanks();
  return TimeFromFields(hours, minute.Value, second.Value, millisecond.Value, fraction);
}

[[noreturn]] CHRONAVAL_COLD void RaiseConvertError(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 64);
  message += '\'';
  message += text;
  message += "' ne correspond pas à une date et une heure correctes";
  throw EConvertError(std::move(message));
}

// Copies a short text into `buffer` and ends it with the stop byte; gives the copy.
CHRONAVAL_HOT std::string_view Pad(std::string_view text, const TRegionalFormat& format,
                                   char (&buffer)[TPaddedScanner::kCapacity]) noexcept {
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = StopByte(format);
  return std::string_view(buffer, text.size());
}

// The whole text as a time alone: only blanks may follow it.
template <class Scanner>
[[gnu::noinline]] bool TimeAlone(std::string_view text, const TRegionalFormat& format,
                                 TDateTime& value) noexcept {
  Scanner scanner(text);
  double fraction;
  if (!ReadTime(scanner, format, fraction) || !scanner.AtEnd()) return false;
  value = fraction;
  return true;
}

// A date with an optional time after it, or else the whole text as a time.
template <class Scanner>
CHRONAVAL_HOT bool DateAndTime(std::string_view text, TDateTime& value,
                               const TConversionContext& context) {
  Scanner scanner(text);
  double days;
  double fraction = 0;
  if (ReadDate(scanner, context, days) &&
      (scanner.AtEnd() || ReadTime(scanner, context.Format, fraction))) {
    // Before day 0 the time counts away from zero, like the days.
    value = days >= 0 ? days + fraction : days - fraction;
    return true;
  }
  return TimeAlone<Scanner>(text, context.Format, value);
}

// A character of the text as a digit: 0 to 9 for "0" to "9", above 9 for
// any other character.
CHRONAVAL_HOT unsigned DigitValue(char c) noexcept {
  return static_cast<unsigned char>(c) ^ static_cast<unsigned>('0');
}

// Whether a separator of the settings always ends a number and can match: it
// is neither a digit nor a blank.
CHRONAVAL_HOT bool IsPlainSeparator(char c) noexcept {
  return DigitValue(c) > 9 && c != ' ';
}

// The digits at `p` as a number. `invalid` collects a value above 15 as soon
// as one of them is not a digit.
template <int kCount>
CHRONAVAL_HOT unsigned DigitsAt(const char* p, unsigned& invalid) noexcept {
  unsigned value = 0;
  for (int i = 0; i < kCount; ++i) {
    const unsigned digit = DigitValue(p[i]);
    invalid |= digit + 6;  // above 15 exactly when the digit is above 9
    value = value * 10 + digit;
  }
  return value;
}

// The layout that senders write most, as the whole text:
//   dd/dd/dddd dd:dd:dd[,ddd][ AM]
// two-digit day and month in the settings' order, a four-digit year, a
// two-digit hour, minute and second, optionally three-digit milliseconds and
// then an AM or PM, with the settings' separators and single blanks where
// shown. On such a text the general reading takes every field whole (each
// separator is neither a digit nor a blank, so every number stops at it and
// every separator matches), finds no era name before the first digit, keeps
// the four-digit year as written, finds no designator before the hour, and
// ends at the end of the text; so the value is made from the fields
// directly. Gives false, leaving the text to the general reading, for
// anything else: settings that change the reading (era years, day names,
// designators of their own), other layouts, and texts of this layout that
// make no valid date and time.
CHRONAVAL_HOT bool ReadCommonLayout(std::string_view text, const TConversionContext& context,
                                    TDateTime& value) noexcept {
  const std::size_t size = text.size();
  // 19 characters, 23 with milliseconds, 22 with a designator, 26 with both.
  if (size != 19 && size != 22 && size != 23 && size != 26) return false;
  const TRegionalFormat& format = context.Format;
  const std::string_view pattern = format.ShortDatePattern;
  const std::string_view am = format.AmDesignator;
  const std::string_view pm = format.PmDesignator;
  if (format.EraOffsetTable[0] > 0 || context.Traits.DoubleByteSystem ||
      !(am.empty() || SpellsLike(am, kAmPair)) || !(pm.empty() || SpellsLike(pm, kPmPair))) {
    return false;
  }
  const char* const p = text.data();
  const char dateSep = format.DateSep;
  const char timeSep = format.TimeSep;
  if (!IsPlainSeparator(dateSep) || !IsPlainSeparator(timeSep) || p[2] != dateSep ||
      p[5] != dateSep || p[10] != ' ' || p[13] != timeSep || p[16] != timeSep) {
    return false;
  }
  unsigned invalid = 0;
  const unsigned first = DigitsAt<2>(p, invalid);
  const unsigned second = DigitsAt<2>(p + 3, invalid);
  const unsigned year = DigitsAt<4>(p + 6, invalid);
  unsigned hour = DigitsAt<2>(p + 11, invalid);
  const unsigned minute = DigitsAt<2>(p + 14, invalid);
  const unsigned secs = DigitsAt<2>(p + 17, invalid);
  unsigned millisecond = 0;
  // What follows the seconds: the milliseconds, then the designator.
  std::size_t rest = 19;
  if (size == 23 || size == 26) {
    if (!IsPlainSeparator(format.DecimalSep) || p[19] != format.DecimalSep) return false;
    millisecond = DigitsAt<3>(p + 20, invalid);
    rest = 23;
  }
  if ((invalid & ~15u) != 0) return false;
  if (rest != size) {
    // A blank and the designator. A decimal separator there would have been
    // taken for one with no milliseconds after it.
    if (p[rest] != ' ' || (rest == 19 && p[20] == format.DecimalSep)) return false;
    const unsigned pair = LowerPair(p + rest + 1);
    if (pair != kAmPair && pair != kPmPair) return false;
    if (hour == 0 || hour > 12) return false;
    hour = (hour == 12 ? 0 : hour) + (pair == kPmPair ? 12 : 0);
  }
  unsigned month = second, day = first;
  switch (FieldOrder(pattern)) {
    case TDateFieldOrder::DayMonthYear:
      break;
    case TDateFieldOrder::MonthDayYear:
      month = first, day = second;
      break;
    case TDateFieldOrder::YearMonthDay:
    default:
      // The year comes first there: this is another layout.
      return false;
  }
  double days;
  double fraction;
  if (!DateFromFields(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                      static_cast<std::uint16_t>(day), days) ||
      !TimeFromFields(static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(minute),
                      static_cast<std::uint16_t>(secs), static_cast<std::uint16_t>(millisecond),
                      fraction)) {
    return false;
  }
  value = days >= 0 ? days + fraction : days - fraction;
  return true;
}

// The common layout directly; other short texts, which are all real ones,
// from a padded copy.
CHRONAVAL_HOT bool Convert(std::string_view text, TDateTime& value,
                           const TConversionContext& context) {
  if (ReadCommonLayout(text, context, value)) return true;
  if (text.size() < TPaddedScanner::kCapacity) {
    char buffer[TPaddedScanner::kCapacity];
    return DateAndTime<TPaddedScanner>(Pad(text, context.Format, buffer), value, context);
  }
  return DateAndTime<TDateTextScanner>(text, value, context);
}

}  // namespace

TDateFieldOrder DateFieldOrderOf(std::string_view pattern) noexcept {
  return FieldOrder(pattern);
}

std::uint16_t ApplyCenturyWindow(std::uint16_t year, std::uint16_t window,
                                 std::uint16_t localYear) noexcept {
  return WindowYear(year, window, localYear);
}

std::int32_t FindEraOffset(std::string_view name, const TRegionalFormat& format,
                           const TLocaleTraits& traits) noexcept {
  if (name.empty()) return 0;
  for (std::size_t i = 0; i < format.EraNameTable.size(); ++i) {
    const std::string& entry = format.EraNameTable[i];
    if (entry.empty()) break;
    if (ContainsAtCharBoundary(entry, name, traits.LeadByteSet)) return format.EraOffsetTable[i];
  }
  return 0;
}

std::uint16_t EraYearToYear(std::uint16_t year, std::int32_t eraOffset,
                            const TConversionContext& context) {
  // 32-bit arithmetic that wraps, as the offsets come from locale data and
  // only the low 16 bits of the result are kept.
  std::uint32_t result = year;
  std::uint32_t offset = static_cast<std::uint32_t>(eraOffset);
  if (context.Traits.PrimaryLanguage == kKoreanLanguage) {
    if (year <= 99) {
      const std::uint32_t magnitude = eraOffset < 0 ? 0u - offset : offset;
      const auto sum = static_cast<std::int32_t>(context.LocalYear() + magnitude);
      result += static_cast<std::uint32_t>((sum / 100) * 100);
    }
    if (eraOffset > 0) offset = 0u - offset;
  } else {
    offset -= 1;
  }
  return static_cast<std::uint16_t>(result + offset);
}

bool MakeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day, double& days) noexcept {
  return DateFromFields(year, month, day, days);
}

bool MakeTime(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
              std::uint16_t millisecond, double& fraction) noexcept {
  return TimeFromFields(hour, minute, second, millisecond, fraction);
}

bool ReadDatePart(TDateTextScanner& scanner, const TConversionContext& context, double& days) {
  return ReadDate(scanner, context, days);
}

bool ReadTimePart(TDateTextScanner& scanner, const TRegionalFormat& format,
                  double& fraction) noexcept {
  return ReadTime(scanner, format, fraction);
}

bool TryTextToTime(std::string_view text, TDateTime& value, const TConversionContext& context) {
  if (text.size() < TPaddedScanner::kCapacity) {
    char buffer[TPaddedScanner::kCapacity];
    return TimeAlone<TPaddedScanner>(Pad(text, context.Format, buffer), context.Format, value);
  }
  return TimeAlone<TDateTextScanner>(text, context.Format, value);
}

bool TryTextToDateTime(std::string_view text, TDateTime& value, const TConversionContext& context) {
  return Convert(text, value, context);
}

TDateTime TextToDateTime(std::string_view text, const TConversionContext& context) {
  TDateTime value;
  if (!Convert(text, value, context)) RaiseConvertError(text);
  return value;
}

TDateTime TextToDateTime(std::string_view text) {
  // The context only refers to the process-wide settings, so one serves every call.
  static const TConversionContext context = DefaultConversionContext();
  TDateTime value;
  if (!Convert(text, value, context)) RaiseConvertError(text);
  return value;
}
