// A forces scene over a model of the fixtures with force data the test fills:
// the registry, the report catalogue, fake results, a forces display manager
// whose force flags the test sets one by one, the plot data and the 2D or 3D
// forces scene (its build open to tests).
//
//   test::TForcesSceneServices services;  // before the model
//   test::TForcesSceneSetting<test::TForcesScene2DUnderTest> scene(services, std::move(model),
//   TProjectType::ptQuelto2DX); scene.OnlyForceFlags({forces_flags::kForcesAsLoads, forces_flags::kNormalSoilStress});
//   scene.Build();
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "features/forces/SoilBodyForceData.h"
#include "features/forces/VisualizationForces2D.h"
#include "features/forces/VisualizationForces3D.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ViewPlotFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx::test {

class TForcesScene2DUnderTest : public TVisualizationForces2D {
public:
  using TVisualizationForces2D::BuildScene;
  using TVisualizationForces2D::TVisualizationForces2D;
};

class TForcesScene3DUnderTest : public TVisualizationForces3D {
public:
  using TVisualizationForces3D::BuildScene;
  using TVisualizationForces3D::TVisualizationForces3D;
};

// What must exist before a data model is made: the registry, the catalogue and the fake results.
struct TForcesSceneServices {
  ScopedRegistry Registry;
  ScopedReportCatalogue Catalogue;
  ScopedFakeResultData Results;
};

template <class TScene>
class TForcesSceneSetting {
public:
  // AServices must have been made before AModel and outlive the setting.
  TForcesSceneSetting(TForcesSceneServices& AServices, std::unique_ptr<TDataModel> AModel, TProjectType AProjectType)
      : FServices(AServices), FProject(std::move(AModel), AProjectType) {
    SetGeometryBounds(*FProject.GetDataModel());
    FDisplay = TDisplayManager::Create<TDisplayManagerForces>(
        &FServices.Catalogue->TotalDisplacements(), nullptr,
        TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstNone));
    FScene = std::make_unique<TScene>(FDisplay.get(), &FProject, nullptr, &FData);
    FScene->SetPlotData(&FPlot);
  }

  // Exactly these of the force flags (45 to 60) set.
  void OnlyForceFlags(std::initializer_list<int> AFlags) {
    for (int flag = 45; flag <= 60; ++flag) SetGeometryFlag(*FDisplay, flag, false);
    for (const int flag : AFlags) SetGeometryFlag(*FDisplay, flag, true);
  }
  void Build() {
    ClearPlotData(FPlot);
    FScene->BuildScene();
  }
  template <class T>
  std::vector<T*> Records(TPlotRecLayer ALayer) {
    return RecordsOfLayer<T>(FPlot, ALayer);
  }
  std::vector<TPlotRecArrow*> Arrows(TPlotRecLayer ALayer = TPlotRecLayer::layerAboveStructures) {
    return Records<TPlotRecArrow>(ALayer);
  }

  // A side of the body over the nodes, in order (force records all zero).
  template <class TSide = TSFSide>
  TSFSide& AddSide(std::initializer_list<TNode> ANodes) {
    auto side = std::make_unique<TSide>(static_cast<std::int32_t>(ANodes.size()));
    std::int32_t k = 0;
    for (const TNode& node : ANodes) side->SetNodes(k++, node);
    TSFSide& result = *side;
    FData.SideStructure().SideList().AddSide(std::move(side));
    return result;
  }

  TDataModel& Model() { return *FProject.GetDataModel(); }
  FakeVisualizationProject& Project() { return FProject; }
  TForceData& Data() { return FData; }
  TDisplayManagerForces& Display() { return *FDisplay; }
  TScaleFactorManager& Scales() { return FDisplay->ScaleFactors(); }
  TScene& Scene() { return *FScene; }
  TPlotData& Plot() { return FPlot; }
  ScopedReportCatalogue& Catalogue() { return FServices.Catalogue; }

private:
  TForcesSceneServices& FServices;
  FakeVisualizationProject FProject;
  TForceData FData;
  std::unique_ptr<TDisplayManagerForces> FDisplay;
  TPlotData FPlot;
  std::unique_ptr<TScene> FScene;
};

}  // namespace qvx::test
