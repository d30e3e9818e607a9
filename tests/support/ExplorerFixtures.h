// A small model for the tests of the model explorer, with a controller list
// over it.
//
// ExplorerModel holds, in a staged model (object manager, three phases: the
// initial phase, Phase1 from it and Phase2 from Phase1), made outside undo:
//   Soil[0..1]   two soil volumes (TExplorerSoilVolume), "Soil_1" and "Soil_2";
//   Plate[0..1]  two objects "Plate_1", "Plate_2", each with a TTestPlate feature;
//   Plates       a group of the two plate objects;
//   Staged       a staged companion of Plate_1's feature, active in the initial
//                phase and Phase2 but not in Phase1;
//   Controllers  an owning TControllerListBasic with one TControllerBasic per
//                soil volume, plate object, the plate feature of Plate_1, the
//                staged feature and the group, in that order, each named after
//                its model object and knowing the list; soil controllers are
//                in cogSoil, the others in cogStructures.
//
//   ExplorerModel m;
//   m.ControllerOf(m.Soil[0])->SetSelected(true);
#pragma once

#include <array>
#include <string>

#include "commands/QvxGroups.h"
#include "tests/support/StagedFeatures.h"
#include "ui/explorer/Controllers.h"

namespace qvx::test {

class TExplorerSoilVolume : public TQvxObservableObject {
  QVX_METACLASS(TExplorerSoilVolume, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ExplorerSoilVolume"; }
};

// A controller of the basic class for the object, named after it, in the list.
inline TControllerBasic* AddController(TControllerList& AList, TQvxObservableObject* AModelObject,
                                       TControlledObjectGroup AGroup = cogNone) {
  QvxPtr<TControllerBasic> controller = TControllerBasic::Create(nullptr);
  controller->SetModelObject(AModelObject);
  if (AModelObject) controller->SetName(AModelObject->GetName());
  controller->SetControlledObjectGroup(AGroup);
  controller->SetControllerList(&AList);
  AList.Add(controller.get());
  return controller.release();
}

struct ExplorerModel {
  StagedModel Model;
  TQvxNonInitialPhase* Phase1 = nullptr;
  TQvxNonInitialPhase* Phase2 = nullptr;
  std::array<TQvxObservableObject*, 2> Soil{};
  std::array<TQvxObservableObject*, 2> Plate{};
  TTestPlate* PlateFeature = nullptr;
  TStagedUserFeature* Staged = nullptr;
  QvxPtr<TQvxGroup> Plates;
  QvxPtr<TControllerListBasic> Controllers;

  ExplorerModel() {
    TQvxObjectManager* manager = Model.Manager();
    Phase1 = Model.Tree.Add(Model.Tree.Initial);
    Phase2 = Model.Tree.Add(Phase1);
    manager->LockRevert();
    for (std::size_t i = 0; i < Soil.size(); ++i) {
      Model.Objects.push_back(TExplorerSoilVolume::Create(manager));
      Soil[i] = Model.Objects.back().get();
      Soil[i]->SetName("Soil_" + std::to_string(i + 1));
    }
    for (std::size_t i = 0; i < Plate.size(); ++i) {
      Plate[i] = Model.AddObject();
      Plate[i]->SetName("Plate_" + std::to_string(i + 1));
      TTestPlate* feature = Model.AddFeature<TTestPlate>(Plate[i]);
      if (i == 0) PlateFeature = feature;
    }
    Staged = Model.AddStaged(PlateFeature);
    Staged->SetActive(Model.Tree.Initial, true);
    Staged->SetActive(Phase1, false);
    Staged->SetActive(Phase2, true);
    Plates = TQvxGroup::Create(manager);
    Plates->SetName("Plates");
    for (TQvxObservableObject* plate : Plate) Plates->Add(plate);
    manager->UnlockRevert();

    Controllers =
        MetaClassAccess::Downcast<TControllerListBasic>(TControllerListBasic::StaticClassType().Create(nullptr, true));
    for (TQvxObservableObject* soil : Soil) AddController(*Controllers, soil, cogSoil);
    for (TQvxObservableObject* plate : Plate) AddController(*Controllers, plate, cogStructures);
    AddController(*Controllers, PlateFeature, cogStructures);
    AddController(*Controllers, Staged, cogStructures);
    AddController(*Controllers, Plates.get(), cogStructures);
  }
  // The controllers go first, then the group, then the model.
  ~ExplorerModel() {
    Controllers.reset();
    Model.Manager()->LockRevert();
    Plates.reset();
    Model.Manager()->UnlockRevert();
  }
  ExplorerModel(const ExplorerModel&) = delete;
  ExplorerModel& operator=(const ExplorerModel&) = delete;

  TController* ControllerOf(const TQvxObservableObject* AModelObject) {
    return Controllers->ControllerOfGeometryObject(AModelObject);
  }
};

}  // namespace qvx::test
