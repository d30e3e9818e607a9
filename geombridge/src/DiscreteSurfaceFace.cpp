/*
 * Turns a triangulated patch with points in a parameter plane into a trimmed face, and measures
 * shapes that hold such faces. makeDiscreteSurfaceFace drives the build: it surrounds the patch
 * with a rectangle, walks the patch's boundary loops, fills the gap to the rectangle and the holes
 * with extra triangles, then cuts the face out with wires along the loops. The patch's own
 * triangles lead the list, and a stored count marks where they end. attachDiscreteTriangulation
 * uses that count to mesh the face from those triangles alone, and the area and volume functions
 * integrate over this mesh.
 */
#include "geombridge/DiscreteSurfaceFace.h"

#include "geombridge/ExtraPointReduction.h"
#include "geombridge/ExtraPoints.h"
#include "geombridge/InternalShapesFactory.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/RunEdges.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_MeshProps.hxx>
#include <BRepGProp_Vinert.hxx>
#include <Bnd_Box.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <unordered_map>

namespace qvx {

namespace discrete_surface_face {

constexpr const char* OtherEdgeFunction = "DiscreteSurfaceContours::getOtherEdgeConnectedToThisPoint_";
constexpr const char* WalkFunction = "DiscreteSurfaceContours::getContourConnectedToStartingEdge_";

// Negative nodes are refused before the cast and nodes past the end by at(), so both raise
// std::out_of_range.
const gp_Pnt2d& uvOf(const SurfacePoints& points, std::int32_t node) {
  if (node < 0) throw std::out_of_range("node index out of range");
  return points.uvPoints.at(static_cast<std::size_t>(node));
}

// The boundary edges of the triangles with the node each one's triangle runs away from.
class ContourWalker {
public:
  // Counts how many triangles use each undirected edge and keeps the edges used once, which form
  // the boundary. A later use overwrites an edge's direction, but direction is read only for edges
  // with a single use. A triangle that repeats a node raises std::logic_error from EdgeKey.
  ContourWalker(const std::vector<Triangle>& triangles, const SurfacePoints& points) : points(points) {
    std::map<EdgeKey, int> uses;
    std::map<EdgeKey, int> direction;
    for (const Triangle& triangle : triangles)
      for (int k = 0; k < 3; ++k) {
        const std::int32_t a = triangle[static_cast<std::size_t>(k)],
                           b = triangle[static_cast<std::size_t>((k + 1) % 3)];
        const EdgeKey key(a, b);
        ++uses[key];
        // 0 means the triangle runs from the lower node to the higher. Triangle (0, 1, 2) gives 0
        // for edges 0-1 and 1-2 but 1 for 2-0, so their start nodes are 0, 1 and 2.
        direction[key] = a < b ? 0 : 1;
      }
    for (const auto& [key, count] : uses) {
      if (count != 1) continue;
      remaining.insert(key);
      startNodes[key] = direction.at(key) == 0 ? key.first() : key.second();
      nodeEdges[key.first()].push_back(key);
      nodeEdges[key.second()].push_back(key);
    }
  }

  // Takes one loop per pass until no boundary edge is left. Each pass shrinks the set, because a
  // loop ends at the far node of its starting edge, and so the closing pair from the last node to
  // the first is that edge itself.
  std::vector<NodeLoop> findContours() {
    std::vector<NodeLoop> contours;
    while (!remaining.empty()) {
      NodeLoop contour = walk(*remaining.begin());
      for (std::size_t i = 0; i < contour.size(); ++i) {
        const std::int32_t a = contour[i], b = contour[(i + 1) % contour.size()];
        // Equal nodes form no edge, and EdgeKey would throw on them.
        if (a != b) remaining.erase(EdgeKey(a, b));
      }
      contours.push_back(std::move(contour));
    }
    return contours;
  }

private:
  // Sets off from the start node away from the starting edge and stops at that edge's other node,
  // so the loop runs against the winding of the triangles. For the lone triangle (0, 1, 2) and
  // edge 0-1 the result is 0, 2, 1. The first node is not repeated at the end.
  NodeLoop walk(const EdgeKey& start) {
    const std::int32_t first = startNodes.at(start);
    const std::int32_t last = start.other(first);
    // nodeEdges has one entry per boundary node. A pinch point can be passed more than once, so
    // the limit is about twice that number.
    const std::size_t limit = 2 * nodeEdges.size() + 1;
    NodeLoop contour{first};
    EdgeKey current = start;
    std::int32_t node = first;
    for (std::size_t step = 0;; ++step) {
      if (step >= limit) throw std::logic_error((boost::format("Infinite loop detected in %1%") % WalkFunction).str());
      const EdgeKey next = nextEdge(node, current);
      node = next.other(node);
      current = next;
      contour.push_back(node);
      if (node == last) return contour;
    }
  }

