/*
 * Wraps the faces, wires and edges of an OpenCASCADE shape in objects that answer queries about
 * geometry, orientation and topology. Binding runs top down: a face stores its shape and surface,
 * then builds a loop per wire, and each loop builds its edges. Loops read the face's shape while
 * they bind, so that shape has to be set first. Children keep plain pointers back to their parent.
 * Queries on something unbound give a null, zero or NoValue result or a failure code.
 */
#include "geombridge/SubObjects.h"

#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/TextForm.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WBaseShape.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace qvx {

WEquation::~WEquation() = default;

// ---- WSurface ----

WSurface::WSurface(const TopoDS_Face& topoFace, WFace* owner) : face(owner) {
  // A null face leaves the adaptor unloaded, which is the state isNull() reports and the other
  // queries test before they use the adaptor.
  if (topoFace.IsNull()) return;
  Handle(Geom_Surface) geometry = BRep_Tool::Surface(topoFace);
  if (!geometry.IsNull()) surface.Load(geometry);
}

WSurface::~WSurface() = default;

bool WSurface::isNull() const { return surface.Surface().IsNull(); }

int WSurface::getEquationType() const {
  if (isNull()) return equation_type::None;
  // The code is the kernel's surface enumerator shifted by 9: a plane (0) gives 9, a cylinder (1)
  // gives 10. It therefore depends on the order of GeomAbs_SurfaceType.
  return static_cast<int>(surface.GetType()) + 9;
}

std::string WSurface::getEquationText() const {
  if (face == nullptr || face->isNull()) return "0, ";
  return faceSurfaceText(face->getShape());
}

std::string faceSurfaceText(const TopoDS_Shape& topoFace) {
  if (topoFace.IsNull()) return "0, ";
  // The flags copy the geometry but not the triangulation, so the text holds no mesh. If the copy
  // fails, the face itself is written, with any mesh it carries.
  BRepBuilderAPI_Copy copier(topoFace, Standard_True, Standard_False);
  const TopoDS_Shape written = copier.IsDone() ? copier.Shape() : topoFace;
  return "0, " + writeBRepText(written);
}

// ---- WCurve ----

WCurve::~WCurve() = default;

bool WCurve::isNull() const { return adaptor.Curve().IsNull(); }

int WCurve::getEquationType() const { return isNull() ? equation_type::None : toCurveTypeCode(adaptor.GetType()); }

std::string WCurve::getEquationText() const {
  if (owner == nullptr) return {};
  return "0, " + owner->getBRepText();
}

// ---- WEdge ----

WEdge_Export::~WEdge_Export() = default;

WEdge::WEdge() = default;
WEdge::~WEdge() = default;

int WEdge::getObjectType() const { return object_type::Edge; }
int WEdge::getShapeKind() const { return shape_kind::Curve; }
int WEdge::getEquationType() const { return curve.getEquationType(); }

void WEdge::getParameterRange(double& first, double& last) const {
  if (curve.isNull()) {
    first = last = 0.0;
    return;
  }
  first = curve.adaptor.FirstParameter();
  last = curve.adaptor.LastParameter();
}

// Points follow the direction of the curve, not that of the edge in its wire: with the last
// argument False, TopExp::Vertices ignores the orientation. A caller that walks a loop has to swap
// the ends when getDirection() is -1. A missing vertex leaves its point at zero, and the tolerance
// is the larger of those found.
void WEdge::getVertices(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                        double& tolerance) const {
  x1 = y1 = z1 = x2 = y2 = z2 = tolerance = 0.0;
  if (isNull()) return;
  TopoDS_Vertex first, last;
  TopExp::Vertices(getEdge(), first, last, Standard_False);
  if (!first.IsNull()) {
    const gp_Pnt p = BRep_Tool::Pnt(first);
    x1 = p.X();
    y1 = p.Y();
    z1 = p.Z();
    tolerance = BRep_Tool::Tolerance(first);
  }
  if (!last.IsNull()) {
    const gp_Pnt p = BRep_Tool::Pnt(last);
    x2 = p.X();
    y2 = p.Y();
    z2 = p.Z();
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(last));
  }
}

