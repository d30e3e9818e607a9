/*
 * Answers height queries from data prepared once in the constructor, which meshes the shape, lets
 * addFace turn each face into plan triangles or an entry in unmeshed, and then has buildGrid bin
 * the triangles. A query in lowestCrossing reads a single grid cell, passes each triangle there
 * through classify and examine, and keeps the smallest height that solve returns. The margin ties
 * the steps together: the cell ranges and the nearness test both use it, so one cell is enough. A
 * single doubtful triangle makes the whole answer Uncertain, because it might hide a lower
 * crossing.
 */
#include "LowestCrossingFinder.h"

#include "OcctExtensions.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/Tolerances.h"

#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace qvx {

namespace lowest_crossing_finder_detail {

// The mesh follows the surface within this share of the shape's box diagonal.
constexpr double RelativeDeflection = 1e-3;
constexpr double AngularDeflection = 0.2;
constexpr double LinearTolerance = tolerance::Linear3D;
constexpr int MaxIterations = 12;
// Below this sine between the plan projections of the surface tangents the surface counts as too
// steep for the iteration.
constexpr double SteepSine = 1e-3;
// Barycentric weights down to this count as inside.
constexpr double InsideSlack = 1e-12;
constexpr int MaxCells = 1 << 22;
// Parameter points this share of the parameter box away from its sides are clearly in or out.
constexpr double RelativeUVTolerance = 1e-9;

double cross(const gp_XY& a, const gp_XY& b) { return a.X() * b.Y() - a.Y() * b.X(); }

// The box (low corner, high corner) of a triangle's three corners.
std::pair<gp_XY, gp_XY> boxOf(const gp_XY (&corners)[3]) {
  gp_XY low(RealLast(), RealLast()), high(-RealLast(), -RealLast());
  for (const gp_XY& corner : corners) {
    low.SetCoord(std::min(low.X(), corner.X()), std::min(low.Y(), corner.Y()));
    high.SetCoord(std::max(high.X(), corner.X()), std::max(high.Y(), corner.Y()));
  }
  return {low, high};
}

// Clamping t keeps the foot point on the segment, and a segment of zero length falls back to the
// distance from a. For p = (5, 3), a = (0, 0) and b = (4, 0), t is 20 / 16, clamped to 1, so the
// distance runs to b and is about 3.16.
double segmentDistance(const gp_XY& p, const gp_XY& a, const gp_XY& b) {
  const gp_XY ab = b - a;
  const double length2 = ab.SquareModulus();
  const double t = length2 > 0.0 ? std::clamp((p - a).Dot(ab) / length2, 0.0, 1.0) : 0.0;
  return (p - (a + ab * t)).Modulus();
}

// Whether evaluating the surface only reads it, so that threads may evaluate it at once. Offset
// surfaces and surfaces swept from curves evaluate through caching adaptors; their faces are left
// to the intersector.
bool isEvaluatedWithoutState(const Handle(Geom_Surface)& surface) {
  if (surface->IsKind(STANDARD_TYPE(Geom_ElementarySurface)) || surface->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) ||
      surface->IsKind(STANDARD_TYPE(Geom_BezierSurface)) || surface->IsKind(STANDARD_TYPE(Geom_QVX_DiscreteSurface)))
    return true;
  // A trimmed surface evaluates through its basis, so the basis decides, however deeply trims are
  // nested.
  const Handle(Geom_RectangularTrimmedSurface) trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface);
  return !trimmed.IsNull() && isEvaluatedWithoutState(trimmed->BasisSurface());
}

