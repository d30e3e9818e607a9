/*
 * Answers geometric questions about one wire that setPolyCurve takes from an object. Queries by
 * index share an edge list that is built on first use and thrown away when another curve is set;
 * they reach it through getEdge, and those about the curve itself through getCurveAdaptor. Queries
 * by distance build a table of running lengths from the wire on every call, find the segment in it
 * and evaluate that segment's curve. Edges may run against their curves, so code that needs the
 * direction along the chain has to take the edge orientation into account. Most failures come back
 * as false, a null edge or a zero type code.
 */
#include "geombridge/PolyCurveQuery.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObject.h"

#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <ShapeAnalysis_Wire.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <limits>
#include <utility>

namespace qvx {

namespace poly_curve_query_detail {

constexpr double LinearTolerance = tolerance::Linear3D;
constexpr double AngularTolerance = tolerance::Angular;
constexpr double Pi = 3.14159265358979323846;
// How far a distance may lie outside the chain and still count as on it.
constexpr double DistanceTolerance = 9.999999999999999e-10;

// cumulativeLength is measured from the start of the chain to the end of this segment, its own
// length included: lengths 2 and 3 give 2 and 5.
struct WireSegment {
  TopoDS_Edge edge;
  GeomAdaptor_Curve curve;
  double length = 0.0;
  double cumulativeLength = 0.0;
  // The parameters at the segment's start and end along the chain (exchanged for a reversed edge).
  double startParam = 0.0;
  double endParam = 0.0;
};

// Segments stand in the order of getOrderedEdges, the same source edges() uses, so indices in both
// lists match. An edge without a 3D curve still gets a segment, with nothing loaded into its
// adaptor.
struct WireLengthMap {
  explicit WireLengthMap(const TopoDS_Wire& wire) {
    for (const TopoDS_Shape& shape : getOrderedEdges(wire)) {
      WireSegment segment;
      segment.edge = TopoDS::Edge(shape);
      double first = 0, last = 0;
      Handle(Geom_Curve) curve = BRep_Tool::Curve(segment.edge, first, last);
      if (!curve.IsNull()) segment.curve.Load(curve, first, last);
      segment.length = getEdgeLength(segment.edge);
      totalLength += segment.length;
      segment.cumulativeLength = totalLength;
      segment.startParam = first;
      segment.endParam = last;
      // BRep_Tool::Curve gives the range in the curve's own direction. Without the exchange,
      // locate would walk a reversed edge from the wrong end.
      if (segment.edge.Orientation() == TopAbs_REVERSED) std::swap(segment.startParam, segment.endParam);
      segments.push_back(std::move(segment));
    }
  }

  // The segment and curve parameter at a distance along the chain.
  bool locate(double distance, std::size_t& index, double& parameter) const {
    // An empty table has a total of 0, so distance 0 passes this test; the loop then finds nothing
    // and the final return gives false.
    if (distance < -DistanceTolerance || distance > totalLength + DistanceTolerance) return false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const WireSegment& segment = segments[i];
      // The first segment that ends at or beyond the distance wins, so a joint belongs to the
      // earlier segment. With lengths 2 and 3, distance 2 gives segment 0 and distance 2.5 gives
      // segment 1.
      if (!(segment.cumulativeLength > distance || std::abs(segment.cumulativeLength - distance) <= DistanceTolerance))
        continue;
      // The parameter is interpolated backwards from the segment's end. For a segment of length 3
      // ending at 5 with parameters 0 to 6, distance 3 gives 6 - 2 * 6 / 3 = 2. This matches arc
      // length where the parameter runs evenly with it, as on lines and circles.
      index = i;
      // A segment without length has one point: its end.
      parameter = segment.length > 0.0 ? segment.endParam - (segment.cumulativeLength - distance) *
                                                                (segment.endParam - segment.startParam) / segment.length
                                       : segment.endParam;
      return true;
    }
    return false;
  }

