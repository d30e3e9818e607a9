/*
 * Cuts a vertical block of ground into the volumes that lie between open surfaces, and gives each
 * volume the index of a surface above it. The setters store the input and refuse what does not
 * fit; a footprint has to be set before a top or bottom surface is accepted. generate() then
 * extrudes the footprint past the height range of the surfaces, splits the block by them, drops
 * the outer volumes, applies an optional horizontal cut, and numbers and sorts the rest. The
 * block's levels and the splitter are members written during generate() and read by its later
 * steps, so their order matters.
 */
#include "geombridge/SoilLayerGenerator.h"

#include "geombridge/ObjectQuery.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/OrphanVertexRepair.h"
#include "geombridge/Polygons.h"
#include "geombridge/SegmentCrossing.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Snapper.h"
#include "geombridge/SortOrder.h"
#include "geombridge/SubObjects.h"
#include "geombridge/Tolerances.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qvx {

namespace soil_layer_generator_detail {

// Gap between the height range of the surfaces and the ends of the block, so that the outermost
// surfaces lie inside the block and split off a part above and a part below them.
constexpr double LevelMargin = 10.0;
// A footprint counts as flat when its height is below this many times its own largest tolerance.
constexpr double FlatnessFactor = 10.0;
constexpr double NotFound = NoValue;
constexpr double ScanStart = 1e100;
constexpr double LinearTolerance = tolerance::Linear3D;
// Open CASCADE's boxes come out a few units of the last place wider than the tolerance they were
// enlarged by; a box bottom this close to the tolerance still lies within it.
constexpr double BoxRounding = 1e-12;

const gp_Dir Up(0.0, 0.0, 1.0);
const gp_Dir Down(0.0, 0.0, -1.0);

// The shape translated vertically (its topology shared).
TopoDS_Shape movedVertically(const TopoDS_Shape& shape, double dz) {
  gp_Trsf translation;
  translation.SetTranslation(gp_Vec(0.0, 0.0, dz));
  return BRepBuilderAPI_Transform(shape, translation, Standard_False).Shape();
}

// The box of the shape (triangulation used); false when void.
bool boxOf(const TopoDS_Shape& shape, Bnd_Box& box) {
  // Add extends the box it is given, so callers pass a fresh one; a null shape leaves it void.
  if (!shape.IsNull()) BRepBndLib::Add(shape, box, Standard_True);
  return !box.IsVoid();
}

double zMinOf(const TopoDS_Shape& shape) {
  double xmin, ymin, zmin, xmax, ymax, zmax;
  getShapeBounds(shape, xmin, ymin, zmin, xmax, ymax, zmax);
  return zmin;
}

double zMaxOf(const TopoDS_Shape& shape) {
  double xmin, ymin, zmin, xmax, ymax, zmax;
  getShapeBounds(shape, xmin, ymin, zmin, xmax, ymax, zmax);
  return zmax;
}

// Whether the boundary cuts a segment from inside the volume towards the level along the direction.
// The segment test runs on a copy of the volume: it cleans and re-meshes what it probes.
bool boundaryCrosses(const TopoDS_Shape& boundary, const TopoDS_Shape& volume, const gp_Dir& direction, double level) {
  const TopoDS_Shape probe = BRepBuilderAPI_Copy(volume, Standard_False, Standard_False).Shape();
  return segmentCrossesShape(boundary, probe, direction, level);
}

// A non-null result also means that object itself is not null, which is why callers go on to use
// object directly after this test.
const WObject* heldObject(const WObject_Export* object) {
  const auto* held = dynamic_cast<const WObject*>(object);
  return held != nullptr && !held->isNull() ? held : nullptr;
}

}  // namespace soil_layer_generator_detail

