#pragma once

// The cross-section cleaner tidies the polygons of a cross section before they are meshed or drawn:
// points (of different polygons or of one) closer together than a tolerance are moved onto one
// common representative, so that shared borders of neighbouring polygons match exactly, and a
// point repeating its predecessor is dropped. Polygons are fed point by point, cleaned once and
// read back.

#include "geombridge/GeomBridgeExport.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qvx {

class GEOMBRIDGE_API CrossSectionCleaner_Export {
public:
  virtual ~CrossSectionCleaner_Export();
  // Appends an empty polygon; returns its index.
  virtual std::uint64_t addPolygon() = 0;
  // std::out_of_range for a polygon index not below the polygon count.
  virtual void addPoint(std::uint64_t polygon, double x, double y, double z) = 0;
  // Cleans all polygons added so far (merging at 1e-7, then at 1e-5); one cleaned polygon per
  // added one, in order, even when it shrinks to a single point.
  virtual void clean() = 0;
  // The reads raise std::logic_error "cross section is not cleaned" before the first clean, and
  // std::out_of_range for a bad index.
  virtual std::uint64_t getPolygonCount() const = 0;
  virtual std::uint64_t getPointCount(std::uint64_t polygon) const = 0;
  virtual void getPoint(std::uint64_t polygon, std::uint64_t point, double& x, double& y, double& z) const = 0;
};

class GEOMBRIDGE_API CrossSectionCleaner : public CrossSectionCleaner_Export {
public:
  using Polygon = std::vector<std::array<double, 3>>;

  ~CrossSectionCleaner() override;
  std::uint64_t addPolygon() override;
  void addPoint(std::uint64_t polygon, double x, double y, double z) override;
  void clean() override;
  std::uint64_t getPolygonCount() const override;
  std::uint64_t getPointCount(std::uint64_t polygon) const override;
  void getPoint(std::uint64_t polygon, std::uint64_t point, double& x, double& y, double& z) const override;

private:
  const std::vector<Polygon>& cleanedPolygons() const;

  std::vector<Polygon> inputPolygons;
  std::optional<std::vector<Polygon>> cleaned;
};

}  // namespace qvx

// A new cleaner without polygons, owned by the caller.
GEOMBRIDGE_C qvx::CrossSectionCleaner_Export* CreateCrossSectionCleaner();
