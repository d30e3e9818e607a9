/*
 * Answers questions about a geometry object: its description as text, where a point lies, whether
 * a surface folds in plan view, how close its features are, its bounding box and a point inside
 * it. The WObjectQuery methods take the shape out of the object with heldShape, or its faces with
 * getFaceObjects, and work on those. A description runs from describeObject through a fresh
 * QvxStringWriter, whose body methods append to one text at a shared indent level, and ends in
 * copyText, which hands it to the caller's buffer. For a null object the queries return a fixed
 * answer such as false, zero or NotApplicable, whereas the descriptions throw.
 */
#include "geombridge/ObjectQuery.h"

#include "geombridge/BRepMesh.h"
#include "geombridge/NearestPoints.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/PolyCurveQuery.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SubObjects.h"
#include "geombridge/TextKeys.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WBaseShape.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <vector>

namespace qvx {

namespace object_query_detail {

// Digits written after the decimal point by fixed: 0.5 becomes 0.500000000000000000.
constexpr int Decimals = 18;
constexpr double NormalTolerance = tolerance::Angular;
// Compared with the cross product of two facet edges in plan view, which is twice the area, so the
// limit corresponds to a plan area of 5e-8.
constexpr double FacetAreaTolerance = 1e-7;

// Null both for a null pointer and for an object that is not a WObject, since dynamic_cast gives
// null in either case.
const WObject* held(const WObject_Export* object) { return dynamic_cast<const WObject*>(object); }

// An object that is not a WObject also counts as empty, because heldShape then returns a null
// shape.
bool isEmpty(const WObject_Export* object) { return object == nullptr || heldShape(object).IsNull(); }

std::string fixed(double value) {
  // The largest double has 309 digits before the point; with a sign, the point and 18 decimals
  // that makes 329 characters, so 400 hold every finite value.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, Decimals);
  // to_chars writes no terminating zero, so the end of the text has to come from result.ptr.
  return std::string(buffer, result.ptr);
}

// Appended piece by piece: g++ 12 at -O3 takes "(" + a temporary for an
// overlapping copy and stops the build with a false -Wrestrict warning.
std::string point(const gp_Pnt& p) {
  std::string text(1, '(');
  text.append(fixed(p.X())).append(1, ' ').append(fixed(p.Y())).append(1, ' ').append(fixed(p.Z())).append(1, ')');
  return text;
}

// A counter of faces, loops, edges and segments: at least four digits.
std::string counter(std::size_t value) {
  std::string digits = std::to_string(value);
  // 7 becomes 0007, while 12345 already has five digits and stays as it is.
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

const char* surfaceName(int code) {
  using description_words::SurfaceTypes;
  // The name table follows the order of the codes from Plane to OffsetSurface, so the codes and
  // the table have to change together. Entry 10 is kept for a face without a surface type and
  // entry 11 for every other code.
  if (code >= equation_type::Plane && code <= equation_type::OffsetSurface)
    return SurfaceTypes[code - equation_type::Plane];
  return code == equation_type::None ? SurfaceTypes[10] : SurfaceTypes[11];
}

// By Open CASCADE's curve type code of the edge (9 for an edge without curve).
const char* curveName(int code) {
  using description_words::CurveTypes;
  // Codes 0 to 6 index the table directly; NoEdgeCurve takes entry 7, and whatever is left, such
  // as 7 or 8, falls to entry 8.
  if (code >= 0 && code <= 6) return CurveTypes[code];
  return code == NoEdgeCurve ? CurveTypes[7] : CurveTypes[8];
}

const char* orientationName(TopAbs_Orientation orientation) {
  using description_words::Orientations;
  switch (orientation) {
    case TopAbs_FORWARD: return Orientations[0];
    case TopAbs_REVERSED: return Orientations[1];
    case TopAbs_INTERNAL: return Orientations[2];
    case TopAbs_EXTERNAL: return Orientations[3];
  }
  // A value outside the four orientations shares the last entry of the curve names.
  return description_words::CurveTypes[8];
}

int triangleCount(const TopoDS_Face& face) {
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
  // A face that has not been triangulated counts as zero triangles; nothing is meshed here.
  return triangulation.IsNull() ? 0 : triangulation->NbTriangles();
}

// Copies the text and its terminating zero when the buffer takes it.
template <class Size>
bool copyText(const std::string& text, char* buffer, Size& size) {
  // False with size 0 tells the caller that there is no text at all, as opposed to a buffer that
  // was refused.
  if (text.empty()) {
    size = 0;
    return false;
  }
  const auto length = static_cast<Size>(text.size());
  // A null buffer turns the call into a question: size receives the length of the text and the
  // result is false, so the caller can allocate and call again.
  if (buffer == nullptr || size < length) {
    size = length;
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  size = length;
  return true;
}

}  // namespace object_query_detail

// ---- QvxStringWriter ----

QvxStringWriter::QvxStringWriter(WObject_Export* object) : FObject(object) {}
QvxStringWriter::~QvxStringWriter() = default;

void QvxStringWriter::line(const char* label, const std::string& value) {
  // Two spaces per level, so an edge line inside a loop inside a face, at level 2, starts with
  // four. Label and value are joined without a separator, so any space between them has to be part
  // of the label.
  FText.append(static_cast<std::size_t>(FLevel) * 2, ' ');
  FText += label;
  FText += value;
  FText += "\r\n";
}

// Writes the type line, then picks the body by object type; a type without a body keeps just the
// type line. FText is not cleared here, so a writer serves for one description, as describeObject
// uses it.
std::string QvxStringWriter::write(bool detailed) {
  using namespace description_words;
  if (FObject == nullptr) throw std::bad_typeid();
  line(Type, getObjectClassName(FObject->getObjectType()));
  if (object_type::isSurfaceOrSolid(FObject->getObjectType())) {
    writeShapeBody(detailed);
    return FText;
  }
  switch (FObject->getObjectType()) {
    case object_type::PolyCurve: writePolyCurveBody(detailed); break;
    case object_type::Line:
    case object_type::Circle:
    case object_type::GenericCurve: writeCurveBody(); break;
    case object_type::APoint:
      if (const auto* point = dynamic_cast<const WAPoint*>(FObject))
        line(Position, object_query_detail::point(gp_Pnt(point->getX(), point->getY(), point->getZ())));
      break;
    default: break;
  }
  return FText;
}

void QvxStringWriter::writeShapeBody(bool detailed) {
  using namespace description_words;
  using object_query_detail::fixed;
  // The type code alone does not prove the class, so an object that fails this cast ends after its
  // type line.
  auto* shape = dynamic_cast<WBaseShape*>(FObject);
  if (shape == nullptr) return;
  line(NumberOfFaces, std::to_string(shape->getFaceCount()));
  line(NumberOfTriangles, std::to_string(shape->getMesh()->getFacetCount()));
  const int kind = shape->getShapeKind();
  // Volume is written for closed shapes alone, since an open surface encloses none; area is
  // written for both kinds.
  if (kind == shape_kind::ClosedSurfaceOrSolid) line(Volume, fixed(shape->getVolume()));
  if (kind == shape_kind::OpenSurface || kind == shape_kind::ClosedSurfaceOrSolid) line(Area, fixed(shape->getArea()));
  if (!detailed) return;
  line(DetailedFaceData);
  for (std::size_t i = 0; i < shape->getFaceCount(); ++i) {
    const WFace* face = shape->getFace(i);
    line(Face, object_query_detail::counter(i));
    // Each raise of FLevel is matched by a lowering at the end of the same loop body. An early
    // exit added in between would shift the indent of every later line.
    ++FLevel;
    line(SurfaceType, object_query_detail::surfaceName(face->getSurfaceType()));
    // A null face has no shape to ask, so it is listed with zero triangles instead of being left
    // out, which keeps the face numbers in step with the indices.
    line(NumberOfTriangles, std::to_string(face->isNull() ? 0 : object_query_detail::triangleCount(face->getFace())));
    line(NumberOfLoops, std::to_string(face->getLoopCount()));
    for (std::size_t j = 0; j < face->getLoopCount(); ++j) {
      const WLoop* loop = face->getLoop(j);
      line(Loop, object_query_detail::counter(j));
      ++FLevel;
      line(NumberOfEdges, std::to_string(loop->getEdgeCount()));
      for (std::size_t k = 0; k < loop->getEdgeCount(); ++k) {
        const WEdge* edge = loop->getEdge(k);
        const bool seam = edge->isSeam() != 0;
        line(Edge, object_query_detail::counter(k) + (seam ? std::string(" ") + description_words::Seam : ""));
        ++FLevel;
        // A null edge keeps its numbered heading but gets no lines below it, so the headings still
        // add up to the edge count.
        if (!edge->isNull()) writeEdgeLines(edge->getEdge(), Type, true);
        --FLevel;
      }
      --FLevel;
    }
    --FLevel;
  }
}

void QvxStringWriter::writePolyCurveBody(bool detailed) {
  using namespace description_words;
  WPolyCurveQuery query;
  // The query has to be given the curve before it is asked for the number of segments or for an
  // edge.
  query.setPolyCurve(FObject);
  const std::uint64_t count = query.getSubCurveCount();
  line(NumberOfSegments, std::to_string(count));
  const auto* polyCurve = dynamic_cast<const WPolyCurve*>(FObject);
  const TopoDS_Shape shape = heldShape(FObject);
  // A WPolyCurve knows its own length. Any other object written here is measured through its wire,
  // and one that holds no wire is given as 0.
  const double length = polyCurve != nullptr                                    ? polyCurve->getLength()
                        : (!shape.IsNull() && shape.ShapeType() == TopAbs_WIRE) ? getWireLength(TopoDS::Wire(shape))
                                                                                : 0.0;
  line(Length, object_query_detail::fixed(length));
  if (!detailed) return;
  line(DetailedSegmentData);
  for (std::uint64_t i = 0; i < count; ++i) {
    line(Segment, object_query_detail::counter(static_cast<std::size_t>(i)));
    ++FLevel;
    writeEdgeLines(query.getEdge(i), CurveType, true);
    --FLevel;
  }
}

// Handles a curve held as one edge or as a chain of edges. A single edge goes through
// writeEdgeLines without its orientation; a null shape or an empty chain adds nothing.
void QvxStringWriter::writeCurveBody() {
  const TopoDS_Shape shape = heldShape(FObject);
  if (shape.IsNull()) return;
  if (shape.ShapeType() == TopAbs_EDGE) {
    writeEdgeLines(TopoDS::Edge(shape), description_words::CurveType, false);
    return;
  }
  // A curve held as a chain: the first edge's type, the chain's ends and its length.
  const ShapeArray edges = getOrderedEdges(shape);
  if (edges.empty()) return;
  using namespace description_words;
  line(CurveType, object_query_detail::curveName(getEdgeCurveType(TopoDS::Edge(edges.front()))));
  // getEdgeEndPoints delivers both ends at once, so the inner end of the first and of the last
  // edge goes into unused. With a single edge in the chain both calls read that same edge.
  gp_Pnt start, end, unused;
  getEdgeEndPoints(TopoDS::Edge(edges.front()), start, unused);
  getEdgeEndPoints(TopoDS::Edge(edges.back()), unused, end);
  double length = 0.0;
  for (const TopoDS_Shape& edge : edges) length += getEdgeLength(TopoDS::Edge(edge));
  line(Start, object_query_detail::point(start));
  line(End, object_query_detail::point(end));
  line(Length, object_query_detail::fixed(length));
}

// The shared edge block for faces, poly-curves and single curves. The caller picks the label, as
// the type is headed differently below a face edge than in a curve, and a null edge writes
// nothing.
void QvxStringWriter::writeEdgeLines(const TopoDS_Edge& edge, const char* typeLabel, bool withOrientation) {
  using namespace description_words;
  if (edge.IsNull()) return;
  line(typeLabel, object_query_detail::curveName(getEdgeCurveType(edge)));
  if (withOrientation) line(Orientation, object_query_detail::orientationName(edge.Orientation()));
  gp_Pnt start, end;
  getEdgeEndPoints(edge, start, end);
  line(Start, object_query_detail::point(start));
  line(End, object_query_detail::point(end));
  line(Length, object_query_detail::fixed(getEdgeLength(edge)));
}

std::string describeObject(WObject_Export* object, bool detailed) {
  if (object == nullptr) throw std::bad_typeid();
  // A new writer for each call, so the text and the indent level start empty.
  QvxStringWriter writer(object);
  return writer.write(detailed);
}

// ---- shared checks ----

std::vector<WFace*> getFaceObjects(WObject_Export* object) {
  // A WFace stands for itself and a WBaseShape gives its faces in index order; anything else, null
  // included, gives an empty list. The list holds plain pointers to the object's own faces, so it
  // must not outlive the object.
  std::vector<WFace*> faces;
  if (auto* face = dynamic_cast<WFace*>(object)) {
    faces.push_back(face);
  } else if (auto* shape = dynamic_cast<WBaseShape*>(object)) {
    for (std::size_t i = 0; i < shape->getFaceCount(); ++i) faces.push_back(shape->getFace(i));
  }
  return faces;
}

// Looks at the mesh from above and compares the turning sense of the facets in the XY plane. The
// first usable facet sets the reference, and the search stops at the first facet that is vertical
// or turns the other way. A mesh without usable facets gives NoFold.
int checkPlanViewFolding(WObject_Export* object, gp_Pnt* problemPoint) {
  using namespace plan_view_folding;
  if (object_query_detail::isEmpty(object) || object->getShapeKind() != shape_kind::OpenSurface) return NotApplicable;
  // Declared outside the branches because mesh may point to it until the loop ends.
  BRepFaceMesh faceMesh;
  BRepBaseMesh* mesh = nullptr;
  if (auto* shape = dynamic_cast<WBaseShape*>(object)) {
    mesh = shape->getMesh();
  } else if (auto* face = dynamic_cast<WFace*>(object)) {
    faceMesh.addFace(face);
    mesh = &faceMesh;
  } else {
    return NotApplicable;
  }
  const auto report = [&](WBRepFacet_Export* facet, int code) {
    double x = 0, y = 0, z = 0;
    // The point is optional and is set just when the facet can give its centroid, so the caller
    // should go by the returned code and not by the point.
    if (problemPoint != nullptr && facet->getCentroid(x, y, z)) problemPoint->SetCoord(x, y, z);
    return code;
  };
  int referenceSign = 0;
  for (std::size_t i = 0; i < mesh->getFacetCount(); ++i) {
    WBRepFacet_Export* facet = mesh->getFacet(i);
    // Degenerate facets have no area in any view and would otherwise be reported as vertical.
    if (facet->isDegenerate()) continue;
    WBRepPoint_Export *a = nullptr, *b = nullptr, *c = nullptr;
    if (!facet->getPoints(a, b, c)) continue;
    double x1, y1, z1, x2, y2, z2, x3, y3, z3;
    a->getCoordinates(x1, y1, z1);
    b->getCoordinates(x2, y2, z2);
    c->getCoordinates(x3, y3, z3);
    // Twice the signed area in plan view, positive for counter-clockwise corners. (0,0), (1,0),
    // (0,1) give 1*1 - 0*0 = 1; with the last two swapped the result is -1. Corners in one line,
    // as in an upright facet, give 0.
    const double s = (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
    if (std::abs(s) < object_query_detail::FacetAreaTolerance) return report(facet, VerticalFacet);
    const int sign = s > 0.0 ? 1 : -1;
    if (referenceSign == 0) referenceSign = sign;
    else if (sign != referenceSign) return report(facet, Fold);
  }
  return NoFold;
}

bool getCommonFaceNormal(WObject_Export* object, double& x, double& y, double& z) {
  if (object == nullptr) return false;
  // A single face is accepted by its object type even if its shape kind is not OpenSurface.
  if (object->getShapeKind() != shape_kind::OpenSurface && object->getObjectType() != object_type::Face) return false;
  std::vector<gp_Dir> normals;
  for (const WFace* face : getFaceObjects(object)) {
    // One null or non-planar face settles the answer, while a planar face whose normal cannot be
    // computed is passed over below. x, y and z serve as working variables, so they may have
    // changed even when the result is false.
    if (face == nullptr || face->getSurfaceType() != equation_type::Plane) return false;
    double u = 0, v = 0;
    if (face->isNull() || !getFaceTriangleCentroidUV(face->getFace(), u, v, false)) continue;
    if (!face->getNormal(u, v, x, y, z, object_query_detail::NormalTolerance)) continue;
    // gp_Dir normalises its input and throws on a zero vector, so such values must be dropped
    // before one is built.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || x * x + y * y + z * z == 0.0) continue;
    normals.emplace_back(x, y, z);
  }
  if (normals.empty()) return false;
  // Each normal is compared with the first one, not with its neighbour, so small deviations cannot
  // add up from face to face. The angle runs from 0 to pi, which makes opposite normals differ.
  for (const gp_Dir& normal : normals)
    if (normal.Angle(normals.front()) > object_query_detail::NormalTolerance) return false;
  return true;
}

// ---- WObjectQuery ----

WObjectQuery_Export::~WObjectQuery_Export() = default;
WObjectQuery::~WObjectQuery() = default;

std::int32_t WObjectQuery::classifyPoint(WObject_Export* object, double x, double y, double z) {
  const TopoDS_Shape shape = heldShape(object);
  // Without a shape the answer is 3 and no classification takes place.
  if (shape.IsNull()) return 3;
  return toPointStateCode(classifyPointInShape(shape, gp_Pnt(x, y, z)));
}

// A null object leaves through the std::bad_typeid thrown by describeObject, not through a false
// result.
bool WObjectQuery::getDescription(WObject_Export* object, char* buffer, std::uint64_t& size) {
  return object_query_detail::copyText(describeObject(object, false), buffer, size);
}

bool WObjectQuery::getDetailedDescription(WObject_Export* object, char* buffer, std::uint64_t& size) {
  return object_query_detail::copyText(describeObject(object, true), buffer, size);
}

bool WObjectQuery::getCommonFaceNormal(WObject_Export* object, double& x, double& y, double& z) {
  return qvx::getCommonFaceNormal(object, x, y, z);
}

std::int32_t WObjectQuery::checkPlanViewFolding(WObject_Export* object) {
  return qvx::checkPlanViewFolding(object, nullptr);
}

std::uint64_t WObjectQuery::getFaceCount(WObject_Export* object) {
  if (object_query_detail::isEmpty(object)) return 0;
  const int kind = object->getShapeKind();
  // Curves, wires and points have no faces to count, so they stop here; a single face of kind
  // OpenSurface counts as 1.
  if (kind != shape_kind::OpenSurface && kind != shape_kind::ClosedSurfaceOrSolid) return 0;
  return getFaceObjects(object).size();
}

bool WObjectQuery::getBRepText(WObject_Export* object, char* buffer, std::int32_t& size) {
  // An object that is not a WObject has no shape to write, which is reported like an empty text:
  // size 0 and false.
  if (object_query_detail::held(object) == nullptr) {
    size = 0;
    return false;
  }
  return object_query_detail::copyText(shapeToBRepText(heldShape(object)), buffer, size);
}

bool WObjectQuery::isWellFormed(WObject_Export* object) {
  if (object == nullptr) return false;
  const int kind = object->getShapeKind();
  // These kinds have no faces, so they pass without a check.
  if (kind == shape_kind::Point || kind == shape_kind::Curve || kind == shape_kind::Wire) return true;
  if (kind != shape_kind::OpenSurface && kind != shape_kind::ClosedSurfaceOrSolid) return false;
  for (const WFace* face : getFaceObjects(object)) {
    // Only the first loop of each face is examined, and a face without one is passed over.
    const WLoop* loop = face != nullptr ? face->getLoop(0) : nullptr;
    if (loop == nullptr) continue;
    const std::size_t n = loop->getEdgeCount();
    for (std::size_t j = 0; j < n; ++j) {
      const WEdge* edge = loop->getEdge(j);
      // The modulo closes the ring: with three edges the pairs are 0-1, 1-2 and 2-0. Two seam
      // edges that follow each other and coincide mean that the loop runs back on itself, which is
      // the one defect looked for here.
      const WEdge* next = loop->getEdge((j + 1) % n);
      if (edge->isSeam() == 0 || next->isSeam() == 0) continue;
      if (areEdgesCoincident(edge->getEdge(), next->getEdge(), 0.0)) return false;
    }
  }
  return true;
}

bool WObjectQuery::hasFeatureCloserThan(WObject_Export* object, double distance, double& smallest) {
  const TopoDS_Shape shape = heldShape(object);
  if (shape.IsNull()) return false;
  // If no vertex finds a neighbour, this value stays and the answer is false for every finite
  // distance. With a null shape smallest is not written at all.
  smallest = std::numeric_limits<double>::max();
  VertexBoxSet seen;
  ClassifierCache classifiers;
  for (TopExp_Explorer explorer(shape, TopAbs_VERTEX); explorer.More(); explorer.Next()) {
    const TopoDS_Vertex& vertex = TopoDS::Vertex(explorer.Current());
    // Vertices at the same place are measured once; a solid's corner is met again for each edge
    // that ends there.
    if (containsCoincidentVertex(&seen, vertex)) continue;
    seen.add(vertex);
    NearestPoint nearest;
    if (!nearestElementToVertex(shape, vertex, nearest, &classifiers)) continue;
    smallest = std::min(smallest, nearest.point.Distance(BRep_Tool::Pnt(vertex)));
  }
  // Strictly closer: a smallest gap of 0.01 asked with a distance of 0.01 gives false.
  return distance > smallest;
}

void WObjectQuery::getBoundingBox(WObject_Export* object, double& xmin, double& ymin, double& zmin, double& xmax,
                                  double& ymax, double& zmax) {
  // All zeros is the answer for an object without extent, so it cannot be told from a point at the
  // origin.
  xmin = ymin = zmin = xmax = ymax = zmax = 0.0;
  const TopoDS_Shape shape = heldShape(object);
  if (shape.IsNull()) return;
  Bnd_Box box;
  // The two flags make the box follow the exact geometry, without using triangles and without
  // widening it by the shape's tolerances.
  BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
  // Get throws on a void box, which a shape without geometry leaves behind.
  if (!box.IsVoid()) box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
}

bool WObjectQuery::hasDiscreteSurface(WObject_Export* object) {
  const TopoDS_Shape shape = heldShape(object);
  if (shape.IsNull()) return false;
  const TopAbs_ShapeEnum type = shape.ShapeType();
  // A compound is turned down by its own type, even if faces on such surfaces lie inside it.
  if (type != TopAbs_FACE && type != TopAbs_SHELL && type != TopAbs_SOLID) return false;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    // The surface is tested first, since the type has no meaning for a face without one.
    if (!BRep_Tool::Surface(face).IsNull() && getFaceSurfaceType(face) == GeomAbs_OtherSurface) return true;
  }
  return false;
}

bool WObjectQuery::getInnerPoint(WObject_Export* object, double& x, double& y, double& z) {
  const TopoDS_Shape shape = heldShape(object);
  if (shape.IsNull()) return false;
  gp_Pnt inner;
  const int kind = object->getShapeKind();
  bool found = false;
  // A closed shape gets a point behind its first face, an open one a point on it; other kinds find
  // none. x, y and z are written only on success.
  if (kind == shape_kind::ClosedSurfaceOrSolid) found = getPointBehindFirstFace(shape, inner);
  else if (kind == shape_kind::OpenSurface) found = getPointOnFirstFace(shape, inner);
  if (!found) return false;
  x = inner.X();
  y = inner.Y();
  z = inner.Z();
  return true;
}

}  // namespace qvx

// The object is created with new and passes to the caller, who has to see to its release.
qvx::WObjectQuery_Export* CreateWObjectQuery() { return new qvx::WObjectQuery(); }
