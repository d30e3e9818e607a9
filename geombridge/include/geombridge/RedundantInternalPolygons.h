#pragma once

// A cross section through layered volumes can give one closed polygon twice: as the hole of an
// enclosing section polygon and as the section polygon of the body filling that hole. The finder
// takes the named section polygons of one cross section, finds such coincident pairs and names, for
// each pair, the one carrying the same name as the smallest polygon enclosing the pair; the caller
// drops those.

#include "geombridge/GeomBridgeExport.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qvx {

class GEOMBRIDGE_API CrossSectionRedundantInternalPolygonsFinder_Export {
public:
  virtual ~CrossSectionRedundantInternalPolygonsFinder_Export();
  // Appends an empty polygon with a copy of the name (a material or body name); returns its index.
  virtual std::uint64_t addPolygon(const wchar_t* name) = 0;
  // std::out_of_range for a polygon index not below the polygon count.
  virtual void addPoint(std::uint64_t polygon, double x, double y, double z) = 0;
  // True when every coincident pair could be decided; false, with no result, when a polygon has
  // no point, more than two polygons coincide, or a pair has no enclosing polygon of either name.
  virtual bool findRedundantPolygons() = 0;
  virtual std::uint64_t getRedundantPolygonCount() const = 0;
  // The i-th redundant polygon index, ascending; std::out_of_range past the end.
  virtual std::uint64_t getRedundantPolygon(std::uint64_t i) const = 0;
};

class GEOMBRIDGE_API CrossSectionRedundantInternalPolygonsFinder
    : public CrossSectionRedundantInternalPolygonsFinder_Export {
public:
  struct Polygon {
    std::vector<std::array<double, 3>> points;
    std::wstring name;
  };

  ~CrossSectionRedundantInternalPolygonsFinder() override;
  std::uint64_t addPolygon(const wchar_t* name) override;
  void addPoint(std::uint64_t polygon, double x, double y, double z) override;
  bool findRedundantPolygons() override;
  std::uint64_t getRedundantPolygonCount() const override;
  std::uint64_t getRedundantPolygon(std::uint64_t i) const override;

private:
  std::vector<Polygon> polygons;
  std::vector<std::uint64_t> redundant;
};

}  // namespace qvx

// A new finder without polygons, owned by the caller.
GEOMBRIDGE_C qvx::CrossSectionRedundantInternalPolygonsFinder_Export*
CreateCrossSectionRedundantInternalPolygonsFinder();
