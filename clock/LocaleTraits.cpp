/*
 * Works out the thread locale's id and language, and which bytes lead a double-byte character.
 * Without a thread locale the defaults stand: id 0x0409, primary language 9, sublanguage 1, no
 * lead bytes. On the NT family the locale's code page gives the lead bytes unless the language is
 * listed as single-byte, and the system counts as double-byte when at least one lead byte was
 * found. Off the NT family the system-wide flag decides, and lead bytes are filled only when it is
 * set.
 */
#include "clock/LocaleItemSource.h"
#include "clock/RegionalFormat.h"

namespace {

// Languages whose locales never use a double-byte code page, whatever the
// system's code page says.
bool IsSingleByteLanguage(std::uint32_t primaryLanguage) {
  switch (primaryLanguage) {
    case 0x00:  // neutral
    case 0x06:  // Danish
    case 0x07:  // German
    case 0x09:  // English
    case 0x0A:  // Spanish
    case 0x0B:  // Finnish
    case 0x0C:  // French
    case 0x10:  // Italian
    case 0x13:  // Dutch
    case 0x14:  // Norwegian
    case 0x16:  // Portuguese
    case 0x1D:  // Swedish
      return true;
    default:
      return false;
  }
}

void FillLeadBytes(const TLocaleItemSource& source, TLocaleTraits& traits) {
  std::optional<std::string> codePageText =
      ReadLocaleItem(source, traits.LocaleId, LOCALE_IDEFAULTANSICODEPAGE, 7);
  std::optional<std::int32_t> localeCodePage =
      codePageText ? LocaleNumber(*codePageText) : std::nullopt;
  std::uint32_t codePage =
      localeCodePage ? static_cast<std::uint32_t>(*localeCodePage) : source.AnsiCodePage();

  std::vector<TLeadByteRange> ranges = source.LeadByteRanges(codePage);
  // At most six ranges are read, and a pair of zeros ends them early; each range includes both of
  // its ends.
  for (std::size_t i = 0; i < ranges.size() && i < 6; ++i) {
    auto [first, last] = ranges[i];
    if (first == 0 && last == 0) break;
    for (unsigned byte = first; byte <= last; ++byte) traits.LeadByteSet.set(byte);
  }
}

}  // namespace

TLocaleTraits DetectLocaleTraits(const TLocaleItemSource& source) {
  TLocaleTraits traits;
  traits.LocaleId = 0x0409;
  traits.PrimaryLanguage = 9;
  traits.SubLanguage = 1;
  traits.DoubleByteSystem = false;
  traits.LeadByteSet.reset();

  const std::uint32_t locale = source.ThreadLocale();
  if (locale != 0) {
    traits.LocaleId = locale;
    const std::uint32_t language = locale & 0xFFFF;
    // The low 10 bits of the language are the primary language and the bits above them the
    // sublanguage: 0x040C gives primary 0x0C and sublanguage 1. A zero language keeps both
    // defaults while the id still changes.
    if (language != 0) {
      traits.PrimaryLanguage = language & 0x3FF;
      traits.SubLanguage = language >> 10;
    }
  }

  if (source.IsNtFamily()) {
    if (!IsSingleByteLanguage(traits.PrimaryLanguage)) {
      FillLeadBytes(source, traits);
      traits.DoubleByteSystem = traits.LeadByteSet.any();
    }
  } else {
    traits.DoubleByteSystem = source.DbcsEnabled();
    if (traits.DoubleByteSystem) FillLeadBytes(source, traits);
  }
  return traits;
}
