#pragma once

// The polylines simplifier thins out planar poly-curves together: every vertex whose removal moves
// its polyline by no more than a tolerance is dropped, while the polylines keep their mutual
// topology (no new crossings, shared points stay shared). The work is done in the XY plane: z
// values are dropped and results lie in z = 0. It also reports which polylines cross or touch.

#include "geombridge/GeomBridgeExport.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace qvx {

class WObject_Export;
class WPolyCurve;
struct PolylineSimplificationData;

class GEOMBRIDGE_API PolylinesSimplifier_Export {
public:
  virtual ~PolylinesSimplifier_Export();
  // Takes the object's vertices as a polyline and returns its id (ids count from 0 in order of
  // addition). A null or empty object gives an empty polyline; a shape that is no wire raises
  // Standard_TypeMismatch.
  virtual std::uint64_t addPolyline(WObject_Export* polyCurve) = 0;
  virtual void simplify(double tolerance) = 0;
  // Replaces the results by one new poly-curve per polyline added so far; maxDeviation is the
  // largest distance of a dropped vertex from its simplified polyline (0 when none was dropped).
  virtual void simplify(double tolerance, double& maxDeviation) = 0;
  // Whether the simplified polyline has fewer points than the added one; std::out_of_range for an
  // unknown id or one without a result.
  virtual bool isSimplified(std::uint64_t id) = 0;
  // The result of the id, still owned by the simplifier; std::out_of_range past the end.
  virtual WObject_Export* getSimplifiedPolyline(std::uint64_t index) = 0;
  virtual std::uint64_t getNumberOfSimplifiedPolylines() = 0;
  // The index-th pair (first <= second) of polylines that cross or touch; (id, id) for a polyline
  // crossing itself. std::out_of_range past the end.
  virtual void getIntersectingPair(std::uint64_t index, std::uint64_t& first, std::uint64_t& second) = 0;
  virtual std::uint64_t getNumberOfIntersectingPairs() = 0;
};

class GEOMBRIDGE_API PolylinesSimplifier : public PolylinesSimplifier_Export {
public:
  PolylinesSimplifier();
  ~PolylinesSimplifier() override;
  std::uint64_t addPolyline(WObject_Export* polyCurve) override;
  void simplify(double tolerance) override;
  void simplify(double tolerance, double& maxDeviation) override;
  bool isSimplified(std::uint64_t id) override;
  WObject_Export* getSimplifiedPolyline(std::uint64_t index) override;
  std::uint64_t getNumberOfSimplifiedPolylines() override;
  void getIntersectingPair(std::uint64_t index, std::uint64_t& first, std::uint64_t& second) override;
  std::uint64_t getNumberOfIntersectingPairs() override;

private:
  std::vector<std::uint64_t> polylineIds;
  // A polyline left without any edge gives an empty poly-curve.
  std::vector<std::unique_ptr<WPolyCurve>> results;
  std::unique_ptr<PolylineSimplificationData> impl;
};

}  // namespace qvx

// A new simplifier without polylines, owned by the caller.
GEOMBRIDGE_C qvx::PolylinesSimplifier_Export* CreatePolylinesSimplifier();
