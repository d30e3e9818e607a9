// Models for the model-information tables of the calculation: a project (the
// two tetrahedra in 3D, the triangle strip in 2D) with the phase list of
// StepPhaseList as its phase results, three iteration records in the loaded
// step's calculation information and a dynamic phase.
//
//   test::TStepTablesProject f(false);          // the strip
//   auto steps = TTabelDataModel::Create<TTableDataStepResultsAll>(&f.Project);
//
// Phases (see StepPhaseList): 0 initial (start -1, step 0), 1 excavation
// (steps 1 to 3), 2 not calculated (no steps), 3 earthquake (dynamic, step 4),
// 4 orphan (step 5); pore pressures of steady-state flow.
//
// TStructureTablesProject: the two tetrahedra with their plate and interfaces
// in the structure-type lists over the same five phases; the plate enabled in
// the first and the fourth phase, the interfaces in every phase.
//
// TLoadTablesProject: the strip of four cells with its loads (see
// TStripModelOptions::WithLoadsAndBoundaries) and their forces: the point load
// F = (0, -10), applied (0, -5), moment 2; the line load q = (0, -5) at its three
// nodes; the prescribed displacement 0.01 in x, free in y; the water load's
// vectors (0, -10) at its three nodes. Also a moving point load at (3, 1) and a
// moving line load of two 2-node elements (chain 2) from (0, 3) over (1, 3) to
// (2, 3), moved by (0.5, 0) with the loads (0, -1) and (0, -2) at its ends.
#pragma once

#include <cstdint>

#include "features/tables/TableDataStepInfo.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureLoads.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/StepPhaseList.h"

namespace qvx::test {

struct TStepTablesProject {
  // The calculation types of the phases: plastic (1) but for the dynamic earthquake (4); loading input staged
  // construction (the code of the excavation, 1) for every phase.
  static constexpr std::int32_t kPlastic = 1, kDynamic = 4;

  explicit TStepTablesProject(bool AIs3D = true)
      : Project(AIs3D ? FakeVisualizationProject::ModelKind::TwoTetrahedra
                      : FakeVisualizationProject::ModelKind::TriangleStrip) {
    for (TPhaseData* phase : Phases.List) {
      phase->Parameters().CalcType = phase->PhaseNr() == 3 ? kDynamic : kPlastic;
      phase->Parameters().LoadInput = kPlastic;
      phase->ParameterStrings().Log = "Log of phase " + std::to_string(phase->PhaseNr());
      phase->Parameters().PorePressureType = 1;  // steady-state flow
    }
    Phases.Results->FixCalcInfo();
    Project.SetPhaseList(&Phases.List);
    Project.SetPhaseResults(Phases.Results.get());
    // Three iterations of the loaded step: global errors 0.5, 0.25, 0.125; 10, 20, 30 plastic points.
    TCalcInfo& info = *Project.GetDataModel()->CalcInfo();
    for (int i = 0; i < 3; ++i) {
      auto* record = new TIterInfo();
      SetIterInfoValue(*record, 0, 0.5 / (1 << i));
      SetIterInfoValue(*record, 1, 10.0 * (i + 1));
      SetIterInfoValue(*record, 3, 99);  // the table numbers the iterations itself
      info.IterInfo().Add(record);
    }
  }

  StepPhaseList Phases;  // outlives the project that points at it
  FakeVisualizationProject Project;
};

struct TStructureTablesProject {
  TStructureTablesProject() {
    TDataModel& model = *Project.GetDataModel();
    FillStructureTypeLists(model);
    Project.SetPhaseList(&Phases.List);
    Project.SetPhaseResults(Phases.Results.get());
    const TQvxIntegerList& phases = Phases.Results->Phases();
    const TStructureList& interfaces = model.GetStructureTypeList(TStructureType::fsInterface);
    for (int k = 0; k < phases.Count(); ++k) {
      auto* phase = static_cast<TPhaseResult*>(phases.Objects(k));
      if (k == 0 || k == 3) phase->GetEnabledStructures(TStructureType::fsPlate).Add(Plate().ID());
      for (int i = 0; i < interfaces.Count(); ++i)
        phase->GetEnabledStructures(TStructureType::fsInterface).Add(interfaces.Items(i)->ID());
    }
  }
  TStructure& Plate() { return *Project.GetDataModel()->GetStructureTypeList(TStructureType::fsPlate).Items(0); }

  StepPhaseList Phases;
  FakeVisualizationProject Project;
};

struct TLoadTablesProject {
  using V = TStructureForcesResultTypeVector;
  explicit TLoadTablesProject(bool AWithMovingLoads = true)
      : Project(
            [] {
              auto model = CreateDataModel();
              TStripModelOptions options;
              options.WithLoadsAndBoundaries = true;
              BuildTriangleStripModel(*model, options);
              return model;
            }(),
            TProjectType::ptQuelto2DX) {
    TDataModel& model = *Project.GetDataModel();
    SetAll(First(TStructureType::fsPointLoad), V::rtvLoad, {0, -10, 0});
    SetAll(First(TStructureType::fsPointLoad), V::rtvAppliedLoad, {0, -5, 0});
    First(TStructureType::fsPointLoad).Forces().Items(0)->SetResult(TStructureForcesResultType::rtAppliedMoment, 2);
    SetAll(First(TStructureType::fsLineLoad), V::rtvLoad, {0, -5, 0});
    SetAll(First(TStructureType::fsPrediscDispl), V::rtvPrescribedDisplacement, {0.01, 0, 0});
    SetAll(First(TStructureType::fsPrediscDispl), V::rtvPrescribedDisplacementCondition, {3, 1, 2});
    SetAll(First(TStructureType::fsWDistLoad), V::rtvWaterLoad, {0, -10, 0});
    if (!AWithMovingLoads) return;
    auto point = std::make_unique<TStructurePointLoad>(2);
    point->SetIsMovingLoad(true);
    point->SetChainNo(2);
    SetStructureNodes(model.Nodes(), *point, {{3, 1, 0}});
    point->CreateForces();
    model.StructureList().Add(point.release());
    for (int k = 0; k < 2; ++k) {
      auto line = std::make_unique<TStructureLineLoad>(2 + k, 2);
      line->SetIsMovingLoad(true);
      line->SetChainNo(2);
      SetStructureNodes(model.Nodes(), *line, {{1.0 * k, 3, 0}, {1.0 + k, 3, 0}});
      line->CreateForces();
      for (int n = 0; n < 2; ++n) {
        TStructureForces& forces = *line->Forces().Items(n);
        forces.SetResultVector(V::rtvMovedCoordinate, {k + n + 0.5, 3, 0});
        forces.SetResultVector(V::rtvLoad, {0, -1.0 - k, 0});
      }
      model.StructureList().Add(line.release());
    }
    model.FillStructureTypeList();
  }
  TStructure& First(TStructureType AType) { return *Project.GetDataModel()->GetStructureTypeList(AType).Items(0); }
  static void SetAll(TStructure& AStructure, TStructureForcesResultTypeVector AKind, const TQvxPointRec& AValue) {
    for (int i = 0; i < AStructure.Forces().Count(); ++i) AStructure.Forces().Items(i)->SetResultVector(AKind, AValue);
  }

  FakeVisualizationProject Project;
};

}  // namespace qvx::test
