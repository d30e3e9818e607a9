#include "geombridge/DiscreteFuseAdapter.h"

#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/InternalShapesFactory.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/RunEdges.h"
#include "geombridge/TrimLoops.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_ShapeTolerance.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

namespace qvx {

namespace discrete_fuse_adapter {

constexpr const char* NoTriangulation = "A face on a discrete surface has no triangulation.";
constexpr const char* NotSimpleLoops = "The pieces of a face on a discrete surface do not form simple loops.";
// Boundary segment not on any of the original face's edges: a cut made by another argument.
constexpr int CutSource = -1;
// Linear deflection of the pieces' meshes relative to their edges: planar pieces with straight
// edges are meshed exactly whatever its value.
constexpr double PieceDeflection = 1.0;
// Margin on the gap between a poly-line edge and its curve on a curved surface.
constexpr double SurfaceGapMargin = 1.05;

using PointNodes = std::map<gp_Pnt, int, PointOrder>;
using Segment = std::pair<int, int>;

gp_Vec triangleNormal(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c) { return gp_Vec(a, b).Crossed(gp_Vec(a, c)); }

double signedArea(const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& c) {
  return ((b.X() - a.X()) * (c.Y() - a.Y()) - (b.Y() - a.Y()) * (c.X() - a.X())) / 2.0;
}

// The parameter point of p (a point of the triangle's plane) by its barycentric weights.
gp_Pnt2d barycentricUv(const gp_Pnt& p, const std::array<gp_Pnt, 3>& points, const std::array<gp_Pnt2d, 3>& uv) {
  const gp_Vec v0(points[0], points[1]), v1(points[0], points[2]), v2(points[0], p);
  const double d00 = v0.Dot(v0), d01 = v0.Dot(v1), d11 = v1.Dot(v1), d20 = v2.Dot(v0), d21 = v2.Dot(v1);
  const double denominator = d00 * d11 - d01 * d01;
  if (std::abs(denominator) <= 0.0) return uv[0];
  const double w1 = (d11 * d20 - d01 * d21) / denominator;
  const double w2 = (d00 * d21 - d01 * d20) / denominator;
  const double w0 = 1.0 - w1 - w2;
  return gp_Pnt2d(w0 * uv[0].XY() + w1 * uv[1].XY() + w2 * uv[2].XY());
}

// The shapes a sub-shape of an argument became in the fuse: its splits, or itself when kept.
ShapeArray imagesOf(BOPAlgo_Builder& builder, const TopoDS_Shape& shape) {
  ShapeArray images;
  for (const TopoDS_Shape& image : builder.Modified(shape)) images.push_back(image);
  if (images.empty() && !builder.IsDeleted(shape)) images.push_back(shape);
  return images;
}

// The points of a poly-line edge in world coordinates; empty for any other edge.
std::vector<gp_Pnt> polylinePointsOf(const TopoDS_Edge& edge) {
  TopLoc_Location location;
  double first = 0.0, last = 0.0;
  const Handle(Geom_QVX_PolyLine) curve =
      Handle(Geom_QVX_PolyLine)::DownCast(BRep_Tool::Curve(edge, location, first, last));
  std::vector<gp_Pnt> points;
  if (!curve.IsNull())
    for (const gp_Pnt& point : curve->Points()) points.push_back(point.Transformed(location.Transformation()));
  return points;
}

double distanceToPolyline(const gp_Pnt& p, const std::vector<gp_Pnt>& polyline) {
  double best = RealLast();
  for (std::size_t k = 0; k + 1 < polyline.size(); ++k) {
    const gp_Vec segment(polyline[k], polyline[k + 1]);
    const double length2 = segment.SquareMagnitude();
    double t = length2 > 0.0 ? gp_Vec(polyline[k], p).Dot(segment) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, p.Distance(polyline[k].Translated(t * segment)));
  }
  if (polyline.size() == 1) best = p.Distance(polyline.front());
  return best;
}

// Whether the planar piece, as oriented, faces the way of the surface over its source triangle.
bool facesAlongSurface(const TopoDS_Face& piece, const std::array<gp_Pnt, 3>& triangle) {
  BRepAdaptor_Surface plane(piece, Standard_False);
  gp_Vec pieceNormal(plane.Plane().Axis().Direction());
  if (!plane.Plane().Direct()) pieceNormal.Reverse();
  if (piece.Orientation() == TopAbs_REVERSED) pieceNormal.Reverse();
  return pieceNormal.Dot(triangleNormal(triangle[0], triangle[1], triangle[2])) >= 0.0;
}

// One piece of the fuse standing for (part of) one source triangle.
struct Fragment {
  TopoDS_Face face;
  std::size_t triangle = 0;
  std::size_t owner = 0;
};

// The union-find over fragments.
struct Groups {
  std::vector<std::size_t> parent;
  explicit Groups(std::size_t count) : parent(count) { std::iota(parent.begin(), parent.end(), 0); }
  std::size_t find(std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }
  void join(std::size_t a, std::size_t b) { parent[find(a)] = find(b); }
};

// Where a boundary segment of a group comes from: the fuse edge (its index among the pieces'
// edges) and whether the segment runs the way of the edge.
struct SegmentSource {
  int edge = 0;
  bool alongEdge = true;
};

// A group of fragments as nodes (world points and parameter points), triangles and boundary
// segments between nodes.
struct GroupMesh {
  std::vector<std::size_t> fragments;
  std::vector<gp_Pnt> points;
  std::vector<gp_Pnt2d> uv;
  std::vector<std::array<int, 3>> triangles;
  std::vector<Segment> boundary;          // directed, counter-clockwise round the surface's normal
  std::vector<SegmentSource> sources;     // parallel to boundary
  std::map<int, TopoDS_Vertex> vertices;  // nodes at vertices of the fuse
  std::vector<std::vector<int>> loops;    // the boundary's loops, the outer one last
  std::set<Segment> cuts;                 // cuts inside the group that are kept, the lesser node first
  std::set<int> cutEdges;                 // the fuse edges along them
  PointNodes nodes;

  int nodeOf(const gp_Pnt& point, const gp_Pnt2d& parameter) {
    const auto [found, inserted] = nodes.try_emplace(point, static_cast<int>(points.size()));
    if (inserted) {
      points.push_back(point);
      uv.push_back(parameter);
    }
    return found->second;
  }
};

using PointPair = std::pair<gp_Pnt, gp_Pnt>;

struct PointPairOrder {
  bool operator()(const PointPair& a, const PointPair& b) const {
    const PointOrder order;
    if (order(a.first, b.first)) return true;
    if (order(b.first, a.first)) return false;
    return order(a.second, b.second);
  }
};

// Vertices by point and straight edges by their end points (the lesser point first), so that the
// triangle faces of neighbouring faces of one argument share their edges along a common border.
struct TriangleEdges {
  std::map<gp_Pnt, TopoDS_Vertex, PointOrder> vertices;
  std::map<PointPair, TopoDS_Edge, PointPairOrder> edges;

