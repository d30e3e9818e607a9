/*
 * Answers geometric questions about 6- and 15-node triangles: where a point lies in local
 * coordinates, how large and how well shaped the element is, and which nodes and shape data belong
 * to a side. The common class works from corner nodes 0 to 2 and reaches the other nodes through
 * the shape data and the element type; the two concrete classes supply the node slots and the
 * shared shape objects. Point queries start from flat triangles, and the element's shape functions
 * refine or decide the answer where flat triangles are not exact. Methods that read node
 * coordinates need the node slots filled first.
 */
#include "model/datamodel/SoilElem2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Math3D.h"
#include "runtime/Format.h"
#include "model/ShapeData2D.h"
#include "model/datamodel/ElementLocation.h"
#include "model/datamodel/ElementQuality.h"
#include "model/datamodel/ShapeData1D.h"
#include "model/datamodel/StressPoints.h"

namespace qvx {

namespace soil_elem_2d_detail {

constexpr int FirstSide = Ord(TModelComponentType::esSoil_TSide_1);  // 9

// The side index (0 to 2) of a side component, -1 for any other component.
int SideIndex(TModelComponentType ASide) {
  const int side = static_cast<int>(Ord(ASide)) - FirstSide;
  // The three side components have consecutive ordinals, so ordinal 10 gives side 1, while 8 and
  // 12 give -1.
  return side >= 0 && side < 3 ? side : -1;
}

// Both tables are built at the first call and shared by all elements. Any kind other than the
// 6-node triangle gets the 15-node table.
const TQvxShapeFunctions& ShapeFunctions(TSoilElemType AKind) {
  static const TQvxShapeFunctions triangle6(TSoilElemType::set2DTriangle6Nodes);
  static const TQvxShapeFunctions triangle15(TSoilElemType::set2DTriangle15Nodes);
  return AKind == TSoilElemType::set2DTriangle6Nodes ? triangle6 : triangle15;
}

struct TTriangle6Shapes {
  std::unique_ptr<TShapeData> Element = CreateShapeData2DDeformed6Nodes();
  std::array<std::unique_ptr<TShapeData>, 3> Sides = {CreateShapeData2D6NSide(0), CreateShapeData2D6NSide(1),
                                                      CreateShapeData2D6NSide(2)};
};

struct TTriangle15Shapes {
  TShapeData2DDeformed15Nodes Element;
  TShapeData2D15NSide1 Side1;
  TShapeData2D15NSide2 Side2;
  TShapeData2D15NSide3 Side3;
};

// One set serves all 6-node elements, so the pointers that the elements hand out are shared,
// belong to this object and must not be deleted.
const TTriangle6Shapes& Triangle6Shapes() {
  static const TTriangle6Shapes shapes;
  return shapes;
}

const TTriangle15Shapes& Triangle15Shapes() {
  static const TTriangle15Shapes shapes;
  return shapes;
}

}  // namespace soil_elem_2d_detail

// --- TSoilElem2D --------------------------------------------------------------------

TSoilElem* TSoilElem2D::GetAdjacentElement(TModelComponentType ASide) const {
  // Uses the checked index and not SideIndex, whose -1 would become a huge array position in the
  // cast to size_t.
  const auto side =
      static_cast<std::size_t>(CheckShapeDataIndex(static_cast<int>(Ord(ASide)) - soil_elem_2d_detail::FirstSide, 3));
  return adjacentLinks()[side].Get(this, side);
}

void TSoilElem2D::SetAdjacentElement(TModelComponentType ASide, TSoilElem* AElement) {
  const auto side =
      static_cast<std::size_t>(CheckShapeDataIndex(static_cast<int>(Ord(ASide)) - soil_elem_2d_detail::FirstSide, 3));
  adjacentLinks()[side].Set(this, side, AElement);
}

TModelComponentSet TSoilElem2D::SupportedSideTypes() const {
  return {TModelComponentType::esSoil_TSide_1, TModelComponentType::esSoil_TSide_2,
          TModelComponentType::esSoil_TSide_3};
}

std::vector<TNode> TSoilElem2D::CreateCornerNodeList() const {
  RequireNodes(3);
  return {Node(0), Node(1), Node(2)};
}

void TSoilElem2D::CreateStressPoints(TStressPointList& AStressPointList) {
  TSoilElem::CreateStressPoints(AStressPointList);
  // The base class runs first; then each local stress point k is added under its number, together
  // with this element and k.
  for (std::int32_t k = 0; k < GetNrStressPoints(); ++k) AStressPointList.AddOfElement(StressPointNumber(k), *this, k);
}

// Answers for a single node: only the first local index is read, and the other three results are
// set to 0.
void TSoilElem2D::GetNodeIds(std::span<const std::int32_t> ANodeIndices, std::int32_t& N1, std::int32_t& N2,
                             std::int32_t& N3, std::int32_t& N4) const {
  if (ANodeIndices.empty()) RaiseShapeDataRangeError();
  N1 = GetConnectivity(ANodeIndices[0]);
  N2 = N3 = N4 = 0;
}

void TSoilElem2D::TestFilter() {
  RequireNodes(3);
  const std::int32_t a = NodeID(0), b = NodeID(1), c = NodeID(2);
  // An element whose corners share a node has collapsed to a line or a point: corner ids 12, 40,
  // 12 filter it. Side nodes are not compared.
  SetIsFiltered(a == b || b == c || a == c);
}

TShapeArray TSoilElem2D::GetShapeArray(double Xi, double Eta, double) const {
  // The third triangle coordinate follows from the other two, as the three add up to 1: Xi 0.2 and
  // Eta 0.3 give 0.5.
  return GetShapeFunctionValues(GetSoilElemType(), Xi, Eta, 1.0 - Xi - Eta);
}

std::unique_ptr<TQvxShapeFunctions> TSoilElem2D::GetShapeFunctions() const {
  return std::make_unique<TQvxShapeFunctions>(GetSoilElemType());
}

double TSoilElem2D::InterpolateNodeValuetoStressPoint(std::span<const double> ANodeData,
                                                      const TStressPoint* AStressPoint) const {
  const std::int32_t nodes = GetShapeNodeCount(GetSoilElemType());
  if (ANodeData.size() < static_cast<std::size_t>(nodes)) RaiseShapeDataRangeError();
  // A negative local index falls back to the first stress point. The shape function table counts
  // from 1, so local index 0 asks for entry 1.
  const std::int32_t k = std::max(LocalStressPointIndex(AStressPoint), 0);
  const TShapeArray n = soil_elem_2d_detail::ShapeFunctions(GetSoilElemType()).GetStressPointShapeFunction(k + 1);
  double value = 0.0;
  // The value is the sum of the nodal values weighted by the shape functions at the stress point;
  // values beyond the element's node count are ignored.
  for (std::size_t j = 0; j < static_cast<std::size_t>(nodes); ++j) value += n[j] * ANodeData[j];
  return value;
}

// Fills the caller's buffer and returns a view of its used part, so the view is valid only while
// that buffer lives and is not refilled.
std::span<const TQvxPointRec> TSoilElem2D::Positions(bool AUpdated, TPositions& APositions) const {
  RequireNodes(NodeCount());
  for (std::int32_t j = 0; j < NodeCount(); ++j) APositions[static_cast<std::size_t>(j)] = NodeCoord(j, AUpdated);
  return std::span<const TQvxPointRec>(APositions.data(), static_cast<std::size_t>(NodeCount()));
}

std::array<TQvxPointRec, 3> TSoilElem2D::Corners(bool AUpdated) const {
  RequireNodes(3);
  return {NodeCoord(0, AUpdated), NodeCoord(1, AUpdated), NodeCoord(2, AUpdated)};
}

bool TSoilElem2D::ContainsPoint(const TQvxPointRec& P, bool AUseUpdatedMesh) const {
  using namespace element_location;
  // A straight element is decided by its corner triangle alone, without collecting all node
  // positions; a curved one needs the full search, whose local coordinates are dropped here.
  if (!IsCurved()) {
    std::array<double, 3> lambda;
    const auto c = Corners(AUseUpdatedMesh);
    return TriangleCoordinates(P, c[0], c[1], c[2], LocationTolerance(c), lambda) == TSimplexLocation::slInside;
  }
  TPositions positions;
  double xi = 0, eta = 0, zeta = 0;
  return SubTriangleSearch(Positions(AUseUpdatedMesh, positions), P, xi, eta, zeta,
                           element_location::TLocationAcceptance::laInElement);
}

bool TSoilElem2D::DoGetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta,
                                    bool ASkipTestingPointInElem, bool AUseUpdatedMesh) const {
  TPositions positions;
  const std::span<const TQvxPointRec> p = Positions(AUseUpdatedMesh, positions);
  using enum element_location::TLocationAcceptance;
  // A curved element goes straight to the search over its flat pieces. With the inside test
  // skipped, points outside get extrapolated coordinates.
  if (IsCurved()) return SubTriangleSearch(p, P, Xi, Eta, Zeta, ASkipTestingPointInElem ? laAnywhere : laInElement);
  const double tolerance = element_location::LocationTolerance(p.first(3));
  // For a straight element the corner triangle gives the coordinates directly, or the starting
  // values for the refinement below. On false the caller's Xi, Eta and Zeta are unchanged.
  if (!SingleTriangleStep(0, 1, 2, p, P, tolerance, Xi, Eta, Zeta, ASkipTestingPointInElem)) return false;
  // The map is linear only where every side node lies where the corners put it; one elsewhere on its straight
  // side, or displacements that bend the element, make the local coordinates follow its shape functions.
  if (AUseUpdatedMesh || element_location::CurvedReach(GetSoilElemType(), p) > tolerance)
    element_location::RefineLocalCoordinates(GetSoilElemType(), p, P, tolerance, Xi, Eta, Zeta);
  return true;
}