  // With two edges at the node the choice is forced: the one the walk did not arrive along. A node
  // with no other edge raises std::logic_error.
  EdgeKey nextEdge(std::int32_t node, const EdgeKey& cameAlong) const {
    const std::vector<EdgeKey>& edges = nodeEdges.at(node);
    if (edges.size() <= 2) {
      for (const EdgeKey& edge : edges)
        if (edge != cameAlong) return edge;
      throw std::logic_error((boost::format("No connected edge was found in %1%") % OtherEdgeFunction).str());
    }
    // A pinch point: the edge turning most to the left of the way back.
    const gp_Pnt2d& here = uvOf(points, node);
    const gp_Pnt2d& from = uvOf(points, cameAlong.other(node));
    // Angles are compared counter-clockwise from the way back. For a walk arriving from the west
    // the reference is pi; south then counts as 1.5 pi, east as 2 pi and north as 2.5 pi, so
    // north, the left turn, wins.
    double reference = std::atan2(from.Y() - here.Y(), from.X() - here.X());
    if (reference < 0) reference += 2 * std::numbers::pi;
    const EdgeKey* best = nullptr;
    double bestAngle = -std::numeric_limits<double>::infinity();
    for (const EdgeKey& edge : edges) {
      if (edge == cameAlong) continue;
      const gp_Pnt2d& to = uvOf(points, edge.other(node));
      double angle = std::atan2(to.Y() - here.Y(), to.X() - here.X());
      while (angle < reference) angle += 2 * std::numbers::pi;
      if (angle > bestAngle) {
        bestAngle = angle;
        best = &edge;
      }
    }
    if (best == nullptr)
      throw std::logic_error((boost::format("No connected edge was found in %1%") % OtherEdgeFunction).str());
    return *best;
  }

