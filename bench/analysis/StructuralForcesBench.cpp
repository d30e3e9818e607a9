// Structural forces of volume piles: the single-segment axis of a curved
// centre line, and the evaluation of a pile's secondary cross sections.
//
// BM_EvaluatePileSection cuts, once, 1,000 horizontal planes across a pile of
// 4 × 4 cells in the middle of the box (about 96 cut elements each), then
// times their evaluation: the normal force and the bending moment M2 of each,
// the sections shared out over 8 threads, the values computed again in every
// pass. Smoke runs use a box of 8 × 8 × 5 cells and 100 sections; the goal size
// (the 50 × 50 × 67 box) joins with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "core/QvxTasks.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CylinderFit.h"
#include "features/forces/SampleEvaluatorCenterLine3D.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/analysis/AnalysisInit.h"
#include "features/sections/CenterLine.h"
#include "features/sections/PlaneCrossSections.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ScopedLoopThreads.h"

namespace qvx {
namespace structural_forces_bench {

using namespace qvx::test;
using R = TQvxPointRec;

// Goal of BM_CylinderFit: the axis of 128 points of a curved centre line in at most 0.05 s.
void BM_CylinderFit(benchmark::State& state) {
  // A quarter circle of radius 20 with a slight rise: the points a detected
  // curved line is thinned to.
  std::vector<R> points;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    const double a = std::numbers::pi / 2 * i / (count - 1);
    points.push_back({20 * std::cos(a), 20 * std::sin(a), 0.05 * i});
  }
  for (auto _ : state) benchmark::DoNotOptimize(DetermineBestCylinderFit(points));
  state.counters["points"] = count;
}
BENCHMARK(BM_CylinderFit)->Arg(128)->Unit(benchmark::kMillisecond);

const TLocalAxes PileAxes{{R{0, 0, 1}, R{1, 0, 0}, R{0, 1, 0}}};

// The pile box and its secondary cross sections, made once.
struct TPileSections {
  TBoxSize Size;
  TPileBox Box;
  std::vector<std::unique_ptr<TBaseCrossSection>> Sections;
  std::vector<R> Points;
  double CutElements = 0;

  TPileSections(TBoxSize ASize, int ACount) : Size(ASize), Box(ASize, ASize.NX / 2 - 2, 4) {
    for (int i = 0; i < ACount; ++i) {
      // Between node layers, spread over the pile's height.
      const double z = (i + 0.5) * ASize.NZ / ACount + 1e-3;
      const R p{ASize.NX / 2.0, ASize.NY / 2.0, z};
      auto section =
          std::make_unique<TFreeMeshCrossSection>(&Box.Model(), 0, p, p + PileAxes[1], p + PileAxes[2], &Box.Filter);
      section->BuildCrossSectionList(1e-12);
      CutElements += section->CrossSectionSoilElemList().Count();
      Sections.push_back(std::move(section));
      Points.push_back(p);
    }
    CutElements /= ACount;
  }
};

TPileSections& PileSections() {
  static TPileSections sections(bench::SmokeOr(TBoxSize{8, 8, 5}, TBoxSize{50, 50, 67}), bench::SmokeOr(100, 1000));
  return sections;
}

// Goal of BM_EvaluatePileSection: 1,000 secondary sections of a 4 x 4-cell pile of the 50 x 50 x 67 box (about 96
//     cut elements each), N and M2 of each, on 8 threads, in at most 0.3 s.
void BM_EvaluatePileSection(benchmark::State& state) {
  TPileSections& sections = PileSections();
  const ScopedLoopThreads threads(8);
  TSampleEvaluatorCenterLine3D normal(&sections.Box.Project, false);
  TSampleEvaluatorCenterLine3D moment(&sections.Box.Project, false);
  moment.SetContourType(TContourType::ctLinearStructureM2);
  std::vector<double> values(sections.Sections.size() * 2);
  const auto count = static_cast<int>(sections.Sections.size());
  for (auto _ : state) {
    for (auto& section : sections.Sections) section->InvalidateEvaluation();
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Calculating evaluations",
        [&](int AFrom, int ATo) {
          for (int i = AFrom; i <= ATo; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const TCrossSectionSoilElemPoint sample(nullptr, sections.Points[k]);
            values[2 * k] = normal.Evaluate(sample, PileAxes, *sections.Sections[k]);
            values[2 * k + 1] = moment.Evaluate(sample, PileAxes, *sections.Sections[k]);
          }
        },
        count, 1);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["sections"] = count;
  state.counters["cut_elements"] = sections.CutElements;
}
BENCHMARK(BM_EvaluatePileSection)->Unit(benchmark::kMillisecond)->UseRealTime();

// A vertical centre line down the middle of the 4 x 4-cell pile, its cuts
// kept to the pile by the criteria filter of its material.
struct TPileCentreLine {
  TBoxSize Size;
  TPileBox Box;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TCenterLineCriteriaObject> Criteria;
  QvxPtr<TCenterLine> Line;
  std::unique_ptr<TCriteriaSoilElemFilter> Filter;

