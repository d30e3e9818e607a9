// A 3D or 2D model view over a data model of the shared fixtures: the fake
// result data (fields from canonical::Displacement, in 2D its plane field), the
// report catalogue, a model view's display manager showing one report item
// with one plot type, the plot data and the 3D or 2D model scene builder,
// optionally with a state manager in which soil elements can be hidden.
//
//   test::SceneSetting scene([](TDataModel& M) { test::BuildBoxModel(M, {2, 2, 2}, 2); });
//   scene.Show(scene.Catalogue()->TotalDisplacements(), TPlotType::ptShadings);
//   scene.Build();
//
//   test::Scene2DSetting strip([](TDataModel& M) { test::BuildTriangleStripModel(M); });
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/scene/VisualizationModel2D.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx::test {

// The scene builder with its build open to tests.
class TSceneUnderTest : public TVisualizationModel3D {
public:
  using TVisualizationModel3D::TVisualizationModel3D;
  using TVisualizationModel3D::BuildScene;
  using TVisualizationModel3D::CreatePlotRecords;
  using TVisualizationModel3D::DrawCrossSections;
  using TVisualizationModel3D::DrawCurvePointLabels;
  TPlotRecLinePieces& PrincipalLines() const { return *FPrincipalDirectionsLines; }
};

// The 2D scene builder with its build open to tests.
class TScene2DUnderTest : public TVisualizationModel2D {
public:
  using TVisualizationModel2D::TVisualizationModel2D;
  using TVisualizationModel2D::BuildScene;
  using TVisualizationModel2D::CreatePlotRecords;
  using TVisualizationModel2D::DrawCrossSections;
};

// The displacement at a node after step AStep (canonical::Displacement, of
// the model dimension ADimension).
inline TQvxPointRec DisplacementAt(const TNode& ANode, double AStep, int ADimension = 3) {
  const TQvxPointRec c = ANode.Coord();
  const auto u = canonical::Displacement({c.X, c.Y, c.Z}, AStep, ADimension);
  return {u.X, u.Y, u.Z};
}

// Soil nodes answer the linear displacement field: its vector, its length as
// ctUtot and its components as ctUx, ctUy, ctUz; structure nodes the same.
inline void UseDisplacementField(TFakeResultData& AData, double AStep = 1, int ADimension = 3) {
  AData.SoilNodeVector = [AStep, ADimension](TContourType, const TSoilElem*, const TNode& ANode) {
    return DisplacementAt(ANode, AStep, ADimension);
  };
  AData.SoilNodeValue = [AStep, ADimension](TContourType AType, const TSoilElem*, const TNode& ANode) {
    const TQvxPointRec u = DisplacementAt(ANode, AStep, ADimension);
    switch (AType) {
      case TContourType::ctUx: return u.X;
      case TContourType::ctUy: return u.Y;
      case TContourType::ctUz: return u.Z;
      default: return u.Length();
    }
  };
  AData.StressPointVector = [AStep, ADimension](TContourType, const TStressPoint* APoint) {
    const TQvxPointRec c = APoint->Coord();
    const auto u = canonical::Displacement({c.X, c.Y, c.Z}, AStep, ADimension);
    return TQvxPointRec{u.X, u.Y, u.Z};
  };
  AData.StructureNodeValue = [AStep, ADimension](TContourType, const TStructure*, const TNode& ANode) {
    return DisplacementAt(ANode, AStep, ADimension).Length();
  };
}

// Marks the nodes of the soil elements as soil nodes, the mid-edge nodes of
// the 10-node tetrahedra as middle nodes.
inline void MarkSoilNodes(TDataModel& AModel) {
  for (const TSoilElem* element : AModel.SoilElementList())
    for (std::int32_t i = 0; i < element->NodeCount(); ++i) {
      element->Node(i).SetIsSoilNode(true);
      element->Node(i).SetSoilMiddleNode(i >= 4);
    }
}

// A data model of the fixtures as the scene builders see it: made by ABuild,
// its clusters' centres computed and its geometry bounds set.
inline std::unique_ptr<TDataModel> MakeSceneModel(const std::function<void(TDataModel&)>& ABuild) {
  auto model = CreateDataModel();
  ABuild(*model);
  for (TCluster* cluster : model->Clusters()) cluster->CalculateCenterPoint();
  SetGeometryBounds(*model);
  return model;
}

// The view of a scene builder of kind TScene over a project of that type.
template <class TScene>
class TSceneSetting {
public:
  using TBuild = std::function<void(TDataModel&)>;

  TSceneSetting(const TBuild& ABuild, TProjectType AProjectType, int ADimension)
      : FProject(makeModel(ABuild), AProjectType) {
    UseDisplacementField(FResults.Last(), 1, ADimension);
    Show(FCatalogue->TotalDisplacements(), TPlotType::ptShadings);
  }

  // A new display manager and scene builder showing the item with the plot type.
  void Show(const TReportInformation& AItem, TPlotType APlotType) {
    FScene.reset();
    FDisplay = TDisplayManager::Create<TDisplayManagerModel>(
        &AItem, nullptr, TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstNone));
    FDisplay->AllowScaledDeformedMesh(true);
    FDisplay->SetPlotType(APlotType);
    Flags(geometry_flags::kMaterials, true);
    Flags(geometry_flags::kElementContours, true);
    Flags(geometry_flags::kElementDeformationContours, false);
    FScene = std::make_unique<TScene>(FDisplay.get(), &FProject, FStates.get());
    FScene->SetPlotData(&FPlotData);
  }
  // Hidden soil elements and nodes become possible (the scene builder is made anew).
  void EnableVisibility() {
    FEntityModel = std::make_unique<TModel>(&Model(), FFolder.ProjectDir());
    FStates = std::make_unique<TStateManager>();
    FStates->Initialize(FEntityModel.get());
    Show(FDisplay->DisplayType(), FDisplay->PlotType());
  }
  void Hide(const TSoilElem* AElement) { FStates->Visibilities().SetState(AElement, false); }
  void Flags(int AFlag, bool AOn) {
    if (AOn) FDisplay->FlagManager().AddGeometryFlag(AFlag);
    else FDisplay->FlagManager().RemoveGeometryFlag(AFlag);
  }
  // Exactly AMin..AMax in ACount equal intervals, kept by later range changes.
  void SetLegend(double AMin, double AMax, int ACount) {
    TLegendData& legend = FDisplay->LegendData();
    legend.SetAutoScale(false);
    legend.SetNumberIntervals(ACount);
    legend.SetMinMaxValues(AMin, AMax);
    // The build's range then leaves the legend as it is.
    FDisplay->LockMinMax();
  }
  void Build() {
    ClearPlot();
    FScene->BuildScene();
  }
  // Empties every layer of the plot data, as the renderer does before a full build.
  void ClearPlot() {
    for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer)
      FPlotData.GetPlotElementList(static_cast<TPlotRecLayer>(layer)).Clear();
  }

  // The records of the layer that are of class T, in order.
  template <class T>
  std::vector<T*> Records(TPlotRecLayer ALayer) {
    std::vector<T*> records;
    for (TPlotRec* record : FPlotData.GetPlotElementList(ALayer))
      if (auto* typed = dynamic_cast<T*>(record)) records.push_back(typed);
    return records;
  }

  TDataModel& Model() { return *FProject.GetDataModel(); }
  TSoilElem& Element(std::int32_t ANumber) { return *Model().SoilElementList().Items(ANumber - 1); }
  TScene& Scene() { return *FScene; }
  TDisplayManagerModel& Display() { return *FDisplay; }
  TPlotData& PlotData() { return FPlotData; }
  FakeVisualizationProject& Project() { return FProject; }
  ScopedReportCatalogue& Catalogue() { return FCatalogue; }
  TFakeResultData& Results() { return FResults.Last(); }
  TStateManager* States() { return FStates.get(); }