  // Held by reference, so the points must outlive the walker.
  const SurfacePoints& points;
  std::set<EdgeKey> remaining;
  // The node from which the edge's only triangle runs along it, and where walk begins.
  std::map<EdgeKey, std::int32_t> startNodes;
  std::map<std::int32_t, std::vector<EdgeKey>> nodeEdges;
};

// The square is enough, since the values are only compared with one another and a root would not
// change their order.
double squaredDiagonal(const NodeLoop& loop, const SurfacePoints& points) {
  double uMin = std::numeric_limits<double>::max(), vMin = uMin;
  double uMax = std::numeric_limits<double>::lowest(), vMax = uMax;
  for (const std::int32_t node : loop) {
    const gp_Pnt2d& uv = uvOf(points, node);
    uMin = std::min(uMin, uv.X()), uMax = std::max(uMax, uv.X());
    vMin = std::min(vMin, uv.Y()), vMax = std::max(vMax, uv.Y());
  }
  return (uMax - uMin) * (uMax - uMin) + (vMax - vMin) * (vMax - vMin);
}

// Tests the index before narrowing it, so a huge value raises std::out_of_range instead of
// wrapping round to some other node.
std::int32_t toNode(std::uint64_t index, std::size_t nodeCount) {
  if (index >= nodeCount || index > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::out_of_range("hole loop node index out of range");
  return static_cast<std::int32_t>(index);
}

// Gives one key for both directions of an edge, with the lower node in the upper 32 bits: (7, 3)
// and (3, 7) both become 3 * 2^32 + 7.
std::uint64_t edgeCode(std::int32_t a, std::int32_t b) {
  const auto low = static_cast<std::uint32_t>(std::min(a, b)), high = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(low) << 32) | high;
}

// The poly-line edges of a face with the surface node at each of their points.
struct FaceEdgeNodes {
  TopoDS_Edge edge;
  Handle(Geom_QVX_PolyLine) curve;
  // Indices into the surface's point arrays, not the renumbered nodes of the face's triangulation.
  // They follow the order of the curve points, so that they can be paired with the curve's
  // parameters.
  std::vector<int> nodes;
};

}  // namespace discrete_surface_face

// The number of points between two corners of the rectangle. 100 nodes give 10 - 2 = 8 per side,
// hence 4 * 9 = 36 border points. Counts below 16 give 1, which also keeps the negative results
// for 0 and 1 nodes out of the unsigned cast.
std::size_t rectangleSideSubdivision(std::size_t nodeCount) {
  const double n = std::trunc(std::sqrt(static_cast<double>(nodeCount)) - 2.0);
  return n < 1.0 ? 1 : static_cast<std::size_t>(n);
}

// Appends the border at the end of both arrays, so existing node indices stay valid and equal
// sizes stay equal.
void subdivideRectangle(SurfacePoints& points) {
  if (points.points.empty()) throw std::out_of_range("no surface points");
  const std::vector<gp_Pnt2d>& uv = points.uvPoints;
  double uMin = std::numeric_limits<double>::max(), vMin = uMin;
  double uMax = std::numeric_limits<double>::lowest(), vMax = uMax;
  for (const gp_Pnt2d& p : uv) {
    uMin = std::min(uMin, p.X()), uMax = std::max(uMax, p.X());
    vMin = std::min(vMin, p.Y()), vMax = std::max(vMax, p.Y());
  }
  const double mu = DomainRectangleMargin * (uMax - uMin), mv = DomainRectangleMargin * (vMax - vMin);
  const gp_Pnt2d corners[4] = {
      {uMin - mu, vMin - mv}, {uMax + mu, vMin - mv}, {uMax + mu, vMax + mv}, {uMin - mu, vMax + mv}};
  const std::size_t n = rectangleSideSubdivision(uv.size());
  std::vector<gp_Pnt2d> border;
  border.reserve(4 * (n + 1));
  for (int k = 0; k < 4; ++k) {
    const gp_Pnt2d& a = corners[k];
    const gp_Pnt2d& b = corners[(k + 1) % 4];
    // A side adds its first corner and its inner points; its last corner comes from the next side,
    // so no corner is added twice. With n = 1 the inner point lies at t = 1/2.
    border.push_back(a);
    for (std::size_t j = 1; j <= n; ++j) {
      const double t = static_cast<double>(j) / static_cast<double>(n + 1);
      border.emplace_back(a.X() + (b.X() - a.X()) * t, a.Y() + (b.Y() - a.Y()) * t);
    }
  }
  points.uvPoints.insert(points.uvPoints.end(), border.begin(), border.end());
  // The border has no 3D positions yet. Copies of the first surface point hold the places until
  // makeDiscreteSurfaceFace calls assignExtraPointCoordinates.
  points.points.insert(points.points.end(), border.size(), points.points.front());
}

// Needs subdivideRectangle to have run, because the rectangle is read as all the nodes above the
// highest one used by a triangle.
DiscreteSurfaceContours findDiscreteSurfaceContours(const std::vector<Triangle>& triangles,
                                                    const SurfacePoints& points) {
  using namespace discrete_surface_face;
  std::vector<NodeLoop> found = ContourWalker(triangles, points).findContours();
  if (found.empty() || triangles.empty())
    throw std::logic_error("The triangulation has no contour: a closed surface cannot be embedded.");

  DiscreteSurfaceContours contours;
  std::int32_t largest = 0;
  for (const Triangle& triangle : triangles)
    for (const std::int32_t node : triangle.nodes) largest = std::max(largest, node);
  const auto last = static_cast<std::int32_t>(points.uvPoints.size()) - 1;
  for (std::int32_t node = largest + 1; node <= last; ++node) contours.rectangleContour.push_back(node);
  const gp_Pnt2d& a = uvOf(points, triangles[0][0]);
  const gp_Pnt2d& b = uvOf(points, triangles[0][1]);
  const gp_Pnt2d& c = uvOf(points, triangles[0][2]);
  // Twice the signed area of the first triangle, positive when it is counter-clockwise. The
  // rectangle was appended counter-clockwise and is turned to match the triangles. Walked loops
  // run against the triangles, so with one common winding the rectangle and the outer contour run
  // in opposite senses and have the gap on the same side.
  const double area = (b.X() - a.X()) * (c.Y() - a.Y()) - (b.Y() - a.Y()) * (c.X() - a.X());
  if (!(area > 0)) std::reverse(contours.rectangleContour.begin(), contours.rectangleContour.end());

  // The rectangle encloses everything, so the largest found contour is the outer one; a contour
  // whose box diagonal equals an earlier one's is not ranked, which only matters for ties.
  std::size_t outer = 0;
  // Below every squared diagonal, so even a contour whose box has no size can be chosen.
  double outerDiagonal = -1.0;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const double diagonal = squaredDiagonal(found[i], points);
    if (diagonal > outerDiagonal) {
      outerDiagonal = diagonal;
      outer = i;
    }
  }
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (i == outer) contours.outerContour = std::move(found[i]);
    else contours.holeContours.push_back(std::move(found[i]));
  }
  return contours;
}

