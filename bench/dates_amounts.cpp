// The formatting and reading that reports and dialogs do for every line: dates and amounts
// to text and back, and check words.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/amounts.h"
#include "foundation/date_text.h"
#include "foundation/dates.h"
#include "foundation/number_words.h"

namespace {

// Times date and amount conversions, one call per iteration, with each result handed to
// DoNotOptimize so that the compiler must keep the call. The date and amount writers get a
// changing value, while the readers and the words conversion repeat one fixed input. The date
// benchmarks share the settings below.
constexpr zan::DateSettings kSettings{'/', zan::DateOrder::kMonthDayYear};

void BM_ShortDateText(benchmark::State& state) {
  // Day numbers run from 29000 to 68999 and start again: n = 39999 gives 68999, n = 40000 gives
  // 29000.
  int32_t n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        zan::ShortDateText(zan::DateOfDayNumber(n++ % 40000 + 29000), kSettings));
}
BENCHMARK(BM_ShortDateText);

void BM_LongDateText(benchmark::State& state) {
  int32_t n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        zan::LongDateText(zan::DateOfDayNumber(n++ % 40000 + 29000), kSettings));
}
BENCHMARK(BM_LongDateText);

void BM_ReadShortDate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zan::ReadShortDate("12/31/89", kSettings));
}
BENCHMARK(BM_ReadShortDate);

void BM_AmountText(benchmark::State& state) {
  double amount = -1234567.891;
  std::string line;
  for (auto _ : state) {
    line.clear();
    zan::AmountText(line, amount, 15, zan::AmountStyle::kSigned);
    benchmark::DoNotOptimize(line);
    // The step changes the digits on each pass: -1234567.891, then -1234567.521.
    amount += 0.37;
  }
}
BENCHMARK(BM_AmountText);

void BM_ReadAmount(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zan::ReadAmount("-1,234,567.89"));
}
BENCHMARK(BM_ReadAmount);

void BM_AmountInWords(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zan::AmountInWords(1234567.89));
}
BENCHMARK(BM_AmountInWords);

}  // namespace

BENCHMARK_MAIN();
