/*
 * Runs the locale readers against TQtLocaleItemSource built from real QLocale objects and checks
 * that known locales yield their separators, short date pattern, designators and locale id. Other
 * tests cover a source whose time and number conventions come from two different locales, the
 * mapping from QLocale languages to locale ids, and PatternSeparator's extraction of the text
 * between fields. The UserLocaleTest fixture clears the locale environment variables, then
 * restores them and the global RegionalFormat and LocaleTraits afterwards, so LoadRegionalFormat
 * can be checked against LC_ALL, LC_TIME, LC_NUMERIC and LANG in turn.
 */
#include "clock/QtLocaleItemSource.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "clock/RegionalFormat.h"

namespace {

// Detects the traits first because ReadRegionalFormat takes them as input, and both calls read the
// same source.
TRegionalFormat FormatOf(const TLocaleItemSource& source) {
  return ReadRegionalFormat(source, DetectLocaleTraits(source));
}

struct TRealLocale {
  const char* Name;
  char DecimalSep;
  char DateSep;
  const char* ShortDatePattern;
  char TimeSep;
  const char* Am;
  const char* Pm;
  std::uint32_t LocaleId;
};

class RealLocaleTest : public testing::TestWithParam<TRealLocale> {};

TEST_P(RealLocaleTest, GivesItsConventions) {
  const TRealLocale& expected = GetParam();
  TQtLocaleItemSource source{QLocale(QString::fromLatin1(expected.Name))};
  TLocaleTraits traits = DetectLocaleTraits(source);
  TRegionalFormat format = ReadRegionalFormat(source, traits);
  EXPECT_EQ(format.DecimalSep, expected.DecimalSep);
  EXPECT_EQ(format.DateSep, expected.DateSep);
  EXPECT_EQ(format.ShortDatePattern, expected.ShortDatePattern);
  EXPECT_EQ(format.TimeSep, expected.TimeSep);
  EXPECT_EQ(format.AmDesignator, expected.Am);
  EXPECT_EQ(format.PmDesignator, expected.Pm);
  // Every locale listed, C included, is expected to give the same window of 50.
  EXPECT_EQ(format.CenturyWindow, 50);
  EXPECT_EQ(traits.LocaleId, expected.LocaleId);
  // UTF-8 has no lead bytes, so no locale is double-byte here.
  EXPECT_FALSE(traits.DoubleByteSystem);
  // No real locale is expected to have an era table, which follows from none of them being
  // double-byte.
  EXPECT_EQ(format.EraNameTable[0], "");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, RealLocaleTest,
    testing::Values(TRealLocale{"fr_FR", ',', '/', "dd/MM/yyyy", ':', "AM", "PM", 0x040C},
                    TRealLocale{"en_US", '.', '/', "M/d/yy", ':', "AM", "PM", 0x0409},
                    TRealLocale{"de_DE", ',', '.', "dd.MM.yy", ':', "AM", "PM", 0x0407},
                    TRealLocale{"sv_SE", ',', '-', "yyyy-MM-dd", ':', "fm", "em", 0x041D},
                    TRealLocale{"cs_CZ", ',', '.', "dd.MM.yy", ':', "dop.", "odp.", 0x0405},
                    TRealLocale{"fi_FI", ',', '.', "d.M.yyyy", '.', "ap.", "ip.", 0x040B},
                    // A dot and a blank between the fields is no single character.
                    TRealLocale{"hu_HU", ',', '/', "yyyy. MM. dd.", ':', "de.", "du.", 0x040E},
                    // The designator before the hour does not hide the time separator.
                    TRealLocale{"ko_KR", '.', '/', "yy. M. d.", ':', "\xEC\x98\xA4\xEC\xA0\x84",
                                "\xEC\x98\xA4\xED\x9B\x84", 0x0412},
                    TRealLocale{"ja_JP", '.', '/', "yyyy/MM/dd", ':', "\xE5\x8D\x88\xE5\x89\x8D",
                                "\xE5\x8D\x88\xE5\xBE\x8C", 0x0411},
                    // The C locale defines nothing: every default.
                    TRealLocale{"C", '.', '/', "m/d/yy", ':', "am", "pm", 0x0409},
                    TRealLocale{"POSIX", '.', '/', "m/d/yy", ':', "am", "pm", 0x0409}),
    [](const testing::TestParamInfo<TRealLocale>& info) { return std::string(info.param.Name); });

TEST(QtLocaleItemSourceTest, TimeAndNumbersMayComeFromDifferentLocales) {
  // The first QLocale supplies the date items and the second the numeric ones, as the two halves
  // show: German dates keep the C decimal point, and French numbers keep the C date pattern.
  TRegionalFormat germanTime = FormatOf(TQtLocaleItemSource(QLocale("de_DE"), QLocale::c()));
  EXPECT_EQ(germanTime.ShortDatePattern, "dd.MM.yy");
  EXPECT_EQ(germanTime.DecimalSep, '.');

  TRegionalFormat frenchNumbers = FormatOf(TQtLocaleItemSource(QLocale::c(), QLocale("fr_FR")));
  EXPECT_EQ(frenchNumbers.ShortDatePattern, "m/d/yy");
  EXPECT_EQ(frenchNumbers.DecimalSep, ',');
}

TEST(QtLocaleItemSourceTest, LanguageIds) {
  EXPECT_EQ(LocaleIdOfLanguage(QLocale::C), 0u);
  EXPECT_EQ(LocaleIdOfLanguage(QLocale::Chinese), 0x0404u);
  EXPECT_EQ(LocaleIdOfLanguage(QLocale::NorwegianNynorsk), 0x0814u);
  EXPECT_EQ(LocaleIdOfLanguage(QLocale::Swahili), 0x0400u);  // neutral
}

TEST(QtLocaleItemSourceTest, PatternSeparator) {
  struct {
    const char* Pattern;
    const char* Fields;
    std::optional<std::string> Expected;
  } cases[] = {
      {"HH:mm:ss", "hHms", ":"},
      {"AP h:mm", "hHms", ":"},
      {"h 'h' mm", "hHms", " h "},  // quoted letters are text
      {"d''MM", "dMy", "'"},        // a doubled quote is one quote
      {"yyyy\xE5\xB9\xB4M", "dMy", "\xE5\xB9\xB4"},
      {"HHmm", "hHms", ""},         // no separator at all
      {"dd", "dMy", std::nullopt},  // a single field
      {"yy. ", "dMy", std::nullopt},
      {"", "dMy", std::nullopt},
  };
  // Expects the text between the first two fields named by Fields. That text is empty when the
  // fields abut, and the result is nullopt when the pattern has fewer than two fields, even when
  // text follows a lone field, as in "yy. ".
  for (const auto& c : cases) {
    EXPECT_EQ(PatternSeparator(QString::fromUtf8(c.Pattern), QString::fromLatin1(c.Fields)),
              c.Expected)
        << c.Pattern;
  }
}

// The program's own load follows the user's locale variables at the time of the call.
class UserLocaleTest : public testing::Test {
 protected:
  // Lists every variable the tests set, so SetUp can clear them all and TearDown can put each one
  // back by index.
  static constexpr const char* Variables[] = {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG"};

  void SetUp() override {
    for (const char* variable : Variables) {
      const char* value = std::getenv(variable);
      // Keeps an unset variable apart from an empty one, so TearDown restores exactly the earlier
      // state.
      Saved.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(variable);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < Saved.size(); ++i) {
      if (Saved[i]) {
        setenv(Variables[i], Saved[i]->c_str(), 1);
      } else {
        unsetenv(Variables[i]);
      }
    }
    // The loads under test overwrite these globals, so they are reset to the copies taken when the
    // fixture was constructed, before SetUp ran.
    RegionalFormat = SavedFormat;
    LocaleTraits = SavedTraits;
  }

  std::vector<std::optional<std::string>> Saved;
  TRegionalFormat SavedFormat = RegionalFormat;
  TLocaleTraits SavedTraits = LocaleTraits;
};

TEST_F(UserLocaleTest, LcAllOverridesEveryCategory) {
  setenv("LANG", "fr_FR.UTF-8", 1);
  setenv("LC_TIME", "sv_SE.UTF-8", 1);
  setenv("LC_NUMERIC", "en_US.UTF-8", 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  // Takes no source argument and reads the environment as it stands; dates, numbers and the locale
  // id all follow LC_ALL even though LANG, LC_TIME and LC_NUMERIC name other locales.
  LoadRegionalFormat();
  EXPECT_EQ(RegionalFormat.ShortDatePattern, "dd.MM.yy");
  EXPECT_EQ(RegionalFormat.DateSep, '.');
  EXPECT_EQ(RegionalFormat.DecimalSep, ',');
  EXPECT_EQ(LocaleTraits.LocaleId, 0x0407u);

  // A reload sees the change.
  setenv("LC_ALL", "sv_SE.UTF-8", 1);
  LoadRegionalFormat();
  EXPECT_EQ(RegionalFormat.ShortDatePattern, "yyyy-MM-dd");
  EXPECT_EQ(RegionalFormat.AmDesignator, "fm");
}

TEST_F(UserLocaleTest, CategoriesFallBackToLang) {
  setenv("LANG", "fr_FR.UTF-8", 1);
  setenv("LC_TIME", "C", 1);
  // LC_TIME=C gives the C date defaults and the id 0x0409, while numbers fall back to LANG's
  // French comma, so the locale id follows the time category.
  LoadRegionalFormat();
  EXPECT_EQ(RegionalFormat.ShortDatePattern, "m/d/yy");
  EXPECT_EQ(RegionalFormat.AmDesignator, "am");
  EXPECT_EQ(RegionalFormat.DecimalSep, ',');
  EXPECT_EQ(LocaleTraits.LocaleId, 0x0409u);

  setenv("LC_TIME", "en_US.UTF-8", 1);
  setenv("LC_NUMERIC", "", 1);  // empty counts as unset
  LoadRegionalFormat();
  EXPECT_EQ(RegionalFormat.ShortDatePattern, "M/d/yy");
  EXPECT_EQ(RegionalFormat.DecimalSep, ',');
  EXPECT_EQ(LocaleTraits.LocaleId, 0x0409u);

  // LANG=C.UTF-8 now gives numbers the C decimal point, while LC_TIME still selects German dates.
  setenv("LANG", "C.UTF-8", 1);
  setenv("LC_TIME", "de_DE.UTF-8", 1);
  LoadRegionalFormat();
  EXPECT_EQ(RegionalFormat.ShortDatePattern, "dd.MM.yy");
  EXPECT_EQ(RegionalFormat.DecimalSep, '.');
}

TEST_F(UserLocaleTest, NoVariableMeansTheCLocale) {
  // SetUp has unset all four variables, so the load falls back to the C locale's defaults.
  LoadRegionalFormat();
  EXPECT_EQ(RegionalFormat.ShortDatePattern, "m/d/yy");
  EXPECT_EQ(RegionalFormat.DateSep, '/');
  EXPECT_EQ(RegionalFormat.PmDesignator, "pm");
}

}  // namespace