// The first polygon is the ring between the rectangle and the outer contour, given as two loops.
// Each hole then becomes a polygon with one loop.
std::vector<GapPolygon> makeGapPolygons(const DiscreteSurfaceContours& contours, const SurfacePoints& points) {
  using namespace discrete_surface_face;
  auto polygonOf = [&](const std::vector<const NodeLoop*>& loops) {
    GapPolygon polygon;
    std::map<std::int32_t, std::uint64_t> local;
    for (const NodeLoop* loop : loops) {
      std::vector<std::uint64_t> indices;
      for (const std::int32_t node : *loop) {
        // A node met again, as at a pinch point, reuses its local point. A first loop 12, 5, 9
        // becomes 0, 1, 2 and is closed as 0, 1, 2, 0, while localToGlobal leads back to 12, 5 and
        // 9.
        auto [it, added] = local.try_emplace(node, polygon.localToGlobal.size());
        if (added) {
          polygon.localToGlobal.push_back(node);
          polygon.localPoints.push_back(uvOf(points, node));
        }
        indices.push_back(it->second);
      }
      if (!indices.empty() && indices.back() != indices.front()) indices.push_back(indices.front());
      polygon.loops.push_back(std::move(indices));
    }
    return polygon;
  };
  std::vector<GapPolygon> polygons;
  polygons.push_back(polygonOf({&contours.rectangleContour, &contours.outerContour}));
  for (const NodeLoop& hole : contours.holeContours) polygons.push_back(polygonOf({&hole}));
  return polygons;
}

// Shifts from zero-based lists to arrays that start at 1. The offset is the lower bound of the
// point arrays: with 1, triangle (0, 1, 2) is stored as (1, 2, 3). An empty list gives a
// default-constructed array.
NCollection_Array1<Poly_Triangle> toTriangleArray(const std::vector<Triangle>& triangles, std::int32_t offset) {
  if (triangles.empty()) return NCollection_Array1<Poly_Triangle>();
  NCollection_Array1<Poly_Triangle> array(1, static_cast<int>(triangles.size()));
  for (std::size_t k = 0; k < triangles.size(); ++k)
    array.SetValue(static_cast<int>(k) + 1,
                   Poly_Triangle(triangles[k][0] + offset, triangles[k][1] + offset, triangles[k][2] + offset));
  return array;
}

NCollection_Array1<gp_Pnt2d> toUvPointArray(const std::vector<gp_Pnt2d>& uvPoints) {
  if (uvPoints.empty()) return NCollection_Array1<gp_Pnt2d>();
  NCollection_Array1<gp_Pnt2d> array(1, static_cast<int>(uvPoints.size()));
  for (std::size_t k = 0; k < uvPoints.size(); ++k) array.SetValue(static_cast<int>(k) + 1, uvPoints[k]);
  return array;
}

NCollection_Array1<gp_Pnt> toPointArray(const std::vector<gp_Pnt>& points) {
  if (points.empty()) return NCollection_Array1<gp_Pnt>();
  NCollection_Array1<gp_Pnt> array(1, static_cast<int>(points.size()));
  for (std::size_t k = 0; k < points.size(); ++k) array.SetValue(static_cast<int>(k) + 1, points[k]);
  return array;
}

