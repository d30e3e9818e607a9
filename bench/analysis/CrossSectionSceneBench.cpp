// The cross-section scene builders over the fixtures' models with linear fields.
//
//   BM_CrossSectionScene goal: the plot records of the mid-height cut of the
//                        box of 50 × 50 × 67 cells (1,005,000 10-node
//                        tetrahedra) - shadings with element outlines, then
//                        contour lines with the material fill - in at most
//                        0.1 s, allocating at most 300 bytes per cut triangle
//                        (bytes_per_element).
//   BM_CrossSection2D    goal: a line across the strip of 10^5 six-node
//                        triangles cut, evaluated and drawn as a filled
//                        distribution in at most 0.05 s.
//   BM_CrossSection2DAlong: the same with a line along the whole strip (every
//                        element cut); no goal.
// Smoke runs use a box of 10 × 10 × 3 cells and a strip of 1,000 triangles; the
// goal sizes join only with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/support/BenchSizes.h"
#include "features/sections/MeshCrossSection2D.h"
#include "features/sections/PlaneCrossSections.h"
#include "features/sections/VisualizationCrossSection.h"
#include "features/sections/VisualizationCrossSection2D.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedLoopThreads.h"
#include "tests/support/ViewPlotFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"

namespace qvx {
namespace cross_section_scene_bench {

using namespace qvx::test;

// A view of a model with its fields, showing one item; made once per size.
class TView : public TViewFixtureBase {
public:
  TView(const TBuild& ABuild, TProjectType AProjectType, TContourType AType) : TViewFixtureBase(ABuild, AProjectType) {
    Model().InitializeXZDiagonal();
    TAnalyticFields().Install(Results());
    Item = MakeImageItem(902, "Shown", {AType}, false, TScaleGroup::sgUndefined);
    Display = TDisplayManager::Create<TDisplayManagerModel>(
        Item.get(), nullptr, TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstHorizontal));
  }
  std::unique_ptr<TReportInformation> Item;
  std::unique_ptr<TDisplayManagerModel> Display;
};

template <class TScene>
struct TOpen : TScene {
  using TScene::TScene;
  using TScene::BuildScene;
};

void BM_CrossSectionScene(benchmark::State& state) {
  const bool full = state.range(0) != 0;
  const TBoxSize size = full ? TBoxSize{50, 50, 67} : TBoxSize{10, 10, 3};
  // Made once and kept to the end of the process: its fixtures must not be
  // torn down after the program's units have finished.
  static TView* views[2] = {};
  TView*& view = views[full ? 1 : 0];
  if (!view)
    view = new TView([size](TDataModel& AModel) { BuildCrossSectionBox(AModel, size); },
                     TProjectType::ptQuelto3DComplete, TContourType::ctSigzzE);
  const ScopedLoopThreads threads(8);
  THorizontalMeshCrossSection section(&view->Model(), 0, size.NZ / 2 + 0.25, nullptr);
  TOpen<TVisualizationCrossSection> scene(view->Display.get(), &view->Project(), nullptr, section);
  scene.SetPlotData(&view->PlotData());
  scene.Initialize();
  TDisplayManagerModel& display = *view->Display;
  SetFixedLegend(display, -400, 100, 12);
  SetGeometryFlag(display, geometry_flags::kMaterials, true);
  SetGeometryFlag(display, cross_section_flags::kCSElementContours, true);
  // The model's cluster borders are the 3D model view's work, not the cut's.
  SetGeometryFlag(display, geometry_flags::kClusterContours, false);
  int triangles = 0;
  for (const TCrossSectionSoilElem* polygon : section.CrossSectionSoilElemList()) triangles += polygon->NrTriangles();
  std::size_t bytes = 0;
  for (auto _ : state) {
    counting_allocator::StartCounting();
    display.SetPlotType(TPlotType::ptShadings);
    ClearPlotData(view->PlotData());
    scene.BuildScene();
    display.SetPlotType(TPlotType::ptContourLines);
    ClearPlotData(view->PlotData());
    scene.BuildScene();
    bytes = counting_allocator::StopCounting();
  }
  state.counters["triangles"] = triangles;
  state.counters["bytes_per_element"] = triangles > 0 ? static_cast<double>(bytes) / triangles : 0.0;
}
// Goal of BM_CrossSectionScene: the records of the mid-height cut of the 50 x 50 x 67 box (shadings with element
//     outlines, contour lines with the material fill) in at most 0.1 s, at most 300 bytes_per_element per cut triangle.
BENCHMARK(BM_CrossSectionScene)
    ->Arg(0)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::FullSizeArgs(b, {{1}}); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The view of the strip of ACount six-node triangles over [0, ACount / 2] x [0, 1]; made once per size and
// kept to the end of the process, as above.
TView& StripView(std::int32_t ACount) {
  static std::map<std::int32_t, TView*> views;
  TView*& view = views[ACount];
  if (!view)
    view = new TView(
        [ACount](TDataModel& AModel) {
          TStripModelOptions options;
          options.Count = ACount;
          options.WithStructures = false;
          BuildTriangleStripModel(AModel, options);
        },
        TProjectType::ptQuelto2DX, TContourType::ctSigyyE);
  return *view;
}

// Cuts the strip with the line from AP1 to AP2, evaluates and draws it as a filled distribution per iteration.
void RunStripSection(benchmark::State& state, TView& AView, const TQvxPointRec& AP1, const TQvxPointRec& AP2) {
  TDisplayManagerModel& display = *AView.Display;
  display.SetPlotType(TPlotType::ptDistribution);
  int chains = 0;
  for (auto _ : state) {
    TMeshCrossSection2D section(&AView.Model(), 0, AP1, AP2, false, nullptr);
    TOpen<TVisualizationCrossSection2D> scene(AView.Display.get(), &AView.Project(), nullptr, section);
    scene.SetPlotData(&AView.PlotData());
    scene.Initialize();
    ClearPlotData(AView.PlotData());
    scene.BuildScene();
    chains = section.CrossSectionSoilElemList().Count();
  }
  state.counters["chains"] = chains;
}

void BM_CrossSection2D(benchmark::State& state) {
  const std::int32_t count = state.range(0) != 0 ? 100000 : 1000;
  // Across the strip half way along it: every element is tested, the two of one cell are cut.
  const double x = count / 4.0 + 0.3;
  RunStripSection(state, StripView(count), {x, -1, 0}, {x, 2, 0});
}
// Goal of BM_CrossSection2D: a line across the strip of 10^5 six-node triangles cut, evaluated and drawn as a filled
//     distribution in at most 0.05 s.
BENCHMARK(BM_CrossSection2D)
    ->Arg(0)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::FullSizeArgs(b, {{1}}); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CrossSection2DAlong(benchmark::State& state) {
  const std::int32_t count = state.range(0) != 0 ? 100000 : 1000;
  // Along the whole strip: every element is cut.
  RunStripSection(state, StripView(count), {0, 0.37, 0}, {count / 2.0, 0.37, 0});
}
// Goal of BM_CrossSection2DAlong: no goal.
BENCHMARK(BM_CrossSection2DAlong)
    ->Arg(0)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::FullSizeArgs(b, {{1}}); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace cross_section_scene_bench
}  // namespace qvx
