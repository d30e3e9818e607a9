/*
 * Decides whether two shapes coincide, and whether they face or run the same way. The comparison
 * builds upwards: vertices by distance, edges by their ends and then their curves, faces by their
 * boundaries and then their surfaces, wires and volumes by finding a partner for each part. A
 * tolerance below ExactBelow compares geometric definitions, a larger one measures the distance
 * between the shapes. WObjectCompare unwraps the shapes held by objects and passes them to the
 * free functions.
 */
#include "geombridge/ObjectCompare.h"

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/EdgeOverlap.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObject.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qvx {

namespace object_compare_detail {

// Below it a tolerance asks for exact comparison; also the kernel's default vertex tolerance.
constexpr double ExactBelow = tolerance::Linear3D;
constexpr double ProjectionPrecision = tolerance::Linear3D;
constexpr double NormalSinTolerance = tolerance::Angular;
// Normals closer than 9 degrees face the same way, further than 171 degrees the opposite way.
constexpr double SameFacingAngle = 0.15707963267948966;
constexpr double OppositeFacingAngle = 2.9845130209103035;

TopoDS_Vertex vertexAt(const gp_Pnt& point) { return BRepBuilderAPI_MakeVertex(point).Vertex(); }

// Tells apart curves on which two end points do not fix the piece between them, such as a circle
// with its two arcs.
bool isPeriodicCurve(const TopoDS_Edge& edge) {
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  return !curve.IsNull() && curve->IsPeriodic();
}

// The coincidence code of a's faces against b's: each face of a is settled by a same-facing
// partner; one with only opposite partners lowers the result to 1; one without any gives 0.
int compareFaceSets(const ShapeArray& facesA, const ShapeArray& facesB, double tolerance) {
  // Equal counts are required, but partners are not used up: one face of b may serve several faces
  // of a. Two empty sets come out as Same.
  if (facesA.size() != facesB.size()) return coincidence::None;
  int result = coincidence::Same;
  for (const TopoDS_Shape& p : facesA) {
    bool opposite = false, settled = false;
    for (const TopoDS_Shape& q : facesB) {
      const int code = compareFaceOrientation(TopoDS::Face(p), TopoDS::Face(q), tolerance);
      if (code == coincidence::Same) {
        settled = true;
        break;
      }
      // An opposite partner is only noted, since a later face may still face the same way and
      // settle the matter.
      if (code == coincidence::Opposite) opposite = true;
    }
    if (settled) continue;
    if (!opposite) return coincidence::None;
    result = coincidence::Opposite;
  }
  return result;
}

// Null for a null object or one of another type; the callers turn that into their "nothing in
// common" code. The shape stays the property of its holder.
const TopoDS_Shape* shapeOf(const WObject_Export* object) {
  const auto* held = dynamic_cast<const WObject*>(object);
  return held != nullptr ? &held->getShape() : nullptr;
}

}  // namespace object_compare_detail

bool areVerticesCoincident(const TopoDS_Vertex& a, const TopoDS_Vertex& b, double tolerance) {
  if (a.IsNull() || b.IsNull()) return false;
  if (a.IsSame(b)) return true;
  // The largest of the three tolerances counts, so a tolerance of 0 still leaves the vertices
  // their own. With vertex tolerances of 1e-7 and 0.001, points 0.0005 apart coincide.
  const double allowed = std::max({tolerance, BRep_Tool::Tolerance(a), BRep_Tool::Tolerance(b)});
  return BRep_Tool::Pnt(a).Distance(BRep_Tool::Pnt(b)) <= allowed;
}

// The ends are tested first, in the same order or swapped, because two curves may cover one path
// in opposite directions. An edge without end vertices fails here, even against itself.
bool areEdgesCoincident(const TopoDS_Edge& a, const TopoDS_Edge& b, double tolerance) {
  using namespace object_compare_detail;
  if (a.IsNull() || b.IsNull()) return false;
  TopoDS_Vertex firstA, lastA, firstB, lastB;
  TopExp::Vertices(a, firstA, lastA);
  TopExp::Vertices(b, firstB, lastB);
  const bool direct =
      areVerticesCoincident(firstA, firstB, tolerance) && areVerticesCoincident(lastA, lastB, tolerance);
  const bool crosswise =
      !direct && areVerticesCoincident(firstA, lastB, tolerance) && areVerticesCoincident(lastA, firstB, tolerance);
  if (!direct && !crosswise) return false;
  if (a.IsSame(b)) return true;
  // From ExactBelow upwards the measured distance between the edges decides; below it the curve
  // definitions must match.
  if (tolerance >= ExactBelow) return tolerance >= shapeSolutionDistance(a, b);
  if (!haveSameCurveGeometry(a, b)) return false;
  // The same curve and the same ends can still bound different pieces: two half circles share both
  // ends, but their midpoints lie a diameter apart. The tolerance of 0.0 falls back on the default
  // tolerance of the two new vertices.
  if (isPeriodicCurve(a) || isFreeFormEdge(a))
    return areVerticesCoincident(vertexAt(getEdgeMidPoint(a)), vertexAt(getEdgeMidPoint(b)), 0.0);
  return true;
}

// Compares where the edges begin when walked in their own orientation, so a line from P to Q and
// one from Q to P differ. It is meant for edges already known to coincide, as the paths between
// the ends are not looked at.
bool haveSameStart(const TopoDS_Edge& a, const TopoDS_Edge& b, double tolerance) {
  if (a.IsNull() || b.IsNull()) return false;
  if (!areVerticesCoincident(TopExp::FirstVertex(a, Standard_True), TopExp::FirstVertex(b, Standard_True), tolerance))
    return false;
  TopoDS_Vertex first, last;
  TopExp::Vertices(a, first, last);
  // A closed edge starts and ends at the same place, so the start says nothing about the direction
  // and the orientation flags are compared instead.
  if (areVerticesCoincident(first, last, tolerance))
    return (a.Orientation() == TopAbs_REVERSED) == (b.Orientation() == TopAbs_REVERSED);
  return true;
}

// Compares the curves as placed by the edges' locations. The parameter ranges read into first and
// last are not used; areEdgesCoincident has matched the ends before. Two edges that both lack a 3D
// curve count as equal.
bool haveSameCurveGeometry(const TopoDS_Edge& a, const TopoDS_Edge& b) {
  double first = 0, last = 0;
  Handle(Geom_Curve) curveA = BRep_Tool::Curve(a, first, last);
  Handle(Geom_Curve) curveB = BRep_Tool::Curve(b, first, last);
  if (curveA.IsNull() && curveB.IsNull()) return true;
  // An adaptor refuses a missing curve with Standard_NullObject.
  const GeomAdaptor_Curve adaptorA(curveA);
  const GeomAdaptor_Curve adaptorB(curveB);
  return ShapeCompare::hasSameCurveDefinition_(adaptorA, adaptorB);
}

// Looks for partners regardless of position, so a wire that starts at another edge still matches.
// A square walked the other way finds four partners with different starts and gives Opposite; a
// single such edge is enough to lower the result.
int compareWireCoincidence(const TopoDS_Shape& a, const TopoDS_Shape& b, double tolerance) {
  if (a.IsNull() || b.IsNull()) return coincidence::None;
  const ShapeArray edgesA = getOrderedEdges(a);
  const ShapeArray edgesB = getOrderedEdges(b);
  if (edgesA.size() != edgesB.size()) return coincidence::None;
  int result = coincidence::Same;
  for (const TopoDS_Shape& p : edgesA) {
    const TopoDS_Edge& edgeP = TopoDS::Edge(p);
    bool opposite = false, settled = false;
    for (const TopoDS_Shape& q : edgesB) {
      const TopoDS_Edge& edgeQ = TopoDS::Edge(q);
      if (!areEdgesCoincident(edgeP, edgeQ, tolerance)) continue;
      if (haveSameStart(edgeP, edgeQ, tolerance)) {
        settled = true;
        break;
      }
      opposite = true;
    }
    if (settled) continue;
    if (!opposite) return coincidence::None;
    result = coincidence::Opposite;
  }
  return result;
}

// Each edge of a needs a coincident edge in b, with the direction of travel ignored.
bool areFaceBoundariesCoincident(const TopoDS_Face& a, const TopoDS_Face& b, double tolerance) {
  if (a.IsNull() || b.IsNull()) return false;
  const ShapeArray edgesA = getOrderedEdges(a);
  const ShapeArray edgesB = getOrderedEdges(b);
  if (edgesA.size() != edgesB.size()) return false;
  for (const TopoDS_Shape& p : edgesA) {
    const TopoDS_Edge& edgeP = TopoDS::Edge(p);
    const bool matched = std::any_of(edgesB.begin(), edgesB.end(), [&](const TopoDS_Shape& q) {
      return areEdgesCoincident(edgeP, TopoDS::Edge(q), tolerance);
    });
    if (!matched) return false;
  }
  return true;
}

// Equal boundaries do not make equal faces: a flat disc and a dome can share one circle. The
// surfaces are therefore compared as well, by definition for a tolerance below ExactBelow and by
// distance otherwise.
bool areFacesCoincident(const TopoDS_Face& a, const TopoDS_Face& b, double tolerance) {
  if (!areFaceBoundariesCoincident(a, b, tolerance)) return false;
  if (a.IsSame(b)) return true;
  if (tolerance < object_compare_detail::ExactBelow) return ShapeCompare::hasSameSurfaceDefinition(a, b);
  return tolerance >= shapeSolutionDistance(a, b);
}

// Compares the normals of both faces at a's vertices until one gives a clear answer. An angle of
// 0.1 means Same and 3.1 means Opposite, while 1.5 is undecided and moves on to the next vertex.
// Coincident faces without a decisive vertex come out as None.
int compareFaceOrientation(const TopoDS_Face& a, const TopoDS_Face& b, double tolerance) {
  using namespace object_compare_detail;
  if (!areFacesCoincident(a, b, tolerance)) return coincidence::None;
  for (const TopoDS_Shape& vertex : collectSubShapes(a, TopAbs_VERTEX)) {
    gp_Dir normalA, normalB;
    if (!getFaceNormalAtVertex(TopoDS::Vertex(vertex), a, normalA)) continue;
    if (!getFaceNormalAtVertex(TopoDS::Vertex(vertex), b, normalB)) continue;
    const double angle = normalA.Angle(normalB);
    if (angle < SameFacingAngle) return coincidence::Same;
    if (angle > OppositeFacingAngle) return coincidence::Opposite;
  }
  return coincidence::None;
}

// The vertex need not belong to the face: compareFaceOrientation passes a vertex of one face
// together with the other face. Its position is turned into (u, v) first.
bool getFaceNormalAtVertex(const TopoDS_Vertex& vertex, const TopoDS_Face& face, gp_Dir& normal) {
  if (face.IsNull() || vertex.IsNull()) return false;
  gp_Pnt2d uv;
  if (isOnDiscreteSurface(face)) {
    // The kernel's projection cannot follow a discrete surface: the (u, v) of the nearest point of
    // the face's own triangles.
    const std::optional<DiscreteFaceNearest> nearest = nearestPointOnFaceTriangles(face, BRep_Tool::Pnt(vertex));
    if (!nearest.has_value()) return false;
    uv = nearest->uv;
  } else {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull()) return false;
    ShapeAnalysis_Surface analysis(surface);
    uv = analysis.ValueOfUV(BRep_Tool::Pnt(vertex), object_compare_detail::ProjectionPrecision);
  }
  // A projection can end in infinite or NaN parameters, at which no normal can be evaluated.
  if (!std::isfinite(uv.X()) || !std::isfinite(uv.Y())) return false;
  return getFaceNormalAt(face, uv.X(), uv.Y(), normal);
}

