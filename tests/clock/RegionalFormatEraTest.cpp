// The double-byte and era-calendar paths: locale traits, date pattern
// adaptation and era tables.
#include <gtest/gtest.h>

#include "clock/FakeLocaleItemSource.h"
#include "clock/RegionalFormat.h"

namespace {

// One adaptation case: Language becomes both the primary language in the traits and the low bits
// of the thread locale.
struct TAdaptCase {
  const char* Calendar;  // nullptr: the item is missing
  std::uint32_t Language;
  const char* Pattern;
  const char* Expected;
};

// Lets gtest print a case readably, since the patterns hold raw bytes and Calendar may be null.
void PrintTo(const TAdaptCase& c, std::ostream* os) {
  *os << "calendar " << (c.Calendar != nullptr ? c.Calendar : "(missing)") << ", language 0x"
      << std::hex << c.Language << ", \"" << c.Pattern << "\"";
}

class AdaptDatePatternTest : public testing::TestWithParam<TAdaptCase> {};

TEST_P(AdaptDatePatternTest, Adapts) {
  const TAdaptCase& c = GetParam();
  TFakeLocaleItemSource source;
  // Builds the thread locale from the language so that the calendar item is stored under the same
  // locale AdaptDatePattern reads it from.
  source.Thread = 0x0400 | c.Language;
  if (c.Calendar != nullptr) source.Set(LOCALE_ICALENDARTYPE, c.Calendar);
  TLocaleTraits traits;
  traits.PrimaryLanguage = c.Language;
  // Makes 0x81 a lead byte, which the cases containing 0x81 use to check that the byte after it is
  // copied untouched.
  traits.LeadByteSet.set(0x81);
  EXPECT_EQ(AdaptDatePattern(c.Pattern, source, traits), c.Expected);
}

// With calendars "3", "4" and "5", y and Y become e and keep their count, while a lone g is kept
// and longer g runs gain one g. Other calendars drop every g for languages 0x11, 0x04 and 0x12,
// including when the calendar item is missing or not a number. With languages 0x0C and 0x09 such a
// pattern is left unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdaptDatePatternTest,
    testing::Values(
        // Era calendars: year letters become era-year letters, "gg" becomes "ggg".
        TAdaptCase{"3", 0x11, "gg yyyy/MM/dd", "ggg eeee/MM/dd"},
        TAdaptCase{"3", 0x11, "yy/MM/dd", "ee/MM/dd"},
        TAdaptCase{"4", 0x04, "GG YYYY-m-d", "ggg eeee-m-d"},
        TAdaptCase{"5", 0x12, "y.M.d", "e.M.d"}, TAdaptCase{"3", 0x11, "yyyyy yyy", "eeeee eee"},
        TAdaptCase{"3", 0x11, "ggg g", "gggg g"},
        TAdaptCase{"3", 0x0C, "gg yy", "ggg ee"},  // the calendar decides, not the language
        // A lead byte carries its trail byte past the letter rules, even at the end.
        TAdaptCase{"3", 0x11, "\x81y yy", "\x81y ee"}, TAdaptCase{"3", 0x11, "yy\x81", "ee\x81"},
        // Only ASCII letters fold ("\xFF" is y with diaeresis in Windows-1252).
        TAdaptCase{"3", 0x11, "\xFF\xDF", "\xFF\xDF"},
        // Other calendars: Chinese, Japanese and Korean lose their era letters.
        TAdaptCase{"1", 0x11, "gg yyyy/MM/dd", " yyyy/MM/dd"},
        TAdaptCase{"1", 0x04, "Gg/yy", "/yy"}, TAdaptCase{"2", 0x12, "ggyy", "yy"},
        TAdaptCase{nullptr, 0x11, "gyy", "yy"}, TAdaptCase{"x", 0x11, "gyy", "yy"},
        TAdaptCase{"1", 0x0C, "gg yyyy", "gg yyyy"},
        TAdaptCase{nullptr, 0x09, "m/d/yy", "m/d/yy"}));

// A thread locale of 0 is expected to become 0x0409. An id whose low 16 bits are 0 keeps its full
// value but takes primary language 9 and sublanguage 1. Otherwise the primary language is the low
// ten bits and the sublanguage the next six, as 0xFFFF giving 0x3FF and 0x3F shows.
TEST(DetectLocaleTraitsTest, LocaleAndLanguageIds) {
  struct {
    std::uint32_t Thread, LocaleId, Primary, Sub;
  } cases[] = {
      {0, 0x0409, 9, 1},
      {0x0804, 0x0804, 0x04, 2},
      {0x0001040C, 0x0001040C, 0x0C, 1},  // a sort order above the language id
      {0x00010000, 0x00010000, 9, 1},     // no language id at all
      {0xFFFF, 0xFFFF, 0x3FF, 0x3F},
  };
  for (const auto& c : cases) {
    TFakeLocaleItemSource source;
    source.Thread = c.Thread;
    TLocaleTraits traits = DetectLocaleTraits(source);
    EXPECT_EQ(traits.LocaleId, c.LocaleId) << std::hex << c.Thread;
    EXPECT_EQ(traits.PrimaryLanguage, c.Primary) << std::hex << c.Thread;
    EXPECT_EQ(traits.SubLanguage, c.Sub) << std::hex << c.Thread;
  }
}

