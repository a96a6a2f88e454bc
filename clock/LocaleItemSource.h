#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Locale items, named and numbered as the date reading has always known them.
inline constexpr std::uint32_t LOCALE_SDECIMAL = 0x0E;
inline constexpr std::uint32_t LOCALE_SDATE = 0x1D;
inline constexpr std::uint32_t LOCALE_STIME = 0x1E;
inline constexpr std::uint32_t LOCALE_SSHORTDATE = 0x1F;
inline constexpr std::uint32_t LOCALE_S1159 = 0x28;
inline constexpr std::uint32_t LOCALE_S2359 = 0x29;
inline constexpr std::uint32_t LOCALE_IDEFAULTANSICODEPAGE = 0x1004;
inline constexpr std::uint32_t LOCALE_ICALENDARTYPE = 0x1009;
inline constexpr std::uint32_t LOCALE_IOPTIONALCALENDAR = 0x100B;

// Calendars whose years are counted in eras, and the era facts a calendar gives.
inline constexpr std::uint32_t CAL_JAPAN = 3;
inline constexpr std::uint32_t CAL_TAIWAN = 4;
inline constexpr std::uint32_t CAL_KOREA = 5;
inline constexpr std::uint32_t CAL_IYEAROFFSETRANGE = 3;
inline constexpr std::uint32_t CAL_SERASTRING = 4;

inline bool IsEraCalendar(std::int32_t calendar) {
  return calendar == CAL_JAPAN || calendar == CAL_TAIWAN || calendar == CAL_KOREA;
}

// First and last byte of a range of lead bytes of a double-byte code page.
using TLeadByteRange = std::pair<std::uint8_t, std::uint8_t>;

// Where the user's regional conventions come from. Production reads the
// platform's locale data; tests give their own.
class TLocaleItemSource {
 public:
  virtual ~TLocaleItemSource() = default;

  // The text of an item of a locale, as 8-bit text, or nothing when the
  // locale doesn't define it. An empty text is a defined item.
  virtual std::optional<std::string> LocaleInfo(std::uint32_t locale, std::uint32_t item) const = 0;
  // The locale of the calling thread; 0 when there is none.
  virtual std::uint32_t ThreadLocale() const = 0;
  // The system's ANSI code page.
  virtual std::uint32_t AnsiCodePage() const = 0;
  // The lead-byte ranges of a code page, in order; possibly ended by a pair of
  // zeros. Empty for a single-byte or unknown code page.
  virtual std::vector<TLeadByteRange> LeadByteRanges(std::uint32_t codePage) const = 0;
  // Calls `each` once per era of the calendar with its name (CAL_SERASTRING)
  // or its year offset as decimal text (CAL_IYEAROFFSETRANGE), until `each`
  // gives false.
  virtual void EnumCalendarInfo(std::uint32_t locale, std::uint32_t calendar, std::uint32_t calType,
                                const std::function<bool(std::string_view)>& each) const = 0;
  // Whether the platform decides double-byte support from the code page (NT
  // family) rather than from a system-wide flag.
  virtual bool IsNtFamily() const = 0;
  // The system-wide double-byte flag, consulted off the NT family only.
  virtual bool DbcsEnabled() const = 0;
};

// An item read into a buffer of `bufferSize` characters, its terminating NUL
// included: nothing when the item is missing or doesn't fit.
std::optional<std::string> ReadLocaleItem(const TLocaleItemSource& source, std::uint32_t locale,
                                          std::uint32_t item, std::size_t bufferSize);

// An item of up to 255 characters, or the default.
std::string ReadLocaleText(const TLocaleItemSource& source, std::uint32_t locale,
                           std::uint32_t item, std::string_view defaultText);

// The first character of an item that fits in two characters (so an empty item
// gives the NUL character), or the default.
char ReadLocaleChar(const TLocaleItemSource& source, std::uint32_t locale, std::uint32_t item,
                    char defaultChar);

// The whole text as a signed decimal number; nothing when it is not one.
std::optional<std::int32_t> LocaleNumber(std::string_view text);
