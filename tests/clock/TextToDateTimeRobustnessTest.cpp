// Any text at all ends in a value or in EConvertError, and every value is a
// whole number of milliseconds on a date from 1 to 9999.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "TextToDateTimeTestSupport.h"
#include "clock/DateTextScanner.h"
#include "clock/TextToDateTime.h"
#include "common/Exception.h"

using namespace conversion_test;

namespace {

constexpr double kFirstDay = -693593;  // 1 January 0001
constexpr double kLastDay = 2958465;   // 31 December 9999

// Splits a value into whole days and milliseconds and checks that they give it
// back exactly.
::testing::AssertionResult IsWholeMilliseconds(TDateTime value) {
  if (!std::isfinite(value)) return ::testing::AssertionFailure() << "not finite";
  const double days = std::trunc(value);
  if (days < kFirstDay || days > kLastDay) {
    return ::testing::AssertionFailure() << value << " is outside the calendar";
  }
  const double ms = std::round(std::fabs(value - days) * MSecsPerDay);
  if (ms >= MSecsPerDay) return ::testing::AssertionFailure() << value << " has a day of time";
  const double back = days >= 0 && value >= 0 ? days + ms / MSecsPerDay : days - ms / MSecsPerDay;
  if (back != value) {
    return ::testing::AssertionFailure() << value << " is not a whole millisecond";
  }
  return ::testing::AssertionSuccess();
}

// Converts and checks the outcome; gives whether the text was accepted.
bool ConvertsCleanly(std::string_view text, const TConversionContext& context) {
  TDateTime tried = 0;
  const bool ok = TryTextToDateTime(text, tried, context);
  TDateTime byLength = 0;
  EXPECT_EQ(ReadByTheLength(text, byLength, context), ok) << "the two readings differ";
  if (ok) {
    EXPECT_EQ(byLength, tried);
  }
  try {
    const TDateTime value = TextToDateTime(text, context);
    EXPECT_TRUE(ok) << "only one of the two accepted it";
    EXPECT_EQ(value, tried);
    EXPECT_TRUE(IsWholeMilliseconds(value));
  } catch (const EConvertError& e) {
    EXPECT_FALSE(ok) << "only one of the two accepted it";
    const std::string want =
        "'" + std::string(text) + "' ne correspond pas \xC3\xA0 une date et une heure correctes";
    EXPECT_TRUE(e.Message() == want) << "wrong message for a text of " << text.size() << " bytes";
  }
  return ok;
}

struct NamedSettings {
  const char* Name;
  FixedYearContext Settings;
};

std::vector<NamedSettings> SweepSettings() {
  TRegionalFormat era = FrenchFormat();
  era.ShortDatePattern = "ggg ee/MM/dd ddd";
  era.EraNameTable = {"\x95\xbd\x90\xac", "AD", "", "", "", "", ""};
  era.EraOffsetTable = {1989, 1, -1, -1, -1, -1, -1};
  era.AmDesignator = "\x8c\xdf\x91\x4f";
  era.PmDesignator = "";
  TLocaleTraits doubleByte;
  doubleByte.DoubleByteSystem = true;
  for (int b = 0x81; b <= 0x9F; ++b) doubleByte.LeadByteSet.set(b);
  TRegionalFormat sameSeps = UsFormat();
  sameSeps.DateSep = '.';
  sameSeps.TimeSep = '.';
  sameSeps.DecimalSep = '\0';
  return {{"fr", FixedYearContext(FrenchFormat())},
          {"en_US", FixedYearContext(UsFormat())},
          {"era", FixedYearContext(era, doubleByte)},
          {"same separators", FixedYearContext(sameSeps, {}, 30)}};
}

TEST(TextToDateTimeRobustness, RandomBytesEndInAValueOrConvertError) {
  // Mostly the characters the grammar reacts to, with NULs, tabs and high bytes.
  const std::string alphabet =
      std::string("0123456789//::,,..  --AMPmpx", 28) + std::string("\0\t\x81\x95\xc3\xff", 6);
  std::mt19937 random(20250101);
  for (NamedSettings& named : SweepSettings()) {
    SCOPED_TRACE(named.Name);
    const TConversionContext context = named.Settings.Context();
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
      std::string text(random() % 40, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      accepted += ConvertsCleanly(text, context);
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "first failing text: \"" << text << "\"";
        return;
      }
    }
    // The sweep must reach the accepting paths too, not only rejections.
    EXPECT_GT(accepted, 100);
  }
}

