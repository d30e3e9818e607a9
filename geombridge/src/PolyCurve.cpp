/*
 * Keeps a chain of edges as one Open CASCADE wire together with a wire axis that supplies its
 * sample points, tangents and local frames. A wire comes from a container of curves, from another
 * wire or from text, and each route ends in updateWireAxis, which builds the axis anew and marks
 * the curve valid. The axis belongs to one particular wire, so code that replaces the shape must
 * refresh it afterwards. Queries by index or for local axes go to the axis; length, end points,
 * bounds and nearest point are worked out from the shape.
 */
#include "geombridge/PolyCurve.h"

#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WBaseCurve.h"
#include "geombridge/WObjectContainer.h"
#include "geombridge/WireAxis.h"

#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_POnCurv.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <memory>
#include <string>

namespace qvx {

namespace poly_curve_detail {

void put(const gp_Dir& d, double& x, double& y, double& z) {
  x = d.X();
  y = d.Y();
  z = d.Z();
}

// A missing vertex gives NoValue in all three coordinates, so the start and end point getters,
// which return nothing, can still signal that there is no point.
void vertexPoint(const TopoDS_Vertex& vertex, double& x, double& y, double& z) {
  if (vertex.IsNull()) {
    x = y = z = NoValue;
    return;
  }
  const gp_Pnt p = BRep_Tool::Pnt(vertex);
  x = p.X();
  y = p.Y();
  z = p.Z();
}

}  // namespace poly_curve_detail

WPolyCurve_Export::~WPolyCurve_Export() = default;

WPolyCurve::WPolyCurve() = default;

WPolyCurve::~WPolyCurve() = default;

int WPolyCurve::getObjectType() const { return object_type::PolyCurve; }
int WPolyCurve::getShapeKind() const { return shape_kind::Wire; }
int WPolyCurve::getStatus() const { return status; }

// The old shape is dropped before the new curves are examined, so a failed call leaves the curve
// null, with the reason in status.
void WPolyCurve::define(WObjectContainer* curves) {
  status = poly_curve_status::NotBuilt;
  clearShape();
  if (curves == nullptr || curves->isEmpty()) {
    status = poly_curve_status::NoCurves;
    return;
  }
  const TopoDS_Wire wire = buildWire(curves);
  // The status set by buildWire is kept here for the caller to read.
  if (wire.IsNull()) return;
  status = poly_curve_status::NotBuilt;
  clearShape();
  setShape(wire);
  updateWireAxis();
}

// Gives a null wire on failure and records the cause in status; it does not touch the stored
// shape, which define sets afterwards.
TopoDS_Wire WPolyCurve::buildWire(WObjectContainer* curves) {
  if (curves == nullptr || curves->isEmpty()) {
    status = poly_curve_status::NoCurves;
    return TopoDS_Wire();
  }
  TopTools_ListOfShape edges;
  for (std::size_t i = 0; i < curves->size(); ++i) {
    const auto* member = dynamic_cast<const WObject*>(curves->get(i));
    if (member == nullptr || member->isNull()) {
      status = poly_curve_status::NoCurves;
      return TopoDS_Wire();
    }
    // Only single edges are taken; a member that is itself a wire is refused, not split up.
    if (member->getShape().ShapeType() != TopAbs_EDGE) {
      status = poly_curve_status::NotAnEdge;
      return TopoDS_Wire();
    }
    edges.Append(member->getShape());
  }
  if (edges.IsEmpty()) {
    status = poly_curve_status::NoCurves;
    return TopoDS_Wire();
  }
  BRepBuilderAPI_MakeWire maker;
  // Adding the whole list at once lets the maker find the connections itself, so the curves need
  // not come in order.
  maker.Add(edges);
  if (!maker.IsDone()) {
    switch (maker.Error()) {
      case BRepBuilderAPI_EmptyWire: status = poly_curve_status::NoCurves; break;
      case BRepBuilderAPI_DisconnectedWire: status = poly_curve_status::Disconnected; break;
      case BRepBuilderAPI_NonManifoldWire: status = poly_curve_status::NonManifold; break;
      default: status = poly_curve_status::WireFailed; break;
    }
    return TopoDS_Wire();
  }
  const TopoDS_Wire wire = maker.Wire();
  // A finished wire may still not run through all the curves. If four were given and the walk
  // along the connections meets three edges, the result counts as disconnected.
  if (getWireEdgesInConnectionOrder(wire).size() != curves->size()) {
    status = poly_curve_status::Disconnected;
    return TopoDS_Wire();
  }
  return wire;
}

// Takes over a ready wire without checking its connections. Status ends as Valid, or as NotBuilt
// for a null wire, so a caller that wants to keep an earlier status must restore it.
bool WPolyCurve::setWire(const TopoDS_Wire& wire) {
  status = poly_curve_status::NotBuilt;
  clearShape();
  if (wire.IsNull()) return false;
  setShape(wire);
  updateWireAxis();
  return true;
}

bool WPolyCurve::updateWireAxis() {
  // Passing the stored flag carries an earlier flip over to the new axis.
  wireAxis = WireAxisBase::create(getWire(), axesFlipped);
  status = poly_curve_status::Valid;
  return true;
}

void WPolyCurve::transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23,
                           double a24, double a31, double a32, double a33, double a34) {
  if (isNull()) return;
  gp_Trsf trsf;
  trsf.SetValues(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  BRepBuilderAPI_Transform transformer(shape, trsf, Standard_False);
  setShape(transformer.Shape());
  // The existing axis still describes the wire before the move, so it is rebuilt before listeners
  // are told of the change.
  updateWireAxis();
  notifyGeometryChanged();
}

// Reads the closed flag of the shape; the end points are not compared.
bool WPolyCurve::isClosed() const { return !isNull() && shape.Closed(); }

double WPolyCurve::getLength() const { return isNull() ? 0.0 : getWireLength(getWire()); }

bool WPolyCurve::getCentreOfMass(double& x, double& y, double& z) const {
  if (isNull()) {
    x = y = z = NoValue;
    return false;
  }
  computeLinearCentreOfMass(shape, x, y, z);
  return true;
}

void WPolyCurve::getStartPoint(double& x, double& y, double& z) const {
  poly_curve_detail::vertexPoint(getFirstVertex(shape), x, y, z);
}

void WPolyCurve::getEndPoint(double& x, double& y, double& z) const {
  poly_curve_detail::vertexPoint(getLastVertex(shape), x, y, z);
}

WPolyCurve* WPolyCurve::clone() const {
  auto copy = std::make_unique<WPolyCurve>();
  // The flag has to be copied before setWire, because the axis is created from it there.
  copy->axesFlipped = axesFlipped;
  copy->status = status;
  copy->setWire(getWire());
  return copy.release();
}

bool WPolyCurve::getBoundingBox(double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                                double& zmax) const {
  return getShapeBounds(shape, xmin, ymin, zmin, xmax, ymax, zmax);
}

std::size_t WPolyCurve::getDiscretePointCount() const {
  return wireAxis != nullptr ? wireAxis->getDiscretization().getCount() : 0;
}

// Returns false for a missing axis or a bad index and leaves the outputs untouched, as do the
// tangent and local axes queries below; getCentreOfMass by contrast fills in NoValue.
bool WPolyCurve::getDiscretePoint(std::size_t index, double& x, double& y, double& z) const {
  gp_Pnt point;
  if (wireAxis == nullptr || !wireAxis->getDiscretization().pointAt(index, point)) return false;
  x = point.X();
  y = point.Y();
  z = point.Z();
  return true;
}

bool WPolyCurve::getTangent(std::size_t index, double& dx, double& dy, double& dz) const {
  gp_Dir tangent;
  if (wireAxis == nullptr || !wireAxis->getTangent(index, tangent)) return false;
  poly_curve_detail::put(tangent, dx, dy, dz);
  return true;
}

bool WPolyCurve::getLocalAxesAtIndex(std::size_t index, double& x1, double& y1, double& z1, double& x2, double& y2,
                                     double& z2, double& x3, double& y3, double& z3) const {
  gp_Dir first, second, third;
  if (wireAxis == nullptr || !wireAxis->getFrame(index, first, second, third)) return false;
  poly_curve_detail::put(first, x1, y1, z1);
  poly_curve_detail::put(second, x2, y2, z2);
  poly_curve_detail::put(third, x3, y3, z3);
  return true;
}

bool WPolyCurve::getLocalAxesAtPoint(double x, double y, double z, double& x1, double& y1, double& z1, double& x2,
                                     double& y2, double& z2, double& x3, double& y3, double& z3) const {
  gp_Dir first, second, third;
  if (wireAxis == nullptr || !wireAxis->getFrameAtPoint(gp_Pnt(x, y, z), first, second, third)) return false;
  poly_curve_detail::put(first, x1, y1, z1);
  poly_curve_detail::put(second, x2, y2, z2);
  poly_curve_detail::put(third, x3, y3, z3);
  return true;
}

// The second point only steers the orientation of the frame; the frame itself is taken at the
// first point.
bool WPolyCurve::getLocalAxesAtPointWithReference(double x, double y, double z, double rx, double ry, double rz,
                                                  double& x1, double& y1, double& z1, double& x2, double& y2,
                                                  double& z2, double& x3, double& y3, double& z3) const {
  gp_Dir first, second, third;
  if (wireAxis == nullptr ||
      !wireAxis->getFrameAtPointTowards(gp_Pnt(x, y, z), gp_Pnt(rx, ry, rz), first, second, third))
    return false;
  poly_curve_detail::put(first, x1, y1, z1);
  poly_curve_detail::put(second, x2, y2, z2);
  poly_curve_detail::put(third, x3, y3, z3);
  return true;
}

// Both the flag and the live axis are turned: the flag alone would show only after the next
// rebuild, the axis alone would lose the flip there.
void WPolyCurve::flipAxes() {
  axesFlipped = !axesFlipped;
  if (wireAxis != nullptr) wireAxis->flip();
}

void WPolyCurve::reverse() {
  if (isNull()) return;
  const ShapeArray edges = getOrderedEdges(shape);
  BRepBuilderAPI_MakeWire maker;
  // Edges are added from last to first, each reversed, so that every one joins the end of the wire
  // so far: a, b, c becomes c, b, a with each run backwards.
  for (auto edge = edges.rbegin(); edge != edges.rend(); ++edge) maker.Add(TopoDS::Edge(edge->Reversed()));
  // Nothing has been changed up to here, so a failed rebuild leaves the curve as it was.
  if (!maker.IsDone()) return;
  // setWire overwrites the status, so the earlier value is saved and put back.
  const int keptStatus = status;
  setWire(maker.Wire());
  status = keptStatus;
  reversed = !reversed;
  notifyGeometryChanged();
}

// Projects the point on each edge and keeps the closest hit, then takes the tangent of that edge
// there. The outputs are written only once both have succeeded.
bool WPolyCurve::evaluateNearest(double x, double y, double z, double& px, double& py, double& pz, double& tx,
                                 double& ty, double& tz) const {
  if (isNull()) return false;
  const gp_Pnt point(x, y, z);
  // NoValue serves as the starting distance, so it has to be larger than any real distance for the
  // first hit to be accepted.
  double best = NoValue;
  TopoDS_Edge nearestEdge;
  Extrema_POnCurv nearest;
  for (const TopoDS_Shape& edge : getOrderedEdges(shape)) {
    Extrema_POnCurv candidate;
    if (!projectPointOnEdge(point, TopoDS::Edge(edge), candidate)) continue;
    const double distance = candidate.Value().Distance(point);
    // The strict comparison lets the earlier edge win a tie, so at a corner shared by two edges
    // the tangent is that of the first.
    if (distance < best) {
      best = distance;
      nearest = candidate;
      nearestEdge = TopoDS::Edge(edge);
    }
  }
  if (nearestEdge.IsNull()) return false;
  gp_Dir tangent;
  try {
    if (!edgeTangentAt(nearestEdge, nearest.Parameter(), tangent)) return false;
  } catch (const Standard_ConstructionError&) {
    return false;  // the curve stands still there
  }
  px = nearest.Value().X();
  py = nearest.Value().Y();
  pz = nearest.Value().Z();
  poly_curve_detail::put(tangent, tx, ty, tz);
  return true;
}

void WPolyCurve::writeFields(StringWriter& writer) const { writeShapeFields(writer, status); }

bool WPolyCurve::readFields(StringReader& reader) { return readShapeFields(reader, status); }

bool WPolyCurve::writeToString(char* buffer, int& size) const {
  if (isNull()) {
    size = 0;
    return false;
  }
  StringWriter writer;
  // The version goes in front of the fields, and readFromString uses it to decide whether the text
  // must be converted.
  writer.writeInt(keys::Version, 2);
  writeFields(writer);
  return copyTextToBuffer(writer.getText(), buffer, size);
}

bool WPolyCurve::readFromString(const char* text) {
  std::string current = text != nullptr ? text : "";
  // Version 1 text is first rewritten, so a single reading path below serves both forms. Null text
  // is treated as empty.
  if (readTextVersion(current.c_str()) == 1) current = convertPolyCurveTextV1(current);
  StringReader reader(current);
  int type = 0;
  if (!reader.readInt(keys::ObjectType, type) || type != getObjectType() || !readFields(reader)) {
    status = poly_curve_status::TextUnreadable;
    return false;
  }
  // The axis is not part of the text handling here, so it is built again from the wire just read.
  return updateWireAxis();
}

// Stricter than define: each member must be a WBaseCurve at least MinPointDistance long, so
// degenerate pieces are turned away before any wire is built. The caller owns the result; on
// failure it gets null and cannot see the status.
WPolyCurve* createWPolyCurveFromCurves(WObjectContainer* curves) {
  if (curves == nullptr || curves->isEmpty()) return nullptr;
  for (std::size_t i = 0; i < curves->size(); ++i) {
    const auto* curve = dynamic_cast<const WBaseCurve*>(curves->get(i));
    if (curve == nullptr || curve->getLength() < tolerance::MinPointDistance) return nullptr;
  }
  auto polyCurve = std::make_unique<WPolyCurve>();
  polyCurve->define(curves);
  if (polyCurve->isNull()) return nullptr;
  return polyCurve.release();
}

}  // namespace qvx
