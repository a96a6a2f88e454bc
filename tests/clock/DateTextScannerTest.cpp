/*
 * Tests the primitives used to read date and time text. The scanner reads numbers, characters,
 * case-insensitive words and double-byte characters, and alongside it are the century window and
 * the date and time builders. Every match first skips spaces and keeps them skipped even when the
 * match fails. Most cases are tables of inputs with the expected value, length and final cursor
 * position.
 */
#include "clock/DateTextScanner.h"

#include <gtest/gtest.h>

#include <string>

#include "TextToDateTimeTestSupport.h"

using namespace conversion_test;

namespace {

TEST(DateTextScanner, ReadNumberStopsOnceTheValueReachesAThousand) {
  struct Case {
    std::string Text;
    bool Ok;
    std::uint16_t Value;
    std::uint8_t Length;
    std::size_t End;
  };
  const std::string zeros300(300, '0');
  for (const Case& c : {
           // "  12345": two blanks are skipped and four digits are read. The value reaches 1000 at
           // 1234, so reading stops at position 6 with the 5 left unread. Leading zeros never
           // raise the value, so "00001234" is read as eight digits.
           Case{"  12345", true, 1234, 4, 6},
           Case{"0001x", true, 1, 4, 4},
           Case{"00001234", true, 1234, 8, 8},
           Case{"9999", true, 9999, 4, 4},
           Case{"999", true, 999, 3, 3},
           Case{"10000", true, 1000, 4, 4},
           Case{zeros300 + "7", true, 7, 301 % 256, 301},
           Case{"  x", false, 0, 0, 2},
           Case{"", false, 0, 0, 0},
           Case{"\t1", false, 0, 0, 0},
       }) {
    TDateTextScanner scanner(c.Text);
    TNumberField field;
    EXPECT_EQ(scanner.ReadNumber(field), c.Ok) << c.Text;
    EXPECT_EQ(scanner.Position(), c.End) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(field.Value, c.Value) << c.Text;
      EXPECT_EQ(field.Length, c.Length) << c.Text;
    }
  }
}

TEST(DateTextScanner, MatchesLeaveBlanksSkippedEvenWhenTheyFail) {
  TDateTextScanner chars("  x");
  EXPECT_FALSE(chars.MatchChar('/'));
  EXPECT_EQ(chars.Position(), 2u);
  EXPECT_TRUE(chars.MatchChar('x'));
  EXPECT_TRUE(chars.AtEnd());
  EXPECT_FALSE(chars.MatchChar('x'));

  TDateTextScanner words("  pm");
  EXPECT_FALSE(words.MatchWord(""));  // an empty word skips nothing
  EXPECT_EQ(words.Position(), 0u);
  // Words match without regard to case, so "PM" later matches "pm".
  EXPECT_FALSE(words.MatchWord("AM"));
  EXPECT_EQ(words.Position(), 2u);
  EXPECT_FALSE(words.MatchWord("PMX"));  // the text ends first
  EXPECT_EQ(words.Position(), 2u);
  EXPECT_TRUE(words.MatchWord("PM"));
  EXPECT_TRUE(words.AtEnd());
}

TEST(DateTextScanner, SkipToDigitStepsOverDoubleByteCharactersWhole) {
  // Marks 0x81 as the lead byte of a double-byte character.
  std::bitset<256> lead;
  lead.set(0x81);
  // The lead byte carries the digit after it, so the first digit read is the 7.
  TDateTextScanner scanner(
      "ab\x81"
      "97");
  // The pair 0x81 '9' is stepped over as one character, so the cursor stops on the '7' at position
  // 4.
  scanner.SkipToDigit(lead);
  EXPECT_EQ(scanner.Position(), 4u);
  // Without lead bytes the 9 is the first digit.
  TDateTextScanner plain(
      "ab\x81"
      "97");
  plain.SkipToDigit({});
  EXPECT_EQ(plain.Position(), 3u);
  // A lead byte at the very end leaves the cursor at the end, where nothing reads.
  TDateTextScanner trailing("x\x81");
  trailing.SkipToDigit(lead);
  EXPECT_TRUE(trailing.AtEnd());
  TNumberField field;
  EXPECT_FALSE(trailing.ReadNumber(field));
  EXPECT_FALSE(trailing.MatchChar('x'));
  EXPECT_FALSE(trailing.MatchWord("AM"));
  // An empty word counts as present even at the end of the text.
  EXPECT_TRUE(trailing.HasWordAt(""));
}

TEST(DateTextScanner, CenturyWindowDividesTheBaseTowardZero) {
  struct Case {
    std::uint16_t Year, Window, LocalYear, Want;
  };
  // Each case follows one rule. The base is the local year minus the window, the base's whole
  // hundreds are added to the year, and a further hundred is added when the result falls below the
  // base. For example, 74 with window 50 in 2025 has base 1975, gives 1974 below the base, and so
  // becomes 2074.
  for (const Case& c : {
           Case{75, 50, 2025, 1975},
           Case{74, 50, 2025, 2074},
           Case{0, 50, 2025, 2000},
           Case{4, 50, 2025, 2004},
           Case{49, 0, 2049, 2049},
           Case{48, 0, 2049, 2148},
           // Base -20: truncation gives 0 hundreds, so the year stays as written.
           Case{5, 50, 30, 5},
           // Base -150: one hundred back, and the 16-bit year wraps.
           Case{5, 150, 0, static_cast<std::uint16_t>(5 - 100)},
       }) {
    EXPECT_EQ(ApplyCenturyWindow(c.Year, c.Window, c.LocalYear), c.Want)
        << c.Year << " window " << c.Window << " in " << c.LocalYear;
  }
}

TEST(DateTextScanner, MakeDateAndMakeTimeBounds) {
  struct DateCase {
    std::uint16_t Y, M, D;
    bool Ok;
  };
  // Years run from 1 to 9999, and day limits follow the month and the Gregorian leap rule. 1900 is
  // not a leap year, while 2000 and 2004 are.
  for (const DateCase& c :
       {DateCase{1, 1, 1, true}, DateCase{9999, 12, 31, true}, DateCase{0, 1, 1, false},
        DateCase{10000, 1, 1, false}, DateCase{2004, 0, 1, false}, DateCase{2004, 13, 1, false},
        DateCase{2004, 1, 0, false}, DateCase{2004, 2, 29, true}, DateCase{1900, 2, 29, false},
        DateCase{2000, 2, 29, true}, DateCase{2003, 4, 30, true}, DateCase{2003, 4, 31, false},
        DateCase{2003, 12, 32, false}}) {
    // 0.5 is never a valid result, so a passing case proves MakeDate wrote the day count.
    double days = 0.5;
    EXPECT_EQ(MakeDate(c.Y, c.M, c.D, days), c.Ok) << c.Y << '-' << c.M << '-' << c.D;
    if (c.Ok) {
      EXPECT_EQ(days, static_cast<double>(DaysFromCivil(c.Y, c.M, c.D)));
    }
  }
  double fraction = 0;
  EXPECT_TRUE(MakeTime(23, 59, 59, 999, fraction));
  // The time's fraction of a day is its milliseconds divided by 86 400 000.
  EXPECT_EQ(fraction, 86'399'999 / 86'400'000.0);
  EXPECT_FALSE(MakeTime(24, 0, 0, 0, fraction));
  EXPECT_FALSE(MakeTime(0, 60, 0, 0, fraction));
  EXPECT_FALSE(MakeTime(0, 0, 60, 0, fraction));
  EXPECT_FALSE(MakeTime(0, 0, 0, 1000, fraction));
}

}  // namespace
