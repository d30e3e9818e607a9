// A structure view of a 3D project over a data model of the shared fixtures:
// the fake result data, the report catalogue, a structure view's display
// manager for the view's component kinds showing one report item with one plot
// type, the plot data and the 3D structure scene builder over chosen
// structures, optionally with a state manager in which structures and nodes
// can be hidden.
//
//   test::StructureSceneSetting scene(test::BoxWithStructures({2, 2, 1}), {TModelComponentType::esPlate});
//   scene.ShowAll(TStructureType::fsPlate);
//   scene.Show(scene.Catalogue()->TotalDisplacements(), TPlotType::ptShadings);
//   scene.Build();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxIntegerList.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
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
#include "visualization/scene/VisualizationStructures.h"

namespace qvx::test {

// The scene builder with its build open to tests.
class TStructureSceneUnderTest : public TVisualizationStructures {
public:
  using TVisualizationStructures::TVisualizationStructures;
  using TVisualizationStructures::BuildScene;
  using TVisualizationStructures::CreatePlotRecords;
  using TVisualizationStructures::DoInitialize;
  TPlotRecTris* StructureTris(TStructureType AType) const { return FStructRecTris[Ord(AType)]; }
  TPlotRecLinePieces* StructureLines(TStructureType AType) const { return FStructRecLines[Ord(AType)]; }
  TPlotRecTris& DiagramTris() const { return *FDeformationResultTris; }
  TPlotRecLinePieces& DiagramLines() const { return *FDeformationResultLines; }
  TPlotRecScanline& ScanLine() const { return *FScanLine; }
};

class StructureSceneSetting {
public:
  using TBuild = std::function<void(TDataModel&)>;

  StructureSceneSetting(const TBuild& ABuild, TModelComponentSet AStructureTypes)
      : FProject(makeModel(ABuild), TProjectType::ptQuelto3DComplete), FStructureTypes(AStructureTypes) {
    Show(FCatalogue->TotalDisplacements(), TPlotType::ptNone);
  }

