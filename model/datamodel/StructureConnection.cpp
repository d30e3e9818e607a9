/*
 * Treats a connection as a single point at the reference node of its first pair and gives it local
 * axes, either copied from the reference part or, between two 3D plates, built with the help of
 * the second pair. A node or reference part that is needed but unset raises EArgumentNilException.
 */
#include "model/datamodel/StructureConnection.h"

#include "runtime/Exceptions.h"

namespace qvx {

namespace structure_connection {

TQvxPointRec NodePosition(const TNode& ANode) {
  if (!ANode) throw EArgumentNilException("The node of a connection is not assigned");
  return ANode.Coord();
}

}  // namespace structure_connection

bool TStructureConnection::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return SinglePointFactors(structure_connection::NodePosition(ReferenceNode()), P, Xi, Eta, Zeta);
}

bool TStructureConnection::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions,
                                                   const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  // The position comes from the caller's deformed positions, so the reference node is not read
  // here.
  return SinglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

const TStructure& TStructureConnection::referencePart() const {
  const TStructure* part = ReferencePart();
  if (!part) throw EArgumentNilException("The reference part of a connection is not assigned");
  return *part;
}

void TStructureConnection::SetAxesOfReferencePart() {
  // The lookups that can raise come before the first write, so a failure leaves the old axes in
  // place.
  const TStructureCoordSystem& reference = referencePart().LocalCoords();
  FLocalCoords.Location = structure_connection::NodePosition(ReferenceNode());
  FLocalCoords.Axis1 = reference.Axis1;
  FLocalCoords.Axis2 = reference.Axis2;
  FLocalCoords.Axis3 = reference.Axis3;
}

bool TStructureConnection3D::GetEnabled() const {
  const TConnectionNodePair& pair = ConnectionNodePair();
  return pair.ReferencePart && pair.CustomPart && pair.ReferencePart->Enabled() && pair.CustomPart->Enabled();
}

void TStructureConnectionPlatePlate::InitializeLocalAxes() {
  const TQvxPointRec first = structure_connection::NodePosition(ReferenceNode());
  const TQvxPointRec second = structure_connection::NodePosition(ConnectionNodePairs().Items(1)->ReferenceNode);
  FLocalCoords.Location = first;
  FLocalCoords.Axis1 = (second - first).Normalized();
  FLocalCoords.Axis3 = referencePart().LocalCoords().Axis3.Normalized();
  // Needs axes 1 and 3 first: axis 3 (0, 0, 1) and axis 1 (1, 0, 0) give (0, 1, 0), a right-handed
  // set.
  FLocalCoords.Axis2 = TQvxPointRec::Cross(FLocalCoords.Axis3, FLocalCoords.Axis1);
}

}  // namespace qvx
