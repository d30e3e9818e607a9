#include "model/datamodel/SoilHash.h"

#include <cmath>
#include <limits>

#include "core/runtime/Exceptions.h"
#include "model/datamodel/SoilElem3DTetra.h"

namespace qvx {

namespace soil_hash {

constexpr double Margin = 0.1;
constexpr double MaxCellCoordinate = 2147483647.0;
// Beyond the tolerance of the elements' containment tests.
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

// Where a point lies against a straight tetrahedron (the corners, nodes 0 to
// 3): -1 clearly outside, 1 clearly inside, 0 near a face plane. Clearly means
// beyond a margin well above the tolerance of the element's own test, so that
// only points near a face need the element's answer.
int ClassifyInStraightTetra(const TSoilElem& AElement, const TQvxPointRec& APoint, bool AUseUpdatedMesh) {
  TVector3d c[4];
  for (std::int32_t i = 0; i < 4; ++i) {
    const TNode node = AElement.Node(i);
    c[i] = (AUseUpdatedMesh ? node.UpdatedCoord() : node.Coord()).AsVector3d();
  }
  const TVector3d p = APoint.AsVector3d();
  const double margin = 1e-9 + 1e-11 * (std::abs(p[0]) + std::abs(p[1]) + std::abs(p[2]));
  static constexpr std::int32_t Faces[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0}};
  const auto sub = [](const TVector3d& A, const TVector3d& B) { return TVector3d{A[0] - B[0], A[1] - B[1], A[2] - B[2]}; };
  const auto dot = [](const TVector3d& A, const TVector3d& B) { return A[0] * B[0] + A[1] * B[1] + A[2] * B[2]; };
  int result = 1;
  for (const auto& f : Faces) {
    const TVector3d u = sub(c[f[1]], c[f[0]]);
    const TVector3d v = sub(c[f[2]], c[f[0]]);
    const TVector3d n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(dot(n, n));
    const double opposite = dot(n, sub(c[f[3]], c[f[0]]));
    if (!(length > 0) || opposite == 0) return 0;
    // The distance from the face plane, positive towards the opposite corner.
    const double inside = dot(n, sub(p, c[f[0]])) / length * (opposite > 0 ? 1 : -1);
    if (inside < -margin) return -1;
    if (inside < margin) result = 0;
  }
  return result;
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
}

std::int64_t TSoilHash::cellIndex(std::int32_t AX, std::int32_t AY, std::int32_t AZ) const {
  return (static_cast<std::int64_t>(AZ) * FCells + AY) * FCells + AX;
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
  FStraightTetra.push_back(dynamic_cast<const TSoilElem3DTetra*>(ASoilElem) != nullptr);
  FBoxes.push_back({soil_hash::Below(ABoundingBox.min[0]), soil_hash::Below(ABoundingBox.min[1]),
                    soil_hash::Below(ABoundingBox.min[2]), soil_hash::Above(ABoundingBox.max[0]),
                    soil_hash::Above(ABoundingBox.max[1]), soil_hash::Above(ABoundingBox.max[2])});
  FRanges.push_back(range);
  FFilled = false;
}

void TSoilHash::fillCells() {
  const std::int64_t cellCount = static_cast<std::int64_t>(FCells) * FCells * (FDimensions == 3 ? FCells : 1);
  FCellStart.assign(static_cast<std::size_t>(cellCount) + 1, 0);
  // Cells are laid out with X fastest, so that one element's cells lie in short runs.
  const auto forEachCell = [this](const TCellRange& ARange, auto AVisit) {
    for (std::int32_t z = ARange.From[2]; z <= ARange.To[2]; ++z)
      for (std::int32_t y = ARange.From[1]; y <= ARange.To[1]; ++y) {
        const std::int64_t row = cellIndex(0, y, z);
        for (std::int32_t x = ARange.From[0]; x <= ARange.To[0]; ++x) AVisit(row + x);
      }
  };
  std::uint64_t total = 0;
  for (const TCellRange& range : FRanges)
    forEachCell(range, [&](std::int64_t ACell) {
      ++FCellStart[static_cast<std::size_t>(ACell) + 1];
      ++total;
    });
  if (total >= 0xFFFFFFFFu) soil_hash::RaiseRange();
  for (std::size_t i = 1; i < FCellStart.size(); ++i) FCellStart[i] += FCellStart[i - 1];
  FCellElements = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(total));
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
    const std::uint32_t e = FCellElements[i];
    const std::array<float, 6>& box = FBoxes[e];
    if (APoint.X < box[0] || APoint.X > box[3] || APoint.Y < box[1] || APoint.Y > box[4] || APoint.Z < box[2] ||
        APoint.Z > box[5])
      continue;
    TSoilElem* candidate = FElements[e];
    const int side = FStraightTetra[e] && !candidate->IsCurved()
                         ? soil_hash::ClassifyInStraightTetra(*candidate, APoint, AUseUpdatedMesh)
                         : 0;
    if (side < 0 || (side == 0 && !candidate->ContainsPoint(APoint, AUseUpdatedMesh))) continue;
    if (!ASoilSelectFunc) return candidate;
    kept = ASoilSelectFunc(kept, candidate);
  }
  return kept;
}

}  // namespace qvx
