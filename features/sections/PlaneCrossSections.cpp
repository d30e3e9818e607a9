/*
 * Cuts a finite element model with a horizontal, vertical or free plane and collects what the
 * plane meets. Each plane is held as a normal and an offset along it, and a point's signed
 * distance from it drives the cuts: where the distance changes sign along an edge, linear
 * interpolation gives the cut point. DoBuildCrossSectionList scans the soil elements in threads,
 * turns each cut one into a polygon and then computes the bounds. MiddleOfCut, the curve lines and
 * several outlines read those bounds, so they describe the last build. Structures and the phreatic
 * surface are cut by separate methods with the same sign rule. The plane kinds differ in how they
 * derive the normal, limit the extent and draw their outline.
 */
#include "features/sections/PlaneCrossSections.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/OrderedThreadedCollect.h"
#include "core/Box.h"
#include "features/sections/ShapeDataCube.h"
#include "features/sections/SoilCSHelper.h"
#include "features/sections/UnitDirection.h"
#include "model/ShapeData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/PhreaticSurface.h"
#include "model/datamodel/SoilElem3DTetra.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"

namespace qvx {

namespace plane_cross_sections {

using R = TQvxPointRec;

// Elements per block of the threaded scan.
constexpr int ScanBlock = 4096;
// Tolerances of the cuts. For rounding, relative to the model's coordinates
// (the extent test compares a product of two lengths, so with their square):
// how near the plane a node counts as in it, how far outside a finite
// vertical section's ends a cut point may lie.
constexpr double InPlaneRounding = 1e-12;
constexpr double ExtentRounding = 1e-12;
// Lengths for a model of a metre or more, scaled with smaller ones: a point
// structure's distance from the plane, the distance at which cut corners and
// structure cut points merge, and at which the phreatic line's first two
// crossings of a triangle count as one.
constexpr double PointStructureDistance = 1e-5;
constexpr double MergeDistance = 1e-5;
constexpr double PhreaticCrossingDistance = 1e-4;
// How near the plane the corner of the cut's bounds counts as in it (of the model's coordinates).
constexpr double ContourRounding = 1e-10;

// Not a number gives 0, the same as zero itself.
int Sign(double A) { return A > 0 ? 1 : (A < 0 ? -1 : 0); }

// The edge from a (distance da) to b (db) is cut, and where: t along it.
bool EdgeCut(double da, double db, double& t) {
  // Opposite signs pass. An end exactly in the plane passes only when the other end is on the
  // positive side, so distances 0 and 3 are cut but 0 and -3 are not. A face lying in the plane is
  // thereby cut from the element on its positive side and not a second time from the one below.
  if (Sign(da) + Sign(db) != 0 && (da * db != 0 || da + db < 0)) return false;
  // An edge lying in the plane has no single cut point, and the division below would be 0 by 0.
  // Its ends come from the neighbouring edges that leave the plane.
  if (da == 0 && db == 0) return false;
  // With da = -1 and db = 3 this is -1 / -4 = 0.25, a quarter of the way from a to b. The tests
  // above leave da and db different, so the divisor is not zero.
  t = da / (da - db);
  return true;
}

}  // namespace plane_cross_sections

using namespace plane_cross_sections;

// --- the soil cut -----------------------------------------------------------------------------------

template <class TCorner>
void TPlaneMeshCrossSection::CutEdges(TSoilCSHelper& AHelper, const TShapeData& AShape, TCorner ACorner,
                                      double AInPlane) const {
  // The loop index is also the slot in EdgeFac. Slots of uncut edges are left untouched, so the
  // helper must arrive with its Used flags cleared.
  for (int i = 0; i < AShape.GetNrEdges(); ++i) {
    const TEdge edge = AShape.GetEdges(i);
    const R pa = ACorner(edge.NodeIndex1), pb = ACorner(edge.NodeIndex2);
    double t = 0;
    if (!EdgeCut(InPlaneDistance(pa, AInPlane), InPlaneDistance(pb, AInPlane), t)) continue;
    TEdgeRec& rec = AHelper.EdgeFac[static_cast<std::size_t>(i)];
    const R la = AShape.GetShapeLocations(edge.NodeIndex1), lb = AShape.GetShapeLocations(edge.NodeIndex2);
    rec.Coord = pa + t * (pb - pa);
    // The same t serves the model position and the position in the shape's local coordinates, so
    // the two describe one point as long as the edge is taken as straight between its end nodes.
    rec.LocalPos = la + t * (lb - la);
    rec.Used = true;
  }
}

double TPlaneMeshCrossSection::InPlaneTolerance() const { return InPlaneRounding * CoordinateScale(); }

bool TPlaneMeshCrossSection::IsElementCut(const TSoilElem& AElement) const {
  return IsElementCut(AElement, InPlaneTolerance());
}

// Takes the smallest and largest corner distance and lets CutsRange decide on that range. An
// element without shape data or corners is not cut, which is why CutSoilElement may dereference
// the shape once this has returned true.
bool TPlaneMeshCrossSection::IsElementCut(const TSoilElem& AElement, double AInPlane) const {
  const TShapeData* shape = AElement.GetShapeData();
  if (!shape || shape->GetNrNodeIndices() == 0) return false;
  double lo = 0, hi = 0;
  for (int k = 0; k < shape->GetNrNodeIndices(); ++k) {
    const double d = InPlaneDistance(GetNodeCoord(AElement.Node(shape->GetNodeIndices(k))), AInPlane);
    // The first corner seeds both ends of the range. Starting from 0 instead would make each
    // element on one side of the plane look as if it touched it.
    lo = k == 0 ? d : std::min(lo, d);
    hi = k == 0 ? d : std::max(hi, d);
  }
  return CutsRange(lo, hi);
}

// Computed once per build and handed to the threads, so the scales are not asked again for each
// element. For a coordinate scale of 1000 the in-plane tolerance is 1e-9 and the extent tolerance
// 1e-6, the latter being a product of two lengths.
TPlaneMeshCrossSection::TCutTolerances TPlaneMeshCrossSection::CutTolerances() const {
  const double coordinates = CoordinateScale();
  return {InPlaneRounding * coordinates, MergeDistance * FeatureScale(), ExtentRounding * coordinates * coordinates};
}

std::unique_ptr<TCrossSectionSoilElem> TPlaneMeshCrossSection::CutSoilElement(TSoilElem& AElement) const {
  return CutSoilElement(AElement, CutTolerances());
}

// Returns null when the element gives no polygon: not cut, reaching past the section's extent, or
// too few polygon nodes. The caller owns the result.
std::unique_ptr<TCrossSectionSoilElem> TPlaneMeshCrossSection::CutSoilElement(TSoilElem& AElement,
                                                                              const TCutTolerances& ATolerances) const {
  if (!IsElementCut(AElement, ATolerances.InPlane)) return nullptr;
  const TShapeData& shape = *AElement.GetShapeData();
  // One helper per thread, its buffers kept from cell to cell.
  thread_local TSoilCSHelper helper(shape);
  // The constructor argument above counts only on a thread's first call. Later elements may have
  // another shape, so the helper must be reset to the current one before its edges are filled.
  helper.Reset(shape);
  helper.MergeDistance = ATolerances.MergeDistance;
  CutEdges(
      helper, shape, [&](int ANode) { return GetNodeCoord(AElement.Node(ANode)); }, ATolerances.InPlane);
  // One cut point beyond the extent drops the whole polygon. Elements that straddle the end of a
  // finite vertical section are left out, not clipped.
  for (const TEdgeRec& rec : helper.EdgeFac)
    if (rec.Used && IsOutsideExtent(rec.Coord, ATolerances.Extent)) return nullptr;
  if (!helper.CreatePolygon() || helper.NrNodes <= 3) return nullptr;
  std::unique_ptr<TCrossSectionSoilElem> polygon = helper.CreateCrossSectionSoilElem(&AElement);
  polygon->LocatePointsInElement(UsesUpdatedMesh());
  // All polygons must face the way of the section's normal. Opposite unit normals lie 2 apart and
  // equal ones 0, so the small limit only absorbs rounding.
  if (R::Distance(polygon->GetNormal(), FNormal) > 0.001) polygon->Reverse();
  return polygon;
}

// DoBuildCrossSectionList calls the overload with tolerances directly, so code added here would
// not run during a build.
std::unique_ptr<TCrossSectionSoilElem> TVerticalCrossSection::CutSoilElement(TSoilElem& AElement) const {
  return TPlaneMeshCrossSection::CutSoilElement(AElement);
}

void TPlaneMeshCrossSection::DoBuildCrossSectionList(double /*ATolerance*/) {
  TCrossSectionSoilElemList& list = CrossSectionSoilElemList();
  list.Clear();
  TDataModel* model = DataModel();
  if (model) {
    const TSoilElemList& elements = model->SoilElementList();
    // A null list means the filter offers no preselection and the whole model is scanned. Either
    // way ShouldSkip still decides on each element.
    const std::vector<TSoilElem*>* candidates = Filter().CandidateElements();
    const int count = candidates ? static_cast<int>(candidates->size()) : elements.Count();
    using TPolygon = std::unique_ptr<TCrossSectionSoilElem>;
    const TCutTolerances tolerances = CutTolerances();
    // The lambda runs on several threads at once. It writes only to the AOut it is given and to
    // the helper of its own thread; the shared list is filled afterwards, on the calling thread.
    std::vector<TPolygon> polygons = CollectThreadedInOrder<TPolygon>(
        "Plane cross section", count, ScanBlock, [&](int AIndex, std::vector<TPolygon>& AOut) {
          TSoilElem* element = candidates ? (*candidates)[static_cast<std::size_t>(AIndex)] : elements.Items(AIndex);
          if (!element || Filter().ShouldSkip(element)) return;
          if (auto polygon = CutSoilElement(*element, tolerances)) AOut.push_back(std::move(polygon));
        });
    list.SetCapacity(static_cast<int>(polygons.size()));
    // release() gives up the ownership held here, so the list must take it over.
    for (TPolygon& polygon : polygons) list.Add(polygon.release());
  }
  // The bounds come last because this step may move the points they are computed from.
  if (UpdatesPointCoordinates()) UpdatePointCoordinates();
  CalculateBounds();
}

// --- the structure cuts -----------------------------------------------------------------------------

void TPlaneMeshCrossSection::CutPointStructure(TStructure& AStructure) {
  if (AStructure.Nodes().Count() < 1) return;
  const R p = AStructure.Nodes().Items(0).Coord();
  // Written as a negated comparison so that a distance that is not a number is rejected too.
  if (!(std::fabs(Distance(p)) <= PointStructureDistance * FeatureScale())) return;
  if (IsOutsideExtent(p, 0.0)) return;
  auto cut = std::make_unique<TCrossSectionStructure>(&AStructure, 1);
  cut->GetPoint(0).Coord = p;
  // The node is passed as both ends with weight 0, so the results are those of the node itself.
  InterpolateStructureResults(cut->GetPoint(0).StructureResults, AStructure, 0, 0, 0.0);
  CrossSectionStructureList().Add(cut.release());
}

// Adds one point where the segment passes through the plane, or two when it lies in it.
// ASegmentIndex + 1 must be a valid node index. An end that lies in the plane counts as a crossing
// whichever side the other end is on, unlike in EdgeCut.
void TPlaneMeshCrossSection::CutStructureSegment(TStructure& AStructure, std::int32_t ASegmentIndex) {
  const R pa = AStructure.Nodes().Items(ASegmentIndex).Coord();
  const R pb = AStructure.Nodes().Items(ASegmentIndex + 1).Coord();
  const double da = Distance(pa), db = Distance(pb);
  if (!(da * db <= 0)) return;  // both on one side, or not a number
  if (da != db) {
    // Distances 2 and -6 give t = 2 / 8 = 0.25. The same t then weights the results of the two end
    // nodes.
    const double t = da / (da - db);
    const R p = pa + t * (pb - pa);
    if (IsOutsideExtent(p, 0.0)) return;
    auto cut = std::make_unique<TCrossSectionStructure>(&AStructure, 1);
    cut->GetPoint(0).Coord = p;
    InterpolateStructureResults(cut->GetPoint(0).StructureResults, AStructure, ASegmentIndex, ASegmentIndex + 1, t);
    CrossSectionStructureList().Add(cut.release());
    return;
  }
  // Both ends in the plane.
  if (IsOutsideExtent(pa, 0.0) || IsOutsideExtent(pb, 0.0)) return;
  // Equal distances that passed the sign test must both be zero, so the segment itself is the cut
  // and each end takes the results of its own node.
  auto cut = std::make_unique<TCrossSectionStructure>(&AStructure, 2);
  cut->GetPoint(0).Coord = pa;
  InterpolateStructureResults(cut->GetPoint(0).StructureResults, AStructure, ASegmentIndex, ASegmentIndex, 0.0);
  cut->GetPoint(1).Coord = pb;
  InterpolateStructureResults(cut->GetPoint(1).StructureResults, AStructure, ASegmentIndex + 1, ASegmentIndex + 1, 0.0);
  CrossSectionStructureList().Add(cut.release());
}

// Cuts the triangle of a face's first three nodes and adds a line if at least two cut points
// remain. The structure must have shape data, and the face's node numbers are used directly as
// indices into the structure's nodes.
void TPlaneMeshCrossSection::CutStructureFace(TStructure& AStructure, std::int32_t AFaceIndex) {
  const TShapeData& shape = *AStructure.ShapeData();
  const int k[3] = {shape.GetFaceNode(AFaceIndex, 0), shape.GetFaceNode(AFaceIndex, 1),
                    shape.GetFaceNode(AFaceIndex, 2)};
  R p[3];
  double h[3];
  for (int i = 0; i < 3; ++i) {
    p[i] = AStructure.Nodes().Items(k[i]).Coord();
    h[i] = Distance(p[i]);
  }
  struct TEdgePoint {
    bool Counts = false;
    R Point;
    TStructureResults Results;
  };
  TEdgePoint e[3];  // A on (k0, k1), B on (k1, k2), C on (k2, k0)
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    // Skipping equal distances avoids a division by zero for an edge in the plane. With distances
    // 0, 0 and 5 the first edge is skipped, and the other two give its end points with weights 0
    // and 1.
    if (!(h[i] * h[j] <= 0) || h[i] == h[j]) continue;
    const double w = h[i] / (h[i] - h[j]);
    e[i].Point = p[i] + w * (p[j] - p[i]);
    // A point past the section's end does not count. The face then usually has one point left and
    // is dropped; the line is not shortened to the end.
    if (IsOutsideExtent(e[i].Point, 0.0)) continue;
    e[i].Counts = true;
    InterpolateStructureResults(e[i].Results, AStructure, k[i], k[j], w);
  }
  // Three crossings mean that a corner lies in the plane and both its edges report it. Distances
  // 0, 2 and -2 put A and C on the first corner, so C is dropped and A to B remains.
  if (e[0].Counts && e[1].Counts && e[2].Counts) {
    const double merge = MergeDistance * FeatureScale();
    const bool dropA = R::Distance(e[0].Point, e[1].Point) < merge;
    const bool dropB = R::Distance(e[1].Point, e[2].Point) < merge;
    const bool dropC = R::Distance(e[2].Point, e[0].Point) < merge;
    // The three comparisons are made before anything is dropped. If all points lie closer together
    // than the merge distance all three go, and so tiny a cut adds nothing.
    e[0].Counts = !dropA;
    e[1].Counts = !dropB;
    e[2].Counts = !dropC;
  }
  std::vector<const TEdgePoint*> points;
  for (const TEdgePoint& point : e)
    if (point.Counts) points.push_back(&point);
  if (points.size() < 2) return;
  auto cut = std::make_unique<TCrossSectionStructure>(&AStructure, static_cast<std::int32_t>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    cut->GetPoint(static_cast<std::int32_t>(i)).Coord = points[i]->Point;
    cut->GetPoint(static_cast<std::int32_t>(i)).StructureResults = points[i]->Results;
  }
  CrossSectionStructureList().Add(cut.release());
}

