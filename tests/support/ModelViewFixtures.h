// A model view (TVisualizationDataModel) over a data model of the shared
// fixtures, in the fake project with its entity model (so soil elements, nodes
// and stress points carry visibility and filter states), the test report
// catalogue, the recording renderer and fake result data answering the linear
// displacement field (|u| at nodes, the vector at stress points).
//
//   test::ModelViewSetting setting;                          // the two tetrahedra
//   auto view = setting.MakeView(&setting.Catalogue()->TotalDisplacements());
//   view->DeleteSoilElementCluster(&setting.Element(1));
//
//   test::ModelViewSetting strip(test::ModelViewSetting::Strip(), TProjectType::ptQuelto2DX, 2);
//
// With ARecordingRenderer false the views draw with the renderer the program
// registered (the OpenGL renderer in tests and benchmarks of rendering).
#pragma once

#include <functional>
#include <memory>

#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityModel.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/scene/VisualizationDataModel.h"

namespace qvx::test {

class ModelViewSetting {
public:
  using TBuild = std::function<void(TDataModel&)>;

  // The two tetrahedra (cluster 1 active, cluster 2 inactive).
  ModelViewSetting() : ModelViewSetting(TwoTetrahedra(), TProjectType::ptQuelto3DComplete, 3) {}
  ModelViewSetting(const TBuild& ABuild, TProjectType AProjectType, int ADimension, bool ARecordingRenderer = true)
      : FProject(makeModel(ABuild), AProjectType) {
    if (ARecordingRenderer) FRenderer = std::make_unique<ScopedRecordingRendererClass>();
    UseDisplacementField(FResults.Last(), 1, ADimension);
    FEntityModel = std::make_unique<TModel>(FProject.GetDataModel(), FFolder.ProjectDir());
    FProject.SetModel(FEntityModel.get());
  }

  static TBuild TwoTetrahedra() {
    return [](TDataModel& AModel) {
      BuildTwoTetrahedraModel(AModel);
      AModel.SetIs3D(true);
      MarkSoilNodes(AModel);
    };
  }
  // The plane strip of six-node triangles (clusters 1 and 2), without structures.
  static TBuild Strip() {
    return [](TDataModel& AModel) {
      TStripModelOptions options;
      options.WithStructures = false;
      BuildTriangleStripModel(AModel, options);
    };
  }

  std::unique_ptr<TVisualizationDataModel> MakeView(const TReportInformation* ADisplayType = nullptr) {
    return TVisualizationData::Create<TVisualizationDataModel>(&FProject, nullptr, ADisplayType);
  }

  TDataModel& Model() { return *FProject.GetDataModel(); }
  // The element numbered ANumber (from 1, in list order).
  TSoilElem& Element(std::int32_t ANumber) { return *Model().SoilElementList().Items(ANumber - 1); }
  FakeVisualizationProject& Project() { return FProject; }
  TModel& EntityModel() { return *FEntityModel; }
  ScopedReportCatalogue& Catalogue() { return FCatalogue; }
  TFakeResultData& Results() { return FResults.Last(); }
  // The recording renderers (only when the setting was made with them).
  ScopedRecordingRendererClass& Renderers() { return *FRenderer; }

private:
  static std::unique_ptr<TDataModel> makeModel(const TBuild& ABuild) {
    auto model = CreateDataModel();
    ABuild(*model);
    for (TCluster* cluster : model->Clusters()) cluster->CalculateCenterPoint();
    SetGeometryBounds(*model);
    return model;
  }

  ScopedRegistry FRegistry;
  ScopedReportCatalogue FCatalogue;
  std::unique_ptr<ScopedRecordingRendererClass> FRenderer;
  ScopedFakeResultData FResults;
  FakeVisualizationProject FProject;
  TEntityDescriptionFolder FFolder;
  std::unique_ptr<TModel> FEntityModel;
};

}  // namespace qvx::test
