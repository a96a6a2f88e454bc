/*
 * Implements TLocaleItemSource entirely from public fields that a test fills in, so the locale
 * readers can run without a real locale. Items, code-page lead-byte ranges and calendar values are
 * looked up in maps keyed by locale. Set stores an item under whichever locale Thread holds at the
 * time of the call. The mutable members record which code pages were asked for and how many
 * calendar values were handed out, so tests can check what the code under test read.
 */
#pragma once

#include <map>
#include <tuple>

#include "clock/LocaleItemSource.h"

// Locale data as a test sets it up: items per locale, code pages, calendars.
class TFakeLocaleItemSource : public TLocaleItemSource {
 public:
  std::uint32_t Thread = 0;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> Items;  // (locale, item)
  std::uint32_t Acp = 1252;
  std::map<std::uint32_t, std::vector<TLeadByteRange>> CodePages;
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, std::vector<std::string>>
      Calendars;  // (locale, calendar, kind)
  bool Nt = true;
  bool Dbcs = false;
  mutable int EraCallbacks = 0;
  mutable std::vector<std::uint32_t> CodePagesAsked;

  // An item of the thread locale.
  TFakeLocaleItemSource& Set(std::uint32_t item, std::string text) {
    // Keys the item by the current Thread, so set Thread before calling Set; changing Thread
    // afterwards does not move items already stored.
    Items[{Thread, item}] = std::move(text);
    return *this;
  }

  std::optional<std::string> LocaleInfo(std::uint32_t locale, std::uint32_t item) const override {
    auto found = Items.find({locale, item});
    if (found == Items.end()) return std::nullopt;
    return found->second;
  }
  std::uint32_t ThreadLocale() const override { return Thread; }
  std::uint32_t AnsiCodePage() const override { return Acp; }
  std::vector<TLeadByteRange> LeadByteRanges(std::uint32_t codePage) const override {
    CodePagesAsked.push_back(codePage);
    auto found = CodePages.find(codePage);
    return found == CodePages.end() ? std::vector<TLeadByteRange>{} : found->second;
  }
  void EnumCalendarInfo(std::uint32_t locale, std::uint32_t calendar, std::uint32_t kind,
                        const std::function<bool(std::string_view)>& each) const override {
    auto found = Calendars.find({locale, calendar, kind});
    if (found == Calendars.end()) return;
    for (const std::string& value : found->second) {
      // Counted before the callback runs, so the value on which the callback returns false and
      // stops the enumeration is included in the count.
      ++EraCallbacks;
      if (!each(value)) return;
    }
  }
  bool IsNtFamily() const override { return Nt; }
  bool DbcsEnabled() const override { return Dbcs; }
};
