// The state of a staged user feature in one phase.
#pragma once

#include <cstdint>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOPhase;
class TFMOStagedUserFeature;
class TFMOMaterial;

class TFMOStagedUserFeaturePhaseState : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOStagedUserFeaturePhaseState, TDBFacadeManagedObject)

public:
  TFMOStagedUserFeaturePhaseState(TDBId AID, TFMOPhase* APhase, TFMOStagedUserFeature* AStagedUserFeature,
                                  bool AIsEnabled, TFMOMaterial* AMaterial)
      : TDBFacadeManagedObject(AID),
        FPhase(APhase),
        FStagedUserFeature(AStagedUserFeature),
        FIsEnabled(AIsEnabled),
        FMaterial(AMaterial) {}

  TFMOPhase* Phase() const { return FPhase; }
  TFMOStagedUserFeature* StagedUserFeature() const { return FStagedUserFeature; }
  // The feature is active in the phase.
  bool IsEnabled() const { return FIsEnabled; }
  // The material assigned in the phase; null when none.
  TFMOMaterial* Material() const { return FMaterial; }

private:
  TFMOPhase* FPhase = nullptr;
  TFMOStagedUserFeature* FStagedUserFeature = nullptr;
  bool FIsEnabled = false;
  TFMOMaterial* FMaterial = nullptr;
};

}  // namespace qvx
