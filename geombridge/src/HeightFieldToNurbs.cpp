/*
 * Replaces a collection of faces by one B-spline face fitted through heights sampled on a regular
 * grid in plan. Adding triangles or shapes fills the face list, the corner list and a box tree,
 * and enlarges a common bounding box that sets the extent of the grid. A fit then shoots vertical
 * rays at the grid nodes, gives missed nodes the height of the nearest hit, pads the grid with a
 * border and hands it to the kernel. If the first fit is refused, a second one runs with the grid
 * directions swapped. Faces must be added before a plan range is set or a fit is requested.
 */
#include "geombridge/HeightFieldToNurbs.h"

#include "FiniteChecks.h"
#include "OcctExtensions.h"
#include "geombridge/ModellingSupport.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/OrphanVertexRepair.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Snapper.h"
#include "geombridge/SurfaceFitting.h"
#include "geombridge/WObject.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qvx {

namespace height_field_to_nurbs_detail {

constexpr double ShortestSide = 1e-7;
constexpr double FaceTolerance = 1e-7;
// A ray passes at most this far (in plan) outside a triangle it still meets: the ray test counts
// edges within 1e-7 of the ray.
constexpr double RayMargin = 1e-6;
// Total node counts for the automatic grid, tried from fine to coarse until a fit succeeds.
constexpr std::uint64_t AutomaticNodeCounts[] = {5000, 3500, 2000};
constexpr double NoNode = 1e100;

// The corners of a face bounded by three straight edges on a plane; none for other faces.
std::optional<std::array<gp_Pnt, 3>> triangleCornersOf(const TopoDS_Face& face) {
  // Only the surface type matters here, so the adaptor is told not to restrict the surface to the
  // face's bounds.
  if (BRepAdaptor_Surface(face, Standard_False).GetType() != GeomAbs_Plane) return std::nullopt;
  const ShapeArray edges = getOrderedEdges(face);
  if (edges.size() != 3) return std::nullopt;
  std::array<gp_Pnt, 3> corners;
  for (std::size_t i = 0; i < 3; ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges[i]);
    if (BRep_Tool::Degenerated(edge) || BRepAdaptor_Curve(edge).GetType() != GeomAbs_Line) return std::nullopt;
    gp_Pnt last;
    // Each edge supplies its first end point as a corner, which needs the edges in order around
    // the face.
    getEdgeEndPoints(edge, corners[i], last);
  }
  return corners;
}

// Whether the plan point lies within the margin of the triangle's plan projection.
bool nearTriangleInPlan(const std::array<gp_Pnt, 3>& corners, double x, double y, double margin) {
  double distance = std::numeric_limits<double>::max();
  bool left = false, right = false;
  for (std::size_t i = 0; i < 3; ++i) {
    const gp_Pnt& a = corners[i];
    const gp_Pnt& b = corners[(i + 1) % 3];
    const double ex = b.X() - a.X(), ey = b.Y() - a.Y();
    const double px = x - a.X(), py = y - a.Y();
    const double cross = ex * py - ey * px;
    // A point on an edge's line sets neither flag and so does not count as outside. For the
    // triangle (0,0), (4,0), (0,4) and the point (5,5), the first edge gives 20 and the second
    // -24, so both flags are set and the distance of about 4.24 decides.
    if (cross > 0.0) left = true;
    if (cross < 0.0) right = true;
    const double lengthSquared = ex * ex + ey * ey;
    // Clamping keeps the nearest point on the edge itself. An edge that is vertical in space has
    // no length in plan and is treated as its end point.
    const double t = lengthSquared > 0.0 ? std::clamp((px * ex + py * ey) / lengthSquared, 0.0, 1.0) : 0.0;
    distance = std::min(distance, std::hypot(px - t * ex, py - t * ey));
  }
  // Inside when the point lies on one side of every edge.
  return !(left && right) || distance <= margin;
}

// Whether a grid of rows × columns fits the kernel's array (32-bit indices and size).
bool fitsKernelArray(std::uint64_t rows, std::uint64_t columns) {
  constexpr std::uint64_t largest = std::numeric_limits<int>::max();
  // Dividing instead of multiplying keeps the test itself from overflowing.
  return rows <= largest && columns <= largest && (columns == 0 || rows <= largest / columns);
}

}  // namespace height_field_to_nurbs_detail

