/*
 * Answers nearest-point, line-hit and inside/outside questions about faces from their triangles,
 * not from their exact surfaces. TriangleTree gathers the triangles of its faces, placed in space
 * and tagged with the face's index, into a tree of bounding boxes. Adding faces has to be finished
 * before the build, which reorders the triangles and lets nodes refer to them by position. Line
 * queries and classification share one crossing search, and the tolerance tests rest on the
 * nearest-point search. The free functions serve single questions with a plain scan or a
 * short-lived tree, and sort faces on discrete surfaces from the others. A discrete face without a
 * triangulation is given one on the way, so a query can alter the face passed in.
 */
#include "geombridge/DiscreteFaceQueries.h"

#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/DistanceFunctions.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Tolerances.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace qvx {

namespace discrete_face_queries_detail {

// A node with this many triangles or fewer is not split further.
constexpr std::size_t LeafSize = 4;
// Ten degrees in radians, the angular limit for meshing.
constexpr double MeshAngle = 0.17453292519943295;
// Faces of a solid that are not on discrete surfaces are meshed within this share of its size.
constexpr double RelativeMeshDeflection = 1e-3;
// Barycentric weights down to minus this count as inside, so that a line through a common side of
// two triangles hits at least one of them.
constexpr double InsideSlack = 1e-9;
// A crossing with a weight below this runs (nearly) through a side or corner.
constexpr double SideMargin = 1e-7;
// Below this sine between line and triangle plane the line counts as parallel to the triangle.
constexpr double ParallelSine = 1e-12;
// Crossings of one face closer than this along the line are the same crossing.
constexpr double SameCrossing = tolerance::Linear3D;
// Starting value for minima, negated for maxima, and also the far end of a ray that has no end.
constexpr double Largest = std::numeric_limits<double>::max();

// Directions of the classification rays: no two are parallel and none follows a coordinate axis or
// diagonal, so that rays through a grid-like mesh rarely graze a side.
constexpr std::array<std::array<double, 3>, 6> RayDirections = {
    {{0.5773502691896258, 0.4082482904638631, 0.7071067811865476},
     {-0.3321928094887362, 0.8660254037844386, 0.2718281828459045},
     {0.1414213562373095, -0.2236067977499790, -0.9643650760992955},
     {-0.7320508075688772, -0.5411961001461970, 0.4142135623730950},
     {0.6180339887498949, -0.7071067811865476, 0.3090169943749474},
     {-0.2679491924311228, 0.1736481776669303, -0.9476914790330117}}};

// Guards the searches: NaN compares false with everything, so a NaN point would have distance 0 to
// each box, beat no triangle and come back as its own nearest point.
bool isFinite(const gp_XYZ& p) { return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z()); }

// No triangle inside the box can be nearer than this, which is what lets nearestPoint skip whole
// nodes. An axis on which p lies within the box adds nothing: for the box 0..1 on each axis and p
// = (2, 0.5, -2) the result is 1 + 0 + 4 = 5. It stays squared to compare directly with the best
// squared distance.
double squaredBoxDistance(const gp_XYZ& p, const std::array<double, 3>& low, const std::array<double, 3>& high) {
  double sum = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double c = p.Coord(k + 1);
    const double gap = c < low[static_cast<std::size_t>(k)]    ? low[static_cast<std::size_t>(k)] - c
                       : c > high[static_cast<std::size_t>(k)] ? c - high[static_cast<std::size_t>(k)]
                                                               : 0.0;
    sum += gap * gap;
  }
  return sum;
}

// Whether the part [first, last] of the line passes through the box (slab test).
bool lineMeetsBox(const gp_XYZ& origin, const gp_XYZ& direction, double first, double last,
                  const std::array<double, 3>& low, const std::array<double, 3>& high) {
  // Each axis narrows [first, last] to the stretch of the line between its two planes; the box is
  // missed once nothing is left. For the box 0..1, origin (-2, 0.5, 0.5) and direction (1, 0, 0),
  // x leaves 2..3 and the other axes only check the position.
  for (std::size_t k = 0; k < 3; ++k) {
    const double o = origin.Coord(static_cast<int>(k) + 1);
    const double d = direction.Coord(static_cast<int>(k) + 1);
    // Dividing by a zero component would give infinity or NaN, so here the line either stays
    // between the two planes throughout or misses the box.
    if (std::abs(d) < 1e-300) {
      if (o < low[k] || o > high[k]) return false;
      continue;
    }
    double t0 = (low[k] - o) / d;
    double t1 = (high[k] - o) / d;
    // With a negative component the line reaches the high plane first.
    if (t0 > t1) std::swap(t0, t1);
    first = std::max(first, t0);
    last = std::min(last, t1);
    if (first > last) return false;
  }
  return true;
}

