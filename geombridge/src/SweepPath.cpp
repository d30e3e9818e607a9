/*
 * Cuts a sweep path into segments and turns the faces and section wires swept along them into
 * result objects. The path is set first, its points are normalised and the segments split; swept
 * parts and sections are then added in path order and collected into a SweepResult. Index i links
 * all lists: part i belongs to segment i and lies between sections i and i + 1, so there is one
 * more section than there are segments. Profiles can end as trajectories, surfaces or solids, and
 * wire results can also serve as holes of a solid. Most steps report failure by false or a null
 * shape.
 */
#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/ModellingSupport.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SubObjects.h"
#include "geombridge/Sweeper.h"
#include "geombridge/TriangleGroupBuilder.h"
#include "geombridge/WObject.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib_MakeFace.hxx>
#include <BRepLib_MakeSolid.hxx>
#include <BRepLib_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace sweep_path_detail {

constexpr double sweepTol = SweepDistanceTolerance;
constexpr double sweepPathHalfPi = 1.5707963267948966;

bool sweepIsAt(double a, double b) { return std::abs(a - b) < sweepTol; }
// Values within the tolerance count as equal, so a position a hair above b still passes as "at or
// below".
bool sweepIsAtOrBelow(double a, double b) { return sweepIsAt(a, b) || a < b; }

bool sweepCoincidesWithAny(const TopoDS_Vertex& vertex, const ShapeArray& others) {
  for (const TopoDS_Shape& other : others)
    if (areVerticesCoincident(vertex, TopoDS::Vertex(other), 0.0)) return true;
  return false;
}

bool sweepEdgeCoincidesWithAny(const TopoDS_Edge& edge, const ShapeArray& others) {
  for (const TopoDS_Shape& other : others)
    if (areEdgesCoincident(edge, TopoDS::Edge(other), 0.0)) return true;
  return false;
}

// Frees the objects made for one section or swept part on a failure.
template <class T>
bool sweepAppendObject(std::unique_ptr<T> object, std::vector<WObject*>& list) {
  if (!object || object->isNull()) return false;
  // From here on the list holds a plain pointer, which SweepResult::freeObjects deletes.
  list.push_back(object.release());
  return true;
}

// A new generic shape holding the shape with copies of the definitions; null when it takes no
// shape. The definitions are freed in every case.
std::unique_ptr<WGenericShape> sweepMakeShapeObject(const TopoDS_Shape& shape,
                                                    std::vector<std::unique_ptr<LocalAxisDefinition>>& definitions) {
  // The raw pointers keep the order of the definitions, which the callers fill in step with their
  // faces. They are valid only until the clear below, so the assignment has to come first.
  std::vector<LocalAxisDefinition*> raw;
  for (const auto& definition : definitions) raw.push_back(definition.get());
  auto object = std::make_unique<WGenericShape>();
  const bool stored = object->assignShapeAndAxes(shape, raw);
  definitions.clear();
  if (!stored || object->isNull()) return nullptr;
  return object;
}

// The shape healed when it is not valid; a null shape when it stays invalid.
TopoDS_Shape sweepValidOrHealed(const TopoDS_Shape& shape) {
  if (isShapeValid(shape)) return shape;
  TopoDS_Shape healed = makeSolidFromShells(shape);
  return isShapeValid(healed) ? healed : TopoDS_Shape();
}

