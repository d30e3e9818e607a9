/*
 * Turns a curve point, a step and a quantity into a packed key, hashes it, and keeps the values in
 * a linearly probed table and the presence marks in a separate set. A write puts the value under
 * its full key and then, if the value counts as meaningful, marks the point under a key without
 * the step, so one such value at one step speaks for all steps. A read builds the same key and
 * turns a miss into NaN. Both key makers run the same check, so reads as well as writes throw on
 * an index that does not fit the contour type.
 */
#include "features/curves/CurvesData.h"

#include <cmath>
#include <limits>

#include "model/datamodel/NodeStressPoints.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace curves_data {

constexpr double ZeroTolerance = 1e-12;

// A 64-bit mix per field (the finaliser of splitmix64), so that keys that differ
// in one field only spread over the buckets.
inline std::size_t Mix(std::uint64_t AHash, std::uint64_t AValue) {
  // The added constant keeps zero input from hashing to zero: the shifts and multiplications below
  // map 0 to 0. The shifted AHash makes the order of the fields count.
  std::uint64_t h = AHash ^ (AValue + 0x9E3779B97F4A7C15ull + (AHash << 6) + (AHash >> 2));
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return static_cast<std::size_t>(h);
}

// The step through 32 unsigned bits stops sign extension: -1 becomes 0xFFFFFFFF, not 64 set bits
// that would drown the other half when fields are or-ed together.
inline std::uint64_t U(std::int32_t AValue) { return static_cast<std::uint32_t>(AValue); }

void CheckQuery(TContourType AContourType, std::int32_t AStateParameterIndex) {
  // Other quantities live under index 0 only, so one value cannot end up under two keys.
  if (AContourType != TContourType::ctStateParameter && AStateParameterIndex != 0)
    throw Exception(Format("Invalid query [with ContourType=%d; StateParameterIndex=%d]",
                           {static_cast<int>(AContourType), AStateParameterIndex}));
}

}  // namespace curves_data

TResultDataKey MakeResultDataKey(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AContourType,
                                 std::int32_t AStateParameterIndex) {
  curves_data::CheckQuery(AContourType, AStateParameterIndex);
  TResultDataKey key;
  key.StepNr = AStepNr;
  key.PointID = APoint.ID();
  key.ContextID = APoint.StructureID();
  key.ContourType = AContourType;
  key.PointType = NSPMPTypeToCurvePointType(APoint.NSPMPType());
  key.StateParameterIndex = AStateParameterIndex;
  return key;
}

TResultDataPresentKey MakeResultDataPresentKey(const TNodeStressPoint& APoint, TContourType AContourType,
                                               std::int32_t AStateParameterIndex) {
  curves_data::CheckQuery(AContourType, AStateParameterIndex);
  TResultDataPresentKey key;
  key.PointID = APoint.ID();
  key.ContextID = APoint.StructureID();
  key.ContourType = AContourType;
  key.PointType = NSPMPTypeToCurvePointType(APoint.NSPMPType());
  key.StateParameterIndex = AStateParameterIndex;
  return key;
}

std::size_t TResultDataKeyHash::operator()(const TResultDataKey& AKey) const noexcept {
  using namespace curves_data;
  // PointID fills the low half and ContextID the high half: 5 and 2 give 0x0000000200000005.
  const std::uint64_t point = U(AKey.PointID) | (U(AKey.ContextID) << 32);
  // The step starts above the three bytes that the two types take together. Step 3, point type 1
  // and contour type 10 give 0x0301000A.
  const std::uint64_t kind = static_cast<std::uint64_t>(AKey.ContourType) |
                             (static_cast<std::uint64_t>(AKey.PointType) << 16) | (U(AKey.StepNr) << 24);
  return Mix(Mix(Mix(0, point), kind), U(AKey.StateParameterIndex));
}

std::size_t TResultDataPresentKeyHash::operator()(const TResultDataPresentKey& AKey) const noexcept {
  using namespace curves_data;
  const std::uint64_t point = U(AKey.PointID) | (U(AKey.ContextID) << 32);
  const std::uint64_t kind =
      static_cast<std::uint64_t>(AKey.ContourType) | (static_cast<std::uint64_t>(AKey.PointType) << 16);
  return Mix(Mix(Mix(0, point), kind), U(AKey.StateParameterIndex));
}

namespace curves_data {

std::optional<double> TResultDataTable::Find(const TResultDataKey& AKey) const {
  // Also covers the table without arrays, where the capacity of 0 would make the mask all ones and
  // the tags null.
  if (FSize == 0) return std::nullopt;
  const std::size_t hash = TResultDataKeyHash()(AKey);
  const std::uint8_t tag = TagOf(hash);
  const std::size_t mask = FCapacity - 1;
  // The loop needs no bound, because Put leaves at least an eighth of the slots empty. An empty
  // slot proves the key absent, since no slot is ever emptied on its own.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint8_t t = FTags[i];
    if (t == 0) return std::nullopt;
    // Read by value: a packed slot's value need not lie on an 8-byte boundary.
    if (t == tag && FSlots[i].Key == AKey) {
      const double value = FSlots[i].Value;
      return value;
    }
  }
}