// The weights belong to corners a, b and c in this order, so the same weights blend the corners'
// uv values.
struct Closest {
  gp_XYZ point;
  std::array<double, 3> weights;
};

// The point of triangle abc nearest to p, with its barycentric weights (region walk over the
// corners, sides and inside of the triangle).
Closest closestOnTriangle(const gp_XYZ& p, const gp_XYZ& a, const gp_XYZ& b, const gp_XYZ& c) {
  const gp_XYZ ab = b - a, ac = c - a, ap = p - a;
  const double d1 = ab.Dot(ap), d2 = ac.Dot(ap);
  // Corners are tested before sides: p lies behind both sides that leave a, so a itself is
  // nearest. The tests for b and c work the same way.
  if (d1 <= 0.0 && d2 <= 0.0) return {a, {1.0, 0.0, 0.0}};
  const gp_XYZ bp = p - b;
  const double d3 = ab.Dot(bp), d4 = ac.Dot(bp);
  if (d3 >= 0.0 && d4 <= d3) return {b, {0.0, 1.0, 0.0}};
  // vc, vb and va are the unscaled weights of c, b and a at the projection of p onto the plane. A
  // value of zero or less puts p on or beyond the side opposite that corner. With a = (0,0,0), b =
  // (4,0,0), c = (0,4,0) and p = (1,-2,3), d1 = 4, d2 = -8, d3 = -12 and d4 = -8 give vc = -128;
  // then v = 4 / 16 = 0.25 and the nearest point is (1,0,0).
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
    const double v = d1 / (d1 - d3);
    return {a + ab * v, {1.0 - v, v, 0.0}};
  }
  const gp_XYZ cp = p - c;
  const double d5 = ab.Dot(cp), d6 = ac.Dot(cp);
  if (d6 >= 0.0 && d5 <= d6) return {c, {0.0, 0.0, 1.0}};
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
    const double w = d2 / (d2 - d6);
    return {a + ac * w, {1.0 - w, 0.0, w}};
  }
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
    const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return {b + (c - b) * w, {0.0, 1.0 - w, w}};
  }
  // The sum equals the squared length of the cross product of ab and ac, which does not depend on
  // p.
  const double sum = va + vb + vc;
  if (!(sum > 0.0)) {
    // A degenerate triangle: the nearest of its three sides.
    Closest best{a, {1.0, 0.0, 0.0}};
    double bestSquared = (p - a).SquareModulus();
    const std::array<std::pair<int, int>, 3> sides = {{{0, 1}, {0, 2}, {1, 2}}};
    const std::array<gp_XYZ, 3> corners = {a, b, c};
    for (const auto& [i, j] : sides) {
      const gp_XYZ& s = corners[static_cast<std::size_t>(i)];
      const gp_XYZ side = corners[static_cast<std::size_t>(j)] - s;
      const double length2 = side.SquareModulus();
      const double t = length2 > 0.0 ? std::clamp((p - s).Dot(side) / length2, 0.0, 1.0) : 0.0;
      const gp_XYZ q = s + side * t;
      const double squared = (p - q).SquareModulus();
      if (squared < bestSquared) {
        bestSquared = squared;
        best.point = q;
        best.weights = {0.0, 0.0, 0.0};
        best.weights[static_cast<std::size_t>(i)] = 1.0 - t;
        best.weights[static_cast<std::size_t>(j)] = t;
      }
    }
    return best;
  }
  // The projection falls inside. For the triangle (0,0,0), (4,0,0), (0,4,0) and p = (1,1,5), va =
  // 128, vb = 64 and vc = 64, so v = w = 0.25 and the point is (1,1,0).
  const double v = vb / sum, w = vc / sum;
  return {a + ab * v + ac * w, {1.0 - v - w, v, w}};
}

}  // namespace discrete_face_queries_detail

// ---- TriangleTree ----

TriangleTree::TriangleTree(const std::vector<TopoDS_Face>& faces, double meshDeflection) {
  // The index is the position in the given vector. A null face adds no triangles but still uses up
  // its index, so the face number in a result can be used on the caller's vector directly.
  for (std::size_t i = 0; i < faces.size(); ++i) addFace(faces[i], i, meshDeflection);
  build(discrete_face_queries_detail::LeafSize);
}

