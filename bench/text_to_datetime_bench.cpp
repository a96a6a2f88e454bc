// Time per date and time text: TextToDateTime (the process-wide settings and
// the real local clock, as a datagram is converted) beside glibc's strptime +
// timegm, QDateTime::fromString with a matching format, and a hand-written
// scanner of exactly dd/MM/yyyy HH:mm:ss as the least work possible. A ratio
// table follows the usual output; on a busy machine, run with
// --benchmark_repetitions=5 so that it compares the fastest repetitions.
//
// Instruction counts: `--instructions=<way>:<text>:<count>` converts one text
// <count> times and exits (way: chronaval, strptime, qt, fixed; text: the index
// in kTexts). Under `valgrind --tool=callgrind`, the difference between
// <count> = 100000 and <count> = 0, divided by 100000, is the count per text.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "clock/RegionalFormat.h"
#include "clock/TextToDateTime.h"

namespace {

struct BenchText {
  const char* Id;
  const char* Text;
  bool UsSettings;
  const char* StrptimeFormat;  // the milliseconds after a comma are read by hand
  const char* QtFormat;
};

constexpr BenchText kTexts[] = {
    {"fr_datetime", "25/12/2004 10:30:15", false, "%d/%m/%Y %H:%M:%S", "dd/MM/yyyy HH:mm:ss"},
    {"fr_millis", "25/12/2004 10:30:15,500", false, "%d/%m/%Y %H:%M:%S", "dd/MM/yyyy HH:mm:ss,zzz"},
    {"fr_short_year", "25/12/04 10:30", false, "%d/%m/%y %H:%M", "dd/MM/yy HH:mm"},
    {"fr_time", "10:30:15", false, "%H:%M:%S", "HH:mm:ss"},
    {"us_pm", "12/25/2004 10:30:15 PM", true, "%m/%d/%Y %I:%M:%S %p", "M/d/yyyy h:mm:ss AP"},
};
constexpr int kFixedText = 0;  // the one text the fixed scanner reads

void UseSettings(bool us) {
  TRegionalFormat format;
  if (us) {
    format.ShortDatePattern = "M/d/yy";
    format.DateSep = '/';
    format.TimeSep = ':';
    format.DecimalSep = '.';
    format.AmDesignator = "AM";
    format.PmDesignator = "PM";
  } else {
    format.ShortDatePattern = "dd/MM/yyyy";
    format.DateSep = '/';
    format.TimeSep = ':';
    format.DecimalSep = ',';
    format.AmDesignator = "";
    format.PmDesignator = "";
  }
  RegionalFormat = format;
  LocaleTraits = TLocaleTraits{};
}

double Chronaval(const BenchText& t) {
  return TextToDateTime(t.Text);
}

double Strptime(const BenchText& t) {
  std::tm tm{};
  tm.tm_year = -1;  // 30 December 1899 for a time alone
  tm.tm_mon = 11;
  tm.tm_mday = 30;
  const char* rest = strptime(t.Text, t.StrptimeFormat, &tm);
  if (rest == nullptr) return NAN;
  int ms = 0;
  if (*rest == ',') {
    for (++rest; *rest >= '0' && *rest <= '9'; ++rest) ms = ms * 10 + (*rest - '0');
  }
  const std::time_t seconds = timegm(&tm);
  return seconds / 86400.0 + 25569.0 + ms / 86'400'000.0;
}

double Qt(const BenchText& t) {
  const QDateTime dt =
      QDateTime::fromString(QString::fromUtf8(t.Text), QString::fromLatin1(t.QtFormat));
  if (!dt.isValid()) return NAN;
  return static_cast<double>(dt.date().toJulianDay() - 2'415'019) +
         dt.time().msecsSinceStartOfDay() / 86'400'000.0;
}

// Exactly dd/MM/yyyy HH:mm:ss, checked as strictly as the conversion would.
double Fixed(const BenchText& t) {
  const std::string_view s = t.Text;
  if (s.size() != 19 || s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' ||
      s[16] != ':') {
    return NAN;
  }
  unsigned f[7];
  static constexpr int kAt[7] = {0, 3, 6, 8, 11, 14, 17};
  for (int i = 0; i < 7; ++i) {
    const unsigned a = static_cast<unsigned char>(s[kAt[i]]) - '0';
    const unsigned b = static_cast<unsigned char>(s[kAt[i] + 1]) - '0';
    if (a > 9 || b > 9) return NAN;
    f[i] = a * 10 + b;
  }
  const unsigned day = f[0], month = f[1], year = f[2] * 100 + f[3];
  static constexpr unsigned kLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  if (year < 1 || month < 1 || month > 12 || day < 1 ||
      day > kLength[month] + (month == 2 && leap) || f[4] > 23 || f[5] > 59 || f[6] > 59) {
    return NAN;
  }
  // Days from the civil date, on years that start in March.
  const int y = static_cast<int>(year) - (month <= 2);
  const int era = y / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int days = era * 146097 + static_cast<int>(doe) - 693'594 - 306 + 1;
  const double time = (f[4] * 3'600'000 + f[5] * 60'000 + f[6] * 1'000) / 86'400'000.0;
  return days >= 0 ? days + time : days - time;
}

using Way = double (*)(const BenchText&);
struct NamedWay {
  const char* Name;
  Way Convert;
};
constexpr NamedWay kWays[] = {
    {"chronaval", Chronaval}, {"strptime", Strptime}, {"qt", Qt}, {"fixed", Fixed}};

// Text by text, so that the ways compared on one text run close together in
// time on a machine whose load changes.
void Register() {
  for (int i = 0; i < static_cast<int>(std::size(kTexts)); ++i) {
    for (const NamedWay& way : kWays) {
      if (way.Convert == Fixed && i != kFixedText) continue;
      const std::string name = std::string(way.Name) + "/" + kTexts[i].Id;
      benchmark::RegisterBenchmark(name.c_str(),
                                   [way, i](benchmark::State& state) {
                                     const BenchText& text = kTexts[i];
                                     UseSettings(text.UsSettings);
                                     for (auto _ : state) {
                                       benchmark::DoNotOptimize(way.Convert(text));
                                     }
                                   })
          // With repetitions, the fastest one is the least disturbed by
          // whatever else the machine runs.
          ->ComputeStatistics("min", [](const std::vector<double>& v) {
            return *std::min_element(v.begin(), v.end());
          });
    }
  }
}

// The usual console output, keeping each benchmark's CPU time for the table:
// the fastest repetition when there are several.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
        ns_[name] = run.GetAdjustedCPUTime();
        aggregated_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !aggregated_[name]) {
        ns_[name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\n%-14s %11s %11s %11s %11s %12s %10s %12s\n", "text", "chronaval", "strptime",
                "qt", "fixed", "strptime/us", "qt/us", "us/fixed");
    for (int i = 0; i < static_cast<int>(std::size(kTexts)); ++i) {
      const double us = Find("chronaval", i), sp = Find("strptime", i), qt = Find("qt", i),
                   fixed = Find("fixed", i);
      std::printf("%-14s %8.1f ns %8.1f ns %8.1f ns ", kTexts[i].Id, us, sp, qt);
      if (fixed > 0) {
        std::printf("%8.1f ns %11.2fx %9.2fx %11.2fx\n", fixed, sp / us, qt / us, us / fixed);
      } else {
        std::printf("%11s %11.2fx %9.2fx %12s\n", "-", sp / us, qt / us, "-");
      }
    }
  }

 private:
  double Find(const char* way, int text) const {
    const auto it = ns_.find(std::string(way) + "/" + kTexts[text].Id);
    return it == ns_.end() ? NAN : it->second;
  }

  std::map<std::string, double> ns_;
  std::map<std::string, bool> aggregated_;
};

