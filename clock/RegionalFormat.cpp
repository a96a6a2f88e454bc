/*
 * Builds the process-wide regional format from a locale item source. The traits are detected
 * first, then each field is read with its own default. The short date pattern is rewritten for era
 * calendars, or for Chinese, Japanese and Korean. Both globals are replaced only after both new
 * records exist.
 */
#include "clock/RegionalFormat.h"

#include "clock/LocaleItemSource.h"

// These keep their in-class defaults until the first load replaces them.
TRegionalFormat RegionalFormat;
TLocaleTraits LocaleTraits;

namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `pattern` holds `letter` `count` times from `at`, in either case.
bool RunAt(std::string_view pattern, std::size_t at, char letter, std::size_t count) {
  // Requires at to be no greater than the size; checking first keeps a run near the end from
  // reading past the text. The letter must be lower case.
  if (pattern.size() - at < count) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (AsciiLower(pattern[i]) != letter) return false;
  }
  return true;
}

std::string WithoutEraLetters(std::string_view pattern) {
  std::string result;
  for (char c : pattern) {
    if (c != 'g' && c != 'G') result += c;
  }
  return result;
}

std::string WithEraYears(std::string_view pattern, const TLocaleTraits& traits) {
  std::string result;
  std::size_t i = 0;
  while (i < pattern.size()) {
    // A lead byte and its trail byte are copied untouched; a lead byte that ends the text is
    // copied alone.
    if (traits.LeadByteSet.test(static_cast<unsigned char>(pattern[i]))) {
      // A double-byte character may hold bytes that look like pattern letters.
      std::size_t length = (i + 1 < pattern.size()) ? 2 : 1;
      result.append(pattern.substr(i, length));
      i += length;
    } else if (RunAt(pattern, i, 'g', 2)) {
      result += "ggg";
      i += 2;
    } else if (RunAt(pattern, i, 'y', 4)) {
      result += "eeee";
      i += 4;
    } else if (RunAt(pattern, i, 'y', 2)) {
      result += "ee";
      i += 2;
    } else if (RunAt(pattern, i, 'y', 1)) {
      result += 'e';
      ++i;
    } else {
      result += pattern[i];
      ++i;
    }
  }
  return result;
}

}  // namespace

std::string AdaptDatePattern(std::string_view pattern, const TLocaleItemSource& source,
                             const TLocaleTraits& traits) {
  // A missing or non-numeric calendar type counts as 1.
  std::int32_t calendar =
      LocaleNumber(ReadLocaleText(source, source.ThreadLocale(), LOCALE_ICALENDARTYPE, "1"))
          .value_or(1);
  if (IsEraCalendar(calendar)) return WithEraYears(pattern, traits);
  switch (traits.PrimaryLanguage) {
    case 0x04:  // Chinese
    case 0x11:  // Japanese
    case 0x12:  // Korean
      return WithoutEraLetters(pattern);
    default:
      return std::string(pattern);
  }
}

TRegionalFormat ReadRegionalFormat(const TLocaleItemSource& source, const TLocaleTraits& traits) {
  TRegionalFormat format;
  if (traits.DoubleByteSystem) LoadEraTables(source, format);
  const std::uint32_t locale = source.ThreadLocale();
  format.DecimalSep = ReadLocaleChar(source, locale, LOCALE_SDECIMAL, '.');
  format.DateSep = ReadLocaleChar(source, locale, LOCALE_SDATE, '/');
  format.ShortDatePattern =
      AdaptDatePattern(ReadLocaleText(source, locale, LOCALE_SSHORTDATE, "m/d/yy"), source, traits);
  format.TimeSep = ReadLocaleChar(source, locale, LOCALE_STIME, ':');
  format.AmDesignator = ReadLocaleText(source, locale, LOCALE_S1159, "am");
  format.PmDesignator = ReadLocaleText(source, locale, LOCALE_S2359, "pm");
  // Fixed at 50, whatever the locale says.
  format.CenturyWindow = 50;
  return format;
}

void LoadRegionalFormat(const TLocaleItemSource& source) {
  // The traits are detected first because reading the format takes them.
  TLocaleTraits traits = DetectLocaleTraits(source);
  TRegionalFormat format = ReadRegionalFormat(source, traits);
  LocaleTraits = std::move(traits);
  RegionalFormat = std::move(format);
}
