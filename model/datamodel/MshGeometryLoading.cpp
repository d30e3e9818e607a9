// The data model's steps that join the loaded mesh and structures together.
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

void TDataModel::InitializeStructuralElements() {
  using enum TStructureType;
  TStructureBuilder& builder = *FStructureBuilder;
  SetStructureExists(fsBeam, builder.BuildBeams());
  SetStructureExists(fsPlate, builder.BuildPlates());
  SetStructureExists(fsGeoGrid, builder.BuildGeoGrids());
  // Read here on purpose: whatever the later builders add to the structure list, interfaces and
  // piles among them, stays out of this count.
  FAxisStrCount = FStructureList.Count();
  // The interface node count follows the soil element: 10-node elements give 6, and other sizes
  // give 8.
  SetStructureExists(fsInterface, builder.BuildInterfaces(FGenInfo->NrNodesPerElement() == 10 ? 6 : 8));
  SetStructureExists(fsAddedMass, builder.BuildAddedMasses());
  SetStructureExists(fsPointSupport, builder.BuildPointSupportElements());
  SetStructureExists(fsEmbeddedPile, builder.BuildEmbeddedPileAndAnchorGroutBodies());
  SetStructureExists(fsAnchorGroutBody, builder.BuildAnchors());
  SetStructureExists(fsCable3D, builder.BuildCable3DStructure());
  SetStructureExists(fsDiscontinuity3D, builder.BuildDiscontinuities3D());
  // Embedded piles and anchor grout bodies add one between them, not one each: with a count of 5
  // and both present, the result is 6.
  if (GetStructureExists(fsEmbeddedPile) || GetStructureExists(fsAnchorGroutBody)) ++FAxisStrCount;
  builder.Clear();
}

void TDataModel::InitializeSoilAdjacencies(bool AOnlyUpdate) {
  TSoilSideLinker linker(&FClusters, FSoilElementList, FStructureList, *FSoilStructureLink);
  linker.Build(AOnlyUpdate);
}

}  // namespace qvx