// Gives the inner wires of an open surface, that is its holes. A null object or one of another
// shape kind gives an empty list too, so a caller that must tell these cases apart checks the kind
// first.
std::vector<TopoDS_Wire> collectFaceWires(WObject_Export* object) {
  std::vector<TopoDS_Wire> wires;
  if (soil_layer_generator_detail::heldObject(object) == nullptr || object->getShapeKind() != shape_kind::OpenSurface)
    return wires;
  for (const WFace* face : getFaceObjects(object)) {
    if (face == nullptr) continue;
    for (std::size_t j = 0; j < face->getLoopCount(); ++j) {
      const WLoop* loop = face->getLoop(j);
      const TopoDS_Wire wire = loop->getWire();
      if (loop->isOuter() != 0) continue;
      if (isProperClosedWire(wire)) wires.push_back(wire);
    }
  }
  return wires;
}

SoilLayerGenerator_Export::~SoilLayerGenerator_Export() = default;
SoilLayerGenerator::~SoilLayerGenerator() = default;

bool SoilLayerGenerator::setFootprint(WObject_Export* object) {
  using namespace soil_layer_generator_detail;
  const WObject* held = heldObject(object);
  if (held == nullptr) return false;
  const TopoDS_Shape& shape = held->getShape();
  double xmin, ymin, zmin, xmax, ymax, zmax;
  if (!getShapeBounds(shape, xmin, ymin, zmin, xmax, ymax, zmax)) return false;
  const double tolerance = getMaxTolerance(shape);
  // With a largest tolerance of 1e-7 the height must stay below 1e-6. The negated comparison also
  // refuses a NaN.
  if (!(FlatnessFactor * tolerance > std::abs(zmax - zmin))) return false;
  // The stored footprint has its bottom at height 0; buildDomainSolid() relies on this when it
  // moves it by bottomLevel. A shape within tolerance of 0 is kept as it is, one with its bottom
  // at 7 is moved by -7.
  footprint = std::abs(zmin) <= tolerance + BoxRounding ? shape : movedVertically(shape, -zmin);
  return true;
}

bool SoilLayerGenerator::addSurface(WObject_Export* object) {
  const WObject* held = soil_layer_generator_detail::heldObject(object);
  if (held == nullptr || object->getShapeKind() != shape_kind::OpenSurface) return false;
  // The position in this list, counted from 0 in the order of the calls, is the index that
  // findLayerIndex() reports. A refused object takes no position.
  surfaces.push_back(held->getShape());
  return true;
}

bool SoilLayerGenerator::setTopSurface(WObject_Export* object) {
  // A refused object leaves the former top surface in place. An accepted one has passed
  // heldObject() already, so the next line uses its result without a check.
  if (!isAcceptableBoundary(object)) return false;
  topSurface = soil_layer_generator_detail::heldObject(object)->getShape();
  return true;
}

bool SoilLayerGenerator::setBottomSurface(WObject_Export* object) {
  if (!isAcceptableBoundary(object)) return false;
  bottomSurface = soil_layer_generator_detail::heldObject(object)->getShape();
  return true;
}

void SoilLayerGenerator::setCutLevel(double z) {
  // A value that is not finite, or a plane that cannot be made into a face, leaves the former cut
  // in place; cutLevel and cutPlane change together.
  if (!std::isfinite(z)) return;
  // A face made from a plane alone has no bounds, so it cuts right across the block however large
  // the footprint is.
  BRepBuilderAPI_MakeFace maker(gp_Pln(gp_Pnt(0.0, 0.0, z), soil_layer_generator_detail::Up));
  if (!maker.IsDone()) return;
  cutLevel = z;
  cutPlane = maker.Face();
}

