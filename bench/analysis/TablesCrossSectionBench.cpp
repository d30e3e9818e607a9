// The tables of cross sections and of structural forces in volumes:
//   BM_CrossSectionTable      a vertical cut through the 50 x 50 x 67 box of the model-table fixtures
//                             (1,005,000 tet10): the table of the cut filled for |u| (cut, evaluated,
//                             tabulated), then the cut points evaluated for |u| and seven more values;
//   BM_StructuralForcesTable  a centre line of 50 segments up a pile of 2 x 2 cells in the middle of the
//                             26 x 26 x 25 box, its five force types gathered and tabulated.
// Smoke runs use small boxes; the goal sizes join with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "features/analysis/AnalysisInit.h"
#include "features/sections/MeshCrossSection.h"
#include "features/tables/TableDataCrossSection.h"
#include "features/tables/TableDataStructuralForces.h"
#include "features/tables/base/TableManager.h"
#include "tests/support/ModelTableFixtures.h"
#include "tests/support/PileCenterLines.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ScopedLoopThreads.h"

namespace qvx {
namespace tables_cross_section_bench {

using C = TContourType;

// The kinds of cross sections the tables and segments make, once.
void InitializeOnce() {
  static const bool done = [] {
    initializeAnalysis();
    return true;
  }();
  (void)done;
}

const TReportInformation& TotalDisplacementImage() {
  static TReportInformation* item = [] {
    auto made = test::MakeSoilTableItem(962, "Total displacements", {C::ctUtot}, TNSPMPType::nspmpNode);
    made->FOutputType = TReportOutputType::otImage;
    return made.release();
  }();
  return *item;
}

test::TBoxSize CutBoxSize(std::int64_t AElements) {
  return AElements == 1005000 ? test::TBoxSize{50, 50, 67} : test::TBoxSize{6, 6, 6};
}

// The box of the model-table fixtures, its result positions the nodes' own.
test::FakeVisualizationProject& CutBox(std::int64_t AElements) {
  test::FakeVisualizationProject& box = test::ModelTableBox(CutBoxSize(AElements));
  if (auto* results = dynamic_cast<test::TModelTableResultData*>(box.GetDataModel()->ResultData())) {
    const auto field = results->NodeValue;
    results->NodeValue = [field](C AType, const TSoilElem* AElement, const TNode& ANode) {
      if (AType == C::ctX) return ANode.Coord().X;
      if (AType == C::ctY) return ANode.Coord().Y;
      if (AType == C::ctZ) return ANode.Coord().Z;
      return field(AType, AElement, ANode);
    };
  }
  return box;
}

void BM_CrossSectionTable(benchmark::State& AState) {
  InitializeOnce();
  const test::ScopedLoopThreads threads(8);
  test::FakeVisualizationProject& box = CutBox(AState.range(0));
  const test::TBoxSize size = CutBoxSize(AState.range(0));
  // Across the box, between node layers.
  const double x = size.NX / 2 + 0.25;
  const TCrossSectionPoints points =
      TCrossSectionPoints::CreateVerticalCSPoints({x, -1, 0}, {x, size.NY + 1.0, 0}, true);
  TTableManager table(nullptr);
  TTableDataCrossSection data(&box, TotalDisplacementImage(), 0, -1, points);
  const std::vector<C> eight{C::ctUtot, C::ctUx, C::ctUy, C::ctUz, C::ctSigxxE, C::ctSigyyE, C::ctSigzzE, C::ctPActive};
  for (auto _ : AState) {
    data.Initialize(&table, nullptr);
    data.CrossSectionData().InvalidateEvaluation();
    data.CrossSectionData().CalculateValuesForCrossSectionSoilElemList(eight, false, -1);
    benchmark::DoNotOptimize(table.RowCount());
  }
  AState.counters["rows"] = table.RowCount();
  AState.counters["polygons"] = data.CrossSectionData().CrossSectionSoilElemList().Count();
}
// Goal of BM_CrossSectionTable: the vertical cut through the 50 x 50 x 67 box (1,005,000 tet10) evaluated for |u|
//   and seven more values and tabulated in at most 0.6 s on 8 cores.
BENCHMARK(BM_CrossSectionTable)
    ->Arg(216)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1005000}}); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StructuralForcesTable(benchmark::State& AState) {
  InitializeOnce();
  const test::ScopedLoopThreads threads(8);
  const bool full = AState.range(0) == 50;
  const test::TBoxSize size = full ? test::TBoxSize{26, 26, 25} : test::TBoxSize{4, 4, 4};
  test::TPileBox box(size, size.NX / 2 - 1, 2);
  test::TPileCenterLines lines;
  const double x = size.NX / 2 - 0.1, y = size.NY / 2 + 0.15;
  lines.Add(lines.Straight(box.Project, box.Filter, {x, y, 0}, {x, y, static_cast<double>(size.NZ)},
                           static_cast<int>(AState.range(0))));
  TTableManager table(nullptr);
  TTableDataStructuralForces3D data(&box.Project, nullptr, &lines.Lines());
  for (auto _ : AState) {
    // A new step: every force computed again.
    AState.PauseTiming();
    data.CenterLines().WalkSegments([](TStructuralForcesSegment& ASegment) {
      ASegment.Invalidate(TStructuralForcesSegmentInvalidationType::sfsitIntersect);
    });
    AState.ResumeTiming();
    data.Initialize(&table, nullptr);
    benchmark::DoNotOptimize(table.RowCount());
  }
  AState.counters["rows"] = table.RowCount();
  AState.counters["polygons"] = data.CrossSectionSoilElems().Count();
}
// Goal of BM_StructuralForcesTable: the centre line of 50 segments up the pile of the 26 x 26 x 25 box, cut and its
//   five force types gathered and tabulated, in at most 1.0 s on 8 cores.
BENCHMARK(BM_StructuralForcesTable)
    ->Arg(4)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{50}}); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace tables_cross_section_bench
}  // namespace qvx
