/*
 * Implements the ten-node tetrahedral soil element: its side and neighbour queries, stress points,
 * containment and local coordinates, volume and mesh quality measures. Tables that are the same
 * for every tetrahedron (shape-function values, extrapolation matrix, shape data) are
 * function-local statics built on first use, so elements share them. CalculateDet stores the
 * corner volume and then runs TestCurved, whose flag selects the route later taken by point
 * location and GetMeasure. Straight elements are located by barycentric coordinates in the corner
 * tetrahedron; curved ones go through LocateCurved, which refines a flat first guess on the
 * element's shape functions. The quality measures look at the corners, except GetQualitySICN,
 * which passes on all ten nodes.
 */
#include "model/datamodel/SoilElem3DTetra.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/ShapeData2D.h"
#include "model/ShapeDataTetra.h"
#include "model/datamodel/ElementLocation.h"
#include "model/datamodel/ElementQuality.h"
#include "model/datamodel/MesherLibrary.h"
#include "model/datamodel/StressPoints.h"

namespace qvx {

static_assert(sizeof(TSoilElem3DTetra) <= 136, "a tetrahedron is kept small: a model holds millions");

namespace soil_elem_3d_tetra_detail {

constexpr TSoilElemType Kind = TSoilElemType::set3DTetra10Nodes;
// Sides are the consecutive components 9 to 12, so subtracting this gives the row of FaceNodes and
// the index of the neighbour link: side 11 is face 2.
constexpr int FirstSide = Ord(TModelComponentType::esSoil_TSide_1);  // 9
// A mid-edge node farther off its edge than this share of the edge's length
// (beyond the rounding of the coordinates) bends the element.
constexpr double CurvedShare = 2e-10;

// Element nodes of the faces 9 to 12: three corners, then the mid-edge nodes between them.
constexpr std::int32_t FaceNodes[4][6] = {
    {0, 1, 2, 4, 5, 6}, {0, 3, 1, 7, 8, 4}, {1, 3, 2, 8, 9, 5}, {2, 3, 0, 9, 7, 6}};

// The face index (0 to 3) of a side component; ERangeError for any other component.
int FaceIndex(TModelComponentType ASide) { return CheckShapeDataIndex(static_cast<int>(Ord(ASide)) - FirstSide, 4); }

// Shape-function values at the four stress points.
const std::array<TShapeArray, 4>& StressPointShapeValues() {
  // Built once, on the first call; C++ makes that initialization thread-safe. Entry k holds the
  // ten nodal weights of stress point k, counted from 0, so interpolation needs no shape-function
  // evaluation per element.
  static const std::array<TShapeArray, 4> values = [] {
    std::array<TShapeArray, 4> v{};
    const TLocalPositions& positions = StressPointLocalCoordinates(Kind);
    for (std::size_t k = 0; k < 4; ++k)
      v[k] = GetShapeFunctionValues(Kind, positions[k].X, positions[k].Y, positions[k].Z);
    return v;
  }();
  return values;
}

// One shared object for internal use, as in IsInsideOut, whereas GetShapeFunctions allocates a new
// one that its caller owns.
const TQvxShapeFunctions& ShapeFunctions() {
  static const TQvxShapeFunctions functions(Kind);
  return functions;
}

// Rows are the element's nodes and columns its stress points, so a nodal value is one row times
// the four stress point values.
const TExtrapolationMatrix& ExtrapolationMatrix() {
  static const TExtrapolationMatrix matrix = GetNodeExtrapolationMatrix(Kind);
  return matrix;
}

// The circumradius of the tetrahedron: half the length of the solution of
// (pi − p0) · x = |pi − p0|² (i = 1, 2, 3), by Gauss–Jordan elimination with
// partial pivoting; −1 when a pivot is zero (corners in one plane).
double Circumradius(const std::array<TQvxPointRec, 4>& p) {
  // The circumcentre u, seen from p0, satisfies 2 d · u = |d|² for each edge d from p0, so the
  // solved x is 2u and half its length is the radius. For corners (0,0,0), (1,0,0), (0,1,0) and
  // (0,0,1), x is (1,1,1) and the radius is √3 / 2, about 0.866.
  double m[3][4];
  for (int i = 0; i < 3; ++i) {
    const TQvxPointRec d = p[static_cast<std::size_t>(i + 1)] - p[0];
    m[i][0] = d.X;
    m[i][1] = d.Y;
    m[i][2] = d.Z;
    m[i][3] = d.SqrLength();
  }
  for (int c = 0; c < 3; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 3; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    // The pivot is the largest entry left in its column, so zero here means that the whole rest of
    // the column is zero and no unique solution exists. Only an exact zero is caught; nearly flat
    // corners give a very large radius.
    if (m[pivot][c] == 0.0) return -1.0;
    if (pivot != c)
      for (int k = 0; k < 4; ++k) std::swap(m[c][k], m[pivot][k]);
    // Taken before the row is scaled, because the loop turns m[c][c] itself into 1; f below is
    // copied for the same reason, as its entry becomes 0 during the subtraction.
    const double scale = 1.0 / m[c][c];
    for (int k = c; k < 4; ++k) m[c][k] *= scale;
    for (int r = 0; r < 3; ++r) {
      if (r == c || m[r][c] == 0.0) continue;
      const double f = m[r][c];
      for (int k = c; k < 4; ++k) m[r][k] -= f * m[c][k];
    }
  }
  return 0.5 * std::sqrt(m[0][3] * m[0][3] + m[1][3] * m[1][3] + m[2][3] * m[2][3]);
}

// The local coordinates of P in the (sub-)tetrahedron of the nodes ANodes at
// ACorners, from its barycentric coordinates there; a node's own at a node.
TQvxPointRec LocalOf(const TShapeData& AShape, const TQvxPointRec& P, const std::array<TQvxPointRec, 4>& ACorners,
                     const std::array<int, 4>& ANodes, const std::array<double, 4>& ALambda, double ATolerance) {
  // Within the tolerance of a corner the node's exact coordinates are returned, free of the
  // rounding in ALambda. The corners are tried in order, so the first one near enough wins.
  for (std::size_t c = 0; c < 4; ++c)
    if (TQvxPointRec::Distance(P, ACorners[c]) <= ATolerance) return AShape.GetShapeLocations(ANodes[c]);
  // ANodes holds element node numbers, so the same sum serves the corner tetrahedron and a
  // sub-tetrahedron with mid-edge nodes as corners. With all four weights 0.25 the result is the
  // mean of the four nodes' local positions.
  TQvxPointRec local;
  for (std::size_t c = 0; c < 4; ++c) local = local + ALambda[c] * AShape.GetShapeLocations(ANodes[c]);
  return local;
}

// The local coordinates of P in the tetrahedron over APositions (its ten
// nodes), as its own shape functions map them onto P. The flat pieces give the
// first guess: the sub-tetrahedron that holds P, else the corner tetrahedron
// (a point between the flat pieces and a side that bulges outwards lies in
// none). Newton's steps from there decide whether P lies in the element
// (within its location tolerance); AAccept says which points are answered. A
// point farther outside the corner tetrahedron than the element's sides can
// bulge lies neither in the element nor in its flat pieces, and is only
// answered for laAnywhere.
bool LocateCurved(const TShapeData& AShape, std::span<const TQvxPointRec> APositions, const TQvxPointRec& P, double& Xi,
                  double& Eta, double& Zeta, element_location::TLocationAcceptance AAccept) {
  using namespace element_location;
  const std::array<TQvxPointRec, 4> corners{APositions[0], APositions[1], APositions[2], APositions[3]};
  const double tolerance = LocationTolerance(corners);
  // The corner test is widened by this reach, since a point inside a bulging side can lie outside
  // the flat corner tetrahedron. Without it such points would be refused before Newton's steps are
  // tried.
  const double reach = CurvedReach(Kind, APositions);
  std::array<double, 4> lambda;
  const TSimplexLocation where =
      TetrahedronCoordinates(P, corners[0], corners[1], corners[2], corners[3], tolerance + reach, lambda);
  if (where == TSimplexLocation::slDegenerate ||
      (where == TSimplexLocation::slOutside && AAccept != TLocationAcceptance::laAnywhere))
    return false;
  // For laAnywhere the point may lie outside; some weights are then negative and this guess is a
  // linear extrapolation from the corner tetrahedron.
  TQvxPointRec guess = LocalOf(AShape, P, corners, {0, 1, 2, 3}, lambda, tolerance);
  bool inFlatPiece = false;
  // The search stops at the first piece that holds the point, so a point on a face shared by two
  // pieces is given to the one with the lower number. The pieces are flat, and so are tested with
  // the plain tolerance, without the reach.
  for (int sub = GetFirstTetra10SubTetra(); sub <= GetLastTetra10SubTetra() && !inFlatPiece; ++sub) {
    std::array<int, 4> nodes;
    std::array<TQvxPointRec, 4> at;
    for (std::size_t c = 0; c < 4; ++c) {
      nodes[c] = GetTetra10SubTetraNode(sub, static_cast<int>(c));
      at[c] = APositions[static_cast<std::size_t>(nodes[c])];
    }
    std::array<double, 4> subLambda;
    if (TetrahedronCoordinates(P, at[0], at[1], at[2], at[3], tolerance, subLambda) != TSimplexLocation::slInside)
      continue;
    guess = LocalOf(AShape, P, at, nodes, subLambda, tolerance);
    inFlatPiece = true;
  }
  // Work on copies: the caller's Xi, Eta and Zeta are written only once the point is accepted, and
  // keep their values when false is returned.
  double xi = guess.X, eta = guess.Y, zeta = guess.Z;
  const TIsoparametricLocation located = LocateInElement(Kind, APositions, P, tolerance, xi, eta, zeta);
  // inFlatPiece alone is enough only for laInElementOrFlatPieces; under laInElement the element's
  // own curved shape decides, even for a point that a flat piece holds.
  const bool accepted = AAccept == TLocationAcceptance::laAnywhere || located.Inside ||
                        (AAccept == TLocationAcceptance::laInElementOrFlatPieces && inFlatPiece);
  if (!accepted) return false;
  // An accepted point need not have been reached by the iteration. Its last iterate is then
  // dropped for the flat guess, which is at least linear in the point's position.
  if (!located.Reached) xi = guess.X, eta = guess.Y, zeta = guess.Z;
  Xi = xi;
  Eta = eta;
  Zeta = zeta;
  return true;
}

}  // namespace soil_elem_3d_tetra_detail

// --- TTetra -------------------------------------------------------------------------

bool TTetra::ContainsPoint(const TQvxPointRec& P, double ATolerance) const {
  std::array<double, 4> lambda;
  const auto& v = TTetraVertices;
  return element_location::TetrahedronCoordinates(P, v[0], v[1], v[2], v[3], ATolerance, lambda) ==
         element_location::TSimplexLocation::slInside;
}

// --- TTetraShapeDataStorage ---------------------------------------------------------

TTetraShapeDataStorage::TTetraShapeDataStorage() : FShapeDataTetra(CreateShapeDataTetra()) {
  // Slot i takes the shape data of side 9 + i, the same order that FaceIndex gives, so
  // SetSideShapeData can index the array directly.
  for (int i = 0; i < 4; ++i)
    FShapeData2DDeformed6NodesSides[static_cast<std::size_t>(i)] =
        CreateShapeData2DDeformed6NodesSide(soil_elem_3d_tetra_detail::FirstSide + i);
}

// AShape receives a borrowed pointer: the storage keeps ownership, and callers must not delete it.
// A component other than 9 to 12 raises an exception in FaceIndex and leaves AShape unchanged.
void TTetraShapeDataStorage::SetSideShapeData(TModelComponentType ASide, const TShapeData*& AShape) const {
  AShape = FShapeData2DDeformed6NodesSides[static_cast<std::size_t>(soil_elem_3d_tetra_detail::FaceIndex(ASide))].get();
}

// Writes the second half of the face's row, the mid-edge nodes. Side 10 is face 1 with the row 0,
// 3, 1, 7, 8, 4, so AIndices gets 7, 8, 4. Entries beyond the third are left as they were.
void TTetraShapeDataStorage::SetLinkSideNodes(TModelComponentType ASide, std::span<std::int32_t> AIndices) const {
  const int face = soil_elem_3d_tetra_detail::FaceIndex(ASide);
  if (AIndices.size() < 3) RaiseShapeDataRangeError();
  for (std::size_t i = 0; i < 3; ++i) AIndices[i] = soil_elem_3d_tetra_detail::FaceNodes[face][3 + i];
}

const TTetraShapeDataStorage& TetraShapeDataStorage() {
  static const TTetraShapeDataStorage storage;
  return storage;
}

// --- TSoilElem3DTetra ---------------------------------------------------------------

TSoilElem3DTetra::TSoilElem3DTetra(TGlobalID AGlobalID, TSoilElemOptions AMPMOptions)
    : TSoilElem(AGlobalID, NodeCountOfKind, AMPMOptions) {
  // Done in the body because the slot store is a member, which is initialized only after the base
  // class constructor has finished.
  BindNodeSlots(FNodeSlotStore.data());
}

// The link is handed the element and the face index with each call, so reading must use the same
// index as SetAdjacentElement does.
TSoilElem* TSoilElem3DTetra::GetAdjacentElement(TModelComponentType ASide) const {
  const auto face = static_cast<std::size_t>(soil_elem_3d_tetra_detail::FaceIndex(ASide));
  return FAdjacentElements[face].Get(this, face);
}

void TSoilElem3DTetra::SetAdjacentElement(TModelComponentType ASide, TSoilElem* AElement) {
  const auto face = static_cast<std::size_t>(soil_elem_3d_tetra_detail::FaceIndex(ASide));
  FAdjacentElements[face].Set(this, face, AElement);
}

const TShapeData* TSoilElem3DTetra::GetShapeData() const {
  const TShapeData* shape = nullptr;
  TetraShapeDataStorage().SetTetraShapeData(shape);
  return shape;
}

const TShapeData* TSoilElem3DTetra::GetSideShapeData(TModelComponentType ASide) const {
  // Tested first because SetSideShapeData raises an exception for a component that is not a face;
  // here such a component is answered with null.
  if (!SupportsSideType(ASide)) return nullptr;
  const TShapeData* shape = nullptr;
  TetraShapeDataStorage().SetSideShapeData(ASide, shape);
  return shape;
}

std::vector<TNode> TSoilElem3DTetra::CreateCornerNodeList() const {
  RequireNodes(4);
  return {Node(0), Node(1), Node(2), Node(3)};
}

TModelComponentSet TSoilElem3DTetra::SupportedSideTypes() const {
  return {TModelComponentType::esSoil_TSide_1, TModelComponentType::esSoil_TSide_2, TModelComponentType::esSoil_TSide_3,
          TModelComponentType::esSoil_TSide_4};
}

// The position is the sum of the ten node coordinates weighted by the shape functions at the
// stress point, so mid-edge nodes that bend the element move its stress points too.
TQvxPointRec TSoilElem3DTetra::StressPointPosition(std::int32_t AIndex) const {
  RequireNodes(NodeCountOfKind);
  const TShapeArray& n =
      soil_elem_3d_tetra_detail::StressPointShapeValues()[static_cast<std::size_t>(CheckShapeDataIndex(AIndex, 4))];
  TQvxPointRec p;
  for (std::int32_t j = 0; j < NodeCountOfKind; ++j) p = p + n[static_cast<std::size_t>(j)] * NodeCoord(j);
  return p;
}

void TSoilElem3DTetra::CreateStressPoints(TStressPointList& AStressPointList) {
  TSoilElem::CreateStressPoints(AStressPointList);
  RequireNodes(NodeCountOfKind);
  // The element's numbers are consecutive and local index k always gets first + k: with a first
  // number of 41 the four points are 41 to 44.
  const std::int32_t first = StressPointNumber(0);
  for (std::int32_t k = 0; k < StressPointCountOfKind; ++k) AStressPointList.AddOfElement(first + k, *this, k);
}

void TSoilElem3DTetra::GetNodeIds(std::span<const std::int32_t> ANodeIndices, std::int32_t& N1, std::int32_t& N2,
                                  std::int32_t& N3, std::int32_t& N4) const {
  // Three positions are read, so a shorter span is refused before any of the outputs is written;
  // positions after the third are ignored.
  if (ANodeIndices.size() < 3) RaiseShapeDataRangeError();
  N1 = GetConnectivity(ANodeIndices[0]);
  N2 = GetConnectivity(ANodeIndices[1]);
  N3 = GetConnectivity(ANodeIndices[2]);
  N4 = 0;
}

void TSoilElem3DTetra::GetLinkSideNodeIndices(TModelComponentType ASide, std::span<std::int32_t> AIndices) const {
  TetraShapeDataStorage().SetLinkSideNodes(ASide, AIndices);
}

// An element is filtered when one of its edges has collapsed completely: the two end corners share
// a node number, and so do the mid-edge nodes of the edges that run from them to each other
// corner. If corners 0 and 1 coincide, edges 0-2 and 1-2 fall together (nodes 6 and 5), as do 0-3
// and 1-3 (nodes 7 and 8). Equal corners alone are not enough.
void TSoilElem3DTetra::TestFilter() {
  RequireNodes(NodeCountOfKind);
  // Two corners, then the two pairs of mid-edge nodes that collapse with them.
  static constexpr std::int32_t Tests[6][6] = {{0, 1, 6, 5, 7, 8}, {0, 2, 4, 5, 7, 9}, {0, 3, 4, 8, 6, 9},
                                               {1, 2, 4, 6, 8, 9}, {1, 3, 4, 7, 5, 9}, {2, 3, 6, 7, 5, 8}};
  bool filtered = false;
  for (const auto& t : Tests)
    if (NodeID(t[0]) == NodeID(t[1]) && NodeID(t[2]) == NodeID(t[3]) && NodeID(t[4]) == NodeID(t[5])) {
      filtered = true;
      break;
    }
  SetIsFiltered(filtered);
}

// Samples the Jacobian determinant of the ten-node map at the stress points, which are numbered
// from 1 here. One negative value is enough, so bent sides can make an element inside out although
// its corners are well ordered. A determinant of exactly zero does not count.
bool TSoilElem3DTetra::IsInsideOut() const {
  RequireNodes(NodeCountOfKind);
  std::array<double, NodeCountOfKind> x{}, y{}, z{};
  for (std::int32_t j = 0; j < NodeCountOfKind; ++j) {
    const TQvxPointRec& c = NodeCoord(j);
    x[static_cast<std::size_t>(j)] = c.X;
    y[static_cast<std::size_t>(j)] = c.Y;
    z[static_cast<std::size_t>(j)] = c.Z;
  }
  const TQvxShapeFunctions& functions = soil_elem_3d_tetra_detail::ShapeFunctions();
  for (int k = 1; k <= StressPointCountOfKind; ++k)
    if (GetJacobianDeterminant3D(NodeCountOfKind, functions.GetStressPointDerivativeShapeFunction(k), x, y, z) < 0)
      return true;
  return false;
}

double TSoilElem3DTetra::ExtrapolateStressPointValuetoNode(std::span<const double> AStressPointData,
                                                           const TNode& ANode) const {
  if (AStressPointData.size() < static_cast<std::size_t>(StressPointCountOfKind)) RaiseShapeDataRangeError();
  // A negative index, for a node that is not found in the element, becomes 0, so the value at the
  // first corner is returned rather than an error.
  const std::int32_t n = std::max(LocalNodeIndex(ANode), 0);
  const auto& row = soil_elem_3d_tetra_detail::ExtrapolationMatrix()[static_cast<std::size_t>(n)];
  double value = 0.0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(StressPointCountOfKind); ++k)
    value += row[k] * AStressPointData[k];
  return value;
}