  std::vector<WireSegment> segments;
  double totalLength = 0.0;
};

// Whether the two curves meet at the two parameters with parallel or opposite derivatives.
bool joinsSmoothly(const GeomAdaptor_Curve& c1, double t1, const GeomAdaptor_Curve& c2, double t2) {
  gp_Pnt p1, p2;
  gp_Vec d1, d2;
  c1.D1(t1, p1, d1);
  c2.D1(t2, p2, d2);
  if (p1.Distance(p2) > LinearTolerance) return false;
  // The angle lies between 0 and pi. Values near pi count too, because each derivative follows its
  // curve's parameter and not the direction of the chain.
  const double angle = d1.Angle(d2);
  return angle <= AngularTolerance || Pi - angle <= AngularTolerance;
}

// An adaptor over the whole curve of the edge; a missing curve raises Standard_NullObject.
GeomAdaptor_Curve wholeCurve(const TopoDS_Edge& edge) {
  // The edge's range is read only because the call demands it. The adaptor keeps the curve's own
  // bounds, and isTangentContinuous fetches the range separately.
  double first = 0, last = 0;
  return GeomAdaptor_Curve(BRep_Tool::Curve(edge, first, last));
}

void setPoint(const gp_Pnt& point, double& x, double& y, double& z) {
  x = point.X();
  y = point.Y();
  z = point.Z();
}

}  // namespace poly_curve_query_detail

WPolyCurveQuery_Export::~WPolyCurveQuery_Export() = default;
WPolyCurveQuery::~WPolyCurveQuery() = default;

// The cache and the old wire go before the object is examined, so a failed call leaves an empty
// query and not the previous curve.
bool WPolyCurveQuery::setPolyCurve(WObject_Export* object) {
  FEdges.clear();
  edgesValid = false;
  // Until the new shape proves to be a wire the query holds none.
  wire = TopoDS_Wire();
  const auto* held = dynamic_cast<const WObject*>(object);
  if (held == nullptr || held->isNull()) return false;
  wire = TopoDS::Wire(held->getShape());
  return true;
}

// A flag marks the list as built, not its being non-empty, so a null wire is also worked out just
// once. The reference points at the member list, which the next setPolyCurve clears.
const std::vector<TopoDS_Edge>& WPolyCurveQuery::edges() {
  if (!edgesValid) {
    FEdges.clear();
    if (!wire.IsNull())
      for (const TopoDS_Shape& edge : getOrderedEdges(wire)) FEdges.push_back(TopoDS::Edge(edge));
    edgesValid = true;
  }
  return FEdges;
}

TopoDS_Edge WPolyCurveQuery::getEdge(std::uint64_t index) {
  const std::vector<TopoDS_Edge>& list = edges();
  return index < list.size() ? list[index] : TopoDS_Edge();
}

// An adaptor whose Curve() is null stands for both a bad index and an edge without a 3D curve;
// callers test for that before asking for the type. The range is the edge's, in the curve's
// direction.
GeomAdaptor_Curve WPolyCurveQuery::getCurveAdaptor(std::uint64_t index) {
  const TopoDS_Edge edge = getEdge(index);
  if (edge.IsNull()) return GeomAdaptor_Curve();
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) return GeomAdaptor_Curve();
  return GeomAdaptor_Curve(curve, first, last);
}

bool WPolyCurveQuery::getPlaneNormal(double& x, double& y, double& z) {
  if (wire.IsNull() || !isPlanarShape(wire)) return false;
  // The qvx:: prefix is needed: inside the class the member of the same name hides the free
  // function.
  const gp_Dir normal = qvx::getPlaneNormal(wire);
  poly_curve_query_detail::setPoint(gp_Pnt(normal.XYZ()), x, y, z);
  return true;
}

bool WPolyCurveQuery::isValidPlanarCurve() {
  if (getSubCurveCount() == 0) return false;
  ShapeAnalysis_Wire analysis;
  analysis.Load(wire);
  // Perform returns true when one of its checks finds a problem, hence the inverted reading.
  if (analysis.Perform()) return false;
  return isPlanarShape(wire) && consistsOfLinesAndArcs(wire);
}

bool WPolyCurveQuery::isSingleLine() { return getSubCurveCount() == 1 && getSubCurveType(0) == 1; }

// An empty chain passes both tests and yields true, whereas isSingleLine demands exactly one edge.
bool WPolyCurveQuery::isStraight() {
  for (std::uint64_t i = 0; i < getSubCurveCount(); ++i)
    if (getSubCurveType(i) != 1) return false;
  return isTangentContinuous();
}

