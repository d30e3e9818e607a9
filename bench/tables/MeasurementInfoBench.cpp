// The geometry of distance measurements: 10^6 measurements (smoke: 10^4), each
// with every derived quantity the information tree shows.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/BenchSizes.h"
#include "features/tables/DistanceMeasurementsInfoBuilder.h"

namespace qvx {
namespace measurement_info_bench {

void BM_MeasurementInfo(benchmark::State& AState) {
  const std::int64_t count = AState.range(0);
  for (auto _ : AState) {
    double sum = 0;
    for (std::int64_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i % 1000) * 1e-3;
      // The inputs repeat after 3000 measurements, as 1000 and 3 share no factor. For i = 500, t
      // is 0.5 and i % 3 is 2, so p1 is {1.5, 0.25, -0.5} and the last point below {1.49, 0.25,
      // -0.48}.
      const TQvxPointRec p1{1 + t, 0.5 * t, i % 3 == 0 ? 5.0 : -t};
      const TMeasurementInfo info({0, 0, 0}, p1, {0, 0, 0.01 * t}, {p1.X - 0.01, p1.Y, p1.Z + 0.02},
                                  {TMeasurementInfoOption::mioIs3D});
      sum += info.Elongation() + info.DeformationPerp() + info.RotationDeg() + info.Tilt() +
             info.OriginalMeasurement().OrientationDeg() + info.DeformedMeasurement().OrientationDeg();
    }
    // Without a use of the sum the compiler could drop the calculations being timed.
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace measurement_info_bench

using namespace measurement_info_bench;
using bench::SmokeOr;

// The size is chosen while the program's globals are initialized, so QVX_BENCH_FULL must be set
// before it starts.
BENCHMARK(BM_MeasurementInfo)->Arg(SmokeOr<std::int64_t>(10000, 1000000))->Unit(benchmark::kMillisecond);

}  // namespace qvx
