#include "model/datamodel/SoilHash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "core/QvxTasks.h"
#include "model/Nodes.h"
#include "runtime/Exceptions.h"
#include "model/datamodel/ElementLocation.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/SoilElem3DTetra.h"

namespace qvx {

namespace soil_hash {

constexpr double Margin = 0.1;
constexpr double MaxCellCoordinate = 2147483647.0;
// Beyond the rounding of a box's corners (the elements' own tolerance is added to each box).
constexpr double BoxTolerance = 1e-9;

float Below(double AValue) {
  return std::nextafter(static_cast<float>(AValue - BoxTolerance), -std::numeric_limits<float>::infinity());
}
float Above(double AValue) {
  return std::nextafter(static_cast<float>(AValue + BoxTolerance), std::numeric_limits<float>::infinity());
}

[[noreturn]] void RaiseRange() { throw ERangeError("Range check error"); }

std::int32_t CheckedCells(double ACells) {
  if (!(ACells >= 0 && ACells <= MaxCellCoordinate)) RaiseRange();
  return static_cast<std::int32_t>(ACells);
}

double Coordinate(const TVector3d& AVector, std::int32_t AAxis) { return AVector[static_cast<std::size_t>(AAxis)]; }

double Coordinate(const TQvxPointRec& APoint, std::int32_t AAxis) {
  return AAxis == 0 ? APoint.X : AAxis == 1 ? APoint.Y : APoint.Z;
}

// The margin of a point's distance from a face plane beyond which it is
// clearly inside or outside: well above the tolerance of the elements' own
// containment tests and the rounding of the distance.
double PlaneMargin(double AAbsSum) { return 1e-9 + 1e-11 * AAbsSum; }

// The faces of a tetrahedron by corner, the last one the corner opposite.
constexpr std::int32_t Faces[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0}};

TVector3d Sub(const TVector3d& A, const TVector3d& B) { return TVector3d{A[0] - B[0], A[1] - B[1], A[2] - B[2]}; }
double Dot(const TVector3d& A, const TVector3d& B) { return A[0] * B[0] + A[1] * B[1] + A[2] * B[2]; }

// The four inward face planes of the tetrahedron, moved outwards by
// ATolerance (the element's own location tolerance, so that a point the
// element holds is never clearly outside); false when it is flat.
bool FacePlanes(const TVector3d (&AC)[4], double ATolerance, double (&APlanes)[4][4]) {
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& f = Faces[i];
    const TVector3d u = Sub(AC[f[1]], AC[f[0]]);
    const TVector3d v = Sub(AC[f[2]], AC[f[0]]);
    TVector3d n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(Dot(n, n));
    const double opposite = Dot(n, Sub(AC[f[3]], AC[f[0]]));
    if (!(length > 0) || !(opposite != 0) || !std::isfinite(length)) return false;
    const double scale = (opposite > 0 ? 1 : -1) / length;
    for (std::size_t k = 0; k < 3; ++k) APlanes[i][k] = n[k] * scale;
    APlanes[i][3] =
        ATolerance - (APlanes[i][0] * AC[f[0]][0] + APlanes[i][1] * AC[f[0]][1] + APlanes[i][2] * AC[f[0]][2]);
  }
  return true;
}

// Where a point lies against a straight tetrahedron's face planes: -1 clearly
// outside, 1 clearly inside, 0 near a face plane, where only the element's own
// test can tell.
int Classify(const double (&APlanes)[4][4], const TQvxPointRec& APoint) {
  const double margin = PlaneMargin(std::abs(APoint.X) + std::abs(APoint.Y) + std::abs(APoint.Z));
  int result = 1;
  for (const auto& plane : APlanes) {
    const double distance = plane[0] * APoint.X + plane[1] * APoint.Y + plane[2] * APoint.Z + plane[3];
    if (distance < -margin) return -1;
    if (distance < margin) result = 0;
  }
  return result;
}

