/*
 * Brings up the tables, registrations and mesher library the data model relies on, and takes the
 * registrations down again. A shared guard decides in both functions whether a call does the work
 * or returns at once, so starts and ends must be paired.
 */
#include "model/datamodel/DataModelInit.h"

#include "runtime/UnitGuard.h"
#include "model/CalcModelInit.h"
#include "model/datamodel/EntityDescription.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MesherLibrary.h"
#include "model/datamodel/NDMResultsProvider_Virtual.h"
#include "model/datamodel/ResultDataWithoutContourType.h"
#include "model/datamodel/SoilElem3DTetra.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

namespace datamodel_init {
UnitGuard guard;
}

void initializeDataModel() {
  if (!datamodel_init::guard.Enter()) return;
  initializeCalcModel();
  // The name tables the model's descriptions read (the project types' display names among them).
  InitializeProjectEnvironmentTexts();
  InitializeGlobalDataModelTexts();
  TetraShapeDataStorage();
  LoadMesherLibrary();
  RegisterEntityTypes();
  RegisterStateTrackerConstructor();
}

void finalizeDataModel() {
  if (!datamodel_init::guard.Leave()) return;
  UnregisterEntityTypes();
  TLeafStateTrackerFactory::Clear();
  TResultProviderWithoutContourTypeRegistry::RemoveRegisteredProviders();
  TNDMResultsProvider_Virtual::Clear();
  // Last, mirroring the start, where the calculation model comes first.
  finalizeCalcModel();
}

}  // namespace qvx