  TopoDS_Vertex vertexAt(const gp_Pnt& point) {
    auto found = vertices.find(point);
    if (found == vertices.end()) found = vertices.emplace(point, BRepBuilderAPI_MakeVertex(point).Vertex()).first;
    return found->second;
  }
  // The edge from a to b, between the vertices at a and b (a new edge when the one known there
  // ends at other vertices).
  TopoDS_Edge edgeOf(const gp_Pnt& a, const gp_Pnt& b) {
    const bool ordered = PointOrder()(a, b);
    const PointPair key = ordered ? PointPair(a, b) : PointPair(b, a);
    const TopoDS_Vertex first = vertexAt(key.first), last = vertexAt(key.second);
    auto found = edges.find(key);
    if (found != edges.end()) {
      TopoDS_Vertex knownFirst, knownLast;
      TopExp::Vertices(found->second, knownFirst, knownLast);
      if (!knownFirst.IsSame(first) || !knownLast.IsSame(last)) {
        found->second = BRepBuilderAPI_MakeEdge(first, last).Edge();
      }
    } else {
      found = edges.emplace(key, BRepBuilderAPI_MakeEdge(first, last).Edge()).first;
    }
    return ordered ? found->second : TopoDS::Edge(found->second.Reversed());
  }
};

// The loops of the directed segments. Where a loop touches itself, it is split into simple
// loops there. A node where as many segments leave as arrive is required of every node.
std::vector<std::vector<int>> chainLoops(const std::vector<Segment>& segments) {
  std::map<int, std::vector<int>> outgoing;
  std::map<int, int> balance;
  for (const auto& [a, b] : segments) {
    outgoing[a].push_back(b);
    outgoing[b];
    ++balance[a];
    --balance[b];
  }
  for (const auto& [node, count] : balance)
    if (count != 0) throw std::logic_error(NotSimpleLoops);
  std::vector<std::vector<int>> loops;
  for (auto& [start, targets] : outgoing) {
    while (!targets.empty()) {
      std::vector<int> path{start};
      std::map<int, std::size_t> position{{start, 0}};
      while (!(path.size() == 1 && outgoing.at(start).empty())) {
        std::vector<int>& next = outgoing.at(path.back());
        if (next.empty()) throw std::logic_error(NotSimpleLoops);
        const int node = next.back();
        next.pop_back();
        const auto found = position.find(node);
        if (found == position.end()) {
          position.emplace(node, path.size());
          path.push_back(node);
          continue;
        }
        const std::size_t at = found->second;
        loops.emplace_back(path.begin() + static_cast<std::ptrdiff_t>(at), path.end());
        for (std::size_t k = at + 1; k < path.size(); ++k) position.erase(path[k]);
        path.resize(at + 1);
      }
    }
  }
  return loops;
}

}  // namespace discrete_fuse_adapter

namespace discrete_fuse_adapter {

// An edge or wire whose edges are poly-lines, as a compound of straight edges through the
// poly-lines' points: the fuse intersects straight edges with the triangles exactly. Any other
// shape as it is.
TopoDS_Shape straightenPolylines(const TopoDS_Shape& shape) {
  if (shape.IsNull() || (shape.ShapeType() != TopAbs_EDGE && shape.ShapeType() != TopAbs_WIRE)) return shape;
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  bool changed = false;
  TriangleEdges shared;
  for (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More(); edges.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
    const std::vector<gp_Pnt> points = polylinePointsOf(edge);
    if (points.empty()) {
      builder.Add(compound, edge);
      continue;
    }
    changed = true;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
      if (points[k].Distance(points[k + 1]) > Precision::Confusion())
        builder.Add(compound, shared.edgeOf(points[k], points[k + 1]));
  }
  return changed ? TopoDS_Shape(compound) : shape;
}

// Whether any edge of the shape is a poly-line.
bool hasPolylineEdges(const TopoDS_Shape& shape) {
  for (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More(); edges.Next())
    if (!polylinePointsOf(TopoDS::Edge(edges.Current())).empty()) return true;
  return false;
}

// A face not on a discrete surface whose edges include poly-lines (a face that took a rebuilt
// face's edge in an earlier fuse), with every poly-line edge replaced by the straight edges
// between its points, shared with the triangle faces along it. Any other face as it is.
TopoDS_Shape straightenFace(const TopoDS_Face& face, TriangleEdges& shared) {
  if (!hasPolylineEdges(face)) return face;
  BRep_Builder builder;
  TopLoc_Location location;
  const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
  TopoDS_Face result;
  builder.MakeFace(result, surface, location, BRep_Tool::Tolerance(face));
  std::vector<TopoDS_Edge> straight;
  for (TopoDS_Iterator wires(face.Oriented(TopAbs_FORWARD)); wires.More(); wires.Next()) {
    if (wires.Value().ShapeType() != TopAbs_WIRE) {
      builder.Add(result, wires.Value());
      continue;
    }
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (TopoDS_Iterator edges(wires.Value()); edges.More(); edges.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(edges.Value());
      const std::vector<gp_Pnt> points = polylinePointsOf(edge);
      if (points.empty()) {
        builder.Add(wire, edge);
        continue;
      }
      for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        if (points[k].Distance(points[k + 1]) <= Precision::Confusion()) continue;
        const TopoDS_Edge segment = shared.edgeOf(points[k], points[k + 1]);
        straight.push_back(segment);
        // The segment runs the way of the poly-line; it takes the poly-line's use in the wire.
        TopoDS_Shape used = segment;
        if (edge.Orientation() == TopAbs_REVERSED) {
          used.Reverse();
        } else if (edge.Orientation() != TopAbs_FORWARD) {
          used.Orientation(edge.Orientation());
        }
        builder.Add(wire, used);
      }
    }
    wire.Closed(wires.Value().Closed());
    builder.Add(result, wire);
  }
  // Curves on a plane come from the plane itself; on any other surface they are made.
  if (Handle(Geom_Plane)::DownCast(surface).IsNull())
    for (const TopoDS_Edge& segment : straight) ShapeFix_Edge().FixAddPCurve(segment, result, Standard_False);
  return result.Oriented(face.Orientation());
}

// The border of triangle faces: the segments of the edges of one triangle face only, the lesser
// point first, and their end points.
struct TriangleBorder {
  std::set<PointPair, PointPairOrder> segments;
  std::vector<gp_Pnt> nodes;

  explicit TriangleBorder(const std::vector<TopoDS_Face>& triangleFaces) {
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    for (const TopoDS_Face& triangle : triangleFaces)
      TopExp::MapShapesAndUniqueAncestors(triangle, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    std::set<gp_Pnt, PointOrder> points;
    for (int e = 1; e <= edgeFaces.Extent(); ++e) {
      if (edgeFaces(e).Extent() != 1) continue;
      TopoDS_Vertex first, last;
      TopExp::Vertices(TopoDS::Edge(edgeFaces.FindKey(e)), first, last);
      const gp_Pnt a = BRep_Tool::Pnt(first), b = BRep_Tool::Pnt(last);
      segments.insert(PointOrder()(a, b) ? PointPair(a, b) : PointPair(b, a));
      points.insert(a);
      points.insert(b);
    }
    nodes.assign(points.begin(), points.end());
  }
};

// The shape with every straight edge along the border of the triangle faces split at the triangle
// nodes on it: the pieces are the triangles' own edges, so that the shape and the triangles stay
// connected through the fuse, which does not intersect the sub-shapes of one argument with each
// other. Any other shape as it is.
TopoDS_Shape splitAlongTriangles(const TopoDS_Shape& shape, const TriangleBorder& triangles, TriangleEdges& shared) {
  const std::set<PointPair, PointPairOrder>& border = triangles.segments;
  const std::vector<gp_Pnt>& nodes = triangles.nodes;
  if (border.empty()) return shape;

  Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
  std::vector<TopoDS_Edge> added;
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  for (int e = 1; e <= edges.Extent(); ++e) {
    const TopoDS_Edge edge = TopoDS::Edge(edges(e).Oriented(TopAbs_FORWARD));
    if (BRep_Tool::Degenerated(edge) || BRepAdaptor_Curve(edge).GetType() != GeomAbs_Line) continue;
    TopoDS_Vertex start, end;
    TopExp::Vertices(edge, start, end);
    if (start.IsNull() || end.IsNull()) continue;
    const gp_Pnt from = BRep_Tool::Pnt(start), to = BRep_Tool::Pnt(end);
    const gp_Vec along(from, to);
    const double length = along.Magnitude();
    const double tolerance = std::max(Precision::Confusion(), BRep_Tool::Tolerance(edge));
    if (length <= tolerance) continue;
    // The nodes on the edge by their distance from its start.
    std::map<double, gp_Pnt> inner;
    for (const gp_Pnt& node : nodes) {
      const double at = gp_Vec(from, node).Dot(along) / length;
      if (at <= tolerance || at >= length - tolerance) continue;
      if (from.Translated(along * (at / length)).Distance(node) <= tolerance) inner.emplace(at, node);
    }
    std::vector<gp_Pnt> chain{from};
    for (const auto& [at, node] : inner) chain.push_back(node);
    chain.push_back(to);
    bool alongBorder = false;
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
      const bool ordered = PointOrder()(chain[k], chain[k + 1]);
      alongBorder = alongBorder ||
                    border.count(ordered ? PointPair(chain[k], chain[k + 1]) : PointPair(chain[k + 1], chain[k])) > 0;
    }
    if (!alongBorder) continue;
    BRep_Builder builder;
    TopoDS_Compound pieces;
    builder.MakeCompound(pieces);
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
      TopoDS_Edge piece = shared.edgeOf(chain[k], chain[k + 1]);
      // The edge's own vertices stay its ends, so that it stays connected to its neighbours.
      TopoDS_Vertex pieceStart, pieceEnd;
      TopExp::Vertices(piece, pieceStart, pieceEnd, Standard_True);
      if ((k == 0 && !pieceStart.IsSame(start)) || (k + 2 == chain.size() && !pieceEnd.IsSame(end)))
        piece = BRepBuilderAPI_MakeEdge(k == 0 ? start : pieceStart, k + 2 == chain.size() ? end : pieceEnd).Edge();
      added.push_back(piece);
      builder.Add(pieces, piece);
    }
    reshape->Replace(edge, pieces);
  }
  if (added.empty()) return shape;
  const TopoDS_Shape result = reshape->Apply(shape);
  // Curves on a plane come from the plane itself; on any other surface they are made.
  TopTools_MapOfShape addedEdges;
  for (const TopoDS_Edge& piece : added) addedEdges.Add(piece);
  for (TopExp_Explorer faces(result, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    if (!Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face)).IsNull()) continue;
    for (TopExp_Explorer faceEdges(face, TopAbs_EDGE); faceEdges.More(); faceEdges.Next())
      if (addedEdges.Contains(faceEdges.Current()))
        ShapeFix_Edge().FixAddPCurve(TopoDS::Edge(faceEdges.Current()), face, Standard_False);
  }
  return result;
}

}  // namespace discrete_fuse_adapter