bool TSoilElem2D::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformedPositions, const TQvxPointRec& P,
                                          double& Xi, double& Eta, double& Zeta) const {
  // The positions come from the caller, one per node in the element's node order; a shorter list
  // would be read past its end, while extra entries are harmless.
  if (ADeformedPositions.size() < static_cast<std::size_t>(NodeCount())) RaiseShapeDataRangeError();
  // The positions of the element as drawn: a point of its flat pieces is answered too.
  return SubTriangleSearch(ADeformedPositions, P, Xi, Eta, Zeta,
                           element_location::TLocationAcceptance::laInElementOrFlatPieces);
}

// Works in three stages: reject points too far from the corner triangle, find a first guess on the
// flat pieces, then let the shape functions settle the position. AAccept selects which points are
// answered: those in the element, those in a flat piece as well, or any point. The positions must
// cover all nodes of the element.
bool TSoilElem2D::SubTriangleSearch(std::span<const TQvxPointRec> APositions, const TQvxPointRec& P, double& Xi,
                                    double& Eta, double& Zeta, element_location::TLocationAcceptance AAccept) const {
  using namespace element_location;
  // Without an area in the corner triangle there are no usable triangle coordinates, so this is
  // refused even when any point would be accepted.
  if (IsDegenerateTriangle(APositions[0], APositions[1], APositions[2])) return false;
  const double tolerance = LocationTolerance(APositions.first(3));
  // A point farther outside the corner triangle than the sides can bulge lies
  // neither in the element nor in its flat pieces.
  const double reach = CurvedReach(GetSoilElemType(), APositions);
  std::array<double, 3> lambda;
  // Widening the tolerance by the reach keeps points in a bulging side from being rejected early.
  // The test is left out for laAnywhere, which must answer distant points too.
  if (AAccept != TLocationAcceptance::laAnywhere &&
      TriangleCoordinates(P, APositions[0], APositions[1], APositions[2], tolerance + reach, lambda) !=
          TSimplexLocation::slInside)
    return false;
  const TShapeData& shape = *GetShapeData();
  const auto face = [&](int i, int j) { return shape.GetFaceNode(i, j); };
  // The first guess: the sub-triangle that holds the point, else the one it lies least far outside.
  double xi = 0, eta = 0, zeta = 0;
  bool inFlatPiece = false;
  // The first piece that holds the point ends the loop, so a point on an edge shared by two pieces
  // takes the earlier one.
  for (int i = 0; i < shape.NrFaces() && !inFlatPiece; ++i)
    inFlatPiece =
        SingleTriangleStep(face(i, 0), face(i, 1), face(i, 2), APositions, P, tolerance, xi, eta, zeta, false);
  if (!inFlatPiece) {
    int nearest = -1;
    // Starts below any coordinate, so the first piece that is not degenerate is taken whatever its
    // value; on a tie the earlier piece stays.
    double best = -INFINITY;
    for (int i = 0; i < shape.NrFaces(); ++i) {
      const auto node = [&](int j) { return APositions[static_cast<std::size_t>(face(i, j))]; };
      if (TriangleCoordinates(P, node(0), node(1), node(2), tolerance, lambda) == TSimplexLocation::slDegenerate)
        continue;
      // The smallest triangle coordinate tells how far outside a piece the point lies. With (0.6,
      // 0.5, -0.1) in one piece and (1.2, -0.3, 0.1) in another, -0.1 beats -0.3 and the first
      // piece is chosen.
      const double smallest = std::min({lambda[0], lambda[1], lambda[2]});
      if (smallest > best) best = smallest, nearest = i;
    }
    // The last argument turns the inside test off, because the point is known to lie outside every
    // usable piece and its coordinates are to be extrapolated. If all pieces are degenerate, there
    // is no guess and the search fails.
    if (nearest < 0 || !SingleTriangleStep(face(nearest, 0), face(nearest, 1), face(nearest, 2), APositions, P,
                                           tolerance, xi, eta, zeta, true))
      return false;
  }
  // The sub-triangles only approximate a curved element: its shape functions
  // decide whether the point lies in it, and give its local coordinates.
  const double flatXi = xi, flatEta = eta;
  // The flat guess in xi and eta is the starting point and is overwritten by the result, which is
  // why it was saved just before.
  const TIsoparametricLocation located = LocateInElement(GetSoilElemType(), APositions, P, tolerance, xi, eta, zeta);
  // A point between a flat piece and an inward-curving side can lie in the piece but not in the
  // element; only laInElementOrFlatPieces lets the piece count.
  const bool accepted = AAccept == TLocationAcceptance::laAnywhere || located.Inside ||
                        (AAccept == TLocationAcceptance::laInElementOrFlatPieces && inFlatPiece);
  if (!accepted) return false;
  // Out of the steps' reach: extrapolated from the flat guess.
  if (!located.Reached) xi = flatXi, eta = flatEta;
  // The results were kept in locals until here, so a failed search leaves the caller's values as
  // they were.
  Xi = xi;
  Eta = eta;
  Zeta = zeta;
  return true;
}

