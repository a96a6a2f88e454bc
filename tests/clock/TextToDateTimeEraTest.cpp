// Era years and double-byte texts. No locale on Linux gives these settings, so
// each test fills them in as a double-byte system with an era calendar would.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "TextToDateTimeTestSupport.h"
#include "clock/DateTextScanner.h"
#include "clock/TextToDateTime.h"

using namespace conversion_test;

namespace {

// Era names in Shift-JIS: Meiji, Taisho, Showa, Heisei, Reiwa.
const std::string kMeiji = "\x96\xbe\x8e\xa1";
const std::string kTaisho = "\x91\xe5\x90\xb3";
const std::string kShowa = "\x8f\xba\x98\x61";
const std::string kHeisei = "\x95\xbd\x90\xac";
const std::string kReiwa = "\x97\xdf\x98\x61";
const std::string kWa = "\x98\x61";  // the character both Showa and Reiwa end with
// Morning and afternoon designators, and a day name (Saturday) in brackets.
const std::string kGozen = "\x8c\xdf\x91\x4f";
const std::string kGogo = "\x8c\xdf\x8c\xe3";
const std::string kSaturday = "(\x93\x79)";

TRegionalFormat JapaneseEraFormat() {
  TRegionalFormat f;
  f.ShortDatePattern = "ggg ee/MM/dd";
  f.DateSep = '/';
  f.TimeSep = ':';
  f.DecimalSep = '.';
  f.AmDesignator = kGozen;
  f.PmDesignator = kGogo;
  f.EraNameTable = {kMeiji, kTaisho, kShowa, kHeisei, kReiwa, "", ""};
  f.EraOffsetTable = {1868, 1912, 1926, 1989, 2019, -1, -1};
  return f;
}

TEST(TextToDateTimeEra, EraNameBeforeTheFirstDigitChoosesTheEra) {
  FixedYearContext jp{JapaneseEraFormat(), ShiftJisTraits()};
  const TConversionContext context = jp.Context();
  const std::vector<Row> rows = {
      {kHeisei + " 16/12/25 10:30", Stamp{2004, 12, 25, 10, 30}},
      {kReiwa + "7/05/01", Stamp{2025, 5, 1}},
      {kMeiji + " 1/10/23", Stamp{1868, 10, 23}},
      // Blanks and control characters around the name are trimmed.
      {"\t " + kHeisei + "\x01 16/12/25", Stamp{2004, 12, 25}},
      // A part of a name finds the first era holding it.
      {kWa + " 16/12/25", Stamp{1941, 12, 25}},
      {kHeisei.substr(0, 2) + " 16/12/25", Stamp{2004, 12, 25}},
      // No era found: a two-digit year falls in the century window.
      {"XYZ 16/12/25", Stamp{2016, 12, 25}},
      {"16/12/25", Stamp{2016, 12, 25}},
      {kHeisei + " 2004/12/25", Stamp{3992, 12, 25}},
      // A time alone still reads: no digit before it, so no era name.
      {"10:30", Stamp{1899, 12, 30, 10, 30}},
      {kHeisei, Rejected},
      {kHeisei + " 16/12/25 " + kGogo + " 3:15", Stamp{2004, 12, 25, 15, 15}},
  };
  for (const Row& row : rows) {
    TDateTime value = -1;
    const bool ok = TryTextToDateTime(row.Text, value, context);
    EXPECT_EQ(ok, row.Want.has_value()) << row.Text;
    if (ok && row.Want) {
      EXPECT_EQ(value, Expected(*row.Want)) << *row.Want;
    }
  }
}

TEST(TextToDateTimeEra, FindEraOffsetMatchesOnCharacterBoundariesUpToTheFirstEmptyName) {
  TRegionalFormat format;
  format.EraNameTable = {
      "A\x81"
      "BC",
      "\x81"
      "BC",
      "",
      "Z",
      "",
      "",
      ""};
  format.EraOffsetTable = {10, 20, 30, 40, 50, 60, 70};
  const TLocaleTraits doubleByte = ShiftJisTraits();
  const TLocaleTraits singleByte;

  // "BC" begins on the second byte of a double-byte character in both names.
  EXPECT_EQ(FindEraOffset("BC", format, doubleByte), 0);
  EXPECT_EQ(FindEraOffset("BC", format, singleByte), 10);
  EXPECT_EQ(FindEraOffset("\x81"
                          "B",
                          format, doubleByte),
            10);
  EXPECT_EQ(FindEraOffset("C", format, doubleByte), 10);
  // The search stops at the first empty name.
  EXPECT_EQ(FindEraOffset("Z", format, doubleByte), 0);
  EXPECT_EQ(FindEraOffset("", format, doubleByte), 0);
  EXPECT_EQ(FindEraOffset("A\x81"
                          "BCD",
                          format, doubleByte),
            0);
}

TEST(TextToDateTimeEra, EraYearsFromTheFirstOffsetWhenThePatternHasAnE) {
  TRegionalFormat format = JapaneseEraFormat();
  format.ShortDatePattern = "ee/MM/dd";
  FixedYearContext jp{format, ShiftJisTraits()};
  const TConversionContext context = jp.Context();
  TDateTime value = 0;
  // The first table entry (Meiji) applies, whatever the text says.
  ASSERT_TRUE(TryTextToDateTime("37/12/25", value, context));
  EXPECT_EQ(value, Expected({1904, 12, 25}));
  EXPECT_EQ(jp.YearReads, 0);

  // An offset of 0 or below leaves the year to the century window.
  for (const std::int32_t offset : {0, -1}) {
    jp.Format.EraOffsetTable[0] = offset;
    ASSERT_TRUE(TryTextToDateTime("37/12/25", value, jp.Context())) << offset;
    EXPECT_EQ(value, Expected({2037, 12, 25})) << offset;
  }
}

TEST(TextToDateTimeEra, KoreanEraYears) {
  TLocaleTraits korean = ShiftJisTraits();
  korean.PrimaryLanguage = 0x12;
  TRegionalFormat format = JapaneseEraFormat();
  format.ShortDatePattern = "ee/MM/dd";
  format.EraOffsetTable[0] = 2333;  // years counted from 2333 BC
  FixedYearContext ko{format, korean};
  const TConversionContext context = ko.Context();
  TDateTime value = 0;
  // A two-digit year takes its hundreds from the local year plus the offset:
  // (2025 + 2333) div 100 = 43, and 4337 - 2333 = 2004.
  ASSERT_TRUE(TryTextToDateTime("37/12/25", value, context));
  EXPECT_EQ(value, Expected({2004, 12, 25}));
  EXPECT_EQ(ko.YearReads, 1);
  ASSERT_TRUE(TryTextToDateTime("4337/12/25", value, context));
  EXPECT_EQ(value, Expected({2004, 12, 25}));
  EXPECT_EQ(ko.YearReads, 1);
}

TEST(TextToDateTimeEra, EraYearToYearKeepsSixteenBits) {
  FixedYearContext jp{JapaneseEraFormat(), ShiftJisTraits()};
  const TConversionContext context = jp.Context();
  EXPECT_EQ(EraYearToYear(16, 1989, context), 2004);
  EXPECT_EQ(EraYearToYear(16, 70000, context), static_cast<std::uint16_t>(16 + 69999));
  TLocaleTraits korean = ShiftJisTraits();
  korean.PrimaryLanguage = 0x12;
  FixedYearContext ko{JapaneseEraFormat(), korean};
  // Negative offsets count with their magnitude and are not negated again.
  EXPECT_EQ(EraYearToYear(37, -2333, ko.Context()), static_cast<std::uint16_t>(37 + 4300 - 2333));
  // Offsets at the ends of the 32-bit range wrap instead of overflowing.
  const std::int64_t sum = std::int64_t{2025} + INT32_MAX - (std::int64_t{1} << 32);
  const std::int64_t hundreds = (sum / 100) * 100;
  EXPECT_EQ(EraYearToYear(5, INT32_MAX, ko.Context()),
            static_cast<std::uint16_t>(5 + hundreds - INT32_MAX));
  EXPECT_EQ(
      EraYearToYear(5, INT32_MIN, ko.Context()),
      static_cast<std::uint16_t>(5 + ((2025 + std::int64_t{INT32_MIN}) / 100) * 100 + INT32_MIN));
}

TEST(TextToDateTimeEra, DayNameAfterTheDateIsSkippedUpToADesignator) {
  TRegionalFormat format = JapaneseEraFormat();
  format.ShortDatePattern = "yyyy/MM/dd ddd";
  format.EraNameTable = {};
  format.EraOffsetTable = {};
  FixedYearContext jp{format, ShiftJisTraits()};
  const TConversionContext context = jp.Context();
  struct Case {
    std::string Text;
    Stamp Want;
  };
  for (const Case& c : {
           Case{"2004/12/25 " + kSaturday + " " + kGogo + " 10:30", {2004, 12, 25, 22, 30}},
           Case{"2004/12/25 " + kSaturday + " x  y " + kGozen + "10:30", {2004, 12, 25, 10, 30}},
           // Without a designator the time after a day name is skipped as well.
           Case{"2004/12/25 " + kSaturday + " 10:30", {2004, 12, 25}},
           // The first word is always skipped, even a designator.
           Case{"2004/12/25 " + kGogo + " 10:30", {2004, 12, 25}},
           Case{"2004/12/25 " + kGogo + " " + kGogo + " 10:30", {2004, 12, 25, 22, 30}},
       }) {
    TDateTime value = -1;
    ASSERT_TRUE(TryTextToDateTime(c.Text, value, context)) << c.Text;
    EXPECT_EQ(value, Expected(c.Want)) << c.Want;
  }

  // Not a double-byte system, or no "ddd" in the pattern: nothing is skipped.
  TDateTime value = -1;
  FixedYearContext single{format};
  ASSERT_TRUE(TryTextToDateTime("2004/12/25 " + kGogo + " 10:30", value, single.Context()));
  EXPECT_EQ(value, Expected({2004, 12, 25, 22, 30}));
  FixedYearContext upper{format, ShiftJisTraits()};
  upper.Format.ShortDatePattern = "yyyy/MM/dd DDD";
  ASSERT_TRUE(TryTextToDateTime("2004/12/25 " + kGogo + " 10:30", value, upper.Context()));
  EXPECT_EQ(value, Expected({2004, 12, 25, 22, 30}));

  // An empty designator matches wherever the cursor stands, so the skip stops
  // after the first word.
  FixedYearContext bare{format, ShiftJisTraits()};
  bare.Format.AmDesignator = "";
  ASSERT_TRUE(TryTextToDateTime("2004/12/25 " + kSaturday + " 10:30", value, bare.Context()));
  EXPECT_EQ(value, Expected({2004, 12, 25, 10, 30}));
}

}  // namespace
