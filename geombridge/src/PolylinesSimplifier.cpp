/*
 * Collects poly-curves as flat polylines, thins out their vertices together and hands back new
 * poly-curves plus the pairs that cross or touch. addPolyline reduces an object to (x, y) points
 * and returns its id, simplify passes all of them to simplifyPlanarPolylines in one go, and the
 * getters read what the last successful simplify stored. Ids are positions shared by the inputs,
 * the simplified points and the result objects, so these lists must stay in step.
 */
#include "geombridge/PolylinesSimplifier.h"

#include "PolylineSimplification.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/PolyCurveQuery.h"
#include "geombridge/ShapeUtils.h"

#include <BRepBuilderAPI_MakeWire.hxx>
#include <TopoDS_Wire.hxx>

#include <stdexcept>

namespace qvx {

struct PolylineSimplificationData {
  std::vector<PlanarPolyline> inputPolylines;
  std::vector<PlanarPolyline> simplifiedPolylines;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> intersectingPairs;
};

namespace polylines_simplifier_detail {

// The first vertex of the chain and the last vertex of each sub-curve, as (x, y): arcs become chords.
PlanarPolyline polylineOf(WObject_Export* object) {
  WPolyCurveQuery query;
  PlanarPolyline polyline;
  // An object the query does not accept gives an empty polyline; addPolyline still stores it, so
  // it takes an id like the others.
  if (!query.setPolyCurve(object)) return polyline;
  const std::uint64_t count = query.getSubCurveCount();
  double x = 0.0, y = 0.0, z = 0.0;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (i == 0 && query.getSubCurveStart(0, x, y, z)) polyline.push_back({x, y});
    if (query.getSubCurveEnd(i, x, y, z)) polyline.push_back({x, y});
  }
  return polyline;
}

// A poly-curve through the points at z = 0; points too close to the last one taken are skipped.
std::unique_ptr<WPolyCurve> polyCurveOf(const PlanarPolyline& polyline) {
  BRepBuilderAPI_MakeWire wire;
  bool hasEdge = false;
  if (!polyline.empty()) {
    gp_Pnt last(polyline.front().x, polyline.front().y, 0.0);
    for (std::size_t i = 1; i < polyline.size(); ++i) {
      const gp_Pnt next(polyline[i].x, polyline[i].y, 0.0);
      const std::optional<TopoDS_Edge> edge = ShapeUtils::tryCreateEdge(last, next);
      // last stays put on a skip, so the next edge spans the gap: with b too close to a, the
      // points a, b, c give the one edge from a to c.
      if (!edge) continue;
      wire.Add(*edge);
      hasEdge = true;
      last = next;
    }
  }
  std::unique_ptr<WPolyCurve> result;
  if (hasEdge && wire.IsDone()) result = createWPolyCurveFromShape(wire.Wire(), false);
  // Without an edge the caller still gets an object, an empty poly-curve, so results keeps one
  // entry per id.
  return result ? std::move(result) : std::make_unique<WPolyCurve>();
}

}  // namespace polylines_simplifier_detail

PolylinesSimplifier_Export::~PolylinesSimplifier_Export() = default;

PolylinesSimplifier::PolylinesSimplifier() : impl(std::make_unique<PolylineSimplificationData>()) {}

PolylinesSimplifier::~PolylinesSimplifier() = default;

std::uint64_t PolylinesSimplifier::addPolyline(WObject_Export* polyCurve) {
  PlanarPolyline polyline = polylines_simplifier_detail::polylineOf(polyCurve);
  const std::uint64_t id = impl->inputPolylines.size();
  impl->inputPolylines.push_back(std::move(polyline));
  polylineIds.push_back(id);
  if (polylineIds.size() != id + 1) throw std::logic_error("unexpected returned index");
  return id;
}

void PolylinesSimplifier::simplify(double tolerance) {
  double maxDeviation = 0.0;
  simplify(tolerance, maxDeviation);
}

void PolylinesSimplifier::simplify(double tolerance, double& maxDeviation) {
  // Old results go first, so if the simplification throws, the getters find nothing rather than
  // answers for an earlier input.
  results.clear();
  impl->simplifiedPolylines.clear();
  impl->intersectingPairs.clear();
  PolylineSimplificationResult simplified = simplifyPlanarPolylines(impl->inputPolylines, tolerance);
  if (simplified.polylines.size() != polylineIds.size())
    throw std::logic_error("unexpected number of simplified polylines");
  std::vector<std::unique_ptr<WPolyCurve>> objects;
  objects.reserve(polylineIds.size());
  for (const std::uint64_t id : polylineIds)
    objects.push_back(polylines_simplifier_detail::polyCurveOf(simplified.polylines[id]));
  results = std::move(objects);
  impl->simplifiedPolylines = std::move(simplified.polylines);
  impl->intersectingPairs = std::move(simplified.crossingPairs);
  maxDeviation = simplified.maxDeviation;
}

// Compares with the points as added, before near points are merged: 5 points in and 4 out count as
// simplified. An id without a result yet makes at() throw std::out_of_range.
bool PolylinesSimplifier::isSimplified(std::uint64_t id) {
  const std::size_t inputCount = impl->inputPolylines.at(id).size();
  return impl->simplifiedPolylines.at(id).size() < inputCount;
}

// The object stays owned by results; the next simplify destroys it, so the pointer must not be
// kept beyond that.
WObject_Export* PolylinesSimplifier::getSimplifiedPolyline(std::uint64_t index) { return results.at(index).get(); }

std::uint64_t PolylinesSimplifier::getNumberOfSimplifiedPolylines() { return results.size(); }

void PolylinesSimplifier::getIntersectingPair(std::uint64_t index, std::uint64_t& first, std::uint64_t& second) {
  const auto& pair = impl->intersectingPairs.at(index);
  first = pair.first;
  second = pair.second;
}

std::uint64_t PolylinesSimplifier::getNumberOfIntersectingPairs() { return impl->intersectingPairs.size(); }

}  // namespace qvx

qvx::PolylinesSimplifier_Export* CreatePolylinesSimplifier() { return new qvx::PolylinesSimplifier(); }
