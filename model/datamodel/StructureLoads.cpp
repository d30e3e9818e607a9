/*
 * Supplies the geometry of load elements: where a point falls on them, which shape data they use
 * and which way they push. Point-factor queries go to shared point, line or triangle routines,
 * with a variant that takes deformed positions instead of the stored coordinates. Plane water
 * loads add a step: their PostProcess runs the inherited one, then turns each node's scalar
 * pressure into a vector with the help of the local system, which therefore has to be set up by
 * then.
 */
#include "model/datamodel/StructureLoads.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/StructureShapes.h"

namespace qvx {

// --- TStructureLoad -------------------------------------------------------------------

TLoadOrientation TStructureLoad::LoadOrientation() const {
  // Node numbers running from 12 to 7 give the negative side, from 7 to 12 the positive. With a
  // single node, first and last are the same, which counts as negative.
  return GetConnec(0) >= GetConnec(Nodes().Count() - 1) ? TLoadOrientation::loNegativeSide
                                                        : TLoadOrientation::loPositiveSide;
}

void TStructureLoad::InitializeLocalAxes() {
  TQvxPointRec sum;
  for (std::int32_t i = 0; i < Nodes().Count(); ++i) sum = sum + NodeCoord(i);
  // Without nodes the old location stays, which avoids a division by zero. Nodes at x = 0, 1 and 5
  // give x = 2, the mean and not the middle of the extent.
  if (Nodes().Count() > 0) FLocalCoords.Location = (1.0 / Nodes().Count()) * sum;
}

// --- point and line loads -------------------------------------------------------------

TStructurePointLoad::TStructurePointLoad(std::int32_t AElementID)
    : TStructureLoad(AElementID, TStructureType::fsPointLoad) {
  SetNrNodes(1);
}

bool TStructurePointLoad::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return SinglePointFactors(NodeCoord(0), P, Xi, Eta, Zeta);
}

bool TStructurePointLoad::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                                  double& Xi, double& Eta, double& Zeta) const {
  return SinglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

TStructureLineLoad::TStructureLineLoad(std::int32_t AElementID, std::int32_t NrNodes)
    : TStructureLoad(AElementID, TStructureType::fsLineLoad) {
  SetNrNodes(NrNodes);
}

bool TStructureLineLoad::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return CalculateLinePointFactors(P, Xi, Eta, Zeta);
}

bool TStructureLineLoad::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                                 double& Xi, double& Eta, double& Zeta) const {
  return CalculateDeformedLinePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

// --- distributed loads ----------------------------------------------------------------

bool TStructureDistLoad::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return CalculateTrianglePointFactors(P, Xi, Eta, Zeta);
}

bool TStructureDistLoad::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                                 double& Xi, double& Eta, double& Zeta) const {
  return CalculateDeformedTrianglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

const TShapeData* TStructureDistLoad6::GetShapeData() const { return &Triangle6ClockWiseShapeData(); }
const TShapeData* TStructureDistLoad8::GetShapeData() const { return &Quad8ClockWiseShapeData(); }

// --- water loads ----------------------------------------------------------------------

bool TStructureWDistLoad::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return CalculateTrianglePointFactors(P, Xi, Eta, Zeta);
}

bool TStructureWDistLoad::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                                  double& Xi, double& Eta, double& Zeta) const {
  return CalculateDeformedTrianglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

TQvxPointRec TStructureWDistLoad::GetNormal() const {
  // Reached by kinds that do not override it, such as the plane water load, whose direction varies
  // from node to node on an arc and is worked out in ApplyWaterLoadDirections.
  throw EInvalidOperation(Format("GetNormal should not be called for %s", {ClassName()}));
}

const TShapeData* TStructureWDistLoad6::GetShapeData() const { return &Triangle6ClockWiseShapeData(); }

void TStructureWDistLoad6::GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const {
  N1 = GetConnec(1);
  N2 = GetConnec(3);
  N3 = GetConnec(5);
  // There are only three middle nodes, so the fourth slot is set to 0 rather than left with the
  // caller's old value.
  N4 = 0;
}

TQvxPointRec TStructureWDistLoad6::GetNormal() const {
  const TShapeData* shape = GetShapeData();
  // The shape indices are positions within this element, as NodeCoord expects, not global node
  // numbers. Their order fixes the sign of the normal: exchanging two corners would reverse it.
  return -1.0 * TQvxPointRec::TriNormal(NodeCoord(shape->GetNodeIndices(0)), NodeCoord(shape->GetNodeIndices(1)),
                                        NodeCoord(shape->GetNodeIndices(2)));
}

TStructureWDistLoad2d::TStructureWDistLoad2d(std::int32_t AElementID, std::int32_t NrNodes)
    : TStructureWDistLoad(AElementID, 0) {
  SetNrNodes(NrNodes);
}

void TStructureWDistLoad2d::InitializeLocalAxes() {
  // A curved line takes only the centre here. ApplyWaterLoadDirections can do without the chord
  // axes on an arc, because it replaces the axis-based direction with a radial one.
  if (IsCurved()) SetLineCircleCentre();
  else SetPlaneLineAxes(false);
}

void TStructureWDistLoad2d::GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const {
  LineLinkNodes(
      Nodes().Count(), [this](std::int32_t i) { return GetConnec(i); }, N1, N2, N3, N4);
}

bool TStructureWDistLoad2d::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return CalculateLinePointFactors(P, Xi, Eta, Zeta);
}

bool TStructureWDistLoad2d::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions,
                                                    const TQvxPointRec& P, double& Xi, double& Eta,
                                                    double& Zeta) const {
  return CalculateDeformedLinePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

void TStructureWDistLoad2d::PostProcess() {
  TStructureWDistLoad::PostProcess();
  ApplyWaterLoadDirections();
}

// In both cases the direction lies to the left of the path from the first node to the last, so
// reversing the node order reverses the load. It must run once per set of delivered pressures,
// since it overwrites the scalar it reads.
void TStructureWDistLoad2d::ApplyWaterLoadDirections() {
  using enum TStructureForcesResultTypeVector;
  const std::int32_t n = Nodes().Count();
  // An arc turning counter-clockwise (seen from +Z) has its centre on the left.
  bool towardsCentre = false;
  if (FLocalCoords.IsCircle) {
    const TQvxPointRec a = NodeCoord(MiddleNodeIndex()) - NodeCoord(0);
    const TQvxPointRec b = NodeCoord(n - 1) - NodeCoord(MiddleNodeIndex());
    // For nodes (1, 0), (0, 1), (-1, 0) the steps are a = (-1, 1) and b = (-1, -1); the cross
    // product's Z is 2, so the arc turns counter-clockwise and node 0 gets (-1, 0, 0) instead of
    // the outward (1, 0, 0).
    towardsCentre = TQvxPointRec::Cross(a, b).Z > 0.0;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    TQvxPointRec direction = FLocalCoords.Axis1.Perp2D();
    if (FLocalCoords.IsCircle) {
      direction = (NodeCoord(i) - FLocalCoords.Location).Normalized();
      if (towardsCentre) direction = -1.0 * direction;
    }
    TStructureForces* forces = Forces().Items(i);
    // Read before the raw vector is replaced. With axis 1 = (1, 0, 0) the direction is (0, 1, 0),
    // and a raw (0, 0, -50) becomes (0, -50, 0); Z is then 0 and no longer holds the pressure.
    const double q = forces->GetResultVector(rtvWaterLoadRaw).Z;
    forces->SetResultVector(rtvWaterLoadRaw, q * direction);
    forces->SetResultVector(rtvWaterLoad, q * direction);
  }
}

}  // namespace qvx
