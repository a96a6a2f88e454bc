/*
 * Tests how locale items become a TRegionalFormat, using the fake source. It covers the text,
 * single-character and number readers with their length limits and defaults, and the full format
 * read with and without locale data. It also covers LoadRegionalFormat, which fills the global
 * RegionalFormat and LocaleTraits. The LoadRegionalFormatTest fixture restores those globals after
 * each test, and the reload test checks that nothing, eras included, survives from an earlier
 * locale.
 */
#include "clock/RegionalFormat.h"

#include <gtest/gtest.h>

#include "clock/FakeLocaleItemSource.h"

namespace {

constexpr std::uint32_t French = 0x040C;
constexpr std::uint32_t Japanese = 0x0411;

TEST(ReadLocaleItemTest, TextTakesItemsUpTo255CharactersElseTheDefault) {
  TFakeLocaleItemSource source;
  source.Thread = French;
  source.Set(1, "dd/MM/yyyy")
      .Set(2, "")
      .Set(3, std::string(255, 'x'))
      .Set(4, std::string(256, 'x'));
  // Items of up to 255 characters are taken as they are, an empty one included; a 256-character
  // item, a missing item or another locale's item gives the default.
  EXPECT_EQ(ReadLocaleText(source, French, 1, "def"), "dd/MM/yyyy");
  EXPECT_EQ(ReadLocaleText(source, French, 2, "def"), "");
  EXPECT_EQ(ReadLocaleText(source, French, 3, "def"), std::string(255, 'x'));
  EXPECT_EQ(ReadLocaleText(source, French, 4, "def"), "def");
  EXPECT_EQ(ReadLocaleText(source, French, 5, "def"), "def");
  EXPECT_EQ(ReadLocaleText(source, Japanese, 1, "def"), "def") << "another locale's item";
}

TEST(ReadLocaleItemTest, CharTakesOnlyItemsThatFitBesideTheirNul) {
  TFakeLocaleItemSource source;
  source.Thread = French;
  source.Set(1, ",").Set(2, "").Set(3, ". ").Set(4, "\xE2\x80\xAF");  // a 3-byte UTF-8 blank
  // Only a one-byte item is taken. An empty item yields the NUL that follows it, while a two-byte
  // or three-byte item falls back to the default.
  EXPECT_EQ(ReadLocaleChar(source, French, 1, '.'), ',');
  EXPECT_EQ(ReadLocaleChar(source, French, 2, '.'), '\0');
  EXPECT_EQ(ReadLocaleChar(source, French, 3, '/'), '/');
  EXPECT_EQ(ReadLocaleChar(source, French, 4, ':'), ':');
  EXPECT_EQ(ReadLocaleChar(source, French, 5, '.'), '.');
}

TEST(ReadLocaleItemTest, NumbersAreWholeDecimalTexts) {
  EXPECT_EQ(LocaleNumber("1989"), 1989);
  EXPECT_EQ(LocaleNumber("-1"), -1);
  EXPECT_EQ(LocaleNumber("0"), 0);
  // Only whole decimal texts within the signed 32-bit range count: blanks, a plus sign, suffixes,
  // hex and 2147483648 all give nullopt.
  for (const char* text : {"", " 3", "3 ", "3a", "0x10", "+3", "2147483648"}) {
    EXPECT_EQ(LocaleNumber(text), std::nullopt) << text;
  }
}

TEST(ReadRegionalFormatTest, NoLocaleDataGivesEveryDefault) {
  TFakeLocaleItemSource source;
  // The fake has no items and thread locale 0, so every field takes its default, with a century
  // window of 50 and empty era tables with zero offsets.
  TRegionalFormat format = ReadRegionalFormat(source, DetectLocaleTraits(source));
  EXPECT_EQ(format.DecimalSep, '.');
  EXPECT_EQ(format.DateSep, '/');
  EXPECT_EQ(format.ShortDatePattern, "m/d/yy");
  EXPECT_EQ(format.TimeSep, ':');
  EXPECT_EQ(format.AmDesignator, "am");
  EXPECT_EQ(format.PmDesignator, "pm");
  EXPECT_EQ(format.CenturyWindow, 50);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(format.EraNameTable[i], "");
    EXPECT_EQ(format.EraOffsetTable[i], 0);
  }
}

TEST(ReadRegionalFormatTest, ReadsEachFieldFromTheThreadLocale) {
  TFakeLocaleItemSource source;
  source.Thread = French;
  source.Set(LOCALE_SDECIMAL, ",")
      .Set(LOCALE_SDATE, "-")
      .Set(LOCALE_SSHORTDATE, "dd-MM-yyyy")
      .Set(LOCALE_STIME, ".")
      .Set(LOCALE_S1159, "matin")
      .Set(LOCALE_S2359, "soir");
  // Items of a locale other than the thread's are never read.
  source.Items[{0x0409, LOCALE_SDATE}] = "|";
  TRegionalFormat format = ReadRegionalFormat(source, DetectLocaleTraits(source));
  EXPECT_EQ(format.DecimalSep, ',');
  EXPECT_EQ(format.DateSep, '-');
  EXPECT_EQ(format.ShortDatePattern, "dd-MM-yyyy");
  EXPECT_EQ(format.TimeSep, '.');
  EXPECT_EQ(format.AmDesignator, "matin");
  EXPECT_EQ(format.PmDesignator, "soir");
}