std::uint64_t WPolyCurveQuery::getSubCurveCount() { return edges().size(); }

std::int32_t WPolyCurveQuery::getSubCurveType(std::uint64_t index) {
  const GeomAdaptor_Curve adaptor = getCurveAdaptor(index);
  if (adaptor.Curve().IsNull()) return 0;
  return toCurveTypeCode(adaptor.GetType());
}

bool WPolyCurveQuery::getSubCurveStart(std::uint64_t index, double& x, double& y, double& z) {
  const TopoDS_Edge edge = getEdge(index);
  if (edge.IsNull()) return false;
  // Standard_True makes the vertex follow the edge orientation, so a reversed edge yields its
  // start along the chain and not the start of its curve.
  poly_curve_query_detail::setPoint(BRep_Tool::Pnt(TopExp::FirstVertex(edge, Standard_True)), x, y, z);
  return true;
}

bool WPolyCurveQuery::getSubCurveMiddle(std::uint64_t index, double& x, double& y, double& z) {
  const TopoDS_Edge edge = getEdge(index);
  if (edge.IsNull()) return false;
  poly_curve_query_detail::setPoint(getEdgeMidPoint(edge), x, y, z);
  return true;
}

bool WPolyCurveQuery::getSubCurveEnd(std::uint64_t index, double& x, double& y, double& z) {
  const TopoDS_Edge edge = getEdge(index);
  if (edge.IsNull()) return false;
  poly_curve_query_detail::setPoint(BRep_Tool::Pnt(TopExp::LastVertex(edge, Standard_True)), x, y, z);
  return true;
}

// The adaptor is overwritten even when the answer is false; callers may use its circle only after
// true. A full circle counts as an arc.
bool WPolyCurveQuery::isArc(std::uint64_t index, GeomAdaptor_Curve& adaptor) {
  adaptor = getCurveAdaptor(index);
  return !adaptor.Curve().IsNull() && adaptor.GetType() == GeomAbs_Circle;
}

bool WPolyCurveQuery::getArcCentre(std::uint64_t index, double& x, double& y, double& z) {
  GeomAdaptor_Curve adaptor;
  if (!isArc(index, adaptor)) return false;
  poly_curve_query_detail::setPoint(adaptor.Circle().Location(), x, y, z);
  return true;
}

// Angles are circle parameters in radians, counted from the first axis that getArcAxes returns. A
// quarter arc from 0 to pi/2 on a reversed edge gives start pi/2 and sweep -pi/2, so the sign of
// the sweep carries the direction.
bool WPolyCurveQuery::getArcAngles(std::uint64_t index, double& start, double& sweep) {
  GeomAdaptor_Curve adaptor;
  if (!isArc(index, adaptor)) return false;
  const double first = adaptor.FirstParameter(), last = adaptor.LastParameter();
  if (getEdge(index).Orientation() == TopAbs_REVERSED) {
    start = last;
    sweep = first - last;
  } else {
    start = first;
    sweep = last - first;
  }
  return true;
}

bool WPolyCurveQuery::getArcRadius(std::uint64_t index, double& radius) {
  GeomAdaptor_Curve adaptor;
  if (!isArc(index, adaptor)) return false;
  radius = adaptor.Circle().Radius();
  return true;
}

bool WPolyCurveQuery::getArcAxes(std::uint64_t index, double& xx, double& xy, double& xz, double& yx, double& yy,
                                 double& yz) {
  GeomAdaptor_Curve adaptor;
  if (!isArc(index, adaptor)) return false;
  const gp_Circ circle = adaptor.Circle();
  poly_curve_query_detail::setPoint(gp_Pnt(circle.XAxis().Direction().XYZ()), xx, xy, xz);
  poly_curve_query_detail::setPoint(gp_Pnt(circle.YAxis().Direction().XYZ()), yx, yy, yz);
  return true;
}