// Finds the point's triangle coordinates in the triangle of nodes D, E and F and carries them over
// to the element's local coordinates. The same three indices select the actual positions and the
// local node locations, so both must use one numbering. The outputs are written only when it
// returns true.
bool TSoilElem2D::SingleTriangleStep(int D, int E, int F, std::span<const TQvxPointRec> APositions,
                                     const TQvxPointRec& P, double ATolerance, double& Xi, double& Eta, double& Zeta,
                                     bool ASkipTestingPointInElem) const {
  using namespace element_location;
  const TQvxPointRec &pd = APositions[static_cast<std::size_t>(D)], &pe = APositions[static_cast<std::size_t>(E)],
                     &pf = APositions[static_cast<std::size_t>(F)];
  std::array<double, 3> lambda;
  const TSimplexLocation location = TriangleCoordinates(P, pd, pe, pf, ATolerance, lambda);
  if (location == TSimplexLocation::slDegenerate) return false;
  // With the test skipped, an outside point goes on with a negative coordinate, which extrapolates
  // linearly beyond the triangle.
  if (location == TSimplexLocation::slOutside && !ASkipTestingPointInElem) return false;
  const TShapeData& shape = *GetShapeData();
  // At a node: the node's own local coordinates.
  for (const int node : {D, E, F}) {
    // Within the tolerance of a node the stored location is used, so the answer is exactly the
    // node's and carries no rounding from the weights. If several nodes are that near, the first
    // of D, E, F wins.
    if (TQvxPointRec::Distance(P, APositions[static_cast<std::size_t>(node)]) > ATolerance) continue;
    const TQvxPointRec at = shape.GetShapeLocations(node);
    Xi = at.X;
    Eta = at.Y;
    Zeta = at.Z;
    return true;
  }
  const TQvxPointRec ld = shape.GetShapeLocations(D), le = shape.GetShapeLocations(E), lf = shape.GetShapeLocations(F);
  // Local corners (0, 0), (0.5, 0) and (0, 0.5) with weights 0.5, 0.25 and 0.25 give Xi 0.125 and
  // Eta 0.125.
  Xi = lambda[0] * ld.X + lambda[1] * le.X + lambda[2] * lf.X;
  Eta = lambda[0] * ld.Y + lambda[1] * le.Y + lambda[2] * lf.Y;
  Zeta = 0.0;
  return true;
}

