#pragma once

// The water visualizer prepares the display of a water surface (a phreatic surface, say) against a
// volume (the soil body): it keeps the part of the water surface over the volume's footprint seen
// from above, splits it where it crosses the volume's faces and hands out the patches, each with
// its free boundary curves, whether it lies inside the volume and, on request, a vertical slab made
// from it. The objects handed out belong to the caller.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <vector>

namespace qvx {

class WGenericCurve;
class WGenericShape;
class WObject_Export;

class GEOMBRIDGE_API WaterVisualizer_Export {
public:
  virtual ~WaterVisualizer_Export();
  // Store a copy of the object's shape; the object is not kept.
  virtual void setWaterSurface(WObject_Export* object) = 0;
  virtual void setVolume(WObject_Export* object) = 0;
  // Switches slabs on; each is to − from thick (none when that is within 1e-7 of 0).
  virtual void setExtrusionRange(double from, double to) = 0;
  // Appends the patches of the water surface over the volume's top-view outline; true when it
  // appended at least one. False, appending nothing, without both inputs, when the outline is not
  // one closed loop, or when clipping or intersecting fails.
  virtual bool compute() = 0;
  virtual std::size_t getPatchCount() const = 0;
  // Indices must be below the counts; the objects belong to the caller.
  virtual WObject_Export* getPatch(std::size_t i) const = 0;
  virtual bool isPatchInsideVolume(std::size_t i) const = 0;
  virtual WGenericShape* getPatchSlab(std::size_t i) const = 0;
  virtual std::size_t getPatchBoundaryCurveCount(std::size_t i) const = 0;
  virtual WGenericCurve* getPatchBoundaryCurve(std::size_t i, std::size_t j) const = 0;
};

class GEOMBRIDGE_API WaterVisualizer : public WaterVisualizer_Export {
public:
  ~WaterVisualizer() override;
  void setWaterSurface(WObject_Export* object) override;
  void setVolume(WObject_Export* object) override;
  void setExtrusionRange(double from, double to) override;
  bool compute() override;
  std::size_t getPatchCount() const override;
  WObject_Export* getPatch(std::size_t i) const override;
  bool isPatchInsideVolume(std::size_t i) const override;
  WGenericShape* getPatchSlab(std::size_t i) const override;
  std::size_t getPatchBoundaryCurveCount(std::size_t i) const override;
  WGenericCurve* getPatchBoundaryCurve(std::size_t i, std::size_t j) const override;

private:
  // The pointers are handed out: the caller destroys the objects.
  struct PatchRecord {
    WObject_Export* patch = nullptr;
    std::vector<WGenericCurve*> boundaryCurves;
    bool inside = false;
    WGenericShape* slab = nullptr;
  };

  TopoDS_Shape waterSurface;
  TopoDS_Shape volume;
  bool makeSlabs = false;
  double from = 0.0;
  double to = 0.0;
  std::vector<PatchRecord> records;
};

}  // namespace qvx

// A new water visualizer without inputs, owned by the caller.
GEOMBRIDGE_C qvx::WaterVisualizer_Export* CreateWaterVisualizer();
