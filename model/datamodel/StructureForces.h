// The results of one node or one stress point of a structural element for the
// loaded step: 62 scalars (forces, moments, tractions, envelopes, pressures,
// temperatures) and 19 vectors (rotations, loads, displacements, reactions,
// water loads). The result loaders and the smoothing store them here; when a
// source of results without contour type is registered (the project database),
// reads ask that source instead.
//
// A record keeps only the kinds that were given a value other than zero: load
// records hold one vector, result records most kinds, and a model holds three
// records per structure element, so dense storage of every kind (968 bytes a
// record) made loading large load features memory-bound.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/QvxPoint.h"
#include "runtime/Enum.h"
#include "runtime/Lists.h"

namespace qvx {

class TStructure;

// clang-format off
#define QVX_STRUCTURE_FORCES_RESULT_TYPE(X)                                                                       \
  X(rtN) X(rtQy) X(rtQz) X(rtNxx) X(rtNyy) X(rtQxy) X(rtQxz) X(rtQyz) X(rtMxx) X(rtMyy) X(rtMzz) X(rtMxy) X(rtTrn) \
  X(rtTrs) X(rtTrsz) X(rtPExcess) X(rtPSteadyWithSuction) X(rtEffSat) X(rtTractionN) X(rtTractionS)                \
  X(rtTractionT) X(rtTMax) X(rtRelDeformationN) X(rtRelDeformationS) X(rtRelDeformationT) X(rtNxx_EMin)            \
  X(rtNxx_EMax) X(rtNyy_EMin) X(rtNyy_EMax) X(rtQxy_EMin) X(rtQxy_EMax) X(rtQxz_EMin) X(rtQxz_EMax) X(rtQyz_EMin)  \
  X(rtQyz_EMax) X(rtMxx_EMin) X(rtMxx_EMax) X(rtMyy_EMin) X(rtMyy_EMax) X(rtMxy_EMin) X(rtMxy_EMax) X(rtN_EMin)    \
  X(rtN_EMax) X(rtQ13_EMin) X(rtQ13_EMax) X(rtQ12_EMin) X(rtQ12_EMax) X(rtM3_EMin) X(rtM3_EMax) X(rtM2_EMin)       \
  X(rtM2_EMax) X(rtT1_EMin) X(rtT1_EMax) X(rtMoment) X(rtAppliedMoment) X(rtPrevMoment) X(rtDynamicMoment)          \
  X(rtTunnelRadius) X(rtTunnelContraction) X(rtTemperature) X(rtTemperatureFlow) X(rtTorsionMoment)
// clang-format on
QVX_ENUM(TStructureForcesResultType, std::uint8_t, QVX_STRUCTURE_FORCES_RESULT_TYPE)

// clang-format off
#define QVX_STRUCTURE_FORCES_RESULT_TYPE_VECTOR(X)                                                                \
  X(rtvRot) X(rtvdRot) X(rtvLoad) X(rtvPrescribedDisplacement) X(rtvSpringForce) X(rtvAppliedLoad) X(rtvPrevLoad) \
  X(rtvDynamicLoad) X(rtvMoment) X(rtvAppliedMoment) X(rtvPrevMoment) X(rtvDynamicMoment) X(rtvWaterLoad)         \
  X(rtvWaterLoadRaw) X(rtvReactionForce) X(rtvWaterFlow) X(rtvMovedCoordinate)                                    \
  X(rtvPrescribedDisplacementCondition) X(rtvSumPhaseDisplacements)
// clang-format on
QVX_ENUM(TStructureForcesResultTypeVector, std::uint8_t, QVX_STRUCTURE_FORCES_RESULT_TYPE_VECTOR)

namespace structure_forces_detail {

// The number of set bits. Written out because the baseline target has no
// popcount instruction, and std::popcount then calls a library routine on
// every read and write of a record.
constexpr std::size_t BitCount(std::uint64_t AMask) {
  AMask = AMask - ((AMask >> 1) & 0x5555555555555555ULL);
  AMask = (AMask & 0x3333333333333333ULL) + ((AMask >> 2) & 0x3333333333333333ULL);
  AMask = (AMask + (AMask >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<std::size_t>((AMask * 0x0101010101010101ULL) >> 56);
}

// The values of the kinds of one enumeration of N kinds that hold a value: a bit
// per kind and the values of the set bits in kind order. A kind without value
// reads as T{}; storing an all-zero T into it stores nothing.
template <class T, std::size_t N>
class TSparseKindValues {
  static_assert(N <= 64);
  using TMask = std::conditional_t<(N <= 32), std::uint32_t, std::uint64_t>;

public:
  TSparseKindValues() = default;
  TSparseKindValues(const TSparseKindValues& AOther) { *this = AOther; }
  TSparseKindValues(TSparseKindValues&& AOther) { *this = std::move(AOther); }
  ~TSparseKindValues() { release(); }
  TSparseKindValues& operator=(const TSparseKindValues& AOther) {
    if (this == &AOther) return *this;
    const std::size_t count = AOther.Count();
    T* values = count > 0 ? new T[count] : nullptr;
    for (std::size_t i = 0; i < count; ++i) values[i] = AOther.FValues[i];
    release();
    FValues = values;
    FOwned = values != nullptr;
    FMask = AOther.FMask;
    FCapacity = static_cast<std::uint8_t>(count);
    return *this;
  }
  // Storage of its own moves over; values in a shared block are copied, so
  // that the new owner does not depend on the block's lifetime.
  TSparseKindValues& operator=(TSparseKindValues&& AOther) {
    if (this == &AOther) return *this;
    if (!AOther.FOwned) return *this = static_cast<const TSparseKindValues&>(AOther);
    release();
    FValues = std::exchange(AOther.FValues, nullptr);
    FOwned = std::exchange(AOther.FOwned, false);
    FMask = std::exchange(AOther.FMask, 0);
    FCapacity = std::exchange(AOther.FCapacity, 0);
    return *this;
  }

  T Get(std::size_t AKind) const {
    const TMask bit = TMask(1) << AKind;
    return (FMask & bit) ? FValues[position(bit)] : T{};
  }
  void Set(std::size_t AKind, const T& AValue) {
    const TMask bit = TMask(1) << AKind;
    if (FMask & bit) {
      FValues[position(bit)] = AValue;
    } else if (!IsZero(AValue)) {
      insert(bit) = AValue;
    }
  }
  // The value of a kind, made (as T{}) when it has none.
  T& Slot(std::size_t AKind) {
    const TMask bit = TMask(1) << AKind;
    return (FMask & bit) ? FValues[position(bit)] : insert(bit);
  }
  void Clear() {
    release();
    FMask = 0;
    FCapacity = 0;
  }
  // No kind holds a value any more; the room stays, so that a record filled
  // again with the same kinds (the next step of a model) allocates nothing.
  void Reset() { FMask = 0; }
  // Gives every kind a value, so that an operation over all kinds (one with a
  // factor that turns zero into NaN) reaches the kinds without one too.
  void MakeAll() {
    for (std::size_t kind = 0; kind < N; ++kind) Slot(kind);
  }
  std::size_t Count() const { return BitCount(FMask); }
  // The number of values held without allocating.
  std::size_t Capacity() const { return FCapacity; }
  // Room for ACount values in all (at most every kind), so that a reader about
  // to set many kinds allocates once.
  void Reserve(std::size_t ACount) {
    const std::size_t capacity = std::min<std::size_t>(N, ACount);
    if (capacity <= FCapacity) return;
    adopt(new T[capacity], capacity, true);
  }
  // The capacity Reserve(ACount) would leave.
  std::size_t CapacityFor(std::size_t ACount) const {
    return std::max<std::size_t>(FCapacity, std::min<std::size_t>(N, ACount));
  }
  // Moves the values into AStorage, room for ACapacity values (at least
  // Count()) that the caller keeps alive as long as this holds it: until
  // Clear, destruction, growth past ACapacity or the next UseStorage.
  void UseStorage(T* AStorage, std::size_t ACapacity) { adopt(AStorage, ACapacity, false); }
  // Calls AVisit(kind, value&) for every kind with a value, in kind order.
  template <class TVisit>
  void ForEach(TVisit AVisit) {
    std::size_t i = 0;
    for (TMask rest = FMask; rest != 0; rest &= rest - 1, ++i)
      AVisit(static_cast<std::size_t>(std::countr_zero(rest)), FValues[i]);
  }
  template <class TVisit>
  void ForEach(TVisit AVisit) const {
    std::size_t i = 0;
    for (TMask rest = FMask; rest != 0; rest &= rest - 1, ++i)
      AVisit(static_cast<std::size_t>(std::countr_zero(rest)), static_cast<const T&>(FValues[i]));
  }

  static bool IsZero(const T& AValue) {
    static constexpr T zero{};
    return std::memcmp(&AValue, &zero, sizeof(T)) == 0;
  }

private:
  std::size_t position(TMask ABit) const { return BitCount(FMask & (ABit - 1)); }
  T& insert(TMask ABit) {
    const std::size_t count = Count();
    const std::size_t at = position(ABit);
    if (count == FCapacity) {
      // Grows 1, 2, 4, 8 ... up to every kind: few moves for a record filled kind by kind.
      const std::size_t capacity = std::min<std::size_t>(N, count == 0 ? 1 : 2 * count);
      T* values = new T[capacity];
      for (std::size_t i = 0; i < at; ++i) values[i] = FValues[i];
      for (std::size_t i = at; i < count; ++i) values[i + 1] = FValues[i];
      release();
      FValues = values;
      FOwned = true;
      FCapacity = static_cast<std::uint8_t>(capacity);
    } else {
      for (std::size_t i = count; i > at; --i) FValues[i] = FValues[i - 1];
    }
    FMask |= ABit;
    FValues[at] = T{};
    return FValues[at];
  }

  void adopt(T* AStorage, std::size_t ACapacity, bool AOwned) {
    const std::size_t count = Count();
    for (std::size_t i = 0; i < count; ++i) AStorage[i] = FValues[i];
    release();
    FValues = AStorage;
    FOwned = AOwned;
    FCapacity = static_cast<std::uint8_t>(ACapacity);
  }
  void release() {
    if (FOwned) delete[] FValues;
    FValues = nullptr;
    FOwned = false;
  }

  TMask FMask = 0;
  std::uint8_t FCapacity = 0;
  // Whether FValues is this object's own allocation (else a block kept alive
  // by the record's list, see TStructureForcesList::ReserveRecords).
  bool FOwned = false;
  T* FValues = nullptr;
};

}  // namespace structure_forces_detail

class TStructureForces {
public:
  using TResultType = TStructureForcesResultType;
  using TResultTypeVector = TStructureForcesResultTypeVector;
  static constexpr std::size_t ResultCount = EnumCount<TResultType>();
  static constexpr std::size_t ResultVectorCount = EnumCount<TResultTypeVector>();

  // ANodeID: the node number of a node entry, the 0-based stress-point index of a
  // stress-point entry. AStructure is not owned. All values start at 0.
  TStructureForces(std::int32_t ANodeID, TStructure* AStructure) : FNodeID(ANodeID), FStructure(AStructure) {}

  std::int32_t NodeID() const { return FNodeID; }
  void SetNodeID(std::int32_t AValue) { FNodeID = AValue; }
  TStructure* Structure() const { return FStructure; }

  // The registered source's value when there is one, else the stored value.
  double GetResult(TResultType AResultType) const;
  TQvxPointRec GetResultVector(TResultTypeVector AResultType) const;
  // Store a value (a registered source is not involved).
  void SetResult(TResultType AResultType, double AValue) { FResult.Set(index(AResultType), AValue); }
  void SetResultVector(TResultTypeVector AResultType, const TQvxPointRec& AValue) {
    FResultVector.Set(index(AResultType), AValue);
  }
  // Room for AValues more stored values and AVectors more stored vectors.
  void ReserveResults(std::size_t AValues, std::size_t AVectors = 0) {
    FResult.Reserve(FResult.Count() + AValues);
    FResultVector.Reserve(FResultVector.Count() + AVectors);
  }

  // Whether AValues more stored values and AVectors more stored vectors fit
  // without allocating.
  bool HasRoomFor(std::size_t AValues, std::size_t AVectors = 0) const {
    return std::min(ResultCount, FResult.Count() + AValues) <= FResult.Capacity() &&
           std::min(ResultVectorCount, FResultVector.Count() + AVectors) <= FResultVector.Capacity();
  }

  // These work on the stored values only.
  // Copies all values and vectors (not the node number or the element).
  void Assign(const TStructureForces& FSStrNode);
  void Clear();
  // Every value back to 0 for a record used again (the storage is kept).
  void Reset() {
    FResult.Reset();
    FResultVector.Reset();
  }
  void Multiply(double Factor);
  // Adds Weight times every value and vector of the other entry.
  void WeightAdd(double Weight, const TStructureForces& FSStrNode);
  // Sets every value and vector component below 1e-10 in magnitude to 0.
  void FixRoundOffErrors();

private:
  friend class TStructureForcesList;

  template <class E>
  static std::size_t index(E AValue) {
    const auto i = static_cast<std::size_t>(AValue);
    if (i >= EnumCount<E>()) lists_detail::RaiseArgumentOutOfRange();
    return i;
  }

  std::int32_t FNodeID;
  TStructure* FStructure;
  structure_forces_detail::TSparseKindValues<double, ResultCount> FResult;
  structure_forces_detail::TSparseKindValues<TQvxPointRec, ResultVectorCount> FResultVector;
};

// Owns its entries. The value storage of its entries may sit in a block the
// list shares with other lists (ReserveRecords): an entry taken out of the
// list must not outlive it.
class TStructureForcesList : public TObjectList<TStructureForces> {
public:
  TStructureForcesList() : TObjectList<TStructureForces>(true) {}
  TStructureForcesList(const TStructureForcesList&) = delete;
  TStructureForcesList& operator=(const TStructureForcesList&) = delete;
  // The entries go before the block their values may sit in.
  ~TStructureForcesList() override { Clear(); }
  // The first entry with that node number (or stress-point index), null when none.
  TStructureForces* Get(std::int32_t ANodeID) const;
  // Deletes every entry and lets go of the block of their values.
  void Clear() {
    TObjectList<TStructureForces>::Clear();
    FStorage.reset();
  }

  // Gives every entry of the lists AVisitLists(visit) names (visit(list) for
  // each list, the same lists in the same order on every call) room for
  // AValues more values and AVectors more vectors. The room of all entries is
  // one block, allocated once and shared by the lists, so that the first load
  // of a model does not allocate every record's storage apart; a list lets go
  // of the block when it is cleared, destroyed or given a new one (every entry
  // of a list moves to the new block together).
  template <class TVisitLists>
  static void ReserveRecords(std::size_t AValues, std::size_t AVectors, TVisitLists&& AVisitLists) {
    using TPoint = TQvxPointRec;
    static_assert(alignof(TPoint) <= alignof(double) && sizeof(TPoint) % alignof(double) == 0);
    const auto capacities = [&](const TStructureForces& ARecord) {
      return std::pair{ARecord.FResult.CapacityFor(ARecord.FResult.Count() + AValues),
                       ARecord.FResultVector.CapacityFor(ARecord.FResultVector.Count() + AVectors)};
    };
    std::size_t bytes = 0;
    AVisitLists([&](TStructureForcesList& AList) {
      for (const TStructureForces* record : AList) {
        if (!record) continue;
        const auto [values, vectors] = capacities(*record);
        bytes += values * sizeof(double) + vectors * sizeof(TPoint);
      }
    });
    if (bytes == 0) return;
    // Values and vectors are multiples of a double in size: every slice of
    // the block (allocated at the default new alignment) is aligned.
    std::shared_ptr<std::byte[]> block(new std::byte[bytes]);
    std::byte* next = block.get();
    AVisitLists([&](TStructureForcesList& AList) {
      for (TStructureForces* record : AList) {
        if (!record) continue;
        const auto [values, vectors] = capacities(*record);
        record->FResult.UseStorage(reinterpret_cast<double*>(next), values);
        next += values * sizeof(double);
        record->FResultVector.UseStorage(reinterpret_cast<TPoint*>(next), vectors);
        next += vectors * sizeof(TPoint);
      }
      AList.FStorage = block;
    });
  }

private:
  std::shared_ptr<std::byte[]> FStorage;
};

}  // namespace qvx