void TSoilElem2D::CalculateDet() {
  Corners(false);  // raises for a corner without a node
  SetDetMeasured();
}

// Twice the area of the undeformed corner triangle: legs of 3 and 4 enclose an area of 6 and give
// 12. GetMeasure relies on this factor when it halves the determinant.
double TSoilElem2D::MeasuredDet() const {
  const auto c = Corners(false);
  return 2.0 * TQvxPointRec::TriArea(c[0], c[1], c[2]);
}

double TSoilElem2D::GetDet(bool AIsUpdatedMesh) const {
  // Only the undeformed mesh uses the element's own determinant; for the updated mesh it is worked
  // out from the displaced corners on each call.
  if (!AIsUpdatedMesh) return Det();
  const auto c = Corners(true);
  return 2.0 * TQvxPointRec::TriArea(c[0], c[1], c[2]);
}

double TSoilElem2D::GetMeasure(bool AIsUpdatedMesh) const {
  // A straight element covers its corner triangle, wherever its side nodes lie
  // on their sides; the undeformed mesh knows its curved elements.
  if (!AIsUpdatedMesh && !IsCurved()) return 0.5 * GetDet(false);
  TPositions positions;
  const std::span<const TQvxPointRec> p = Positions(AIsUpdatedMesh, positions);
  // With an affine map the determinant is the same all over the element, so half of it is the
  // exact area; otherwise the area has to be integrated over the element.
  if (element_location::IsAffineMap(GetSoilElemType(), p)) return 0.5 * GetDet(AIsUpdatedMesh);
  return element_location::IntegratedMeasure(GetSoilElemType(), p);
}

