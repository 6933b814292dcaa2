// The date engine's hot paths: reading typed or GEDCOM dates, writing them in the output formats,
// writing family-file date strings, and the day-number round trip over the whole date range.
// Each runs over generated inputs of several sizes, so that the growth of cost is visible.

#include "dates/DateFormatter.h"
#include "dates/DateParser.h"
#include "dates/OlbranDate.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include <string>
#include <vector>

namespace {

using namespace sylvoran;

// Dates spread over the whole range, with every qualifier and some unknown days and months,
// written in the GEDCOM style.
std::vector<std::string> MakeDateTexts(int64_t count) {
  std::vector<std::string> texts;
  texts.reserve(size_t(count));
  const DayNumberRange range = ValidDayNumberRange();
  const int64_t span = int64_t(range.Max) - range.Min - 10;
  for (int64_t i = 0; i < count; ++i) {
    const auto n = int32_t(range.Min + 5 + (i * 7919) % span);
    const CivilDate date = DecodeDayNumber(n, kEnglishCalendarChange);
    TDateRec rec;
    rec.DayNumber = DayNumber({i % 7 == 0 ? 1 : date.Day, date.Month, date.Year, date.IsAD},
                              kEnglishCalendarChange);
    rec.Qualifier = uint8_t(i % 5);
    if (rec.Qualifier == QualifierAfter)
      ++rec.DayNumber;
    else if (rec.Qualifier == QualifierBefore)
      --rec.DayNumber;
    rec.DayUnknown = i % 7 == 0;
    rec.MonthUnknown = false;
    rec.YearUnknown = false;
    texts.push_back(
        FormatDate(rec, 60, GedcomDateWords(), kGedcomDateStyle, kEnglishCalendarChange));
  }
  return texts;
}

std::vector<TDateRec> MakeRecords(const std::vector<std::string>& texts) {
  std::vector<TDateRec> records(texts.size());
  for (size_t i = 0; i < texts.size(); ++i)
    ParseDateText(records[i], texts[i], GedcomDateWords(), false, kGedcomDateStyle,
                  kEnglishCalendarChange);
  return records;
}

void BM_ParseDates(benchmark::State& state) {
  const std::vector<std::string> texts = MakeDateTexts(state.range(0));
  TDateRec rec;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      const DateError error = ParseDateText(rec, text, GedcomDateWords(), false, kGedcomDateStyle,
                                            kEnglishCalendarChange);
      benchmark::DoNotOptimize(error);
      benchmark::DoNotOptimize(rec.DayNumber);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseDates)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FormatDates(benchmark::State& state) {
  const std::vector<TDateRec> records = MakeRecords(MakeDateTexts(state.range(0)));
  // Every format in turn, with the weekday formats among them.
  int format = 0;
  for (auto _ : state) {
    for (const TDateRec& rec : records) {
      std::string text =
          FormatDate(rec, 60, EnglishDateWords(), {format, U' ', false}, kEnglishCalendarChange);
      benchmark::DoNotOptimize(text);
      format = format == 12 ? 0 : format + 1;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatDates)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_OlbranDates(benchmark::State& state) {
  std::vector<std::string> stored;
  const char codes[] = "1234568?abghMF|<";
  for (int64_t i = 0; i < state.range(0); ++i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c0%02d%02d%04d%02d%02d%04d", codes[i % 16], int(i % 29),
                  int(i % 13), int(1000 + i % 1000), int(i % 3), int(i % 5), int(i % 2 ? 1900 : 0));
    stored.emplace_back(buf);
  }
  const DateSettings settings;
  for (auto _ : state) {
    for (const std::string& s : stored) {
      std::string text = OlbranDateToText(s, settings);
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OlbranDates)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// decode(encode(d)) for every day from 1 Jan 9999 BC to 31 Dec 9999 AD.
void BM_EveryDayRoundTrip(benchmark::State& state) {
  const DayNumberRange range = ValidDayNumberRange();
  for (auto _ : state) {
    int64_t mismatches = 0;
    for (int32_t n = DayNumber({1, 1, 9999, false}, kEnglishCalendarChange);
         n <= DayNumber({31, 12, 9999, true}, kEnglishCalendarChange); ++n)
      mismatches +=
          DayNumber(DecodeDayNumber(n, kEnglishCalendarChange), kEnglishCalendarChange) != n;
    benchmark::DoNotOptimize(mismatches);
    if (mismatches != 0)
      state.SkipWithError("a day number did not round-trip");
  }
  state.SetItemsProcessed(state.iterations() * (int64_t(range.Max) - range.Min));
}
BENCHMARK(BM_EveryDayRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