private:
  static std::unique_ptr<TDataModel> makeModel(const TBuild& ABuild) { return MakeSceneModel(ABuild); }

  ScopedRegistry FRegistry;
  ScopedReportCatalogue FCatalogue;
  ScopedFakeResultData FResults;
  FakeVisualizationProject FProject;
  TEntityDescriptionFolder FFolder;
  std::unique_ptr<TModel> FEntityModel;
  std::unique_ptr<TStateManager> FStates;
  std::unique_ptr<TDisplayManagerModel> FDisplay;
  TPlotData FPlotData;
  std::unique_ptr<TScene> FScene;
};

// A 3D model view.
class SceneSetting : public TSceneSetting<TSceneUnderTest> {
public:
  explicit SceneSetting(const TBuild& ABuild) : TSceneSetting(ABuild, TProjectType::ptQuelto3DComplete, 3) {}
};

// A 2D model view (the plane displacement field).
class Scene2DSetting : public TSceneSetting<TScene2DUnderTest> {
public:
  explicit Scene2DSetting(const TBuild& ABuild) : TSceneSetting(ABuild, TProjectType::ptQuelto2DX, 2) {}
};

// The box of NX × NY × NZ cells in AClusters layers of clusters, its neighbours linked.
inline SceneSetting::TBuild BoxModel(TBoxSize ASize, std::int32_t AClusters = 1) {
  return [=](TDataModel& AModel) {
    BuildBoxModel(AModel, ASize, AClusters);
    AModel.InitializeSoilAdjacencies(false);
    MarkSoilNodes(AModel);
  };
}

}  // namespace qvx::test
