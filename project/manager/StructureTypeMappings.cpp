/*
 * Two translations run between the data model's structure types and the database's. A switch takes
 * a data-model type to its coarser database type; a table keyed by database type, element
 * dimension and mesh dimension leads the other way. The table is filled by its constructor and
 * read through Lookup, which checks all three keys first. Callers that hold an element type have
 * it turned into a dimension before the lookup, and the set versions run the single translation
 * over each member. A combination without an entry answers fsNone.
 */
#include "project/manager/StructureTypeMappings.h"

#include <array>

#include "projectdb/FEToolboxUtils.h"

namespace qvx {

using namespace TProjectDB;

namespace structure_type_mappings {

using enum TStructureType;
using TMappings = TStructureTypeMappings;

constexpr std::size_t MeshStructureTypeCount = EnumCount<TMeshStructureType>();
// edtNoDimension has ordinal 4, so this is 5: one slot for each of the dimensions 0 to 3 and one
// for callers that have no element dimension.
constexpr std::size_t ElementDimensionCount = TMappings::edtNoDimension + 1;
// The mesh dimension itself is the index, which makes 4 slots. Those for 0 and 1 get no entry
// below and stay fsNone.
constexpr std::size_t MeshDimensionCount = TMappings::mdt3d + 1;

struct TNDMTable {
  // By mesh structure type, element dimension and mesh dimension.
  std::array<std::array<std::array<TStructureType, MeshDimensionCount>, ElementDimensionCount>, MeshStructureTypeCount>
      Entries{};