TriangleTree TriangleTree::forSingleQuery(const std::vector<TopoDS_Face>& faces) {
  TriangleTree scan;
  for (std::size_t i = 0; i < faces.size(); ++i) scan.addFace(faces[i], i, 0.0);
  // A leaf capacity equal to the triangle count makes the root the only node, so nothing is
  // partitioned for a tree that is asked just once. The deflection of 0 above means that faces
  // which are neither triangulated nor discrete are left out.
  scan.build(std::max<std::size_t>(scan.triangles.size(), 1));
  return scan;
}

void TriangleTree::addFace(const TopoDS_Face& face, std::size_t index, double meshDeflection) {
  using namespace discrete_face_queries_detail;
  if (face.IsNull()) return;
  TopLoc_Location location;
  // The existing triangulation has priority. After each of the fallbacks below the lookup is
  // repeated, because it also fills in the location that places the nodes.
  Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
  if (mesh.IsNull() && isOnDiscreteSurface(face)) {
    attachDiscreteTriangulation(face);
    mesh = BRep_Tool::Triangulation(face, location);
  } else if (mesh.IsNull() && meshDeflection > 0.0) {
    // A copy is meshed, so that the caller's face stays as it is (other threads may read it).
    const TopoDS_Face copy = TopoDS::Face(BRepBuilderAPI_Copy(face, Standard_False).Shape());
    ensureTriangulation(copy, false, meshDeflection, MeshAngle);
    mesh = BRep_Tool::Triangulation(copy, location);
  }
  // A face that still has no mesh is left out silently; queries then answer for the remaining
  // faces only.
  if (mesh.IsNull()) return;
  // Mesh nodes are stored in the face's local coordinates; without this placement a moved face
  // would be searched at its old position.
  const gp_Trsf& placement = location.Transformation();
  // Without uv nodes the corners get (0, 0), so hits on such a face report uv (0, 0).
  const bool withUV = mesh->HasUVNodes();
  // Triangles and nodes of a Poly_Triangulation are numbered from 1.
  for (int t = 1; t <= mesh->NbTriangles(); ++t) {
    int n[3] = {0, 0, 0};
    mesh->Triangle(t).Get(n[0], n[1], n[2]);
    Entry entry;
    entry.face = index;
    for (std::size_t k = 0; k < 3; ++k) {
      entry.corners[k] = mesh->Node(n[k]).Transformed(placement).XYZ();
      entry.uv[k] = withUV ? mesh->UVNode(n[k]).XY() : gp_XY(0.0, 0.0);
    }
    triangles.push_back(entry);
  }
}

void TriangleTree::build(std::size_t leafSize) {
  leafCapacity = leafSize;
  nodes.clear();
  bounds.SetVoid();
  if (triangles.empty()) return;
  for (const Entry& entry : triangles)
    for (const gp_XYZ& corner : entry.corners) bounds.Add(gp_Pnt(corner));
  // Only an estimate: 100 triangles with leaves of 4 reserve 52 places but give 63 nodes. The
  // vector can therefore grow during buildNode, which is why that method addresses nodes by index
  // and keeps no reference across the appends.
  nodes.reserve(2 * triangles.size() / leafSize + 2);
  // The root is node 0, where each search starts; an empty tree has no nodes at all, and the
  // queries test for that.
  nodes.emplace_back();
  buildNode(0, 0, triangles.size());
}

