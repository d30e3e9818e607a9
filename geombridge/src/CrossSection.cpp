#include "geombridge/CrossSection.h"

#include "FiniteChecks.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObject.h"
#include "geombridge/WObjectContainer.h"

#include <BOPAlgo_Builder.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLib_CheckCurveOnSurface.hxx>
#include <BRep_Tool.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace qvx {

namespace cross_section_detail {

// An edge lies in the plane when it keeps closer than this to it.
constexpr double InPlaneDistance = 1e-6;

// Open CASCADE's general fuse of the two shapes; null on failure.
TopoDS_Shape fuse(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  BOPAlgo_Builder builder;
  if (!performGeneralFuse(builder, {a, b})) return TopoDS_Shape();
  return builder.Shape();
}

// Whether an object of the container has a vertex coinciding with the given one.
bool holdsCoincidentVertex(const WObjectContainer& container, const TopoDS_Vertex& vertex) {
  for (WObject_Export* object : container) {
    const auto* held = dynamic_cast<const WObject*>(object);
    if (held == nullptr || held->isNull()) continue;
    for (TopExp_Explorer explorer(held->getShape(), TopAbs_VERTEX); explorer.More(); explorer.Next())
      if (areVerticesCoincident(TopoDS::Vertex(explorer.Current()), vertex, 0.0)) return true;
  }
  return false;
}

// The distance from the point to the poly-line through the points.
double distanceToPolyline(const gp_Pnt& point, const std::vector<gp_Pnt>& polyline) {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k + 1 < polyline.size(); ++k) {
    const gp_Vec along(polyline[k], polyline[k + 1]);
    const gp_Vec to(polyline[k], point);
    const double length = along.SquareMagnitude();
    const double t = length > 0.0 ? std::clamp(to.Dot(along) / length, 0.0, 1.0) : 0.0;
    best = std::min(best, point.Distance(polyline[k].Translated(t * along)));
  }
  return best;
}

// Whether the point lies on one of the edges, within the tolerance. Poly-line edges are measured
// along their points, any other edge by the kernel's distance.
bool liesOnEdges(const gp_Pnt& point, const ShapeArray& edges, double tolerance) {
  const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(point).Vertex();
  for (const TopoDS_Shape& shape : edges) {
    const TopoDS_Edge& edge = TopoDS::Edge(shape);
    if (BRep_Tool::Degenerated(edge)) continue;
    TopLoc_Location location;
    double first = 0.0, last = 0.0;
    const Handle(Geom_QVX_PolyLine) polyline =
        Handle(Geom_QVX_PolyLine)::DownCast(BRep_Tool::Curve(edge, location, first, last));
    if (!polyline.IsNull()) {
      std::vector<gp_Pnt> points;
      for (const gp_Pnt& p : polyline->Points()) points.push_back(p.Transformed(location.Transformation()));
      if (distanceToPolyline(point, points) <= tolerance) return true;
      continue;
    }
    BRepExtrema_DistShapeShape distance(vertex, edge);
    if (distance.IsDone() && distance.Value() <= tolerance) return true;
  }
  return false;
}