bool getFaceNormalAt(const TopoDS_Face& face, double u, double v, gp_Dir& normal) {
  if (face.IsNull()) return false;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return false;
  gp_Dir du, dv;
  if (!getSurfaceFrameAt(GeomAdaptor_Surface(surface), u, v, normal, du, dv, object_compare_detail::NormalSinTolerance))
    return false;
  // The surface normal knows nothing of the face's orientation. Without this flip two faces back
  // to back on one surface would seem to face the same way.
  if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
  return true;
}

int compareSurfaceCoincidence(const TopoDS_Shape& a, const TopoDS_Shape& b, double tolerance) {
  return object_compare_detail::compareFaceSets(collectSubShapes(a, TopAbs_FACE), collectSubShapes(b, TopAbs_FACE),
                                                tolerance);
}

// Face orientation plays no part here, so volumes give Same or None but not Opposite.
bool areVolumesCoincident(const TopoDS_Shape& a, const TopoDS_Shape& b, double tolerance) {
  const ShapeArray facesA = collectSubShapes(a, TopAbs_FACE);
  const ShapeArray facesB = collectSubShapes(b, TopAbs_FACE);
  if (facesA.size() != facesB.size()) return false;
  for (const TopoDS_Shape& p : facesA) {
    const bool matched = std::any_of(facesB.begin(), facesB.end(), [&](const TopoDS_Shape& q) {
      return areFacesCoincident(TopoDS::Face(p), TopoDS::Face(q), tolerance);
    });
    if (!matched) return false;
  }
  return true;
}