// Covers the triangles [first, first + count). It sets the node's box, then either makes it a leaf
// or partitions the range and recurses into the two halves.
void TriangleTree::buildNode(std::size_t node, std::size_t first, std::size_t count) {
  using namespace discrete_face_queries_detail;
  std::array<double, 3> low = {Largest, Largest, Largest}, high = {-Largest, -Largest, -Largest};
  // The spread of the centres is kept apart from the box: triangles are divided by centre, and one
  // long triangle should not decide the axis.
  std::array<double, 3> centreLow = low, centreHigh = high;
  for (std::size_t i = first; i < first + count; ++i) {
    const Entry& entry = triangles[i];
    const gp_XYZ centre = (entry.corners[0] + entry.corners[1] + entry.corners[2]) / 3.0;
    for (std::size_t k = 0; k < 3; ++k) {
      for (const gp_XYZ& corner : entry.corners) {
        low[k] = std::min(low[k], corner.Coord(static_cast<int>(k) + 1));
        high[k] = std::max(high[k], corner.Coord(static_cast<int>(k) + 1));
      }
      centreLow[k] = std::min(centreLow[k], centre.Coord(static_cast<int>(k) + 1));
      centreHigh[k] = std::max(centreHigh[k], centre.Coord(static_cast<int>(k) + 1));
    }
  }
  nodes[node].low = low;
  nodes[node].high = high;
  if (count <= leafCapacity) {
    nodes[node].first = first;
    nodes[node].count = count;
    return;
  }
  // Split at the median centre along the widest spread of the centres.
  std::size_t axis = 0;
  for (std::size_t k = 1; k < 3; ++k)
    if (centreHigh[k] - centreLow[k] > centreHigh[axis] - centreLow[axis]) axis = k;
  // Three times the centre's coordinate; the factor does not change the order, so the division is
  // left out.
  const auto key = [axis](const Entry& entry) {
    const int coordinate = static_cast<int>(axis) + 1;
    return entry.corners[0].Coord(coordinate) + entry.corners[1].Coord(coordinate) + entry.corners[2].Coord(coordinate);
  };
  // Splitting by count and not by position leaves neither half empty, so the recursion ends even
  // if all centres coincide: 5 triangles become 2 and 3.
  const std::size_t half = count / 2;
  const auto begin = triangles.begin() + static_cast<std::ptrdiff_t>(first);
  // Only partitions around the median, which is cheaper than a full sort. It moves entries within
  // this node's range alone, so ranges already given to other nodes stay valid.
  std::nth_element(begin, begin + static_cast<std::ptrdiff_t>(half), begin + static_cast<std::ptrdiff_t>(count),
                   [&key](const Entry& x, const Entry& y) { return key(x) < key(y); });
  const std::size_t left = nodes.size();
  // In an inner node, first is the index of the left child and count is 0; in a leaf, first is a
  // triangle index and count is at least 1. The searches tell the two apart by count.
  nodes[node].first = left;
  nodes[node].count = 0;
  // Both children are appended before either is built, which keeps them adjacent: the right child
  // is found at first + 1.
  nodes.emplace_back();
  nodes.emplace_back();
  buildNode(left, first, half);
  buildNode(left + 1, first + half, count - half);
}

// Returns raw crossings in tree order: unsorted, repeated where triangles meet, and including
// lines that lie in a triangle's plane. Callers sort, merge or reject them as they need.
std::vector<TriangleTree::Crossing> TriangleTree::crossings(const gp_Lin& line, double first, double last) const {
  using namespace discrete_face_queries_detail;
  std::vector<Crossing> found;
  // The negated comparison also turns away a NaN limit.
  if (nodes.empty() || !(first <= last) || !isFinite(line.Location().XYZ())) return found;
  const gp_XYZ origin = line.Location().XYZ();
  const gp_XYZ direction = line.Direction().XYZ();
  std::vector<std::size_t> stack{0};
  while (!stack.empty()) {
    const Node& node = nodes[stack.back()];
    stack.pop_back();
    // The range is widened a little so that rounding does not lose a box that the line meets right
    // at an end; the limits themselves are checked exactly for each triangle.
    if (!lineMeetsBox(origin, direction, first - SameCrossing, last + SameCrossing, node.low, node.high)) continue;
    if (node.count == 0) {
      stack.push_back(node.first);
      stack.push_back(node.first + 1);
      continue;
    }
    for (std::size_t i = node.first; i < node.first + node.count; ++i) {
      const Entry& entry = triangles[i];
      const gp_XYZ e1 = entry.corners[1] - entry.corners[0];
      const gp_XYZ e2 = entry.corners[2] - entry.corners[0];
      const gp_XYZ normal = e1.Crossed(e2);
      const double normalLength = normal.Modulus();
      // A triangle without area has no plane to cross.
      if (!(normalLength > 0.0)) continue;
      const gp_XYZ p = direction.Crossed(e2);
      // The size of det is the normal's length times the sine of the angle between line and plane,
      // as the direction has length 1. Comparing it with normalLength makes the parallel test
      // independent of the triangle's size.
      const double det = e1.Dot(p);
      const gp_XYZ s = origin - entry.corners[0];
      if (std::abs(det) <= ParallelSine * normalLength) {
        // The line runs parallel to the triangle: in its plane it grazes it (no crossing point).
        if (std::abs(s.Dot(normal)) / normalLength <= SameCrossing) {
          // Whether the line really touches the triangle is not checked and the parameter is not
          // worked out. The entry serves as a warning that makes classify turn to another ray;
          // lineHits and firstHit drop it.
          Crossing grazing;
          grazing.entry = i;
          grazing.clean = false;
          grazing.inPlane = true;
          found.push_back(grazing);
        }
        continue;
      }
      // u, v and w are the weights of corners 1, 2 and 0. For the triangle (0,0,0), (4,0,0),
      // (0,4,0) and a line from (1,1,5) along (0,0,-1), det = 16, u = v = 0.25, w = 0.5 and t = 80
      // / 16 = 5.
      const double u = s.Dot(p) / det;
      const gp_XYZ q = s.Crossed(e1);
      const double v = direction.Dot(q) / det;
      const double w = 1.0 - u - v;
      if (u < -InsideSlack || v < -InsideSlack || w < -InsideSlack) continue;
      const double t = e2.Dot(q) / det;
      if (t < first || t > last) continue;
      Crossing crossing;
      crossing.parameter = t;
      crossing.entry = i;
      // Stored in corner order, hence w first. Slightly negative weights allowed by the slack
      // become 0, so the sum can end up just above 1; hitOf scales it back.
      crossing.weights = {std::max(w, 0.0), std::max(u, 0.0), std::max(v, 0.0)};
      crossing.clean = u > SideMargin && v > SideMargin && w > SideMargin;
      found.push_back(crossing);
    }
  }
  return found;
}