  explicit TPileCentreLine(TBoxSize ASize) : Size(ASize), Box(ASize, ASize.NX / 2 - 2, 4) {
    // The kinds of cross sections the segments make.
    initializeAnalysis();
    Criteria = TCenterLineCriteriaObject::CreateWith(&Manager, &Box.Model());
    Criteria->MaterialsXNames().push_back("Pile");
    TQvxPointRecList points;
    // Off the cells' diagonals, so that the line does not run inside element faces.
    points.Add({ASize.NX / 2.0 - 0.1, ASize.NY / 2.0 + 0.05, 0});
    points.Add({ASize.NX / 2.0 - 0.1, ASize.NY / 2.0 + 0.05, static_cast<double>(ASize.NZ)});
    Line = TCenterLine::CreateWith(&Manager, TCenterLineType::cltManual, points, {PileAxes});
    Filter = Criteria->CreateCenterLineFilter(*Line);
  }
  QvxPtr<TStructuralForcesCenterLine> Forces() {
    return TStructuralForcesCenterLine::CreateFrom(&Manager, &Box.Project, *Line, false, Filter.get(), Filter.get());
  }
};

TPileCentreLine& PileCentreLine() {
  static TPileCentreLine line(bench::SmokeOr(TBoxSize{8, 8, 5}, TBoxSize{50, 50, 67}));
  return line;
}

int SamplePoints(TStructuralForcesSegment& ASegment) {
  int count = 0;
  for (const TCrossSectionSoilElem* polygon : ASegment.CrossSection()->CrossSectionSoilElemList())
    count += polygon->NrPoints();
  return count;
}

// Goal of BM_StructuralForcesAlongCentreLine: the normal force along a vertical centre line through the 4 x 4-cell
//     pile (6,432 tet10) of the 50 x 50 x 67 box from uncut (primary cut, measured radii, about 1,200 secondary
//     cuts, N evaluated) in at most 0.5 s on 8 cores, at most 3,000 bytes_per_element (bytes kept per sample point).
void BM_StructuralForcesAlongCentreLine(benchmark::State& state) {
  TPileCentreLine& pile = PileCentreLine();
  const ScopedLoopThreads threads(8);
  std::int64_t kept = 0;
  int samples = 0;
  double polygons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto forces = pile.Forces();
    TStructuralForcesSegment& segment = *forces->Segments()[0];
    counting_allocator::StartCounting();
    state.ResumeTiming();
    segment.Compute();
    state.PauseTiming();
    counting_allocator::StopCounting();
    kept = counting_allocator::RetainedBytes();
    samples = SamplePoints(segment);
    polygons = 0;
    segment.ForEachSecondaryCrossSection([&](const TCrossSectionSoilElemPoint&, TBaseCrossSection& ASection) {
      polygons += ASection.CrossSectionSoilElemList().Count();
    });
    forces.reset();
    state.ResumeTiming();
  }
  state.counters["sample_points"] = samples;
  state.counters["bytes_per_element"] = samples ? static_cast<double>(kept) / samples : 0.0;
  state.counters["cut_elements_per_sample"] = samples ? polygons / samples : 0.0;
}
BENCHMARK(BM_StructuralForcesAlongCentreLine)->Unit(benchmark::kMillisecond)->UseRealTime();

// Goal of BM_StructuralForcesStepChange: the same centre line's values again after a step change (each secondary cut
//     made again from the elements its first cut found) in at most 0.15 s on 8 cores.
void BM_StructuralForcesStepChange(benchmark::State& state) {
  TPileCentreLine& pile = PileCentreLine();
  const ScopedLoopThreads threads(8);
  auto forces = pile.Forces();
  TStructuralForcesSegment& segment = *forces->Segments()[0];
  segment.Compute();
  for (auto _ : state) {
    state.PauseTiming();
    pile.Box.Project.OnStepChanged().Notify(&pile.Box.Model(), 1, 2);
    state.ResumeTiming();
    segment.Compute();
  }
  state.counters["sample_points"] = SamplePoints(segment);
}
BENCHMARK(BM_StructuralForcesStepChange)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace structural_forces_bench
}  // namespace qvx
