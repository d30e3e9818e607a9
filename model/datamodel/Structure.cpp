/*
 * Implements the finite-element structure base class, its straight and planar line variants, and
 * the list that holds structures. A structure owns an ordered set of node slots, its stress
 * points, a force record for each node and stress point, and a local axis system; most geometry
 * here is derived from the node order. Point searches turn a position into local coordinates Xi,
 * Eta and Zeta, which the shape functions then turn into node weights. Nodes must be assigned
 * before axes, lengths or stress points are computed, and stress points must exist before
 * CreateForces makes records for them. The list methods apply per-chain settings and look
 * structures up by node, stress point, type or number.
 */
#include "model/datamodel/Structure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Math2D.h"
#include "core/Math3D.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/MesherLibrary.h"
#include "model/datamodel/ShapeData1D.h"

namespace qvx {

namespace structure_detail {

// Distances below this count as zero, which keeps the interpolation weights further down from
// dividing by a vanishing length.
constexpr double Tolerance = 1e-10;
// Absolute slack for deciding that a point lies on an element. The triangle search compares it
// with a difference of areas and the line search with a difference of lengths, so changing it
// affects the two differently.
constexpr double OnFaceTolerance = 1e-5;
// The two-point Gauss rule on [-1, 1]: 1/sqrt(3).
constexpr double GaussPoint = 0.5773502691896257;
// Element node k of a 6-node triangle structure holds library value (0, 3, 1, 4, 2, 5)[k].
constexpr int Triangle6Order[6] = {0, 3, 1, 4, 2, 5};

double Angle(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
  // The interior angle at A.
  return TQvxPointRec::Angle(B - A, C - A);
}

}  // namespace structure_detail

// --- TStructure -----------------------------------------------------------------------

TStructure::TStructure(std::int32_t No, TStructureType AStructureType) : FID(No), FStructureType(AStructureType) {}

TStructure::~TStructure() = default;

// Checked access for code that needs a real node: an empty slot raises an error naming the slot
// and the structure. SetNrNodes creates such empty slots, so they are a normal state until the
// mesh is filled in.
TNode TStructure::NodeAt(std::int32_t AIndex) const {
  const TNode node = FNodes.Items(AIndex);
  if (!node) throw EArgumentNilException(Format("Node %d of structure %d is not assigned", {AIndex, FID}));
  return node;
}

TQvxPointRec TStructure::NodeCoord(std::int32_t AIndex, bool AUpdated) const {
  const TNode node = NodeAt(AIndex);
  return AUpdated ? node.UpdatedCoord() : node.Coord();
}

TDoubleAABB TStructure::BoundingBox() const {
  TDoubleAABB box;
  // Starting from an impossible box lets the first Expand define both corners. A structure without
  // nodes therefore returns the impossible box, not a box at the origin.
  box.InitializeAsImpossible();
  for (std::int32_t i = 0; i < FNodes.Count(); ++i) box.Expand(NodeCoord(i).AsVector3d());
  return box;
}

// Matches by pointer and relies on force record i belonging to stress point i, the order
// CreateForces sets up. The result is null for a stress point of another structure and also while
// the records have not been created.
TStructureForces* TStructure::GetSPForce(const TStressPoint* AStressPoint) const {
  for (std::int32_t i = 0; i < FStressPoints.Count(); ++i)
    if (FStressPoints.Items(i) == AStressPoint) return i < FSPForces.Count() ? FSPForces.Items(i) : nullptr;
  return nullptr;
}

std::int32_t TStructure::GetConnec(std::int32_t AIndex) const { return NodeAt(AIndex).ID(); }
std::int32_t TStructure::GetConnecS(std::int32_t) const { return 0; }
std::int32_t TStructure::GetConnecW(std::int32_t) const { return 0; }

// Grows or shrinks at the end, so nodes in the remaining slots keep their index. New slots are
// empty and make NodeAt throw until they are assigned.
void TStructure::SetNrNodes(std::int32_t ACount) {
  if (ACount < 0) lists_detail::RaiseArgumentOutOfRange();
  while (FNodes.Count() > ACount) FNodes.Delete(FNodes.Count() - 1);
  while (FNodes.Count() < ACount) FNodes.Add(TNode());
}

double TStructure::GetPSForce() const { return 0.0; }
void TStructure::DoSetPSForce(double) {}
// Without shape data the triangle qualities return their failure values and the point searches
// return false, so a subclass that wants those must supply its own shape.
const TShapeData* TStructure::GetShapeData() const { return nullptr; }
TNode TStructure::GetNodesW(std::int32_t AIndex) const { return FNodes.Items(AIndex); }
void TStructure::SetNodesW(std::int32_t, const TNode&) {}
void TStructure::InitializeLocalAxes() {}
void TStructure::DetermineIsCurved() {}
bool TStructure::GetEnabled() const { return FIsEnabled; }
bool TStructure::GetSideEnabled(std::int32_t) const { return FIsEnabled; }
void TStructure::PostProcess() {}
void TStructure::InitializeUpdatedStressPoints() {}
double TStructure::GetAreaLength() const { return 0.0; }

// Empty slots are tested before GetConnec, which would throw on them. The second parameter has no
// influence here.
bool TStructure::UseNode(std::int32_t NodeID, bool) const {
  for (std::int32_t i = 0; i < FNodes.Count(); ++i)
    if (FNodes.Items(i) && GetConnec(i) == NodeID) return true;
  return false;
}

TNode TStructure::GetNodeOtherSide(const TNode&) const { return {}; }
TQvxPointRec TStructure::GetNodeNormal() const { return FLocalCoords.Axis3; }

void TStructure::GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const {
  N1 = N2 = N3 = N4 = 0;
}

TQvxPointRec TStructure::GetNormalAt(double, double) const { return FLocalCoords.Axis3; }

// Looks up the node's local position in the shape data and evaluates the normal there. The global
// Z direction is returned when the node is empty, is not part of this structure, or no shape data
// exists.
TQvxPointRec TStructure::GetNormalAtNode(const TNode& ANode) const {
  const TShapeData* shape = GetShapeData();
  for (std::int32_t i = 0; i < FNodes.Count(); ++i)
    if (ANode && FNodes.Items(i) == ANode) {
      if (!shape) break;
      const TQvxPointRec local = shape->GetShapeLocations(i);
      return GetNormalAt(local.X, local.Y);
    }
  return {0.0, 0.0, 1.0};
}

// Reads the first three node indices of the shape as the corners, so the quality methods do not
// depend on how the element orders its nodes. Shapes that do not have exactly six node indices are
// refused.
bool TStructure::triangleCorners(bool AIsUpdatedMesh, TQvxPointRec (&ACorners)[3]) const {
  const TShapeData* shape = GetShapeData();
  if (!shape || shape->NrNodeIndices() != 6) return false;
  for (int k = 0; k < 3; ++k) ACorners[k] = NodeCoord(shape->GetNodeIndices(k), AIsUpdatedMesh);
  return true;
}

// Shortest side divided by longest side: 1 for an equilateral triangle, 0.6 for sides 3, 4 and 5.
double TStructure::GetLengthQuality(bool AIsUpdatedMesh) const {
  TQvxPointRec c[3];
  if (!triangleCorners(AIsUpdatedMesh, c)) return 0.0;
  const double a = TQvxPointRec::Distance(c[0], c[1]), b = TQvxPointRec::Distance(c[1], c[2]),
               d = TQvxPointRec::Distance(c[2], c[0]);
  return std::min({a, b, d}) / std::max({a, b, d});
}

double TStructure::GetAngleQuality(bool AIsUpdatedMesh) const {
  TQvxPointRec c[3];
  if (!triangleCorners(AIsUpdatedMesh, c)) return 0.0;
  const double smallest =
      std::min({structure_detail::Angle(c[0], c[1], c[2]), structure_detail::Angle(c[1], c[2], c[0]),
                structure_detail::Angle(c[2], c[0], c[1])});
  // Scales by 60 degrees, the largest value the smallest angle can have, so an equilateral
  // triangle gives 1 and a 45-45-90 triangle gives 0.75.
  return smallest * 3.0 / std::numbers::pi;
}

double TStructure::GetQQuality(bool AIsUpdatedMesh) const {
  TQvxPointRec c[3];
  if (!triangleCorners(AIsUpdatedMesh, c)) return 0.0;
  const double a = TQvxPointRec::Distance(c[1], c[2]), b = TQvxPointRec::Distance(c[2], c[0]),
               d = TQvxPointRec::Distance(c[0], c[1]);
  // This equals twice the inscribed radius over the circumscribed radius. Sides 3, 4 and 5 give 6
  // * 4 * 2 / 60 = 0.8, equal sides give 1, and three distinct corners on one line give 0.
  return (b + d - a) * (d + a - b) * (a + b - d) / (a * b * d);
}

// Hands all six nodes to the mesher, so the middle nodes count too, unlike in the other three
// qualities. Failure is -1 here, where the others return 0.
double TStructure::GetQualitySICN(bool AIsUpdatedMesh) const {
  const TShapeData* shape = GetShapeData();
  if (!shape || shape->NrNodeIndices() != 6) return -1.0;
  // Node k of the shape's order fills entries 3k to 3k + 2, so k = 4 lands in 12 to 14.
  std::array<double, 18> coords{};
  for (int k = 0; k < 6; ++k) {
    const TQvxPointRec p = NodeCoord(shape->GetNodeIndices(k), AIsUpdatedMesh);
    coords[static_cast<std::size_t>(3 * k)] = p.X;
    coords[static_cast<std::size_t>(3 * k + 1)] = p.Y;
    coords[static_cast<std::size_t>(3 * k + 2)] = p.Z;
  }
  return MesherTriangleQuality(coords);
}

namespace {
// Gives AList ACount records, all 0, numbered by ANodeID(i): the records of an
// earlier load are used again (and keep their storage) when there are as many,
// since every step of a model loads the same records.
template <class F>
void MakeForceRecords(TStructureForcesList& AList, std::int32_t ACount, TStructure* AStructure, F ANodeID) {
  // Reuse needs the same count and, in each slot, a record that already points to this structure.
  // A single slot that fails this rebuilds the whole list.
  bool reusable = AList.Count() == ACount;
  for (std::int32_t i = 0; reusable && i < ACount; ++i) {
    const TStructureForces* record = AList.Items(i);
    reusable = record && record->Structure() == AStructure;
  }
  if (reusable) {
    for (std::int32_t i = 0; i < ACount; ++i) {
      TStructureForces* record = AList.Items(i);
      record->SetNodeID(ANodeID(i));
      record->Reset();
    }
    return;
  }
  AList.Clear();
  for (std::int32_t i = 0; i < ACount; ++i) AList.Add(new TStructureForces(ANodeID(i), AStructure));
}
}  // namespace

// Call this after nodes and stress points are in place, because their counts fix the number of
// records. A node slot that is still empty gets ID 0. Stress point records are numbered from 0 by
// position, while SetStressPointPositions hands out stress point IDs from 1.
void TStructure::CreateForces() {
  MakeForceRecords(FForces, FNodes.Count(), this, [this](std::int32_t i) {
    const TNode node = FNodes.Items(i);
    return node ? node.ID() : 0;
  });
  MakeForceRecords(FSPForces, FStressPoints.Count(), this, [](std::int32_t i) { return i; });
}

// The curvature test runs first, so FIsCurved is already up to date when the axes are built.
// Normalizing comes last, which lets the axis builders leave vectors that are not of unit length.
void TStructure::InitializeLocalCoords() {
  DetermineIsCurved();
  InitializeLocalAxes();
  FLocalCoords.Normalize();
  FLocalCoords.TestValid();
}

// Takes the axes from a flat array with nine values per element, three for each axis, so element 2
// uses entries 18 to 26. A negative element number, an array that is too short, or axes that fail
// the validity test fall back to computing them from the nodes. The stored path sets the three
// axes but does not assign Location.
void TStructure::InitializeLocalCoords(std::int32_t AElementNr, std::span<const double> ALocalAxes) {
  // The clamp keeps a negative number from wrapping to a huge unsigned offset; the next line then
  // sends it to the fallback.
  const std::size_t first = 9 * static_cast<std::size_t>(std::max(AElementNr, 0));
  if (AElementNr < 0 || ALocalAxes.size() < first + 9) {
    InitializeLocalCoords();
    return;
  }
  int offset = static_cast<int>(first);
  FLocalCoords.Axis1 = TQvxPointRec::Create(ALocalAxes, offset);
  FLocalCoords.Axis2 = TQvxPointRec::Create(ALocalAxes, offset);
  FLocalCoords.Axis3 = TQvxPointRec::Create(ALocalAxes, offset);
  FLocalCoords.Normalize();
  // The curvature is determined here only when the stored axes are accepted, since the fallback
  // does that itself.
  if (FLocalCoords.TestValid()) DetermineIsCurved();
  else InitializeLocalCoords();
}

// Succeeds only for a position that lies on the element according to GetPointFactors; otherwise
// ANode keeps its old value. When two nodes are equally near, the one with the lower index wins
// because the comparison is strict.
bool TStructure::FindClosestNode(const TQvxPointRec& APosition, TNode& ANode) const {
  double xi = 0, eta = 0, zeta = 0;
  if (!GetPointFactors(APosition, xi, eta, zeta)) return false;
  double best = INFINITY;
  for (std::int32_t i = 0; i < FNodes.Count(); ++i) {
    const double d = TQvxPointRec::Distance(NodeCoord(i), APosition);
    if (d < best) {
      best = d;
      ANode = FNodes.Items(i);
    }
  }
  return true;
}

std::string TStructure::ToString() const {
  return IntToStr(FID) + "_" + StructureTypeNames()[FStructureType] + "\r\n" + FLocalCoords.ToString();
}

// The result is readable text such as "12,7,9", not a number. It follows node order, so the same
// nodes in another order give a different string, and an empty slot makes GetConnec throw.
std::string TStructure::GetNodeHash() const {
  std::string hash;
  for (std::int32_t i = 0; i < FNodes.Count(); ++i) {
    if (i > 0) hash += ',';
    hash += IntToStr(GetConnec(i));
  }
  return hash;
}

// Several structure types share one component type, as plates and geogrids do with their 2D
// variants, so the mapping cannot be reversed. Types without a case yield esNone.
TModelComponentType TStructure::GetElementType() const {
  using enum TModelComponentType;
  switch (FStructureType) {
    case TStructureType::fsBeam: return esBeam;
    case TStructureType::fsPlate:
    case TStructureType::fsPlate2D: return esPlate;
    case TStructureType::fsInterface: return esInterface;
    case TStructureType::fsGeoGrid:
    case TStructureType::fsGeoGrid2D: return esGeoGrid;
    case TStructureType::fsDistLoad: return esDistLoad;
    case TStructureType::fsLineLoad: return esLineLoad;
    case TStructureType::fsPointLoad: return esPointLoad;
    case TStructureType::fsPointSupport: return esPointSupport;
    case TStructureType::fsWDistLoad: return esDistWaterLoad;
    case TStructureType::fsPrediscDispl: return esPrescribedDispl;
    case TStructureType::fsWell: return esWell;
    case TStructureType::fsDrain: return esDrain;
    case TStructureType::fsHeatpipe: return esHeatpipe;
    case TStructureType::fsEmbeddedPile: return esEmbeddedPile;
    case TStructureType::fsVolumePile: return esVolumePile;
    case TStructureType::fsFixedAnchor: return esFixedNodeAnchor;
    case TStructureType::fsNodeToNodeAnchor: return esNodeToNodeAnchor;
    case TStructureType::fsAnchorGroutBody: return esAnchorGroutBody;
    case TStructureType::fsHingePoint: return esHingePoint;
    case TStructureType::fsEmbeddedPileRow: return esEmbeddedPileRow;
    case TStructureType::fsDiscontinuity2D: return esDiscontinuity2D;
    case TStructureType::fsDiscontinuity3D: return esDiscontinuity3D;
    case TStructureType::fsCable2D: return esCable2D;
    case TStructureType::fsCable3D: return esCable3D;
    default: return esNone;
  }
}

bool TStructure::UseStressPoint(const TStressPoint* AStressPoint) const {
  for (const TStructureStressPoint* point : FStressPoints)
    if (point == AStressPoint) return true;
  return false;
}

std::int32_t TStructure::GetLocalNodeIndex(const TNode& ANode) const {
  if (!ANode) return -1;
  for (std::int32_t i = 0; i < FNodes.Count(); ++i) {
    const TNode node = FNodes.Items(i);
    if (node && node.ID() == ANode.ID()) return i;
  }
  return -1;
}

// Compares IDs, whereas UseStressPoint compares pointers. IDs start again at 1 in every structure
// that numbers its points here, so the argument should be known to belong to this structure.
std::int32_t TStructure::GetLocalStressPointIndex(const TStressPoint* AStressPoint) const {
  if (!AStressPoint) return -1;
  for (std::int32_t i = 0; i < FStressPoints.Count(); ++i)
    if (FStressPoints.Items(i)->ID() == AStressPoint->ID()) return i;
  return -1;
}

// The third area coordinate follows from the other two because the three sum to 1: Xi = 0.2 and
// Eta = 0.3 give 0.5.
TShapeArray TStructure::GetTriangle6ShapeValues(double Xi, double Eta) {
  return GetShapeFunctionValues(TSoilElemType::set2DTriangle6Nodes, Xi, Eta, 1.0 - Xi - Eta);
}

// Reorders the library values into element node order: nodes 0, 2 and 4 take values 0, 1 and 2,
// and nodes 1, 3 and 5 take values 3, 4 and 5. Entries after the sixth stay 0.
TShapeArray TStructure::GetTriangle6ShapeArray(double Xi, double Eta) {
  const TShapeArray values = GetTriangle6ShapeValues(Xi, Eta);
  TShapeArray result{};
  for (std::size_t k = 0; k < 6; ++k) result[k] = values[static_cast<std::size_t>(structure_detail::Triangle6Order[k])];
  return result;
}

TShapeArray TStructure::GetSingleNodeShapeArray() {
  TShapeArray result{};
  result[0] = 1.0;
  return result;
}

// Piecewise linear weights for equally spaced nodes with Xi running from 0 to 1. At most two
// neighbouring nodes get a weight: three nodes and Xi = 0.25 give v = 0.5, -0.5 and -1.5, hence
// weights 0.5, 0.5 and 0. This matches the interpolation in PolylinePoint.
TShapeArray TStructure::GetLineShapeArray(double Xi, std::int32_t ANodeCount) {
  TShapeArray result{};
  for (std::int32_t i = 0; i < std::min<std::int32_t>(ANodeCount, MaxShapeNodes); ++i) {
    const double v = Xi * (ANodeCount - 1) - i;
    result[static_cast<std::size_t>(i)] = std::fabs(v) > 1.0 ? 0.0 : v > 0.0 ? 1.0 - v : v + 1.0;
  }
  return result;
}

// Searches the faces for one containing P and interpolates the local coordinates of its three
// nodes in two steps, first along the edge F1-F2 and then along the line from F0 through P.
// APosition supplies the node positions, so the same search serves the original and the deformed
// shape. On failure the output coordinates are left untouched.
template <class Position>
bool TStructure::trianglePointFactors(Position APosition, const TQvxPointRec& P, double& Xi, double& Eta,
                                      double& Zeta) const {
  using structure_detail::Tolerance;
  const TShapeData* shape = GetShapeData();
  if (!shape) return false;
  auto local = [&](int ANodeIndex) { return shape->GetShapeLocations(ANodeIndex); };
  auto result = [&](const TQvxPointRec& L) {
    Xi = L.X;
    Eta = L.Y;
    Zeta = L.Z;
    return true;
  };
  for (int f = 0; f < shape->NrFaces(); ++f) {
    const int i0 = shape->GetFaceNode(f, 0), i1 = shape->GetFaceNode(f, 1), i2 = shape->GetFaceNode(f, 2);
    const TQvxPointRec F0 = APosition(i0), F1 = APosition(i1), F2 = APosition(i2);
    const double parts =
        TQvxPointRec::TriArea(F0, F1, P) + TQvxPointRec::TriArea(F1, F2, P) + TQvxPointRec::TriArea(F2, F0, P);
    // P splits the face into three triangles whose areas add up to the face area only when P lies
    // on it. For the corners (0,0), (1,0), (0,1) and P = (1,1) the parts sum to 1.5 against 0.5,
    // so the face is skipped.
    if (std::fabs(TQvxPointRec::TriArea(F0, F1, F2) - parts) > structure_detail::OnFaceTolerance) continue;
    if (TQvxPointRec::Distance(P, F0) < Tolerance) return result({0.0, 0.0, 0.0});
    TQvxPointRec R;
    // R is where the line from F0 through P meets the opposite edge.
    if (!TMath3D::IntersectionOrClosestPoint(F0, P - F0, F2, F1 - F2, R)) continue;
    const double m = TQvxPointRec::Distance(F1, R), t = TQvxPointRec::Distance(F2, R);
    if (m + t < Tolerance) continue;
    // Each end is weighted by the distance to the other end, so R close to F1 takes mostly the
    // local position of i1. At the centroid m equals t, LR is the middle of the edge, and B : C =
    // 2 : 1 gives one third of i0 plus two thirds of LR.
    const TQvxPointRec LR = (m / (m + t)) * local(i2) + (t / (m + t)) * local(i1);
    const double B = TQvxPointRec::Distance(F0, P), C = TQvxPointRec::Distance(R, P);
    if (B + C < Tolerance) continue;
    return result((C / (B + C)) * local(i0) + (B / (B + C)) * LR);
  }
  return false;
}

bool TStructure::CalculateTrianglePointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return trianglePointFactors([this](int i) { return NodeCoord(i); }, P, Xi, Eta, Zeta);
}