// A grid that is refused leaves points empty, which fitFace() answers with null.
void PointGridFit::setPoints(const std::vector<gp_Pnt>& grid, std::uint64_t rows, std::uint64_t columns) {
  points.reset();
  if (rows <= 1 || columns <= 1 || !height_field_to_nurbs_detail::fitsKernelArray(rows, columns) ||
      grid.size() != rows * columns)
    return;
  points = std::make_unique<TColgp_Array2OfPnt>(1, static_cast<int>(rows), 1, static_cast<int>(columns));
  // The first index runs fastest, and the kernel array counts from 1: with three rows, grid[4]
  // goes to (2, 2).
  for (std::size_t p = 0; p < grid.size(); ++p)
    points->SetValue(static_cast<int>(p % rows) + 1, static_cast<int>(p / rows) + 1, grid[p]);
}

HeightFieldToNurbs_Export::~HeightFieldToNurbs_Export() = default;

HeightFieldToNurbs::HeightFieldToNurbs() : faceBoxes(new BOPTools_BoxTree()) {}

HeightFieldToNurbs::~HeightFieldToNurbs() = default;

// Returns false, with nothing added, for coordinates that are not finite, for a side of at most
// 1e-7 or when no face can be made.
bool HeightFieldToNurbs::addTriangle(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                                     double y3, double z3) {
  using height_field_to_nurbs_detail::ShortestSide;
  if (!AllFinite({x1, y1, z1, x2, y2, z2, x3, y3, z3})) return false;
  const gp_Pnt a(x1, y1, z1), b(x2, y2, z2), c(x3, y3, z3);
  if (a.Distance(b) <= ShortestSide || b.Distance(c) <= ShortestSide || c.Distance(a) <= ShortestSide) return false;
  const TopoDS_Face face = makePlanarFaceFromPoints({a, b, c});
  if (face.IsNull()) return false;
  addFace(face);
  return true;
}

bool HeightFieldToNurbs::addShape(const WObject_Export* object) {
  if (isMissingOrUndefined(object) || classifyShapeKind(getObjectShape(object)) != shape_kind::OpenSurface)
    return false;
  for (const TopoDS_Shape& face : collectSubShapes(getObjectShape(object), TopAbs_FACE)) addFace(face);
  return true;
}

// The tree stores a face under its position in faces, and triangleCorners uses the same position,
// so all three must grow together. A face with a void box gets no tree entry, and height queries
// never reach it.
void HeightFieldToNurbs::addFace(const TopoDS_Shape& face) {
  Bnd_Box faceBox;
  BRepBndLib::Add(face, faceBox, Standard_True);
  if (!faceBox.IsVoid()) {
    double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
    faceBox.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    faceBoxes->Add(static_cast<int>(faces.size()),
                   BVH_Box<double, 3>(BVH_Vec3d(xmin, ymin, zmin), BVH_Vec3d(xmax, ymax, zmax)));
    box.Add(faceBox);
    // The tree is rebuilt once, before the next height query, not after every face.
    faceBoxesBuilt = false;
  }
  triangleCorners.push_back(height_field_to_nurbs_detail::triangleCornersOf(TopoDS::Face(face)));
  faces.push_back(face);
}

void HeightFieldToNurbs::setFitting(std::int32_t newDegMin, std::int32_t newDegMax, std::int32_t newContinuity,
                                    double newTolerance) {
  degMin = newDegMin;
  degMax = newDegMax;
  continuity = newContinuity;
  tolerance = newTolerance;
}

// Replaces the plan limits and keeps the height range. Without faces there is no height range to
// keep and the call does nothing; faces added later enlarge the box again.
void HeightFieldToNurbs::setPlanRange(double xMin, double yMin, double xMax, double yMax) {
  if (box.IsVoid()) return;
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  box.SetVoid();
  box.Update(xMin, yMin, zmin, xMax, yMax, zmax);
}

WGenericShape* HeightFieldToNurbs::fitSurfaceAuto() { return fitSurfaceAuto(2); }

WGenericShape* HeightFieldToNurbs::fitSurface(std::uint64_t countX, std::uint64_t countY) {
  return fitSurface(countX, countY, 2);
}