double TSoilElem3DTetra::InterpolateNodeValuetoStressPoint(std::span<const double> ANodeData,
                                                           const TStressPoint* AStressPoint) const {
  if (ANodeData.size() < static_cast<std::size_t>(NodeCountOfKind)) RaiseShapeDataRangeError();
  // As in ExtrapolateStressPointValuetoNode, a negative index falls back to the first stress
  // point.
  const std::int32_t k = std::max(LocalStressPointIndex(AStressPoint), 0);
  const TShapeArray& n = soil_elem_3d_tetra_detail::StressPointShapeValues()[static_cast<std::size_t>(k)];
  double value = 0.0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(NodeCountOfKind); ++j) value += n[j] * ANodeData[j];
  return value;
}

TShapeArray TSoilElem3DTetra::GetShapeArray(double Xi, double Eta, double Zeta) const {
  return GetShapeFunctionValues(soil_elem_3d_tetra_detail::Kind, Xi, Eta, Zeta);
}

std::unique_ptr<TQvxShapeFunctions> TSoilElem3DTetra::GetShapeFunctions() const {
  return std::make_unique<TQvxShapeFunctions>(soil_elem_3d_tetra_detail::Kind);
}

// Pairs corner k with stress point k. Mid-edge nodes have local indices from 4 up and get null, as
// does a node with a negative index.
TStressPoint* TSoilElem3DTetra::GetStressPointForNode(const TNode& ANode) const {
  const std::int32_t k = LocalNodeIndex(ANode);
  return k >= 0 && k < 4 ? GetStressPoint(k) : nullptr;
}

