// Which contour type answers a structure-force result type on the database
// route: the legacy force records of structure nodes are addressed by scalar or
// vector result type, the project database by contour type through the
// result-variable mapping table. Per result type, entries of a contour type and
// the structure types it serves, in registration order; the first entry that
// serves the structure type of the element asked about wins.
//
// The tables are filled by initializeResultFiles() and only read afterwards,
// from any thread, without a lock. Every pair they name must be in the mapping
// table; CheckMappedContourTypes() verifies that once the mapping table is up
// (initializeUnits() runs it, so a gap stops the program at start).
#pragma once

#include <optional>
#include <vector>

#include "model/datamodel/StructureForces.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TStructureForcesContourTypeRegistry {
public:
  struct TMappedContourType {
    TContourType ContourType = TContourType::ctUndefined;
    TStructureTypeSet StructureTypeSet;
  };
  using TMappedContourTypeArray = std::vector<TMappedContourType>;

  TStructureForcesContourTypeRegistry() = delete;

  // The contour type for the result type on the structure type; ctNone when the
  // database route has none for the pair (the caller then reads by result
  // variable). Raises Exception "Could not find mapped contour type!" for a
  // result type without entries that is not answered with ctNone directly.
  static TContourType GetContourType(TStructureForces::TResultType AResultType, TStructureType AStructureType);
  static TContourType GetContourType(TStructureForces::TResultTypeVector AResultType, TStructureType AStructureType);

  // Raises Exception "Could not find the mapped result for contour type: %s,
  // structure type: %s" for the first registered pair that the mapping table
  // lacks (scalar entries first, then vector entries, in registration order).
  // The contour type is printed by its declared name (TConvenientEnum), so the
  // names are declared before the check runs.
  static void CheckMappedContourTypes();

  // The entries of a result type; none when it has no entry array.
  static const std::optional<TMappedContourTypeArray>& EntriesOf(TStructureForces::TResultType AResultType);
  static const std::optional<TMappedContourTypeArray>& EntriesOf(TStructureForces::TResultTypeVector AResultType);

private:
  friend void initializeResultFiles();
  friend void finalizeResultFiles();
  // Fills both tables (emptied first); empties them.
  static void RegisterContourTypes();
  static void UnregisterContourTypes();
};

}  // namespace qvx