  constexpr TNDMTable() {
    // Entries{} alone leaves each cell at the enumerator with value 0; the fill makes a cell
    // without an entry read fsNone whatever its ordinal is.
    for (auto& byElement : Entries)
      for (auto& byMesh : byElement) byMesh.fill(fsNone);
    const std::initializer_list<TMappings::TElementDimensionType> all = {TMappings::edtPoint, TMappings::edtLine,
                                                                         TMappings::edtSurface, TMappings::edtVolume,
                                                                         TMappings::edtNoDimension};
    const std::initializer_list<TMappings::TMeshDimensionType> planeAndSolid = {TMappings::mdt2d, TMappings::mdt3d};
    // Writes one answer into every cell of the given element and mesh dimensions. The calls below
    // fill separate cells, so their order does not matter; a second call on the same cell would
    // silently replace the first answer.
    const auto add = [this](TMeshStructureType AType, std::initializer_list<TMappings::TElementDimensionType> AElements,
                            std::initializer_list<TMappings::TMeshDimensionType> AMeshes, TStructureType ALegacy) {
      for (const auto element : AElements)
        for (const auto mesh : AMeshes) Entries[Ord(AType)][element][mesh] = ALegacy;
    };
    add(mstSoil, all, planeAndSolid, fsSoil);
    add(mstBeam, all, planeAndSolid, fsBeam);
    // Both dimensions must fit for a plate: surface elements in a plane mesh, or line elements in
    // a solid one, find fsNone.
    add(mstPlate, {TMappings::edtLine}, {TMappings::mdt2d}, fsPlate2D);
    add(mstPlate, {TMappings::edtSurface}, {TMappings::mdt3d}, fsPlate);
    add(mstInterface, all, planeAndSolid, fsInterface);
    // The element dimension alone decides here, so line elements give fsGeoGrid2D in a 3D mesh
    // too.
    add(mstGeogrid, {TMappings::edtLine}, planeAndSolid, fsGeoGrid2D);
    add(mstGeogrid, {TMappings::edtSurface}, planeAndSolid, fsGeoGrid);
    // Loads have no entry for volume elements or for edtNoDimension, so mstLoad without an element
    // type gives fsNone.
    add(mstLoad, {TMappings::edtPoint}, planeAndSolid, fsPointLoad);
    add(mstLoad, {TMappings::edtLine}, planeAndSolid, fsLineLoad);
    add(mstLoad, {TMappings::edtSurface}, planeAndSolid, fsDistLoad);
    // Here the mesh dimension alone decides, and the entry also holds when no element dimension is
    // given.
    add(mstFixedEndAnchor, all, {TMappings::mdt2d}, fsFixedAnchor);
    add(mstFixedEndAnchor, all, {TMappings::mdt3d}, fsPointSupport);
    add(mstExternalWaterLoadBoundary, all, planeAndSolid, fsWDistLoad);
    add(mstWell, all, planeAndSolid, fsWell);
    add(mstDrain, {TMappings::edtLine}, planeAndSolid, fsDrain);
    add(mstDrain, {TMappings::edtSurface}, planeAndSolid, fsSurfaceDrain);
    add(mstHeatPipe, all, planeAndSolid, fsHeatpipe);
    add(mstEmbeddedBeam, all, {TMappings::mdt3d}, fsEmbeddedPile);
    add(mstEmbeddedBeam, all, {TMappings::mdt2d}, fsEmbeddedPileRow);
    add(mstNodeToNodeAnchor, all, planeAndSolid, fsNodeToNodeAnchor);
    add(mstConnectionOnStructure, all, planeAndSolid, fsHingePoint);
    add(mstRigidBody, all, planeAndSolid, fsRigidBody);
    add(mstAddedMass, all, planeAndSolid, fsAddedMass);
    add(mstFixity, all, planeAndSolid, fsPrediscDispl);
    add(mstRotationFixity, all, planeAndSolid, fsNodeRotationFixity);
    add(mstDiscontinuity, {TMappings::edtLine}, {TMappings::mdt2d}, fsDiscontinuity2D);
    add(mstDiscontinuity, {TMappings::edtSurface}, {TMappings::mdt3d}, fsDiscontinuity3D);
    add(mstCable, all, {TMappings::mdt2d}, fsCable2D);
    add(mstCable, all, {TMappings::mdt3d}, fsCable3D);
  }
};

// Being constexpr, the constructor runs in the compiler, where an index outside the arrays stops
// the build instead of writing past them.
constexpr TNDMTable NDMToLegacyStructureType;

// A type entered in the table above needs its case here as well, or its way back to the database
// type ends in mstNone.
constexpr TMeshStructureType LegacyToMeshStructureType(TStructureType AType) {
  switch (AType) {
    case fsNone: return mstNone;
    case fsSoil: return mstSoil;
    case fsBeam: return mstBeam;
    case fsPlate:
    case fsPlate2D: return mstPlate;
    case fsInterface: return mstInterface;
    case fsGeoGrid:
    case fsGeoGrid2D: return mstGeogrid;
    case fsDistLoad:
    case fsLineLoad:
    case fsPointLoad: return mstLoad;
    case fsPointSupport:
    case fsFixedAnchor: return mstFixedEndAnchor;
    case fsWDistLoad: return mstExternalWaterLoadBoundary;
    case fsPrediscDispl:
    case fsNodeFixity: return mstFixity;
    case fsNodeRotationFixity: return mstRotationFixity;
    case fsWell: return mstWell;
    case fsDrain:
    case fsSurfaceDrain: return mstDrain;
    case fsHeatpipe: return mstHeatPipe;
    case fsEmbeddedPile:
    case fsEmbeddedPileRow: return mstEmbeddedBeam;
    case fsNodeToNodeAnchor: return mstNodeToNodeAnchor;
    case fsHingePoint: return mstConnectionOnStructure;
    case fsRigidBody: return mstRigidBody;
    case fsAddedMass: return mstAddedMass;
    case fsDiscontinuity2D:
    case fsDiscontinuity3D: return mstDiscontinuity;
    case fsCable2D:
    case fsCable3D: return mstCable;
    default: return mstNone;
  }
}

// The key's element dimension of an element type, from the element-topology
// library; a dimension outside 0..3 has no key.
bool ElementDimensionOf(TMeshElementType AType, TMappings::TElementDimensionType& ADimension) {
  const int dimension = TFEToolboxUtils::GetDimensionOfElementType(AType);
  // On false ADimension keeps its old value. The cast below holds because edtPoint to edtVolume
  // are numbered 0 to 3: dimension 2 becomes edtSurface.
  if (dimension < 0 || dimension > TMappings::edtVolume) return false;
  ADimension = static_cast<TMappings::TElementDimensionType>(dimension);
  return true;
}

}  // namespace structure_type_mappings

using namespace structure_type_mappings;

TMeshStructureType TStructureTypeMappings::LegacyStructureTypeToMeshStructureType(TStructureType ALegacyStructureType) {
  return LegacyToMeshStructureType(ALegacyStructureType);
}

// Types that share a database type merge: a set of fsPlate and fsPlate2D comes back as mstPlate
// alone.
TMeshStructureTypeSet TStructureTypeMappings::LegacyStructureTypesToMeshStructureTypes(
    TStructureTypeSet ALegacyStructureTypes) {
  TMeshStructureTypeSet result;
  for (std::size_t t = 0; t < EnumCount<TStructureType>(); ++t) {
    const auto type = static_cast<TStructureType>(t);
    if (!ALegacyStructureTypes.Contains(type)) continue;
    const TMeshStructureType mapped = LegacyToMeshStructureType(type);
    // fsNone is the one type whose entry is mstNone.
    if (mapped != mstNone || type == fsNone) result.Include(mapped);
  }
  return result;
}

TStructureType TStructureTypeMappings::Lookup(TMeshStructureType AMeshStructureType,
                                              TElementDimensionType AElementDimension, std::int32_t AMeshDimension) {
  const auto type = static_cast<std::size_t>(Ord(AMeshStructureType));
  // The array indexing below checks nothing itself, so each key is tested here. Mesh dimensions 0
  // and 1 pass the test but find fsNone.
  if (type >= MeshStructureTypeCount || AElementDimension >= ElementDimensionCount || AMeshDimension < 0 ||
      static_cast<std::size_t>(AMeshDimension) >= MeshDimensionCount)
    return fsNone;
  return NDMToLegacyStructureType.Entries[type][AElementDimension][static_cast<std::size_t>(AMeshDimension)];
}

TStructureType TStructureTypeMappings::NDMStructureTypeToLegacyStructureType(TMeshStructureType ANDMMeshStructureType,
                                                                             std::int32_t AMeshDimension,
                                                                             TMeshElementType AMeshElementType) {
  TElementDimensionType dimension = edtNoDimension;
  // Without an element type the library is not asked and edtNoDimension stays the key. Then just
  // the types entered for all element dimensions answer: in a 3D mesh mstBeam gives fsBeam, while
  // mstPlate gives fsNone.
  if (AMeshElementType != metNone && AMeshElementType != metNoElement &&
      !ElementDimensionOf(AMeshElementType, dimension))
    return fsNone;
  return Lookup(ANDMMeshStructureType, dimension, AMeshDimension);
}

TStructureTypeSet TStructureTypeMappings::NDMStructureTypesToLegacyStructureTypes(
    TMeshStructureTypeSet ANDMStructureTypes, std::int32_t AMeshDimension, TMeshElementType AMeshElementType) {
  TStructureTypeSet result;
  // An empty set returns before the element type is looked up, so an unknown element type raises
  // nothing here.
  if (ANDMStructureTypes.Empty()) return result;
  TElementDimensionType dimension = edtNoDimension;
  if (!ElementDimensionOf(AMeshElementType, dimension)) return result;
  // One element dimension serves the whole set. For line elements in a 2D mesh, mstPlate and
  // mstLoad become fsPlate2D and fsLineLoad.
  for (std::size_t t = 0; t < MeshStructureTypeCount; ++t) {
    const auto type = static_cast<TMeshStructureType>(t);
    if (!ANDMStructureTypes.Contains(type)) continue;
    const TStructureType mapped = Lookup(type, dimension, AMeshDimension);
    if (mapped != fsNone) result.Include(mapped);
  }
  return result;
}

}  // namespace qvx