bool TStructure::CalculateDeformedTrianglePointFactors(std::span<const TQvxPointRec> ADeformPositions,
                                                       const TQvxPointRec& P, double& Xi, double& Eta,
                                                       double& Zeta) const {
  return trianglePointFactors(
      [ADeformPositions](int i) {
        // The indices come from the shape data, not from the span, so too few deformed positions
        // must be caught here before the access.
        if (i < 0 || static_cast<std::size_t>(i) >= ADeformPositions.size()) throw ERangeError("Range check error");
        return ADeformPositions[static_cast<std::size_t>(i)];
      },
      P, Xi, Eta, Zeta);
}

// Walks the segments between successive nodes and takes the first one containing P. The outputs
// are cleared up front, so they are 0 when nothing is found, and Eta and Zeta remain 0 on success.
template <class Position>
bool TStructure::linePointFactors(Position APosition, std::int32_t ACount, const TQvxPointRec& P, double& Xi,
                                  double& Eta, double& Zeta) const {
  Xi = Eta = Zeta = 0.0;
  const TShapeData* shape = GetShapeData();
  if (ACount < 2 || !shape) return false;
  for (std::int32_t i = 0; i + 1 < ACount; ++i) {
    const TQvxPointRec Ni = APosition(i), Nj = APosition(i + 1);
    const double a = TQvxPointRec::Distance(Ni, Nj), b = TQvxPointRec::Distance(P, Ni),
                 c = TQvxPointRec::Distance(P, Nj);
    // The distances to both ends add up to the segment length only for a point on the segment.
    // Segments of nearly zero length are skipped, which also keeps b + c below from being zero.
    if (a < structure_detail::Tolerance || std::fabs(a - b - c) > structure_detail::OnFaceTolerance) continue;
    // A point 3 from Ni and 1 from Nj gets 0.25 of the first local position and 0.75 of the
    // second.
    Xi = c / (b + c) * shape->GetShapeLocations(i).X + b / (b + c) * shape->GetShapeLocations(i + 1).X;
    return true;
  }
  return false;
}

