// The structure cross-section scene over a box with walls of plates.
//
// Goal of BM_StructureCrossSection: a horizontal cut of a box of 10 × 10 × 5
//                        cells whose planes x = 0 .. 9 are walls of 6-node
//                        plates (1,000 plate elements): the structure cuts
//                        made and their filled diagrams drawn in at most 0.05 s.
// Smoke runs use a box of 4 × 4 × 2 cells (64 plates); the goal size joins only
// with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchSizes.h"
#include "core/QvxIntegerList.h"
#include "features/sections/PlaneCrossSections.h"
#include "features/sections/VisualizationCSStructures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/StructureCutFixtures.h"
#include "tests/support/ViewPlotFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"

namespace qvx {
namespace structure_cross_section_bench {

using namespace qvx::test;

// The box with a wall of plates on each plane x = i (i = 0 .. NX - 1).
void BuildWalledBox(TDataModel& AModel, TBoxSize ASize) {
  BuildBoxModel(AModel, ASize, 1, TBoxStructures{});
  std::vector<std::int32_t> plates;
  std::vector<std::int32_t> chains;
  for (std::int32_t i = 0; i < ASize.NX; ++i) {
    plates.push_back(-2 * ASize.NY * ASize.NZ);
    for (std::int32_t j = 0; j < ASize.NY; ++j) {
      const std::vector<std::int32_t> cell = structure_cut_fixtures::VerticalFaceTriangles(
          AModel, {double(i), double(j), 0}, {double(i), double(j + 1), 0}, ASize.NZ);
      plates.insert(plates.end(), cell.begin(), cell.end());
    }
    chains.push_back(i + 1);
  }
  TStructureBuilder& builder = AModel.StructureBuilder();
  builder.SetPlates(plates);
  builder.SetPlateChainNumbers(chains);
  if (builder.BuildPlates()) AModel.SetStructureExists(TStructureType::fsPlate, true);
  builder.Clear();
  for (TStructure* s : AModel.StructureList()) {
    s->SetMaterialID(1);
    s->CreateForces();
  }
  AModel.FillStructureTypeList();
  AModel.InitializeXZDiagonal();
}

class TWalledBox : public TViewFixtureBase {
public:
  explicit TWalledBox(TBoxSize ASize)
      : TViewFixtureBase([ASize](TDataModel& AModel) { BuildWalledBox(AModel, ASize); },
                         TProjectType::ptQuelto3DComplete),
        Size(ASize) {
    InstallStructureCutResults(Results());
    Item = MakeImageItem(906, "Shown", {TContourType::ctUtot}, false, TScaleGroup::sgUndefined);
    Display = TDisplayManager::Create<TDisplayManagerModel>(
        Item.get(), nullptr, TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstHorizontal));
    Display->SetPlotType(TPlotType::ptDistribution);
    SetGeometryFlag(*Display, geometry_flags::kMaterials, true);
  }
  TBoxSize Size;
  std::unique_ptr<TReportInformation> Item;
  std::unique_ptr<TDisplayManagerModel> Display;
};

struct TOpen : TVisualizationCSStructures {
  using TVisualizationCSStructures::BuildScene;
  using TVisualizationCSStructures::TVisualizationCSStructures;
};

void BM_StructureCrossSection(benchmark::State& state) {
  const bool full = state.range(0) != 0;
  // Made once and kept to the end of the process: its fixtures must not be
  // torn down after the program's units have finished.
  static TWalledBox* boxes[2] = {};
  TWalledBox*& box = boxes[full ? 1 : 0];
  if (!box) box = new TWalledBox(full ? TBoxSize{10, 10, 5} : TBoxSize{4, 4, 2});
  TQvxIntegerList shown;
  for (std::int32_t i = 0; i < box->Model().StructureList().Count(); ++i) shown.Add(i);
  THorizontalMeshCrossSection cut(&box->Model(), 0, box->Size.NZ / 2.0 + 0.3, nullptr);
  cut.SetDataMode(TCSDataMode::csdmStructure);
  TOpen scene(box->Display.get(), &box->Project(), nullptr, {TModelComponentType::esPlate}, &cut);
  scene.SetPlotData(&box->PlotData());
  scene.CreateElementsFromStructureIndices(shown);
  scene.Initialize();
  for (auto _ : state) {
    ClearPlotData(box->PlotData());
    scene.BuildScene();
    benchmark::DoNotOptimize(box->PlotData());
  }
  state.counters["plates"] = static_cast<double>(shown.Count());
  state.counters["cuts"] = static_cast<double>(cut.CrossSectionStructureList().Count());
  ClearPlotData(box->PlotData());
}
BENCHMARK(BM_StructureCrossSection)
    ->Arg(0)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::FullSizeArgs(b, {{1}}); })
    ->Unit(benchmark::kMillisecond);

}  // namespace structure_cross_section_bench
}  // namespace qvx