// Every way must read the texts it is given as the conversion does, or the
// comparison means nothing.
bool WaysAgree() {
  bool agree = true;
  for (const BenchText& text : kTexts) {
    UseSettings(text.UsSettings);
    const double want = Chronaval(text);
    const double others[] = {Strptime(text), &text == &kTexts[kFixedText] ? Fixed(text) : want};
    for (const double other : others) {
      if (!(std::fabs(other - want) < 1e-9)) {
        std::fprintf(stderr, "%s: %.12f against %.12f\n", text.Id, other, want);
        agree = false;
      }
    }
  }
  return agree;
}

// --instructions=<way>:<text>:<count>
int CountInstructions(const char* request) {
  char wayName[16] = {};
  int text = 0;
  long count = 0;
  if (std::sscanf(request, "%15[a-z]:%d:%ld", wayName, &text, &count) != 3 || text < 0 ||
      text >= static_cast<int>(std::size(kTexts))) {
    std::fprintf(stderr, "bad --instructions request: %s\n", request);
    return 2;
  }
  for (const NamedWay& way : kWays) {
    if (std::strcmp(way.Name, wayName) != 0) continue;
    UseSettings(kTexts[text].UsSettings);
    double sum = 0;
    for (long i = 0; i < count; ++i) sum += way.Convert(kTexts[text]);
    std::printf("%s %s x%ld: %f\n", way.Name, kTexts[text].Id, count, sum);
    return 0;
  }
  std::fprintf(stderr, "no way named %s\n", wayName);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kInstructions = "--instructions=";
  if (argc == 2 && std::string_view(argv[1]).substr(0, kInstructions.size()) == kInstructions) {
    return CountInstructions(argv[1] + kInstructions.size());
  }
  if (!WaysAgree()) return 1;
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
