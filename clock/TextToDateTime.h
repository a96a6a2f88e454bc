#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "clock/RegionalFormat.h"
#include "common/DateTime.h"

// The year of the local clock at the moment of the call.
std::uint16_t CurrentLocalYear();

// What a conversion reads besides the text: the settings, and where the
// current local year comes from (read only when a text needs it).
struct TConversionContext {
  const TRegionalFormat& Format;
  const TLocaleTraits& Traits;
  std::function<std::uint16_t()> LocalYear;
};

// The process-wide settings and the real local clock.
TConversionContext DefaultConversionContext();

bool TryTextToDateTime(std::string_view text, TDateTime& value, const TConversionContext& context);
bool TryTextToTime(std::string_view text, TDateTime& value, const TConversionContext& context);

// Throws EConvertError "'<text>' ne correspond pas à une date et une heure correctes".
TDateTime TextToDateTime(std::string_view text, const TConversionContext& context);
TDateTime TextToDateTime(std::string_view text);
