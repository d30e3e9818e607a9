// The plates of a large grid drawn as a scene builder draws its structures:
// triangles, outlines and inside mesh lines of every plate.
// - BM_DrawPlaneStructures/<cells>: one pass over cells × cells grid cells (two
//   6-node plates each); items processed are plates.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace structure_drawing_bench {

// A project of one data model and nothing else.
class TGridProject final : public TVisualizationProject_Abstract {
public:
  // ACells counts the cells along both directions, so the model grows with its square: with two
  // plates per cell, 10 gives 200 plates and 100 gives 20,000.
  explicit TGridProject(std::int32_t ACells) : FModel(test::CreateDataModel()) {
    test::BuildPlateGridModel(*FModel, ACells, ACells);
    // GetCallType reads this back from the model, so the project keeps no second copy that could
    // differ from it.
    FModel->SetCallType(TCallType::cltCalculationResults);
  }
  TDataModel* GetDataModel() const override { return FModel.get(); }
  TProjectType GetProjectType() const override { return TProjectType::ptQuelto3DComplete; }
  TCallType GetCallType() const override { return FModel->CallType(); }
  bool GetIs3D() const override { return true; }
  TColorManager& GetColorManager() const override { return *FColors; }
  TOpenGLRenderSettings& GetRenderSettings() const override { return *FSettings; }
  // Null here and for the phase list: a drawing path added to the benchmark that needs either one
  // requires a project that supplies it.
  TSelectionManager* GetSelectionManager() const override { return nullptr; }
  TPhaseDataList* GetPhaseList() const override { return nullptr; }
  std::string GetPhaseStepDescription() const override { return {}; }
  std::string GetFormattedStepTime(std::int32_t) const override { return {}; }
  void PrepareResultData(std::span<const TContourType>) override {}
  TViewStepChangeEvent& OnBeforeStepChange() override { return FBefore; }
  TViewStepChangeEvent& OnStepChanged() override { return FAfter; }

private:
  // Declared first, so it is built first and destroyed last: the managers and events below go
  // before the model.
  std::unique_ptr<TDataModel> FModel;
  std::unique_ptr<TColorManager> FColors = std::make_unique<TColorManager>();
  std::unique_ptr<TOpenGLRenderSettings> FSettings = std::make_unique<TOpenGLRenderSettings>();
  TViewStepChangeEvent FBefore{this};
  TViewStepChangeEvent FAfter{this};
};

// Makes CreatePlotRecords callable from outside and leaves both scene hooks empty, so that what is
// drawn is what the benchmark asks for itself.
class TScene final : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;
  using TVisualizationBase::CreatePlotRecords;

protected:
  void DoInitialize() override {}
  void BuildScene() override {}
};

void BM_DrawPlaneStructures(benchmark::State& state) {
  const auto cells = static_cast<std::int32_t>(state.range(0));
  // The scoped fixtures come before the project, display and scene, because locals are destroyed
  // in reverse order and the fixtures have to outlast what is built on them.
  test::ScopedRegistry registry;
  test::ScopedReportCatalogue catalogue;
  test::ScopedFakeResultData results;
  TGridProject project(cells);
  auto display = TDisplayManager::Create<TDisplayManagerModel>(
      &catalogue->DeformedMesh(), nullptr,
      TDisplayManager::FillDisplayManProjectData(project, TCrossSectionType::cstNone));
  // The flags are set once, ahead of the loop, so that every pass draws under the same settings.
  display->FlagManager().AddGeometryFlag(structure_drawing_flags::kElementContours);
  display->FlagManager().AddGeometryFlag(structure_drawing_flags::kMaterials);
  display->FlagManager().AddGeometryFlag(structure_drawing_flags::kElementDeformationContours);
  TScene scene(display.get(), &project, nullptr);
  const std::int32_t plates = project.GetDataModel()->GetStructureTypeList(TStructureType::fsPlate).Count();
  for (auto _ : state) {
    // A new TPlotData per pass keeps records from piling up across passes; building and destroying
    // it is part of the measured time.
    TPlotData plot;
    scene.SetPlotData(&plot);
    scene.CreatePlotRecords();
    scene.DrawPlaneStructures(TStructureType::fsPlate);
    benchmark::ClobberMemory();
    // Detached before plot ends with this iteration, so that the scene is not left with the
    // address of a destroyed object.
    scene.SetPlotData(nullptr);
  }
  state.SetItemsProcessed(state.iterations() * plates);
}
// Goal of BM_DrawPlaneStructures: no goal.
BENCHMARK(BM_DrawPlaneStructures)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace structure_drawing_bench
}  // namespace qvx
