#pragma once

// The pieces of the date and time text conversion: a cursor over the text with
// its scanning primitives, and the date and time readers built on them.
// TextToDateTime.h is the public face; this header is for the conversion itself
// and its tests.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "clock/RegionalFormat.h"
#include "clock/TextToDateTime.h"

// One number read from the text: its value (at most 9999) and how many digits
// it took, counted modulo 256 (only leading zeros can make more than four).
struct TNumberField {
  std::uint16_t Value = 0;
  std::uint8_t Length = 0;
};

// Whether two texts of equal length match as AM/PM designators. Only the ASCII
// letters fold, so the result never depends on the process locale.
[[gnu::always_inline]] inline bool SameDesignator(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    if (static_cast<unsigned>(x - 'A') < 26u) x += 'a' - 'A';
    if (static_cast<unsigned>(y - 'A') < 26u) y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

// The conversion's inner loops: always inlined, so that the cursor stays in a
// register.
#define CHRONAVAL_SCAN [[gnu::always_inline]] inline

// A position in a text. Position 0 is the first character; the cursor is past
// the end once AtEnd(). Every position beyond the end behaves as the end does
// (nothing can be read there), so the cursor never goes further than the end.
class TTextCursor {
 public:
  explicit TTextCursor(std::string_view text) noexcept
      : begin_(text.data()), end_(text.data() + text.size()), cur_(begin_) {}

  std::string_view Text() const noexcept {
    return std::string_view(begin_, static_cast<std::size_t>(end_ - begin_));
  }
  CHRONAVAL_SCAN std::size_t Position() const noexcept {
    return static_cast<std::size_t>(cur_ - begin_);
  }
  CHRONAVAL_SCAN void MoveTo(std::size_t position) noexcept {
    cur_ = position < static_cast<std::size_t>(end_ - begin_) ? begin_ + position : end_;
  }
  CHRONAVAL_SCAN bool AtEnd() const noexcept { return cur_ == end_; }

 protected:
  const char* begin_;
  const char* end_;
  const char* cur_;
};

// The scanning primitives over a text read in place, checking its length at
// every step.
class TDateTextScanner : public TTextCursor {
 public:
  explicit TDateTextScanner(std::string_view text, std::size_t position = 0) noexcept
      : TTextCursor(text) {
    MoveTo(position);
  }

  // The character at the cursor; only when not AtEnd().
  CHRONAVAL_SCAN char Current() const noexcept { return *cur_; }

  CHRONAVAL_SCAN void SkipBlanks() noexcept {
    while (cur_ != end_ && *cur_ == ' ') ++cur_;
  }

  // Blanks, then digits while the value stays below 1000: "12345" gives 1234
  // and leaves the 5. Fails, with the blanks skipped, when no digit follows.
  CHRONAVAL_SCAN bool ReadNumber(TNumberField& field) noexcept {
    SkipBlanks();
    const char* const start = cur_;
    unsigned value = 0;
    // Three digits can't reach the limit, so only the later ones check it.
    for (int i = 0; i < 3; ++i) {
      if (cur_ == end_) goto read;
      const unsigned digit = static_cast<unsigned char>(*cur_) - unsigned{'0'};
      if (digit > 9) goto read;
      value = value * 10 + digit;
      ++cur_;
    }
    while (value < 1000 && cur_ != end_) {
      const unsigned digit = static_cast<unsigned char>(*cur_) - unsigned{'0'};
      if (digit > 9) break;
      value = value * 10 + digit;
      ++cur_;
    }
  read:
    if (cur_ == start) return false;
    field.Value = static_cast<std::uint16_t>(value);
    field.Length = static_cast<std::uint8_t>(cur_ - start);
    return true;
  }

  // Blanks (they stay skipped even when the match fails), then exactly c.
  CHRONAVAL_SCAN bool MatchChar(char c) noexcept {
    SkipBlanks();
    if (cur_ != end_ && *cur_ == c) {
      ++cur_;
      return true;
    }
    return false;
  }

  // An empty word never matches and skips nothing; otherwise blanks, then the
  // word under the designator comparison.
  CHRONAVAL_SCAN bool MatchWord(std::string_view word) noexcept {
    if (word.empty()) return false;
    SkipBlanks();
    if (!HasWordAt(word)) return false;
    cur_ += word.size();
    return true;
  }

  // Whether the characters at the cursor, as many as the word has, match it as
  // a designator. Nothing is skipped; an empty word always matches.
  CHRONAVAL_SCAN bool HasWordAt(std::string_view word) const noexcept {
    const std::size_t left = static_cast<std::size_t>(end_ - cur_);
    return word.size() <= left && SameDesignator(std::string_view(cur_, word.size()), word);
  }

  // Up to the next digit, moving over double-byte characters whole (a lead
  // byte at the very end leaves the cursor at the end).
  CHRONAVAL_SCAN void SkipToDigit(const std::bitset<256>& leadBytes) noexcept {
    while (cur_ != end_) {
      const unsigned char c = static_cast<unsigned char>(*cur_);
      if (static_cast<unsigned>(c - '0') < 10u) return;
      cur_ += leadBytes[c] && end_ - cur_ >= 2 ? 2 : 1;
    }
  }

  // Up to the next blank or the end.
  CHRONAVAL_SCAN void SkipToBlank() noexcept {
    while (cur_ != end_ && *cur_ != ' ') ++cur_;
  }
};

enum class TDateFieldOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The first of d, e, m, y (either case) in the pattern decides; none means
// month-day-year.
TDateFieldOrder DateFieldOrderOf(std::string_view shortDatePattern) noexcept;

// A year of one or two digits placed in the hundred years that starts
// `window` years before `localYear`.
std::uint16_t ApplyCenturyWindow(std::uint16_t year, std::uint16_t window,
                                 std::uint16_t localYear) noexcept;

// The offset of the first era (up to the first unnamed one) whose name holds
// `name`; 0 when none does or the name is empty.
std::int32_t FindEraOffset(std::string_view name, const TRegionalFormat& format,
                           const TLocaleTraits& traits) noexcept;

// A year counted in the era of offset `eraOffset`, as a Gregorian year (kept
// to 16 bits). Reads the local year only for a Korean two-digit year.
std::uint16_t EraYearToYear(std::uint16_t year, std::int32_t eraOffset,
                            const TConversionContext& context);

bool MakeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day, double& days) noexcept;
bool MakeTime(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
              std::uint16_t millisecond, double& fraction) noexcept;

// Read from the cursor and move it on; on failure the cursor is left anywhere.
bool ReadDatePart(TDateTextScanner& scanner, const TConversionContext& context, double& days);
bool ReadTimePart(TDateTextScanner& scanner, const TRegionalFormat& format,
                  double& fraction) noexcept;
