// Number texts at volume: 10^6 doubles to text (FloatToStr) and back
// (StrToFloat), plus a mixed Format call.
#include "runtime/Format.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace format_bench {

using namespace qvx;

constexpr std::size_t ValueCount = 1000000;

// Values of every sign and of magnitudes from 1e-30 to 1e30, plus round
// numbers and short decimals as files hold them.
const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<double> v(ValueCount);
    for (std::size_t i = 0; i < v.size(); ++i) {
      switch (i % 4) {
        case 0: v[i] = mantissa(random) * std::pow(10.0, exponent(random)); break;
        case 1: v[i] = std::round(mantissa(random) * 1e6); break;
        case 2: v[i] = std::round(mantissa(random) * 1e5) / 1000; break;
        default: v[i] = mantissa(random); break;
      }
    }
    return v;
  }();
  return values;
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    t.reserve(ValueCount);
    for (const double v : Values()) t.push_back(FloatToStr(v, TFormatSettings{}));
    return t;
  }();
  return texts;
}

void BM_FloatToStr(benchmark::State& state) {
  const auto& values = Values();
  const TFormatSettings settings;
  for (auto _ : state) {
    std::size_t length = 0;
    for (const double v : values) length += FloatToStr(v, settings).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
// Goal of BM_FloatToStr: no goal.
BENCHMARK(BM_FloatToStr)->Unit(benchmark::kMillisecond);

void BM_FloatToStrFull(benchmark::State& state) {
  const auto& values = Values();
  const TFormatSettings settings;
  for (auto _ : state) {
    std::size_t length = 0;
    for (const double v : values) length += FloatToStrF(v, ffGeneral, 17, 0, settings).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
// Goal of BM_FloatToStrFull: no goal.
BENCHMARK(BM_FloatToStrFull)->Unit(benchmark::kMillisecond);

void BM_StrToFloat(benchmark::State& state) {
  const auto& texts = Texts();
  const TFormatSettings settings;
  for (auto _ : state) {
    double sum = 0;
    for (const auto& t : texts) sum += StrToFloat(t, settings);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}
// Goal of BM_StrToFloat: no goal.
BENCHMARK(BM_StrToFloat)->Unit(benchmark::kMillisecond);

void BM_FormatMixed(benchmark::State& state) {
  const auto& values = Values();
  const TFormatSettings settings;
  std::size_t i = 0;
  for (auto _ : state) {
    const double v = values[i++ % values.size()];
    benchmark::DoNotOptimize(Format("%d: %s = %.3f (%g)", {static_cast<int>(i), "value", v, v}, settings));
  }
  state.SetItemsProcessed(state.iterations());
}
// Goal of BM_FormatMixed: no goal.
BENCHMARK(BM_FormatMixed);

}  // namespace format_bench
