// Fuzzes the date and time text conversion. The first byte chooses the
// settings (its bit 5 the lowest separators over any other choice) and the
// local year, so that every path is reachable: French
// settings, US settings with AM/PM, a double-byte system with era names and
// day names, a Korean era setting whose era offset the next four bytes give,
// and separators on the lowest bytes. The rest is the text. Every text must
// end in a value that is a whole number of milliseconds in the calendar, or in
// EConvertError naming it, and read as it does through the date and time
// readers, which check the text's length at every step where the entry points
// read the common fixed-width layout directly and other short texts from a
// padded copy.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "clock/DateTextScanner.h"
#include "clock/RegionalFormat.h"
#include "clock/TextToDateTime.h"
#include "common/Exception.h"
#include "tests/clock/TextToDateTimeTestSupport.h"

namespace {

using conversion_test::ReadByTheLength;
using conversion_test::ShiftJisTraits;

struct Settings {
  TRegionalFormat Format;
  TLocaleTraits Traits;
};

Settings French() {
  Settings s;
  s.Format.ShortDatePattern = "dd/MM/yyyy";
  s.Format.DecimalSep = ',';
  s.Format.AmDesignator = "";
  s.Format.PmDesignator = "";
  return s;
}

Settings UnitedStates() {
  Settings s;
  s.Format.ShortDatePattern = "M/d/yy";
  s.Format.AmDesignator = "AM";
  s.Format.PmDesignator = "PM";
  return s;
}

Settings JapaneseEras() {
  Settings s;
  s.Format.ShortDatePattern = "ggg ee/MM/dd dddd";
  s.Format.AmDesignator = "\x8c\xdf\x91\x4f";
  s.Format.PmDesignator = "\x8c\xdf\x8c\xe3";
  s.Format.EraNameTable = {"\x96\xbe\x8e\xa1",
                           "\x91\xe5\x90\xb3",
                           "\x8f\xba\x98\x61",
                           "\x95\xbd\x90\xac",
                           "\x97\xdf\x98\x61",
                           "",
                           ""};
  s.Format.EraOffsetTable = {1868, 1912, 1926, 1989, 2019, -1, -1};
  s.Traits = ShiftJisTraits();
  return s;
}

Settings KoreanEras() {
  Settings s;
  s.Format.ShortDatePattern = "ee.MM.dd ddd";
  s.Format.DateSep = '.';
  s.Format.TimeSep = '.';
  s.Format.DecimalSep = '.';
  s.Format.AmDesignator = "";
  s.Format.PmDesignator = "pm";
  s.Format.EraNameTable = {"AD", "", "", "", "", "", ""};
  s.Traits = ShiftJisTraits();
  s.Traits.PrimaryLanguage = 0x12;
  return s;
}

Settings LowSeparators() {
  Settings s = UnitedStates();
  s.Format.DateSep = '\0';
  s.Format.TimeSep = '\x01';
  s.Format.DecimalSep = '\x02';
  return s;
}

constexpr std::uint16_t kYears[] = {2025, 1999, 30, 0, 9999, 65535, 2049, 1};

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s for a text of %zu bytes\n", what, text.size());
  std::abort();
}

bool IsWholeMilliseconds(TDateTime value) {
  if (!std::isfinite(value)) return false;
  const double days = std::trunc(value);
  if (days < -693593 || days > 2958465) return false;
  const double ms = std::round(std::fabs(value - days) * MSecsPerDay);
  if (ms >= MSecsPerDay) return false;
  const double back = value >= 0 ? days + ms / MSecsPerDay : days - ms / MSecsPerDay;
  return back == value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Settings settings[] = {French(), UnitedStates(), JapaneseEras(), KoreanEras(),
                                LowSeparators()};
  if (size == 0) return 0;
  const unsigned choice = (data[0] & 0x20) != 0 ? 4 : data[0] & 3;
  const std::uint16_t year = kYears[(data[0] >> 2) & 7];
  ++data, --size;
  Settings& chosen = settings[choice];
  if (choice == 3) {
    std::int32_t offset = 2333;
    if (size >= 4) {
      std::memcpy(&offset, data, 4);
      data += 4, size -= 4;
    }
    chosen.Format.EraOffsetTable[0] = offset;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TConversionContext context{chosen.Format, chosen.Traits, [year] { return year; }};

  TDateTime tried = 0;
  const bool ok = TryTextToDateTime(text, tried, context);
  TDateTime byLength = 0;
  if (ReadByTheLength(text, byLength, context) != ok || (ok && !(byLength == tried))) {
    Fail("the entry points read differently from the readers", text);
  }
  try {
    const TDateTime value = TextToDateTime(text, context);
    if (!ok) Fail("TextToDateTime accepted what TryTextToDateTime rejected", text);
    if (!(value == tried)) Fail("two values for one text", text);
    if (!IsWholeMilliseconds(value)) Fail("not a whole millisecond in the calendar", text);
  } catch (const EConvertError& e) {
    if (ok) Fail("TextToDateTime rejected what TryTextToDateTime accepted", text);
    const std::string want =
        "'" + std::string(text) + "' ne correspond pas \xC3\xA0 une date et une heure correctes";
    if (e.Message() != want) Fail("wrong message", text);
  }
  TDateTime time = 0;
  const bool timeOk = TryTextToTime(text, time, context);
  if (timeOk && !(time >= 0 && time < 1)) Fail("a time outside the day", text);
  TDateTextScanner alone(text);
  double fraction = 0;
  const bool aloneOk = ReadTimePart(alone, context.Format, fraction) && alone.AtEnd();
  if (aloneOk != timeOk || (timeOk && !(fraction == time))) {
    Fail("TryTextToTime reads differently from the time reader", text);
  }
  return 0;
}
