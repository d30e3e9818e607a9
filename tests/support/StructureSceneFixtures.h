// A structure view of a 3D or 2D project over a data model of the shared
// fixtures: the fake result data, the report catalogue, a structure view's
// display manager for the view's component kinds showing one report item with
// one plot type, the plot data and the 3D or 2D structure scene builder over
// chosen structures, optionally with a state manager in which structures and
// nodes can be hidden.
//
//   test::StructureSceneSetting scene(test::BoxWithStructures({2, 2, 1}), {TModelComponentType::esPlate});
//   scene.ShowAll(TStructureType::fsPlate);
//   scene.Show(scene.Catalogue()->TotalDisplacements(), TPlotType::ptShadings);
//   scene.Build();
//
//   test::StructureScene2DSetting strip(test::StripWithStructures(), {TModelComponentType::esPlate});
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxIntegerList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ViewPlotFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/scene/VisualizationStructures.h"
#include "visualization/scene/VisualizationStructures2D.h"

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

// The 2D scene builder with its build open to tests.
class TStructureScene2DUnderTest : public TVisualizationStructures2D {
public:
  using TVisualizationStructures2D::TVisualizationStructures2D;
  using TVisualizationStructures2D::BuildScene;
  TPlotRecTris& DiagramTris() const { return *FDeformationResultTris; }
  TPlotRecLinePieces& DiagramLines() const { return *FDeformationResultLines; }
};

// The view of a structure scene builder of kind TScene over a project of that type.
template <class TScene>
class TStructureSceneSettingOf : public TViewFixtureBase {
public:
  TStructureSceneSettingOf(const TBuild& ABuild, TProjectType AProjectType, TModelComponentSet AStructureTypes)
      : TViewFixtureBase(ABuild, AProjectType), FStructureTypes(AStructureTypes) {
    Show(FCatalogue->TotalDisplacements(), TPlotType::ptNone);
  }

  // A new display manager and scene builder showing the item with the plot
  // type, over the structures shown so far.
  void Show(const TReportInformation& AItem, TPlotType APlotType) {
    FScene.reset();
    // AItem may be the old display manager's own item: it is chosen before that one goes.
    auto display = TDisplayManager::Create<TDisplayManagerStructures>(
        nullptr, nullptr, TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstNone),
        FStructureTypes);
    display->SelectDisplayType(&AItem);
    display->SetPlotType(APlotType);
    FDisplay = std::move(display);
    Flags(geometry_flags::kMaterials, true);
    Flags(geometry_flags::kElementContours, true);
    Flags(geometry_flags::kElementDeformationContours, false);
    FScene = std::make_unique<TScene>(FDisplay.get(), &FProject, FStates.get(), FStructureTypes);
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
    MakeStates();
    Show(FDisplay->DisplayType(), FDisplay->PlotType());
  }
  void Hide(const TStructure* AStructure) { FStates->Visibilities().SetState(AStructure, false); }
  void Flags(int AFlag, bool AOn) { SetGeometryFlag(*FDisplay, AFlag, AOn); }
  // Exactly AMin..AMax in ACount equal intervals, kept by the build's range.
  void SetLegend(double AMin, double AMax, int ACount) { SetFixedLegend(*FDisplay, AMin, AMax, ACount); }
  void Build() {
    ClearPlotData(FPlotData);
    FScene->BuildScene();
  }
  template <class T>
  std::vector<T*> Records(TPlotRecLayer ALayer) {
    return RecordsOfLayer<T>(FPlotData, ALayer);
  }
  // The records of the layer of exactly the class named, in order.
  template <class T>
  std::vector<T*> Exactly(TPlotRecLayer ALayer, const std::string& AClassName) {
    std::vector<T*> records;
    for (T* record : Records<T>(ALayer))
      if (record->ClassName() == AClassName) records.push_back(record);
    return records;
  }

  TStructure& Structure(std::int32_t AIndex) { return *Model().StructureList().Items(AIndex); }
  TStructure& First(TStructureType AType) { return *Model().GetStructureTypeList(AType).Items(0); }
  TScene& Scene() { return *FScene; }
  TDisplayManagerStructures& Display() { return *FDisplay; }

private:
  TModelComponentSet FStructureTypes;
  TQvxIntegerList FShown;
  std::unique_ptr<TDisplayManagerStructures> FDisplay;
  std::unique_ptr<TScene> FScene;
};

// A structure view of a 3D project.
class StructureSceneSetting : public TStructureSceneSettingOf<TStructureSceneUnderTest> {
public:
  StructureSceneSetting(const TBuild& ABuild, TModelComponentSet AStructureTypes)
      : TStructureSceneSettingOf(ABuild, TProjectType::ptQuelto3DComplete, AStructureTypes) {}
};

// A structure view of a 2D project.
class StructureScene2DSetting : public TStructureSceneSettingOf<TStructureScene2DUnderTest> {
public:
  StructureScene2DSetting(const TBuild& ABuild, TModelComponentSet AStructureTypes)
      : TStructureSceneSettingOf(ABuild, TProjectType::ptQuelto2DX, AStructureTypes) {}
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

// The strip of four triangles with all its structures (TStripModelOptions::WithPileRowAndAnchor).
inline StructureScene2DSetting::TBuild StripWithStructures() {
  return [](TDataModel& AModel) {
    TStripModelOptions options;
    options.WithPileRowAndAnchor = true;
    BuildTriangleStripModel(AModel, options);
  };
}

}  // namespace qvx::test
