// The spectra of curves: the forward transform at a power-of-two and at a prime
// length, the power spectrum of a long record, and response spectra over 100
// and 1,000 periods. The goal sizes join smoke runs only with QVX_BENCH_FULL=1;
// smoke runs use small ones.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "features/curves/Fft.h"
#include "features/curves/FourierSpectra.h"
#include "features/curves/ResponseSpectra.h"
#include "tests/support/ScopedLoopThreads.h"

namespace qvx {
namespace spectra_bench {

bool FullRun() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

void Sizes(benchmark::internal::Benchmark* ABenchmark, std::int64_t ASmoke, std::int64_t AFull) {
  ABenchmark->Arg(ASmoke);
  if (FullRun()) ABenchmark->Arg(AFull);
}

std::vector<double> Noise(std::size_t ACount) {
  std::mt19937 random(11);
  std::normal_distribution<double> value;
  std::vector<double> values(ACount);
  for (double& x : values) x = value(random);
  return values;
}

TArrayComplex ComplexNoise(std::size_t ACount) {
  const std::vector<double> values = Noise(2 * ACount);
  TArrayComplex data(ACount);
  for (std::size_t k = 0; k < ACount; ++k) data[k] = TComplex(values[2 * k], values[2 * k + 1]);
  return data;
}

void RunFft(benchmark::State& AState) {
  const TArrayComplex data = ComplexNoise(static_cast<std::size_t>(AState.range(0)));
  for (auto _ : AState) {
    const TArrayComplex spectrum = FFT(data);
    benchmark::DoNotOptimize(spectrum.data());
  }
  AState.SetItemsProcessed(AState.iterations() * AState.range(0));
}

// Goal: BM_FFT/1048576 (2^20 complex samples) <= 0.1 s.
void BM_FFT(benchmark::State& AState) { RunFft(AState); }
// Goal of BM_FFT: 2^20 complex samples in at most 0.1 s.
BENCHMARK(BM_FFT)->Apply([](auto* b) { Sizes(b, 1024, 1 << 20); }) -> Unit(benchmark::kMillisecond);

// Goal: BM_FFTPrime/10007 (a prime length) <= 0.01 s.
void BM_FFTPrime(benchmark::State& AState) { RunFft(AState); }
// Goal of BM_FFTPrime: 10,007 samples in at most 0.01 s.
BENCHMARK(BM_FFTPrime)->Apply([](auto* b) { Sizes(b, 1009, 10007); }) -> Unit(benchmark::kMillisecond);

// Goal: BM_PowerSpectrum/1000000 (10^6 samples) <= 0.2 s.
void BM_PowerSpectrum(benchmark::State& AState) {
  const std::vector<double> values = Noise(static_cast<std::size_t>(AState.range(0)));
  double step = 0.0;
  std::vector<double> spectrum;
  for (auto _ : AState) {
    CalcPowerSpectrum(values, 0.01, step, spectrum);
    benchmark::DoNotOptimize(spectrum.data());
  }
  AState.SetItemsProcessed(AState.iterations() * AState.range(0));
}
// Goal of BM_PowerSpectrum: 10^6 samples in at most 0.2 s.
BENCHMARK(BM_PowerSpectrum)->Apply([](auto* b) { Sizes(b, 1000, 1000000); }) -> Unit(benchmark::kMillisecond);

// A record of the given samples at Δt = 0.01 s, its PSA (ζ = 5 %) up to the
// given largest period with the default settings (h = 0.001 s, ΔT = 0.01 s).
// The periods run on the task controller's threads: real time is what counts.
void RunResponseSpectrum(benchmark::State& AState, double AMaxPeriod) {
  const auto count = static_cast<std::size_t>(AState.range(0));
  std::vector<double> times(count);
  std::vector<double> accelerations = Noise(count);
  for (std::size_t i = 0; i < count; ++i) times[i] = 0.01 * static_cast<double>(i);
  SetPSAOptions(TPSAOptions());
  std::vector<double> periods;
  std::vector<double> psa;
  for (auto _ : AState) {
    CalcPSA(times, accelerations, periods, psa, 0.05, AMaxPeriod);
    benchmark::DoNotOptimize(psa.data());
  }
  if (psa.empty()) AState.SkipWithError("no spectrum");
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(psa.size()));
}

// Goal: BM_ResponseSpectrum/10000 (10^4 samples at Δt = 0.01 s, 100 periods, h = 0.001 s) <= 0.1 s.
void BM_ResponseSpectrum(benchmark::State& AState) { RunResponseSpectrum(AState, 1.0); }
// Goal of BM_ResponseSpectrum: 10^4 samples, 100 periods in at most 0.1 s.
BENCHMARK(BM_ResponseSpectrum)->Apply([](auto* b) {
  Sizes(b, 100, 10000);
}) -> Unit(benchmark::kMillisecond) -> UseRealTime();

// Goal: BM_ResponseSpectrum1000/10000 (the same record, 1,000 periods on 8 cores) <= 0.2 s.
void BM_ResponseSpectrum1000(benchmark::State& AState) {
  test::ScopedLoopThreads threads(8);
  RunResponseSpectrum(AState, 10.0);
}
// Goal of BM_ResponseSpectrum1000: 10^4 samples, 1,000 periods on 8 cores in at most 0.2 s.
BENCHMARK(BM_ResponseSpectrum1000)->Apply([](auto* b) {
  Sizes(b, 100, 10000);
}) -> Unit(benchmark::kMillisecond) -> UseRealTime();

}  // namespace spectra_bench
}  // namespace qvx
