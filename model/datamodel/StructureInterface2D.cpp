/*
 * Derives the geometry of a plane-model interface from its node line: length, local system,
 * normals and link nodes. PostProcess builds the local system first; GetNormalAt then depends on
 * the circle flag and centre kept there. Point-factor queries are passed to the shared line
 * routines.
 */
#include "model/datamodel/StructureInterface2D.h"

namespace qvx {

TStructureInterface2D::TStructureInterface2D(std::int32_t No, std::int32_t NrNodes) : TStructureInterface(No) {
  SetNrNodes(NrNodes);
}

void TStructureInterface2D::CalculateLength() { FLength = PolylineLength(); }

bool TStructureInterface2D::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return CalculateLinePointFactors(P, Xi, Eta, Zeta);
}

bool TStructureInterface2D::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions,
                                                    const TQvxPointRec& P, double& Xi, double& Eta,
                                                    double& Zeta) const {
  return CalculateDeformedLinePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

void TStructureInterface2D::InitializeLocalAxes() {
  // The chord axes come first because the circle step replaces only the location: a curved line
  // ends up with chord axes placed at the arc's centre.
  SetPlaneLineAxes(false);
  if (IsCurved()) SetLineCircleCentre();
}

TQvxPointRec TStructureInterface2D::GetNormalAt(double Xi, double) const {
  if (!FLocalCoords.IsCircle) return FLocalCoords.Axis2;
  // With the centre at (0, 0) and the point at (2, 0) this gives (-1, 0, 0), so the normal turns
  // along an arc.
  return (FLocalCoords.Location - PolylinePoint(Xi)).Normalized();
}

void TStructureInterface2D::GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const {
  LineLinkNodes(
      Nodes().Count(), [this](std::int32_t i) { return GetConnec(i); }, N1, N2, N3, N4);
}

void TStructureInterface2D::GetWallLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3,
                                             std::int32_t& N4) const {
  LineLinkNodes(
      Nodes().Count(), [this](std::int32_t i) { return GetConnecW(i); }, N1, N2, N3, N4);
}

void TStructureInterface2D::PostProcess() {
  InitializeLocalCoords();
  RefreshLinkedNodes();
}

void TStructureInterface2D::CalculateMP() { CalculateMiddleNodeMP(); }

}  // namespace qvx