TopoDS_Shape DiscreteFuseAdapter::replaceFace(const TopoDS_Face& face, discrete_fuse_adapter::TriangleEdges& shared,
                                              bool nested) {
  using namespace discrete_fuse_adapter;
  TopLoc_Location location;
  Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
  if (triangulation.IsNull() || !triangulation->HasUVNodes()) {
    attachDiscreteTriangulation(face);
    triangulation = BRep_Tool::Triangulation(face, location);
  }
  if (triangulation.IsNull() || !triangulation->HasUVNodes()) throw std::logic_error(NoTriangulation);

  SourceFace source;
  source.face = face;
  source.nested = nested;
  const std::size_t faceIndex = faces.size();
  std::vector<gp_Pnt> nodes(static_cast<std::size_t>(triangulation->NbNodes()) + 1);
  for (int node = 1; node <= triangulation->NbNodes(); ++node)
    nodes[static_cast<std::size_t>(node)] = triangulation->Node(node).Transformed(location.Transformation());

  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  const double minimumArea = Precision::Confusion() * Precision::Confusion();
  for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
    int n[3];
    triangulation->Triangle(t).Get(n[0], n[1], n[2]);
    if (signedArea(triangulation->UVNode(n[0]), triangulation->UVNode(n[1]), triangulation->UVNode(n[2])) < 0)
      std::swap(n[1], n[2]);
    SourceTriangle triangle;
    triangle.face = faceIndex;
    for (int k = 0; k < 3; ++k) {
      triangle.points[static_cast<std::size_t>(k)] = nodes[static_cast<std::size_t>(n[k])];
      triangle.uv[static_cast<std::size_t>(k)] = triangulation->UVNode(n[k]);
    }
    const gp_Vec normal = triangleNormal(triangle.points[0], triangle.points[1], triangle.points[2]);
    if (normal.Magnitude() / 2.0 <= minimumArea) continue;
    const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(shared.edgeOf(triangle.points[0], triangle.points[1]),
                                                     shared.edgeOf(triangle.points[1], triangle.points[2]),
                                                     shared.edgeOf(triangle.points[2], triangle.points[0]));
    TopoDS_Face planar = BRepBuilderAPI_MakeFace(gp_Pln(triangle.points[0], gp_Dir(normal)), wire, Standard_True);
    if (face.Orientation() == TopAbs_REVERSED) planar.Reverse();
    builder.Add(shell, planar);
    source.triangles.push_back(sourceTriangles.size());
    source.triangleFaces.push_back(planar);
    sourceTriangles.push_back(triangle);
  }
  shell.Closed(Standard_False);
  // The triangles stand for the face in the fuse: they take its tolerance (raised by a caller that
  // retries the fuse with larger tolerances).
  const double tolerance = BRep_Tool::Tolerance(face);
  if (tolerance > Precision::Confusion()) ShapeFix_ShapeTolerance().LimitTolerance(shell, tolerance, 0.0, TopAbs_SHAPE);
  faces.push_back(std::move(source));
  return shell;
}

TopoDS_Shape DiscreteFuseAdapter::replaceInShell(const TopoDS_Shape& shell,
                                                 discrete_fuse_adapter::TriangleEdges& shared) {
  BRep_Builder builder;
  TopoDS_Shell result;
  builder.MakeShell(result);
  for (TopoDS_Iterator child(shell); child.More(); child.Next()) {
    const TopoDS_Shape& face = child.Value();
    if (!isOnDiscreteSurface(face)) {
      otherArguments.push_back(discrete_fuse_adapter::straightenFace(TopoDS::Face(face), shared));
      builder.Add(result, otherArguments.back());
      continue;
    }
    replaceFace(TopoDS::Face(face), shared, true);
    for (const TopoDS_Face& triangle : faces.back().triangleFaces) builder.Add(result, triangle);
  }
  result.Closed(BRep_Tool::IsClosed(shell));
  return result;
}

TopoDS_Shape DiscreteFuseAdapter::replaceNested(const TopoDS_Shape& shape,
                                                discrete_fuse_adapter::TriangleEdges* outer) {
  if (shape.IsNull() || (shape.ShapeType() != TopAbs_SHELL && shape.ShapeType() != TopAbs_SOLID)) return shape;
  bool discrete = false;
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); !discrete && explorer.More(); explorer.Next())
    discrete = isOnDiscreteSurface(explorer.Current());
  if (!discrete && !discrete_fuse_adapter::hasPolylineEdges(shape)) return shape;
  // The new edges end at the shape's own vertices, so that they stay connected to its other edges.
  // Within a compound, a vertex of the shape's discrete faces alone gives way to one of the
  // compound's other children at its point.
  discrete_fuse_adapter::TriangleEdges own;
  discrete_fuse_adapter::TriangleEdges& shared = outer != nullptr ? *outer : own;
  TopTools_IndexedMapOfShape kept;
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next())
    if (!isOnDiscreteSurface(explorer.Current())) TopExp::MapShapes(explorer.Current(), TopAbs_VERTEX, kept);
  for (TopExp_Explorer vertices(shape, TopAbs_VERTEX); vertices.More(); vertices.Next()) {
    const TopoDS_Vertex vertex = TopoDS::Vertex(vertices.Current().Oriented(TopAbs_FORWARD));
    if (kept.Contains(vertex)) {
      shared.vertices.insert_or_assign(BRep_Tool::Pnt(vertex), vertex);
    } else {
      shared.vertices.try_emplace(BRep_Tool::Pnt(vertex), vertex);
    }
  }
  if (shape.ShapeType() == TopAbs_SHELL) return replaceInShell(shape, shared);
  BRep_Builder builder;
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  for (TopoDS_Iterator child(shape); child.More(); child.Next())
    builder.Add(solid,
                child.Value().ShapeType() == TopAbs_SHELL ? replaceInShell(child.Value(), shared) : child.Value());
  return solid;
}

void DiscreteFuseAdapter::reset() {
  sourceTriangles.clear();
  originalArguments.clear();
  preparedArguments.clear();
  reshape.Nullify();
  faces.clear();
  otherArguments.clear();
}