// Turns a crossing into a hit. The point comes from the line's parameter, the uv from blending the
// triangle's corners. It needs a real parameter, so in-plane crossings must be filtered out first.
DiscreteFaceHit TriangleTree::hitOf(const gp_Lin& line, const Crossing& crossing) const {
  const Entry& entry = triangles[crossing.entry];
  const double sum = crossing.weights[0] + crossing.weights[1] + crossing.weights[2];
  const double scale = sum > 0.0 ? 1.0 / sum : 0.0;
  DiscreteFaceHit hit;
  hit.parameter = crossing.parameter;
  hit.point = gp_Pnt(line.Location().XYZ() + line.Direction().XYZ() * crossing.parameter);
  gp_XY uv(0.0, 0.0);
  for (std::size_t k = 0; k < 3; ++k) uv += entry.uv[k] * (crossing.weights[k] * scale);
  hit.uv = gp_Pnt2d(uv);
  hit.face = entry.face;
  return hit;
}

std::vector<DiscreteFaceHit> TriangleTree::lineHits(const gp_Lin& line, double first, double last) const {
  std::vector<Crossing> found = crossings(line, first, last);
  // Has to come before the sort, because these entries carry no meaningful parameter.
  std::erase_if(found, [](const Crossing& crossing) { return crossing.inPlane; });
  // Equal parameters are ordered by triangle position, so the order of the hits does not depend on
  // how the tree was walked.
  std::sort(found.begin(), found.end(), [](const Crossing& x, const Crossing& y) {
    return x.parameter < y.parameter || (x.parameter == y.parameter && x.entry < y.entry);
  });
  std::vector<DiscreteFaceHit> hits;
  for (const Crossing& crossing : found) {
    const DiscreteFaceHit hit = hitOf(line, crossing);
    // Crossings through a common side or corner of a face's triangles are one crossing.
    const bool repeated = std::any_of(hits.rbegin(), hits.rend(), [&hit](const DiscreteFaceHit& earlier) {
      return earlier.face == hit.face &&
             hit.parameter - earlier.parameter <= discrete_face_queries_detail::SameCrossing;
    });
    // The hits are in ascending order, so the difference tested above is never negative. Two
    // different faces crossed at the same place both stay in the result.
    if (!repeated) hits.push_back(hit);
  }
  return hits;
}

// Needs neither sorting nor merging: repeated crossings at a common side have nearly the same
// parameter, and the smallest one wins.
std::optional<DiscreteFaceHit> TriangleTree::firstHit(const gp_Lin& line, double first, double last) const {
  const Crossing* best = nullptr;
  const std::vector<Crossing> found = crossings(line, first, last);
  for (const Crossing& crossing : found)
    if (!crossing.inPlane && (best == nullptr || crossing.parameter < best->parameter)) best = &crossing;
  if (best == nullptr) return std::nullopt;
  return hitOf(line, *best);
}