// Takes both lists by value because it appends to them. If factory or cornerStatuses is null, a
// local object takes its place and is dropped on return.
TopoDS_Shape makeDiscreteSurfaceFace(SurfacePoints points, std::vector<Triangle> triangles,
                                     const std::optional<HoleLoops>& holeLoops, InternalShapesFactory* factory,
                                     CornerStatusMap* cornerStatuses) {
  using namespace discrete_surface_face;
  if (points.uvPoints.size() != points.points.size())
    throw std::logic_error("Vectors points and uvPoints must have the same size.");
  // Both counts must be taken before anything is appended, since later steps use them to tell
  // surface nodes and triangles from added ones.
  const std::size_t nodeCount = points.uvPoints.size();
  const std::size_t surfaceTriangleCount = triangles.size();
  for (const Triangle& triangle : triangles)
    for (const std::int32_t node : triangle.nodes)
      if (node < 0 || static_cast<std::size_t>(node) >= nodeCount)
        throw std::out_of_range("triangle node out of range");

  subdivideRectangle(points);
  const DiscreteSurfaceContours contours = findDiscreteSurfaceContours(triangles, points);
  // The polygons are complete before the first one is triangulated, so changes to the points
  // inside the loop do not affect them.
  for (const GapPolygon& polygon : makeGapPolygons(contours, points)) triangulateGapPolygon(polygon, points, triangles);

  const std::size_t splitCount = reduceExtraPoints(contours.outerContour, contours.holeContours, triangles,
                                                   surfaceTriangleCount, points, nodeCount);
  // Every added point that is not a split point counts as extra: 140 points with 100 surface nodes
  // and 4 split points leave 36.
  const std::size_t extraCount = points.uvPoints.size() - nodeCount - splitCount;
  // The subtraction from surfaceTriangleCount cannot wrap, because findDiscreteSurfaceContours has
  // already thrown for an empty triangle list.
  if (!assignExtraPointCoordinates(triangles, surfaceTriangleCount - 1, extraCount, splitCount, points))
    throw std::logic_error("Unable to assign Cartesian coordinates to extra points.");
  pullSplitPoints(triangles, extraCount, splitCount, points.points);

  const NCollection_Array1<gp_Pnt2d> uvArray = toUvPointArray(points.uvPoints);
  const NCollection_Array1<gp_Pnt> pointArray = toPointArray(points.points);
  // The surface receives the filling triangles as well; the last argument tells how many at the
  // front are real.
  Handle(Geom_QVX_DiscreteSurface) surface = new Geom_QVX_DiscreteSurface(
      toTriangleArray(triangles, uvArray.Lower()), uvArray, pointArray, static_cast<int>(surfaceTriangleCount));

  // The caller's loops join the holes found in the mesh. Their indices are checked against the
  // original node count, so they cannot name an added point.
  std::vector<NodeLoop> loops = contours.holeContours;
  if (holeLoops)
    for (const std::vector<std::uint64_t>& holeLoop : *holeLoops) {
      NodeLoop loop;
      for (const std::uint64_t index : holeLoop) loop.push_back(toNode(index, nodeCount));
      loops.push_back(std::move(loop));
    }
  CornerStatusMap ownStatuses;
  std::vector<NodeRunList> runLoops =
      splitLoopsIntoEdges(loops, contours.outerContour, points.points, cornerStatuses ? *cornerStatuses : ownStatuses);
  // The runs are still zero-based, while the arrays passed to buildRunEdges start at 1.
  for (NodeRunList& runs : runLoops)
    for (NodeRun& run : runs)
      for (std::int32_t& node : run) node += 1;

  InternalShapesFactory_SingleSurface ownFactory;
  const std::vector<RunEdgeSet> edgeSets =
      buildRunEdges(runLoops, uvArray, pointArray, surface, factory ? *factory : ownFactory);
  const TopoDS_Face face = makeFaceFromWires(surface, buildRunWires(edgeSets));
  // A false result is no error here: the face is returned without a triangulation.
  attachDiscreteTriangulation(face);
  return face;
}

// A null shape or one that is not a face gives false. The overload with a location returns the
// stored surface rather than a transformed copy; the location itself is not needed.
bool isOnDiscreteSurface(const TopoDS_Shape& face) {
  if (face.IsNull() || face.ShapeType() != TopAbs_FACE) return false;
  TopLoc_Location location;
  return !Handle(Geom_QVX_DiscreteSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(face), location)).IsNull();
}