// The curved flag is set by TestCurved and not per mesh state, so an element flagged straight is
// tested against its corner tetrahedron in the updated mesh too. The local coordinates found on
// the curved route are discarded.
bool TSoilElem3DTetra::ContainsPoint(const TQvxPointRec& P, bool AUseUpdatedMesh) const {
  if (!IsCurved()) {
    const TTetra corners{Corners(AUseUpdatedMesh)};
    return corners.ContainsPoint(P, element_location::LocationTolerance(corners.TTetraVertices));
  }
  double xi = 0, eta = 0, zeta = 0;
  return DoGetPointFactors(P, xi, eta, zeta, false, AUseUpdatedMesh);
}

bool TSoilElem3DTetra::DoGetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta,
                                         bool ASkipTestingPointInElem, bool AUseUpdatedMesh) const {
  if (IsCurved()) {
    RequireNodes(NodeCountOfKind);
    std::array<TQvxPointRec, NodeCountOfKind> positions;
    for (std::int32_t j = 0; j < NodeCountOfKind; ++j)
      positions[static_cast<std::size_t>(j)] = NodeCoord(j, AUseUpdatedMesh);
    // Without the test, a point of the element as drawn (its flat pieces) is answered too.
    using enum element_location::TLocationAcceptance;
    return soil_elem_3d_tetra_detail::LocateCurved(*GetShapeData(), positions, P, Xi, Eta, Zeta,
                                                   ASkipTestingPointInElem ? laInElementOrFlatPieces : laInElement);
  }
  // A straight element covers its corner tetrahedron: the local coordinates
  // are first the barycentric ones there, as its containment test has them.
  using namespace element_location;
  const auto c = Corners(AUseUpdatedMesh);
  const double tolerance = LocationTolerance(c);
  std::array<double, 4> lambda;
  // This test applies to straight elements whatever ASkipTestingPointInElem says; the flag is read
  // only in the curved branch. On refusal the outputs are untouched.
  if (TetrahedronCoordinates(P, c[0], c[1], c[2], c[3], tolerance, lambda) != TSimplexLocation::slInside) return false;
  const TQvxPointRec local = soil_elem_3d_tetra_detail::LocalOf(*GetShapeData(), P, c, {0, 1, 2, 3}, lambda, tolerance);
  // Stored before the refinement below, which starts from these values. Take an edge from 0 to 1
  // whose mid-edge node lies at 0.4: the quadratic map along it is 0.6 t + 0.4 t², so the point at
  // 0.4 has the barycentric value 0.4 but the local coordinate t = 0.5.
  Xi = local.X;
  Eta = local.Y;
  Zeta = local.Z;
  RequireNodes(NodeCountOfKind);
  std::array<TQvxPointRec, NodeCountOfKind> positions;
  for (std::int32_t j = 0; j < NodeCountOfKind; ++j)
    positions[static_cast<std::size_t>(j)] = NodeCoord(j, AUseUpdatedMesh);
  // The map is linear only where every mid-edge node lies at the middle of its edge; one elsewhere on its
  // straight edge, or displacements that bend the element, make the local coordinates follow its shape
  // functions.
  if (AUseUpdatedMesh || CurvedReach(GetSoilElemType(), positions) > tolerance)
    RefineLocalCoordinates(GetSoilElemType(), positions, P, tolerance, Xi, Eta, Zeta);
  return true;
}