std::optional<DiscreteFaceNearest> TriangleTree::nearestPoint(const gp_Pnt& point) const {
  using namespace discrete_face_queries_detail;
  if (nodes.empty() || !isFinite(point.XYZ())) return std::nullopt;
  const gp_XYZ p = point.XYZ();
  double bestSquared = Largest;
  std::size_t bestEntry = 0;
  Closest best{p, {1.0, 0.0, 0.0}};
  std::vector<std::size_t> stack{0};
  while (!stack.empty()) {
    const Node& node = nodes[stack.back()];
    stack.pop_back();
    // A box as far away as the best point found cannot improve on it, so equality is skipped too.
    if (squaredBoxDistance(p, node.low, node.high) >= bestSquared) continue;
    if (node.count == 0) {
      // The nearer child last, so that it is searched first.
      const Node& left = nodes[node.first];
      const Node& right = nodes[node.first + 1];
      const bool leftNearer =
          squaredBoxDistance(p, left.low, left.high) <= squaredBoxDistance(p, right.low, right.high);
      stack.push_back(leftNearer ? node.first + 1 : node.first);
      stack.push_back(leftNearer ? node.first : node.first + 1);
      continue;
    }
    for (std::size_t i = node.first; i < node.first + node.count; ++i) {
      const Entry& entry = triangles[i];
      const Closest closest = closestOnTriangle(p, entry.corners[0], entry.corners[1], entry.corners[2]);
      const double squared = (closest.point - p).SquareModulus();
      // On equal distances the triangle met first is kept, so a point nearest to a side common to
      // two faces reports just one of them.
      if (squared < bestSquared) {
        bestSquared = squared;
        bestEntry = i;
        best = closest;
      }
    }
  }
  const Entry& entry = triangles[bestEntry];
  DiscreteFaceNearest nearest;
  nearest.point = gp_Pnt(best.point);
  gp_XY uv(0.0, 0.0);
  for (std::size_t k = 0; k < 3; ++k) uv += entry.uv[k] * best.weights[k];
  nearest.uv = gp_Pnt2d(uv);
  nearest.distance = std::sqrt(bestSquared);
  nearest.face = entry.face;
  return nearest;
}

// Measures the distance to the triangles themselves; a point deep inside a closed solid is not
// contained in this sense.
bool TriangleTree::contains(const gp_Pnt& point, double tolerance) const {
  const std::optional<DiscreteFaceNearest> nearest = nearestPoint(point);
  return nearest.has_value() && nearest->distance <= tolerance;
}

// Counts the crossings of a ray from the point. The parity has a meaning only if the triangles
// close off a volume: from inside a box a ray crosses once and gives IN, from outside it crosses
// twice or not at all and gives OUT.
TopAbs_State TriangleTree::classify(const gp_Pnt& point, double tolerance) const {
  using namespace discrete_face_queries_detail;
  if (isEmpty() || !isFinite(point.XYZ())) return TopAbs_UNKNOWN;
  // Must come before the rays: for a point on the surface the crossing at parameter 0 may or may
  // not be counted, which would make the parity arbitrary.
  if (contains(point, tolerance)) return TopAbs_ON;
  for (const auto& d : RayDirections) {
    const gp_Lin ray(point, gp_Dir(d[0], d[1], d[2]));
    const std::vector<Crossing> found = crossings(ray, 0.0, Largest);
    // A ray through a common side would count two triangles for one passage, so a single unclean
    // crossing discards the ray and the next direction is tried. If all directions are spoiled,
    // the answer is UNKNOWN.
    if (std::any_of(found.begin(), found.end(), [](const Crossing& crossing) { return !crossing.clean; })) continue;
    return found.size() % 2 == 1 ? TopAbs_IN : TopAbs_OUT;
  }
  return TopAbs_UNKNOWN;
}

// ---- DiscreteFaceQuery ----

DiscreteFaceQuery::DiscreteFaceQuery(const TopoDS_Face& face)
    : source(face), triangles(std::vector<TopoDS_Face>{face}) {}

// ---- Face helpers ----