// --- outline and phreatic line ----------------------------------------------------------------------

std::unique_ptr<TPoly> TPlaneMeshCrossSection::CalculatePlaneContour() const {
  const TBox& box = DataModel()->GeometryBounds();
  if (box.IsEmpty()) return std::make_unique<TPoly>();
  const R lo{box.MinX(), box.MinY(), box.MinZ()}, hi{box.MaxX(), box.MaxY(), box.MaxZ()};
  const std::unique_ptr<TShapeData> cube = CreateShapeDataCube();
  TSoilCSHelper helper(*cube);
  helper.MergeDistance = MergeDistance * FeatureScale();
  // Corner of local coordinate f (per axis) at min·f + max·(1 − f).
  CutEdges(
      helper, *cube,
      [&](int ACorner) {
        const R f = cube->GetShapeLocations(ACorner);
        return R{lo.X * f.X + hi.X * (1 - f.X), lo.Y * f.Y + hi.Y * (1 - f.Y), lo.Z * f.Z + hi.Z * (1 - f.Z)};
      },
      InPlaneTolerance());
  if (!helper.CreatePolygon()) return std::make_unique<TPoly>();
  return helper.GetPolygon();
}

// Intersects each triangle of the phreatic surface with the plane and stores one line piece per
// triangle. The section owns the result, and a new call destroys the previous line, so pointers to
// it must not be kept. Without a model or surface the line is empty, not null.
TCSPhreaticLine* TPlaneMeshCrossSection::BuildPhreaticLine(bool ARestrictToExtent) {
  FPhreaticLine = std::make_unique<TCSPhreaticLine>();
  TPhreaticSurface* surface = DataModel() ? DataModel()->PhreaticSurface() : nullptr;
  if (!surface) return FPhreaticLine.get();
  const std::vector<R>& coordinates = surface->Coordinates();
  // The last argument makes the end points count for an infinite section too, so restricting has
  // an effect there as well.
  const auto outside = [&](const R& APoint) { return IsOutsideExtent(APoint, 0.0, true); };
  for (std::int32_t t = 0; t < surface->TriangleCount(); ++t) {
    const TPhreaticSurface::TTriangle triangle = surface->GetConnectivities(t);
    const std::int32_t index[3] = {triangle.P1, triangle.P2, triangle.P3};
    R v[3];
    double h[3];
    bool valid = true;
    for (int i = 0; i < 3; ++i) {
      // A triangle that refers to a coordinate that does not exist is skipped as a whole.
      if (index[i] < 0 || static_cast<std::size_t>(index[i]) >= coordinates.size()) valid = false;
      else {
        v[i] = coordinates[static_cast<std::size_t>(index[i])];
        h[i] = Distance(v[i]);
      }
    }
    if (!valid) continue;
    bool crossed[3];
    R at[3];  // A on (V1, V2), B on (V2, V3), C on (V3, V1)
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      crossed[i] = h[i] * h[j] <= 0 && h[i] != h[j];
      if (crossed[i]) at[i] = v[i] + (h[i] / (h[i] - h[j])) * (v[j] - v[i]);
    }
    R first, second;
    if (crossed[0] && crossed[1] && crossed[2]) {
      first = at[0];
      // With distances 1, 0 and -1 both A and B fall on the second corner, so the line must run
      // from A to C, which lies halfway along the third edge. In the other cases A and B are apart
      // and form the line.
      second = R::Distance(at[0], at[1]) > PhreaticCrossingDistance * FeatureScale() ? at[1] : at[2];
    } else if (crossed[0] && crossed[1]) {
      first = at[0];
      second = at[1];
    } else if (crossed[0] && crossed[2]) {
      first = at[0];
      second = at[2];
    } else if (crossed[1] && crossed[2]) {
      first = at[1];
      second = at[2];
    } else continue;
    // A piece with one end within the extent is kept at full length.
    if (ARestrictToExtent && outside(first) && outside(second)) continue;
    FPhreaticLine->AddLinepiece(first, second);
  }
  return FPhreaticLine.get();
}