bool TStructure::CalculateLinePointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return linePointFactors([this](std::int32_t i) { return NodeCoord(i); }, FNodes.Count(), P, Xi, Eta, Zeta);
}

bool TStructure::CalculateDeformedLinePointFactors(std::span<const TQvxPointRec> ADeformPositions,
                                                   const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return linePointFactors([ADeformPositions](std::int32_t i) { return ADeformPositions[static_cast<std::size_t>(i)]; },
                          static_cast<std::int32_t>(ADeformPositions.size()), P, Xi, Eta, Zeta);
}

// A single node has no extent, so the local coordinates are always 0 and the result only tells
// whether P coincides with the node.
bool TStructure::SinglePointFactors(const TQvxPointRec& APosition, const TQvxPointRec& P, double& Xi, double& Eta,
                                    double& Zeta) {
  Xi = Eta = Zeta = 0.0;
  return TQvxPointRec::Distance(P, APosition) < structure_detail::Tolerance;
}

bool TStructure::SinglePointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                                    double& Eta, double& Zeta) {
  if (ADeformPositions.empty()) lists_detail::RaiseArgumentOutOfRange();
  return SinglePointFactors(ADeformPositions[0], P, Xi, Eta, Zeta);
}

// Spans the normal with nodes 0, 1 and 5. When slots 0 and 1 hold the same node, two of the three
// points would coincide and give no plane, so node 2 takes the place of node 1. At least six node
// slots are needed.
TQvxPointRec TStructure::TriangleNormal() const {
  const TNode second = FNodes.Items(1) == NodeAt(0) ? NodeAt(2) : NodeAt(1);
  return TQvxPointRec::TriNormal(NodeCoord(0), second.Coord(), NodeCoord(5));
}