std::optional<DiscreteFaceNearest> nearestPointOnFaceTriangles(const TopoDS_Face& face, const gp_Pnt& point) {
  using namespace discrete_face_queries_detail;
  // Works on the face's own mesh without building a tree. Unlike TriangleTree with a deflection,
  // it never meshes a face that is not on a discrete surface; such a face without a triangulation
  // gives no result.
  if (face.IsNull() || !isFinite(point.XYZ())) return std::nullopt;
  TopLoc_Location location;
  Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
  if (mesh.IsNull() && isOnDiscreteSurface(face)) {
    attachDiscreteTriangulation(face);
    mesh = BRep_Tool::Triangulation(face, location);
  }
  if (mesh.IsNull() || mesh->NbTriangles() == 0) return std::nullopt;
  const gp_Trsf& placement = location.Transformation();
  const gp_XYZ p = point.XYZ();
  double bestSquared = Largest;
  int bestTriangle = 1;
  Closest best{p, {1.0, 0.0, 0.0}};
  for (int t = 1; t <= mesh->NbTriangles(); ++t) {
    int a = 0, b = 0, c = 0;
    mesh->Triangle(t).Get(a, b, c);
    const Closest closest =
        closestOnTriangle(p, mesh->Node(a).Transformed(placement).XYZ(), mesh->Node(b).Transformed(placement).XYZ(),
                          mesh->Node(c).Transformed(placement).XYZ());
    const double squared = (closest.point - p).SquareModulus();
    if (squared < bestSquared) {
      bestSquared = squared;
      bestTriangle = t;
      best = closest;
    }
  }
  DiscreteFaceNearest nearest;
  nearest.point = gp_Pnt(best.point);
  nearest.distance = std::sqrt(bestSquared);
  // The uv is worked out once, for the winning triangle, and left at its default if the mesh has
  // no uv nodes.
  if (mesh->HasUVNodes()) {
    int n[3] = {0, 0, 0};
    mesh->Triangle(bestTriangle).Get(n[0], n[1], n[2]);
    gp_XY uv(0.0, 0.0);
    for (std::size_t k = 0; k < 3; ++k) uv += mesh->UVNode(n[k]).XY() * best.weights[k];
    nearest.uv = gp_Pnt2d(uv);
  }
  return nearest;
}

TopAbs_State classifyPointOnDiscreteFace(const TopoDS_Face& face, const gp_Pnt& point, double tolerance) {
  const std::optional<DiscreteFaceNearest> nearest = nearestPointOnFaceTriangles(face, point);
  if (!nearest.has_value()) return TopAbs_UNKNOWN;
  if (nearest->distance > tolerance) return TopAbs_OUT;
  TopLoc_Location location;
  // The triangulation is present here, since the nearest-point call above returned a result only
  // after finding or attaching it.
  const Handle(Poly_Triangulation)& mesh = BRep_Tool::Triangulation(face, location);
  // Counts how many triangles use each side, keyed by the ordered node numbers. Triangles (1,2,3)
  // and (1,3,4) use side 1-3 twice and the other four sides once; a side used once is part of the
  // face's boundary. Sides are matched by node number, not by position.
  std::map<std::pair<int, int>, int> sideUse;
  for (int t = 1; t <= mesh->NbTriangles(); ++t) {
    int n[3] = {0, 0, 0};
    mesh->Triangle(t).Get(n[0], n[1], n[2]);
    for (std::size_t k = 0; k < 3; ++k) ++sideUse[std::minmax(n[k], n[(k + 1) % 3])];
  }
  const gp_Trsf& placement = location.Transformation();
  const double squaredTolerance = tolerance * tolerance;
  for (const auto& [side, uses] : sideUse) {
    if (uses != 1) continue;
    if (pointSegmentSquaredDistance(point, mesh->Node(side.first).Transformed(placement),
                                    mesh->Node(side.second).Transformed(placement)) <= squaredTolerance)
      return TopAbs_ON;
  }
  return TopAbs_IN;
}

TopAbs_State classifyPointInTriangulatedSolid(const TopoDS_Shape& solid, const gp_Pnt& point, double tolerance) {
  using namespace discrete_face_queries_detail;
  if (solid.IsNull()) return TopAbs_UNKNOWN;
  Bnd_Box box;
  // The last argument takes the box from the geometry and ignores any triangulation.
  BRepBndLib::Add(solid, box, Standard_False);
  if (box.IsVoid()) return TopAbs_UNKNOWN;
  // Scales with the box diagonal: a diagonal of 200 gives 0.2. The lower limit keeps a tiny solid
  // from asking for an extremely fine mesh.
  const double deflection = std::max(RelativeMeshDeflection * std::sqrt(box.SquareExtent()), tolerance::Linear3D);
  std::vector<TopoDS_Face> faces;
  for (TopExp_Explorer explorer(solid, TopAbs_FACE); explorer.More(); explorer.Next())
    faces.push_back(TopoDS::Face(explorer.Current()));
  return TriangleTree(faces, deflection).classify(point, tolerance);
}