// The unit normal of the section face at the centroid of its first triangle.
bool sweepSectionNormal(const TopoDS_Face& face, gp_Dir& normal, const WGenericShape& object) {
  TopLoc_Location location;
  const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
  if (triangulation.IsNull() || triangulation->NbTriangles() < 1 || !triangulation->HasUVNodes()) return false;
  int n1 = 0, n2 = 0, n3 = 0;
  triangulation->Triangle(1).Get(n1, n2, n3);
  // The mean of the three UV nodes lies inside the triangle, and so on the material of the face
  // even when the section has holes. A centre taken over the whole face could fall into a hole.
  const gp_XY uv =
      (triangulation->UVNode(n1).XY() + triangulation->UVNode(n2).XY() + triangulation->UVNode(n3).XY()) / 3.0;
  const WFace* faceObject = object.getFaceCount() > 0 ? object.getFace(0) : nullptr;
  double x = 0, y = 0, z = 0;
  if (!faceObject || !faceObject->getNormal(uv.X(), uv.Y(), x, y, z, 1e-12)) return false;
  // gp_Dir raises an exception for a vector without length, so a zero normal has to be caught
  // before.
  if (gp_Vec(x, y, z).Magnitude() <= 0.0) return false;
  normal = gp_Dir(x, y, z);
  return true;
}

}  // namespace sweep_path_detail

using namespace sweep_path_detail;

// ---- results record ------------------------------------------------------------------------

void SweepResult::freeObjects() {
  for (WObject* object : sectionObjects) delete object;
  for (WObject* object : sweptObjects) delete object;
  // Clearing the lists makes a second call harmless, as no deleted pointer remains in them.
  sectionObjects.clear();
  sweptObjects.clear();
}

// ---- path ------------------------------------------------------------------------------------

SweeperPath::SweeperPath() = default;
SweeperPath::~SweeperPath() = default;

// The path is cloned, so the caller keeps its own; newPath must not be null. The query works on
// the clone and has to be pointed at it again on each change, because the reset frees the previous
// one. Only the edge cache is invalidated: path points and segments stay as they were.
void SweeperPath::setPath(const WPolyCurve* newPath) {
  path.reset(newPath->clone());
  query.setPolyCurve(path.get());
  edgesValid = false;
}

TopoDS_Wire SweeperPath::pathWire() const {
  if (!path || path->isNull() || path->getStatus() != 1) return TopoDS_Wire();
  return path->getWire();
}

// The edges are worked out on first use and kept until setPath is called. The returned reference
// is to that cache, so it shows new content after a later change of path.
const ShapeArray& SweeperPath::orderedEdges() {
  if (!edgesValid) {
    edges = getOrderedEdges(pathWire());
    edgesValid = true;
  }
  return edges;
}

double SweeperPath::pathLength() {
  double length = 0.0;
  for (const TopoDS_Shape& edge : orderedEdges()) length += getEdgeLength(TopoDS::Edge(edge));
  return length;
}

// Leaves the points sorted, none beyond the path length, and the last one at the end of the path.
// With length 10, the points 12 and 4 become 4 and 10; an empty list becomes just 10.
// splitIntoSegments needs this order, since it walks from one point to the next.
void SweeperPath::normalisePathPoints() {
  std::sort(pathPoints.begin(), pathPoints.end());
  const double length = pathLength();
  std::erase_if(pathPoints, [length](double point) { return point > length; });
  // A last point within the tolerance of the end stands for the end itself; adding the length as
  // well would ask for a segment of almost no length.
  if (pathPoints.empty() || (pathPoints.back() < length && !sweepIsAt(pathPoints.back(), length)))
    pathPoints.push_back(length);
}

// Cuts a piece out of one path edge, with from and to measured as lengths from the edge's start in
// path direction. Lengths are turned into curve parameters in proportion, which is exact where the
// parameter runs evenly with length, as on lines and circles. An edge of length 10 with parameters
// 0 to 5, cut from 4 to 10, gives 2 to 5.
TopoDS_Edge SweeperPath::trimPathEdge(std::size_t index, double from, double to) {
  const ShapeArray& all = orderedEdges();
  if (index >= all.size() || all[index].IsNull()) return TopoDS_Edge();
  const TopoDS_Edge& edge = TopoDS::Edge(all[index]);
  const double length = getEdgeLength(edge);
  if (length < sweepTol) return TopoDS_Edge();
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) return TopoDS_Edge();
  const bool reversed = edge.Orientation() == TopAbs_REVERSED;
  // On a reversed edge the path enters at the last parameter. The same cut from 4 to 10 then runs
  // from 3 down to 0, and the limits are swapped back for the maker so that the lower one comes
  // first.
  const double p0 = reversed ? last : first;
  const double p1 = reversed ? first : last;
  // Cuts at either end use the stored parameter itself, so no rounding moves the end point away
  // from the neighbouring edge.
  const double q0 = from < sweepTol ? p0 : p0 + (p1 - p0) * from / length;
  const double q1 = to >= length ? p1 : p0 + (p1 - p0) * to / length;
  BRepBuilderAPI_MakeEdge maker(curve, reversed ? q1 : q0, reversed ? q0 : q1);
  return maker.IsDone() ? maker.Edge() : TopoDS_Edge();
}

