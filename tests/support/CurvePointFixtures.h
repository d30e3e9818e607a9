// Curve points over the two tetrahedra (BuildTwoTetrahedraModel): a data model,
// an object manager, the selection lists before and after the calculation, a
// selection manager over them, and the project's curve point collection.
//
//   test::CurvePointProject project;
//   project.Select(TNodeSelectionMode::nsmPostCalc, {project.Node(1), project.StressPoint(2)});
//   project.Points->SyncWithSelection(project.Selection, TCurvePointType::cptNode);
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "features/curves/CurvePoints.h"
#include "loaders/BlockFile.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

struct CurvePointProject {
  std::unique_ptr<TDataModel> Model = MakeModel();
  TUniqueIDRegister IDs;
  TQvxObjectManager Manager{&IDs};
  TNodeStressPointList PreCalc{&Model->Nodes(), &Model->StressPoints(), &Model->StructureList()};
  TNodeStressPointList PostCalc{&Model->Nodes(), &Model->StressPoints(), &Model->StructureList()};
  TSelectionManager Selection{Model.get(), nullptr, &PreCalc, &PostCalc};
  QvxPtr<TCurvePoints> Points;

  CurvePointProject() {
    Manager.LockRevert();
    Points = TCurvePoints::Create(&Manager, Model.get());
  }

  static std::unique_ptr<TDataModel> MakeModel() {
    std::unique_ptr<TDataModel> model = CreateDataModel();
    BuildTwoTetrahedraModel(*model);
    return model;
  }

  // Soil points.
  TNodeStressPoint Node(std::int32_t AID) const { return TNodeStressPoint(TPointVariant(Model->Nodes().Get(AID))); }
  TNodeStressPoint StressPoint(std::int32_t AID) const {
    return TNodeStressPoint(TPointVariant(Model->StressPoints().Get(AID)));
  }
  // Node AID as a node of the plate (structure number 1).
  TNodeStressPoint PlateNode(std::int32_t AID) const {
    return TNodeStressPoint(TPointVariant(Model->Nodes().Get(AID)), TStructureType::fsPlate, 1);
  }

  // The selection mode and the points of its list (the others in the list go).
  void Select(TNodeSelectionMode AMode, std::initializer_list<TNodeStressPoint> APoints) {
    Selection.SetNodeSelectionMode(AMode);
    TNodeStressPointList& list = Selection.ActiveCurvePoints();
    list.Clear();
    for (const TNodeStressPoint& point : APoints) list.AddIfNotExists(&point);
  }
};

// Pre-calc points of every kind the CPS file holds: node 5 ("Crest", named
// "Top", a fixed unique ID), node 2 (default identification and name), stress
// point 3 ("Deep"); and a post-calc node, which the CPS file leaves out.
inline void AddSamplePreCalcPoints(CurvePointProject& AProject) {
  constexpr auto pre = TCurvePointCalcOrigin::cpcoPreCalc;
  AProject.Points->AddPoint(AProject.Node(5), pre, "Crest", "Top", "{0A1B2C3D-0000-4000-8000-00000000002A}");
  AProject.Points->AddPoint(AProject.Node(2), pre, "", "", "");
  AProject.Points->AddPoint(AProject.StressPoint(3), pre, "Deep", "", "");
  AProject.Points->AddPoint(AProject.Node(7), TCurvePointCalcOrigin::cpcoPostCalc, "After", "", "");
}

// A block pair of a phase file: the integer block of the IDs and the text block.
inline void AddCurvePointBlockPair(TBinaryFile& AFile, const std::string& AName, const std::vector<std::int32_t>& AIDs,
                                   const std::vector<std::string>& ATexts) {
  TIntegerBlock* ids = AFile.AddIntegerBlock(AName);
  for (const std::int32_t id : AIDs) ids->Add(id);
  TTextBlock* texts = AFile.AddTextBlock(AName);
  for (const std::string& text : ATexts) texts->Add(text);
}

// A phase file of the two tetrahedra with both pairs: "SOILNOD" with three
// texts per ID (one ID outside the model), "SOILSTP" with one.
inline void WriteSamplePhaseFile(const std::string& AFileName, bool AAsText) {
  TBinaryFile file;
  AddCurvePointBlockPair(file, "SOILNOD", {3, 1, 99999},
                         {"Toe", "CN_1", "{0A1B2C3D-0000-4000-8000-000000000001}", "Crest", "CN_2", "", "x", "y", ""});
  AddCurvePointBlockPair(file, "SOILSTP", {2, 4}, {"Deep", "Deeper"});
  if (AAsText) file.SaveAsText(AFileName, false);
  else file.SaveAsBinary(AFileName, false);
}

}  // namespace qvx::test