bool TSoilElem3DTetra::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformedPositions, const TQvxPointRec& P,
                                               double& Xi, double& Eta, double& Zeta) const {
  // The caller's positions replace the element's own nodes and must be in local node order. More
  // than ten are allowed; those after the tenth are ignored.
  if (ADeformedPositions.size() < static_cast<std::size_t>(NodeCountOfKind)) RaiseShapeDataRangeError();
  // The positions of the element as drawn: a point of its flat pieces is answered too.
  return soil_elem_3d_tetra_detail::LocateCurved(*GetShapeData(), ADeformedPositions.first(NodeCountOfKind), P, Xi, Eta,
                                                 Zeta, element_location::TLocationAcceptance::laInElementOrFlatPieces);
}

std::array<TQvxPointRec, 4> TSoilElem3DTetra::Corners(bool AUpdated) const {
  RequireNodes(4);
  return {NodeCoord(0, AUpdated), NodeCoord(1, AUpdated), NodeCoord(2, AUpdated), NodeCoord(3, AUpdated)};
}

// The four corners are enough for the stored volume, but TestCurved goes on to require all ten
// nodes. Run it again after nodes have moved, as both the volume and the curved flag are kept from
// this call.
void TSoilElem3DTetra::CalculateDet() {
  RequireNodes(4);
  SetDetMeasured();
  TestCurved();
}