// Builds the wire between two lengths along the path by walking the edges with a running length.
// For edges of length 4 and 6, the stretch from 2 to 7 takes 2 to 4 of the first edge and 0 to 3
// of the second. Edges wholly inside are used as they are and only the end pieces are trimmed.
TopoDS_Wire SweeperPath::subPath(double from, double to) {
  BRepLib_MakeWire maker;
  double start = 0.0;
  const ShapeArray& all = orderedEdges();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const double end = start + getEdgeLength(TopoDS::Edge(all[i]));
    const double edgeStart = start;
    // The running length moves on before the skip below, because skipped edges count towards the
    // position of later ones.
    start = end;
    if (sweepIsAtOrBelow(end, from)) continue;
    if (sweepIsAt(edgeStart, to) || edgeStart > to) break;
    TopoDS_Edge piece;
    if (sweepIsAt(edgeStart, from) || edgeStart > from)
      piece = sweepIsAtOrBelow(end, to) ? TopoDS::Edge(all[i]) : trimPathEdge(i, 0.0, to - edgeStart);
    else piece = trimPathEdge(i, from - edgeStart, sweepIsAtOrBelow(end, to) ? end - edgeStart : to - edgeStart);
    if (piece.IsNull()) return TopoDS_Wire();
    maker.Add(piece);
  }
  // A stretch that took in no edge leaves the maker in its empty state, and so also gives a null
  // wire.
  if (maker.Error() != BRepLib_WireDone) return TopoDS_Wire();
  return maker.Wire();
}

bool SweeperPath::splitIntoSegments() {
  // After normalisation a lone point is the path end, so the whole wire is the one segment. It is
  // stored unchecked, even when pathWire returns a null wire.
  if (pathPoints.size() <= 1) {
    segments.push_back(pathWire());
    return true;
  }
  const double length = pathLength();
  double begin = 0.0;
  for (double point : pathPoints) {
    // A point at the start closes no segment. With length 10, the points 0, 4 and 10 give the two
    // segments 0 to 4 and 4 to 10.
    if (sweepIsAtOrBelow(point, 0.0)) continue;
    if (sweepIsAt(begin, length) || begin > length) return true;
    const TopoDS_Wire segment = subPath(begin, point);
    // Segments cut before the failure remain in the list.
    if (segment.IsNull()) return false;
    segments.push_back(segment);
    begin = point;
  }
  return true;
}

bool SweeperPath::profileSharesEdgeWithPath(const TopoDS_Shape& profile) {
  const TopoDS_Wire wire = pathWire();
  if (wire.IsNull() || profile.IsNull()) return false;
  const ShapeArray profileEdges = getOrderedEdges(profile);
  for (const TopoDS_Shape& edge : orderedEdges())
    if (sweepEdgeCoincidesWithAny(TopoDS::Edge(edge), profileEdges)) return true;
  return false;
}

// Section 0 is taken at the start of the first segment and section i at the end of segment i - 1.
// With two segments the valid indices are therefore 0, 1 and 2.
bool SweeperPath::tangentAtSection(std::size_t index, gp_Dir& direction) {
  if (index > segments.size() || segments.empty()) return false;
  const ShapeArray segmentEdges = getOrderedEdges(segments[index > 0 ? index - 1 : 0]);
  if (segmentEdges.empty()) return false;
  const TopoDS_Edge& edge = TopoDS::Edge(index > 0 ? segmentEdges.back() : segmentEdges.front());
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) return false;
  gp_Pnt point;
  gp_Vec derivative;
  curve->D1(index > 0 ? last : first, point, derivative);
  direction = gp_Dir(derivative);
  return true;
}