// Matches the points of the face's edges to surface nodes, floods the real triangles within the
// loops, and renumbers what it reached into a new mesh. Every return of false comes before the
// builder is used, so a failure leaves the face and its edges unchanged.
bool attachDiscreteTriangulation(const TopoDS_Face& face) {
  using namespace discrete_surface_face;
  if (!isOnDiscreteSurface(face)) return false;
  TopLoc_Location location;
  Handle(Geom_QVX_DiscreteSurface) surface =
      Handle(Geom_QVX_DiscreteSurface)::DownCast(BRep_Tool::Surface(face, location));
  const NCollection_Array1<Poly_Triangle>& all = surface->GetTriangles();
  const NCollection_Array1<gp_Pnt2d>& uv = surface->GetUVCoordinates();
  const NCollection_Array1<gp_Pnt>& xyz = surface->GetCartesianCoordinates();
  const int realCount = std::min(surface->GetRealTriangleCount(), all.Length());
  if (realCount <= 0) return false;

  // The node of each 3D point of the real triangles (the first one met) and the real triangles
  // at each edge.
  std::map<gp_Pnt, int, PointOrder> nodeAt;
  std::unordered_map<std::uint64_t, std::vector<int>> edgeTriangles;
  edgeTriangles.reserve(static_cast<std::size_t>(realCount) * 2);
  for (int t = 0; t < realCount; ++t) {
    int n[3];
    all(all.Lower() + t).Get(n[0], n[1], n[2]);
    for (int k = 0; k < 3; ++k) {
      // Must come before the node is used as an index into xyz here and into uv later.
      if (n[k] < xyz.Lower() || n[k] > xyz.Upper() || n[k] < uv.Lower() || n[k] > uv.Upper()) return false;
      nodeAt.try_emplace(xyz(n[k]), n[k]);
      if (n[k] != n[(k + 1) % 3]) edgeTriangles[edgeCode(n[k], n[(k + 1) % 3])].push_back(t);
    }
  }

  std::vector<FaceEdgeNodes> edges;
  // loopEdges are the walls of the flood; outerEdges only offer places to start it.
  std::set<std::uint64_t> loopEdges, outerEdges;
  const TopoDS_Wire outerWire = BRepTools::OuterWire(face);
  TopTools_IndexedMapOfShape outerEdgeShapes;
  if (!outerWire.IsNull()) TopExp::MapShapes(outerWire, TopAbs_EDGE, outerEdgeShapes);
  TopTools_IndexedMapOfShape edgeShapes;
  TopExp::MapShapes(face, TopAbs_EDGE, edgeShapes);
  for (int i = 1; i <= edgeShapes.Extent(); ++i) {
    FaceEdgeNodes entry;
    entry.edge = TopoDS::Edge(edgeShapes(i));
    double first = 0, last = 0;
    entry.curve = Handle(Geom_QVX_PolyLine)::DownCast(BRep_Tool::Curve(entry.edge, first, last));
    if (entry.curve.IsNull()) return false;
    const NCollection_Array1<gp_Pnt>& curvePoints = entry.curve->Points();
    for (int k = curvePoints.Lower(); k <= curvePoints.Upper(); ++k) {
      const auto found = nodeAt.find(curvePoints(k));
      if (found == nodeAt.end()) return false;
      entry.nodes.push_back(found->second);
    }
    const bool outer = outerEdgeShapes.Contains(entry.edge);
    for (std::size_t k = 0; k + 1 < entry.nodes.size(); ++k) {
      if (entry.nodes[k] == entry.nodes[k + 1]) continue;
      loopEdges.insert(edgeCode(entry.nodes[k], entry.nodes[k + 1]));
      if (outer) outerEdges.insert(edgeCode(entry.nodes[k], entry.nodes[k + 1]));
    }
    edges.push_back(std::move(entry));
  }

  // The flood from a triangle on the outer loop over every edge that is no loop edge.
  int start = -1;
  for (const std::uint64_t code : outerEdges) {
    const auto found = edgeTriangles.find(code);
    if (found != edgeTriangles.end() && !found->second.empty()) {
      // Triangles were listed in rising order, so front() is the lowest at its edge and the
      // minimum is the lowest on the whole outer loop.
      start = start < 0 ? found->second.front() : std::min(start, found->second.front());
    }
  }
  if (start < 0) return false;
  std::vector<char> inside(static_cast<std::size_t>(realCount), 0);
  std::deque<int> queue{start};
  inside[static_cast<std::size_t>(start)] = 1;
  while (!queue.empty()) {
    const int t = queue.front();
    queue.pop_front();
    int n[3];
    all(all.Lower() + t).Get(n[0], n[1], n[2]);
    for (int k = 0; k < 3; ++k) {
      if (n[k] == n[(k + 1) % 3]) continue;
      const std::uint64_t code = edgeCode(n[k], n[(k + 1) % 3]);
      // Stopping at loop edges keeps out the real triangles enclosed by a hole loop, which can be
      // there because callers may place hole loops across the patch.
      if (loopEdges.contains(code)) continue;
      // at() finds an entry for each such edge, since the first pass recorded all edges of the
      // real triangles that have distinct ends.
      for (const int neighbour : edgeTriangles.at(code))
        if (!inside[static_cast<std::size_t>(neighbour)]) {
          // Marked when queued, not when taken out, so that a triangle enters the queue only once.
          inside[static_cast<std::size_t>(neighbour)] = 1;
          queue.push_back(neighbour);
        }
    }
  }

  // Nodes renumbered in their order; triangles counter-clockwise in the parameter plane, so that
  // their normals follow the surface's.
  std::vector<int> compact(static_cast<std::size_t>(xyz.Upper() + 1), 0);
  int triangleCount = 0;
  for (int t = 0; t < realCount; ++t) {
    if (!inside[static_cast<std::size_t>(t)]) continue;
    ++triangleCount;
    int n[3];
    all(all.Lower() + t).Get(n[0], n[1], n[2]);
    for (const int node : n) compact[static_cast<std::size_t>(node)] = 1;
  }
  int nodeCount = 0;
  for (int node = xyz.Lower(); node <= xyz.Upper(); ++node)
    if (compact[static_cast<std::size_t>(node)]) compact[static_cast<std::size_t>(node)] = ++nodeCount;
  Handle(Poly_Triangulation) triangulation = new Poly_Triangulation(nodeCount, triangleCount, Standard_True);
  for (int node = xyz.Lower(); node <= xyz.Upper(); ++node) {
    const int target = compact[static_cast<std::size_t>(node)];
    if (target == 0) continue;
    triangulation->SetNode(target, xyz(node));
    triangulation->SetUVNode(target, uv(node));
  }
  int next = 0;
  for (int t = 0; t < realCount; ++t) {
    if (!inside[static_cast<std::size_t>(t)]) continue;
    int n[3];
    all(all.Lower() + t).Get(n[0], n[1], n[2]);
    const gp_Pnt2d &a = uv(n[0]), &b = uv(n[1]), &c = uv(n[2]);
    // Swapping two corners reverses the winding. Corners (0, 0), (0, 1), (1, 0) give 0 * 0 - 1 * 1
    // = -1 and are swapped; a triangle of zero area stays as it is.
    if ((b.X() - a.X()) * (c.Y() - a.Y()) - (b.Y() - a.Y()) * (c.X() - a.X()) < 0) std::swap(n[1], n[2]);
    triangulation->SetTriangle(
        ++next, Poly_Triangle(compact[static_cast<std::size_t>(n[0])], compact[static_cast<std::size_t>(n[1])],
                              compact[static_cast<std::size_t>(n[2])]));
  }

  // Every edge point must be a node of the kept triangles; otherwise the face keeps no
  // triangulation of its own and is left to the mesher.
  std::vector<Handle(Poly_PolygonOnTriangulation)> polygons;
  for (const FaceEdgeNodes& entry : edges) {
    const NCollection_Array1<double>& parameters = entry.curve->Parameters();
    // Nodes and parameters are paired by position, so their counts must agree.
    if (parameters.Length() != static_cast<int>(entry.nodes.size())) return false;
    TColStd_Array1OfInteger nodes(1, static_cast<int>(entry.nodes.size()));
    TColStd_Array1OfReal values(1, static_cast<int>(entry.nodes.size()));
    for (std::size_t k = 0; k < entry.nodes.size(); ++k) {
      const int node = compact[static_cast<std::size_t>(entry.nodes[k])];
      if (node == 0) return false;
      nodes.SetValue(static_cast<int>(k) + 1, node);
      values.SetValue(static_cast<int>(k) + 1, parameters(parameters.Lower() + static_cast<int>(k)));
    }
    polygons.push_back(new Poly_PolygonOnTriangulation(nodes, values));
  }
  BRep_Builder builder;
  // An edge's polygon is tied to one triangulation and location, so the edges must get the same
  // triangulation object as the face.
  builder.UpdateFace(face, triangulation);
  for (std::size_t i = 0; i < edges.size(); ++i)
    builder.UpdateEdge(edges[i].edge, polygons[i], triangulation, location);
  return true;
}