double TSoilElem3DTetra::MeasuredDet() const {
  return TQvxPointRec::Volume(NodeCoord(0), NodeCoord(1), NodeCoord(2), NodeCoord(3));
}

// The undeformed value is the stored one, so it is only as current as the last measurement; the
// updated mesh is measured afresh on each call.
double TSoilElem3DTetra::GetDet(bool AIsUpdatedMesh) const {
  if (!AIsUpdatedMesh) return Det();
  const auto p = Corners(true);
  return TQvxPointRec::Volume(p[0], p[1], p[2], p[3]);
}

std::array<TQvxPointRec, TSoilElem3DTetra::NodeCountOfKind> TSoilElem3DTetra::Positions(bool AUpdated) const {
  RequireNodes(NodeCountOfKind);
  std::array<TQvxPointRec, NodeCountOfKind> positions;
  for (std::int32_t j = 0; j < NodeCountOfKind; ++j) positions[static_cast<std::size_t>(j)] = NodeCoord(j, AUpdated);
  return positions;
}

double TSoilElem3DTetra::GetMeasure(bool AIsUpdatedMesh) const {
  // A straight element covers its corner tetrahedron, wherever its mid-edge
  // nodes lie on their edges; the undeformed mesh knows its curved elements.
  if (!AIsUpdatedMesh && !IsCurved()) return GetDet(false);
  const auto positions = Positions(AIsUpdatedMesh);
  // An affine map makes the element exactly its corner tetrahedron, so the corner volume is the
  // answer and the numerical integration is left for elements that really are deformed.
  if (element_location::IsAffineMap(GetSoilElemType(), positions)) return GetDet(AIsUpdatedMesh);
  return element_location::IntegratedMeasure(GetSoilElemType(), positions);
}

