/*
 * Checks the date and time text conversion against tables of texts and the date-times they should
 * give, each under a fixed set of regional settings. Each table goes through ExpectRows, which
 * builds a context from a FixedYearContext and compares TryTextToDateTime's result with a value
 * computed by Expected from a Stamp. Other tests cover TryTextToTime alone, the EConvertError that
 * TextToDateTime raises on rejection, and how often the local year is read. The last test uses the
 * default context, so it temporarily swaps the process-wide RegionalFormat and puts it back.
 */
#include "clock/TextToDateTime.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "TextToDateTimeTestSupport.h"
#include "common/Exception.h"

using namespace conversion_test;

namespace {

// Runs every row under one context. A row with a Stamp must be accepted with exactly that value,
// and a row with Rejected must be refused.
void ExpectRows(FixedYearContext& settings, const std::vector<Row>& rows) {
  const TConversionContext context = settings.Context();
  for (const Row& row : rows) {
    SCOPED_TRACE("text \"" + row.Text + "\"");
    // Starts at a value no row expects, so an accepted text that never writes the value still
    // fails the comparison.
    TDateTime value = -12345.0;
    const bool ok = TryTextToDateTime(row.Text, value, context);
    if (row.Want) {
      // ASSERT leaves only this helper on failure, so the rest of the table is skipped but the
      // calling test goes on.
      ASSERT_TRUE(ok) << "want " << *row.Want;
      EXPECT_EQ(value, Expected(*row.Want)) << "want " << *row.Want;
    } else {
      EXPECT_FALSE(ok) << "accepted as " << value;
    }
  }
}

TEST(TextToDateTime, FrenchSettingsTable) {
  FixedYearContext fr{FrenchFormat()};
  // The local year is fixed at 2025, so two-digit years fall in the window 1975 to 2074: "75"
  // gives 1975 and "74" gives 2074. Three or more digits are taken as written ("004" is year 4). A
  // missing year takes 2025.
  ExpectRows(fr, {
                     {"25/12/2004 10:30:15", Stamp{2004, 12, 25, 10, 30, 15}},
                     {"25/12/2004", Stamp{2004, 12, 25}},
                     {"25/12/2004 10:30", Stamp{2004, 12, 25, 10, 30}},
                     {"25/12/2004 10", Stamp{2004, 12, 25, 10}},
                     {"25/12/2004 10:30:15,5", Stamp{2004, 12, 25, 10, 30, 15, 5}},
                     {"25/12/2004 10:30:15,500", Stamp{2004, 12, 25, 10, 30, 15, 500}},
                     {"25/12/2004 10:30:15,1000", Rejected},
                     {"25/12/2004 10,5", Stamp{2004, 12, 25, 10, 0, 0, 5}},
                     {"25/12/04 10:30", Stamp{2004, 12, 25, 10, 30}},
                     {"25/12/75", Stamp{1975, 12, 25}},
                     {"25/12/74", Stamp{2074, 12, 25}},
                     {"25/12/004", Stamp{4, 12, 25}},
                     {"1/1/1 0:0", Stamp{2001, 1, 1}},
                     {"1/1/00", Stamp{2000, 1, 1}},
                     {"1/1/000", Rejected},
                     {"25/12 10:30", Stamp{2025, 12, 25, 10, 30}},
                     {"25/12/", Rejected},
                     {"25/12/2004/", Stamp{2004, 12, 25}},
                     {"25/12/200410:30", Stamp{2004, 12, 25, 10, 30}},
                     {"1/1/10000", Stamp{1000, 1, 1}},
                     {"25/12/2004 10:30:15 suite", Stamp{2004, 12, 25, 10, 30, 15}},
                     {"25/12/2004 10:30:15:20", Stamp{2004, 12, 25, 10, 30, 15}},
                     {"10:30:15", Stamp{1899, 12, 30, 10, 30, 15}},
                     {"10:30:15 suite", Rejected},
                     {"25/12/2004 10:30 PM", Stamp{2004, 12, 25, 22, 30}},
                     {"25/12/2004 10:30pm", Stamp{2004, 12, 25, 22, 30}},
                     {"25/12/2004 PM 10:30", Stamp{2004, 12, 25, 22, 30}},
                     {"25/12/2004 12:00 AM", Stamp{2004, 12, 25, 0, 0}},
                     {"25/12/2004 12:00 PM", Stamp{2004, 12, 25, 12, 0}},
                     {"25/12/2004 0:30 AM", Rejected},
                     {"25/12/2004 13:00 PM", Rejected},
                     {"10:30 AMX", Rejected},
                     {"25/12/2004 10:30 AMX", Stamp{2004, 12, 25, 10, 30}},
                     {"25/12/2004 24:00", Rejected},
                     {"25/12/2004 10:", Rejected},
                     {"25/12/2004 10:30,", Rejected},
                     {"29/02/2000", Stamp{2000, 2, 29}},
                     {"29/02/2100", Rejected},
                     {"31/02/2004", Rejected},
                     {"29/12/1899 12:00", Stamp{1899, 12, 29, 12}},
                     {"30/12/1899 06:00", Stamp{1899, 12, 30, 6}},
                     {"31/12/9999 23:59:59,999", Stamp{9999, 12, 31, 23, 59, 59, 999}},
                     {"2004-12-25 10:30", Rejected},
                     {"25/12/2004\t10:30", Rejected},
                     {"12345/12/2004", Rejected},
                     {"", Rejected},
                     {"   ", Rejected},
                 });
}

// For a day number below zero the time fraction is subtracted, so the magnitude grows with the
// time of day.
TEST(TextToDateTime, ValuesBeforeDayZeroSubtractTheTime) {
  FixedYearContext fr{FrenchFormat()};
  const TConversionContext context = fr.Context();
  TDateTime value = 0;
  ASSERT_TRUE(TryTextToDateTime("29/12/1899 12:00", value, context));
  // 29/12/1899 is day -1, and noon is 0.5, giving -1 - 0.5.
  EXPECT_EQ(value, -1.5);
  ASSERT_TRUE(TryTextToDateTime("30/12/1899 06:00", value, context));
  // Day 0 with 6 hours gives 0 + 0.25.
  EXPECT_EQ(value, 0.25);
  ASSERT_TRUE(TryTextToDateTime("01/01/0001 18:00", value, context));
  // 1 January 0001 is day -693593, and 18:00 is 0.75 of a day, subtracted.
  EXPECT_EQ(value, -693593.75);
}

// Month comes first here, so "12/25" is 25 December of the fixed year 2025. A designator may stand
// before the time, and when a second one follows the time the first one wins.
TEST(TextToDateTime, UsSettingsWithDesignators) {
  FixedYearContext us{UsFormat()};
  ExpectRows(us, {
                     {"12/25/2004 10:30:15 PM", Stamp{2004, 12, 25, 22, 30, 15}},
                     {"12/25/2004 12:00:00.250 AM", Stamp{2004, 12, 25, 0, 0, 0, 250}},
                     {"12/25", Stamp{2025, 12, 25}},
                     {"12/25/04 am 1:05", Stamp{2004, 12, 25, 1, 5}},
                     {"12/25/2004 PM 10:30 AM", Stamp{2004, 12, 25, 22, 30}},
                     {"10:30:15 pm", Stamp{1899, 12, 30, 22, 30, 15}},
                     {"10:30 PM 10:30", Rejected},
                 });
}

// The settings' own designators are accepted beside AM and PM, without regard to ASCII case, but
// only when written in full: "nachm" without its dot is refused.
TEST(TextToDateTime, OwnDesignatorsMatchBesideEnglishOnesInAnyCase) {
  TRegionalFormat format = FrenchFormat();
  format.AmDesignator = "vorm.";
  format.PmDesignator = "Nachm.";
  FixedYearContext de{format};
  ExpectRows(de, {
                     {"10:30 NACHM.", Stamp{1899, 12, 30, 22, 30}},
                     {"vorm. 12:15", Stamp{1899, 12, 30, 0, 15}},
                     {"10:30 pm", Stamp{1899, 12, 30, 22, 30}},
                     {"10:30 am", Stamp{1899, 12, 30, 10, 30}},
                     {"10:30 nachm", Rejected},
                 });
  // Only the ASCII letters fold: no locale can make these two equal.
  format.PmDesignator = "\xC3\xA9t\xC3\xA9";  // "été"
  // This needs a new context, because FixedYearContext holds its own copy of the format and the
  // first one still has the old designators.
  FixedYearContext accented{format};
  ExpectRows(accented, {
                           {"10:30 \xC3\xA9t\xC3\xA9", Stamp{1899, 12, 30, 22, 30}},
                           {"10:30 \xC3\x89T\xC3\x89", Rejected},  // "ÉTÉ"
                       });
}

// The hyphen is the date separator here, so "/" no longer separates date fields and "25/12/2004"
// is refused.
TEST(TextToDateTime, HyphenatedYearFirstSettings) {
  TRegionalFormat format = FrenchFormat();
  format.ShortDatePattern = "yyyy-MM-dd";
  format.DateSep = '-';
  FixedYearContext iso{format};
  ExpectRows(iso, {
                      {"2004-12-25 10:30", Stamp{2004, 12, 25, 10, 30}},
                      {"04-12-25", Stamp{2004, 12, 25}},
                      {"12-25", Stamp{2025, 12, 25}},
                      {"25/12/2004", Rejected},
                  });
}

// A text that makes a valid date is read as a date: "10.11" is 10 November. "10.30" has no month
// 30, so it falls back to a time.
TEST(TextToDateTime, SameDateAndTimeSeparatorPrefersTheDate) {
  TRegionalFormat format = FrenchFormat();
  format.ShortDatePattern = "d.M.yyyy";
  format.DateSep = '.';
  format.TimeSep = '.';
  FixedYearContext dotted{format};
  ExpectRows(dotted, {
                         {"10.11", Stamp{2025, 11, 10}},
                         {"10.30", Stamp{1899, 12, 30, 10, 30}},
                         {"10.30.15", Stamp{1899, 12, 30, 10, 30, 15}},
                         {"25.12.2004 10.30.15", Stamp{2004, 12, 25, 10, 30, 15}},
                     });
}

TEST(TextToDateTime, FieldOrderComesFromTheFirstDateLetter) {
  struct Case {
    const char* Pattern;
    Stamp Want;
  };
  // "03/04/05" under each order; a pattern with no date letter reads month first,
  // and literal text counts like any other letter (the e of "Le").
  for (const Case& c : {Case{"dd/MM/yy", Stamp{2005, 4, 3}}, Case{"MM/dd/yy", Stamp{2005, 3, 4}},
                        Case{"yy/MM/dd", Stamp{2003, 4, 5}}, Case{"ee/MM/dd", Stamp{2003, 4, 5}},
                        Case{"'Le' d/M/y", Stamp{2003, 4, 5}}, Case{"Y/M/D", Stamp{2003, 4, 5}},
                        Case{"#/#/#", Stamp{2005, 3, 4}}, Case{"", Stamp{2005, 3, 4}}}) {
    // Each case gets fresh settings, since the pattern is copied into the FixedYearContext when it
    // is built.
    TRegionalFormat format = FrenchFormat();
    format.ShortDatePattern = c.Pattern;
    FixedYearContext settings{format};
    SCOPED_TRACE(c.Pattern);
    ExpectRows(settings, {{"03/04/05", c.Want}});
  }
}

// Blanks are skipped around fields and separators. An extra date separator after the year is also
// passed over before the time.
TEST(TextToDateTime, BlanksMayStandAroundEveryPart) {
  FixedYearContext fr{FrenchFormat()};
  ExpectRows(fr,
             {
                 {"  25 / 12 / 2004   10 : 30 : 15 , 250  ", Stamp{2004, 12, 25, 10, 30, 15, 250}},
                 {" 10 : 30 : 15 , 250 ", Stamp{1899, 12, 30, 10, 30, 15, 250}},
                 {"25/12/2004 / 10:30", Stamp{2004, 12, 25, 10, 30}},
             });
}

// Each field here is 252 zeros plus its digits. Only the count of characters modulo 256 decides
// whether a year is windowed.
TEST(TextToDateTime, LongNumberFieldsCountTheirDigitsModulo256) {
  FixedYearContext fr{FrenchFormat()};
  const std::string zeros252(252, '0');
  ExpectRows(fr, {
                     // 257 characters count as 1: the century window applies.
                     {"25/12/" + zeros252 + "00004", Stamp{2004, 12, 25}},
                     // 258 characters count as 2.
                     {"25/12/" + zeros252 + "000075", Stamp{1975, 12, 25}},
                     // 256 characters count as 0, so even 2004 is windowed.
                     {"25/12/" + zeros252 + "2004", Stamp{3904, 12, 25}},
                     // 255 characters are taken as written.
                     {"25/12/" + zeros252 + "004", Stamp{4, 12, 25}},
                     {zeros252 + "25/" + zeros252 + "12/2004 " + zeros252 + "10:" + zeros252 + "30",
                      Stamp{2004, 12, 25, 10, 30}},
                 });
}

TEST(TextToDateTime, ReadsTheLocalYearOnlyWhenTheTextNeedsIt) {
  FixedYearContext fr{FrenchFormat()};
  // Context() reads Year through the stored this pointer on every call, so changing it after
  // construction takes effect.
  fr.Year = 1990;
  struct Case {
    const char* Text;
    int Reads;
  };
  for (const Case& c : {Case{"25/12/2004 10:30", 0}, Case{"10:30", 0}, Case{"25/12/04", 1},
                        Case{"25/12 10:30", 1}, Case{"25/12/004", 0}, Case{"abc", 0}}) {
    // The counter is cleared for each case, so it holds only the reads for that one text.
    fr.YearReads = 0;
    TDateTime value;
    // Whether the text is accepted does not matter here; only the count of year reads is checked.
    TryTextToDateTime(c.Text, value, fr.Context());
    EXPECT_EQ(fr.YearReads, c.Reads) << c.Text;
  }
  // The window follows the year that was read: 1990 - 50 = 1940.
  ExpectRows(fr, {{"1/1/39", Stamp{2039, 1, 1}}, {"1/1/40", Stamp{1940, 1, 1}}});
}

// TryTextToTime accepts only a time, with nothing but blanks after it, so a full date is refused.
TEST(TextToDateTime, TimeAloneEndsWithTheText) {
  FixedYearContext fr{FrenchFormat()};
  const TConversionContext context = fr.Context();
  struct Case {
    const char* Text;
    std::optional<Stamp> Want;
  };
  for (const Case& c : {Case{"23:59:59,999  ", Stamp{1899, 12, 30, 23, 59, 59, 999}},
                        Case{"0", Stamp{1899, 12, 30}}, Case{"10:30 x", Rejected},
                        Case{"25/12/2004", Rejected}, Case{"", Rejected}}) {
    TDateTime value = -1;
    const bool ok = TryTextToTime(c.Text, value, context);
    EXPECT_EQ(ok, c.Want.has_value()) << c.Text;
    if (ok && c.Want) {
      EXPECT_EQ(value, Expected(*c.Want)) << c.Text;
      // A time alone lies on day zero, so its value is a fraction in the range [0, 1).
      EXPECT_GE(value, 0.0);
      EXPECT_LT(value, 1.0);
    }
  }
}

TEST(TextToDateTime, RejectionRaisesConvertErrorNamingTheWholeText) {
  FixedYearContext fr{FrenchFormat()};
  const TConversionContext context = fr.Context();
  // The last text is built with an explicit length so its NUL stays inside. The message must carry
  // every byte, tabs and blanks included.
  for (const std::string& text :
       std::vector<std::string>{"abc", "", "  25/12/2004\t10:30 ", std::string("a\0b", 3)}) {
    try {
      TextToDateTime(text, context);
      ADD_FAILURE() << "no exception for \"" << text << "\"";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(),
                "'" + text + "' ne correspond pas \xC3\xA0 une date et une heure correctes");
      // The error must report its class name as exactly this string, not only be caught as that
      // type.
      EXPECT_STREQ(e.ClassName(), "EConvertError");
    }
  }
  // A valid text under the same context returns its value instead of throwing.
  EXPECT_EQ(TextToDateTime("25/12/2004 10:30", context), Expected({2004, 12, 25, 10, 30}));
}