// The spacing is chosen so that square cells give about the wanted number of nodes. A plan extent
// of 100 by 50 with 5000 nodes has spacing 1 and a grid of 100 by 50; with 3500 nodes the spacing
// is about 1.195 and the grid 83 by 41.
WGenericShape* HeightFieldToNurbs::fitSurfaceAuto(std::uint64_t border) {
  if (faces.empty() || box.IsVoid()) return nullptr;
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  const double dx = xmax - xmin, dy = ymax - ymin;
  for (const std::uint64_t nodes : height_field_to_nurbs_detail::AutomaticNodeCounts) {
    const double spacing = std::sqrt(dx * dy) / std::sqrt(static_cast<double>(nodes));
    // A box without plan area has no grid.
    if (!(spacing > 0.0) || !std::isfinite(spacing)) return nullptr;
    const auto count = [spacing](double extent) {
      const double value = std::floor(extent / spacing);
      // A value outside the range becomes 0, which fitSurface() refuses; converting an oversized
      // double to an integer would be undefined.
      return value >= 0.0 && value < 1e9 ? static_cast<std::uint64_t>(value) : std::uint64_t{0};
    };
    if (WGenericShape* result = fitSurface(count(dx), count(dy), border)) return result;
  }
  return nullptr;
}

WGenericShape* HeightFieldToNurbs::fitSurface(std::uint64_t countX, std::uint64_t countY, std::uint64_t border) {
  using height_field_to_nurbs_detail::fitsKernelArray;
  // A grid needs two nodes in each direction to have a spacing.
  if (countX < 2 || countY < 2 || faces.empty()) return nullptr;
  // A single face is handed over as it is, so the plan range, the grid size and the fitting
  // settings have no effect on it.
  if (faces.size() == 1) return createWGenericShapeFromShape(faces.front());
  // The border is limited first so that doubling it cannot wrap around.
  if (border > std::numeric_limits<int>::max() || !fitsKernelArray(countX + 2 * border, countY + 2 * border))
    return nullptr;
  // The node counts must be set before sampling, because the spacing is derived from them. Both
  // tables are indexed by x node first, then y node.
  nX = countX;
  nY = countY;
  heights.assign(nX, std::vector<double>(nY, 0.0));
  found.assign(nX, std::vector<bool>(nY, false));
  sampleHeights();
  fillMissingHeights();

  PointGridFit first;
  first.degMin = degMin;
  first.degMax = degMax;
  first.continuity = continuity;
  first.tolerance = tolerance;
  first.setPoints(gridPoints(border, true), nX + 2 * border, nY + 2 * border);
  // Ownership of the shape passes to the caller.
  if (std::unique_ptr<WGenericShape> result = fitFace(first)) return result.release();

  PointGridFit transposed;
  transposed.degMin = degMin;
  transposed.degMax = degMax;
  transposed.continuity = continuity;
  // The second attempt ignores the tolerance that was set and passes zero. Its points run fastest
  // along y, so the row count must be that of the y nodes.
  transposed.tolerance = 0.0;
  transposed.setPoints(gridPoints(border, false), nY + 2 * border, nX + 2 * border);
  return fitFace(transposed).release();
}

// Between nX nodes lie nX - 1 gaps: a width of 10 with 11 nodes gives 1. There must be at least
// two nodes.
double HeightFieldToNurbs::spacingX() const {
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  return (xmax - xmin) / static_cast<double>(nX - 1);
}

double HeightFieldToNurbs::spacingY() const {
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  return (ymax - ymin) / static_cast<double>(nY - 1);
}

void HeightFieldToNurbs::sampleHeights() {
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  const double dx = spacingX(), dy = spacingY();
  // The outer rows and columns are moved inwards so that they do not fall on the outer edges.
  double inset = 0.0;
  for (const TopoDS_Shape& face : faces) inset = std::max(inset, getMaxTolerance(face));
  // Only the position of the ray is moved; gridPoints() later places the height at the unmoved
  // node.
  inset *= 4.0;
  for (std::uint64_t i = 0; i < nY; ++i) {
    double y = ymin + static_cast<double>(i) * dy;
    if (i == 0) y += inset;
    if (i == nY - 1) y -= inset;
    for (std::uint64_t j = 0; j < nX; ++j) {
      double x = xmin + static_cast<double>(j) * dx;
      if (j == 0) x += inset;
      if (j == nX - 1) x -= inset;
      // A node whose ray meets nothing keeps found as false, which marks it for
      // fillMissingHeights().
      if (const std::optional<double> height = heightAt(x, y)) {
        heights[j][i] = *height;
        found[j][i] = true;
      }
    }
  }
}