// The relative rounding of a float, doubled twice over: the planes in floats
// and a point's distance from them, both in doubles, are off by less than this
// share of the sizes that make up the distance.
constexpr double FloatRounding = 0x1p-22;
// The share of the sizes that make up a distance beyond which the distances
// from the planes in doubles and those in floats (and the rounding of their
// offsets to the grid's centre) cannot differ.
constexpr double DoubleRounding = 1e-14;

// The planes in floats over coordinates from AOrigin, the offsets from there
// taken in doubles before rounding; a marker stays a marker.
void ToFloatPlanes(const double (&APlanes)[4][4], const double (&AOrigin)[3], float (&AFloat)[4][4]) {
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& plane = APlanes[i];
    for (std::size_t k = 0; k < 3; ++k) AFloat[i][k] = static_cast<float>(plane[k]);
    AFloat[i][3] = static_cast<float>(plane[3] + plane[0] * AOrigin[0] + plane[1] * AOrigin[1] + plane[2] * AOrigin[2]);
  }
}

// Where a point (AFromOrigin: its coordinates from the grid's centre) lies
// against the planes in floats, as Classify would tell over the planes in
// doubles: -1 and 1 only where those give the same, 0 where only they can
// tell (also for a distance that is not a number). AMargin is the planes'
// margin for the point with the rounding of its distance added.
int ClassifyFloat(const float (&APlanes)[4][4], const double (&AFromOrigin)[3], double AMargin) {
  int result = 1;
  for (const auto& plane : APlanes) {
    const double distance =
        plane[0] * AFromOrigin[0] + plane[1] * AFromOrigin[1] + plane[2] * AFromOrigin[2] + plane[3];
    const double margin = AMargin + FloatRounding * std::abs(plane[3]);
    if (distance < -margin) return -1;
    if (!(distance > margin)) result = 0;
  }
  return result;
}

// How far a curved element reaches beyond the box of its nodes, over either
// coordinates (a side that bulges outwards passes beyond its mid-side nodes);
// 0 for any other element.
double CurvedReach(const TSoilElem& AElement) {
  if (!AElement.IsCurved()) return 0.0;
  const TSoilElemType kind = AElement.SoilElemType();
  if ((kind != TSoilElemType::set3DTetra10Nodes && kind != TSoilElemType::set2DTriangle6Nodes &&
       kind != TSoilElemType::set2DTriangle15Nodes))
    return 0.0;
  const auto count = static_cast<std::size_t>(std::min(AElement.NodeCount(), GetShapeNodeCount(kind)));
  std::array<TQvxPointRec, MaxShapeNodes> coords, updated;
  for (std::size_t i = 0; i < count; ++i) {
    const TNode node = AElement.Node(static_cast<std::int32_t>(i));
    if (!node) return 0.0;
    coords[i] = node.Coord();
    updated[i] = node.UpdatedCoord();
  }
  return std::max(element_location::CurvedReach(kind, std::span(coords).first(count)),
                  element_location::CurvedReach(kind, std::span(updated).first(count)));
}

}  // namespace soil_hash

TSoilHash::TSoilHash(const TDoubleAABB& ABoundingBox, std::int32_t ACells, std::int32_t ADimensions)
    : FBoundingBox(ABoundingBox), FCells(ACells), FDimensions(ADimensions), FStep{0, 0, 0}, FOrigin{0, 0, 0} {
  for (double& bound : FBoundingBox.min) bound -= soil_hash::Margin;
  for (double& bound : FBoundingBox.max) bound += soil_hash::Margin;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const double centre = 0.5 * (FBoundingBox.min[axis] + FBoundingBox.max[axis]);
    if (std::isfinite(centre)) FOrigin[axis] = centre;
  }
  for (std::int32_t axis = 0; axis < FDimensions; ++axis)
    FStep[axis] =
        (soil_hash::Coordinate(FBoundingBox.max, axis) - soil_hash::Coordinate(FBoundingBox.min, axis)) / FCells;
}