R TPlaneMeshCrossSection::MiddleOfCut() const {
  // Minimum above maximum means that the bounds are empty because nothing was cut. The middle of
  // the whole geometry is used then.
  if (MinX() <= MaxX() && MinY() <= MaxY() && MinZ() <= MaxZ())
    return {0.5 * (MinX() + MaxX()), 0.5 * (MinY() + MaxY()), 0.5 * (MinZ() + MaxZ())};
  const TBox& box = DataModel()->GeometryBounds();
  if (box.IsEmpty()) return {};
  return {0.5 * (box.MinX() + box.MaxX()), 0.5 * (box.MinY() + box.MaxY()), 0.5 * (box.MinZ() + box.MaxZ())};
}

// Keeps the base line if it already runs through the cut or if there is no cut to aim at.
// Otherwise it is moved in parallel to the middle of the cut.
TCrossSectionPoints TPlaneMeshCrossSection::CurveLine() const {
  const TCrossSectionPoints own = TBaseCrossSection::CurveLine();
  if (StretchInCut(own) || !(MinX() <= MaxX() && MinY() <= MaxY() && MinZ() <= MaxZ())) return own;
  const R along = UnitDirection(own.P2 - own.P1);
  const R n = UnitDirection(FNormal);
  // Moved within the plane, across the line, to the middle of the cut.
  R shift = MiddleOfCut() - own.P1;
  // Removing the part along the line and then the part along the normal leaves a pure sideways
  // move. For a line along X and a normal along Y, a shift of (5, 2, -8) becomes (0, 0, -8): the
  // line only changes depth and stays in the plane.
  shift = shift - R::Dot(shift, along) * along;
  shift = shift - R::Dot(shift, n) * n;
  return TCrossSectionPoints::Create3DLineCSPoints(own.P1 + shift, own.P2 + shift, true);
}