bool WEdge::getPoint(double u, double& x, double& y, double& z) const {
  x = y = z = NoValue;
  if (curve.isNull() || std::abs(u) >= UndefinedMagnitude) return false;
  const gp_Pnt p = curve.adaptor.Value(u);
  x = p.X();
  y = p.Y();
  z = p.Z();
  return true;
}

int WEdge::getDirection() const { return direction; }
int WEdge::isSeam() const { return seam; }

// The shape is stored before the curve is looked up, so after a failure the caller can tell the
// cases apart: no shape means a null edge, a shape without a curve means an edge with no 3D curve,
// and a shape with a curve means a curve type without a code. WLoop::buildEdges relies on this.
bool WEdge::bind(const TopoDS_Edge& edge, const TopoDS_Shape& face) {
  if (edge.IsNull()) return false;
  parentFace = face;
  setShape(edge);
  double first = 0, last = 0;
  Handle(Geom_Curve) geometry = BRep_Tool::Curve(edge, first, last);
  if (geometry.IsNull()) return false;
  curve.adaptor.Load(geometry, first, last);
  // The curve is a member of this edge and points back to it, so the edge must stay at its
  // address; loops hold edges through shared pointers, and moving those leaves the edge in place.
  curve.owner = this;
  return getEquationType() != equation_type::None;
}

// ---- WLoop ----

WLoop_Export::~WLoop_Export() = default;

WLoop::WLoop() = default;
WLoop::~WLoop() = default;

int WLoop::getObjectType() const { return object_type::Loop; }
int WLoop::getShapeKind() const { return shape_kind::Wire; }
int WLoop::isOuter() const { return outer; }
std::size_t WLoop::getEdgeCount() const { return edges.size(); }
WEdge* WLoop::getEdge(std::size_t index) const { return index < edges.size() ? edges[index].get() : nullptr; }

bool WLoop::bind(const TopoDS_Wire& wire, WObject* faceObject) {
  setShape(wire);
  face = faceObject;
  if (isNull() || face == nullptr) return false;
  edges.clear();
  const TopoDS_Wire outerWire = BRepTools::OuterWire(face->getFace());
  // Comparing the underlying TShape ignores orientation, so a wire reached with another
  // orientation than the one OuterWire returns still matches.
  outer = (!outerWire.IsNull() && outerWire.TShape() == wire.TShape()) ? 1 : 0;
  if (!buildEdges()) return false;
  rotateToLowestVertex();
  markSeamEdges();
  return true;
}

// Needs a non-null face, which bind() has checked. The wire explorer walks edges by connection and
// can stop early on a badly connected wire, so its result is kept only if it found as many edges
// as a plain traversal. With 3 of 4 found, the list is dropped and getOrderedEdges supplies it
// instead.
bool WLoop::collectEdges(std::vector<TopoDS_Edge>& list) const {
  list.clear();
  if (isNull()) return false;
  const TopoDS_Wire wire = getWire();
  for (BRepTools_WireExplorer explorer(wire, face->getFace()); explorer.More(); explorer.Next())
    list.push_back(explorer.Current());
  std::size_t count = 0;
  for (TopExp_Explorer explorer(wire, TopAbs_EDGE); explorer.More(); explorer.Next()) ++count;
  if (count != list.size()) list.clear();
  if (list.empty())
    for (const TopoDS_Shape& edge : getOrderedEdges(wire)) list.push_back(TopoDS::Edge(edge));
  return !list.empty();
}

