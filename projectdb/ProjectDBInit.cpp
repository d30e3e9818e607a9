/*
 * Starts and ends the project-database layer under one shared guard, whose answer decides whether
 * the work runs; the calculation model starts first and ends last, after the SQLite library is
 * unloaded.
 */
#include "projectdb/ProjectDBInit.h"

#include "runtime/UnitGuard.h"
#include "model/CalcModelInit.h"
#include "projectdb/FEToolboxUtils.h"
#include "projectdb/SQLiteApiInternal.h"
#include "projectdb/StressPointTransform.h"

namespace qvx {

namespace projectdb_init {
UnitGuard guard;
}

void initializeProjectDB() {
  if (!projectdb_init::guard.Enter()) return;
  initializeCalcModel();
  InitializeFEToolboxUtils();
}

void finalizeProjectDB() {
  if (!projectdb_init::guard.Leave()) return;
  ClearInterpolationFactorsCache();
  FinalizeFEToolboxUtils();
  TSQLiteApi_Internal::UnloadLibrary();
  finalizeCalcModel();
}

}  // namespace qvx