ShapeArray DiscreteFuseAdapter::prepareArguments(const ShapeArray& arguments) {
  using discrete_fuse_adapter::straightenPolylines;
  reset();
  ShapeArray prepared;
  originalArguments = arguments;
  // One argument or compound child as it enters the fuse.
  const auto prepare = [this](const TopoDS_Shape& shape) {
    if (isOnDiscreteSurface(shape)) {
      discrete_fuse_adapter::TriangleEdges shared;
      return replaceFace(TopoDS::Face(shape), shared, false);
    }
    const TopoDS_Shape nested = replaceNested(shape);
    if (!nested.IsSame(shape)) return nested;
    otherArguments.push_back(straightenPolylines(shape));
    return otherArguments.back();
  };
  for (const TopoDS_Shape& argument : arguments) {
    if (argument.IsNull() || argument.ShapeType() != TopAbs_COMPOUND) {
      prepared.push_back(prepare(argument));
      continue;
    }
    // The faces on discrete surfaces first (alone or in shells and solids), their triangles sharing
    // the vertices of the children without such faces; those children then take the triangles'
    // edges along their common borders.
    discrete_fuse_adapter::TriangleEdges shared;
    for (TopoDS_Iterator child(argument); child.More(); child.Next()) {
      bool discrete = false;
      for (TopExp_Explorer explorer(child.Value(), TopAbs_FACE); !discrete && explorer.More(); explorer.Next())
        discrete = isOnDiscreteSurface(explorer.Current());
      if (discrete) continue;
      for (TopExp_Explorer vertices(child.Value(), TopAbs_VERTEX); vertices.More(); vertices.Next()) {
        const TopoDS_Vertex vertex = TopoDS::Vertex(vertices.Current().Oriented(TopAbs_FORWARD));
        shared.vertices.try_emplace(BRep_Tool::Pnt(vertex), vertex);
      }
    }
    ShapeArray children;
    std::vector<bool> replaced;
    const std::size_t firstFace = faces.size();
    for (TopoDS_Iterator child(argument); child.More(); child.Next()) {
      bool discrete = false;
      for (TopExp_Explorer explorer(child.Value(), TopAbs_FACE); !discrete && explorer.More(); explorer.Next())
        discrete = isOnDiscreteSurface(explorer.Current());
      TopoDS_Shape nested = child.Value();
      if (isOnDiscreteSurface(child.Value())) {
        nested = replaceFace(TopoDS::Face(child.Value()), shared, false);
      } else if (discrete) {
        nested = replaceNested(child.Value(), &shared);
      }
      children.push_back(nested);
      replaced.push_back(!nested.IsSame(child.Value()));
    }
    std::vector<TopoDS_Face> triangleFaces;
    for (std::size_t f = firstFace; f < faces.size(); ++f)
      triangleFaces.insert(triangleFaces.end(), faces[f].triangleFaces.begin(), faces[f].triangleFaces.end());
    const discrete_fuse_adapter::TriangleBorder border(triangleFaces);
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (std::size_t k = 0; k < children.size(); ++k)
      builder.Add(compound, replaced[k]
                                ? children[k]
                                : prepare(discrete_fuse_adapter::splitAlongTriangles(children[k], border, shared)));
    prepared.push_back(compound);
  }
  // Kept cuts of an earlier fuse are internal edges of the faces: they enter as cuts again, after
  // the caller's arguments, so that the rebuilt faces keep them.
  if (keepDanglingCuts)
    for (const SourceFace& source : faces)
      for (TopExp_Explorer edges(source.face, TopAbs_EDGE); edges.More(); edges.Next())
        if (edges.Current().Orientation() == TopAbs_INTERNAL) {
          otherArguments.push_back(straightenPolylines(edges.Current()));
          prepared.push_back(otherArguments.back());
        }
  preparedArguments = prepared;
  return prepared;
}

namespace discrete_fuse_adapter {

// Which of the face's original boundary poly-lines the segment runs along; CutSource for none.
int outlineSource(const std::vector<std::vector<gp_Pnt>>& outline, double tolerance, const gp_Pnt& a, const gp_Pnt& b) {
  for (std::size_t k = 0; k < outline.size(); ++k)
    if (distanceToPolyline(a, outline[k]) <= tolerance && distanceToPolyline(b, outline[k]) <= tolerance &&
        distanceToPolyline(a.Translated(gp_Vec(a, b) / 2.0), outline[k]) <= tolerance)
      return static_cast<int>(k);
  return CutSource;
}

// The grouped factory of the restore: a run ending at a vertex of the fuse ends at that very
// vertex, so that the faces around it keep meeting there.
class FuseVertexFactory : public InternalShapesFactory_GroupedSurfaces {
public:
  FuseVertexFactory() = default;
  ~FuseVertexFactory() override = default;

  TopoDS_Vertex getVertex(const gp_Pnt& point) override {
    const auto found = fuseVertices.find(point);
    return found != fuseVertices.end() ? found->second : InternalShapesFactory_GroupedSurfaces::getVertex(point);
  }
  // The fuse's vertex at the point (in the coordinates the runs are built in).
  std::map<gp_Pnt, TopoDS_Vertex, PointOrder> fuseVertices;
};

// One factory per placement of the discrete surfaces: runs are built in the surface's own
// coordinates.
struct PlacedFactories {
  std::vector<std::pair<TopLoc_Location, std::unique_ptr<FuseVertexFactory>>> factories;

  FuseVertexFactory& at(const TopLoc_Location& location) {
    for (auto& [placed, factory] : factories)
      if (placed.IsEqual(location)) return *factory;
    factories.emplace_back(location, std::make_unique<FuseVertexFactory>());
    return *factories.back().second;
  }
};

// The poly-line edge that takes the place of a fuse edge along a run, and whether the fuse edge
// runs the way of the poly-line.
struct RunLink {
  TopoDS_Edge run;  // as placed in the result, forward
  bool alongRun = true;
};

// The fuse edges along the runs of the rebuilt faces.
struct RunLinks {
  NCollection_DataMap<TopoDS_Shape, RunLink, TopTools_ShapeMapHasher> links;
  // Per poly-line edge the number of fuse edges it stands for.
  NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> chainSizes;
  // Fuse edges claimed by two poly-line edges: faces holding them keep their own edges.
  TopTools_MapOfShape conflicting;

