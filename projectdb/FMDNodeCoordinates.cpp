/*
 * Offers a mesh's node coordinates as 2D or 3D records through two views over the same data
 * strategy. Both views exist from construction, and the mesh's dimension is checked at each
 * access.
 */
#include "projectdb/FMDNodeCoordinates.h"

namespace qvx {

namespace fmd_node_coordinates {

const TFMOMesh& AssignedMesh(const TFMDNodeCoordinates& AData, int ADimension) {
  const TFMOMesh* mesh = AData.Mesh();
  if (!mesh) throw EDBFacadeManagedData("Mesh not assigned, cannot get its nodes");
  // Asking for 2D nodes on a mesh of dimension 3 ends in "Cannot return 2D nodes on a mesh with
  // dimension 3".
  if (mesh->Dimension() != ADimension)
    throw EDBFacadeManagedData(Format(ADimension == 2 ? "Cannot return 2D nodes on a mesh with dimension %d"
                                                      : "Cannot return 3D nodes on a mesh with dimension %d",
                                      {mesh->Dimension()}));
  return *mesh;
}

}  // namespace fmd_node_coordinates

// The views take Strategy() from the base, which is built first, because the parameter has already
// been moved from.
TFMDNodeCoordinates::TFMDNodeCoordinates(TDBFacadeManagedObject* AAssociatedOwner,
                                         std::unique_ptr<TDataOwningStrategy> ADataOwningStrategy)
    : TDBFacadeManagedData(AAssociatedOwner, std::move(ADataOwningStrategy)),
      FNodes2D(std::make_unique<TTypedEnumerable<TCoord2D>>(Strategy())),
      FNodes3D(std::make_unique<TTypedEnumerable<TCoord3D>>(Strategy())) {}

// The views go before the base part, whose strategy they were built on.
TFMDNodeCoordinates::~TFMDNodeCoordinates() {
  FNodes3D.reset();
  FNodes2D.reset();
}

const TDBFacadeManagedData::TTypedEnumerable<TFMDNodeCoordinates::TCoord2D>& TFMDNodeCoordinates::Nodes2D() const {
  fmd_node_coordinates::AssignedMesh(*this, 2);
  return *FNodes2D;
}

const TDBFacadeManagedData::TTypedEnumerable<TFMDNodeCoordinates::TCoord3D>& TFMDNodeCoordinates::Nodes3D() const {
  fmd_node_coordinates::AssignedMesh(*this, 3);
  return *FNodes3D;
}

}  // namespace qvx