// Whether the face is bounded by one wire whose edges all run along sides of its parameter box.
bool isParameterRectangle(const TopoDS_Face& face, double uMin, double uMax, double vMin, double vMax,
                          double tolerance) {
  int wires = 0;
  for (TopExp_Explorer explorer(face, TopAbs_WIRE); explorer.More(); explorer.Next()) ++wires;
  // A hole adds a second wire, so a face with holes is no parameter rectangle.
  if (wires != 1) return false;
  for (TopExp_Explorer explorer(face, TopAbs_EDGE); explorer.More(); explorer.Next()) {
    double first = 0, last = 0;
    const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(TopoDS::Edge(explorer.Current()), face, first, last);
    if (pcurve.IsNull()) return false;
    // Start, middle and end of an edge must all lie on the same side. In a box of 0..1 by 0..5, an
    // edge through (0, 0), (0, 2.5) and (0, 5) passes for uMin, while the diagonal to (1, 5) fits
    // no side and fails.
    const gp_Pnt2d samples[3] = {pcurve->Value(first), pcurve->Value(0.5 * (first + last)), pcurve->Value(last)};
    const auto along = [&](auto coordinate, double side) {
      for (const gp_Pnt2d& sample : samples)
        if (std::abs(coordinate(sample) - side) > tolerance) return false;
      return true;
    };
    const auto u = [](const gp_Pnt2d& p) { return p.X(); };
    const auto v = [](const gp_Pnt2d& p) { return p.Y(); };
    if (!(along(u, uMin) || along(u, uMax) || along(v, vMin) || along(v, vMax))) return false;
  }
  return true;
}

}  // namespace lowest_crossing_finder_detail

LowestCrossingFinder::LowestCrossingFinder(const TopoDS_Shape& shape) {
  using namespace lowest_crossing_finder_detail;
  Bnd_Box box;
  if (!shape.IsNull()) BRepBndLib::Add(shape, box, Standard_False);
  // For a null or empty shape columns stays 0 and lowestCrossing answers NoCrossing.
  if (box.IsVoid()) return;
  const double diagonal = std::sqrt(box.SquareExtent());
  // Where the relative share is the larger term, a diagonal of 200 gives a deflection of 0.2 and a
  // margin of 0.4 plus LinearTolerance. The margin allows for the mesh lying beside the true
  // surface in plan, and it has to be set before buildGrid widens the cell ranges by it.
  const double deflection = std::max(RelativeDeflection * diagonal, 1e3 * LinearTolerance);
  margin = 2.0 * deflection + LinearTolerance;
  Inc_Mesh_7_2_IncrementalMesh mesher(shape, deflection, false, AngularDeflection, false, false);
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) addFace(explorer.Current());
  buildGrid();
}

void LowestCrossingFinder::addFace(const TopoDS_Shape& shape) {
  const TopoDS_Face& face = TopoDS::Face(shape);
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& mesh = BRep_Tool::Triangulation(face, location);
  // This surface already has the face's location applied, while the mesh nodes are local and get
  // transformed below. Both must end up in the coordinates of the query point.
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (mesh.IsNull() || !mesh->HasUVNodes() || mesh->NbTriangles() == 0 || surface.IsNull() ||
      !lowest_crossing_finder_detail::isEvaluatedWithoutState(surface)) {
    // A face that yields no triangles must not be overlooked: its plan box makes lowestCrossing
    // answer Uncertain for points over or near it.
    Bnd_Box box;
    BRepBndLib::Add(face, box, Standard_False);
    if (!box.IsVoid()) {
      double xmin, ymin, zmin, xmax, ymax, zmax;
      box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
      unmeshed.push_back({xmin, ymin, xmax, ymax});
    }
    return;
  }
  const int faceIndex = static_cast<int>(faces.size());
  FaceData data;
  data.surface = surface;
  BRepTools::UVBounds(face, data.uMin, data.uMax, data.vMin, data.vMax);
  data.uvTolerance = lowest_crossing_finder_detail::RelativeUVTolerance *
                     std::max({data.uMax - data.uMin, data.vMax - data.vMin, 1.0});
  data.rectangular = lowest_crossing_finder_detail::isParameterRectangle(face, data.uMin, data.uMax, data.vMin,
                                                                         data.vMax, data.uvTolerance);
  faces.push_back(data);
  // Nodes on edges used by one triangle only lie on the face's boundary.
  std::unordered_map<std::uint64_t, int> edgeUse;
  // Both triangles of an edge get the same key, with the smaller node number in the upper 32 bits
  // and the larger in the lower. Nodes 7 and 3 give (3 << 32) | 7 in either order.
  const auto key = [](int a, int b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | static_cast<std::uint32_t>(std::max(a, b));
  };
  for (int i = 1; i <= mesh->NbTriangles(); ++i) {
    int n[3];
    mesh->Triangle(i).Get(n[0], n[1], n[2]);
    for (int k = 0; k < 3; ++k) ++edgeUse[key(n[k], n[(k + 1) % 3])];
  }
  std::unordered_set<int> boundaryNodes;
  for (const auto& [edge, uses] : edgeUse)
    if (uses == 1) {
      boundaryNodes.insert(static_cast<int>(edge >> 32));
      boundaryNodes.insert(static_cast<int>(edge & 0xffffffffu));
    }
  const gp_Trsf& placement = location.Transformation();
  for (int i = 1; i <= mesh->NbTriangles(); ++i) {
    int n[3];
    mesh->Triangle(i).Get(n[0], n[1], n[2]);
    if (n[0] == n[1] || n[1] == n[2] || n[0] == n[2]) continue;
    Triangle triangle;
    triangle.face = faceIndex;
    for (int k = 0; k < 3; ++k) {
      const gp_Pnt node = mesh->Node(n[k]).Transformed(placement);
      triangle.corner[k] = gp_XY(node.X(), node.Y());
      triangle.uv[k] = mesh->UVNode(n[k]).XY();
      triangle.atBoundary = triangle.atBoundary || boundaryNodes.count(n[k]) != 0;
    }
    triangles.push_back(triangle);
  }
}