bool SweeperPath::isTangentContinuous() { return query.isTangentContinuous(); }

// ---- intermediate results ---------------------------------------------------------------------

SweeperIntermediateResults::~SweeperIntermediateResults() = default;

void SweeperIntermediateResults::addSweptShape(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Face> faces;
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE)) faces.push_back(TopoDS::Face(face));
  // A shape without faces still takes its place in the list, so later parts keep the index of
  // their segment. An empty part is turned down when the swept objects are collected.
  sweptParts.push_back(std::move(faces));
}

void SweeperIntermediateResults::addSection(const TopoDS_Wire& wire) { sections.push_back(wire); }

TopoDS_Wire SweeperIntermediateResults::section(std::size_t index) const {
  return index < sections.size() ? sections[index] : TopoDS_Wire();
}

// Finds for each section the vertex that lies off the path, which is the point being swept. The
// first such vertex is taken.
bool SweeperIntermediateResultsPoint::collectPointVertices(SweeperPath& path) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    // The last section lies at the end of the last segment: its path end is found there.
    ShapeArray onPath;
    if (!path.segments.empty())
      onPath = collectSubShapes(path.segments[std::min(i, path.segments.size() - 1)], TopAbs_VERTEX);
    for (const TopoDS_Shape& vertex : collectSubShapes(sections[i], TopAbs_VERTEX)) {
      if (sweepCoincidesWithAny(TopoDS::Vertex(vertex), onPath)) continue;
      pointVertices.push_back(TopoDS::Vertex(vertex));
      break;
    }
  }
  // A section whose vertices all lie on the path adds nothing, and the missing entry shows up in
  // this comparison. The list must be empty at the start for the counts to match.
  return pointVertices.size() == sections.size();
}

bool SweeperIntermediateResultsPoint::collectTrajectories(SweeperPath& path) {
  for (std::size_t i = 0; i < sweptParts.size(); ++i) {
    const ShapeArray onPath =
        i < path.segments.size() ? collectSubShapes(path.segments[i], TopAbs_VERTEX) : ShapeArray();
    BRepBuilderAPI_MakeWire maker;
    for (const TopoDS_Face& face : sweptParts[i])
      for (const TopoDS_Shape& shape : getOrderedEdges(face)) {
        const TopoDS_Edge& edge = TopoDS::Edge(shape);
        // An edge with either end on a path vertex belongs to the path or to a section joined to
        // it. What remains is the line that the free point draws along the segment.
        if (!sweepCoincidesWithAny(TopExp::FirstVertex(edge), onPath) &&
            !sweepCoincidesWithAny(TopExp::LastVertex(edge), onPath))
          maker.Add(edge);
      }
    // A part in which no edge was left over fails here, because the maker never received one.
    if (!maker.IsDone() || maker.Wire().IsNull()) return false;
    trajectories.push_back(maker.Wire());
  }
  return true;
}

// A swept wire has no end faces that could be cut open, so holes are ignored.
void SweeperIntermediateResultsWire::addHoleResults(SweeperIntermediateResultsWire*) {}

bool SweeperIntermediateResultsWire::collectSectionObjects(SweeperPath&, SweepResult& record) {
  for (const TopoDS_Wire& wire : sections)
    if (!sweepAppendObject(createWPolyCurveFromShape(wire, true), record.sectionObjects)) return false;
  return true;
}

bool SweeperIntermediateResultsWire::collectSweptObjects(SweeperPath& path, SweepResult& record) {
  for (std::size_t i = 0; i < sweptParts.size(); ++i) {
    if (sweptParts[i].empty() || i >= path.segments.size()) return false;
    if (!sweepAppendObject(makeSweptSurface(i, path.segments[i]), record.sweptObjects)) return false;
  }
  return true;
}

