/*
 * Collects points and turns them into either an open poly-curve or a generic shape made from a
 * closed polygon. The poly-curve path joins the points through makeWireThroughPoints, while the
 * shape path builds lines in createPolygonFromPoints and hands the polygon to StructureFactory.
 * Both return a raw pointer that the caller takes over, or null on failure.
 */
#include "geombridge/ShapesFromVertices.h"

#include "geombridge/Curves.h"
#include "geombridge/Factories.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObjectContainer.h"

#include <BRepBuilderAPI_MakeWire.hxx>

#include <cmath>

namespace qvx {

ShapesFromVerticesConstructor_Export::~ShapesFromVerticesConstructor_Export() = default;
ShapesFromVerticesConstructor::~ShapesFromVerticesConstructor() = default;

void ShapesFromVerticesConstructor::addVertex(double x, double y, double z) { points.emplace_back(x, y, z); }

// Needs at least three collected points, even though a wire could be made from two.
WPolyCurve* ShapesFromVerticesConstructor::createPolyCurve() {
  if (points.size() <= 2) return nullptr;
  const std::optional<TopoDS_Wire> wire = makeWireThroughPoints(points);
  if (!wire) return nullptr;
  return createWPolyCurveFromShape(*wire, true).release();
}

WGenericShape* ShapesFromVerticesConstructor::createGenericShape() {
  std::vector<std::vector<double>> coordinates;
  for (const gp_Pnt& point : points) coordinates.push_back({point.X(), point.Y(), point.Z()});
  const std::unique_ptr<WPolygon> polygon = createPolygonFromPoints(coordinates);
  if (polygon == nullptr) return nullptr;
  return StructureFactory::createGenericshape(polygon.get()).release();
}

// Draws each edge from the last point that was used, not from the direct predecessor. Points at x
// = 0, 0 and 5 give one edge from 0 to 5: the second makes no edge, so start stays at the first.
// Without any edge the result is empty.
std::optional<TopoDS_Wire> makeWireThroughPoints(const std::vector<gp_Pnt>& points) {
  // A point without a usable position (a coordinate of 1e100 or more, or not a number) takes no
  // part, like one too near its predecessor.
  const auto defined = [](const gp_Pnt& point) {
    return std::abs(point.X()) < UndefinedMagnitude && std::abs(point.Y()) < UndefinedMagnitude &&
           std::abs(point.Z()) < UndefinedMagnitude;
  };
  BRepBuilderAPI_MakeWire wire;
  bool anyEdge = false;
  std::size_t start = 0;
  while (start < points.size() && !defined(points[start])) ++start;
  for (std::size_t i = start + 1; i < points.size(); ++i) {
    if (!defined(points[i])) continue;
    const std::optional<TopoDS_Edge> edge = ShapeUtils::tryCreateEdge(points[start], points[i]);
    if (!edge) continue;
    wire.Add(*edge);
    if (!wire.IsDone()) return std::nullopt;
    anyEdge = true;
    start = i;
  }
  if (!anyEdge) return std::nullopt;
  return wire.Wire();
}

std::unique_ptr<WPolygon> createPolygonFromPoints(const std::vector<std::vector<double>>& points) {
  for (const std::vector<double>& point : points)
    if (point.size() != 3) return nullptr;
  // Owns the lines while sides is given bare pointers to them, so it has to live until the polygon
  // has been created.
  std::vector<std::unique_ptr<WLine>> lines;
  WObjectContainer sides;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::vector<double>& from = points[i];
    // The modulo closes the outline: with four points, the last side runs from index 3 back to
    // index 0.
    const std::vector<double>& to = points[(i + 1) % points.size()];
    std::unique_ptr<WLine> line(createWLineFromPoints(from[0], from[1], from[2], to[0], to[1], to[2]));
    if (line == nullptr) continue;
    sides.add(line.get());
    lines.push_back(std::move(line));
  }
  return createWPolygonFromSides(&sides);
}

}  // namespace qvx

qvx::ShapesFromVerticesConstructor_Export* CreateShapesFromVerticesConstructor() {
  return new qvx::ShapesFromVerticesConstructor();
}