// Compares the object with the footprint and the surfaces stored at the time of the call; surfaces
// added later do not cause a new test. The object must be an open surface without holes.
bool SoilLayerGenerator::isAcceptableBoundary(WObject_Export* object) const {
  using namespace soil_layer_generator_detail;
  const WObject* held = heldObject(object);
  if (held == nullptr || object->getShapeKind() != shape_kind::OpenSurface) return false;
  if (!collectFaceWires(object).empty()) return false;
  if (footprint.IsNull()) return false;
  double a[6];
  if (!getShapeBounds(held->getShape(), a[0], a[1], a[2], a[3], a[4], a[5])) return false;
  Bnd_Box footprintBox;
  if (!boxOf(footprint, footprintBox)) return false;
  double b[6];
  footprintBox.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
  // The footprint lies flat at height 0, so its own z range says nothing about the layers. Once
  // surfaces are stored, their height range takes its place.
  if (const auto range = layerHeightRange()) {
    b[2] = range->first;
    b[5] = range->second;
  }
  // The boxes must overlap on each axis by more than a touch: ranges 0 to 10 and 10 to 20 fail,
  // since 10 < 10 is false.
  for (int axis = 0; axis < 3; ++axis)
    if (!(b[axis] < a[axis + 3] && a[axis] < b[axis + 3])) return false;
  return true;
}

std::optional<std::pair<double, double>> SoilLayerGenerator::layerHeightRange() const {
  using namespace soil_layer_generator_detail;
  // Inverted start values: low stays above high until a shape with a box is included, which tells
  // an empty set from a real range.
  double low = NotFound, high = -NotFound;
  const auto include = [&](const TopoDS_Shape& shape) {
    Bnd_Box box;
    if (!boxOf(shape, box)) return;
    double xmin, ymin, zmin, xmax, ymax, zmax;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    low = std::min(low, zmin);
    high = std::max(high, zmax);
  };
  for (const TopoDS_Shape& surface : surfaces) include(surface);
  if (!topSurface.IsNull()) include(topSurface);
  if (!bottomSurface.IsNull()) include(bottomSurface);
  if (low > high) return std::nullopt;
  return std::make_pair(low, high);
}

TopoDS_Shape SoilLayerGenerator::buildDomainSolid() {
  using namespace soil_layer_generator_detail;
  const auto range = layerHeightRange();
  if (!range || footprint.IsNull()) return TopoDS_Shape();
  // Surfaces between 0 and 3 give a block from -10 to 13. Both levels are kept in members because
  // removeOuterVolumes() and cutAtLevel() need ends for their test segments that lie beyond the
  // surfaces.
  topLevel = range->second + LevelMargin;
  bottomLevel = range->first - LevelMargin;
  // A moved copy: the stored footprint stays at height 0 for the next run.
  const TopoDS_Face base = TopoDS::Face(movedVertically(footprint, bottomLevel));
  BRepPrimAPI_MakePrism prism(base, gp_Vec(0.0, 0.0, topLevel - bottomLevel), Standard_False, Standard_True);
  if (!prism.IsDone() || prism.Shape().IsNull()) return TopoDS_Shape();
  return prism.Shape();
}

// Returns the split pieces that stem from added surfaces, each with its height range and the
// indices of those surfaces. It reads splitter, so it needs a finished run.
std::vector<SurfacePiece> SoilLayerGenerator::collectSurfacePieces() const {
  using namespace soil_layer_generator_detail;
  std::vector<SurfacePiece> pieces;
  for (const TopoDS_Shape& piece : splitter.pieces) {
    if (classifyShapeKind(piece) != shape_kind::OpenSurface) continue;
    SurfacePiece record;
    record.shape = piece;
    double xmin, ymin, xmax, ymax;
    getShapeBounds(piece, xmin, ymin, record.zMin, xmax, ymax, record.zMax);
    pieces.push_back(std::move(record));
  }
  // With the lowest pieces first, findLayerIndex() tends to meet near hits early and can skip
  // pieces that begin above them. Equal heights keep the splitter's order.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const SurfacePiece& a, const SurfacePiece& b) { return a.zMin - b.zMin < 0.0; });
  // Where added surfaces coincide, one piece can stem from several of them. The indices are
  // appended in rising order, so back() is the highest.
  for (SurfacePiece& piece : pieces)
    for (std::size_t i = 0; i < surfaces.size(); ++i)
      if (splitter.isImageOf(surfaces[i], piece.shape)) piece.sourceIndices.push_back(i);
  // A piece of the top or bottom surface that matches no added surface has no index to report, so
  // it is taken out.
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                              [](const SurfacePiece& piece) { return piece.sourceIndices.empty(); }),
               pieces.end());
  return pieces;
}