  void link(const TopoDS_Shape& fuseEdge, const TopoDS_Edge& run, bool alongRun) {
    if (const RunLink* known = links.Seek(fuseEdge)) {
      if (!known->run.IsSame(run)) conflicting.Add(fuseEdge);
      return;
    }
    links.Bind(fuseEdge, {run, alongRun});
    if (int* size = chainSizes.ChangeSeek(run)) {
      ++*size;
    } else {
      chainSizes.Bind(run, 1);
    }
  }
};

// Gives the poly-line edge a curve on the face's surface through its points' projections,
// parameterised like its own curve. On a plane the curve is exact; on any other surface the
// edge's tolerance grows to the largest gap between the two at the points and the segments'
// middles. False when the edge is no poly-line.
bool addCurveOnFace(const TopoDS_Edge& run, const TopoDS_Face& face) {
  TopLoc_Location curveLocation;
  double first = 0.0, last = 0.0;
  const Handle(Geom_QVX_PolyLine) curve =
      Handle(Geom_QVX_PolyLine)::DownCast(BRep_Tool::Curve(run, curveLocation, first, last));
  if (curve.IsNull()) return false;
  TopLoc_Location surfaceLocation;
  const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, surfaceLocation);
  const Handle(Geom_Surface) placed = BRep_Tool::Surface(face);
  ShapeAnalysis_Surface analysis(placed);
  const NCollection_Array1<gp_Pnt>& points = curve->Points();
  NCollection_Array1<gp_Pnt2d> uv(points.Lower(), points.Upper());
  std::vector<gp_Pnt> world;
  double gap = 0.0;
  for (int k = points.Lower(); k <= points.Upper(); ++k) {
    world.push_back(points(k).Transformed(curveLocation.Transformation()));
    uv(k) = k == points.Lower() ? analysis.ValueOfUV(world.back(), Precision::Confusion())
                                : analysis.NextValueOfUV(uv(k - 1), world.back(), Precision::Confusion());
    gap = std::max(gap, analysis.Gap());
  }
  // On a periodic surface the curve is moved by whole periods into the face's parameter range.
  double uMin = 0.0, uMax = 0.0, vMin = 0.0, vMax = 0.0;
  BRepTools::UVBounds(face, uMin, uMax, vMin, vMax);
  gp_XY centre(0.0, 0.0);
  for (int k = uv.Lower(); k <= uv.Upper(); ++k) centre += uv(k).XY() / uv.Length();
  gp_Vec2d shift(0.0, 0.0);
  if (placed->IsUPeriodic())
    shift.SetX(std::round(((uMin + uMax) / 2.0 - centre.X()) / placed->UPeriod()) * placed->UPeriod());
  if (placed->IsVPeriodic())
    shift.SetY(std::round(((vMin + vMax) / 2.0 - centre.Y()) / placed->VPeriod()) * placed->VPeriod());
  for (int k = uv.Lower(); k <= uv.Upper(); ++k) uv(k).Translate(shift);
  for (int k = uv.Lower(); k < uv.Upper(); ++k) {
    const gp_Pnt2d middle((uv(k).XY() + uv(k + 1).XY()) / 2.0);
    const gp_Pnt expected((world[static_cast<std::size_t>(k - uv.Lower())].XYZ() +
                           world[static_cast<std::size_t>(k + 1 - uv.Lower())].XYZ()) /
                          2.0);
    gap = std::max(gap, placed->Value(middle.X(), middle.Y()).Distance(expected));
  }
  const double tolerance = std::max(BRep_Tool::Tolerance(run), SurfaceGapMargin * gap);
  BRep_Builder builder;
  // The curve on the surface is a B-spline of degree 1 with its knots at the edge's parameters:
  // the same piecewise linear curve, in a form every algorithm of the kernel takes.
  const NCollection_Array1<double>& parameters = curve->Parameters();
  TColStd_Array1OfReal knots(1, parameters.Length());
  TColStd_Array1OfInteger multiplicities(1, parameters.Length());
  TColgp_Array1OfPnt2d poles(1, uv.Length());
  for (int k = 0; k < parameters.Length(); ++k) {
    knots(k + 1) = parameters(parameters.Lower() + k);
    multiplicities(k + 1) = k == 0 || k + 1 == parameters.Length() ? 2 : 1;
    poles(k + 1) = uv(uv.Lower() + k);
  }
  builder.UpdateEdge(run, new Geom2d_BSplineCurve(poles, knots, multiplicities, 1), surface, surfaceLocation,
                     tolerance);
  TopoDS_Vertex start, end;
  TopExp::Vertices(run, start, end);
  for (const TopoDS_Vertex& vertex : {start, end})
    if (!vertex.IsNull() && BRep_Tool::Tolerance(vertex) < tolerance) builder.UpdateVertex(vertex, tolerance);
  return true;
}

// The face (forward, as placed in the fused shape) with every chain of fuse edges along a run
// replaced by the run's poly-line edge. Nothing when the face has no such edge, holds an edge two
// runs claim, holds only part of a chain or needs a run in both directions.
std::optional<TopoDS_Face> takeRunEdges(const TopoDS_Face& face, const RunLinks& runs) {
  bool touches = false;
  for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
    if (runs.conflicting.Contains(edges.Current())) return std::nullopt;
    touches = touches || runs.links.IsBound(edges.Current());
  }
  if (!touches) return std::nullopt;

  struct Use {
    TopoDS_Edge run;
    TopAbs_Orientation orientation;
    int count;
  };
  BRep_Builder builder;
  TopLoc_Location location;
  const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
  TopoDS_Face result;
  builder.MakeFace(result, surface, location, BRep_Tool::Tolerance(face));
  std::vector<Use> faceUses;
  for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
    const TopoDS_Shape& wire = wires.Value();
    if (wire.ShapeType() != TopAbs_WIRE) {
      builder.Add(result, wire);
      continue;
    }
    TopoDS_Wire rebuilt;
    builder.MakeWire(rebuilt);
    std::vector<Use> uses;
    for (TopoDS_Iterator edges(wire); edges.More(); edges.Next()) {
      const TopoDS_Shape& edge = edges.Value();
      const RunLink* link = runs.links.Seek(edge);
      if (link == nullptr) {
        builder.Add(rebuilt, edge);
        continue;
      }
      TopAbs_Orientation orientation = edge.Orientation();
      if (!link->alongRun && (orientation == TopAbs_FORWARD || orientation == TopAbs_REVERSED))
        orientation = TopAbs::Reverse(orientation);
      const auto used = std::find_if(uses.begin(), uses.end(), [&](const Use& use) {
        return use.run.IsSame(link->run) && use.orientation == orientation;
      });
      if (used != uses.end()) {
        ++used->count;
        continue;
      }
      uses.push_back({link->run, orientation, 1});
      builder.Add(rebuilt, link->run.Oriented(orientation));
    }
    for (const Use& use : uses) {
      if (use.count != runs.chainSizes.Find(use.run)) return std::nullopt;
      faceUses.push_back(use);
    }
    rebuilt.Closed(wire.Closed());
    builder.Add(result, rebuilt);
  }
  // A run met both ways in one face would need two curves on its surface.
  for (const Use& a : faceUses)
    for (const Use& b : faceUses)
      if (a.run.IsSame(b.run) && a.orientation != b.orientation) return std::nullopt;
  for (const Use& use : faceUses)
    if (!addCurveOnFace(use.run, face)) return std::nullopt;
  return result;
}

// Whether a kept cut of the group ends at the node.
bool touchesCut(const std::set<Segment>& cuts, int node) {
  return std::any_of(cuts.begin(), cuts.end(),
                     [node](const Segment& cut) { return cut.first == node || cut.second == node; });
}

// The kept cuts of a group as paths of nodes, each handed over as the runs of one edge (all its
// nodes but the last, then the last alone; node numbers from 1). A path runs between nodes where
// cuts end, branch or meet the group's boundary loops; a closed cut meeting none of those is one
// closed path.
std::vector<NodeRunList> cutPaths(const std::set<Segment>& cuts, const std::vector<std::vector<int>>& loops) {
  std::map<int, std::vector<int>> neighbours;
  for (const auto& [a, b] : cuts) {
    neighbours[a].push_back(b);
    neighbours[b].push_back(a);
  }
  std::set<int> onBoundary;
  for (const std::vector<int>& loop : loops) onBoundary.insert(loop.begin(), loop.end());
  const auto isEnd = [&](int node) { return neighbours.at(node).size() != 2 || onBoundary.count(node) > 0; };
  std::set<Segment> used;
  const auto take = [&used](int a, int b) { return used.emplace(std::min(a, b), std::max(a, b)).second; };
  std::vector<NodeRunList> paths;
  const auto follow = [&](int start, int second) {
    NodeRun run{start + 1};
    int current = second;
    while (current != start && !isEnd(current)) {
      const std::vector<int>& next = neighbours.at(current);
      const auto free = std::find_if(next.begin(), next.end(), [&](int node) {
        return used.count({std::min(current, node), std::max(current, node)}) == 0;
      });
      if (free == next.end()) break;
      run.push_back(current + 1);
      take(current, *free);
      current = *free;
    }
    paths.push_back({run, {current + 1}});
  };
  for (const bool fromEnds : {true, false})
    for (const auto& [node, next] : neighbours) {
      if (fromEnds && !isEnd(node)) continue;
      for (const int other : next)
        if (take(node, other)) follow(node, other);
    }
  return paths;
}

}  // namespace discrete_fuse_adapter

