// The in-memory store of the values that curves plot: one double per (step,
// curve point, result quantity), and the record of which point and quantity
// have any meaningful value at all. Filled step by step by the curve data
// loaders; read back by curve points, data providers and charts. Takes no lock:
// it must not be filled and read from different threads at the same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>

#include "loaders/resultfiles/CurveData.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TNodeStressPoint;

#pragma pack(push, 1)
// The key of one value: the point (identifier, structure identifier, type),
// the step and the quantity.
struct TResultDataKey {
  std::int32_t StepNr = 0;
  std::int32_t PointID = 0;
  std::int32_t ContextID = 0;
  TContourType ContourType = TContourType::ctUndefined;
  TCurvePointType PointType = TCurvePointType::cptNode;
  std::int32_t StateParameterIndex = 0;

  friend bool operator==(const TResultDataKey&, const TResultDataKey&) = default;
};

// The key of presence: the same without the step.
struct TResultDataPresentKey {
  std::int32_t PointID = 0;
  std::int32_t ContextID = 0;
  TContourType ContourType = TContourType::ctUndefined;
  TCurvePointType PointType = TCurvePointType::cptNode;
  std::int32_t StateParameterIndex = 0;

  friend bool operator==(const TResultDataPresentKey&, const TResultDataPresentKey&) = default;
};
#pragma pack(pop)
static_assert(sizeof(TResultDataKey) == 19);
static_assert(sizeof(TResultDataPresentKey) == 15);

// The keys of a point; Exception "Invalid query [with ContourType=%d;
// StateParameterIndex=%d]" when a contour type other than ctStateParameter
// comes with a state-parameter index other than 0.
TResultDataKey MakeResultDataKey(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AContourType,
                                 std::int32_t AStateParameterIndex);
TResultDataPresentKey MakeResultDataPresentKey(const TNodeStressPoint& APoint, TContourType AContourType,
                                               std::int32_t AStateParameterIndex);

// Field by field.
struct TResultDataKeyHash {
  std::size_t operator()(const TResultDataKey& AKey) const noexcept;
};
struct TResultDataPresentKeyHash {
  std::size_t operator()(const TResultDataPresentKey& AKey) const noexcept;
};

namespace curves_data {

// The values of the store: an open-addressing table over the packed keys,
// probed linearly, with one tag byte per slot (0: empty, else seven bits of the
// hash) so that a probe reads the slots only on a tag match. Grows by doubling
// past 7/8 of its slots; keeps no erased slots (the store only clears).
class TResultDataTable {
public:
  TResultDataTable() = default;
  TResultDataTable(const TResultDataTable&) = delete;
  TResultDataTable& operator=(const TResultDataTable&) = delete;

  // The value of the key; empty when there is none.
  std::optional<double> Find(const TResultDataKey& AKey) const;
  // Adds or replaces.
  void Put(const TResultDataKey& AKey, double AValue);
  void Reserve(std::size_t ACount);
  void Clear();
  std::size_t Size() const { return FSize; }

private:
#pragma pack(push, 1)
  struct TSlot {
    TResultDataKey Key;
    double Value;
  };
#pragma pack(pop)

  static std::uint8_t TagOf(std::size_t AHash) { return static_cast<std::uint8_t>((AHash >> 57) | 0x80u); }
  void rehash(std::size_t ACapacity);

  std::unique_ptr<std::uint8_t[]> FTags;
  std::unique_ptr<TSlot[]> FSlots;
  std::size_t FCapacity = 0;  // 0 or a power of two
  std::size_t FSize = 0;
};

}  // namespace curves_data

// The velocity, acceleration and flow quantities: a value of (about) zero of
// them does not make a point present.
bool IsZeroMeansAbsentContourType(TContourType AContourType);

class TCurvesData : public TCurvesData_Abstract {
public:
  TCurvesData() = default;
  TCurvesData(const TCurvesData&) = delete;
  TCurvesData& operator=(const TCurvesData&) = delete;

  // Empties the values and the presence record.
  void Clear();

  // The stored value; NaN when there is none.
  double GetResultData(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AContourType,
                       std::int32_t AStateParameterIndex) const override;
  // Adds or replaces the value, then marks the point present for the quantity
  // unless the value is NaN, or about zero (1e-12) for a quantity of
  // IsZeroMeansAbsentContourType. Presence is never taken back but by Clear.
  void SetResultData(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AContourType,
                     std::int32_t AStateParameterIndex, double AValue) override;

  bool GetResultDataPresent(const TNodeStressPoint& APoint, TContourType AContourType,
                            std::int32_t AStateParameterIndex) const override;
  void SetResultDataPresent(const TNodeStressPoint& APoint, TContourType AContourType,
                            std::int32_t AStateParameterIndex);

  std::size_t ValueCount() const { return FResultData.Size(); }
  // Makes room for that many values without growing.
  void Reserve(std::size_t AValueCount) { FResultData.Reserve(AValueCount); }

private:
  curves_data::TResultDataTable FResultData;
  std::unordered_set<TResultDataPresentKey, TResultDataPresentKeyHash> FResultDataPresent;
};

}  // namespace qvx