std::vector<TopoDS_Shape> SoilLayerGenerator::collectVolumes() const {
  std::vector<TopoDS_Shape> volumes;
  for (const TopoDS_Shape& piece : splitter.pieces)
    if (classifyShapeKind(piece) == shape_kind::ClosedSurfaceOrSolid) volumes.push_back(piece);
  removeOuterVolumes(volumes);
  return volumes;
}

// Surfaces at 0 and 3 split the block into parts from -10 to 0, 0 to 3 and 3 to 13. The highest
// goes first, then the lowest, and 0 to 3 stays. A single surface gives two parts, and both go. A
// block that was not split is left as it is.
void SoilLayerGenerator::removeOuterVolumes(std::vector<TopoDS_Shape>& volumes) const {
  using namespace soil_layer_generator_detail;
  if (volumes.size() < 2) return;
  // The part of the block above all surfaces, then the part below them.
  std::size_t highest = 0;
  double top = -ScanStart;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    const double z = zMaxOf(volumes[i]);
    // The strict comparison keeps the first of several equally high parts.
    if (z > top) {
      top = z;
      highest = i;
    }
  }
  volumes.erase(volumes.begin() + static_cast<std::ptrdiff_t>(highest));
  std::size_t lowest = 0;
  double bottom = ScanStart;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    const double z = zMinOf(volumes[i]);
    if (z < bottom) {
      bottom = z;
      lowest = i;
    }
  }
  if (!volumes.empty()) volumes.erase(volumes.begin() + static_cast<std::ptrdiff_t>(lowest));
  // A volume on the wrong side of a boundary is found by a segment from inside it: one above the
  // top surface meets that surface on the way down to bottomLevel, one below the bottom surface
  // meets that one on the way up to topLevel. A single remaining volume is kept untested.
  const auto removeCrossing = [&](const TopoDS_Shape& boundary, const gp_Dir& direction, double level) {
    if (volumes.size() < 2 || boundary.IsNull()) return;
    volumes.erase(
        std::remove_if(volumes.begin(), volumes.end(),
                       [&](const TopoDS_Shape& volume) { return boundaryCrosses(boundary, volume, direction, level); }),
        volumes.end());
  };
  // Volumes above the top surface and below the bottom surface.
  removeCrossing(topSurface, Down, bottomLevel);
  removeCrossing(bottomSurface, Up, topLevel);
}

// Splits the volumes by the cut plane and returns the closed parts above it; a volume the plane
// does not reach is judged as a whole.
std::vector<TopoDS_Shape> SoilLayerGenerator::cutAtLevel(const std::vector<TopoDS_Shape>& volumes) const {
  using namespace soil_layer_generator_detail;
  ShapeSplitter cutter;
  cutter.addArgument(cutPlane);
  for (const TopoDS_Shape& volume : volumes) cutter.addArgument(volume);
  std::vector<TopoDS_Shape> above;
  if (!cutter.run()) return above;
  // The segment must end above the plane even when the cut lies higher than the block. With
  // topLevel 13 and a cut at 2 it ends at 14: a part from 0 to 2 meets the plane and is dropped, a
  // part from 2 to 3 does not and stays.
  const double level = std::max(topLevel, cutLevel) + 1.0;
  for (const TopoDS_Shape& piece : cutter.pieces) {
    if (classifyShapeKind(piece) != shape_kind::ClosedSurfaceOrSolid) continue;
    if (!boundaryCrosses(cutPlane, piece, Up, level)) above.push_back(piece);
  }
  return above;
}

