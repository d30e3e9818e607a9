#include "model/datamodel/StressPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "core/Translate.h"
#include "runtime/Format.h"
#include "runtime/Lists.h"
#include "platform/os/LargePages.h"

namespace qvx {

namespace stress_points_detail {
// An updated coordinate closer than this to the coordinate is not stored.
constexpr double UpdatedCoordTolerance = 1e-12;
// The smallest block a growing list adds.
constexpr std::int32_t MinBlockSize = 4096;
}  // namespace stress_points_detail

// --- TStressPoint -------------------------------------------------------------------

void TStressPoint::SetIPL(std::int32_t AIPL) {
  FIPL = static_cast<std::uint8_t>(AIPL < 0 ? -static_cast<std::int64_t>(AIPL) : AIPL);
}

void TStressPoint::SetUpdatedCoord(const TQvxPointRec& AValue) {
  if (TQvxPointRec::Distance(FCoord, AValue) < stress_points_detail::UpdatedCoordTolerance) {
    FUpdatedCoord.reset();
    return;
  }
  if (FUpdatedCoord) *FUpdatedCoord = AValue;
  else FUpdatedCoord = std::make_unique<TQvxPointRec>(AValue);
}

std::string TStressPoint::Name() const { return TranslateText("Stress point") + " " + IntToStr(FID); }

std::string TStressPoint::ToString() const { return Name() + " " + UpdatedCoord().ToString(); }

// --- TStressPointList ---------------------------------------------------------------

void TStressPointList::resetPoint(TStressPoint& APoint) {
  APoint.FUpdatedCoord.reset();
  APoint.FKind = TStressPoint::kEmpty;
  APoint.FID = APoint.FGlobalID = 0;
  APoint.FIPL = 0;
  APoint.FIPLHistory = 0;
  APoint.FCoord = {};
}

void TStressPointList::addBlock(std::int32_t ASize) {
  TBlock block;
  block.First = FCapacity;
  block.Size = ASize;
  const std::size_t bytes = static_cast<std::size_t>(ASize) * sizeof(TStressPoint);
  block.Memory.reset(new std::byte[bytes]);
  AdviseLargePages(block.Memory.get(), bytes);
  block.Points = reinterpret_cast<TStressPoint*>(block.Memory.get());
  for (std::int32_t i = 0; i < ASize; ++i) ::new (block.Points + i) TStressPoint();
  if (FBlocks.empty()) {
    FFirstBlockPoints = block.Points;
    FFirstBlockSize = ASize;
  }
  FBlocks.push_back(std::move(block));
  FCapacity += ASize;
}

TStressPoint* TStressPointList::slotInLaterBlock(std::int32_t AIndex) const {
  const auto it = std::upper_bound(FBlocks.begin(), FBlocks.end(), AIndex,
                                   [](std::int32_t i, const TBlock& b) { return i < b.First; });
  return it[-1].Points + (AIndex - it[-1].First);
}

void TStressPointList::SetCount(std::int32_t ACount) {
  if (ACount < 0) lists_detail::RaiseArgumentOutOfRange();
  if (ACount > FCapacity) {
    // Without a capacity set beforehand the blocks grow by half of what is there.
    const std::int32_t grow = std::max(FCapacity / 2, stress_points_detail::MinBlockSize);
    addBlock(std::max(ACount - FCapacity, std::min(grow, std::numeric_limits<std::int32_t>::max() - FCapacity)));
  }
  for (std::int32_t i = ACount; i < FCount; ++i) resetPoint(*slot(i));
  FCount = ACount;
}

void TStressPointList::SetCapacity(std::int32_t ACapacity) {
  if (ACapacity < FCount) lists_detail::RaiseArgumentOutOfRange();
  if (ACapacity > FCapacity) addBlock(ACapacity - FCapacity);
}

void TStressPointList::Clear() {
  for (TBlock& block : FBlocks)
    for (std::int32_t i = 0; i < block.Size; ++i) block.Points[i].~TStressPoint();
  FBlocks.clear();
  FFirstBlockPoints = nullptr;
  FFirstBlockSize = 0;
  FCount = 0;
  FCapacity = 0;
}

TStressPoint* TStressPointList::Items(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FCount) lists_detail::RaiseArgumentOutOfRange();
  TStressPoint* point = slot(AIndex);
  return point->FKind == TStressPoint::kEmpty ? nullptr : point;
}

std::int32_t TStressPointList::IndexOf(const TStressPoint* APoint) const {
  if (!APoint || APoint->FKind == TStressPoint::kEmpty) return -1;
  const TStressPoint* found = Get(APoint->FID);
  return found == APoint ? APoint->FID - 1 : -1;
}

TStressPoint* TStressPointList::Add(std::int32_t AID, double X, double Y, double Z) {
  if (AID < 1) lists_detail::RaiseArgumentOutOfRange();
  if (TStressPoint* existing = Get(AID)) return existing;
  if (AID > FCount) SetCount(AID);
  TStressPoint* point = slot(AID - 1);
  point->FID = point->FGlobalID = AID;
  point->FKind = TStressPoint::kSoil;
  point->FCoord = {X, Y, Z};
  return point;
}

void TStressPointList::ConvertCoord(double CoordFactor) {
  if (std::fabs(CoordFactor - 1.0) <= 1e-12) return;
  for (std::int32_t i = 0; i < FCount; ++i) {
    TStressPoint* point = slot(i);
    if (point->FKind == TStressPoint::kEmpty) continue;
    point->FCoord = CoordFactor * point->FCoord;
    if (point->FUpdatedCoord) *point->FUpdatedCoord = CoordFactor * *point->FUpdatedCoord;
  }
}

}  // namespace qvx
