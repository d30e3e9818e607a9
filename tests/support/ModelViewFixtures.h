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
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/scene/ObservablePlot.h"
#include "visualization/scene/VisualizationDataModel.h"

namespace qvx::test {

class ModelViewSetting {
public:
  using TBuild = std::function<void(TDataModel&)>;

  // The two tetrahedra (cluster 1 active, cluster 2 inactive).
  ModelViewSetting() : ModelViewSetting(TwoTetrahedra(), TProjectType::ptQuelto3DComplete, 3) {}
  ModelViewSetting(const TBuild& ABuild, TProjectType AProjectType, int ADimension, bool ARecordingRenderer = true)
      : FProject(MakeSceneModel(ABuild), AProjectType) {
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

  // A plot of AView set as a script sets it for a picture: the display type's
  // plot types offered, shadings, no page frame, the legend shown, and the camera
  // zoomed to the model in a drawing area of that size.
  static QvxPtr<TObservablePlot> MakeShadingsPlot(TVisualizationDataModel& AView, TQvxObjectManager* AObjects,
                                                  std::int32_t AWidth, std::int32_t AHeight) {
    TDisplayManager& display = *AView.DisplayManager();
    display.SetPlotTypes();
    QvxPtr<TObservablePlot> plot =
        TObservablePlot::CreateFor(AObjects, &AView, nullptr, display.DisplayType().GetLeadingContourType(),
                                   TStructureType::fsSoil, {display.PlotTypeSet(), display.PlotType()});
    plot->SetPlotType(TPlotType::ptShadings);
    plot->SetDrawFrame(false);
    plot->SetDrawLegend(true);
    AView.PlotWorld()->SetDrawingWidth(AWidth);
    AView.PlotWorld()->SetDrawingHeight(AHeight);
    plot->ResetZoom();
    return plot;
  }

private:
  ScopedRegistry FRegistry;
  ScopedReportCatalogue FCatalogue;
  std::unique_ptr<ScopedRecordingRendererClass> FRenderer;
  ScopedFakeResultData FResults;
  FakeVisualizationProject FProject;
  TEntityDescriptionFolder FFolder;
  std::unique_ptr<TModel> FEntityModel;
};

}  // namespace qvx::test
