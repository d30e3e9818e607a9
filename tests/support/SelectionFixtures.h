// The selection model (BuildSelectionModel) as an open project holds it for
// picking: its entity model (with or without the entity description that puts
// the structures under named objects), a state manager over it in which
// structures can be hidden, and the two curve-point lists.
#pragma once

#include <cstdint>
#include <memory>

#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/Structure.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

// The selection model's objects: each plate chain under its own object (the
// three plates of chain 1 thus share a parent described "Plate_1"), the beam,
// the interface and the anchor.
inline constexpr const char* kSelectionModelDescription = R"({"uid": "phase", "objects": [
  {"uid": "plate1", "type": "Plate", "ref": "1", "description": "Plate_1"},
  {"uid": "plate2", "type": "Plate", "ref": "2", "description": "Plate_2"},
  {"uid": "beam1", "type": "Beam", "ref": "1", "description": "Beam_1"},
  {"uid": "interface1", "type": "PositiveInterface", "ref": "1", "description": "Interface_1"},
  {"uid": "anchor1", "type": "NodeToNodeAnchor", "ref": "1", "description": "Anchor_1"}
]})";

class TSelectionModelProject {
  TEntityDescriptionFolder FFolder;
  std::unique_ptr<TDataModel> FData = CreateDataModel();
  TModel FModel{FData.get(), FFolder.ProjectDir()};
  TStateManager FStates;

public:
  // ADescribed: with the entity description (the structures have parents).
  explicit TSelectionModelProject(bool ADescribed = true) {
    BuildSelectionModel(*FData);
    if (ADescribed) FFolder.Write(0, kSelectionModelDescription);
    FStates.Initialize(&FModel);
  }

  TDataModel& Data() { return *FData; }
  TModel& Model() { return FModel; }
  TEntityRegistry& Registry() { return FModel.EntityRegistry(); }
  TStateManager& States() { return FStates; }

  TStructure& Structure(TStructureType AType, std::int32_t AID) {
    return *FData->StructureList().FindElement(AType, AID);
  }
  // The node at exactly that place; null when there is none.
  TNode NodeAt(const TQvxPointRec& APoint) const {
    for (const TNode node : FData->Nodes())
      if (node.Coord().X == APoint.X && node.Coord().Y == APoint.Y && node.Coord().Z == APoint.Z) return node;
    return TNode();
  }
  // Hides the structure in the state manager.
  void Hide(const TStructure& AStructure) { FStates.Visibilities().SetState(&AStructure, false); }

  // Made after the model, gone before it.
  TNodeStressPointList PreCalc{&FData->Nodes(), &FData->StressPoints(), &FData->StructureList()};
  TNodeStressPointList PostCalc{&FData->Nodes(), &FData->StressPoints(), &FData->StructureList()};
};

}  // namespace qvx::test
