// Translation between the data model's structure types and the project
// database's mesh structure types. The database type is coarser: one mesh
// structure type stands for several data-model types that differ by the
// dimension of their elements or of the mesh (a plate of line elements in a
// plane mesh is fsPlate2D, of surface elements in a solid mesh fsPlate).
//
// Both tables are fixed at compile time and only read; lookups are safe from
// any thread. The two are not inverse to each other: fsNodeFixity goes to
// mstFixity, which comes back as fsPrediscDispl.
#pragma once

#include <cstdint>

#include "project/GlobalDataModelDefinitions.h"
#include "projectdb/ProjectDBTypes.h"
#include "runtime/Enum.h"

namespace qvx {

using TMeshStructureTypeSet = EnumSet<TProjectDB::TMeshStructureType>;

class TStructureTypeMappings {
public:
  TStructureTypeMappings() = delete;

  enum TElementDimensionType : std::uint8_t { edtPoint, edtLine, edtSurface, edtVolume, edtNoDimension };
  // The ordinal equals the dimension.
  enum TMeshDimensionType : std::uint8_t { mdt0d, mdt1d, mdt2d, mdt3d };

  // The database type of a data-model type; mstNone when it has none.
  static TProjectDB::TMeshStructureType LegacyStructureTypeToMeshStructureType(TStructureType ALegacyStructureType);
  // The database types of all members that have one.
  static TMeshStructureTypeSet LegacyStructureTypesToMeshStructureTypes(TStructureTypeSet ALegacyStructureTypes);

  // The data-model type of a database type in a model of AMeshDimension (2 or
  // 3) for elements of AMeshElementType; metNone and metNoElement stand for no
  // element dimension. fsNone when the combination has no entry. An element
  // type the element-topology library does not know raises its wrapper's
  // error "Unknown MeshElementType encountered: %d".
  static TStructureType NDMStructureTypeToLegacyStructureType(TProjectDB::TMeshStructureType ANDMMeshStructureType,
                                                              std::int32_t AMeshDimension,
                                                              TProjectDB::TMeshElementType AMeshElementType);
  // The same for every member, except that the element dimension always comes
  // from the element-topology library; members without entry are left out.
  static TStructureTypeSet NDMStructureTypesToLegacyStructureTypes(TMeshStructureTypeSet ANDMStructureTypes,
                                                                   std::int32_t AMeshDimension,
                                                                   TProjectDB::TMeshElementType AMeshElementType);

  // The table entry of one key; fsNone when there is none.
  static TStructureType Lookup(TProjectDB::TMeshStructureType AMeshStructureType,
                               TElementDimensionType AElementDimension, std::int32_t AMeshDimension);
};

}  // namespace qvx
