// A plot view over the two tetrahedra for the tests of the views' data: a
// model view kind whose scene builder draws nothing, made over the fake project
// with its entity model, the test report catalogue and the recording renderer.
//
//   test::ViewSetting setting;
//   auto view = setting.MakeView(&setting.Catalogue()->TotalDisplacements());
//   view->DetermineTitleText();
#pragma once

#include <memory>
#include <vector>

#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"

namespace qvx::test {

// A scene builder that draws nothing, counts its initialisations and lists the values it is given.
class TEmptyScene final : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;
  int Initializations = 0;
  std::vector<double> Values;
  void GetValues(std::vector<double>& AValues) override { AValues.insert(AValues.end(), Values.begin(), Values.end()); }

protected:
  void DoInitialize() override { ++Initializations; }
  void BuildScene() override {}
};

// A model view kind: the model display manager and the empty scene builder.
class TTestVisualizationData final : public TVisualizationData {
public:
  std::string ClassName() const override { return "TTestVisualizationData"; }
  TEmptyScene& Scene() const { return static_cast<TEmptyScene&>(*Visualization()); }
  std::string GetDescription() const override { return Description; }
  // What the view calls itself (in file names of exported pictures and reports).
  std::string Description;

protected:
  friend class TVisualizationData;
  using TVisualizationData::TVisualizationData;

  void CreateVisualization() override {
    SetVisualization(std::make_unique<TEmptyScene>(DisplayManager(), ProjectManager(), &VisibilityManager()));
  }
  std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                        const TReportInformation* ADisplayType) override {
    return TDisplayManager::Create<TDisplayManagerModel>(
        ADisplayType, ADisplayManager,
        TDisplayManager::FillDisplayManProjectData(*ProjectManager(), TCrossSectionType::cstNone));
  }
  std::unique_ptr<TVisualizationData> CreateEmptyClone() const override {
    return Create<TTestVisualizationData>(ProjectManager(), DisplayManager(), &DisplayManager()->DisplayType());
  }
};

// The entity description of the fixture: a group "g" of three leaves, a group
// "h" of a fourth leaf and the first again, and the volume of the two clusters.
inline constexpr const char* kViewEntityDescription = R"({"uid": "root", "objects": [
  {"uid": "g", "description": "g", "objects": [{"uid": "l1"}, {"uid": "l2"}, {"uid": "l3"}]},
  {"uid": "h", "description": "h", "objects": [{"uid": "l4"}, {"ref": "l1"}]},
  {"uid": "v", "description": "Volume", "objects": [
    {"uid": "c1", "type": "Soil", "ref": "1"}, {"uid": "c2", "type": "Soil", "ref": "2"}]}
]})";

// The fake project over the two tetrahedra with their entity model.
class ViewSetting {
public:
  ViewSetting() {
    FFolder.Write(0, kViewEntityDescription);
    FEntityModel = std::make_unique<TModel>(FProject.GetDataModel(), FFolder.ProjectDir());
    FProject.SetModel(FEntityModel.get());
  }

  // A view showing ADisplayType (none when null).
  std::unique_ptr<TTestVisualizationData> MakeView(const TReportInformation* ADisplayType = nullptr) {
    return MakeViewOf<TTestVisualizationData>(ADisplayType);
  }
  // A view of the kind T (a model view, say) showing ADisplayType.
  template <class T>
  std::unique_ptr<T> MakeViewOf(const TReportInformation* ADisplayType = nullptr) {
    return TVisualizationData::Create<T>(&FProject, nullptr, ADisplayType);
  }

  // Total displacements shaded over 0 .. 0.2 (maximum at element 2, node 5): a view that can show its legend.
  std::unique_ptr<TTestVisualizationData> MakeShadedView() {
    auto view = MakeView(&FCatalogue->TotalDisplacements());
    view->DisplayManager()->SetPlotType(TPlotType::ptShadings);
    view->DisplayManager()->SetMinMaxValues(0, 0.2, 3, 5, 1, 2, TMeshPointType::mptNode, TMeshPointType::mptNode);
    view->UpdateTitle();
    return view;
  }

  FakeVisualizationProject& Project() { return FProject; }
  TDataModel& Model() { return *FProject.GetDataModel(); }
  TModel& EntityModel() { return *FEntityModel; }
  TEntity* Named(const char* AName) { return FEntityModel->EntityRegistry().GetNamedEntity(AName); }
  ScopedReportCatalogue& Catalogue() { return FCatalogue; }
  TFakeResultData& Results() { return FResults.Last(); }
  // The recording renderers' class: what they drew into pictures.
  ScopedRecordingRendererClass& Renderers() { return FRenderer; }

private:
  ScopedRegistry FRegistry;
  ScopedReportCatalogue FCatalogue;
  ScopedRecordingRendererClass FRenderer;
  ScopedFakeResultData FResults;
  static std::unique_ptr<TDataModel> makeModel() {
    auto model = CreateDataModel();
    BuildEntityFixtureModel(*model, 0, 0);
    return model;
  }

  FakeVisualizationProject FProject{makeModel(), TProjectType::ptQuelto3DComplete};
  TEntityDescriptionFolder FFolder;
  std::unique_ptr<TModel> FEntityModel;
};

}  // namespace qvx::test
