/*
 * Starts and stops the forces feature by registering its classes, persisters, commands, factories
 * and view data with the rest of the program. Both functions go through one shared guard and do
 * nothing when it refuses. The shutdown undoes the steps in reverse order, so a step added to one
 * function needs its counterpart at the mirrored place in the other.
 */
#include "features/forces/ForcesInit.h"

#include "features/forces/CenterLineCriteriaCommands.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLineSegmentGenerator.h"
#include "features/forces/CenterLinesManager.h"
#include "features/forces/CenterLinesManagerPersisters.h"
#include "features/forces/ManipulatorEditRadii.h"
#include "features/forces/ObservablePlotCenterLineCommands.h"
#include "features/forces/CenterLineStore.h"
#include "features/forces/CenterLinesGenerate.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/StructuralForcesPlotCommands.h"
#include "features/forces/VisibleContoursExport.h"
#include "features/forces/VisualizationDataForces.h"
#include "core/HiddenSettings.h"
#include "runtime/UnitGuard.h"

namespace qvx {

namespace forces_init {
UnitGuard guard;
}

void initializeForces() {
  if (!forces_init::guard.Enter()) return;
  RegisterCenterLineCriteriaClasses();
  RegisterStructuralForcesCenterLineClasses();
  RegisterCenterLineStoreClasses();
  RegisterCenterLinesManagerPersisters();
  RegisterCenterLinesCommands();
  RegisterCenterLineCriteriaCommands();
  RegisterObservablePlotCenterLineCommands();
  RegisterStructuralForcesPlotCommands();
  // Every view's centre-line holder gets an owning list of these lines.
  TStructuralForcesCenterLinesList::SetFactory([] { return std::make_unique<TStructuralForcesCenterLines>(true); });
  InstallCenterLinesManagerFactory();
  InstallCenterLineSegmentGenerator();
  InstallVisibleContoursExport();
  RegisterForcesViewData();
  // The two hidden settings are read once here, so a later change to them does not reach the
  // manipulator through this code until the feature is initialized again.
  TManipulatorEditRadii::SetShowAllRadii(GetHiddenSetting("SHOW_ALL_RADII_DEBUGGING"));
  TManipulatorEditRadii::SetStructuralForcesDebugging(GetHiddenSetting("VISTAR_STRUCTURAL_FORCES_DEBUGGING"));
}

void finalizeForces() {
  if (!forces_init::guard.Leave()) return;
  TManipulatorEditRadii::SetStructuralForcesDebugging(false);
  TManipulatorEditRadii::SetShowAllRadii(false);
  UnregisterForcesViewData();
  UninstallVisibleContoursExport();
  UninstallCenterLineSegmentGenerator();
  UninstallCenterLinesManagerFactory();
  // An empty factory replaces the one set at startup, so centre-line holders no longer get their
  // lists from this feature.
  TStructuralForcesCenterLinesList::SetFactory({});
  UnregisterStructuralForcesPlotCommands();
  UnregisterObservablePlotCenterLineCommands();
  UnregisterCenterLineCriteriaCommands();
  UnregisterCenterLinesCommands();
  UnregisterCenterLinesManagerPersisters();
  UnregisterCenterLineStoreClasses();
  UnregisterStructuralForcesCenterLineClasses();
  UnregisterCenterLineCriteriaClasses();
  // These two resets have no matching step in initializeForces. They put the subdivision counts
  // back to 0, so that values set during the run do not carry over into a later start in the same
  // process.
  SetPrimarySubdivisionCount(0);
  SetSecondarySubdivisionCount(0);
}

}  // namespace qvx