// Replaces the existing stress points, so pointers obtained earlier should not be kept. Run
// CreateForces afterwards to bring the force records in line with the new points.
void TStructure::SetStressPointPositions(std::span<const TQvxPointRec> APositions) {
  FStressPoints.Clear();
  std::int32_t id = 0;
  for (const TQvxPointRec& p : APositions) FStressPoints.Add(new TStructureStressPoint(++id, p.X, p.Y, p.Z));
}

void TStructure::CreateStressPointPerNode() {
  FStressPoints.Clear();
  for (std::int32_t id = 1; id <= FNodes.Count(); ++id) FStressPoints.Add(new TStructureStressPoint(id, 0.0, 0.0, 0.0));
}

// The shape objects are static and shared by all line structures, so callers must not delete them.
// Counts other than 3 and 5 get the two-node shape.
const TShapeData* TStructure::LineShapeData(std::int32_t ANodeCount) {
  static const TShapeData1D2Nodes line2;
  static const TShapeData1D3Nodes line3;
  static const TShapeData1D5Nodes line5;
  switch (ANodeCount) {
    case 3: return &line3;
    case 5: return &line5;
    default: return &line2;
  }
}

void TStructure::DetermineLineIsCurved() {
  const std::int32_t n = FNodes.Count();
  // Fewer than three nodes cannot be curved, and testing the count first avoids reading nodes that
  // do not exist.
  FIsCurved = n >= 3 && TMath3D::IsCurved(NodeCoord(0), NodeCoord(MiddleNodeIndex()), NodeCoord(n - 1));
}