void TResultDataTable::Put(const TResultDataKey& AKey, double AValue) {
  // Must come before the mask is taken, as growing changes it. With 16 slots the 14th value still
  // fits (112 > 112 fails) and the next Put doubles to 32, even if it only replaces a value.
  if ((FSize + 1) * 8 > FCapacity * 7) rehash(FCapacity == 0 ? 16 : FCapacity * 2);
  const std::size_t hash = TResultDataKeyHash()(AKey);
  const std::uint8_t tag = TagOf(hash);
  const std::size_t mask = FCapacity - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint8_t t = FTags[i];
    if (t == 0) {
      FTags[i] = tag;
      FSlots[i].Key = AKey;
      FSlots[i].Value = AValue;
      ++FSize;
      return;
    }
    if (t == tag && FSlots[i].Key == AKey) {
      FSlots[i].Value = AValue;
      return;
    }
  }
}

// ACount is the total, not an addition, and the table never shrinks here. For 100 values, 64 slots
// are too few (800 > 448) and 128 are enough (800 <= 896).
void TResultDataTable::Reserve(std::size_t ACount) {
  std::size_t capacity = FCapacity == 0 ? 16 : FCapacity;
  while (ACount * 8 > capacity * 7) capacity *= 2;
  if (capacity != FCapacity) rehash(capacity);
}

void TResultDataTable::Clear() {
  FTags.reset();
  FSlots.reset();
  FCapacity = 0;
  FSize = 0;
}

void TResultDataTable::rehash(std::size_t ACapacity) {
  std::unique_ptr<std::uint8_t[]> oldTags = std::move(FTags);
  std::unique_ptr<TSlot[]> oldSlots = std::move(FSlots);
  const std::size_t oldCapacity = FCapacity;
  FTags = std::make_unique<std::uint8_t[]>(ACapacity);  // zeroed: all empty
  // The slots stay uninitialised, so a slot may be read only after its tag proved non-zero.
  FSlots = std::make_unique_for_overwrite<TSlot[]>(ACapacity);
  FCapacity = ACapacity;
  const std::size_t mask = ACapacity - 1;
  // The old keys are all different, so the first empty slot will do without comparing keys. The
  // tags are copied because they depend on the hash alone, not on the capacity; FSize stays as it
  // is.
  for (std::size_t j = 0; j < oldCapacity; ++j) {
    if (oldTags[j] == 0) continue;
    std::size_t i = TResultDataKeyHash()(oldSlots[j].Key) & mask;
    while (FTags[i] != 0) i = (i + 1) & mask;
    FTags[i] = oldTags[j];
    FSlots[i] = oldSlots[j];
  }
}

}  // namespace curves_data

bool IsZeroMeansAbsentContourType(TContourType AContourType) {
  using enum TContourType;
  switch (AContourType) {
    case ctVx:
    case ctVy:
    case ctVz:
    case ctVtot:
    case ctAx:
    case ctAy:
    case ctAz:
    case ctAtot:
    case ctFlowField:
    case ctQx:
    case ctQy:
    case ctQz:
    case ctAgx:
    case ctAgy:
    case ctAgz:
    case ctAgtot:
    case ctQEPP:
    case ctQEPPx:
    case ctQEPPy:
    case ctQEPPz:
    case ctHydraulicGradientTot:
    case ctHydraulicGradientx:
    case ctHydraulicGradienty:
    case ctHydraulicGradientz: return true;
    default: return false;
  }
}

void TCurvesData::Clear() {
  FResultData.Clear();
  FResultDataPresent.clear();
}

double TCurvesData::GetResultData(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AContourType,
                                  std::int32_t AStateParameterIndex) const {
  const std::optional<double> found =
      FResultData.Find(MakeResultDataKey(APoint, AStepNr, AContourType, AStateParameterIndex));
  // A stored NaN and a missing value look the same to the caller.
  return found.value_or(std::numeric_limits<double>::quiet_NaN());
}

void TCurvesData::SetResultData(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AContourType,
                                std::int32_t AStateParameterIndex, double AValue) {
  FResultData.Put(MakeResultDataKey(APoint, AStepNr, AContourType, AStateParameterIndex), AValue);
  // The NaN has already replaced any earlier value of this step, but leaves the presence mark
  // alone.
  if (std::isnan(AValue)) return;
  // A ctVx of 1e-13 is stored without a mark; the same number for a quantity outside that list
  // marks the point.
  if (std::abs(AValue) <= curves_data::ZeroTolerance && IsZeroMeansAbsentContourType(AContourType)) return;
  SetResultDataPresent(APoint, AContourType, AStateParameterIndex);
}

bool TCurvesData::GetResultDataPresent(const TNodeStressPoint& APoint, TContourType AContourType,
                                       std::int32_t AStateParameterIndex) const {
  return FResultDataPresent.contains(MakeResultDataPresentKey(APoint, AContourType, AStateParameterIndex));
}

void TCurvesData::SetResultDataPresent(const TNodeStressPoint& APoint, TContourType AContourType,
                                       std::int32_t AStateParameterIndex) {
  FResultDataPresent.insert(MakeResultDataPresentKey(APoint, AContourType, AStateParameterIndex));
}

}  // namespace qvx