namespace discrete_surface_face {

bool holdsDiscreteFace(const TopoDS_Shape& shape) {
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next())
    if (isOnDiscreteSurface(explorer.Current())) return true;
  return false;
}

// The shape's properties by the kernel's adaptive integration, unless it holds faces on a
// discrete surface: then face by face, those faces over their triangulation.
template <class Exact, class Meshed>
GProp_GProps shapeProperties(const TopoDS_Shape& shape, Exact&& exact, Meshed&& meshed) {
  GProp_GProps properties;
  if (!holdsDiscreteFace(shape)) {
    exact(shape, properties);
    return properties;
  }
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
    const TopoDS_Face& face = TopoDS::Face(explorer.Current());
    GProp_GProps faceProperties;
    // A discrete face without a triangulation falls back to the exact integration.
    if (isOnDiscreteSurface(face) && hasTriangulation(face)) meshed(face, faceProperties);
    else exact(face, faceProperties);
    properties.Add(faceProperties);
  }
  return properties;
}

}  // namespace discrete_surface_face

GProp_GProps shapeSurfaceProperties(const TopoDS_Shape& shape, double precision) {
  return discrete_surface_face::shapeProperties(
      shape, [precision](const TopoDS_Shape& s, GProp_GProps& p) { BRepGProp::SurfaceProperties(s, p, precision); },
      [](const TopoDS_Shape& s, GProp_GProps& p) {
        // The flags count a shared face each time it occurs and integrate over the triangulation
        // instead of the surface.
        BRepGProp::SurfaceProperties(s, p, Standard_False, Standard_True);
      });
}