TEST(TextToDateTimeRobustness, FixedWidthTextsAndTheirNearMissesReadAsThroughTheReaders) {
  // Two-digit fields and a four-digit year, with milliseconds and designators
  // or without: fields on and around their limits, and texts with any one
  // character changed; under settings that reuse a separator, put a blank, a
  // digit or a letter in one, have designators of their own, put the year
  // first, name an era, count years in one, or skip a day name.
  TRegionalFormat same = UsFormat();
  same.DateSep = same.TimeSep = same.DecimalSep = '.';
  TRegionalFormat blankDecimal = FrenchFormat();
  blankDecimal.DecimalSep = ' ';
  TRegionalFormat digitDate = FrenchFormat();
  digitDate.DateSep = '5';
  TRegionalFormat letterDecimal = UsFormat();
  letterDecimal.DecimalSep = 'p';
  // "pm" taken for AM, and "1" for PM, where the hour begins.
  TRegionalFormat ownAm = FrenchFormat();
  ownAm.AmDesignator = "pm";
  TRegionalFormat ownPm = FrenchFormat();
  ownPm.PmDesignator = "1";
  TRegionalFormat yearFirst = FrenchFormat();
  yearFirst.ShortDatePattern = "yyyy/MM/dd";
  TRegionalFormat eraName = UsFormat();
  eraName.ShortDatePattern = "gg M/d/yyyy";
  TRegionalFormat eraYear = FrenchFormat();
  eraYear.ShortDatePattern = "dd/MM/ee";
  eraYear.EraOffsetTable[0] = 1988;
  // A day name may stand after the date on a double-byte system.
  TRegionalFormat dayName = FrenchFormat();
  dayName.ShortDatePattern = "dd/MM/yyyy ddd";
  TLocaleTraits doubleByte;
  doubleByte.DoubleByteSystem = true;
  TRegionalFormat french = FrenchFormat();
  TRegionalFormat us = UsFormat();
  const char* const days[] = {"00", "01", "12", "13", "29", "31", "99"};
  const char* const years[] = {"0000", "0001", "1899", "1900", "2000", "2004", "9999"};
  const char* const hours[] = {"00", "01", "11", "12", "13", "23", "24"};
  const char* const sixties[] = {"00", "59", "60"};
  const char* const millis[] = {"", "000", "999"};
  const char* const designators[] = {"", " AM", " pm", " Px"};
  std::mt19937 random(20250103);
  const auto pick = [&random](const auto& values) { return values[random() % std::size(values)]; };
  int accepted = 0;
  for (const TRegionalFormat* format :
       {&french, &us, &same, &blankDecimal, &digitDate, &letterDecimal, &ownAm, &ownPm, &yearFirst,
        &eraName, &eraYear, &dayName}) {
    FixedYearContext settings(*format, format == &dayName ? doubleByte : TLocaleTraits{});
    const TConversionContext context = settings.Context();
    const auto compose = [format](const char* first, const char* second, const char* year,
                                  const char* hour, const char* minute, const char* second2,
                                  const std::string& ms, const char* designator) {
      std::string text = std::string(first) + format->DateSep + second + format->DateSep + year +
                         ' ' + hour + format->TimeSep + minute + format->TimeSep + second2;
      if (!ms.empty()) text += format->DecimalSep + ms;
      return text + designator;
    };
    for (int i = 0; i < 3000; ++i) {
      accepted +=
          ConvertsCleanly(compose(pick(days), pick(days), pick(years), pick(hours), pick(sixties),
                                  pick(sixties), pick(millis), pick(designators)),
                          context);
    }
    std::string alphabet = std::string("0129 :/,.APpmx", 14) + '\0';
    alphabet += {format->DateSep, format->TimeSep, format->DecimalSep};
    for (const std::string& base : {compose("12", "11", "2004", "10", "30", "15", "", ""),
                                    compose("12", "11", "2004", "10", "30", "15", "250", ""),
                                    compose("12", "11", "2004", "10", "30", "15", "", " PM"),
                                    compose("12", "11", "2004", "10", "30", "15", "250", " am")}) {
      for (std::size_t i = 0; i < base.size(); ++i) {
        for (const char c : alphabet) {
          std::string text = base;
          text[i] = c;
          accepted += ConvertsCleanly(text, context);
        }
      }
    }
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "under " << format->ShortDatePattern;
      return;
    }
  }
  EXPECT_GT(accepted, 1000);
}