// Appends to the edge list, which bind() has emptied beforehand. A wire made only of edges without
// a 3D curve succeeds with no edges, so callers can't assume that a bound loop has one.
bool WLoop::buildEdges() {
  if (isNull()) return false;
  std::vector<TopoDS_Edge> list;
  if (!collectEdges(list)) return false;
  const TopoDS_Shape parent = face->getShape();
  for (const TopoDS_Edge& edge : list) {
    if (edge.IsNull()) continue;
    auto edgeObject = std::make_shared<WEdge>();
    if (edgeObject->bind(edge, parent)) {
      edgeObject->setDirection(edge.Orientation() == TopAbs_REVERSED ? -1 : 1);
      edges.push_back(edgeObject);
    } else if (edgeObject->isNull() || !edgeObject->getCurve().isNull()) {
      return false;
    }
    // Otherwise the edge has no 3D curve (a degenerate pole edge) and is left out.
  }
  return true;
}

// Makes the loop start at the edge whose start point, in walking direction, is nearest to the
// point getLowestVertexPoint gives. The cyclic order is kept: with edges A, B, C, D and best = 2
// the result is C, D, A, B. On equal distances the earlier edge wins.
void WLoop::rotateToLowestVertex() {
  double rx = 0, ry = 0, rz = 0;
  if (!getLowestVertexPoint(getShape(), rx, ry, rz)) return;
  const gp_Pnt lowest(rx, ry, rz);
  std::size_t best = 0;
  double bestDistance = RealLast();
  for (std::size_t i = 0; i < edges.size(); ++i) {
    double x1, y1, z1, x2, y2, z2, tolerance;
    edges[i]->getVertices(x1, y1, z1, x2, y2, z2, tolerance);
    const gp_Pnt start = edges[i]->getDirection() == 1 ? gp_Pnt(x1, y1, z1) : gp_Pnt(x2, y2, z2);
    const double distance = start.Distance(lowest);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  // An empty loop also leaves here, because bestDistance is still RealLast().
  if (bestDistance > tolerance::Linear3D || best == 0) return;
  std::rotate(edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(best), edges.end());
}

// A seam is an edge that the wire passes twice, as on the side face of a full cylinder. Both
// passes share one TShape but differ in orientation, so the TShape is compared and both edge
// objects are marked.
void WLoop::markSeamEdges() {
  for (std::size_t i = 0; i < edges.size(); ++i)
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      if (edges[i]->isNull() || edges[j]->isNull()) continue;
      if (edges[i]->getShape().TShape() == edges[j]->getShape().TShape()) {
        edges[i]->setSeam(1);
        edges[j]->setSeam(1);
      }
    }
}

// ---- WFace ----

WFace_Export::~WFace_Export() = default;

WFace::WFace() = default;

WFace::~WFace() = default;

int WFace::getObjectType() const { return object_type::Face; }
int WFace::getShapeKind() const { return shape_kind::OpenSurface; }
int WFace::getStatus() const { return status; }
int WFace::getSurfaceType() const { return surface != nullptr ? surface->getEquationType() : equation_type::None; }

// Evaluates the underlying surface, so a point outside the face's loops is still computed.
bool WFace::getPointAt(double u, double v, double& x, double& y, double& z) const {
  x = y = z = NoValue;
  if (surface == nullptr || surface->isNull() || std::abs(u) >= UndefinedMagnitude || std::abs(v) >= UndefinedMagnitude)
    return false;
  const gp_Pnt p = surface->getAdaptor().Value(u, v);
  x = p.X();
  y = p.Y();
  z = p.Z();
  return true;
}

bool WFace::getParameters(double x, double y, double z, double& u, double& v, double maxDistance) const {
  if (isNull() || getShape().ShapeType() != TopAbs_FACE) return false;
  return projectPointOnFace(gp_Pnt(x, y, z), getFace(), u, v, maxDistance);
}

bool WFace::getNormal(double u, double v, double& x, double& y, double& z, double tolerance) const {
  if (axisDefinition == nullptr) {
    x = y = z = NoValue;
    return false;
  }
  return axisDefinition->getNormal(u, v, x, y, z, tolerance);
}

bool WFace::getLocalAxes(double u, double v, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                         double& nx, double& ny, double& nz) {
  if (axisDefinition == nullptr) {
    x1 = y1 = z1 = x2 = y2 = z2 = nx = ny = nz = NoValue;
    return false;
  }
  return axisDefinition->getLocalAxes(u, v, x1, y1, z1, x2, y2, z2, nx, ny, nz);
}

