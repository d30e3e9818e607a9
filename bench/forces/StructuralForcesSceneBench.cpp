// The 3D structural-forces scene after a force change: ten centre lines down
// a pile of 2 x 2 cells in a box of 6 x 6 x 12 cells, calculated before the
// timing; timed: the change of force (every evaluation invalidated), the lines
// evaluated again and the diagram and soil-line items of all ten rebuilt.
//
// Goal of BM_StructuralForcesScene: the items of 10 calculated centre lines
//   rebuilt after a force change in at most 0.05 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/forces/CenterLineHelpers.h"
#include "features/forces/DisplayManagerStructuralForces.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationStructuralForces.h"
#include "features/analysis/AnalysisInit.h"
#include "features/sections/CenterLine.h"
#include "model/datamodel/EntityModel.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {
namespace structural_forces_scene_bench {

using R = TQvxPointRec;

void BM_StructuralForcesScene(benchmark::State& state) {
  // The units of the analysis for the run (the cut kinds the centre lines use).
  struct TUnits {
    TUnits() { initializeAnalysis(); }
    ~TUnits() { finalizeAnalysis(); }
  } units;
  test::TPileBox box(test::TBoxSize{6, 6, 12}, 2, 2);
  test::ScopedReportCatalogue catalogue;
  test::TEntityDescriptionFolder folder;
  TModel model(&box.Model(), folder.ProjectDir());
  box.Project.SetModel(&model);
  TUniqueIDRegister ids;
  TQvxObjectManager objects(&ids);
  auto manager = TDisplayManager::Create<TDisplayManagerStructuralForces>(
      &catalogue->StructureForce(), nullptr,
      TDisplayManager::FillDisplayManProjectData(box.Project, TCrossSectionType::cstNone));
  manager->SetPlotTypes();
  TVisibilityManager visibility;
  visibility.Initialize(&model);
  TStructuralForcesCenterLines lines(true);
  TVisualizationStructuralForces scene(manager.get(), &box.Project, &visibility, &lines, &objects);
  for (int i = 0; i < 10; ++i) {
    TQvxPointRecList points;
    points.Add(R{2.1 + 0.18 * i, 2.3 + 0.14 * i, 0});
    points.Add(R{2.1 + 0.18 * i, 2.3 + 0.14 * i, 12});
    auto centerLine = TCenterLine::CreateWith(&objects, TCenterLineType::cltManual, points,
                                              TCenterLineHelper::CreateLocalAxes(points, true));
    lines.Add(
        TStructuralForcesCenterLine::CreateFrom(&objects, &box.Project, *centerLine, false, &box.Filter, &box.Filter)
            .release());
  }
  lines.CalculateCenterlines();
  bool moment = false;
  for (auto _ : state) {
    moment = !moment;
    manager->SetContourType(moment ? TContourType::ctLinearStructureM2 : TContourType::ctLinearStructureN);
    lines.CalculateCenterlines();
    for (TVisualizationItem* item : scene.VisualizationItems()) {
      item->ClearPlotRecs();
      item->VisualizeData();
    }
  }
  state.counters["items"] = scene.VisualizationItems().Count();
}

// The centre lines are calculated on the worker threads while this one waits (about 1 ms of its CPU time in
// an 8 ms rebuild): counted and judged by wall-clock time, the time a user waits.
BENCHMARK(BM_StructuralForcesScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace structural_forces_scene_bench
}  // namespace qvx