  // A new display manager and scene builder showing the item with the plot
  // type, over the structures shown so far.
  void Show(const TReportInformation& AItem, TPlotType APlotType) {
    FScene.reset();
    FDisplay = TDisplayManager::Create<TDisplayManagerStructures>(
        nullptr, nullptr, TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstNone),
        FStructureTypes);
    FDisplay->SelectDisplayType(&AItem);
    FDisplay->SetPlotType(APlotType);
    Flags(geometry_flags::kMaterials, true);
    Flags(geometry_flags::kElementContours, true);
    Flags(geometry_flags::kElementDeformationContours, false);
    FScene = std::make_unique<TStructureSceneUnderTest>(FDisplay.get(), &FProject, FStates.get(), FStructureTypes);
    FScene->SetPlotData(&FPlotData);
    FScene->CreateElementsFromStructureIndices(FShown);
  }
  // The structures at these places of the data model's list are shown.
  void ShowStructures(std::initializer_list<std::int32_t> AIndices) {
    FShown.Clear();
    for (const std::int32_t index : AIndices) FShown.Add(index);
    FScene->CreateElementsFromStructureIndices(FShown);
  }
  // Every structure of the type is shown (in the list's order).
  void ShowAll(std::initializer_list<TStructureType> ATypes) {
    FShown.Clear();
    const TStructureList& list = Model().StructureList();
    for (std::int32_t i = 0; i < list.Count(); ++i)
      for (const TStructureType type : ATypes)
        if (list.Items(i)->StructureType() == type) FShown.Add(i);
    FScene->CreateElementsFromStructureIndices(FShown);
  }
  // Hidden structures and nodes become possible (the scene builder is made anew).
  void EnableVisibility() {
    FEntityModel = std::make_unique<TModel>(&Model(), FFolder.ProjectDir());
    FStates = std::make_unique<TStateManager>();
    FStates->Initialize(FEntityModel.get());
    Show(FDisplay->DisplayType(), FDisplay->PlotType());
  }
  void Hide(const TStructure* AStructure) { FStates->Visibilities().SetState(AStructure, false); }
  void Flags(int AFlag, bool AOn) {
    if (AOn) FDisplay->FlagManager().AddGeometryFlag(AFlag);
    else FDisplay->FlagManager().RemoveGeometryFlag(AFlag);
  }
  // Exactly AMin..AMax in ACount equal intervals, kept by the build's range.
  void SetLegend(double AMin, double AMax, int ACount) {
    TLegendData& legend = FDisplay->LegendData();
    legend.SetAutoScale(false);
    legend.SetNumberIntervals(ACount);
    legend.SetMinMaxValues(AMin, AMax);
    FDisplay->LockMinMax();
  }
  void Build() {
    ClearPlot();
    FScene->BuildScene();
  }
  void ClearPlot() {
    for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer)
      FPlotData.GetPlotElementList(static_cast<TPlotRecLayer>(layer)).Clear();
  }

  // The records of the layer of class T or derived from it, in order.
  template <class T>
  std::vector<T*> Records(TPlotRecLayer ALayer) {
    std::vector<T*> records;
    for (TPlotRec* record : FPlotData.GetPlotElementList(ALayer))
      if (auto* typed = dynamic_cast<T*>(record)) records.push_back(typed);
    return records;
  }
  // The records of the layer of exactly the class named, in order.
  template <class T>
  std::vector<T*> Exactly(TPlotRecLayer ALayer, const std::string& AClassName) {
    std::vector<T*> records;
    for (T* record : Records<T>(ALayer))
      if (record->ClassName() == AClassName) records.push_back(record);
    return records;
  }

  TDataModel& Model() { return *FProject.GetDataModel(); }
  TStructure& Structure(std::int32_t AIndex) { return *Model().StructureList().Items(AIndex); }
  TStructure& First(TStructureType AType) { return *Model().GetStructureTypeList(AType).Items(0); }
  TStructureSceneUnderTest& Scene() { return *FScene; }
  TDisplayManagerStructures& Display() { return *FDisplay; }
  TPlotData& PlotData() { return FPlotData; }
  FakeVisualizationProject& Project() { return FProject; }
  ScopedReportCatalogue& Catalogue() { return FCatalogue; }
  TFakeResultData& Results() { return FResults.Last(); }
  TStateManager* States() { return FStates.get(); }

private:
  static std::unique_ptr<TDataModel> makeModel(const TBuild& ABuild) {
    auto model = CreateDataModel();
    ABuild(*model);
    SetGeometryBounds(*model);
    return model;
  }

  ScopedRegistry FRegistry;
  ScopedReportCatalogue FCatalogue;
  ScopedFakeResultData FResults;
  FakeVisualizationProject FProject;
  TModelComponentSet FStructureTypes;
  TQvxIntegerList FShown;
  TEntityDescriptionFolder FFolder;
  std::unique_ptr<TModel> FEntityModel;
  std::unique_ptr<TStateManager> FStates;
  std::unique_ptr<TDisplayManagerStructures> FDisplay;
  TPlotData FPlotData;
  std::unique_ptr<TStructureSceneUnderTest> FScene;
};

// The box of NX × NY × NZ cells with the structures asked for, its soil linked to them.
inline StructureSceneSetting::TBuild BoxWithStructures(TBoxSize ASize,
                                                       TBoxStructures AStructures = {true, true, true, 2}) {
  return [=](TDataModel& AModel) {
    BuildBoxModel(AModel, ASize, 1, AStructures);
    AModel.InitializeSoilAdjacencies(false);
  };
}

// The two tetrahedra with their plate, interfaces, discontinuity, anchor and
// grout body, the soil linked to them.
inline StructureSceneSetting::TBuild TwoTetrahedraWithStructures() {
  return [](TDataModel& AModel) {
    BuildTwoTetrahedraModel(AModel);
    AModel.FillStructureTypeList();
    AModel.InitializeSoilAdjacencies(false);
  };
}

}  // namespace qvx::test