int WFace::classifyPoint(double x, double y, double z, double tolerance) const {
  if (isNull() || getShape().ShapeType() != TopAbs_FACE) return 3;
  const TopoDS_Face topoFace = getFace();
  // The caller's tolerance can only widen the test: a value of 0 is raised to the face's own
  // tolerance or Linear3D, whichever is larger.
  const double effective = std::max({tolerance, BRep_Tool::Tolerance(topoFace), tolerance::Linear3D});
  return toPointStateCode(classifyPointOnFace(topoFace, gp_Pnt(x, y, z), effective));
}

std::size_t WFace::getLoopCount() const { return loops.size(); }
WLoop* WFace::getLoop(std::size_t index) const { return index < loops.size() ? loops[index].get() : nullptr; }

// The caller owns the returned object. It gets a copy of the shape and a clone of the axis
// definition, so changing the clone's volume flag leaves this face's definition as it was.
WGenericShape* WFace::createGenericShape() const {
  if (isNull()) return nullptr;
  const TopoDS_Shape copy = copyShapeWithTriangulation(getShape());
  if (copy.IsNull()) return nullptr;
  auto object = std::make_unique<WGenericShape>();
  std::unique_ptr<LocalAxisDefinition> definition(axisDefinition != nullptr ? axisDefinition->clone() : nullptr);
  // A stand-alone surface is no part of a volume.
  if (definition && definition->isPartOfVolume()) definition->setPartOfVolume(false);
  std::vector<LocalAxisDefinition*> definitions;
  if (definition) definitions.push_back(definition.get());
  object->assignShapeAndAxes(copy, definitions);
  return object.release();
}

// Takes ownership of the definition and destroys the previous one; null just removes it. The new
// definition is tied to this face only if the shape is already set, which is why init() calls
// setShape() first.
void WFace::replaceAxisDefinition(LocalAxisDefinition* definition) {
  axisDefinition.reset(definition);
  if (axisDefinition && !isNull()) axisDefinition->setFace(getFace());
}

// The definition passed in is cloned and stays with the caller. After a failure in the loops or
// the surface type, the shape and surface remain set, so isNull() doesn't reveal it; the return
// value and the status do.
bool WFace::init(const TopoDS_Face& topoFace, WBaseShape* ownerShape, const LocalAxisDefinition* definition) {
  if (topoFace.IsNull()) {
    status = face_status::NoFace;
    return false;
  }
  setShape(topoFace);
  owner = ownerShape;
  status = face_status::Bound;
  surface = std::make_unique<WSurface>(topoFace, this);
  replaceAxisDefinition(definition != nullptr ? definition->clone() : nullptr);
  if (!buildLoops()) {
    status = face_status::LoopsFailed;
    return false;
  }
  if (surface->getEquationType() == equation_type::None) {
    status = face_status::NoFace;
    return false;
  }
  return true;
}

// Succeeds only with exactly one outer loop, which ends up at index 0.
bool WFace::buildLoops() {
  loops.clear();
  if (isNull()) return false;
  for (const TopoDS_Shape& wire : collectSubShapes(getShape(), TopAbs_WIRE)) {
    auto loop = std::make_unique<WLoop>();
    if (!loop->bind(TopoDS::Wire(wire), this)) return false;
    loops.push_back(std::move(loop));
  }
  // loops.size() stands for "none found yet". A face without wires therefore fails at the check
  // below, before loops[0] is touched.
  std::size_t outerIndex = loops.size();
  for (std::size_t i = 0; i < loops.size(); ++i) {
    if (loops[i]->isOuter() == 0) continue;
    if (outerIndex != loops.size()) return false;  // a second outer loop
    outerIndex = i;
  }
  if (outerIndex == loops.size()) return false;
  // Only two loops change places: with the outer loop at index 2 of 3, the order becomes 2, 1, 0,
  // so inner loops may not keep the order of their wires.
  std::swap(loops[0], loops[outerIndex]);
  return true;
}

}  // namespace qvx