bool WPolyCurveQuery::isTangentContinuous() {
  using poly_curve_query_detail::joinsSmoothly;
  const std::vector<TopoDS_Edge>& list = edges();
  for (std::size_t i = 1; i < list.size(); ++i) {
    const GeomAdaptor_Curve c1 = poly_curve_query_detail::wholeCurve(list[i - 1]);
    const GeomAdaptor_Curve c2 = poly_curve_query_detail::wholeCurve(list[i]);
    double f1 = 0, l1 = 0, f2 = 0, l2 = 0;
    BRep_Tool::Range(list[i - 1], f1, l1);
    BRep_Tool::Range(list[i], f2, l2);
    // Ranges ignore orientation, so either end of each edge may be the shared one and all four
    // pairings are tried. The joint between the last and the first edge of a closed chain is not
    // examined.
    const bool joined = joinsSmoothly(c1, f1, c2, f2) || joinsSmoothly(c1, l1, c2, f2) ||
                        joinsSmoothly(c1, f1, c2, l2) || joinsSmoothly(c1, l1, c2, l2);
    if (!joined) return false;
  }
  return true;
}

bool WPolyCurveQuery::getPointAtDistance(double distance, double& x, double& y, double& z) {
  const poly_curve_query_detail::WireLengthMap map(wire);
  std::size_t index = 0;
  double parameter = 0.0;
  if (!map.locate(distance, index, parameter)) return false;
  poly_curve_query_detail::setPoint(map.segments[index].curve.Value(parameter), x, y, z);
  return true;
}

bool WPolyCurveQuery::getPointAndTangentAtDistance(double distance, double& x, double& y, double& z, double& tx,
                                                   double& ty, double& tz) {
  const poly_curve_query_detail::WireLengthMap map(wire);
  std::size_t index = 0;
  double parameter = 0.0;
  if (!map.locate(distance, index, parameter)) return false;
  const poly_curve_query_detail::WireSegment& segment = map.segments[index];
  gp_Pnt point;
  gp_Vec derivative;
  segment.curve.D1(parameter, point, derivative);
  const double length = derivative.Magnitude();
  // A vanishing derivative has no direction to normalise. The caller gets an exception here, not
  // false.
  if (length <= std::numeric_limits<double>::min())
    throw Standard_ConstructionError("gp_Dir() - input vector has zero norm");
  gp_Vec tangent = derivative / length;
  // D1 follows the curve's parameter, so a reversed edge needs its tangent flipped to point along
  // the chain.
  if (segment.edge.Orientation() == TopAbs_REVERSED) tangent.Reverse();
  poly_curve_query_detail::setPoint(point, x, y, z);
  poly_curve_query_detail::setPoint(gp_Pnt(tangent.XYZ()), tx, ty, tz);
  return true;
}

bool WPolyCurveQuery::getDistanceToPoint(double x, double y, double z, double& distance) {
  distance = 0.0;
  TopoDS_Edge located;
  double parameter = 0.0;
  if (wire.IsNull() || !findEdgeAtPoint(wire, gp_Pnt(x, y, z), located, parameter)) return false;
  for (const TopoDS_Edge& edge : edges()) {
    // IsSame ignores orientation, so the edge is recognised whichever way the search returned it.
    // With lengths 2 and 3 and a point 1 into the second edge, the result is 2 + 1 = 3.
    if (edge.IsSame(located)) {
      distance += lengthFromStart(edge, parameter);
      return true;
    }
    distance += getEdgeLength(edge);
  }
  return false;
}

double lengthFromStart(const TopoDS_Edge& edge, double parameter) {
  const double start = BRep_Tool::Parameter(TopExp::FirstVertex(edge, Standard_True), edge);
  if (std::abs(start - parameter) <= poly_curve_query_detail::LinearTolerance) return 0.0;
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  // For a reversed edge the start has the larger parameter: with range 0 to 10 and parameter 7,
  // the start is 10 and the stretch measured is 7 to 10. Sorting the two gives the adaptor an
  // ascending range.
  const double low = std::min(start, parameter), high = std::max(start, parameter);
  GeomAdaptor_Curve adaptor(curve, low, high);
  return GCPnts_AbscissaPoint::Length(adaptor, low, high);
}

}  // namespace qvx

qvx::WPolyCurveQuery_Export* CreateWPolyCurveQuery() { return new qvx::WPolyCurveQuery(); }