TEST(TextToDateTime, DefaultContextUsesTheProcessSettingsAndTheLocalClock) {
  // The default entry points use the process-wide settings, so they are saved here and restored at
  // the end of the test.
  const TRegionalFormat saved = RegionalFormat;
  RegionalFormat = FrenchFormat();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts years since 1900.
  const int year = local.tm_year + 1900;

  EXPECT_EQ(TextToDateTime("25/12/2004 10:30:15,5"), Expected({2004, 12, 25, 10, 30, 15, 5}));
  // The two may straddle a new year only at midnight on 31 December.
  const TDateTime twoFields = TextToDateTime("2/1");
  // "2/1" reads day first as 2 January. It may fall in the next year, because the conversion reads
  // the clock after this test did.
  EXPECT_TRUE(twoFields == Expected({year, 1, 2}) || twoFields == Expected({year + 1, 1, 2}));
  // Read after the local time above, so it can only match that year or the next.
  const int current = CurrentLocalYear();
  EXPECT_TRUE(current == year || current == year + 1) << current;

  // Only the pattern changes, to month first; the next default call picks it up, showing the
  // settings are read on each call.
  RegionalFormat.ShortDatePattern = "MM/dd/yyyy";
  EXPECT_EQ(TextToDateTime("12/25/2004"), Expected({2004, 12, 25}));
  // The restore runs even after failed checks, since EXPECT does not leave the test early.
  RegionalFormat = saved;
}

}  // namespace