// The precision affects only what is integrated exactly; meshed faces are summed from their
// triangles as they are.
GProp_GProps shapeVolumeProperties(const TopoDS_Shape& shape, double precision) {
  GProp_GProps properties;
  if (!discrete_surface_face::holdsDiscreteFace(shape)) {
    BRepGProp::VolumeProperties(shape, properties, precision);
    return properties;
  }
  // A volume is a sum of signed cones from one apex over the faces. The kernel picks its apex
  // per call (the middle of the shape's box), so faces integrated one call each would each
  // get an apex in their own plane; here every face shares the apex of the whole shape.
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  // For a unit cube the apex is its centre, and each of the six faces adds a cone of 1 * 0.5 / 3 =
  // 1/6, in total 1. An apex in a face's own plane would give that face a cone of no height. A
  // void box has no middle, so the origin is used.
  const gp_Pnt apex = box.IsVoid() ? gp::Origin() : gp_Pnt((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2.0);
  properties = GProp_GProps(apex);
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
    const TopoDS_Face& face = TopoDS::Face(explorer.Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
    if (isOnDiscreteSurface(face) && !triangulation.IsNull()) {
      BRepGProp_MeshProps cones(BRepGProp_MeshProps::Vinert);
      // Has to be set before Perform, which measures the cones from this point.
      cones.SetLocation(apex);
      // The location places the mesh in the same space as the apex, and the orientation sets the
      // sign of the cones.
      cones.Perform(triangulation, location, face.Orientation());
      properties.Add(cones);
    } else {
      BRepGProp_Face surface(face);
      BRepGProp_Domain domain(face);
      // Uses the same apex as the meshed faces, so both kinds of contribution can be added up.
      BRepGProp_Vinert cones(surface, domain, apex, precision);
      properties.Add(cones);
    }
  }
  return properties;
}

}  // namespace qvx