void LowestCrossingFinder::buildGrid() {
  using namespace lowest_crossing_finder_detail;
  if (triangles.empty()) return;
  double xmin = RealLast(), ymin = RealLast(), xmax = -RealLast(), ymax = -RealLast();
  for (const Triangle& triangle : triangles) {
    const auto [low, high] = boxOf(triangle.corner);
    xmin = std::min(xmin, low.X());
    ymin = std::min(ymin, low.Y());
    xmax = std::max(xmax, high.X());
    ymax = std::max(ymax, high.Y());
  }
  gridX = xmin - margin;
  gridY = ymin - margin;
  const double width = xmax - xmin + 2 * margin, height = ymax - ymin + 2 * margin;
  // Aims at about two triangles per cell of a square grid. With 800 triangles side is 20; a plan
  // box of 100 by 50, margins included, then gets cells of size 5 in 20 columns and 10 rows.
  const double side = std::max(1.0, std::ceil(std::sqrt(static_cast<double>(triangles.size()) / 2.0)));
  cellSize = std::max({width, height, LinearTolerance}) / side;
  columns = std::clamp(static_cast<int>(std::ceil(width / cellSize)), 1, MaxCells);
  rows = std::clamp(static_cast<int>(std::ceil(height / cellSize)), 1, MaxCells / columns);
  // The triangle's box is widened by the margin, so a point's own cell lists every triangle that
  // classify could accept for it. With narrower ranges a query would also have to search the
  // neighbouring cells.
  const auto cellRange = [&](const Triangle& triangle, int& c0, int& c1, int& r0, int& r1) {
    const auto [low, high] = boxOf(triangle.corner);
    c0 = std::clamp(static_cast<int>((low.X() - margin - gridX) / cellSize), 0, columns - 1);
    c1 = std::clamp(static_cast<int>((high.X() + margin - gridX) / cellSize), 0, columns - 1);
    r0 = std::clamp(static_cast<int>((low.Y() - margin - gridY) / cellSize), 0, rows - 1);
    r1 = std::clamp(static_cast<int>((high.Y() + margin - gridY) / cellSize), 0, rows - 1);
  };
  std::vector<int> counts(static_cast<std::size_t>(columns) * rows + 1, 0);
  for (const Triangle& triangle : triangles) {
    int c0, c1, r0, r1;
    cellRange(triangle, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ++counts[static_cast<std::size_t>(r) * columns + c];
  }
  cellStart.assign(counts.size(), 0);
  // Running sums turn counts into offsets: counts of 2, 0 and 3 give starts 0, 2, 2 and 5. Cell i
  // owns the items from cellStart[i] up to cellStart[i + 1], and the extra last entry closes the
  // final cell.
  for (std::size_t i = 1; i < counts.size(); ++i) cellStart[i] = cellStart[i - 1] + counts[i - 1];
  cellItems.assign(static_cast<std::size_t>(cellStart.back()), 0);
  // Holds the next free slot of each cell. The filling pass has to use the same cellRange as the
  // counting pass, or items would spill into the following cell.
  std::vector<int> filled(cellStart.begin(), cellStart.end() - 1);
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    int c0, c1, r0, r1;
    cellRange(triangles[t], c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        cellItems[static_cast<std::size_t>(filled[static_cast<std::size_t>(r) * columns + c]++)] = static_cast<int>(t);
  }
}

LowestCrossingFinder::Candidate LowestCrossingFinder::classify(const Triangle& triangle, const gp_XY& point,
                                                               gp_XY& start) const {
  using namespace lowest_crossing_finder_detail;
  const gp_XY& a = triangle.corner[0];
  const gp_XY e1 = triangle.corner[1] - a, e2 = triangle.corner[2] - a, w = point - a;
  // Twice the signed plan area; dividing by it makes the weights independent of the triangle's
  // orientation. For corners (0, 0), (4, 0), (0, 4) and the point (1, 1) it is 16, and the weights
  // are 0.5, 0.25 and 0.25. A triangle seen edge-on has area 0, cannot hold the point, and is
  // judged by distance alone.
  const double area = cross(e1, e2);
  double wb = 0.0, wc = 0.0;
  if (area != 0.0) {
    wb = cross(w, e2) / area;
    wc = cross(e1, w) / area;
  }
  double wa = 1.0 - wb - wc;
  if (area != 0.0 && wa >= -InsideSlack && wb >= -InsideSlack && wc >= -InsideSlack) {
    start = triangle.uv[0] * wa + triangle.uv[1] * wb + triangle.uv[2] * wc;
    return Candidate::Holds;
  }
  const double distance = std::min({segmentDistance(point, triangle.corner[0], triangle.corner[1]),
                                    segmentDistance(point, triangle.corner[1], triangle.corner[2]),
                                    segmentDistance(point, triangle.corner[2], triangle.corner[0])});
  if (distance > margin) return Candidate::Apart;
  // Start from the nearest point of the triangle.
  wa = std::max(wa, 0.0);
  wb = std::max(wb, 0.0);
  wc = std::max(wc, 0.0);
  const double sum = wa + wb + wc;
  // Without usable weights the middle of the triangle in parameter space has to do. Otherwise
  // dividing by the sum restores a total of 1 after the clamping: weights 1.2, -0.2 and 0 become
  // 1, 0 and 0, the first corner.
  if (area == 0.0 || sum <= 0.0) start = (triangle.uv[0] + triangle.uv[1] + triangle.uv[2]) / 3.0;
  else start = (triangle.uv[0] * wa + triangle.uv[1] * wb + triangle.uv[2] * wc) / sum;
  return Candidate::Near;
}

std::optional<double> LowestCrossingFinder::solve(const Triangle& triangle, const gp_XY& point, gp_XY& uv) const {
  using namespace lowest_crossing_finder_detail;
  const Handle(Geom_Surface)& surface = faces[static_cast<std::size_t>(triangle.face)].surface;
  const auto [low, high] = boxOf(triangle.uv);
  const double u0 = low.X(), v0 = low.Y(), u1 = high.X(), v1 = high.Y();
  // The point found must stay within one triangle size of the triangle.
  const double slackU = u1 - u0, slackV = v1 - v0;
  // Grows with the coordinates, as rounding does: at (1e6, 1e6) it is 2e-9, while near the origin
  // the floor of 1e-10 applies.
  const double precision = std::max(1e-10, 1e-15 * (std::abs(point.X()) + std::abs(point.Y())));
  gp_Pnt p;
  gp_Vec du, dv;
  for (int iteration = 0; iteration < MaxIterations; ++iteration) {
    surface->D1(uv.X(), uv.Y(), p, du, dv);
    const double rx = p.X() - point.X(), ry = p.Y() - point.Y();
    // Tested before the next step, so on success uv still belongs to the evaluated point, and
    // examine can check it against the face's parameter box. A triangle spanning u from 2 to 3
    // accepts solutions from 1 to 4.
    if (rx * rx + ry * ry <= precision * precision) {
      if (uv.X() < u0 - slackU || uv.X() > u1 + slackU || uv.Y() < v0 - slackV || uv.Y() > v1 + slackV)
        return std::nullopt;
      return p.Z();
    }
    const double det = du.X() * dv.Y() - dv.X() * du.Y();
    const double scale = std::hypot(du.X(), du.Y()) * std::hypot(dv.X(), dv.Y());
    // det divided by scale is the sine of the angle between the projected tangents. The negated
    // comparison also rejects a tangent that projects to zero length and a NaN, so the division by
    // det below is never reached with either.
    if (!(std::abs(det) > SteepSine * scale)) return std::nullopt;
    uv.SetX(uv.X() - (dv.Y() * rx - dv.X() * ry) / det);
    uv.SetY(uv.Y() - (du.X() * ry - du.Y() * rx) / det);
  }
  return std::nullopt;
}

LowestCrossingFinder::Verdict LowestCrossingFinder::examine(const Triangle& triangle, const gp_XY& point, gp_XY start,
                                                            double& z) const {
  const FaceData& face = faces[static_cast<std::size_t>(triangle.face)];
  // A face that is no parameter rectangle may end inside a triangle at its boundary: only the
  // exact intersector can tell.
  if (triangle.atBoundary && !face.rectangular) return Verdict::Uncertain;
  // start is this method's own copy; solve moves it to the parameters of the point found, which
  // the boundary test then reads.
  const std::optional<double> height = solve(triangle, point, start);
  if (!height) return Verdict::Uncertain;
  if (triangle.atBoundary) {
    const double t = face.uvTolerance;
    // On a periodic surface the iteration may end a period away from the face's parameter box.
    double u = start.X(), v = start.Y();
    // With a box from 0 to 2 pi, an iteration ending at u = -0.1 is moved to about 6.18 before the
    // comparison.
    if (face.surface->IsUPeriodic()) u = ElCLib::InPeriod(u, face.uMin, face.uMin + face.surface->UPeriod());
    if (face.surface->IsVPeriodic()) v = ElCLib::InPeriod(v, face.vMin, face.vMin + face.surface->VPeriod());
    // Points within the tolerance of a side count as neither inside nor outside. For a box side at
    // u = 1 and t = 1e-9, u = 1.001 gives None, u = 0.9 passes this side, and u = 1 itself gives
    // Uncertain.
    const bool inside = u > face.uMin + t && u < face.uMax - t && v > face.vMin + t && v < face.vMax - t;
    const bool outside = u < face.uMin - t || u > face.uMax + t || v < face.vMin - t || v > face.vMax + t;
    if (outside) return Verdict::None;
    if (!inside) return Verdict::Uncertain;
  }
  z = *height;
  return Verdict::Crossing;
}

LowestCrossingFinder::Outcome LowestCrossingFinder::lowestCrossing(double x, double y, double& z) const {
  const gp_XY point(x, y);
  // Checked first, since a crossing on such a face could lie below whatever the triangles give.
  for (const auto& box : unmeshed)
    if (x >= box[0] - margin && y >= box[1] - margin && x <= box[2] + margin && y <= box[3] + margin)
      return Outcome::Uncertain;
  if (columns == 0) return Outcome::NoCrossing;
  // The cell position stays a double until it has passed the range test, so far-off coordinates
  // are never cast to an index and a NaN fails the comparisons. The grid includes the margin, so a
  // point outside it is near no triangle.
  const double cx = std::floor((x - gridX) / cellSize), cy = std::floor((y - gridY) / cellSize);
  if (!(cx >= 0 && cy >= 0 && cx < columns && cy < rows)) return Outcome::NoCrossing;
  const std::size_t cell =
      static_cast<std::size_t>(cy) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(cx);
  bool found = false, held = false;
  double lowest = 0.0;
  for (int item = cellStart[cell]; item < cellStart[cell + 1]; ++item) {
    const Triangle& triangle = triangles[static_cast<std::size_t>(cellItems[static_cast<std::size_t>(item)])];
    gp_XY start;
    const Candidate candidate = classify(triangle, point, start);
    if (candidate == Candidate::Apart) continue;
    double height = 0.0;
    switch (examine(triangle, point, start, height)) {
      case Verdict::Uncertain: return Outcome::Uncertain;
      case Verdict::None: continue;
      case Verdict::Crossing: break;
    }
    // Near triangles may supply the lowest height, but at least one triangle that holds the point
    // must have given a crossing before the result counts.
    held = held || candidate == Candidate::Holds;
    if (!found || height < lowest) lowest = height;
    found = true;
  }
  if (!found) return Outcome::NoCrossing;
  // Crossings found only from triangles beside the point: the surface may bend over it (a fold
  // seen from above), with a lower crossing no triangle leads to.
  if (!held) return Outcome::Uncertain;
  z = lowest;
  return Outcome::Crossing;
}

}  // namespace qvx