// --- horizontal ---------------------------------------------------------------------------------------

THorizontalMeshCrossSection::THorizontalMeshCrossSection(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber,
                                                         double AHeight, const TSoilElemFilter* AFilter)
    : TPlaneMeshCrossSection(ADataModel, ACrossSectionNumber, R{0, 0, 0}, R{1, 0, 0}, AFilter) {
  FNormal = {0, 0, 1};
  // Replaces the two points passed to the base, which serve only to construct it.
  SetHeight(AHeight);
}

// Height, both points and the plane offset must change together. For the normal (0, 0, 1) the
// offset equals the height.
void THorizontalMeshCrossSection::SetHeight(double AHeight) {
  FHeightValue = AHeight;
  FP1 = {0, 0, AHeight};
  FP2 = {1, 0, AHeight};
  FGamma = AHeight;
}

// The normal is fixed, not derived from the points, because two points do not determine a
// horizontal plane.
void THorizontalMeshCrossSection::CalculateNormal() {
  FNormal = {0, 0, 1};
  FGamma = FHeightValue;
}

TCrossSectionPoints THorizontalMeshCrossSection::GetCSPoints() const {
  return TCrossSectionPoints::CreateHorizontalCSPoints(FHeightValue);
}

void THorizontalMeshCrossSection::Move(double Distance) {
  SetHeight(FHeightValue + Distance);
  // The stored cuts belong to the old height. They are emptied here but not built again.
  EmptyCrossSectionLists();
}