bool TSoilElem2D::HasAffineMap(bool AIsUpdatedMesh) const {
  TPositions positions;
  // Judges the node positions themselves and not the curved flag: a side node shifted along its
  // straight side already makes the map nonlinear.
  return element_location::IsAffineMap(GetSoilElemType(), Positions(AIsUpdatedMesh, positions));
}

double TSoilElem2D::GetLengthQuality(bool AIsUpdatedMesh) const {
  const auto p = Corners(AIsUpdatedMesh);
  // Only the straight distances between corners enter; the bend of a side has no influence.
  element_quality::TMinMax lengths;
  lengths.Add(TQvxPointRec::Distance(p[0], p[1]));
  lengths.Add(TQvxPointRec::Distance(p[1], p[2]));
  lengths.Add(TQvxPointRec::Distance(p[2], p[0]));
  return lengths.Ratio();
}

double TSoilElem2D::GetAngleQuality(bool AIsUpdatedMesh) const {
  const auto p = Corners(AIsUpdatedMesh);
  double smallest = 1e100;
  for (std::size_t i = 0; i < 3; ++i) {
    const TQvxPointRec& at = p[i];
    // The two edges leaving corner i point to the next corners in cyclic order; for i = 2 these
    // are corners 0 and 1.
    smallest = std::min(smallest, std::fabs(TQvxPointRec::Angle(p[(i + 1) % 3] - at, p[(i + 2) % 3] - at)));
  }
  // Scales by the 60 degrees of an equilateral triangle, the largest value a smallest angle can
  // have: that triangle gives 1, and a smallest angle of 30 degrees gives 0.5.
  return smallest * 3.0 / std::numbers::pi;
}