std::int32_t TSoilHash2D::CellsFor(std::int64_t ANrCells) {
  return soil_hash::CheckedCells(std::trunc(std::sqrt(static_cast<double>(ANrCells))));
}

std::int32_t TSoilHash3D::CellsFor(std::int64_t ANrCells) {
  const std::int32_t n =
      soil_hash::CheckedCells(std::trunc(std::pow(static_cast<double>(ANrCells), 0.3333333333333333)));
  return n < 1 ? 1 : n;
}

TSoilHash2D::TSoilHash2D(const TDoubleAABB& ABoundingBox, std::int64_t ANrCells)
    : TSoilHash(ABoundingBox, CellsFor(ANrCells), 2) {
  Reserve(ANrCells);
}

TSoilHash3D::TSoilHash3D(const TDoubleAABB& ABoundingBox, std::int64_t ANrCells)
    : TSoilHash(ABoundingBox, CellsFor(ANrCells), 3) {
  Reserve(ANrCells);
}

void TSoilHash::Reserve(std::int64_t AElements) {
  if (AElements <= 0 || AElements > 0x7FFFFFFF) return;
  const auto count = static_cast<std::size_t>(AElements);
  FElements.reserve(count);
  FStraightTetra.reserve(count);
  FBoxes.reserve(count);
  FRanges.reserve(count);
  FNodeSlots.reserve(count);
}

std::int64_t TSoilHash::cellIndex(std::int32_t AX, std::int32_t AY, std::int32_t AZ) const {
  return (static_cast<std::int64_t>(AZ) * FCells + AY) * FCells + AX;
}

void TSoilHash::Add(const TDoubleAABB& ABoundingBox, TSoilElem* ASoilElem) {
  // The element holds points up to its location tolerance outside it (at
  // most that of its box): its cells and its box reach that far too.
  const auto& [low, high] = ABoundingBox;
  const std::array<TQvxPointRec, 2> extremes{TQvxPointRec(low[0], low[1], low[2]),
                                             TQvxPointRec(high[0], high[1], high[2])};
  // A curved element reaches as far beyond its nodes as its sides bulge.
  const double widen = element_location::LocationTolerance(extremes) + soil_hash::CurvedReach(*ASoilElem);
  TCellRange range{{0, 0, 0}, {0, 0, 0}};
  for (std::int32_t axis = 0; axis < FDimensions; ++axis) {
    const double grid = soil_hash::Coordinate(FBoundingBox.min, axis);
    const double from = std::trunc((soil_hash::Coordinate(low, axis) - grid) / FStep[axis]);
    const double to = std::trunc((soil_hash::Coordinate(high, axis) - grid) / FStep[axis]);
    // Every cell of the range must exist: the box lies inside the grid's box.
    if (!(from >= 0 && to < FCells && from <= to)) soil_hash::RaiseRange();
    const double wideFrom = std::trunc((soil_hash::Coordinate(low, axis) - widen - grid) / FStep[axis]);
    const double wideTo = std::trunc((soil_hash::Coordinate(high, axis) + widen - grid) / FStep[axis]);
    range.From[axis] = static_cast<std::int32_t>(std::max(wideFrom, 0.0));
    range.To[axis] = static_cast<std::int32_t>(std::min(wideTo, static_cast<double>(FCells - 1)));
  }
  if (FElements.size() >= 0x7FFFFFFFu) soil_hash::RaiseRange();
  FElements.push_back(ASoilElem);
  FStraightTetra.push_back(dynamic_cast<const TSoilElem3DTetra*>(ASoilElem) != nullptr);
  FBoxes.push_back({soil_hash::Below(low[0] - widen), soil_hash::Below(low[1] - widen),
                    soil_hash::Below(low[2] - widen), soil_hash::Above(high[0] + widen),
                    soil_hash::Above(high[1] + widen), soil_hash::Above(high[2] + widen)});
  FRanges.push_back(range);
  std::array<std::int32_t, PrefetchNodes> slots;
  slots.fill(-1);
  const auto nodes = std::min<std::size_t>(static_cast<std::size_t>(ASoilElem->NodeCount()), PrefetchNodes);
  for (std::size_t i = 0; i < nodes; ++i) slots[i] = ASoilElem->Node(static_cast<std::int32_t>(i)).Slot();
  FNodeSlots.push_back(slots);
  if (FElements.size() == 1) FNodeList = ASoilElem->NodeList();
  FMixedNodeLists = FMixedNodeLists || ASoilElem->NodeList() != FNodeList;
  FFilled = false;
}