TEST(ReadRegionalFormatTest, EmptyAndOverlongItems) {
  TFakeLocaleItemSource source;
  source.Thread = French;
  source.Set(LOCALE_SDECIMAL, "")
      .Set(LOCALE_SDATE, ". ")
      .Set(LOCALE_STIME, "::")
      .Set(LOCALE_SSHORTDATE, std::string(256, 'd'))
      .Set(LOCALE_S1159, "")
      .Set(LOCALE_S2359, "");
  // An empty decimal item becomes NUL, as in ReadLocaleChar. The two-character separators and the
  // 256-character pattern fall back to their defaults, while empty designators stay empty.
  TRegionalFormat format = ReadRegionalFormat(source, DetectLocaleTraits(source));
  EXPECT_EQ(format.DecimalSep, '\0');
  EXPECT_EQ(format.DateSep, '/');
  EXPECT_EQ(format.TimeSep, ':');
  EXPECT_EQ(format.ShortDatePattern, "m/d/yy");
  EXPECT_EQ(format.AmDesignator, "");
  EXPECT_EQ(format.PmDesignator, "");
}

TEST(ReadRegionalFormatTest, DefaultPatternIsAdaptedToo) {
  TFakeLocaleItemSource source;
  source.Thread = Japanese;
  source.Set(LOCALE_ICALENDARTYPE, "3");
  // The default "m/d/yy" also goes through AdaptDatePattern, so calendar type 3 turns its year
  // letters into e.
  EXPECT_EQ(ReadRegionalFormat(source, DetectLocaleTraits(source)).ShortDatePattern, "m/d/ee");
}

// A Japanese double-byte locale with the era calendar, and a French one.
TFakeLocaleItemSource JapaneseEraSource() {
  TFakeLocaleItemSource source;
  source.Thread = Japanese;
  // The calendar type adapts the pattern and the optional calendar selects the era tables. Code
  // page 932 makes the locale double-byte, without which the eras would not be read at all.
  source.Set(LOCALE_IDEFAULTANSICODEPAGE, "932")
      .Set(LOCALE_ICALENDARTYPE, "3")
      .Set(LOCALE_IOPTIONALCALENDAR, "3")
      .Set(LOCALE_SSHORTDATE, "gg yy/MM/dd")
      .Set(LOCALE_SDATE, "/")
      .Set(LOCALE_S1159, "\x8C\xDF\x91\x4F");
  // 0x8C, the first byte of the morning designator, lies in the first range, which
  // FillsBothRecords checks.
  source.CodePages[932] = {{0x81, 0x9F}, {0xE0, 0xFC}};
  source.Calendars[{Japanese, 3, CAL_SERASTRING}] = {"M", "T", "S", "H"};
  source.Calendars[{Japanese, 3, CAL_IYEAROFFSETRANGE}] = {"1868", "1912", "1926", "1989"};
  return source;
}

TFakeLocaleItemSource FrenchSource() {
  TFakeLocaleItemSource source;
  source.Thread = French;
  source.Set(LOCALE_SSHORTDATE, "dd/MM/yyyy").Set(LOCALE_SDECIMAL, ",");
  return source;
}

class LoadRegionalFormatTest : public testing::Test {
 protected:
  // LoadRegionalFormat writes these globals, so each test puts back the values captured when the
  // fixture was constructed.
  void TearDown() override {
    RegionalFormat = SavedFormat;
    LocaleTraits = SavedTraits;
  }
  TRegionalFormat SavedFormat = RegionalFormat;
  TLocaleTraits SavedTraits = LocaleTraits;
};

TEST_F(LoadRegionalFormatTest, FillsBothRecords) {
  LoadRegionalFormat(JapaneseEraSource());
  EXPECT_EQ(LocaleTraits.LocaleId, Japanese);
  EXPECT_TRUE(LocaleTraits.DoubleByteSystem);
  EXPECT_TRUE(LocaleTraits.LeadByteSet.test(0x8C));
  // The stored pattern "gg yy/MM/dd" comes back in its adapted era form.
  EXPECT_EQ(RegionalFormat.ShortDatePattern, "ggg ee/MM/dd");
  EXPECT_EQ(RegionalFormat.AmDesignator, "\x8C\xDF\x91\x4F");
  EXPECT_EQ(RegionalFormat.EraNameTable[3], "H");
  EXPECT_EQ(RegionalFormat.EraOffsetTable[3], 1989);
  // Four eras fill slots 0 to 3, so slot 4 is the first one marked free with -1.
  EXPECT_EQ(RegionalFormat.EraOffsetTable[4], -1);
}

TEST_F(LoadRegionalFormatTest, ReloadReplacesEveryField) {
  LoadRegionalFormat(JapaneseEraSource());
  LoadRegionalFormat(FrenchSource());
  EXPECT_EQ(LocaleTraits.LocaleId, French);
  EXPECT_EQ(LocaleTraits.PrimaryLanguage, 0x0Cu);
  EXPECT_FALSE(LocaleTraits.DoubleByteSystem);
  EXPECT_TRUE(LocaleTraits.LeadByteSet.none());
  EXPECT_EQ(RegionalFormat.ShortDatePattern, "dd/MM/yyyy");
  EXPECT_EQ(RegionalFormat.DecimalSep, ',');
  // The French source has no designator items, so it gets the default "am" rather than the earlier
  // Japanese one.
  EXPECT_EQ(RegionalFormat.AmDesignator, "am");
  // The eras of the previous locale do not outlive it.
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(RegionalFormat.EraNameTable[i], "") << i;
    EXPECT_EQ(RegionalFormat.EraOffsetTable[i], 0) << i;
  }
}

}  // namespace