// Returns the height of the first candidate face that the vertical ray meets. Where faces overlap
// in plan, the order of the candidates decides, not the greater height.
std::optional<double> HeightFieldToNurbs::heightAt(double x, double y) {
  if (faces.empty() || box.IsVoid()) return std::nullopt;
  // Faces added since the last query are not yet in the built tree, so it must be rebuilt before
  // selecting.
  if (!faceBoxesBuilt) {
    faceBoxes->Build();
    faceBoxesBuilt = true;
  }
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  BOPTools_BoxTreeSelector selector;
  selector.SetBVHSet(faceBoxes.get());
  // The query box has no width in plan and reaches one unit beyond the height range at both ends,
  // so it picks the faces whose boxes contain the plan point.
  selector.SetBox(BVH_Box<double, 3>(BVH_Vec3d(x, y, zmin - 1.0), BVH_Vec3d(x, y, zmax + 1.0)));
  selector.Select();
  const gp_Pnt start(x, y, zmin - 1.0);
  for (const int index : selector.Indices()) {
    const auto face = static_cast<std::size_t>(index);
    // This cheap plan test spares the ray test for triangles whose box contains the point although
    // they lie beside it. Other faces have no stored corners and go straight to the ray.
    if (triangleCorners[face] && !height_field_to_nurbs_detail::nearTriangleInPlan(
                                     *triangleCorners[face], x, y, height_field_to_nurbs_detail::RayMargin))
      continue;
    NearestPoint hit;
    if (Snapper().intersectRay(faces[face], start, gp_Dir(0, 0, 1), hit)) return hit.point.Z();
  }
  return std::nullopt;
}

