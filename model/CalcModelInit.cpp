/*
 * Brings the calculation model up and down as one unit. The start sets up the two layers beneath
 * first, then the model's own units, and registers the model classes between the state feature and
 * the phases. The end runs the steps that have a counterpart in exactly the opposite order, so a
 * unit is taken down before those set up ahead of it. One guard, shared by both functions, decides
 * whether a call does any work.
 */
#include "model/CalcModelInit.h"

#include <array>

#include "runtime/UnitGuard.h"
#include "model/AccessStrategyIP_Base.h"
#include "model/AccessStrategyIP_Default.h"
#include "model/CalcInfo.h"
#include "model/CalculatedResults.h"
#include "model/DesignApproachContainer.h"
#include "model/DesignApproaches.h"
#include "model/GenInfo.h"
#include "model/LoadFactorLabels.h"
#include "model/MPMMode.h"
#include "model/MaterialFactorLabels.h"
#include "model/QvxDeformStates.h"
#include "model/QvxPhases.h"
#include "model/QvxPorePresStates.h"
#include "model/QvxReachedStates.h"
#include "model/QvxShapeFunctions.h"
#include "model/QvxStateFeature.h"
#include "model/QvxUserFeatureReferences.h"
#include "model/SIPsStates.h"
#include "model/StagedIPDeclarations.h"
#include "model/StagedUserFeatures.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/VistarXWrapper.h"
#include "objects/ObjectsInit.h"
#include "project/ProjEnvInit.h"

namespace qvx {

namespace calcmodel_init {

UnitGuard guard;

// The model classes stored projects re-create by type name: factor labels,
// design approaches and the state bases (their kinds are not registered).
const std::array<const TQvxObjectClass*, 11>& ModelClasses() {
  // Built on the first call and shared by start and end, so both loops see the same classes. The
  // size is part of the type: a twelfth entry without raising it does not compile, while a size
  // larger than the list leaves null pointers at the end.
  static const std::array<const TQvxObjectClass*, 11> classes{
      &TLoadFactorLabel::StaticClassType(),         &TLoadFactorLabels::StaticClassType(),
      &TMaterialFactorLabel::StaticClassType(),     &TMaterialFactorLabels::StaticClassType(),
      &TDesignApproach::StaticClassType(),          &TDesignApproaches::StaticClassType(),
      &TDesignApproachContainer::StaticClassType(), &TPSLoading::StaticClassType(),
      &TPSDeformation::StaticClassType(),           &TPSPorePres::StaticClassType(),
      &TPSReachedValues::StaticClassType()};
  return classes;
}

}  // namespace calcmodel_init

void initializeCalcModel() {
  // A false from Enter skips everything, the two lower layers included.
  if (!calcmodel_init::guard.Enter()) return;
  initializeProjEnv();
  initializeObjects();
  InitializeMPMMode();
  InitializeAccessStrategyIP_Base();
  InitializeAccessStrategyIP_Default();
  InitializeQvxShapeFunctions();
  InitializeVistarXWrapper();
  InitializeSystemOfUnits_DataModel();
  InitializeGenInfo();
  InitializeCalcInfo();
  InitializeCalculatedResults();
  SetDesignApproachesEnabled(true);
  InitializeQvxStateFeature();
  for (const TQvxObjectClass* modelClass : calcmodel_init::ModelClasses())
    TQvxObjectClassRegistry::RegisterClass(modelClass);
  InitializeQvxPhases();
  InitializeStagedIPDeclarations();
  InitializeQvxUserFeatureReferences();
  InitializeSIPsStates();
  InitializeStagedUserFeatures();
}

void finalizeCalcModel() {
  if (!calcmodel_init::guard.Leave()) return;
  FinalizeStagedUserFeatures();
  FinalizeQvxUserFeatureReferences();
  FinalizeStagedIPDeclarations();
  FinalizeQvxPhases();
  // Sits between the phases and the state feature, mirroring the start; within the loop the
  // classes go in the order they were registered, not reversed.
  for (const TQvxObjectClass* modelClass : calcmodel_init::ModelClasses())
    TQvxObjectClassRegistry::UnregisterClass(modelClass);
  FinalizeQvxStateFeature();
  SetDesignApproachesEnabled(false);
  FinalizeCalculatedResults();
  FinalizeSystemOfUnits_DataModel();
  FinalizeVistarXWrapper();
  FinalizeAccessStrategyIP_Base();
  finalizeObjects();
  finalizeProjEnv();
}

}  // namespace qvx