std::unique_ptr<WGenericShape> SweeperIntermediateResultsWire::makeSweptSurface(std::size_t index,
                                                                                const TopoDS_Wire& segment) {
  std::vector<TopoDS_Shape> faces;
  std::vector<std::unique_ptr<LocalAxisDefinition>> definitions;
  for (const TopoDS_Face& face : sweptParts[index]) {
    // Faces and definitions are filled in step, one definition per face.
    faces.push_back(face);
    definitions.push_back(std::make_unique<SweepAxisDefinition>(face, false, segment));
  }
  const TopoDS_Shape shell = makeShellOfFaces(sewSweepFaces(faces));
  // The copy gets geometry of its own but no mesh, so later healing works on data not shared with
  // the swept parts.
  BRepBuilderAPI_Copy copy(shell, true, false);
  TopoDS_Shape shape = copy.Shape();
  if (shape.IsNull()) return nullptr;
  shape = sweepValidOrHealed(shape);
  if (shape.IsNull() || !isSelfIntersectionFree(shape)) return nullptr;
  return sweepMakeShapeObject(shape, definitions);
}

// Sews the faces with a tolerance taken from the shapes themselves: the largest found on any face,
// edge or vertex, at least 1e-7, widened by a fifth. A vertex tolerance of 1e-5 as the largest
// gives 1.2e-5. Each input must be a face, as the cast raises an exception otherwise.
TopoDS_Shape sewSweepFaces(const std::vector<TopoDS_Shape>& faces) {
  BRepBuilderAPI_Sewing sewing(1e-6, true, true, true, false);
  double tolerance = 1e-7;
  for (const TopoDS_Shape& face : faces) {
    sewing.Add(face);
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Face(face)));
    for (const TopoDS_Shape& edge : getOrderedEdges(face))
      tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Edge(edge)));
    for (TopExp_Explorer explorer(face, TopAbs_VERTEX); explorer.More(); explorer.Next())
      tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Vertex(explorer.Current())));
  }
  // Each edge may join two faces at most, as a plain shell or solid boundary requires.
  sewing.SetNonManifoldMode(false);
  sewing.SetFaceMode(true);
  sewing.SetFloatingEdgesMode(false);
  sewing.SetSameParameterMode(true);
  sewing.SetMinTolerance(1e-7);
  sewing.SetMaxTolerance(2e100);
  // This replaces the 1e-6 given to the constructor. The upper limit set before is so large that
  // it never restrains the value.
  sewing.SetTolerance(1.2 * tolerance);
  sewing.Perform();
  return sewing.SewedShape();
}

namespace sweep_path_detail {

// The wire a without the edges that coincide with edges of b; false (a unchanged) unless every
// edge of b was found in a.
bool sweepWireWithoutEdgesOf(TopoDS_Wire& a, const TopoDS_Wire& b) {
  const ShapeArray extraEdges = getOrderedEdges(b);
  BRepBuilderAPI_MakeWire maker;
  std::size_t removed = 0;
  for (const TopoDS_Shape& edge : getOrderedEdges(a)) {
    if (sweepEdgeCoincidesWithAny(TopoDS::Edge(edge), extraEdges)) ++removed;
    else maker.Add(TopoDS::Edge(edge));
  }
  // If a has 5 edges and b has 1, one match must be found and a wire of 4 remains. When all edges
  // of a are removed the maker is empty, and that counts as failure too.
  if (removed != extraEdges.size() || !maker.IsDone()) return false;
  a = maker.Wire();
  return true;
}

}  // namespace sweep_path_detail

// Both results must come from sweeps cut at the same sections. Wires are changed one after
// another, so after a failure the earlier ones are already shortened.
bool SweeperIntermediateResultsWireDeleteExtra::removeExtraSectionEdges(const SweeperIntermediateResults& extra) {
  if (sections.size() != extra.sections.size()) return false;
  for (std::size_t i = 0; i < sections.size(); ++i)
    if (!sweepWireWithoutEdgesOf(sections[i], extra.sections[i])) return false;
  return true;
}