TSoilHash::TFacePlanes TSoilHash::computePlanes(std::size_t AElement, bool AUseUpdatedMesh) const {
  TFacePlanes planes;
  const TSoilElem* element = FElements[AElement];
  bool straight = FStraightTetra[AElement] && !element->IsCurved();
  if (straight) {
    std::array<TQvxPointRec, 4> points;
    TVector3d corners[4];
    for (std::int32_t i = 0; i < 4; ++i) {
      const TNode node = element->Node(i);
      points[static_cast<std::size_t>(i)] = AUseUpdatedMesh ? node.UpdatedCoord() : node.Coord();
      corners[i] = points[static_cast<std::size_t>(i)].AsVector3d();
    }
    straight = soil_hash::FacePlanes(corners, element_location::LocationTolerance(points), planes.N);
  }
  if (!straight) planes.N[0][0] = std::numeric_limits<double>::quiet_NaN();
  return planes;
}

int TSoilHash::classify(std::uint32_t AElement, const TQvxPointRec& APoint, bool AUseUpdatedMesh) const {
  const TFacePlanes planes = computePlanes(AElement, AUseUpdatedMesh);
  if (std::isnan(planes.N[0][0])) return 0;
  return soil_hash::Classify(planes.N, APoint);
}

std::uint64_t TSoilHash::keptCells(std::size_t AElement, const TFacePlanes& APlanes, double AMargin) const {
  const TCellRange& range = FRanges[AElement];
  const auto& planes = APlanes.N;
  std::int32_t size[3];
  for (std::int32_t axis = 0; axis < 3; ++axis) size[axis] = range.To[axis] - range.From[axis] + 1;
  if (static_cast<std::int64_t>(size[0]) * size[1] * size[2] > 64 || std::isnan(planes[0][0]) || FDimensions != 3)
    return ~std::uint64_t{0};
  // A cell is left out when all of it lies clearly outside one face plane (by
  // the margin of the farthest point of the grid), so that no point the cell
  // is asked for could be found in the element. The cell is widened a little
  // for the rounding of a point's cell. The farthest distance of a cell from a
  // plane is a sum of one term per axis, each taken from a short table.
  double along[3][4][64];
  double offset[4];
  for (std::size_t i = 0; i < 4; ++i) {
    offset[i] = planes[i][3] + AMargin;
    for (std::int32_t axis = 0; axis < 3; ++axis) {
      const double normal = planes[i][axis];
      offset[i] += std::abs(normal) * (0.5 * FStep[axis] * (1 + 1e-6) + AMargin);
      for (std::int32_t k = 0; k < size[axis]; ++k)
        along[axis][i][k] = normal * (FBoundingBox.min[axis] + (range.From[axis] + k + 0.5) * FStep[axis]);
    }
  }
  std::uint64_t kept = 0;
  std::int32_t bit = 0;
  for (std::int32_t z = 0; z < size[2]; ++z)
    for (std::int32_t y = 0; y < size[1]; ++y) {
      double partial[4];
      for (std::size_t i = 0; i < 4; ++i) partial[i] = offset[i] + along[2][i][z] + along[1][i][y];
      for (std::int32_t x = 0; x < size[0]; ++x, ++bit)
        if (along[0][0][x] + partial[0] >= 0 && along[0][1][x] + partial[1] >= 0 && along[0][2][x] + partial[2] >= 0 &&
            along[0][3][x] + partial[3] >= 0)
          kept |= std::uint64_t{1} << bit;
    }
  return kept;
}