TEST(TextToDateTimeRobustness, SeparatorsMayBeAnyByteAndTextsAnyLength) {
  // Separators on the bytes that could end a short text's copy, with texts of
  // lengths on both sides of the copy's capacity, the separators' own bytes
  // at their ends included.
  TRegionalFormat low = UsFormat();
  low.DateSep = '\0';
  low.TimeSep = '\x01';
  low.DecimalSep = '\x02';
  TRegionalFormat blank = FrenchFormat();
  blank.DateSep = ' ';
  blank.TimeSep = '\0';
  blank.DecimalSep = '\x03';
  const std::string alphabet =
      std::string("0123456789  APm/:,") + std::string("\0\x01\x02\x03\x04", 5);
  std::mt19937 random(20250102);
  for (const TRegionalFormat* format : {&low, &blank}) {
    FixedYearContext settings(*format);
    const TConversionContext context = settings.Context();
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
      std::string text(random() % 80, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      accepted += ConvertsCleanly(text, context);
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "first failing text of " << text.size() << " bytes";
        return;
      }
    }
    EXPECT_GT(accepted, 100);
  }
  // A date whose last digit is the last byte of a text that just fits, and of
  // texts that don't.
  FixedYearContext fits(low);
  const TConversionContext context = fits.Context();
  for (const std::size_t size : {62u, 63u, 64u, 65u}) {
    const std::string text =
        std::string(size - 8, ' ') + std::string{'1', '\0', '2', '\0', '2', '0', '0', '4'};
    TDateTime value = 0;
    EXPECT_TRUE(ConvertsCleanly(text, context)) << size;
    EXPECT_TRUE(TryTextToDateTime(text, value, context) && value == Expected(Stamp{2004, 1, 2}))
        << size;
  }
}

TEST(TextToDateTimeRobustness, LongTexts) {
  FixedYearContext fr{FrenchFormat()};
  const TConversionContext context = fr.Context();
  const std::string tail(10000, 'x');
  struct Case {
    std::string Text;
    std::optional<Stamp> Want;
  };
  for (const Case& c : {
           Case{std::string(10000, '0'), Stamp{1899, 12, 30}},
           Case{std::string(10000, '1'), Rejected},
           Case{std::string(10000, ' '), Rejected},
           Case{std::string(10000, '\0'), Rejected},
           Case{std::string(10000, '\xff'), Rejected},
           Case{"1/1/2004 10:30" + tail, Stamp{2004, 1, 1, 10, 30}},
           Case{"1/1/2004 " + tail, Rejected},
           Case{std::string(9990, ' ') + "1/1/2004" + std::string(9990, ' '), Stamp{2004, 1, 1}},
       }) {
    TDateTime value = -1;
    EXPECT_EQ(ConvertsCleanly(c.Text, context), c.Want.has_value()) << c.Text.substr(0, 20);
    if (c.Want && TryTextToDateTime(c.Text, value, context)) {
      EXPECT_EQ(value, Expected(*c.Want));
    }
  }
}

}  // namespace