bool SweeperIntermediateResultsWireDeleteExtra::removeExtraFaces(const SweeperIntermediateResults& extra) {
  if (sweptParts.size() != extra.sweptParts.size()) return false;
  for (std::size_t i = 0; i < sweptParts.size(); ++i) {
    std::size_t removed = 0;
    // The predicate also counts its hits, since the part is accepted only if as many faces go as
    // the extra sweep has there. With one extra face and no match, 0 against 1 ends in failure.
    std::erase_if(sweptParts[i], [&](const TopoDS_Face& face) {
      for (const TopoDS_Face& other : extra.sweptParts[i])
        if (areFacesCoincident(face, other, 0.0)) {
          ++removed;
          return true;
        }
      return false;
    });
    if (removed != extra.sweptParts[i].size()) return false;
  }
  return true;
}

// ---- swept solids -----------------------------------------------------------------------------

void SweeperIntermediateResultsSolid::addHoleResults(SweeperIntermediateResultsWire* results) {
  // Only the pointer is kept, so the hole results must stay alive until sections and solids have
  // been collected.
  holeResults.push_back(results);
}

bool SweeperIntermediateResultsSolid::collectSectionObjects(SweeperPath& path, SweepResult& record) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    TopoDS_Face face;
    if (!makeSectionFace(i, face) || face.IsNull()) return false;
    auto object = std::make_unique<WGenericShape>();
    if (!object->assignShape(face) || object->isNull()) return false;
    gp_Dir tangent, normal;
    if (!path.tangentAtSection(i, tangent)) return false;
    // The normal is read from the shape the object holds, so that the triangulation and the face
    // object queried belong together.
    if (!sweepSectionNormal(TopoDS::Face(object->getShape()), normal, *object)) return false;
    // The section is turned to face along the path. With tangent +Z and normal -Z the angle is pi,
    // above half pi, so it is reversed; a normal at right angles is left alone.
    if (tangent.Angle(normal) > sweepPathHalfPi) object->reverse();
    record.sectionObjects.push_back(object.release());
  }
  return true;
}

bool SweeperIntermediateResultsSolid::collectSweptObjects(SweeperPath& path, SweepResult& record) {
  for (std::size_t i = 0; i < sweptParts.size(); ++i) {
    if (sweptParts[i].empty() || i >= path.segments.size()) return false;
    if (!sweepAppendObject(makeSolid(i, path.segments[i]), record.sweptObjects)) return false;
  }
  return true;
}

// Builds the flat face of a section, with the sections of the holes at the same index cut out. The
// face argument is already set to the outer face before the holes are handled, so it means
// something only when true is returned.
bool SweeperIntermediateResultsSolid::makeSectionFace(std::size_t index, TopoDS_Face& face) const {
  BRepLib_MakeFace outer(section(index), true);
  if (!outer.IsDone()) return false;
  face = outer.Face();
  if (holeResults.empty()) return true;
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  BRepLib_MakeFace withHoles(face);
  for (const SweeperIntermediateResultsWire* hole : holeResults) {
    // The hole is first made as a face of its own on the surface of the outer one, which orients
    // its wire to enclose material. Reversing that wire then makes it bound a gap.
    BRepBuilderAPI_MakeFace holeFace(surface, hole->section(index), true);
    if (!holeFace.IsDone()) return false;
    const ShapeArray wires = collectSubShapes(holeFace.Face(), TopAbs_WIRE);
    if (wires.size() != 1) return false;
    withHoles.Add(TopoDS::Wire(wires.front().Reversed()));
  }
  if (!withHoles.IsDone()) return false;
  face = withHoles.Face();
  if (!isShapeValid(face)) {
    face = TopoDS::Face(makeSolidFromShells(face));
    if (!isShapeValid(face)) return false;
  }
  return true;
}