// Location changes meaning here: it becomes the centre of the circle through the first, middle and
// last node, which T2DLinearStructure::GetNormalAt uses as the origin of its radial normals.
// SetPlaneLineAxes overwrites Location, so it has to run before this method.
void TStructure::SetLineCircleCentre() {
  FLocalCoords.IsCircle = true;
  FLocalCoords.Location =
      TMath2D::ComputeCircleMidpoint(NodeCoord(0), NodeCoord(MiddleNodeIndex()), NodeCoord(FNodes.Count() - 1));
}

// Builds the axes on the chord from first to last node, with Location at its midpoint. The flag
// flips Axis2 to the other side of the line, while Axis3 stays the global Z direction either way.
void TStructure::SetPlaneLineAxes(bool ACounterClockwise) {
  const TQvxPointRec first = NodeCoord(0), last = NodeCoord(FNodes.Count() - 1);
  FLocalCoords.Location = TQvxPointRec::Average(first, last);
  FLocalCoords.Axis1 = last - first;
  FLocalCoords.Axis2 = ACounterClockwise ? FLocalCoords.Axis1.Perp2D() : -1.0 * FLocalCoords.Axis1.Perp2D();
  FLocalCoords.Axis3 = {0.0, 0.0, 1.0};
  FLocalCoords.Axis1.Normalize();
  FLocalCoords.Axis2.Normalize();
}