TopoDS_Shape DiscreteFuseAdapter::restore(BOPAlgo_Builder& builder) {
  using namespace discrete_fuse_adapter;
  if (faces.empty()) return builder.Shape();

  // The images of the points among the other arguments.
  TopTools_MapOfShape pointImages;
  for (const TopoDS_Shape& argument : otherArguments)
    if (!argument.IsNull() && argument.ShapeType() == TopAbs_VERTEX)
      for (const TopoDS_Shape& image : imagesOf(builder, argument)) pointImages.Add(image);

  std::vector<Fragment> fragments;
  TopTools_MapOfShape fragmentFaces;
  for (std::size_t f = 0; f < faces.size(); ++f)
    for (std::size_t k = 0; k < faces[f].triangleFaces.size(); ++k)
      for (const TopoDS_Shape& image : imagesOf(builder, faces[f].triangleFaces[k]))
        if (image.ShapeType() == TopAbs_FACE) {
          fragments.push_back({TopoDS::Face(image), faces[f].triangles[k], f});
          fragmentFaces.Add(image);
        }

  // Every edge that another argument's images touch separates the pieces of a face. A face lying
  // on the triangles comes back as the very pieces: its edges inside them separate nothing (its
  // own edges' images bound it).
  TopTools_IndexedMapOfShape separating;
  for (const TopoDS_Shape& argument : otherArguments)
    for (const TopAbs_ShapeEnum type : {TopAbs_FACE, TopAbs_EDGE})
      for (TopExp_Explorer sub(argument, type); sub.More(); sub.Next())
        for (const TopoDS_Shape& image : imagesOf(builder, sub.Current()))
          if (type == TopAbs_EDGE || !fragmentFaces.Contains(image)) TopExp::MapShapes(image, TopAbs_EDGE, separating);

  TopTools_IndexedMapOfShape edgeIndex;
  std::vector<std::vector<std::size_t>> edgeFragments;
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    TopTools_IndexedMapOfShape own;
    TopExp::MapShapes(fragments[i].face, TopAbs_EDGE, own);
    for (int e = 1; e <= own.Extent(); ++e) {
      const int index = edgeIndex.Add(own(e));
      edgeFragments.resize(static_cast<std::size_t>(edgeIndex.Extent()));
      edgeFragments[static_cast<std::size_t>(index - 1)].push_back(i);
    }
  }
  // Edges inside a group vanish with its pieces.
  Groups groups(fragments.size());
  TopTools_MapOfShape dissolved;
  for (int e = 1; e <= edgeIndex.Extent(); ++e) {
    const std::vector<std::size_t>& shared = edgeFragments[static_cast<std::size_t>(e - 1)];
    if (shared.size() == 2 && fragments[shared[0]].owner == fragments[shared[1]].owner &&
        !separating.Contains(edgeIndex(e))) {
      groups.join(shared[0], shared[1]);
      dissolved.Add(edgeIndex(e));
    }
  }
  std::map<std::size_t, GroupMesh> meshes;
  for (std::size_t i = 0; i < fragments.size(); ++i) meshes[groups.find(i)].fragments.push_back(i);

  // The nodes, triangles and boundary of each group from its pieces' own meshes.
  for (auto& [root, mesh] : meshes) {
    std::map<int, int> edgeUse;
    for (const std::size_t i : mesh.fragments) {
      TopTools_IndexedMapOfShape own;
      TopExp::MapShapes(fragments[i].face, TopAbs_EDGE, own);
      for (int e = 1; e <= own.Extent(); ++e) ++edgeUse[edgeIndex.FindIndex(own(e))];
    }
    for (const std::size_t i : mesh.fragments) {
      const Fragment& fragment = fragments[i];
      const SourceTriangle& triangle = sourceTriangles[fragment.triangle];
      BRepMesh_IncrementalMesh(fragment.face, PieceDeflection, Standard_True);
      TopLoc_Location location;
      const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(fragment.face, location);
      if (triangulation.IsNull()) throw std::logic_error(NotSimpleLoops);
      std::vector<int> local(static_cast<std::size_t>(triangulation->NbNodes()) + 1);
      for (int node = 1; node <= triangulation->NbNodes(); ++node) {
        const gp_Pnt point = triangulation->Node(node).Transformed(location.Transformation());
        local[static_cast<std::size_t>(node)] = mesh.nodeOf(point, barycentricUv(point, triangle.points, triangle.uv));
      }
      for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
        int n[3];
        triangulation->Triangle(t).Get(n[0], n[1], n[2]);
        std::array<int, 3> nodes{local[static_cast<std::size_t>(n[0])], local[static_cast<std::size_t>(n[1])],
                                 local[static_cast<std::size_t>(n[2])]};
        const double area =
            signedArea(mesh.uv[static_cast<std::size_t>(nodes[0])], mesh.uv[static_cast<std::size_t>(nodes[1])],
                       mesh.uv[static_cast<std::size_t>(nodes[2])]);
        if (area == 0.0) continue;
        if (area < 0.0) std::swap(nodes[1], nodes[2]);
        mesh.triangles.push_back(nodes);
      }
      // The boundary runs counter-clockwise round the surface's normal: along the piece's edges
      // as the piece runs them when it faces the way of the surface, against them otherwise.
      const bool alongSurface = facesAlongSurface(fragment.face, triangle.points);
      for (TopExp_Explorer explorer(fragment.face, TopAbs_EDGE); explorer.More(); explorer.Next()) {
        const int edge = edgeIndex.FindIndex(explorer.Current());
        // An edge inside a piece (a cut ending in its triangle), or a cut the group holds on both
        // sides, separates nothing: no boundary.
        const TopAbs_Orientation use = explorer.Current().Orientation();
        const bool inside = use == TopAbs_INTERNAL || use == TopAbs_EXTERNAL;
        const bool keptCut =
            keepDanglingCuts && (inside || (edgeUse[edge] == 2 && separating.Contains(edgeIndex(edge))));
        if (keptCut ? !mesh.cutEdges.insert(edge).second : (inside || edgeUse[edge] != 1)) continue;
        const Handle(Poly_PolygonOnTriangulation) polygon =
            BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(explorer.Current()), triangulation, location);
        if (polygon.IsNull()) throw std::logic_error(NotSimpleLoops);
        const TColStd_Array1OfInteger& nodes = polygon->Nodes();
        if (keptCut) {
          for (int k = nodes.Lower(); k < nodes.Upper(); ++k) {
            const int a = local[static_cast<std::size_t>(nodes(k))], b = local[static_cast<std::size_t>(nodes(k + 1))];
            if (a != b) mesh.cuts.emplace(std::min(a, b), std::max(a, b));
          }
          continue;
        }
        const bool forward = (use == TopAbs_FORWARD) == alongSurface;
        for (int k = nodes.Lower(); k < nodes.Upper(); ++k) {
          const int a = local[static_cast<std::size_t>(nodes(k))], b = local[static_cast<std::size_t>(nodes(k + 1))];
          if (a == b) continue;
          mesh.boundary.push_back(forward ? Segment(a, b) : Segment(b, a));
          mesh.sources.push_back({edge, forward});
        }
        TopoDS_Vertex start, end;
        TopExp::Vertices(TopoDS::Edge(explorer.Current().Oriented(TopAbs_FORWARD)), start, end);
        mesh.vertices.emplace(local[static_cast<std::size_t>(nodes(nodes.Lower()))],
                              TopoDS::Vertex(start.Oriented(TopAbs_FORWARD)));
        mesh.vertices.emplace(local[static_cast<std::size_t>(nodes(nodes.Upper()))],
                              TopoDS::Vertex(end.Oriented(TopAbs_FORWARD)));
      }
    }
  }

  // Junctions: points where more than two boundary segments of the groups meet.
  std::map<gp_Pnt, std::set<PointPair, PointPairOrder>, PointOrder> degrees;
  for (const auto& [root, mesh] : meshes)
    for (const auto& [a, b] : mesh.boundary) {
      const gp_Pnt& pa = mesh.points[static_cast<std::size_t>(a)];
      const gp_Pnt& pb = mesh.points[static_cast<std::size_t>(b)];
      const PointPair key = PointOrder()(pa, pb) ? PointPair(pa, pb) : PointPair(pb, pa);
      degrees[pa].insert(key);
      degrees[pb].insert(key);
    }
  // Vertices of the fuse where any edge other than the two along a boundary meets it: an edge of
  // another face, or a third boundary.
  TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
  TopExp::MapShapesAndUniqueAncestors(builder.Shape(), TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
  const auto meetsOtherEdges = [&](const TopoDS_Vertex& vertex) {
    const TopTools_ListOfShape* edges = vertexEdges.Seek(vertex);
    if (edges == nullptr) return false;
    int count = 0;
    for (const TopoDS_Shape& edge : *edges) count += dissolved.Contains(edge) ? 0 : 1;
    return count != 2;
  };

  // The original boundary of each face as poly-lines in world coordinates.
  std::vector<std::vector<std::vector<gp_Pnt>>> outlines(faces.size());
  for (std::size_t f = 0; f < faces.size(); ++f) {
    TopTools_IndexedMapOfShape own;
    TopExp::MapShapes(faces[f].face, TopAbs_EDGE, own);
    for (int e = 1; e <= own.Extent(); ++e) outlines[f].push_back(polylinePointsOf(TopoDS::Edge(own(e))));
  }
  const auto toleranceOf = [&](std::size_t owner) {
    return std::max(Precision::Confusion(), BRep_Tool::Tolerance(faces[owner].face));
  };

  // The loops of every group, the outer one (largest parameter area) counter-clockwise and last.
  // Runs end wherever the loop leaves an original boundary poly-line, at junctions and at
  // vertices other edges meet, decided over all groups of all faces so that every side of a
  // common border splits it at the same nodes.
  std::set<gp_Pnt, PointOrder> corners;
  for (auto& [root, mesh] : meshes) {
    const std::size_t owner = fragments[root].owner;
    std::vector<std::vector<int>> loops = chainLoops(mesh.boundary);
    if (loops.empty()) throw std::logic_error(NotSimpleLoops);
    std::vector<double> areas;
    for (const std::vector<int>& loop : loops) {
      double area = 0.0;
      for (std::size_t k = 0; k < loop.size(); ++k)
        area += signedArea(gp::Origin2d(), mesh.uv[static_cast<std::size_t>(loop[k])],
                           mesh.uv[static_cast<std::size_t>(loop[(k + 1) % loop.size()])]);
      areas.push_back(area);
    }
    const std::size_t outer = static_cast<std::size_t>(
        std::max_element(areas.begin(), areas.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }) -
        areas.begin());
    std::swap(loops[outer], loops.back());
    std::swap(areas[outer], areas.back());
    for (std::size_t l = 0; l < loops.size(); ++l) {
      std::vector<int>& loop = loops[l];
      if ((areas[l] > 0.0) != (l + 1 == loops.size())) std::reverse(loop.begin(), loop.end());
      const std::size_t count = loop.size();
      for (std::size_t k = 0; k < count; ++k) {
        const int previous = loop[(k + count - 1) % count], node = loop[k], next = loop[(k + 1) % count];
        const gp_Pnt& point = mesh.points[static_cast<std::size_t>(node)];
        const auto vertex = mesh.vertices.find(node);
        const auto sourceOf = [&, &points = mesh.points](int a, int b) {
          return outlineSource(outlines[owner], toleranceOf(owner), points[static_cast<std::size_t>(a)],
                               points[static_cast<std::size_t>(b)]);
        };
        if (sourceOf(previous, node) != sourceOf(node, next) || degrees.at(point).size() > 2 ||
            (vertex != mesh.vertices.end() && meetsOtherEdges(vertex->second)) || touchesCut(mesh.cuts, node))
          corners.insert(point);
      }
    }
    mesh.loops = std::move(loops);
  }

  // The runs end at the fuse's own vertices.
  PlacedFactories factories;
  for (const auto& [root, mesh] : meshes) {
    TopLoc_Location faceLocation;
    BRep_Tool::Surface(faces[fragments[root].owner].face, faceLocation);
    const gp_Trsf toSurface = faceLocation.Transformation().Inverted();
    FuseVertexFactory& factory = factories.at(faceLocation);
    for (const auto& [node, vertex] : mesh.vertices)
      factory.fuseVertices.try_emplace(mesh.points[static_cast<std::size_t>(node)].Transformed(toSurface),
                                       TopoDS::Vertex(vertex.Moved(faceLocation.Inverted())));
  }

  reshape = new BRepTools_ReShape();
  RunLinks runLinks;
  BRep_Builder brep;
  for (auto& [root, mesh] : meshes) {
    const std::size_t owner = fragments[root].owner;
    SourceFace& source = faces[owner];
    TopLoc_Location faceLocation;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(source.face, faceLocation);
    const gp_Trsf toSurface = faceLocation.Transformation().Inverted();

    std::map<Segment, SegmentSource> segmentSources;
    for (std::size_t k = 0; k < mesh.boundary.size(); ++k)
      segmentSources.try_emplace(mesh.boundary[k], mesh.sources[k]);
    std::vector<NodeRunList> runLoops;
    std::vector<std::vector<std::size_t>> runOfPosition;
    for (const std::vector<int>& loop : mesh.loops) {
      const std::size_t count = loop.size();
      std::vector<bool> corner(count, false);
      for (std::size_t k = 0; k < count; ++k)
        corner[k] = corners.count(mesh.points[static_cast<std::size_t>(loop[k])]) > 0;
      // A loop without corners starts at its least point, so that the groups on both sides of it
      // start it at the same node and share its edge.
      std::size_t start = static_cast<std::size_t>(std::find(corner.begin(), corner.end(), true) - corner.begin());
      if (start == count) {
        start = 0;
        for (std::size_t k = 1; k < count; ++k)
          if (PointOrder()(mesh.points[static_cast<std::size_t>(loop[k])],
                           mesh.points[static_cast<std::size_t>(loop[start])]))
            start = k;
      }
      NodeRunList runs;
      std::vector<std::size_t> runAt(count, 0);
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = (start + k) % count;
        if (k == 0 || corner[at]) runs.emplace_back();
        runs.back().push_back(loop[at] + 1);
        runAt[at] = runs.size() - 1;
      }
      runs.push_back({loop[start] + 1});
      runLoops.push_back(std::move(runs));
      runOfPosition.push_back(std::move(runAt));
    }

    NCollection_Array1<gp_Pnt2d> uvArray(1, static_cast<int>(mesh.points.size()));
    NCollection_Array1<gp_Pnt> pointArray(1, static_cast<int>(mesh.points.size()));
    PointNodes localNodes;
    for (std::size_t k = 0; k < mesh.points.size(); ++k) {
      uvArray(static_cast<int>(k) + 1) = mesh.uv[k];
      pointArray(static_cast<int>(k) + 1) = mesh.points[k].Transformed(toSurface);
      localNodes.try_emplace(pointArray(static_cast<int>(k) + 1), static_cast<int>(k) + 1);
    }
    const std::vector<RunEdgeSet> sets =
        buildRunEdges(runLoops, uvArray, pointArray, surface, factories.at(faceLocation));
    TopoDS_Face rebuilt = makeFaceFromWires(surface, buildRunWires(sets));
    // The kept cuts: one wire of internal edges per path.
    const std::vector<RunEdgeSet> cutSets =
        buildRunEdges(cutPaths(mesh.cuts, mesh.loops), uvArray, pointArray, surface, factories.at(faceLocation));
    for (const RunEdgeSet& set : cutSets) {
      TopoDS_Wire wire;
      brep.MakeWire(wire);
      for (const RunEdge& runEdge : set.edgeNodes) brep.Add(wire, runEdge.edge.Oriented(TopAbs_INTERNAL));
      brep.Add(rebuilt, wire);
    }

    Handle(Poly_Triangulation) triangulation = new Poly_Triangulation(
        static_cast<int>(mesh.points.size()), static_cast<int>(mesh.triangles.size()), Standard_True);
    for (int k = 1; k <= pointArray.Upper(); ++k) {
      triangulation->SetNode(k, pointArray(k));
      triangulation->SetUVNode(k, uvArray(k));
    }
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
      triangulation->SetTriangle(
          static_cast<int>(t) + 1,
          Poly_Triangle(mesh.triangles[t][0] + 1, mesh.triangles[t][1] + 1, mesh.triangles[t][2] + 1));
    brep.UpdateFace(rebuilt, triangulation);
    std::vector<RunEdgeSet> edgeSets(sets);
    edgeSets.insert(edgeSets.end(), cutSets.begin(), cutSets.end());
    for (const RunEdgeSet& set : edgeSets)
      for (const RunEdge& runEdge : set.edgeNodes) {
        double first = 0.0, last = 0.0;
        const Handle(Geom_QVX_PolyLine) curve =
            Handle(Geom_QVX_PolyLine)::DownCast(BRep_Tool::Curve(runEdge.edge, first, last));
        if (curve.IsNull()) continue;
        const NCollection_Array1<gp_Pnt>& curvePoints = curve->Points();
        const NCollection_Array1<double>& parameters = curve->Parameters();
        TColStd_Array1OfInteger nodes(1, curvePoints.Length());
        TColStd_Array1OfReal values(1, curvePoints.Length());
        for (int k = 0; k < curvePoints.Length(); ++k) {
          nodes(k + 1) = localNodes.at(curvePoints(curvePoints.Lower() + k));
          values(k + 1) = parameters(parameters.Lower() + k);
        }
        brep.UpdateEdge(runEdge.edge, new Poly_PolygonOnTriangulation(nodes, values), triangulation, TopLoc_Location());
      }
    if (!faceLocation.IsIdentity()) rebuilt.Move(faceLocation);
    // The points of other arguments inside the group (inside a piece, or on the triangle edges
    // that vanish with the pieces) stay in the rebuilt face as internal vertices, with their
    // parameters by the triangle they lie in.
    TopTools_MapOfShape innerVertices;
    for (const auto& [node, vertex] : mesh.vertices) innerVertices.Add(vertex);
    for (const std::size_t i : mesh.fragments) {
      const SourceTriangle& triangle = sourceTriangles[fragments[i].triangle];
      for (TopExp_Explorer explorer(fragments[i].face, TopAbs_VERTEX); explorer.More(); explorer.Next()) {
        const TopoDS_Shape& found = explorer.Current();
        const bool inside = found.Orientation() == TopAbs_INTERNAL || pointImages.Contains(found);
        if (!inside || !innerVertices.Add(found)) continue;
        const TopoDS_Vertex vertex = TopoDS::Vertex(found.Oriented(TopAbs_INTERNAL));
        const gp_Pnt2d uv = barycentricUv(BRep_Tool::Pnt(vertex), triangle.points, triangle.uv);
        brep.Add(rebuilt, vertex);
        brep.UpdateVertex(vertex, uv.X(), uv.Y(), rebuilt, BRep_Tool::Tolerance(vertex));
      }
    }

    // The fuse edges along each run, for the other faces to take the run's edge in their place.
    for (std::size_t l = 0; l < sets.size(); ++l) {
      const std::vector<int>& loop = mesh.loops[l];
      if (sets[l].edgeNodes.size() + 1 != runLoops[l].size()) continue;
      for (std::size_t k = 0; k < loop.size(); ++k) {
        const RunEdge& runEdge = sets[l].edgeNodes[runOfPosition[l][k]];
        const Segment segment(loop[k], loop[(k + 1) % loop.size()]);
        bool alongEdge = true;
        const SegmentSource* segmentSource = nullptr;
        if (const auto found = segmentSources.find(segment); found != segmentSources.end()) {
          segmentSource = &found->second;
          alongEdge = segmentSource->alongEdge;
        } else if (const auto back = segmentSources.find({segment.second, segment.first});
                   back != segmentSources.end()) {
          segmentSource = &back->second;
          alongEdge = !segmentSource->alongEdge;
        }
        if (segmentSource == nullptr || dissolved.Contains(edgeIndex(segmentSource->edge))) continue;
        const TopoDS_Edge placed = TopoDS::Edge(runEdge.edge.Moved(faceLocation).Oriented(TopAbs_FORWARD));
        runLinks.link(edgeIndex(segmentSource->edge), placed,
                      alongEdge == (runEdge.edge.Orientation() == TopAbs_FORWARD));
      }
    }

    // In the fused shape the rebuilt face takes the place of its first piece, facing the same way.
    const Fragment& first = fragments[mesh.fragments.front()];
    const bool alongSurface = facesAlongSurface(first.face, sourceTriangles[first.triangle].points);
    reshape->Replace(first.face, alongSurface ? TopoDS_Shape(rebuilt) : rebuilt.Reversed());
    for (std::size_t k = 1; k < mesh.fragments.size(); ++k) reshape->Remove(fragments[mesh.fragments[k]].face);
    source.rebuilt.push_back(source.face.Orientation() == TopAbs_REVERSED ? rebuilt.Reversed() : TopoDS_Shape(rebuilt));
  }

  // Every other face along a run takes the run's edge in place of the fuse's chain there.
  TopTools_IndexedMapOfShape fusedFaces;
  TopExp::MapShapes(builder.Shape(), TopAbs_FACE, fusedFaces);
  for (int f = 1; f <= fusedFaces.Extent(); ++f) {
    if (fragmentFaces.Contains(fusedFaces(f))) continue;
    const TopoDS_Face face = TopoDS::Face(fusedFaces(f).Oriented(TopAbs_FORWARD));
    if (const std::optional<TopoDS_Face> taken = takeRunEdges(face, runLinks)) reshape->Replace(face, *taken);
  }

  // The fuse returns the pieces of a triangle shell as shells; the caller gave a face and gets
  // its rebuilt faces.
  const TopoDS_Shape applied = reshape->Apply(builder.Shape());
  if (applied.IsNull() || applied.ShapeType() != TopAbs_COMPOUND) return applied;
  TopoDS_Compound result;
  brep.MakeCompound(result);
  for (TopoDS_Iterator child(applied); child.More(); child.Next()) {
    const TopoDS_Shape& shape = child.Value();
    bool rebuiltOnly = shape.ShapeType() == TopAbs_SHELL;
    for (TopExp_Explorer explorer(shape, TopAbs_FACE); rebuiltOnly && explorer.More(); explorer.Next())
      rebuiltOnly = isRebuiltLoneFace(explorer.Current());
    if (!rebuiltOnly) {
      brep.Add(result, shape);
      continue;
    }
    for (TopoDS_Iterator face(shape); face.More(); face.Next()) brep.Add(result, face.Value());
  }
  return result;
}