TCrossSectionPoints THorizontalMeshCrossSection::CurveLine() const {
  const R middle = MiddleOfCut();
  // A line of length 2 along X through the middle of the cut. Z is taken from the height, since
  // the middle may come from the geometry box and lie off the plane.
  return TCrossSectionPoints::Create3DLineCSPoints(R{middle.X - 1, middle.Y, FHeightValue},
                                                   R{middle.X + 1, middle.Y, FHeightValue}, true);
}

// The clone gets the defining values and the filter, but not the cut lists, so it has to be built
// before use.
std::unique_ptr<TBaseCrossSection> THorizontalMeshCrossSection::DoClone() const {
  return std::make_unique<THorizontalMeshCrossSection>(DataModel(), CrossSectionNumber(), FHeightValue, &Filter());
}

// The rectangle of the cut's bounds, not its true outline. The first corner is repeated to close
// it.
std::unique_ptr<TPoly> THorizontalMeshCrossSection::GetCrossSectionContour() const {
  auto poly = std::make_unique<TPoly>();
  const double h = FHeightValue;
  for (const R& p :
       {R{MinX(), MinY(), h}, R{MaxX(), MinY(), h}, R{MaxX(), MaxY(), h}, R{MinX(), MaxY(), h}, R{MinX(), MinY(), h}})
    poly->Add(p);
  return poly;
}