void TSoilHash::fillCells(bool AUseUpdatedMesh) {
  // Each element's planes and cells on their own, spread over the threads;
  // the cells are then filled in adding order whatever the thread count.
  const std::size_t count = FElements.size();
  FPlanes.resize(count);
  TLargeVector<std::uint64_t> kept(count);
  double gridAbs = 0;
  for (std::int32_t axis = 0; axis < 3; ++axis)
    gridAbs += std::max(std::abs(FBoundingBox.min[axis]), std::abs(FBoundingBox.max[axis]));
  const double margin = 2 * soil_hash::PlaneMargin(gridAbs);
  if (count > 0)
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Soil hash",
        [&](int AFrom, int ATo) {
          for (auto e = static_cast<std::size_t>(AFrom); e <= static_cast<std::size_t>(ATo); ++e) {
            const TFacePlanes planes = computePlanes(e, AUseUpdatedMesh);
            kept[e] = keptCells(e, planes, margin);
            soil_hash::ToFloatPlanes(planes.N, FOrigin, FPlanes[e].N);
          }
        },
        static_cast<int>(count), 16384);
  const std::int64_t cellCount = static_cast<std::int64_t>(FCells) * FCells * (FDimensions == 3 ? FCells : 1);
  // Cells are laid out with X fastest, so that one element's cells lie in short runs.
  const auto forEachCell = [this](const TCellRange& ARange, std::uint64_t AKept, auto AVisit) {
    std::int32_t bit = 0;
    for (std::int32_t z = ARange.From[2]; z <= ARange.To[2]; ++z)
      for (std::int32_t y = ARange.From[1]; y <= ARange.To[1]; ++y) {
        const std::int64_t row = cellIndex(0, y, z);
        for (std::int32_t x = ARange.From[0]; x <= ARange.To[0]; ++x, ++bit)
          if (bit >= 64 || (AKept >> bit & 1) != 0) AVisit(row + x);
      }
  };
  // First the element count of each cell, then the room of the cells that
  // spill over, then the elements in adding order.
  FCellSlots.assign(static_cast<std::size_t>(cellCount), TCellSlot{});
  std::uint64_t total = 0;
  for (std::size_t e = 0; e < FRanges.size(); ++e)
    forEachCell(FRanges[e], kept[e], [&](std::int64_t ACell) {
      ++FCellSlots[static_cast<std::size_t>(ACell)].Count;
      ++total;
    });
  if (total >= 0xFFFFFFFFu) soil_hash::RaiseRange();
  std::uint32_t spilled = 0;
  for (TCellSlot& slot : FCellSlots)
    if (slot.Count > SlotEntries) {
      slot.Entries[SpillEntry] = spilled;
      spilled += slot.Count - SpillEntry;
    }
  FSpill.resize(spilled);
  TLargeVector<std::uint32_t> placed(FCellSlots.size(), 0);
  for (std::size_t e = 0; e < FRanges.size(); ++e)
    forEachCell(FRanges[e], kept[e], [&](std::int64_t ACell) {
      TCellSlot& slot = FCellSlots[static_cast<std::size_t>(ACell)];
      const std::uint32_t k = placed[static_cast<std::size_t>(ACell)]++;
      if (slot.Count <= SlotEntries || k < SpillEntry) slot.Entries[k] = static_cast<std::uint32_t>(e);
      else FSpill[slot.Entries[SpillEntry] + k - SpillEntry] = static_cast<std::uint32_t>(e);
    });
  FFilled = true;
  FFilledUpdated = AUseUpdatedMesh;
}

bool TSoilHash::cellOf(double ACoordinate, std::int32_t AAxis, std::int32_t& ACell) const {
  const double u = (ACoordinate - soil_hash::Coordinate(FBoundingBox.min, AAxis)) / FStep[AAxis];
  if (!(std::abs(u) <= soil_hash::MaxCellCoordinate)) return false;
  const auto cell = static_cast<std::int32_t>(std::trunc(u));
  if (cell < 0 || cell >= FCells) return false;
  ACell = cell;
  return true;
}