void HeightFieldToNurbs::fillMissingHeights() {
  using height_field_to_nurbs_detail::NoNode;
  // The sampled nodes of each row (y node), by x node ascending.
  std::vector<std::vector<std::uint64_t>> sampledInRow(nY);
  bool anySampled = false;
  for (std::uint64_t i = 0; i < nY; ++i)
    for (std::uint64_t j = 0; j < nX; ++j)
      if (found[j][i]) {
        sampledInRow[i].push_back(j);
        anySampled = true;
      }
  if (!anySampled) return;
  const double dx = spacingX(), dy = spacingY();
  // The indices are unsigned, so a difference such as 2 - 5 must be formed with signed numbers.
  const auto signedOffset = [](std::uint64_t a, std::uint64_t b) {
    return static_cast<double>(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
  };
  // Every missing node takes the height of the nearest sampled node, the first in row-major
  // order (y node, then x node) among equally near ones. Rows are searched outwards from the
  // node's own row until they lie farther away than the best node found.
  for (std::uint64_t i = 0; i < nY; ++i) {
    for (std::uint64_t j = 0; j < nX; ++j) {
      if (found[j][i]) continue;
      double best = NoNode;
      std::uint64_t bestK = 0, bestL = 0;
      bool any = false;
      for (std::uint64_t offset = 0; offset < nY; ++offset) {
        const double rowDistance = (static_cast<double>(offset) * dy) * (static_cast<double>(offset) * dy);
        // Rows at exactly the best distance are still searched, since they may hold an equally
        // near node that comes earlier in the order.
        if (any && rowDistance > best) break;
        for (const int side : {-1, 1}) {
          // At offset 0 both sides mean the node's own row, which is searched once.
          if (offset == 0 && side == 1) continue;
          // The row would lie before the first one, and the unsigned subtraction would wrap.
          if (side == -1 && offset > i) continue;
          const std::uint64_t k = side == -1 ? i - offset : i + offset;
          if (k >= nY) continue;
          const std::vector<std::uint64_t>& row = sampledInRow[k];
          // The row is sorted, so only the sampled nodes directly before j and at or after j can
          // be the nearest in it.
          const auto above = std::lower_bound(row.begin(), row.end(), j);
          std::vector<std::uint64_t> candidates;
          if (above != row.begin()) candidates.push_back(*(above - 1));
          if (above != row.end()) candidates.push_back(*above);
          for (const std::uint64_t l : candidates) {
            const double d = (signedOffset(j, l) * dx) * (signedOffset(j, l) * dx) +
                             (signedOffset(i, k) * dy) * (signedOffset(i, k) * dy);
            // Rows are visited outwards, not in ascending order, so ties need this explicit
            // comparison. With samples equally far away in rows 1 and 3, the one in row 1 wins.
            if (!any || d < best || (d == best && (k < bestK || (k == bestK && l < bestL)))) {
              any = true;
              best = d;
              bestK = k;
              bestL = l;
            }
          }
        }
      }
      // The filled node is not marked as found, and the source is always a sampled node, so copied
      // heights do not spread further.
      if (any) heights[j][i] = heights[bestL][bestK];
    }
  }
}

// Border nodes continue the grid at the same spacing and repeat the height of the nearest outer
// node. With five x nodes and a border of 2, j runs from -2 to 6, and both -2 and -1 take the
// height of node 0.
std::vector<gp_Pnt> HeightFieldToNurbs::gridPoints(std::uint64_t border, bool xFastest) const {
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  const double dx = spacingX(), dy = spacingY();
  const auto b = static_cast<std::int64_t>(border);
  const auto lastX = static_cast<std::int64_t>(nX) - 1, lastY = static_cast<std::int64_t>(nY) - 1;
  const auto pointAt = [&](std::int64_t j, std::int64_t i) {
    const double height = heights[static_cast<std::size_t>(std::clamp<std::int64_t>(j, 0, lastX))]
                                 [static_cast<std::size_t>(std::clamp<std::int64_t>(i, 0, lastY))];
    return gp_Pnt(xmin + static_cast<double>(j) * dx, ymin + static_cast<double>(i) * dy, height);
  };
  std::vector<gp_Pnt> points;
  points.reserve(static_cast<std::size_t>((nX + 2 * border) * (nY + 2 * border)));
  // The order must match the row count given to setPoints(), where the index that runs fastest
  // becomes the row.
  if (xFastest) {
    for (std::int64_t i = -b; i <= lastY + b; ++i)
      for (std::int64_t j = -b; j <= lastX + b; ++j) points.push_back(pointAt(j, i));
  } else {
    for (std::int64_t j = -b; j <= lastX + b; ++j)
      for (std::int64_t i = -b; i <= lastY + b; ++i) points.push_back(pointAt(j, i));
  }
  return points;
}

// Returns null when the grid was refused, the kernel fails or the result is no height field, so
// that the caller can try another grid.
std::unique_ptr<WGenericShape> HeightFieldToNurbs::fitFace(const PointGridFit& fit) const {
  if (fit.points == nullptr) return nullptr;
  TopoDS_Face face;
  try {
    GeomAPI_PointsToBSplineSurface approximation(*fit.points, fit.degMin, fit.degMax,
                                                 static_cast<GeomAbs_Shape>(fit.continuity), fit.tolerance);
    if (!approximation.IsDone()) return nullptr;
    BRepBuilderAPI_MakeFace maker(approximation.Surface(), height_field_to_nurbs_detail::FaceTolerance);
    if (!maker.IsDone()) return nullptr;
    face = maker.Face();
  } catch (const Standard_Failure&) {
    return nullptr;
  }
  if (face.IsNull()) return nullptr;
  // The face is meshed just for the height-field test. Cleaning before it removes any earlier
  // triangulation, and cleaning after it keeps the test mesh out of the returned shape.
  BRepTools::Clean(face);
  const Inc_Mesh_7_2_IncrementalMesh mesher(face, 0.1, true, 0.5, true);
  const bool heightField = isHeightField(face);
  BRepTools::Clean(face);
  if (!heightField) return nullptr;
  return std::unique_ptr<WGenericShape>(createWGenericShapeFromShape(face));
}

}  // namespace qvx

// The caller owns the new object.
qvx::HeightFieldToNurbs_Export* CreateHeightFieldToNurbs() { return new qvx::HeightFieldToNurbs(); }
