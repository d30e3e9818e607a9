/*
 * Answers measuring questions about one edge, samples it into a polyline and wraps a copy of it as
 * a WEdge. The measuring methods read the held shape directly, while the discrete points come from
 * the stored line and reflect the last successful discretize(). A null shape gives a length of 0
 * and NoValue coordinates for the end points and the centre.
 */
#include "geombridge/WBaseCurve.h"

#include "geombridge/ShapeUtilities.h"
#include "geombridge/SubObjects.h"
#include "geombridge/Tolerances.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_UniformDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <memory>

namespace qvx {

WCurve_Export::~WCurve_Export() = default;

WBaseCurve::WBaseCurve() = default;
WBaseCurve::~WBaseCurve() = default;

int WBaseCurve::getShapeKind() const { return shape_kind::Curve; }

bool WBaseCurve::getBoundingBox(double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                                double& zmax) const {
  return getShapeBounds(shape, xmin, ymin, zmin, xmax, ymax, zmax);
}

double WBaseCurve::getLength() const {
  if (isNull()) return 0.0;
  return getEdgeLength(getEdge());
}

// Standard_True makes the vertex follow the edge's orientation, so a reversed edge starts where
// its curve ends. The coordinates stay NoValue if the edge has no vertex at that end, as on an
// unbounded curve.
void WBaseCurve::getStartPoint(double& x, double& y, double& z) const {
  x = y = z = NoValue;
  if (isNull()) return;
  const TopoDS_Vertex vertex = TopExp::FirstVertex(getEdge(), Standard_True);
  if (vertex.IsNull()) return;
  const gp_Pnt p = BRep_Tool::Pnt(vertex);
  x = p.X();
  y = p.Y();
  z = p.Z();
}

void WBaseCurve::getEndPoint(double& x, double& y, double& z) const {
  x = y = z = NoValue;
  if (isNull()) return;
  const TopoDS_Vertex vertex = TopExp::LastVertex(getEdge(), Standard_True);
  if (vertex.IsNull()) return;
  const gp_Pnt p = BRep_Tool::Pnt(vertex);
  x = p.X();
  y = p.Y();
  z = p.Z();
}

bool WBaseCurve::getCentreOfMass(double& x, double& y, double& z) const {
  if (isNull()) {
    x = y = z = NoValue;
    return false;
  }
  computeLinearCentreOfMass(shape, x, y, z);
  return true;
}

std::size_t WBaseCurve::getDiscretePointCount() const { return line.getPointCount(); }

void WBaseCurve::getDiscretePoint(std::size_t index, double& x, double& y, double& z) const {
  line.getPoint(index, x, y, z);
}

// Points are collected in a local vector and moved into line at the very end, so a failed call
// leaves the earlier polyline as it was.
bool WBaseCurve::discretize() {
  if (isNull()) return false;
  const TopoDS_Edge edge = getEdge();  // raises "TopoDS::Edge" for a shape of another type
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) return false;
  GeomAdaptor_Curve adaptor(curve, first, last);  // raises when first exceeds last
  GCPnts_UniformDeflection discretization(adaptor, getCurveDeflection(edge, tolerance::CurveDeflection), Standard_True);
  if (!discretization.IsDone()) return false;
  std::vector<gp_Pnt> points;
  points.reserve(static_cast<std::size_t>(discretization.NbPoints()));
  // The kernel numbers the points from 1 to NbPoints() inclusive.
  for (int i = 1; i <= discretization.NbPoints(); ++i) points.push_back(adaptor.Value(discretization.Parameter(i)));
  // Sampling follows the curve's own parameter and ignores the edge's orientation. Turning the
  // list round makes the polyline run from getStartPoint() to getEndPoint().
  if (edge.Orientation() == TopAbs_REVERSED) std::reverse(points.begin(), points.end());
  line.points = std::move(points);
  return true;
}

// The caller owns the returned object; null means there was no edge or it could not be copied or
// bound.
WEdge* WBaseCurve::createEdgeObject() const {
  const TopoDS_Edge edge = getEdge();  // raises "TopoDS::Edge" for a shape of another type
  if (edge.IsNull()) return nullptr;
  // The geometry is copied and the triangulation is not, so the new edge shares no curve with this
  // one.
  BRepBuilderAPI_Copy copier(edge, Standard_True, Standard_False);
  if (!copier.IsDone() || copier.Shape().IsNull()) return nullptr;
  auto result = std::make_unique<WEdge>();
  if (!result->bind(TopoDS::Edge(copier.Shape()), TopoDS_Shape())) return nullptr;
  result->setDirection(edge.Orientation() == TopAbs_REVERSED ? -1 : 1);
  return result.release();
}

}  // namespace qvx