// Shapes of different kinds never coincide. The kind also picks the cast: TopoDS::Vertex and
// TopoDS::Edge raise on another shape type, so the case numbers must stay in step with
// classifyShapeKind.
int compareShapeCoincidence(const TopoDS_Shape& a, const TopoDS_Shape& b, double tolerance) {
  if (a.IsNull() || b.IsNull()) return coincidence::None;
  const int kind = classifyShapeKind(a);
  if (kind != classifyShapeKind(b)) return coincidence::None;
  switch (kind) {
    case 1:
      return areVerticesCoincident(TopoDS::Vertex(a), TopoDS::Vertex(b), tolerance) ? coincidence::Same
                                                                                    : coincidence::None;
    case 2: {
      const TopoDS_Edge& edgeA = TopoDS::Edge(a);
      const TopoDS_Edge& edgeB = TopoDS::Edge(b);
      if (!areEdgesCoincident(edgeA, edgeB, tolerance)) return coincidence::None;
      return haveSameStart(edgeA, edgeB, tolerance) ? coincidence::Same : coincidence::Opposite;
    }
    case 3: return compareWireCoincidence(a, b, tolerance);
    case 4: return compareSurfaceCoincidence(a, b, tolerance);
    case 5: return areVolumesCoincident(a, b, tolerance) ? coincidence::Same : coincidence::None;
    default: return coincidence::None;
  }
}

