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

#include "core/UniqueID.h"
#include "features/curves/CurvePoints.h"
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

}  // namespace qvx::test
