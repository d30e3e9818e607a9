/*
 * Brings the registry of mapped variables up and down. Start-up initialises the project
 * environment, registers the rows and only then installs the query that reads them; shutdown
 * undoes these steps in reverse.
 */
#include "results/varmapping/VarMappingInit.h"

#include "loaders/resultfiles/MappedVariable.h"
#include "project/ProjEnvInit.h"
#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"
#include "runtime/UnitGuard.h"

namespace qvx {

namespace varmapping_init {
UnitGuard guard;

bool HasMappedVariableForQuery(TContourType AContourType, TStructureType AStructureType) {
  return TSQLiteDataProvider_VariableMappingRegistry::HasMappedVariableFor(AContourType, AStructureType);
}
}  // namespace varmapping_init

void initializeVarMapping() {
  if (!varmapping_init::guard.Enter()) return;
  initializeProjEnv();
  TSQLiteDataProvider_VariableMappingRegistry::RegisterMappedVariables();
  SetHasMappedVariableForQuery(&varmapping_init::HasMappedVariableForQuery);
}

void finalizeVarMapping() {
  if (!varmapping_init::guard.Leave()) return;
  // Cleared before the rows go, so the loaders cannot query a registry that is being emptied.
  SetHasMappedVariableForQuery(nullptr);
  TSQLiteDataProvider_VariableMappingRegistry::UnregisterMappedVariables();
  finalizeProjEnv();
}

}  // namespace qvx