double TSoilElem2D::GetQQuality(bool AIsUpdatedMesh) const {
  const auto p = Corners(AIsUpdatedMesh);
  return element_quality::TriangleQuality(TQvxPointRec::Distance(p[0], p[1]), TQvxPointRec::Distance(p[1], p[2]),
                                          TQvxPointRec::Distance(p[2], p[0]));
}

// Tests the middle node of each side against the side's two corners; one bent side makes the
// element curved. Nodes 3 to 5 are the middles in both kinds, so six nodes are enough for the
// 15-node triangle too.
void TSoilElem2D::TestCurved() {
  RequireNodes(6);
  SetIsCurved(TMath3D::IsCurved(NodeCoord(0), NodeCoord(3), NodeCoord(1)) ||
              TMath3D::IsCurved(NodeCoord(1), NodeCoord(4), NodeCoord(2)) ||
              TMath3D::IsCurved(NodeCoord(2), NodeCoord(5), NodeCoord(0)));
}

// --- TSoilElem2D6Node ---------------------------------------------------------------

TSoilElem2D6Node::TSoilElem2D6Node(TGlobalID AGlobalID, TSoilElemOptions AMPMOptions)
    : TSoilElem2D(AGlobalID, NodeCountOfKind, AMPMOptions) {
  // The slots are a member of this class and do not exist yet while the base constructor runs, so
  // they are bound in the body.
  BindNodeSlots(FNodeSlotStore.data());
}

const TShapeData* TSoilElem2D6Node::GetShapeData() const {
  return soil_elem_2d_detail::Triangle6Shapes().Element.get();
}

const TShapeData* TSoilElem2D6Node::GetSideShapeData(TModelComponentType ASide) const {
  const int side = soil_elem_2d_detail::SideIndex(ASide);
  // The pointer belongs to the shared set; a component that is no side gives null, which callers
  // must expect.
  return side < 0 ? nullptr : soil_elem_2d_detail::Triangle6Shapes().Sides[static_cast<std::size_t>(side)].get();
}

void TSoilElem2D6Node::GetLinkSideNodeIndices(TModelComponentType ASide, std::span<std::int32_t> AIndices) const {
  const int side = soil_elem_2d_detail::SideIndex(ASide);
  // Raised before AIndices is looked at, so a wrong component is reported even when the span is
  // empty.
  if (side < 0) throw Exception(Format("Unexpected side enumeration: %d", {static_cast<int>(Ord(ASide))}));
  if (AIndices.empty()) RaiseShapeDataRangeError();
  AIndices[0] = GetShapeData()->GetNodeIndices(3 + side);
}

// --- TSoilElem2D15Node --------------------------------------------------------------

TSoilElem2D15Node::TSoilElem2D15Node(TGlobalID AGlobalID, TSoilElemOptions AMPMOptions)
    : TSoilElem2D(AGlobalID, NodeCountOfKind, AMPMOptions) {
  BindNodeSlots(FNodeSlotStore.data());
}

const TShapeData* TSoilElem2D15Node::GetShapeData() const { return &soil_elem_2d_detail::Triangle15Shapes().Element; }

const TShapeData* TSoilElem2D15Node::GetSideShapeData(TModelComponentType ASide) const {
  const auto& shapes = soil_elem_2d_detail::Triangle15Shapes();
  // The side objects have different types, so they are chosen by a switch and not from an array;
  // each one maps its five line nodes to the triangle's nodes.
  switch (soil_elem_2d_detail::SideIndex(ASide)) {
    case 0: return &shapes.Side1;
    case 1: return &shapes.Side2;
    case 2: return &shapes.Side3;
    default: return nullptr;
  }
}

void TSoilElem2D15Node::GetLinkSideNodeIndices(TModelComponentType ASide, std::span<std::int32_t> AIndices) const {
  const int side = soil_elem_2d_detail::SideIndex(ASide);
  // A component that is no side leaves AIndices untouched here, whereas the 6-node element raises
  // an error.
  if (side < 0) return;
  if (AIndices.empty()) RaiseShapeDataRangeError();
  // The middle node of the side: side 1 runs over 1, 8, 4, 9, 2 and gives 4. Only the first entry
  // is written.
  AIndices[0] = 3 + side;
}

}  // namespace qvx
