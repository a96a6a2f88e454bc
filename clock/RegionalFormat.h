#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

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

// Loads LocaleTraits and RegionalFormat from the user's locale (QLocale::system()).
// Never fails: whatever the locale can't give takes its default.
void LoadRegionalFormat();
