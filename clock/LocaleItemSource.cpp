/*
 * Reads locale items through a TLocaleItemSource within fixed buffer sizes. A text that would not
 * fit with its NUL counts as missing, and the readers fall back to their defaults only then.
 */
#include "clock/LocaleItemSource.h"

#include <charconv>

std::optional<std::string> ReadLocaleItem(const TLocaleItemSource& source, std::uint32_t locale,
                                          std::uint32_t item, std::size_t bufferSize) {
  std::optional<std::string> text = source.LocaleInfo(locale, item);
  // The text travels with its terminating NUL, which must fit as well.
  if (!text || text->size() + 1 > bufferSize) return std::nullopt;
  return text;
}

std::string ReadLocaleText(const TLocaleItemSource& source, std::uint32_t locale,
                           std::uint32_t item, std::string_view defaultText) {
  std::optional<std::string> text = ReadLocaleItem(source, locale, item, 256);
  return text ? *std::move(text) : std::string(defaultText);
}

char ReadLocaleChar(const TLocaleItemSource& source, std::uint32_t locale, std::uint32_t item,
                    char defaultChar) {
  std::optional<std::string> text = ReadLocaleItem(source, locale, item, 2);
  if (!text) return defaultChar;
  // A two-character buffer leaves room for at most one character, so front() is the whole item.
  return text->empty() ? '\0' : text->front();
}

std::optional<std::int32_t> LocaleNumber(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Any trailing character, as in "5x" or "5 ", or a value outside 32 bits, means no number.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}
