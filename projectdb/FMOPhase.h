// A phase of a project: a main phase in the phase tree, or an auxiliary phase
// (preview, initial condition, ...) of a main phase.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOProject;

class TFMOPhase : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOPhase, TDBFacadeManagedObject)

public:
  TFMOPhase(TDBId AID, TFMOProject* AProject, TFMOPhase* AParentPhase, std::int32_t ANumber, std::string AName,
            TProjectDB::TPhaseType APhaseType)
      : TDBFacadeManagedObject(AID),
        FProject(AProject),
        FParentPhase(AParentPhase),
        FNumber(ANumber),
        FName(std::move(AName)),
        FPhaseType(APhaseType) {}

  TFMOProject* Project() const { return FProject; }
  // For a main phase the phase it is a sub-phase of (null for the root); for an
  // auxiliary phase its main phase.
  TFMOPhase* ParentPhase() const { return FParentPhase; }
  std::int32_t Number() const { return FNumber; }
  const std::string& Name() const { return FName; }
  TProjectDB::TPhaseType PhaseType() const { return FPhaseType; }

  // The auxiliary phase registered for a phase type; null when none.
  TFMOPhase* GetAuxiliaryPhase(TProjectDB::TPhaseType APhaseType) const;
  // Adds or replaces the entry (not owned); a null phase reads back as none.
  void SetAuxiliaryPhase(TProjectDB::TPhaseType APhaseType, TFMOPhase* APhase);

private:
  TFMOProject* FProject = nullptr;
  TFMOPhase* FParentPhase = nullptr;
  std::int32_t FNumber = 0;
  std::string FName;
  TProjectDB::TPhaseType FPhaseType{};
  std::map<TProjectDB::TPhaseType, TFMOPhase*> FAuxiliaryPhases;
};

}  // namespace qvx
