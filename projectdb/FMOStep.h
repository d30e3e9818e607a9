// A calculation step of a phase.
#pragma once

#include <cstdint>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOPhase;

class TFMOStep : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOStep, TDBFacadeManagedObject)

public:
  TFMOStep(TDBId AID, TFMOPhase* APhase, std::int32_t ANumber, std::int32_t AGlobalNumber)
      : TDBFacadeManagedObject(AID), FPhase(APhase), FNumber(ANumber), FGlobalNumber(AGlobalNumber) {}

  TFMOPhase* Phase() const { return FPhase; }
  // The number stored in the database.
  std::int32_t LocalNumber() const { return FNumber; }
  // Project-wide running step number; -1 for steps of phases that are not main phases.
  std::int32_t GlobalNumber() const { return FGlobalNumber; }

private:
  TFMOPhase* FPhase = nullptr;
  std::int32_t FNumber{};
  std::int32_t FGlobalNumber{};
};

}  // namespace qvx
