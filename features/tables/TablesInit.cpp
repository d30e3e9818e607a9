/*
 * Fills the program-wide registries that the result tables depend on, and empties them again.
 * initializeTables enters a maker for each stored table kind and the column names of the
 * information tables. finalizeTables takes the entries out by class name, starting with the one
 * registered last and ending with the model tables. The two must stay matched: a kind added to one
 * needs its entry in the other.
 */
#include "features/tables/TablesInit.h"

#include <memory>

#include "features/tables/TableDataActiveStructures.h"
#include "features/tables/TableDataCSStructures.h"
#include "features/tables/TableDataCrossSection.h"
#include "features/tables/TableDataInputNodes.h"
#include "features/tables/TableDataLoadDisplacements.h"
#include "features/tables/TableDataModel.h"
#include "features/tables/TableDataStepInfo.h"
#include "features/tables/TableDataStructuralForces.h"
#include "features/tables/TableDataStructures.h"
#include "visualization/core/VisualizationDataManager.h"

namespace qvx {

namespace tables_init {

// The stored-view kind of a table data class with an empty maker.
template <class T>
void RegisterTableKind(const char* AClassName) {
  // The identifier comes from T, but the class name is passed in, because Unregister later finds
  // the entry by that name alone.
  TVisualizationDataManager::Register(T::kViewDataIdentifier, AClassName,
                                      [](TVisualizationProject_Abstract* AProjectManager) {
                                        // The lambda captures nothing, since T is fixed at compile
                                        // time. Whoever calls the maker owns the new object.
                                        return std::unique_ptr<TVisualizationDataBase>(T::CreateEmpty(AProjectManager));
                                      });
}

// Shared by registration and removal, so the names cannot drift apart. The position matters:
// initializeTables pairs each index with a type by hand, and the compiler does not check the
// pairing.
constexpr const char* kCrossSectionTableClasses[] = {"TTableDataCrossSection", "TTableDataCSStructures",
                                                     "TTableDataStructuralForces2D", "TTableDataStructuralForces3D",
                                                     "TTableDataStructuralForces3DCrossSection"};

}  // namespace tables_init

void initializeTables() {
  registerModelTableData();
  tables_init::RegisterTableKind<TTableDataCrossSection>(tables_init::kCrossSectionTableClasses[0]);
  tables_init::RegisterTableKind<TTableDataCSStructures>(tables_init::kCrossSectionTableClasses[1]);
  tables_init::RegisterTableKind<TTableDataStructuralForces2D>(tables_init::kCrossSectionTableClasses[2]);
  tables_init::RegisterTableKind<TTableDataStructuralForces3D>(tables_init::kCrossSectionTableClasses[3]);
  tables_init::RegisterTableKind<TTableDataStructuralForces3DCrossSection>(tables_init::kCrossSectionTableClasses[4]);
  // The column names of the model-information tables, in the program body's order.
  RegisterLoadInfoColumnNames();
  RegisterInputNodeColumnNames();
  RegisterNodeFixityColumnNames();
  RegisterClusterColumnNames();
  RegisterStepResultColumnNames();
  TVisualizationDataManager::Register(
      TTableDataStructures::kViewDataIdentifier, "TTableDataStructures",
      [](TVisualizationProject_Abstract* AProjectManager) {
        return std::unique_ptr<TVisualizationDataBase>(TTableDataStructures::CreateEmpty(AProjectManager));
      });
}

void finalizeTables() {
  TVisualizationDataManager::Unregister("TTableDataStructures");
  // Walks the whole array, so a name added there is removed here without further change, but it
  // still needs its own RegisterTableKind call above.
  for (const char* name : tables_init::kCrossSectionTableClasses) TVisualizationDataManager::Unregister(name);
  UnregisterStepResultColumnNames();
  UnregisterClusterColumnNames();
  UnregisterNodeFixityColumnNames();
  UnregisterInputNodeColumnNames();
  UnregisterLoadInfoColumnNames();
  unregisterModelTableData();
}

}  // namespace qvx