TQvxPointRec TStructure::PolylinePoint(double Xi) const {
  const std::int32_t n = FNodes.Count();
  if (n < 2) lists_detail::RaiseArgumentOutOfRange();
  // The clamp keeps k + 1 a valid node. With five nodes, Xi = 0.6 gives 2.4, so k = 2 and t = 0.4;
  // Xi = 1 gives k = 3 and t = 1, which is exactly the last node. Values outside 0 to 1 extend the
  // first or last segment.
  const std::int32_t k = std::clamp(static_cast<std::int32_t>(std::trunc(Xi * (n - 1))), 0, n - 2);
  const double t = Xi * (n - 1) - k;
  return (1.0 - t) * NodeCoord(k) + t * NodeCoord(k + 1);
}

// The two edge directions from node 0 need not be perpendicular, so the second only serves to find
// the plane normal; Axis2 is then rebuilt perpendicular to Axis1. For Axis1 along X and node 2 on
// the positive Y side, Axis3 becomes -Z and Axis2 becomes -Y. Axis3 is shorter than 1 unless the
// edges are at right angles, so normalize afterwards.
void TStructure::SetCornersFirstTriangleAxes() {
  FLocalCoords.Location = FMPChain;
  FLocalCoords.Axis1 = (NodeCoord(1) - NodeCoord(0)).Normalized();
  FLocalCoords.Axis2 = (NodeCoord(2) - NodeCoord(0)).Normalized();
  FLocalCoords.Axis3 = TQvxPointRec::Cross(FLocalCoords.Axis2, FLocalCoords.Axis1);
  FLocalCoords.Axis2 = TQvxPointRec::Cross(FLocalCoords.Axis3, FLocalCoords.Axis1);
}