void TSoilHash::prefetchNodes(std::uint32_t AElement) const {
  if (FMixedNodeLists || !FNodeList) return;
  for (const std::int32_t slot : FNodeSlots[AElement])
    if (slot >= 0) TNode::OfSlot(FNodeList, slot).Prefetch();
}

TSoilElem* TSoilHash::GetSoilElemAt(const TQvxPointRec& APoint, const TSoilSelectFunc& ASoilSelectFunc,
                                    bool AUseUpdatedMesh) {
  std::int32_t cell[3] = {0, 0, 0};
  for (std::int32_t axis = 0; axis < FDimensions; ++axis)
    if (!cellOf(soil_hash::Coordinate(APoint, axis), axis, cell[axis])) return nullptr;
  // The face planes follow the coordinates asked for.
  if (!FFilled || FFilledUpdated != AUseUpdatedMesh) fillCells(AUseUpdatedMesh);
  const auto index = static_cast<std::size_t>(cellIndex(cell[0], cell[1], cell[2]));
  TSoilElem* kept = nullptr;
  // The cell's elements: those in its slot, then those it spilled over.
  const TCellSlot& slot = FCellSlots[index];
  const std::span<const std::uint32_t> parts[2] = {
      {slot.Entries, slot.Count <= SlotEntries ? slot.Count : SpillEntry},
      slot.Count <= SlotEntries
          ? std::span<const std::uint32_t>{}
          : std::span<const std::uint32_t>{&FSpill[slot.Entries[SpillEntry]], slot.Count - SpillEntry}};
  // The planes of the cell's elements, and the elements they stand for, lie
  // apart in memory: ask for all of them at once, so that their loads overlap.
  for (const auto& part : parts)
    for (const std::uint32_t e : part) {
      __builtin_prefetch(&FPlanes[e]);
      __builtin_prefetch(&FElements[e]);
      __builtin_prefetch(&FNodeSlots[e]);
    }
  // The element found is read at once by the caller: ask for the objects too,
  // while the planes are on their way.
  for (const auto& part : parts)
    for (const std::uint32_t e : part) __builtin_prefetch(FElements[e]);
  const double fromOrigin[3] = {APoint.X - FOrigin[0], APoint.Y - FOrigin[1], APoint.Z - FOrigin[2]};
  const double pointAbs = std::abs(APoint.X) + std::abs(APoint.Y) + std::abs(APoint.Z);
  const double originAbs = std::abs(FOrigin[0]) + std::abs(FOrigin[1]) + std::abs(FOrigin[2]);
  const double floatMargin =
      soil_hash::PlaneMargin(pointAbs) +
      soil_hash::FloatRounding * (std::abs(fromOrigin[0]) + std::abs(fromOrigin[1]) + std::abs(fromOrigin[2])) +
      soil_hash::DoubleRounding * (pointAbs + originAbs + 1);
  for (const auto& part : parts)
    for (const std::uint32_t e : part) {
      const auto& planes = FPlanes[e].N;
      int side = 0;
      if (!std::isnan(planes[0][0])) {
        side = soil_hash::ClassifyFloat(planes, fromOrigin, floatMargin);
        if (side == 0) side = classify(e, APoint, AUseUpdatedMesh);
      } else {
        const std::array<float, 6>& box = FBoxes[e];
        if (APoint.X < box[0] || APoint.X > box[3] || APoint.Y < box[1] || APoint.Y > box[4] || APoint.Z < box[2] ||
            APoint.Z > box[5])
          continue;
      }
      TSoilElem* candidate = FElements[e];
      if (side < 0 || (side == 0 && !candidate->ContainsPoint(APoint, AUseUpdatedMesh))) continue;
      if (!ASoilSelectFunc) {
        prefetchNodes(e);
        return candidate;
      }
      kept = ASoilSelectFunc(kept, candidate);
    }
  return kept;
}

}  // namespace qvx
