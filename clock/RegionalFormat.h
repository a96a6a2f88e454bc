#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

class TLocaleItemSource;

// Traits of the locale that the date reading consults on double-byte systems.
struct TLocaleTraits {
  std::uint32_t LocaleId = 0x0409;
  std::uint32_t PrimaryLanguage = 9;
  std::uint32_t SubLanguage = 1;
  bool DoubleByteSystem = false;
  std::bitset<256> LeadByteSet;
};

// The user's date and time conventions, as the time text is read under them.
// Separators are single 8-bit characters; texts are 8-bit (UTF-8 on Linux).
struct TRegionalFormat {
  char DecimalSep = '.';
  char DateSep = '/';
  std::string ShortDatePattern = "m/d/yy";
  char TimeSep = ':';
  std::string AmDesignator = "am";
  std::string PmDesignator = "pm";
  std::uint16_t CenturyWindow = 50;
  std::array<std::string, 7> EraNameTable{};
  std::array<std::int32_t, 7> EraOffsetTable{};
};

// Process-wide settings: loaded at start-up, reloaded when the user's locale
// changes, read by every conversion.
extern TRegionalFormat RegionalFormat;
extern TLocaleTraits LocaleTraits;

// Loads LocaleTraits and RegionalFormat from the user's locale, as LC_ALL,
// LC_TIME, LC_NUMERIC and LANG name it at the moment of the call (Qt's locale
// data). Never fails: whatever the locale can't give takes its default.
void LoadRegionalFormat();

// The same load from a given source. Both records are built afresh and then
// replace the process-wide ones together, so no field outlives a reload.
void LoadRegionalFormat(const TLocaleItemSource& source);

// The steps of the load.
TLocaleTraits DetectLocaleTraits(const TLocaleItemSource& source);
// Every field of RegionalFormat, read from the source's thread locale; the era
// tables are filled on double-byte systems only.
TRegionalFormat ReadRegionalFormat(const TLocaleItemSource& source, const TLocaleTraits& traits);
// Fills both era tables when the locale's optional calendar counts years in
// eras; otherwise leaves them as they are.
void LoadEraTables(const TLocaleItemSource& source, TRegionalFormat& format);
// Turns the locale's date pattern into the one the date reading expects: on an
// era calendar the year letters become era-year letters; elsewhere Chinese,
// Japanese and Korean patterns lose their era letters.
std::string AdaptDatePattern(std::string_view pattern, const TLocaleItemSource& source,
                             const TLocaleTraits& traits);