std::unique_ptr<TPoly> THorizontalMeshCrossSection::GetCrossSectionPlane() const {
  auto poly = std::make_unique<TPoly>();
  // The drawn plane reaches beyond the cut by 5 % of the mesh diagonal on each side: 10 for a
  // diagonal of 200.
  const double m = 0.05 * DataModel()->MeshDiag();
  const double h = FHeightValue;
  const double x0 = MinX() - m, x1 = MaxX() + m, y0 = MinY() - m, y1 = MaxY() + m;
  for (const R& p : {R{x0, y0, h}, R{x1, y0, h}, R{x1, y1, h}, R{x0, y1, h}, R{x0, y0, h}}) poly->Add(p);
  return poly;
}

// --- vertical -----------------------------------------------------------------------------------------

TVerticalCrossSection::TVerticalCrossSection(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber,
                                             const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint,
                                             bool AIsInfinite, const TSoilElemFilter* AFilter)
    : TPlaneMeshCrossSection(ADataModel, ACrossSectionNumber, AStartPoint, AEndPoint, AFilter) {
  FIsInfinite = AIsInfinite;
  // A third point one unit below the start spans the vertical plane together with the other two.
  SetP3(AStartPoint - R{0, 0, 1});
}

void TVerticalCrossSection::CalculateNormal() {
  // The horizontal direction from P1 to P2 turned by 90 degrees. From (1, 2) to (4, 6) it is (-4,
  // 3), scaled to (-0.8, 0.6), and the offset is -0.8 + 1.2 = 0.4. Swapping the points flips the
  // normal.
  const R n{-(FP2.Y - FP1.Y), FP2.X - FP1.X, 0};
  const double length = n.Length();
  FNormal = {n.X / length, n.Y / length, 0};  // not a number for equal X and Y: nothing is cut
  FGamma = R::Dot(FNormal, FP1);
}