bool DiscreteFuseAdapter::isRebuiltLoneFace(const TopoDS_Shape& face) const {
  for (const SourceFace& source : faces)
    for (const TopoDS_Shape& rebuilt : source.rebuilt)
      if (rebuilt.IsSame(face)) return !source.nested;
  return false;
}

TopTools_DataMapOfShapeListOfShape DiscreteFuseAdapter::argumentImages(BOPAlgo_Builder& builder) const {
  TopTools_DataMapOfShapeListOfShape result;
  const TopTools_DataMapOfShapeListOfShape& fuseImages = builder.Images();
  for (std::size_t i = 0; i < originalArguments.size() && i < preparedArguments.size(); ++i) {
    const TopoDS_Shape& argument = originalArguments[i];
    TopTools_ListOfShape list;
    if (isOnDiscreteSurface(argument)) {
      for (const TopoDS_Shape& face : images(argument)) list.Append(face);
    } else if (const TopTools_ListOfShape* found = fuseImages.Seek(preparedArguments[i])) {
      for (const TopoDS_Shape& image : *found) {
        const TopoDS_Shape restored = reshape.IsNull() ? image : reshape->Value(image);
        if (!restored.IsNull()) list.Append(restored);
      }
    } else {
      continue;
    }
    result.Bind(argument, list);
  }
  return result;
}