// Goes from the highest level down, because shapes that share a face share its edges and vertices
// too. The tolerance of 0.0 selects the exact comparison, with vertices still allowed their own
// tolerances.
int findSharedSubShapeLevel(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  const ShapeArray facesB = collectSubShapes(b, TopAbs_FACE);
  for (const TopoDS_Shape& p : collectSubShapes(a, TopAbs_FACE))
    for (const TopoDS_Shape& q : facesB)
      if (areFacesCoincident(TopoDS::Face(p), TopoDS::Face(q), 0.0)) return shared_level::Face;
  const ShapeArray edgesB = getOrderedEdges(b);
  for (const TopoDS_Shape& p : getOrderedEdges(a))
    for (const TopoDS_Shape& q : edgesB)
      if (areEdgesCoincident(TopoDS::Edge(p), TopoDS::Edge(q), 0.0)) return shared_level::Edge;
  const ShapeArray verticesB = collectSubShapes(b, TopAbs_VERTEX);
  for (const TopoDS_Shape& p : collectSubShapes(a, TopAbs_VERTEX))
    for (const TopoDS_Shape& q : verticesB)
      if (areVerticesCoincident(TopoDS::Vertex(p), TopoDS::Vertex(q), 0.0)) return shared_level::Vertex;
  return shared_level::Nothing;
}

