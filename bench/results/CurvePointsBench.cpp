// Reading the curve points stored in a project database with their elements
// and model objects, on one thread, from a freshly connected database: on the
// box of ten-node tetrahedra (smoke: 3 × 3 × 3 cells and 100 points;
// QVX_BENCH_FULL=1: 55 × 55 × 55 cells, 998,250 elements, and 10,000 points,
// half nodes, half stress points, spread over the elements).
// - BM_ReadCurvePoints: goal under 0.1 s for the full size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "results/NDMCurvePoints.h"
#include "tests/support/CanonicalDatabases.h"

namespace curve_points_bench {

using namespace qvx;
using namespace qvx::TProjectDB;

bool IsFull() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

struct TPointsBox {
  test::ScopedTempFolder Folder;
  std::string File = Folder.Path("box.db");
  std::int32_t Points = IsFull() ? 10000 : 100;

  TPointsBox() {
    const test::canonical::TBoxSize size =
        IsFull() ? test::canonical::TBoxSize{55, 55, 55} : test::canonical::TBoxSize{3, 3, 3};
    const test::TWrittenProject project = test::WriteBoxProject(File, size);
    TSQLiteApi api;
    if (api.OpenDatabase(File, false) != 0) throw std::runtime_error("cannot open " + File);
    api.BeginTransaction();
    const std::uint64_t elements = size.ElementCount();
    for (std::int32_t p = 0; p < Points; ++p) {
      const bool nodal = p % 2 == 0;
      const std::uint64_t element = static_cast<std::uint64_t>(p) * 7919 % elements;
      api.CreateCurvePoint("P" + std::to_string(p) + " [" + std::to_string(p) + "]", nodal ? p % 10 : p % 4, element,
                           ToDatabaseId(nodal ? appPartialNodal : appPartialIntegrationPoint), project.SoilEntities[0],
                           ToDatabaseId(crVistar));
    }
    api.EndTransaction();
  }
};

const TPointsBox& Box() {
  static const TPointsBox box;
  return box;
}

void BM_ReadCurvePoints(benchmark::State& AState) {
  const TPointsBox& box = Box();
  std::size_t read = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    auto facade = std::make_unique<TProjectDBFacade>();
    if (facade->Connect(box.File, true) != TDBFacade::dbsConnected) throw std::runtime_error("cannot connect");
    facade->GetProject();
    TNDMCurvePointList points;
    AState.ResumeTiming();
    TNDMCurvePointReader(*facade, TCurvePointCalcOrigin::cpcoPostCalc)
        .ReadCurvePoints(true, points, TReadCurvePointsStrategy::rcpsOnlyLegacyCompatibleCurvePoints);
    read = points.size();
    AState.PauseTiming();
    points.clear();
    facade.reset();
    AState.ResumeTiming();
  }
  if (read != static_cast<std::size_t>(box.Points)) AState.SkipWithError("not every curve point was read");
  AState.counters["points"] = static_cast<double>(read);
}
// Goal of BM_ReadCurvePoints: 10^4 curve points under 0.1 s on one thread.
// Five reads a run: each comes after an untimed connection to the project database (a few times the read's
// time), so runs fitted to half a second of reads spent most of theirs connecting.
BENCHMARK(BM_ReadCurvePoints)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace curve_points_bench