ShapeArray DiscreteFuseAdapter::images(const TopoDS_Shape& face) const {
  for (const SourceFace& source : faces)
    if (source.face.IsSame(face)) return source.rebuilt;
  return {};
}

TopoDS_Shape DiscreteFuseAdapter::origin(const TopoDS_Shape& face) const {
  for (const SourceFace& source : faces)
    for (const TopoDS_Shape& rebuilt : source.rebuilt)
      if (rebuilt.IsSame(face)) return source.face;
  return {};
}

bool performDiscreteGeneralFuse(const ShapeArray& arguments, DiscreteFuseAdapter& adapter, TopoDS_Shape& result) {
  BOPAlgo_Builder builder;
  return performDiscreteGeneralFuse(arguments, adapter, builder, result);
}

bool performDiscreteGeneralFuse(const ShapeArray& arguments, DiscreteFuseAdapter& adapter, BOPAlgo_Builder& builder,
                                TopoDS_Shape& result) {
  result.Nullify();
  try {
    if (performGeneralFuse(builder, adapter.prepareArguments(arguments))) {
      result = adapter.restore(builder);
      return true;
    }
  } catch (const std::exception&) {
    // A face without triangulation, pieces that do not form loops, or a run that is no wire.
  } catch (const Standard_Failure&) {
    // The kernel failed on a piece (meshing, edge or face construction).
  }
  result.Nullify();
  adapter.reset();
  return false;
}

}  // namespace qvx