double TStructure::PolylineLength() const {
  double length = 0.0;
  for (std::int32_t i = 0; i + 1 < FNodes.Count(); ++i)
    length += TQvxPointRec::Distance(NodeCoord(i), NodeCoord(i + 1));
  return length;
}

// Expects the corners in 0, 1 and 2 and the middle nodes in 3, 4 and 5, and tests each edge
// through its middle node.
bool TStructure::CornersFirstTriangleIsCurved() const {
  auto curved = [this](int a, int b, int c) { return TMath3D::IsCurved(NodeCoord(a), NodeCoord(b), NodeCoord(c)); };
  return curved(0, 3, 1) || curved(1, 4, 2) || curved(2, 5, 0);
}

// --- TLinearStructure -----------------------------------------------------------------

TLinearStructure::TLinearStructure(std::int32_t No, std::int32_t NrNodes, TStructureType AStructureType)
    : TStructure(No, AStructureType) {
  SetNrNodes(NrNodes);
}

void TLinearStructure::CalculateLength() { FLength = PolylineLength(); }

// Axis1 follows the line, and a helper direction completes the system: -Y when Axis1 has no Y
// component, otherwise X. The helper is then replaced by a vector perpendicular to both other
// axes. A line along X yields Axis2 = -Y and Axis3 = -Z.
void TLinearStructure::SetLocalCoordsFromPoints(const TQvxPointRec& AFrom, const TQvxPointRec& ATo) {
  FLocalCoords.Location = AFrom;
  FLocalCoords.Axis1 = (ATo - AFrom).Normalized();
  FLocalCoords.Axis2 = std::fabs(FLocalCoords.Axis1.Y) < structure_detail::Tolerance ? TQvxPointRec{0.0, -1.0, 0.0}
                                                                                     : TQvxPointRec{1.0, 0.0, 0.0};
  FLocalCoords.Axis3 = TQvxPointRec::Cross(FLocalCoords.Axis1, FLocalCoords.Axis2);
  FLocalCoords.Axis2 = TQvxPointRec::Cross(FLocalCoords.Axis3, FLocalCoords.Axis1);
}

// Places two Gauss points on either side of the middle node 1, so three nodes are required. With
// nodes at 0, 1 and 2 they lie at about 0.423 and 1.577.
void TLinearStructure::CreateStressPointsForBeamEmbeddedPileOrCable() {
  const TQvxPointRec n0 = NodeCoord(0), n1 = NodeCoord(1), n2 = NodeCoord(2);
  const double c = structure_detail::GaussPoint;
  const TQvxPointRec positions[2] = {n1 + c * (n0 - n1), n1 + c * (n2 - n1)};
  SetStressPointPositions(positions);
}

const TShapeData* TLinearStructure::GetShapeData() const { return LineShapeData(Nodes().Count()); }

void TLinearStructure::InitializeLocalAxes() { SetLocalCoordsFromPoints(NodeCoord(0), NodeCoord(Nodes().Count() - 1)); }

// Repeats the placement of CreateStressPointsForBeamEmbeddedPileOrCable with the updated node
// positions, so the two must use the same weights and order. It expects either no stress points or
// at least two.
void TLinearStructure::InitializeUpdatedStressPoints() {
  if (NrStressPoints() == 0) return;
  const TQvxPointRec n0 = NodeCoord(0, true), n1 = NodeCoord(1, true), n2 = NodeCoord(2, true);
  const double c = structure_detail::GaussPoint;
  GetStressPoints(0)->SetUpdatedCoord(n1 + c * (n0 - n1));
  GetStressPoints(1)->SetUpdatedCoord(n1 + c * (n2 - n1));
}

bool TLinearStructure::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return CalculateLinePointFactors(P, Xi, Eta, Zeta);
}