// The section lines of a surface holding faces on discrete surfaces. The fuse cuts such faces
// triangle by triangle, so a line across one face comes as a chain of straight pieces; the pieces
// are joined into one poly-line edge wherever exactly two of them meet at a point off the
// surface's own edges. Lines across other faces, branch points and face borders stay as they are.
ShapeArray joinTriangleSegments(const ShapeArray& lines, const TopoDS_Shape& surface) {
  const ShapeArray surfaceEdges = collectSubShapes(surface, TopAbs_EDGE);
  TopTools_IndexedMapOfShape vertices;
  std::vector<std::vector<std::size_t>> vertexLines;
  std::vector<bool> straight(lines.size(), false);
  TopTools_MapOfShape seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An edge met twice is joined once; its second use stays as it is.
    straight[i] = seen.Add(lines[i]) && BRepAdaptor_Curve(TopoDS::Edge(lines[i])).GetType() == GeomAbs_Line;
    if (!straight[i]) continue;
    TopoDS_Vertex ends[2];
    TopExp::Vertices(TopoDS::Edge(lines[i]), ends[0], ends[1]);
    for (const TopoDS_Vertex& end : ends) {
      const int index = vertices.Add(end);
      vertexLines.resize(static_cast<std::size_t>(vertices.Extent()));
      vertexLines[static_cast<std::size_t>(index - 1)].push_back(i);
    }
  }
  // A joint links exactly two straight pieces inside one face.
  std::vector<bool> joint(vertexLines.size(), false);
  for (std::size_t v = 0; v < vertexLines.size(); ++v) {
    if (vertexLines[v].size() != 2 || vertexLines[v][0] == vertexLines[v][1]) continue;
    const TopoDS_Vertex& vertex = TopoDS::Vertex(vertices(static_cast<int>(v) + 1));
    const double tolerance = std::max(BRep_Tool::Tolerance(vertex), tolerance::Linear3D);
    joint[v] = !liesOnEdges(BRep_Tool::Pnt(vertex), surfaceEdges, tolerance);
  }
  const auto indexOf = [&](const TopoDS_Shape& vertex) {
    return static_cast<std::size_t>(vertices.FindIndex(vertex) - 1);
  };
  const auto otherEnd = [&](std::size_t line, std::size_t vertex) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(TopoDS::Edge(lines[line]), first, last);
    return indexOf(indexOf(first) == vertex ? last : first);
  };

  ShapeArray result;
  std::vector<bool> used(lines.size(), false);
  for (std::size_t start = 0; start < lines.size(); ++start) {
    if (used[start]) continue;
    if (!straight[start]) {
      used[start] = true;
      result.push_back(lines[start]);
      continue;
    }
    TopoDS_Vertex first, last;
    TopExp::Vertices(TopoDS::Edge(lines[start]), first, last);
    // Walk back from the first end to the chain's start, then forward over the whole chain.
    std::size_t line = start, vertex = indexOf(first);
    while (joint[vertex]) {
      const std::size_t next = vertexLines[vertex][0] == line ? vertexLines[vertex][1] : vertexLines[vertex][0];
      if (next == start) break;  // a closed loop: start anywhere
      line = next;
      vertex = otherEnd(line, vertex);
    }
    std::vector<std::size_t> chain{line};
    std::vector<gp_Pnt> points{BRep_Tool::Pnt(TopoDS::Vertex(vertices(static_cast<int>(vertex) + 1)))};
    used[line] = true;
    for (;;) {
      vertex = otherEnd(line, vertex);
      points.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertices(static_cast<int>(vertex) + 1))));
      if (!joint[vertex]) break;
      const std::size_t next = vertexLines[vertex][0] == line ? vertexLines[vertex][1] : vertexLines[vertex][0];
      if (used[next]) break;  // back at the start of a closed loop
      used[next] = true;
      chain.push_back(next);
      line = next;
    }
    if (chain.size() == 1) {
      result.push_back(lines[chain.front()]);
      continue;
    }
    TColgp_Array1OfPnt array(1, static_cast<int>(points.size()));
    for (std::size_t k = 0; k < points.size(); ++k) array.SetValue(static_cast<int>(k) + 1, points[k]);
    BRepBuilderAPI_MakeEdge maker(Handle(Geom_QVX_PolyLine)(new Geom_QVX_PolyLine(array)));
    if (!maker.IsDone()) {
      for (const std::size_t piece : chain) result.push_back(lines[piece]);
      continue;
    }
    result.push_back(maker.Edge());
  }
  return result;
}

}  // namespace cross_section_detail

CrossSection_Export::~CrossSection_Export() = default;

CrossSection::CrossSection() = default;

CrossSection::~CrossSection() {
  // The objects of an interrupted cut never reached the caller.
  if (container != nullptr) container->deleteAll();
}

bool CrossSection::setPlane(double x, double y, double z, double nx, double ny, double nz) {
  if (!AllFinite({x, y, z, nx, ny, nz})) return false;
  const gp_Pln plane(gp_Pnt(x, y, z), gp_Dir(nx, ny, nz));
  BRepBuilderAPI_MakeFace maker(plane);
  if (!maker.IsDone()) return false;
  planeFace = maker.Face();
  return true;
}