// Sends a ray upwards from a point inside the volume and returns the index of the added surface it
// meets first. Take surfaces 0, 1 and 2 at heights 0, 3 and 6 and a point at 1.5: the piece at 0
// is skipped, the one at 3 sets best, the one at 6 begins above best and is skipped, so the result
// is 1.
std::uint64_t SoilLayerGenerator::findLayerIndex(const TopoDS_Shape& volume,
                                                 const std::vector<SurfacePiece>& pieces) const {
  using namespace soil_layer_generator_detail;
  std::uint64_t layerIndex = 0;
  gp_Pnt inside;
  // With one or two surfaces, without pieces or without an inside point the index is 0, so 0 does
  // not prove that surface 0 was met.
  if (surfaces.size() < 3 || pieces.empty() || !getPointBehindFirstFace(volume, inside)) return layerIndex;
  double best = NotFound;
  for (const SurfacePiece& piece : pieces) {
    // Pieces wholly below the point or wholly above the best hit cannot improve the result and are
    // spared the ray.
    if (!(inside.Z() <= piece.zMax && piece.zMin <= best)) continue;
    Snapper snapper;
    NearestPoint hit;
    if (!snapper.intersectRay(piece.shape, inside, Up, hit)) continue;
    const double height = hit.point.Z();
    const std::uint64_t source = piece.sourceIndices.back();
    if (height < best) {
      best = height;
      layerIndex = source;
    } else if (std::abs(height - best) < LinearTolerance && layerIndex < source) {
      // Where surfaces coincide at the hit, the higher index wins.
      layerIndex = source;
    }
  }
  return layerIndex;
}

bool SoilLayerGenerator::generate() {
  results.clear();
  if (footprint.IsNull() || surfaces.empty()) return false;
  const TopoDS_Shape domain = buildDomainSolid();
  if (domain.IsNull()) return false;
  // A fresh splitter keeps the arguments and pieces of a former run out of this one.
  splitter = ShapeSplitter();
  splitter.addArgument(domain);
  for (const TopoDS_Shape& surface : surfaces) splitter.addArgument(surface);
  if (!topSurface.IsNull()) splitter.addArgument(topSurface);
  if (!bottomSurface.IsNull()) splitter.addArgument(bottomSurface);
  if (!splitter.run()) return false;
  // The surface pieces come from the split of the block, before the horizontal cut. The cut uses a
  // splitter of its own, so the surface indices stay usable for the volumes it leaves.
  const std::vector<SurfacePiece> pieces = collectSurfacePieces();
  std::vector<TopoDS_Shape> volumes = collectVolumes();
  if (!cutPlane.IsNull()) volumes = cutAtLevel(volumes);
  for (const TopoDS_Shape& volume : volumes) {
    auto object = std::make_unique<WGenericShape>();
    if (volume.IsNull() || !object->assignShape(volume) || object->isNull()) return false;
    const std::uint64_t layerIndex = findLayerIndex(object->getShape(), pieces);
    results.push_back(LayerVolume{object.release(), layerIndex});
  }
  std::vector<const WObject_Export*> objects;
  for (const LayerVolume& result : results) objects.push_back(result.volume);
  std::vector<LayerVolume> sorted;
  // The order holds positions into results, so each volume moves together with its layer index.
  for (const std::size_t position : canonicalOrder(objects)) sorted.push_back(results[position]);
  results = std::move(sorted);
  return true;
}

std::uint64_t SoilLayerGenerator::getVolumeCount() { return results.size(); }

// An index past the end gives null. generate() empties the results when it starts, so indices from
// before it no longer apply.
WGenericShape* SoilLayerGenerator::getVolume(std::uint64_t index) {
  return index < results.size() ? results[index].volume : nullptr;
}

// An index past the end gives 0 as well, which is also a real layer index; compare with
// getVolumeCount() first.
std::uint64_t SoilLayerGenerator::getLayerIndex(std::uint64_t index) {
  return index < results.size() ? results[index].layerIndex : 0;
}

}  // namespace qvx

qvx::SoilLayerGenerator_Export* CreateSoilLayerGenerator() { return new qvx::SoilLayerGenerator(); }