// The locale names code page 932, whose ranges run 0x81–0x9F and 0xE0–0xFC, then a (0,0) pair and
// a further range that the reader is expected to ignore, because the zero pair ends the list.
TFakeLocaleItemSource DoubleByteSource(std::uint32_t thread) {
  TFakeLocaleItemSource source;
  source.Thread = thread;
  source.Set(LOCALE_IDEFAULTANSICODEPAGE, "932");
  source.CodePages[932] = {{0x81, 0x9F}, {0xE0, 0xFC}, {0, 0}, {0x20, 0x20}};
  return source;
}

TEST(DetectLocaleTraitsTest, NonWesternLanguageTakesTheLeadBytesOfItsCodePage) {
  TLocaleTraits traits = DetectLocaleTraits(DoubleByteSource(0x0411));
  EXPECT_TRUE(traits.DoubleByteSystem);
  for (unsigned byte = 0; byte < 256; ++byte) {
    bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    EXPECT_EQ(traits.LeadByteSet.test(byte), lead) << byte;  // nothing after the pair of zeros
  }
}

TEST(DetectLocaleTraitsTest, WesternLanguageIsNeverDoubleByteOnNt) {
  // For each of these primary languages the code page is never queried, so CodePagesAsked stays
  // empty and no lead bytes are set, even though the locale names a double-byte code page.
  for (std::uint32_t language :
       {0x00, 0x06, 0x07, 0x09, 0x0A, 0x0B, 0x0C, 0x10, 0x13, 0x14, 0x16, 0x1D}) {
    TFakeLocaleItemSource source = DoubleByteSource(0x0400 | language);
    TLocaleTraits traits = DetectLocaleTraits(source);
    EXPECT_FALSE(traits.DoubleByteSystem) << language;
    EXPECT_TRUE(traits.LeadByteSet.none()) << language;
    EXPECT_TRUE(source.CodePagesAsked.empty()) << language;
  }
}

TEST(DetectLocaleTraitsTest, CodePageComesFromTheLocaleElseTheSystem) {
  struct {
    const char* Item;  // nullptr: the item is missing
    std::uint32_t Asked;
  } cases[] = {{"932", 932},    {"936x", 1252},    {"", 1252},
               {"000932", 932}, {"0000932", 1252}, {nullptr, 1252}};
  // "000932" is taken as 932, but "0000932", trailing letters, an empty item and a missing item
  // all fall back to the system's 1252; each time exactly one code page is queried.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Item != nullptr ? c.Item : "(missing)");
    TFakeLocaleItemSource source;
    source.Thread = 0x0412;
    if (c.Item != nullptr) source.Set(LOCALE_IDEFAULTANSICODEPAGE, c.Item);
    // Only the code page expected to be queried has ranges, so the double-byte check below fails
    // if any other one is used.
    source.CodePages[c.Asked] = {{0xA1, 0xFE}};
    TLocaleTraits traits = DetectLocaleTraits(source);
    ASSERT_EQ(source.CodePagesAsked.size(), 1u);
    EXPECT_EQ(source.CodePagesAsked[0], c.Asked);
    EXPECT_TRUE(traits.DoubleByteSystem && traits.LeadByteSet.test(0xA1));
  }
}

TEST(DetectLocaleTraitsTest, LeadByteRangesRules) {
  TFakeLocaleItemSource source = DoubleByteSource(0x0404);
  // Seven pairs: the seventh is beyond the six read; an inverted pair adds nothing.
  source.CodePages[932] = {{0x81, 0x81}, {0x90, 0x80}, {0x82, 0x82}, {0x83, 0x83},
                           {0x84, 0x84}, {0xF0, 0xFF}, {0x85, 0x85}};
  TLocaleTraits traits = DetectLocaleTraits(source);
  std::bitset<256> expected;
  for (unsigned byte : {0x81, 0x82, 0x83, 0x84}) expected.set(byte);
  for (unsigned byte = 0xF0; byte <= 0xFF; ++byte) expected.set(byte);
  EXPECT_EQ(traits.LeadByteSet, expected);

  // A code page without lead bytes is not double-byte.
  source.CodePages[932] = {};
  EXPECT_FALSE(DetectLocaleTraits(source).DoubleByteSystem);
}