// Stricter than being straight: a mid-edge node on its edge but away from the middle leaves
// IsCurved false, yet the map is no longer affine.
bool TSoilElem3DTetra::HasAffineMap(bool AIsUpdatedMesh) const {
  return element_location::IsAffineMap(GetSoilElemType(), Positions(AIsUpdatedMesh));
}

// For a curved element every point gets coordinates, also outside it, unless the corner
// tetrahedron is degenerate; callers must not take true as proof that the point is inside. A
// straight element still answers only for points in its corner tetrahedron.
bool TSoilElem3DTetra::GetCutPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta,
                                          bool AUseUpdatedMesh) const {
  if (!IsCurved()) return DoGetPointFactors(P, Xi, Eta, Zeta, true, AUseUpdatedMesh);
  return soil_elem_3d_tetra_detail::LocateCurved(*GetShapeData(), Positions(AUseUpdatedMesh), P, Xi, Eta, Zeta,
                                                 element_location::TLocationAcceptance::laAnywhere);
}

double TSoilElem3DTetra::GetLengthQuality(bool AIsUpdatedMesh) const {
  // The corners alone cannot show that bent sides turn the element inside out, so this case is
  // settled first with the value for a useless element. The other corner-based measures begin the
  // same way.
  if (IsCurvedInsideOut()) return 0.0;
  const auto p = Corners(AIsUpdatedMesh);
  static constexpr int Edges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {3, 1}, {3, 2}};
  element_quality::TMinMax lengths;
  for (const auto& e : Edges) lengths.Add(TQvxPointRec::Distance(p[e[0]], p[e[1]]));
  return lengths.Ratio();
}

