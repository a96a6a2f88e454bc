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
inline bool SameDesignator(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (static_cast<unsigned>(x - 'A') < 26u) x += 'a' - 'A';
    if (static_cast<unsigned>(y - 'A') < 26u) y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

// A cursor over a text. Position 0 is the first character; the cursor is past
// the end once Position() >= Text().size() (a double-byte step may leave it one
// beyond that). Positions are size_t, so texts of any length are safe.
class TDateTextScanner {
 public:
  explicit TDateTextScanner(std::string_view text, std::size_t position = 0) noexcept
      : text_(text), pos_(position) {}

  std::string_view Text() const noexcept { return text_; }
  std::size_t Position() const noexcept { return pos_; }
  bool AtEnd() const noexcept { return pos_ >= text_.size(); }

  void SkipBlanks() noexcept {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  // Blanks, then digits while the value stays below 1000: "12345" gives 1234
  // and leaves the 5. Fails, with the blanks skipped, when no digit follows.
  bool ReadNumber(TNumberField& field) noexcept {
    SkipBlanks();
    const std::size_t start = pos_;
    unsigned value = 0;
    while (pos_ < text_.size() && value < 1000) {
      const unsigned digit = static_cast<unsigned char>(text_[pos_]) - '0';
      if (digit > 9) break;
      value = value * 10 + digit;
      ++pos_;
    }
    if (pos_ == start) return false;
    field.Value = static_cast<std::uint16_t>(value);
    field.Length = static_cast<std::uint8_t>(pos_ - start);
    return true;
  }

  // Blanks (they stay skipped even when the match fails), then exactly c.
  bool MatchChar(char c) noexcept {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // An empty word never matches and skips nothing; otherwise blanks, then the
  // word under the designator comparison.
  bool MatchWord(std::string_view word) noexcept {
    if (word.empty()) return false;
    SkipBlanks();
    if (!HasWordAt(word)) return false;
    pos_ += word.size();
    return true;
  }

  // Whether the characters at the cursor, as many as the word has, match it as
  // a designator. Nothing is skipped; an empty word always matches.
  bool HasWordAt(std::string_view word) const noexcept {
    if (pos_ > text_.size()) return word.empty();
    return SameDesignator(text_.substr(pos_, word.size()), word);
  }

  // Up to the next digit, moving over double-byte characters whole.
  void SkipToDigit(const std::bitset<256>& leadBytes) noexcept {
    while (pos_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (static_cast<unsigned>(c - '0') < 10u) return;
      pos_ += leadBytes[c] ? 2 : 1;
    }
  }

  // Up to the next blank or the end.
  void SkipToBlank() noexcept {
    while (pos_ < text_.size() && text_[pos_] != ' ') ++pos_;
  }

 private:
  std::string_view text_;
  std::size_t pos_;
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
