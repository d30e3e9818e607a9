#include "model/datamodel/SoilHash.h"

#include <cmath>

#include "core/runtime/Exceptions.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

namespace soil_hash {

constexpr double Margin = 0.1;
constexpr double MaxCellCoordinate = 2147483647.0;

[[noreturn]] void RaiseRange() { throw ERangeError("Range check error"); }

std::int32_t CheckedCells(double ACells) {
  if (!(ACells >= 0 && ACells <= MaxCellCoordinate)) RaiseRange();
  return static_cast<std::int32_t>(ACells);
}

double Coordinate(const TVector3d& AVector, std::int32_t AAxis) { return AVector[static_cast<std::size_t>(AAxis)]; }

double Coordinate(const TQvxPointRec& APoint, std::int32_t AAxis) {
  return AAxis == 0 ? APoint.X : AAxis == 1 ? APoint.Y : APoint.Z;
}

}  // namespace soil_hash

TSoilHash::TSoilHash(const TDoubleAABB& ABoundingBox, std::int32_t ACells, std::int32_t ADimensions)
    : FBoundingBox(ABoundingBox), FCells(ACells), FDimensions(ADimensions), FStep{0, 0, 0} {
  for (double& bound : FBoundingBox.min) bound -= soil_hash::Margin;
  for (double& bound : FBoundingBox.max) bound += soil_hash::Margin;
  for (std::int32_t axis = 0; axis < FDimensions; ++axis)
    FStep[axis] = (soil_hash::Coordinate(FBoundingBox.max, axis) - soil_hash::Coordinate(FBoundingBox.min, axis)) /
                  FCells;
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
    : TSoilHash(ABoundingBox, CellsFor(ANrCells), 2) {}

TSoilHash3D::TSoilHash3D(const TDoubleAABB& ABoundingBox, std::int64_t ANrCells)
    : TSoilHash(ABoundingBox, CellsFor(ANrCells), 3) {}

std::int64_t TSoilHash::cellIndex(std::int32_t AX, std::int32_t AY, std::int32_t AZ) const {
  return (static_cast<std::int64_t>(AX) * FCells + AY) * (FDimensions == 3 ? FCells : 1) + AZ;
}

void TSoilHash::Add(const TDoubleAABB& ABoundingBox, TSoilElem* ASoilElem) {
  TCellRange range{{0, 0, 0}, {0, 0, 0}};
  for (std::int32_t axis = 0; axis < FDimensions; ++axis) {
    const double grid = soil_hash::Coordinate(FBoundingBox.min, axis);
    const double from = std::trunc((soil_hash::Coordinate(ABoundingBox.min, axis) - grid) / FStep[axis]);
    const double to = std::trunc((soil_hash::Coordinate(ABoundingBox.max, axis) - grid) / FStep[axis]);
    // Every cell of the range must exist: the box lies inside the grid's box.
    if (!(from >= 0 && to < FCells && from <= to)) soil_hash::RaiseRange();
    range.From[axis] = static_cast<std::int32_t>(from);
    range.To[axis] = static_cast<std::int32_t>(to);
  }
  if (FElements.size() >= 0xFFFFFFFFu) soil_hash::RaiseRange();
  FElements.push_back(ASoilElem);
  FRanges.push_back(range);
  FFilled = false;
}

void TSoilHash::fillCells() {
  const std::int64_t cellCount = static_cast<std::int64_t>(FCells) * FCells * (FDimensions == 3 ? FCells : 1);
  FCellStart.assign(static_cast<std::size_t>(cellCount) + 1, 0);
  const auto forEachCell = [this](const TCellRange& ARange, auto AVisit) {
    for (std::int32_t x = ARange.From[0]; x <= ARange.To[0]; ++x)
      for (std::int32_t y = ARange.From[1]; y <= ARange.To[1]; ++y)
        for (std::int32_t z = ARange.From[2]; z <= ARange.To[2]; ++z) AVisit(cellIndex(x, y, z));
  };
  std::uint64_t total = 0;
  for (const TCellRange& range : FRanges)
    forEachCell(range, [&](std::int64_t ACell) {
      ++FCellStart[static_cast<std::size_t>(ACell) + 1];
      ++total;
    });
  if (total >= 0xFFFFFFFFu) soil_hash::RaiseRange();
  for (std::size_t i = 1; i < FCellStart.size(); ++i) FCellStart[i] += FCellStart[i - 1];
  FCellElements.resize(static_cast<std::size_t>(total));
  std::vector<std::uint32_t> next(FCellStart.begin(), FCellStart.end() - 1);
  for (std::size_t e = 0; e < FRanges.size(); ++e)
    forEachCell(FRanges[e], [&](std::int64_t ACell) {
      FCellElements[next[static_cast<std::size_t>(ACell)]++] = static_cast<std::uint32_t>(e);
    });
  FRanges.clear();
  FRanges.shrink_to_fit();
  FFilled = true;
}

bool TSoilHash::cellOf(double ACoordinate, std::int32_t AAxis, std::int32_t& ACell) const {
  const double u = (ACoordinate - soil_hash::Coordinate(FBoundingBox.min, AAxis)) / FStep[AAxis];
  if (!(std::abs(u) <= soil_hash::MaxCellCoordinate)) return false;
  const auto cell = static_cast<std::int32_t>(std::trunc(u));
  if (cell < 0 || cell >= FCells) return false;
  ACell = cell;
  return true;
}

TSoilElem* TSoilHash::GetSoilElemAt(const TQvxPointRec& APoint, const TSoilSelectFunc& ASoilSelectFunc,
                                    bool AUseUpdatedMesh) {
  std::int32_t cell[3] = {0, 0, 0};
  for (std::int32_t axis = 0; axis < FDimensions; ++axis)
    if (!cellOf(soil_hash::Coordinate(APoint, axis), axis, cell[axis])) return nullptr;
  if (!FFilled) fillCells();
  const auto index = static_cast<std::size_t>(cellIndex(cell[0], cell[1], cell[2]));
  TSoilElem* kept = nullptr;
  for (std::uint32_t i = FCellStart[index]; i < FCellStart[index + 1]; ++i) {
    TSoilElem* candidate = FElements[FCellElements[i]];
    if (!candidate->ContainsPoint(APoint, AUseUpdatedMesh)) continue;
    if (!ASoilSelectFunc) return candidate;
    kept = ASoilSelectFunc(kept, candidate);
  }
  return kept;
}

}  // namespace qvx
