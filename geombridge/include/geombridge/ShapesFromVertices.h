#pragma once

// Shapes through a sequence of points (clicked vertices, a digitised outline): a chain of straight
// lines through them, or the flat polygon bounded by them.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <memory>
#include <optional>
#include <vector>

namespace qvx {

class WGenericShape;
class WPolyCurve;
class WPolygon;

class GEOMBRIDGE_API ShapesFromVerticesConstructor_Export {
public:
  virtual ~ShapesFromVerticesConstructor_Export();
  virtual void addVertex(double x, double y, double z) = 0;
  // The chain of straight lines through the points in order (not closed back to the first), a
  // point that coincides with the current start skipped; owned by the caller. Null with at most
  // two points or when no line can be made.
  virtual WPolyCurve* createPolyCurve() = 0;
  // The flat surface bounded by the closed polygon through the points; owned by the caller. Null
  // when fewer than three sides remain or the polygon cannot be made.
  virtual WGenericShape* createGenericShape() = 0;
};

class GEOMBRIDGE_API ShapesFromVerticesConstructor : public ShapesFromVerticesConstructor_Export {
public:
  ~ShapesFromVerticesConstructor() override;
  void addVertex(double x, double y, double z) override;
  WPolyCurve* createPolyCurve() override;
  WGenericShape* createGenericShape() override;

private:
  std::vector<gp_Pnt> points;
};

// A wire of straight edges from each point to the next that an edge can be made to (one that
// cannot, being too near the current start, is skipped); none without an edge.
GEOMBRIDGE_API std::optional<TopoDS_Wire> makeWireThroughPoints(const std::vector<gp_Pnt>& points);

// The polygon of the straight lines from each point to the next and from the last back to the
// first, each point exactly x, y, z; a line shorter than 1e-5 (or through a coordinate of 1e100
// or more) is left out. Null when a point has not three values, when two lines or fewer remain,
// or when the lines do not bound a planar face.
GEOMBRIDGE_API std::unique_ptr<WPolygon> createPolygonFromPoints(const std::vector<std::vector<double>>& points);

}  // namespace qvx

// A new constructor without points, owned by the caller.
GEOMBRIDGE_C qvx::ShapesFromVerticesConstructor_Export* CreateShapesFromVerticesConstructor();