bool TLinearStructure::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                               double& Xi, double& Eta, double& Zeta) const {
  return CalculateDeformedLinePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

TShapeArray TLinearStructure::GetShapeArray(double Xi, double) const { return GetLineShapeArray(Xi, Nodes().Count()); }

// Measures the axis from the first node of the chain to node 2 of this element, and Location
// becomes that chain node, not the element's own first node. The chain node must be set
// beforehand.
void TLinearStructure::SetLocalCoordsFromChainStart() {
  if (!FirstChainNode()) throw EArgumentNilException(Format("The chain of structure %d has no first node", {ID()}));
  SetLocalCoordsFromPoints(FirstChainNode().Coord(), NodeCoord(2));
}

// --- T2DLinearStructure ---------------------------------------------------------------

void T2DLinearStructure::InitializeLocalAxes() { SetPlaneLineAxes(true); }

// On a circular line the normal points from the centre in Location outwards through the point at
// Xi. Other lines have the same normal everywhere, Axis2.
TQvxPointRec T2DLinearStructure::GetNormalAt(double Xi, double) const {
  if (!FLocalCoords.IsCircle || Nodes().Count() < 2) return FLocalCoords.Axis2;
  return (PolylinePoint(Xi) - FLocalCoords.Location).Normalized();
}

// --- TStructureList -------------------------------------------------------------------

void TStructureList::CreateForces() {
  for (TStructure* s : *this) s->CreateForces();
}

// Chain numbers start at 1, so chain n reads entry n - 1. Only the value 1 enables. Structures
// without a chain, or with a chain beyond the array, keep their present state.
void TStructureList::EnableByChain(std::span<const std::int32_t> AChainEnabled) {
  for (TStructure* s : *this)
    if (s->ChainNo() >= 1 && static_cast<std::size_t>(s->ChainNo()) <= AChainEnabled.size())
      s->SetEnabled(AChainEnabled[static_cast<std::size_t>(s->ChainNo() - 1)] == 1);
}

void TStructureList::SetMatByChain(std::span<const std::int32_t> AChainMat) {
  for (TStructure* s : *this)
    if (s->ChainNo() >= 1 && static_cast<std::size_t>(s->ChainNo()) <= AChainMat.size())
      s->SetMaterialID(AChainMat[static_cast<std::size_t>(s->ChainNo() - 1)]);
}

// One number carries both settings: its sign decides whether the structure is enabled, and
// MaterialNumberMagnitude supplies the material ID. Zero and negative values disable the structure
// but still assign the material.
void TStructureList::SetEnableMatByChain(std::span<const std::int32_t> AChainMat) {
  for (TStructure* s : *this)
    if (s->ChainNo() >= 1 && static_cast<std::size_t>(s->ChainNo()) <= AChainMat.size()) {
      const std::int32_t mat = AChainMat[static_cast<std::size_t>(s->ChainNo() - 1)];
      s->SetMaterialID(MaterialNumberMagnitude(mat));
      s->SetEnabled(mat > 0);
    }
}

// Returns the highest chain number, which differs from the number of chains in use when there are
// gaps: chains 1 and 4 give 4. An empty list gives 0.
std::int32_t TStructureList::GetNrChains() const {
  std::int32_t result = 0;
  for (const TStructure* s : *this) result = std::max(result, s->ChainNo());
  return result;
}

// The type is part of the key, so structures of different types may carry the same number.
TStructure* TStructureList::FindElement(TStructureType AStructureType, std::int32_t AStructureNr) const {
  for (TStructure* s : *this)
    if (s->ID() == AStructureNr && s->StructureType() == AStructureType) return s;
  return nullptr;
}

std::vector<TStructure*> TStructureList::CreateStructureListUsingNode(std::int32_t NodeID) const {
  std::vector<TStructure*> result;
  for (TStructure* s : *this)
    if (s->UseNode(NodeID, false)) result.push_back(s);
  return result;
}

TStructure* TStructureList::GetStructuresUsingStressPoint(const TStressPoint* AStressPoint) const {
  for (TStructure* s : *this)
    if (s->UseStressPoint(AStressPoint)) return s;
  return nullptr;
}

bool TStructureList::HasVisibleStructures() const {
  for (const TStructure* s : *this) switch (s->StructureType()) {
      case TStructureType::fsBeam:
      case TStructureType::fsPlate:
      case TStructureType::fsEmbeddedPile:
      case TStructureType::fsVolumePile:
      case TStructureType::fsNodeToNodeAnchor:
      case TStructureType::fsAnchorGroutBody: return true;
      default: break;
    }
  return false;
}

// Entries are first taken out of the list and only then announced and disposed of, so a
// notification handler sees a list that no longer contains them. Null entries stay, and the
// remaining structures keep their order.
void TStructureList::RemoveFromList(TStructureType AElementType) {
  std::vector<TStructure*> removed;
  std::erase_if(FItems, [&](TStructure* s) {
    if (!s || s->StructureType() != AElementType) return false;
    removed.push_back(s);
    return true;
  });
  for (TStructure*& s : removed) {
    Notify(s, cnRemoved);
    DisposeRemoved(s);
  }
}

// Structures keep their list order within a chain, and the map is sorted by chain number. Those
// with chain number 0 are grouped under key 0, not dropped.
std::map<std::int32_t, std::vector<TStructure*>> TStructureList::CreateChainDictionary() const {
  std::map<std::int32_t, std::vector<TStructure*>> chains;
  for (TStructure* s : *this) chains[s->ChainNo()].push_back(s);
  return chains;
}

}  // namespace qvx