WObjectContainer_Export* CrossSection::cut(const WObject_Export* object) {
  const auto* held = dynamic_cast<const WObject*>(object);
  if (held == nullptr || held->isNull() || planeFace.IsNull()) return nullptr;
  if (container != nullptr) container->deleteAll();
  container = std::make_unique<WObjectContainer>();
  const TopoDS_Shape shape = held->getShape();
  switch (object->getShapeKind()) {
    case shape_kind::Point: addPointSection(shape); break;
    case shape_kind::Curve: addCurveSection(shape, false); break;
    case shape_kind::Wire: addCurveSection(shape, true); break;
    case shape_kind::OpenSurface: addSurfaceSection(shape); break;
    case shape_kind::ClosedSurfaceOrSolid: {
      const TopoDS_Shape common = commonShapeWithTool(shape, planeFace);
      if (!common.IsNull()) addObjectFor(common);
      break;
    }
    default: break;
  }
  return container.release();
}

void CrossSection::addPointSection(const TopoDS_Shape& vertex) {
  const gp_Pnt point = BRep_Tool::Pnt(TopoDS::Vertex(vertex));
  if (classifyPointInShape(planeFace, point) == TopAbs_IN) addObjectFor(vertex);
}

void CrossSection::addCurveSection(const TopoDS_Shape& curve, bool isChain) {
  if (!isChain) {
    const TopoDS_Edge& edge = TopoDS::Edge(curve);
    if (liesInPlane(edge)) {
      addObjectFor(edge);
      return;
    }
  } else {
    for (const TopoDS_Shape& edge : getOrderedEdges(curve))
      if (liesInPlane(TopoDS::Edge(edge))) addObjectFor(edge);
  }
  addCrossingPoints(curve);
}

void CrossSection::addSurfaceSection(const TopoDS_Shape& surface) {
  // Faces lying in the plane itself (not merely parallel to it) are part of the section.
  for (const TopoDS_Shape& face : collectSubShapes(surface, TopAbs_FACE))
    if (ShapeCompare::isCoplanar(TopoDS::Face(face), planeFace)) addObjectFor(face);
  // Cutting the plane by the surface embeds the crossing lines in it.
  const TopoDS_Shape cutPlane = cutShapeByTool(planeFace, surface);
  if (cutPlane.IsNull()) return;
  // A line ending in the plane stays inside its face as an internal edge; a closed line splits the
  // face and bounds two of its pieces. Edges bounding only one piece are the plane's own border or
  // the border of a part the surface covers in the plane.
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  TopExp::MapShapesAndUniqueAncestors(cutPlane, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
  TopTools_MapOfShape splitting;
  ShapeArray lines;
  for (const TopoDS_Shape& edge : getOrderedEdges(cutPlane)) {
    const TopTools_ListOfShape* pieces = edgeFaces.Seek(edge);
    const bool splits = pieces != nullptr && pieces->Extent() == 2;
    if (edge.Orientation() == TopAbs_INTERNAL || (splits && splitting.Add(edge)))
      lines.push_back(edge.Oriented(TopAbs_FORWARD));
  }
  const ShapeArray faces = collectSubShapes(surface, TopAbs_FACE);
  if (std::any_of(faces.begin(), faces.end(), isOnDiscreteSurface))
    lines = cross_section_detail::joinTriangleSegments(lines, surface);
  for (const TopoDS_Shape& line : lines) addObjectFor(line);
}

void CrossSection::addCrossingPoints(const TopoDS_Shape& curve) {
  const TopoDS_Shape fused = cross_section_detail::fuse(planeFace, curve);
  if (fused.IsNull()) return;
  for (TopExp_Explorer explorer(fused, TopAbs_VERTEX); explorer.More(); explorer.Next()) {
    if (explorer.Current().Orientation() != TopAbs_INTERNAL) continue;
    const TopoDS_Vertex& vertex = TopoDS::Vertex(explorer.Current());
    if (!cross_section_detail::holdsCoincidentVertex(*container, vertex)) addObjectFor(vertex);
  }
}

void CrossSection::addObjectFor(const TopoDS_Shape& shape) {
  std::unique_ptr<WObject_Export> object = createObjectFromShape(shape);
  if (object != nullptr && container->add(object.get())) object.release();
}

bool CrossSection::liesInPlane(const TopoDS_Edge& edge) const {
  BRepLib_CheckCurveOnSurface check(edge, planeFace);
  check.Perform(Standard_False);
  return check.IsDone() && check.MaxDistance() < cross_section_detail::InPlaneDistance;
}

}  // namespace qvx

qvx::CrossSection_Export* CreateCrossSection() { return new qvx::CrossSection(); }
