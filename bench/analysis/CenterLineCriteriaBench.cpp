// The soil elements of a structure as a criteria object picks them: a pile of
// 4 × 4 cells down the middle of the box (6,432 elements in the 50 × 50 × 67
// box of 1,005,000), chosen by material and cluster; and the region a centre
// line runs through. Smoke runs use a box of 8 × 8 × 5 cells; the goal size
// joins with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchSizes.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/sections/CenterLine.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/PileFixtures.h"

namespace qvx {
namespace center_line_criteria_bench {

using namespace qvx::test;
using R = TQvxPointRec;

struct TCriteriaBox {
  TBoxSize Size;
  TPileBox Box;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TCenterLineCriteriaObject> Criteria;

  explicit TCriteriaBox(TBoxSize ASize) : Size(ASize), Box(ASize, ASize.NX / 2 - 2, 4) {
    Criteria = TCenterLineCriteriaObject::CreateWith(&Manager, &Box.Model());
    Criteria->MaterialsXNames().push_back("Pile");
    Criteria->ClustersIDs().push_back(TPileBox::PileCluster);
  }
};

TCriteriaBox& CriteriaBox() {
  static TCriteriaBox box(bench::SmokeOr(TBoxSize{8, 8, 5}, TBoxSize{50, 50, 67}));
  return box;
}

// Goal of BM_CriteriaResultElements: the materials and cluster composite over the 1,005,000 elements of the
//     50 x 50 x 67 box, then the connected regions of the 6,432-element pile, in at most 0.15 s on one thread.
void BM_CriteriaResultElements(benchmark::State& state) {
  TCriteriaBox& box = CriteriaBox();
  for (auto _ : state) {
    box.Criteria->UpdateCriteriaResultElements();
    benchmark::DoNotOptimize(box.Criteria->GetConnectedRegions().size());
  }
  state.counters["elements"] = box.Box.Model().SoilElementList().Count();
  state.counters["pile_elements"] = box.Criteria->GetResultElements().Count();
}
BENCHMARK(BM_CriteriaResultElements)->Unit(benchmark::kMillisecond);

// Goal of BM_RegionOfCentreLine: the region of a centre line of 128 points, the last in the pile, in at most 1 ms.
void BM_RegionOfCentreLine(benchmark::State& state) {
  TCriteriaBox& box = CriteriaBox();
  box.Criteria->UpdateCriteriaResultElements();
  // 127 points in the soil beside the pile, then one inside it.
  TQvxPointRecList points;
  const double middle = box.Size.NX / 2.0;
  for (int i = 0; i < 127; ++i) points.Add({middle + 3.5, middle, (i + 0.5) * box.Size.NZ / 127.0});
  points.Add({middle, middle, box.Size.NZ / 2.0 + 0.01});
  auto line = TCenterLine::CreateWith(&box.Manager, TCenterLineType::cltManual, points, {});
  // The spatial search of the model is built on its first use, once per model.
  box.Criteria->GetRegionIntersectsWithCenterLine(*line);
  for (auto _ : state) benchmark::DoNotOptimize(box.Criteria->GetRegionIntersectsWithCenterLine(*line));
  if (!box.Criteria->GetRegionIntersectsWithCenterLine(*line)) state.SkipWithError("the line misses the pile");
  state.counters["points"] = points.Count();
}
BENCHMARK(BM_RegionOfCentreLine)->Unit(benchmark::kMicrosecond);

}  // namespace center_line_criteria_bench
}  // namespace qvx