double TSoilElem3DTetra::GetAreaQuality(bool AIsUpdatedMesh) const {
  if (IsCurvedInsideOut()) return 0.0;
  const auto p = Corners(AIsUpdatedMesh);
  static constexpr int Faces[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
  element_quality::TMinMax areas;
  for (const auto& f : Faces) areas.Add(TQvxPointRec::TriArea(p[f[0]], p[f[1]], p[f[2]]));
  return areas.Ratio();
}

double TSoilElem3DTetra::GetAngleQuality(bool AIsUpdatedMesh) const {
  if (IsCurvedInsideOut()) return 0.0;
  const auto p = Corners(AIsUpdatedMesh);
  // Each face with the corners its angles are taken at, in order.
  static constexpr int AngleCorners[12][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 3}, {3, 0, 2}, {2, 3, 0},
                                              {0, 1, 3}, {1, 3, 0}, {3, 0, 1}, {3, 1, 2}, {1, 2, 3}, {2, 3, 1}};
  // Starts above any possible angle, so the first corner angle always replaces it.
  double smallest = 1e100;
  for (const auto& c : AngleCorners)
    smallest = std::min(smallest, std::fabs(TQvxPointRec::Angle(p[c[1]] - p[c[0]], p[c[2]] - p[c[0]])));
  // Scaled by 60°, the angle of an equilateral triangle: a regular tetrahedron gives 1, and a
  // smallest angle of 30° gives 0.5.
  return smallest * 3.0 / std::numbers::pi;
}

double TSoilElem3DTetra::GetQQuality(bool AIsUpdatedMesh) const {
  if (IsCurvedInsideOut()) return 0.0;
  const auto p = Corners(AIsUpdatedMesh);
  static constexpr int Faces[4][3] = {{0, 1, 2}, {3, 1, 2}, {0, 3, 2}, {0, 1, 3}};
  // The worst of the four faces sets the result, so a single sliver face is not averaged away by
  // good ones.
  double smallest = 1e100;
  for (const auto& f : Faces) {
    const double a = TQvxPointRec::Distance(p[f[0]], p[f[1]]), b = TQvxPointRec::Distance(p[f[1]], p[f[2]]),
                 c = TQvxPointRec::Distance(p[f[2]], p[f[0]]);
    smallest = std::min(smallest, element_quality::TriangleQuality(a, b, c));
  }
  return smallest;
}