bool TVerticalCrossSection::IsOutsideExtent(const TQvxPointRec& APoint, double ATolerance, bool AAlsoInfinite) const {
  if (FIsInfinite && !AAlsoInfinite) return false;
  const double s = Tangential(APoint), s1 = Tangential(FP1), s2 = Tangential(FP2);
  // The product is positive between the ends, whichever end has the larger coordinate. With ends 0
  // and 10, 4 gives 24 and 12 gives -24. Near an end it is about the overshoot times the section's
  // length, so the tolerance must be a product of two lengths as well.
  return (s - s1) * (s2 - s) < -ATolerance;
}

bool TVerticalCrossSection::UpdatesPointCoordinates() const {
  const TSoilElemList& elements = DataModel()->SoilElementList();
  // The first element decides for the whole model. Models that start with a tetrahedron, and empty
  // ones, skip the update.
  return elements.Count() > 0 && !dynamic_cast<const TSoilElem3DTetra*>(elements.Items(0));
}

TCrossSectionPoints TVerticalCrossSection::GetCSPoints() const {
  return TCrossSectionPoints::CreateVerticalCSPoints(FP1, FP2, FIsInfinite);
}

std::unique_ptr<TBaseCrossSection> TVerticalCrossSection::DoClone() const {
  return std::make_unique<TVerticalCrossSection>(DataModel(), CrossSectionNumber(), FP1, FP2, FIsInfinite, &Filter());
}

std::unique_ptr<TPoly> TVerticalCrossSection::GetCrossSectionContour() const {
  double ya = MinY(), yb = MaxY();
  // Bounds do not tell whether Y rises or falls with X. For a section from (0, 10) to (10, 0) the
  // corner of smallest X and largest Y lies in the plane, so the Y values are swapped and the
  // outline follows that diagonal instead of the other one.
  if (std::fabs(R::Dot(FNormal, R{MinX(), MaxY(), MinZ()}) - FGamma) <= ContourRounding * CoordinateScale())
    std::swap(ya, yb);
  auto poly = std::make_unique<TPoly>();
  for (const R& p : {R{MinX(), ya, MinZ()}, R{MaxX(), yb, MinZ()}, R{MaxX(), yb, MaxZ()}, R{MinX(), ya, MaxZ()},
                     R{MinX(), ya, MinZ()}})
    poly->Add(p);
  return poly;
}

// Spans the two defining points over the full height of the geometry. An infinite section is drawn
// between the same two points.
std::unique_ptr<TPoly> TVerticalCrossSection::GetCrossSectionPlane() const {
  const TBox& box = DataModel()->GeometryBounds();
  const double lo = box.MinZ(), hi = box.MaxZ();
  auto poly = std::make_unique<TPoly>();
  for (const R& p :
       {R{FP1.X, FP1.Y, hi}, R{FP1.X, FP1.Y, lo}, R{FP2.X, FP2.Y, lo}, R{FP2.X, FP2.Y, hi}, R{FP1.X, FP1.Y, hi}})
    poly->Add(p);
  return poly;
}