// Off NT the Dbcs flag decides whatever the language: French with the flag gets the code page's
// lead bytes, and Japanese without it gets none.
TEST(DetectLocaleTraitsTest, OffNtTheSystemFlagDecides) {
  TFakeLocaleItemSource french = DoubleByteSource(0x040C);
  french.Nt = false;
  french.Dbcs = true;
  TLocaleTraits traits = DetectLocaleTraits(french);
  EXPECT_TRUE(traits.DoubleByteSystem);
  EXPECT_TRUE(traits.LeadByteSet.test(0x81));

  TFakeLocaleItemSource japanese = DoubleByteSource(0x0411);
  japanese.Nt = false;
  japanese.Dbcs = false;
  traits = DetectLocaleTraits(japanese);
  EXPECT_FALSE(traits.DoubleByteSystem);
  EXPECT_TRUE(traits.LeadByteSet.none());

  // Flagged double-byte with a code page that has no lead bytes still counts as double-byte.
  TFakeLocaleItemSource plain;
  plain.Nt = false;
  plain.Dbcs = true;
  traits = DetectLocaleTraits(plain);
  EXPECT_TRUE(traits.DoubleByteSystem);
  EXPECT_TRUE(traits.LeadByteSet.none());
}

constexpr std::uint32_t Japanese = 0x0411;

// Builds a Japanese source whose optional calendar item is 3, with era names and year offsets
// stored under that locale and calendar for LoadEraTables to enumerate.
TFakeLocaleItemSource EraSource(std::vector<std::string> names, std::vector<std::string> offsets) {
  TFakeLocaleItemSource source;
  source.Thread = Japanese;
  source.Set(LOCALE_IOPTIONALCALENDAR, "3");
  source.Calendars[{Japanese, 3, CAL_SERASTRING}] = std::move(names);
  source.Calendars[{Japanese, 3, CAL_IYEAROFFSETRANGE}] = std::move(offsets);
  return source;
}

TEST(LoadEraTablesTest, FillsEntriesInOrderAndMarksTheRest) {
  TRegionalFormat format;
  format.EraNameTable.fill("stale");
  format.EraOffsetTable.fill(7);
  // "soon" is not a number and becomes offset 0; every slot after the enumerated ones gets an
  // empty name and offset -1, replacing the stale fill.
  LoadEraTables(EraSource({"Meiji", "Taisho", "Showa"}, {"1868", "1912", "soon"}), format);
  std::array<std::string, 7> names{"Meiji", "Taisho", "Showa"};
  std::array<std::int32_t, 7> offsets{1868, 1912, 0, -1, -1, -1, -1};
  EXPECT_EQ(format.EraNameTable, names);
  EXPECT_EQ(format.EraOffsetTable, offsets);
}

TEST(LoadEraTablesTest, StopsEnumeratingAtSevenEntries) {
  std::vector<std::string> names, offsets;
  for (int i = 1; i <= 9; ++i) {
    names.push_back("E" + std::to_string(i));
    offsets.push_back(std::to_string(1900 + i));
  }
  TFakeLocaleItemSource source = EraSource(names, offsets);
  TRegionalFormat format;
  LoadEraTables(source, format);
  EXPECT_EQ(format.EraNameTable[6], "E7");
  EXPECT_EQ(format.EraOffsetTable[6], 1907);
  // Seven values of each kind: the enumeration is expected to stop at the seventh, and the fake
  // counts that stopping value too.
  EXPECT_EQ(source.EraCallbacks, 14);
}

TEST(LoadEraTablesTest, EmptyNameOrMinusOneOffsetLeavesItsEntryFree) {
  TRegionalFormat format;
  // The empty name and the -1 offset are skipped rather than stored, so "B" and 2 move up to slot
  // 1 and slot 2 stays free.
  LoadEraTables(EraSource({"A", "", "B"}, {"1", "-1", "2"}), format);
  EXPECT_EQ(format.EraNameTable[1], "B");
  EXPECT_EQ(format.EraNameTable[2], "");
  EXPECT_EQ(format.EraOffsetTable[1], 2);
  EXPECT_EQ(format.EraOffsetTable[2], -1);
}

TEST(LoadEraTablesTest, OtherCalendarsLeaveTheTablesAlone) {
  // None of these optional-calendar values loads eras: the first name keeps its earlier text, and
  // offset 1 stays 0 instead of being marked -1.
  for (const char* calendar : {"1", "2", "6", "x", ""}) {
    TFakeLocaleItemSource source = EraSource({"A"}, {"1"});
    source.Set(LOCALE_IOPTIONALCALENDAR, calendar);
    TRegionalFormat format;
    format.EraNameTable[0] = "kept";
    format.EraOffsetTable[0] = 5;
    LoadEraTables(source, format);
    EXPECT_EQ(format.EraNameTable[0], "kept") << calendar;
    EXPECT_EQ(format.EraOffsetTable[1], 0) << calendar;
  }
}

// The traits passed in decide this, not the source's own Nt and Dbcs flags, which the fake leaves
// at their defaults.
TEST(LoadEraTablesTest, OnlyDoubleByteSystemsReadEras) {
  TFakeLocaleItemSource source = EraSource({"Heisei"}, {"1989"});
  TLocaleTraits traits;
  traits.DoubleByteSystem = false;
  EXPECT_EQ(ReadRegionalFormat(source, traits).EraNameTable[0], "");
  traits.DoubleByteSystem = true;
  TRegionalFormat format = ReadRegionalFormat(source, traits);
  EXPECT_EQ(format.EraNameTable[0], "Heisei");
  EXPECT_EQ(format.EraOffsetTable[0], 1989);
}

}  // namespace
