#pragma once

// Questions about one chain of curves (an object whose shape is a wire): its sub-curves in
// connection order with their kinds, end points, middle points and arc data; whether it is planar,
// straight or smooth; the point and tangent at a distance along it and the distance along it to a
// point on it. Distances run from the start of the first sub-curve, in model units.

#include "geombridge/GeomBridgeExport.h"

#include <GeomAdaptor_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <vector>

namespace qvx {

class WObject_Export;

class GEOMBRIDGE_API WPolyCurveQuery_Export {
public:
  virtual ~WPolyCurveQuery_Export();
  // Points the query at the object's wire; false, and no sub-curves, for a null pointer, a foreign
  // object or one without shape. A shape that is no wire raises Standard_TypeMismatch.
  virtual bool setPolyCurve(WObject_Export* object) = 0;
  virtual bool getPlaneNormal(double& x, double& y, double& z) = 0;
  // At least one sub-curve, a wire without defects, planar, and made of lines and arcs.
  virtual bool isValidPlanarCurve() = 0;
  virtual bool isSingleLine() = 0;
  // Only lines, tangent continuous (true without sub-curves).
  virtual bool isStraight() = 0;
  virtual std::uint64_t getSubCurveCount() = 0;
  // 1 line, 2 arc, 3 ellipse, 4 hyperbola, 5 parabola, 6 Bezier, 7 B-spline, 8 other; 0 for an
  // offset curve, no curve or an index out of range.
  virtual std::int32_t getSubCurveType(std::uint64_t index) = 0;
  virtual bool getSubCurveStart(std::uint64_t index, double& x, double& y, double& z) = 0;
  virtual bool getSubCurveMiddle(std::uint64_t index, double& x, double& y, double& z) = 0;
  virtual bool getSubCurveEnd(std::uint64_t index, double& x, double& y, double& z) = 0;
  virtual bool getArcCentre(std::uint64_t index, double& x, double& y, double& z) = 0;
  // Start angle and signed sweep in radians from the circle's X direction, along the chain.
  virtual bool getArcAngles(std::uint64_t index, double& start, double& sweep) = 0;
  virtual bool getArcRadius(std::uint64_t index, double& radius) = 0;
  virtual bool getArcAxes(std::uint64_t index, double& xx, double& xy, double& xz, double& yx, double& yy,
                          double& yz) = 0;
  virtual bool isTangentContinuous() = 0;
  // False when the distance lies outside [0, length] by more than 1e-9.
  virtual bool getPointAtDistance(double distance, double& x, double& y, double& z) = 0;
  virtual bool getPointAndTangentAtDistance(double distance, double& x, double& y, double& z, double& tx, double& ty,
                                            double& tz) = 0;
  // The length along the chain to a point on it; false (distance 0) for a point off the chain.
  virtual bool getDistanceToPoint(double x, double y, double z, double& distance) = 0;
};

class GEOMBRIDGE_API WPolyCurveQuery : public WPolyCurveQuery_Export {
public:
  ~WPolyCurveQuery() override;
  bool setPolyCurve(WObject_Export* object) override;
  bool getPlaneNormal(double& x, double& y, double& z) override;
  bool isValidPlanarCurve() override;
  bool isSingleLine() override;
  bool isStraight() override;
  std::uint64_t getSubCurveCount() override;
  std::int32_t getSubCurveType(std::uint64_t index) override;
  bool getSubCurveStart(std::uint64_t index, double& x, double& y, double& z) override;
  bool getSubCurveMiddle(std::uint64_t index, double& x, double& y, double& z) override;
  bool getSubCurveEnd(std::uint64_t index, double& x, double& y, double& z) override;
  bool getArcCentre(std::uint64_t index, double& x, double& y, double& z) override;
  bool getArcAngles(std::uint64_t index, double& start, double& sweep) override;
  bool getArcRadius(std::uint64_t index, double& radius) override;
  bool getArcAxes(std::uint64_t index, double& xx, double& xy, double& xz, double& yx, double& yy, double& yz) override;
  bool isTangentContinuous() override;
  bool getPointAtDistance(double distance, double& x, double& y, double& z) override;
  bool getPointAndTangentAtDistance(double distance, double& x, double& y, double& z, double& tx, double& ty,
                                    double& tz) override;
  bool getDistanceToPoint(double x, double y, double z, double& distance) override;

  // Sub-curve i; a null edge out of range.
  TopoDS_Edge getEdge(std::uint64_t index);
  // An adaptor over sub-curve i's 3D curve between its first and last parameter; empty for an
  // index out of range or an edge without 3D curve.
  GeomAdaptor_Curve getCurveAdaptor(std::uint64_t index);

private:
  const std::vector<TopoDS_Edge>& edges();
  bool isArc(std::uint64_t index, GeomAdaptor_Curve& adaptor);

  TopoDS_Wire wire;
  std::vector<TopoDS_Edge> FEdges;
  bool edgesValid = false;
};

// The length from the start of the edge (its first vertex, orientation applied) to the parameter,
// along the edge's 3D curve; 0 within 1e-7 of the start.
GEOMBRIDGE_API double lengthFromStart(const TopoDS_Edge& edge, double parameter);

}  // namespace qvx

// A new poly-curve query, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::WPolyCurveQuery_Export* CreateWPolyCurveQuery();
