/*
 * Fills the regional format's era name and year-offset tables from the thread locale's optional
 * calendar, only when that calendar counts years in eras; for any other calendar both tables keep
 * whatever they held. A calendar item that is missing, too long or not a number counts as calendar
 * 1. Names and offsets are enumerated separately, each into its own table in the order the source
 * gives them, so an era's name and offset pair up by position.
 */
#include <algorithm>

#include "clock/LocaleItemSource.h"
#include "clock/RegionalFormat.h"

void LoadEraTables(const TLocaleItemSource& source, TRegionalFormat& format) {
  const std::int32_t calendar =
      LocaleNumber(ReadLocaleText(source, source.ThreadLocale(), LOCALE_IOPTIONALCALENDAR, "1"))
          .value_or(1);
  if (!IsEraCalendar(calendar)) return;
  auto& names = format.EraNameTable;
  auto& offsets = format.EraOffsetTable;
  names.fill(std::string());
  // An empty name and an offset of -1 mark a free entry, so the enumeration always starts with
  // every entry free.
  offsets.fill(-1);

  // Each era goes into the first free entry; the enumeration stops once none is left.
  source.EnumCalendarInfo(source.ThreadLocale(), static_cast<std::uint32_t>(calendar),
                          CAL_SERASTRING, [&](std::string_view name) {
                            auto isFree = [](const std::string& entry) { return entry.empty(); };
                            auto free = std::find_if(names.begin(), names.end(), isFree);
                            if (free == names.end()) return false;
                            *free = std::string(name);
                            return std::any_of(names.begin(), names.end(), isFree);
                          });
  source.EnumCalendarInfo(source.ThreadLocale(), static_cast<std::uint32_t>(calendar),
                          CAL_IYEAROFFSETRANGE, [&](std::string_view offset) {
                            auto free = std::find(offsets.begin(), offsets.end(), -1);
                            if (free == offsets.end()) return false;
                            *free = LocaleNumber(offset).value_or(0);
                            return std::find(offsets.begin(), offsets.end(), -1) != offsets.end();
                          });
}