std::vector<DiscreteFaceHit> lineHitsOnFaceTriangles(const TopoDS_Face& face, const gp_Lin& line, double first,
                                                     double last) {
  // The tree holds a single face, so each hit has face index 0.
  return TriangleTree::forSingleQuery({face}).lineHits(line, first, last);
}

TopoDS_Shape withoutDiscreteFaces(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return TopoDS_Shape();
  BRep_Builder builder;
  TopoDS_Compound rest;
  builder.MakeCompound(rest);
  bool empty = true;
  const auto add = [&](const TopoDS_Shape& part) {
    builder.Add(rest, part);
    empty = false;
  };
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next())
    if (!isOnDiscreteSurface(explorer.Current())) add(explorer.Current());
  // Only edges outside any face are added; otherwise the edges of the discrete faces just left out
  // would come back. The next loop does the same for vertices outside any edge.
  for (TopExp_Explorer explorer(shape, TopAbs_EDGE, TopAbs_FACE); explorer.More(); explorer.Next())
    add(explorer.Current());
  for (TopExp_Explorer explorer(shape, TopAbs_VERTEX, TopAbs_EDGE); explorer.More(); explorer.Next())
    add(explorer.Current());
  // Nothing left gives a null shape, not an empty compound, so callers can test with IsNull.
  return empty ? TopoDS_Shape() : TopoDS_Shape(rest);
}

bool hasDiscreteFaces(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return false;
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next())
    if (isOnDiscreteSurface(explorer.Current())) return true;
  return false;
}

// Each list keeps the order in which the explorer meets the faces.
DiscreteFaceSplit splitDiscreteFaces(const TopoDS_Shape& shape) {
  DiscreteFaceSplit split;
  if (shape.IsNull()) return split;
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
    const TopoDS_Face& face = TopoDS::Face(explorer.Current());
    (isOnDiscreteSurface(face) ? split.discrete : split.others).push_back(face);
  }
  return split;
}

TopoDS_Shape makeFaceCompound(const std::vector<TopoDS_Face>& faces) {
  // As in withoutDiscreteFaces, nothing to hold means a null shape.
  if (faces.empty()) return TopoDS_Shape();
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Face& face : faces) builder.Add(compound, face);
  return compound;
}

// Builds one planar face per triangle, for algorithms that need real geometry. Each face gets its
// own vertices and edges, so neighbouring triangles are not joined topologically.
TopoDS_Shape makeTriangleFaces(const TopoDS_Face& face) {
  if (face.IsNull() || !isOnDiscreteSurface(face)) return TopoDS_Shape();
  TopLoc_Location location;
  Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
  if (mesh.IsNull()) {
    attachDiscreteTriangulation(face);
    mesh = BRep_Tool::Triangulation(face, location);
    if (mesh.IsNull()) return TopoDS_Shape();
  }
  const gp_Trsf& placement = location.Transformation();
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (int t = 1; t <= mesh->NbTriangles(); ++t) {
    int a = 0, b = 0, c = 0;
    mesh->Triangle(t).Get(a, b, c);
    const gp_Pnt pa = mesh->Node(a).Transformed(placement);
    const gp_Pnt pb = mesh->Node(b).Transformed(placement);
    const gp_Pnt pc = mesh->Node(c).Transformed(placement);
    // The cross product's length is twice the triangle's area; slivers and collinear corners are
    // dropped because they define no usable plane. If each triangle is dropped, the returned
    // compound is empty but not null.
    if (gp_Vec(pa, pb).Crossed(gp_Vec(pa, pc)).Magnitude() <= tolerance::Linear3D * tolerance::Linear3D) continue;
    BRepBuilderAPI_MakePolygon polygon(pa, pb, pc, Standard_True);
    if (!polygon.IsDone()) continue;
    // The second argument accepts only a planar wire, which three corners provide.
    BRepBuilderAPI_MakeFace triangle(polygon.Wire(), Standard_True);
    if (triangle.IsDone()) builder.Add(compound, triangle.Face());
  }
  return compound;
}

}  // namespace qvx
