#pragma once

// Soil volumes from a plan outline (the footprint, a flat face) and layer boundary surfaces: a
// block over the footprint reaching 10 beyond all surfaces is cut by them, the parts above the
// highest and below the lowest surface (and beyond optional top and bottom boundary surfaces)
// are dropped, everything below an optional cut level is cut off, and each remaining volume is
// labelled with the surface met first straight above it. The volumes come back as generic shapes
// in the canonical object order; they belong to the caller.
//
// Heights are the z coordinate, in the model's length unit.

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/ShapeSplitter.h"

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace qvx {

class WGenericShape;
class WObject_Export;

class GEOMBRIDGE_API SoilLayerGenerator_Export {
public:
  virtual ~SoilLayerGenerator_Export();
  // Takes a flat object (its box at most ten times its largest tolerance high) as the footprint,
  // moved down so that its box starts at height 0 (unless it already starts within its tolerance
  // of 0). False, and nothing changes, for a null, empty or not flat object.
  virtual bool setFootprint(WObject_Export* object) = 0;
  // Adds an open surface as the next layer surface; its position is its surface index.
  virtual bool addSurface(WObject_Export* object) = 0;
  // An open surface without closed holes whose box overlaps the footprint's (in z: the range of the
  // layer surfaces); false, and nothing changes, otherwise.
  virtual bool setTopSurface(WObject_Export* object) = 0;
  virtual bool setBottomSurface(WObject_Export* object) = 0;
  // Only the parts above this height remain; a level that is not finite is ignored.
  virtual void setCutLevel(double z) = 0;
  // Builds the volumes afresh (earlier results are forgotten; their objects stay the caller's).
  // False without footprint or surfaces, or when the block, the split or a volume object cannot be
  // made; the volumes made before such a failure stay. A footprint that is no face raises
  // Standard_TypeMismatch "TopoDS::Face".
  virtual bool generate() = 0;
  virtual std::uint64_t getVolumeCount() = 0;
  // The volume of result i, owned by the caller; null out of range.
  virtual WGenericShape* getVolume(std::uint64_t index) = 0;
  // The surface index above result i (0 with fewer than three surfaces or none above); 0 out of
  // range.
  virtual std::uint64_t getLayerIndex(std::uint64_t index) = 0;
};

// One result: the volume (the caller's) and the index of the surface above it.
struct GEOMBRIDGE_API LayerVolume {
  WGenericShape* volume = nullptr;
  std::uint64_t layerIndex = 0;
};

// A piece of a split layer surface with its height range and the surfaces it came from
// (ascending).
struct GEOMBRIDGE_API SurfacePiece {
  TopoDS_Shape shape;
  double zMin = 0.0;
  double zMax = 0.0;
  std::vector<std::uint64_t> sourceIndices;
};

class GEOMBRIDGE_API SoilLayerGenerator : public SoilLayerGenerator_Export {
public:
  ~SoilLayerGenerator() override;
  bool setFootprint(WObject_Export* object) override;
  bool addSurface(WObject_Export* object) override;
  bool setTopSurface(WObject_Export* object) override;
  bool setBottomSurface(WObject_Export* object) override;
  void setCutLevel(double z) override;
  bool generate() override;
  std::uint64_t getVolumeCount() override;
  WGenericShape* getVolume(std::uint64_t index) override;
  std::uint64_t getLayerIndex(std::uint64_t index) override;

  bool isAcceptableBoundary(WObject_Export* object) const;
  // The z range of the layer and boundary surfaces; none without surfaces.
  std::optional<std::pair<double, double>> layerHeightRange() const;
  // The footprint extruded from 10 below to 10 above the surfaces (sets the two levels); null
  // without a height range or when the extrusion fails.
  TopoDS_Shape buildDomainSolid();
  // The layer surfaces' pieces of the last split, lowest first, each with its source surfaces.
  std::vector<SurfacePiece> collectSurfacePieces() const;
  // The volumes of the last split without the parts above and below all surfaces.
  std::vector<TopoDS_Shape> collectVolumes() const;
  // The parts of the volumes above the cut level; empty when that split fails.
  std::vector<TopoDS_Shape> cutAtLevel(const std::vector<TopoDS_Shape>& volumes) const;

  double getTopLevel() const { return topLevel; }
  double getBottomLevel() const { return bottomLevel; }
  const TopoDS_Shape& getFootprint() const { return footprint; }

private:
  void removeOuterVolumes(std::vector<TopoDS_Shape>& volumes) const;
  std::uint64_t findLayerIndex(const TopoDS_Shape& volume, const std::vector<SurfacePiece>& pieces) const;

  // The footprint's shape, moved to height 0; the stored shape is never moved again.
  TopoDS_Shape footprint;
  TopoDS_Shape topSurface;
  TopoDS_Shape bottomSurface;
  std::vector<TopoDS_Shape> surfaces;
  std::vector<LayerVolume> results;
  ShapeSplitter splitter;
  double topLevel = 0.0;
  double bottomLevel = 0.0;
  double cutLevel = 0.0;
  TopoDS_Face cutPlane;
};

// The closed holes of an open surface: the loops of its faces that are not their face's outer loop
// and are proper closed wires, in face and loop order; empty for anything else. A loop that is no
// wire raises Standard_TypeMismatch "TopoDS::Wire".
GEOMBRIDGE_API std::vector<TopoDS_Wire> collectFaceWires(WObject_Export* object);

}  // namespace qvx

// A new generator without footprint or surfaces, owned by the caller (freed through its virtual
// destructor).
GEOMBRIDGE_C qvx::SoilLayerGenerator_Export* CreateSoilLayerGenerator();