double TSoilElem3DTetra::GetVolumeQQuality(bool AIsUpdatedMesh) const {
  if (IsCurvedInsideOut()) return 0.0;
  const auto p = Corners(AIsUpdatedMesh);
  const double volume = TQvxPointRec::Volume(p[0], p[1], p[2], p[3]);
  const double surface = TQvxPointRec::TriArea(p[0], p[1], p[2]) + TQvxPointRec::TriArea(p[0], p[1], p[3]) +
                         TQvxPointRec::TriArea(p[0], p[2], p[3]) + TQvxPointRec::TriArea(p[1], p[2], p[3]);
  // The surface is zero when every face has collapsed, with all corners on one line; returning
  // here avoids dividing zero by zero.
  if (surface == 0.0) return 0.0;
  const double inradius = 3.0 * volume / surface;
  // The inradius is 3 V / S, and a regular tetrahedron has a circumradius of three times its
  // inradius, which makes its quality 1. The corners (0,0,0), (1,0,0), (0,1,0) and (0,0,1) give
  // about 3 · 0.211 / 0.866 = 0.73. For flat corners Circumradius returns −1, so the divisor is
  // not zero.
  return 3.0 * inradius / soil_elem_3d_tetra_detail::Circumradius(p);
}

double TSoilElem3DTetra::GetQualitySICN(bool AIsUpdatedMesh) const {
  // This measure is signed, so an element turned inside out gets −1 here rather than the 0 of the
  // other measures.
  if (IsCurvedInsideOut()) return -1.0;
  RequireNodes(NodeCountOfKind);
  // Packed as x, y, z per node in local node order: node 4 fills entries 12 to 14.
  std::array<double, 3 * NodeCountOfKind> coords;
  for (std::int32_t j = 0; j < NodeCountOfKind; ++j) {
    const TQvxPointRec c = NodeCoord(j, AIsUpdatedMesh);
    coords[static_cast<std::size_t>(3 * j)] = c.X;
    coords[static_cast<std::size_t>(3 * j + 1)] = c.Y;
    coords[static_cast<std::size_t>(3 * j + 2)] = c.Z;
  }
  return MesherTetraQuality(coords);
}

void TSoilElem3DTetra::TestCurved() {
  RequireNodes(NodeCountOfKind);
  // Each edge's ends, then its mid-edge node.
  static constexpr int Triangles[6][3] = {{0, 1, 4}, {1, 2, 5}, {0, 2, 6}, {0, 3, 7}, {1, 3, 8}, {2, 3, 9}};
  const auto corners = Corners(false);
  double largest = 0.0;
  // The rounding error of a coordinate grows with its size, so the allowance follows the largest
  // one: a small element far from the origin is not called curved because of lost digits.
  for (const TQvxPointRec& c : corners) largest = std::max({largest, std::fabs(c.X), std::fabs(c.Y), std::fabs(c.Z)});
  const double rounding = element_location::RoundingTolerance * largest;
  bool curved = false;
  for (const auto& t : Triangles) {
    const TQvxPointRec edge = NodeCoord(t[1]) - NodeCoord(t[0]);
    const double length = edge.Length();
    // |edge × (m − a)| is the edge's length times the mid-edge node's distance from it.
    const double off = TQvxPointRec::Cross(edge, NodeCoord(t[2]) - NodeCoord(t[0])).Length();
    // Both sides carry the factor length, which avoids a division: an edge of length 2 with its
    // node 0.1 off gives off = 0.2. An edge of length zero gives 0 > 0 and does not count as
    // curved. Sliding the node along its edge leaves off at zero too.
    if (off > (soil_elem_3d_tetra_detail::CurvedShare * length + rounding) * length) {
      curved = true;
      break;
    }
  }
  SetIsCurved(curved);
}

// Measures the sharpest bend as the distance between the unit vectors of an edge's two halves: 0
// when they run on straight, 2 when the edge folds back on itself. For a = (0,0,0), m = (1,1,0), b
// = (2,0,0) the halves meet at a right angle and give √2. Unlike the distance in TestCurved, this
// does not depend on the size of the element.
double TSoilElem3DTetra::MaxCurve() const {
  RequireNodes(NodeCountOfKind);
  static constexpr int Edges[6][3] = {{0, 4, 1}, {1, 5, 2}, {2, 6, 0}, {0, 7, 3}, {1, 8, 3}, {2, 9, 3}};
  double largest = 0.0;
  for (const auto& e : Edges) {
    const TQvxPointRec &a = NodeCoord(e[0]), &m = NodeCoord(e[1]), &b = NodeCoord(e[2]);
    largest = std::max(largest, ((m - a).Normalized() - (b - m).Normalized()).Length());
  }
  return largest;
}

}  // namespace qvx