namespace sweep_path_detail {

// Whether the end cap falls back onto the start cap (a closed path swept once around).
bool sweepCapsCoincide(const TopoDS_Face& start, const TopoDS_Face& end) {
  const ShapeArray startEdges = getOrderedEdges(start);
  const ShapeArray endEdges = getOrderedEdges(end);
  if (startEdges.size() != endEdges.size()) return false;
  for (const TopoDS_Shape& edge : startEdges)
    if (!sweepEdgeCoincidesWithAny(TopoDS::Edge(edge), endEdges)) return false;
  // Matching edges alone are not enough, because different surfaces can span the same boundary.
  return start.IsSame(end) || ShapeCompare::hasSameSurfaceDefinition(start, end);
}

// The solid of the shell, turned outwards, valid and free of self-intersection; null otherwise.
TopoDS_Shape sweepSolidOfShell(const TopoDS_Shell& shell) {
  BRepLib_MakeSolid maker(shell);
  if (!maker.IsDone()) return TopoDS_Shape();
  TopoDS_Shape solid = maker.Solid();
  GProp_GProps properties;
  BRepGProp::VolumeProperties(solid, properties, 1e-7);
  // A shell turned inside out yields a negative volume: a unit cube gives -1 and is rebuilt from
  // the reversed shell. Negative values smaller than 1e-7 are taken as rounding and do not turn
  // it.
  if (properties.Mass() < 0.0 && std::abs(properties.Mass()) >= 1e-7) {
    BRepLib_MakeSolid reversed(TopoDS::Shell(shell.Reversed()));
    if (!reversed.IsDone()) return TopoDS_Shape();
    solid = reversed.Solid();
  }
  if (!isShapeValid(solid)) {
    solid = TopoDS::Solid(makeSolidFromShells(solid));
    if (!isShapeValid(solid)) return TopoDS_Shape();
  }
  if (!isSelfIntersectionFree(solid)) {
    // The second try starts from a copy with fresh geometry and no mesh, rebuilt once. If it still
    // cuts itself, the solid is given up.
    BRepBuilderAPI_Copy copy(solid, true, false);
    solid = TopoDS::Solid(makeSolidFromShells(copy.Shape()));
    if (!isSelfIntersectionFree(solid)) return TopoDS_Shape();
  }
  return solid;
}

}  // namespace sweep_path_detail

// Closes the swept faces of one segment into a solid. Outer faces, end caps and hole faces are
// collected in that order, each with its definition, then sewn, made into a shell and turned into
// a solid.
std::unique_ptr<WGenericShape> SweeperIntermediateResultsSolid::makeSolid(std::size_t index,
                                                                          const TopoDS_Wire& segment) {
  std::vector<TopoDS_Shape> faces;
  std::vector<std::unique_ptr<LocalAxisDefinition>> definitions;
  const auto addFace = [&](const TopoDS_Face& face, std::unique_ptr<LocalAxisDefinition> definition) {
    faces.push_back(face);
    definitions.push_back(std::move(definition));
  };
  for (const TopoDS_Face& face : sweptParts[index])
    addFace(face, std::make_unique<SweepAxisDefinition>(face, true, segment));
  TopoDS_Face startCap, endCap;
  if (!makeSectionFace(index, startCap) || !makeSectionFace(index + 1, endCap)) return nullptr;
  // When the sweep returns to its start the faces already close on themselves, and the two caps
  // would only form a wall inside the solid.
  if (!sweepCapsCoincide(startCap, endCap)) {
    addFace(startCap, std::make_unique<PlaneAxisDefinition>(startCap, true));
    addFace(endCap, std::make_unique<PlaneAxisDefinition>(endCap, true));
  }
  for (const SweeperIntermediateResultsWire* hole : holeResults)
    if (index < hole->sweptParts.size())
      for (const TopoDS_Face& face : hole->sweptParts[index])
        addFace(face, std::make_unique<SweepAxisDefinition>(face, true, segment));
  const TopoDS_Shape solid = sweepSolidOfShell(TopoDS::Shell(makeShellOfFaces(sewSweepFaces(faces))));
  if (solid.IsNull()) return nullptr;
  return sweepMakeShapeObject(solid, definitions);
}

}  // namespace qvx