// Contact between faces takes precedence over containment, and the first pair with a clear
// orientation decides. Only without such a pair is an inner point of a's first face classified
// against b, which asks whether a lies inside b, not the reverse.
int compareFaceContactRaw(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  // Raw coding: the same-facing pair comes out as 1, the opposite one as 2.
  constexpr int RawSame = 1, RawOpposite = 2, RawInside = 0, RawNone = 3;
  const ShapeArray facesA = collectSubShapes(a, TopAbs_FACE);
  for (const TopoDS_Shape& p : collectSubShapes(b, TopAbs_FACE)) {
    for (const TopoDS_Shape& q : facesA) {
      const int code = compareFaceOrientation(TopoDS::Face(p), TopoDS::Face(q), 0.0);
      if (code == coincidence::Same) return RawSame;
      if (code == coincidence::Opposite) return RawOpposite;
    }
  }
  // Nothing defines the answer without a face to take a point from: no contact.
  if (facesA.empty()) return RawNone;
  gp_Pnt point;
  if (!getFaceInnerPoint(TopoDS::Face(facesA.front()), point)) return RawNone;
  return classifyPointInShape(b, point) == TopAbs_IN ? RawInside : RawNone;
}

WObjectCompare_Export::~WObjectCompare_Export() = default;
WObjectCompare::~WObjectCompare() = default;

int WObjectCompare::compareGeometry(const WObject_Export* a, const WObject_Export* b, double tolerance) {
  const TopoDS_Shape* shapeA = object_compare_detail::shapeOf(a);
  const TopoDS_Shape* shapeB = object_compare_detail::shapeOf(b);
  if (shapeA == nullptr || shapeB == nullptr) return coincidence::None;
  return compareShapeCoincidence(*shapeA, *shapeB, tolerance);
}

int WObjectCompare::findSharedSubShapeLevel(const WObject_Export* a, const WObject_Export* b) {
  const TopoDS_Shape* shapeA = object_compare_detail::shapeOf(a);
  const TopoDS_Shape* shapeB = object_compare_detail::shapeOf(b);
  if (shapeA == nullptr || shapeB == nullptr) return shared_level::Nothing;
  // The qualifier is needed, as the member of the same name hides the free function.
  return qvx::findSharedSubShapeLevel(*shapeA, *shapeB);
}

int WObjectCompare::compareFaceContact(const WObject_Export* a, const WObject_Export* b) {
  const TopoDS_Shape* shapeA = object_compare_detail::shapeOf(a);
  const TopoDS_Shape* shapeB = object_compare_detail::shapeOf(b);
  if (shapeA == nullptr || shapeB == nullptr) return face_contact::None;
  // Raw codes 1 and 2 are translated; 0 for inside and 3 for no contact are returned unchanged, so
  // the public codes for these two must keep the same numbers.
  const int raw = compareFaceContactRaw(*shapeA, *shapeB);
  if (raw == 1) return face_contact::SameFacing;
  if (raw == 2) return face_contact::OppositeFacing;
  return raw;
}

}  // namespace qvx

// The caller owns the new comparer.
qvx::WObjectCompare_Export* CreateWObjectCompare() { return new qvx::WObjectCompare(); }