// --- free ----------------------------------------------------------------------------------------------

TLocalAxes CalculateLocalAxes(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3) {
  const R a = UnitDirection(AP2 - AP1);
  R e2 = UnitDirection(AP3 - AP1);
  // Nearly parallel directions, less than about 18 degrees apart, would give an inaccurate normal.
  // For (0, 0, 0), (10, 0, 0) and (10, 1, 0) the cosine is about 0.995, so the direction from P2
  // to P3, (0, 1, 0), is used.
  if (std::fabs(R::Dot(a, e2)) > 0.95) e2 = UnitDirection(AP3 - AP2);
  const R e3 = UnitNormal(a, e2);
  const R e1 = UnitDirection(R::Cross(e2, e3));
  return TLocalAxes{{e1, e2, e3}};
}

TFreeMeshCrossSection::TFreeMeshCrossSection(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber,
                                             const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3,
                                             const TSoilElemFilter* AFilter)
    : TPlaneMeshCrossSection(ADataModel, ACrossSectionNumber, AP1, AP2, AFilter) {
  SetP3(AP3);
  FLocalAxes = CalculateLocalAxes(AP1, AP2, AP3);
}

void TFreeMeshCrossSection::CalculateNormal() {
  FNormal = UnitNormal(FP2 - FP1, FP3 - FP1);  // zero for three points on a line: nothing is cut
  FGamma = R::Dot(FNormal, FP1);
  // The axes depend on the same three points as the normal and must be renewed with it, because
  // CrossSectionType and the evaluator read them.
  FLocalAxes = CalculateLocalAxes(FP1, FP2, FP3);
}

TCrossSectionPoints TFreeMeshCrossSection::GetCSPoints() const {
  return TCrossSectionPoints::CreateFreeCSPoints(FP1, FP2, FP3);
}

TCrossSectionType TFreeMeshCrossSection::CrossSectionType() const {
  // The vertical part of the plane's normal: 0 for a vertical plane, 1 or -1 for a horizontal one.
  // A normal of (0.6, 0, 0.8) makes the section free.
  const double z = FLocalAxes[2].Z;
  if (std::fabs(z) <= 1e-12) return TCrossSectionType::cstVertical;
  if (std::fabs(z - 1) <= 1e-12 || std::fabs(z + 1) <= 1e-12) return TCrossSectionType::cstHorizontal;
  return TCrossSectionType::cstFree;
}

std::unique_ptr<TCrossSectionEvaluator> TFreeMeshCrossSection::CreateCrossSectionEvaluator(TSoilElem* ASoilElem,
                                                                                           bool AUseSmoothing) const {
  return std::make_unique<TCrossSectionEvaluatorGeneric>(DataModel(), &ResultFilter(), ASoilElem, FNormal,
                                                         AUseSmoothing, FLocalAxes);
}

std::unique_ptr<TPoly> TFreeMeshCrossSection::GetCrossSectionPlane() const {
  std::unique_ptr<TPoly> poly = CalculatePlaneContour();
  const int n = poly->Count();
  // Fewer than four points, counting the repeated first one, enclose no area, so the polygon is
  // returned unscaled.
  if (n < 4) return poly;
  R c;
  // The last point repeats the first and is left out, otherwise that corner would count twice and
  // pull the centre towards it.
  for (int i = 0; i < n - 1; ++i) c = c + poly->Items(i)->AsQvxPointRec();
  c = (1.0 / (n - 1)) * c;
  auto scaled = std::make_unique<TPoly>();
  // Enlarges the outline by 10 % about its centre, so that the plane shows beyond the model: with
  // the centre at 5, a corner at 10 moves to 10.5. The repeated point is scaled too, which keeps
  // the polygon closed.
  for (int i = 0; i < n; ++i) scaled->Add(c + 1.1 * (poly->Items(i)->AsQvxPointRec() - c));
  return scaled;
}

std::unique_ptr<TBaseCrossSection> TFreeMeshCrossSection::DoClone() const {
  return std::make_unique<TFreeMeshCrossSection>(DataModel(), CrossSectionNumber(), FP1, FP2, FP3, &Filter());
}

}  // namespace qvx
