// What the records that hand arrays to renderers share: the plain array they
// keep vertices, normals, colours and indices in, growth of batch capacities,
// colours written as RGB or RGBA bytes, running index lists, the bounding box
// of a vertex array, and the arrays of a batch of triangles or line pieces.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "core/Box.h"
#include "core/CanvasRestorer.h"
#include "core/LargeBlockAllocator.h"
#include "runtime/CheckedMath.h"
#include "runtime/Lists.h"

namespace qvx {
class T3DElemSide;
}

namespace qvx::plot_rec_arrays {

// A contiguous array of plain values that holds exactly its length (no spare
// room beyond it). Growing does not clear the new elements: the batches write
// every slot they fill and answer zero for the others, so the memory of a
// large batch is touched once. Blocks of several MiB are backed by huge pages, so that
// filling the arrays of millions of triangles does not pay a page fault per 4 KiB.
template <class T>
  requires std::is_trivially_copyable_v<T>
class TPodArray {
public:
  std::size_t size() const { return FValues.size(); }
  bool empty() const { return FValues.empty(); }
  T* data() { return FValues.data(); }
  const T* data() const { return FValues.data(); }
  T& operator[](std::size_t AIndex) { return FValues[AIndex]; }
  const T& operator[](std::size_t AIndex) const { return FValues[AIndex]; }
  auto begin() { return FValues.begin(); }
  auto end() { return FValues.end(); }

  // The element at AIndex; ERangeError outside the array.
  const T& At(std::int64_t AIndex) const {
    CheckIndex(AIndex, FValues.size());
    return FValues[static_cast<std::size_t>(AIndex)];
  }
  // The element at AIndex when it lies among the AFilled written ones, else
  // zero (as an unfilled slot reads); ERangeError outside the array.
  T AtOrZero(std::int64_t AIndex, std::size_t AFilled) const {
    CheckIndex(AIndex, FValues.size());
    return static_cast<std::size_t>(AIndex) < AFilled ? FValues[static_cast<std::size_t>(AIndex)] : T{};
  }
  // The address of element 0; ERangeError for an empty array.
  const T* First() const { return &At(0); }

  // ALength elements, those kept keeping their values, the new ones left for
  // the caller to write (batches write each slot as they fill it).
  void ResizeForOverwrite(std::size_t ALength) {
    if (ALength > FValues.capacity()) {
      TUnfilledLargeVector<T> grown;
      grown.reserve(ALength);
      grown.resize(ALength);
      if (!FValues.empty()) std::memcpy(static_cast<void*>(grown.data()), FValues.data(), FValues.size() * sizeof(T));
      FValues.swap(grown);
    }
    FValues.resize(ALength);
    if (FValues.capacity() > ALength) FValues.shrink_to_fit();
  }
  // ALength zero elements.
  void AssignZeroed(std::size_t ALength) {
    ResizeForOverwrite(ALength);
    if (ALength > 0) std::memset(static_cast<void*>(FValues.data()), 0, ALength * sizeof(T));
  }
  void Clear() {
    FValues.clear();
    FValues.shrink_to_fit();
  }

private:
  TUnfilledLargeVector<T> FValues;
};

// A batch's arrays hold this many items when it is made.
inline constexpr std::int32_t kInitialCapacity = 100;
// Alpha of every vertex of an opaque batch.
inline constexpr std::uint8_t kOpaqueAlpha = 255;

// The next capacity of a full batch: the old one plus its integer half (100,
// 150, 225, 337, ...); EIntOverflow beyond the 32-bit range.
inline std::int32_t GrownCapacity(std::int32_t ACapacity) { return CheckedAdd(ACapacity, ACapacity / 2); }

// ACount items of APer values each, as an array length: ERangeError for a
// negative length, EIntOverflow when it leaves the 32-bit range.
inline std::size_t Slots(std::int32_t ACount, std::int32_t APer) {
  const std::int32_t length = CheckedMul(ACount, APer);
  if (length < 0) RaiseRangeError();
  return static_cast<std::size_t>(length);
}

// Whether PutPoint keeps the point finite: every coordinate finite in single precision.
inline bool IsStorablePoint(const TQvxPointRec& APoint) {
  constexpr double limit = std::numeric_limits<float>::max();
  return std::fabs(APoint.X) <= limit && std::fabs(APoint.Y) <= limit && std::fabs(APoint.Z) <= limit;
}

// x, y, z in single precision.
inline void PutPoint(float* ATarget, const TQvxPointRec& APoint) {
  ATarget[0] = static_cast<float>(APoint.X);
  ATarget[1] = static_cast<float>(APoint.Y);
  ATarget[2] = static_cast<float>(APoint.Z);
}

// Red, green and blue of a 0x00BBGGRR colour.
inline void PutRGB(std::uint8_t* ATarget, TColor AColor) {
  ATarget[0] = static_cast<std::uint8_t>(AColor & 0xFF);
  ATarget[1] = static_cast<std::uint8_t>((AColor >> 8) & 0xFF);
  ATarget[2] = static_cast<std::uint8_t>((AColor >> 16) & 0xFF);
}

// 0, 1, 2, ... ALength - 1.
inline void FillIndexList(TPodArray<std::uint32_t>& AIndices, std::size_t ALength) {
  AIndices.ResizeForOverwrite(ALength);
  for (std::size_t i = 0; i < ALength; ++i) AIndices[i] = static_cast<std::uint32_t>(i);
}

// Grows ABox by the componentwise minimum and maximum of ACount points (x, y,
// z each) of AValues: point APoint(i) for i below ACount.
template <class TPointOf>
void ExpandByPointsOf(TBox& ABox, const float* AValues, std::size_t ACount, TPointOf&& APoint) {
  if (ACount == 0) return;
  TQvxPointRec low(1e10, 1e10, 1e10);
  TQvxPointRec high(-1e10, -1e10, -1e10);
  for (std::size_t i = 0; i < ACount; ++i) {
    const float* at = AValues + static_cast<std::size_t>(APoint(i)) * 3;
    low = {std::min<double>(low.X, at[0]), std::min<double>(low.Y, at[1]), std::min<double>(low.Z, at[2])};
    high = {std::max<double>(high.X, at[0]), std::max<double>(high.Y, at[1]), std::max<double>(high.Z, at[2])};
  }
  ABox.ExpandToContain(low);
  ABox.ExpandToContain(high);
}

// The same of the first ACount points.
inline void ExpandByPoints(TBox& ABox, const float* AValues, std::size_t ACount) {
  ExpandByPointsOf(ABox, AValues, ACount, [](std::size_t AIndex) { return AIndex; });
}

// The arrays of a batch of items of AVertices vertices each (triangles, line
// pieces): x, y, z of the vertices, one element side and one colour per item,
// and the colour-bit and index arrays rebuilt for the renderer. Access is
// checked against the capacity; the slots beyond the count answer zero.
//
// While every item has the same colour and side (mesh lines, outlines), the
// batch keeps that pair once instead of per item; the first item of another
// colour or side makes it keep runs of consecutive items that share a pair
// (the faces of one element in one colour), and once the runs would take more
// room than a pair per item, every item gets its own. Sources copied in are
// admitted first (ExtendFrom), so that copies into one batch can run side by side.
template <std::int32_t AVertices>
class TBatchArrays {
public:
  static constexpr std::int32_t kFloats = 3 * AVertices;

  std::int32_t Count() const { return FCount; }
  std::int32_t Capacity() const { return FCapacity; }
  bool Full() const { return FCount == FCapacity; }
  // EListError "List capacity out of bounds" below the count.
  // The capacity never exceeds what an array holds, also when resizing fails
  // half-way (growing: capacity last; shrinking: capacity first). The runs
  // keep no spare room after a capacity of exactly the count.
  void SetCapacity(std::int32_t ACapacity) {
    if (ACapacity < FCount) lists_detail::RaiseListCapacityError(ACapacity);
    const std::size_t values = Slots(ACapacity, kFloats);
    if (ACapacity < FCapacity) FCapacity = ACapacity;
    FVectors.ResizeForOverwrite(values);
    if (FMode == TMode::mPerItem) {
      FElementSides.ResizeForOverwrite(Slots(ACapacity, 1));
      FColors.ResizeForOverwrite(Slots(ACapacity, 1));
    } else if (FMode == TMode::mRuns && ACapacity == FCount) {
      FRuns.shrink_to_fit();
    }
    FCapacity = ACapacity;
  }
  // Files the next item (there must be room) and answers where its vertices go.
  float* Append(TColor AColor, T3DElemSide* AElemSide) {
    if (FMode == TMode::mUniform && !Takes(AColor, AElemSide)) ToRuns();
    const auto i = static_cast<std::size_t>(FCount);
    switch (FMode) {
      case TMode::mUniform:
        FUniformColor = AColor;
        FUniformSide = AElemSide;
        FUniformSet = true;
        ++FCount;
        break;
      case TMode::mRuns:
        if (FRuns.empty() || FRuns.back().Color != AColor || FRuns.back().Side != AElemSide)
          FRuns.push_back({FCount, AColor, AElemSide});
        ++FCount;
        KeepRunsSmall();
        break;
      case TMode::mPerItem:
        FElementSides[i] = AElemSide;
        FColors[i] = AColor;
        ++FCount;
        break;
    }
    return FVectors.data() + i * kFloats;
  }
  // Makes ACount more items, to be written by CopyFrom, and answers the first of
  // them; a batch without room grows to exactly what it then holds.
  std::int32_t Extend(std::int32_t ACount) {
    // Runs cannot stand for items whose pairs come later: every item its own pair.
    if (FMode == TMode::mRuns && ACount > 0) Diversify();
    return Grow(ACount);
  }
  // Extend by ASource's count, ASource admitted: CopyFrom of it then only
  // writes into its own items, also beside other copies.
  std::int32_t ExtendFrom(const TBatchArrays& ASource) {
    const std::int32_t first = FCount;
    if (ASource.FCount == 0) return Grow(0);
    if (FMode == TMode::mUniform &&
        !(ASource.FMode == TMode::mUniform && Takes(ASource.FUniformColor, ASource.FUniformSide)))
      ASource.FMode == TMode::mPerItem ? Diversify() : ToRuns();
    else if (FMode == TMode::mRuns && ASource.FMode == TMode::mPerItem) Diversify();
    Admit(ASource);
    if (FMode == TMode::mRuns) {
      if (ASource.FMode == TMode::mUniform) {
        AddRun({first, ASource.FUniformColor, ASource.FUniformSide});
      } else {
        for (const TRun& run : ASource.FRuns) AddRun({CheckedAdd(first, run.First), run.Color, run.Side});
      }
    }
    Grow(ASource.FCount);
    if (FMode == TMode::mRuns) KeepRunsSmall();
    return first;
  }
  // Writes the items of ASource as stored (vertices, sides, colours) into the
  // items from AFirst on, which Extend made; ERangeError beyond the count.
  void CopyFrom(const TBatchArrays& ASource, std::int32_t AFirst) {
    if (AFirst < 0 || CheckedAdd(AFirst, ASource.FCount) > FCount) RaiseRangeError();
    if (ASource.FCount == 0) return;
    Admit(ASource);
    const auto first = static_cast<std::size_t>(AFirst);
    std::memcpy(FVectors.data() + first * kFloats, ASource.FVectors.data(), ASource.Filled(kFloats) * sizeof(float));
    // Uniform and run batches took the source's pairs when it was admitted.
    if (FMode != TMode::mPerItem) return;
    switch (ASource.FMode) {
      case TMode::mUniform:
        std::fill_n(FElementSides.data() + first, ASource.Filled(1), ASource.FUniformSide);
        std::fill_n(FColors.data() + first, ASource.Filled(1), ASource.FUniformColor);
        break;
      case TMode::mRuns: ASource.ExpandRuns(FElementSides.data() + first, FColors.data() + first); break;
      case TMode::mPerItem:
        std::memcpy(static_cast<void*>(FElementSides.data() + first), ASource.FElementSides.data(),
                    ASource.Filled(1) * sizeof(T3DElemSide*));
        std::memcpy(FColors.data() + first, ASource.FColors.data(), ASource.Filled(1) * sizeof(TColor));
        break;
    }
  }
  // The values of the stored items in an array of APerItem values per item.
  std::size_t Filled(std::int32_t APerItem) const {
    return static_cast<std::size_t>(FCount) * static_cast<std::size_t>(APerItem);
  }

  float VectorAt(std::int32_t AIndex) const { return FVectors.AtOrZero(AIndex, Filled(kFloats)); }
  TColor ColorAt(std::int32_t AIndex) const {
    if (FMode == TMode::mPerItem) return FColors.AtOrZero(AIndex, Filled(1));
    CheckIndex(AIndex, static_cast<std::size_t>(FCapacity));
    if (AIndex >= FCount) return TColor{0};
    return FMode == TMode::mUniform ? FUniformColor : RunOf(AIndex).Color;
  }
  T3DElemSide* ElementSideAt(std::int32_t AIndex) const {
    if (FMode == TMode::mPerItem) return FElementSides.AtOrZero(AIndex, Filled(1));
    CheckIndex(AIndex, static_cast<std::size_t>(FCapacity));
    if (AIndex >= FCount) return nullptr;
    return FMode == TMode::mUniform ? FUniformSide : RunOf(AIndex).Side;
  }
  const float* VectorPointer() const { return FVectors.First(); }
  // RGBA per vertex of the stored items, every vertex in its item's colour.
  const std::uint8_t* ColourPointer(std::uint8_t AAlpha) {
    FColourBits.ResizeForOverwrite(Slots(FCount, CheckedMul(AVertices, 4)));
    FillColours(0, FCount, AAlpha, FColourBits.data());
    return FColourBits.First();
  }
  // The same of the stored items AFirst .. AFirst + ACount - 1 into ATarget (AVertices × 4 bytes an item);
  // ERangeError beyond the count.
  void FillColours(std::int32_t AFirst, std::int32_t ACount, std::uint8_t AAlpha, std::uint8_t* ATarget) const {
    if (AFirst < 0 || ACount < 0 || CheckedAdd(AFirst, ACount) > FCount) RaiseRangeError();
    std::size_t run = 0;
    if (FMode == TMode::mRuns && ACount > 0) run = static_cast<std::size_t>(&RunOf(AFirst) - FRuns.data());
    for (std::int32_t i = AFirst; i < AFirst + ACount; ++i) {
      TColor color = FUniformColor;
      if (FMode == TMode::mPerItem) {
        color = FColors[static_cast<std::size_t>(i)];
      } else if (FMode == TMode::mRuns) {
        while (run + 1 < FRuns.size() && FRuns[run + 1].First <= i) ++run;
        color = FRuns[run].Color;
      }
      for (std::int32_t v = 0; v < AVertices; ++v, ATarget += 4) {
        PutRGB(ATarget, color);
        ATarget[3] = AAlpha;
      }
    }
  }
  // 0, 1, 2, ... one per vertex of the stored items.
  const std::uint32_t* IndexPointer() {
    FillIndexList(FIndexList, Slots(FCount, AVertices));
    return FIndexList.First();
  }
  // Every stored vertex; nothing for an empty batch.
  void ExpandBoundingBox(TBox& ABox) const { ExpandByPoints(ABox, FVectors.data(), Filled(AVertices)); }
  // AVisit(first, end, colour, side) for each stretch of stored items [first, end)
  // that this batch keeps with one colour and side, in order (one per item
  // once every item has its own).
  template <class TVisit>
  void ForEachStretch(TVisit&& AVisit) const {
    if (FCount == 0) return;
    switch (FMode) {
      case TMode::mUniform: AVisit(0, FCount, FUniformColor, FUniformSide); break;
      case TMode::mRuns:
        for (std::size_t r = 0; r < FRuns.size(); ++r)
          AVisit(FRuns[r].First, r + 1 < FRuns.size() ? FRuns[r + 1].First : FCount, FRuns[r].Color, FRuns[r].Side);
        break;
      case TMode::mPerItem:
        for (std::int32_t i = 0; i < FCount; ++i)
          AVisit(i, i + 1, FColors[static_cast<std::size_t>(i)], FElementSides[static_cast<std::size_t>(i)]);
        break;
    }
  }

private:
  // How the items' colours and sides are kept: one pair for all, runs, a pair per item.
  enum class TMode : std::uint8_t { mUniform, mRuns, mPerItem };
  // The items from First up to the next run's first share a colour and side.
  struct TRun {
    std::int32_t First;
    TColor Color;
    T3DElemSide* Side;
  };

  // Whether the shared pair stands for an item of this colour and side.
  bool Takes(TColor AColor, const T3DElemSide* AElemSide) const {
    return !FUniformSet || (AColor == FUniformColor && AElemSide == FUniformSide);
  }
  // Makes room in this batch for what ASource's items carry (a uniform batch
  // that cannot take them gives every item its own pair).
  void Admit(const TBatchArrays& ASource) {
    if (FMode != TMode::mUniform || ASource.FCount == 0) return;
    if (ASource.FMode == TMode::mUniform && Takes(ASource.FUniformColor, ASource.FUniformSide)) {
      if (!FUniformSet && ASource.FUniformSet) {
        FUniformColor = ASource.FUniformColor;
        FUniformSide = ASource.FUniformSide;
        FUniformSet = true;
      }
      return;
    }
    Diversify();
  }
  std::int32_t Grow(std::int32_t ACount) {
    const std::int32_t first = FCount;
    const std::int32_t count = CheckedAdd(FCount, ACount);
    if (count > FCapacity) SetCapacity(count);
    FCount = count;
    return first;
  }
  // A run after the last, joined to it when it has the same pair.
  void AddRun(const TRun& ARun) {
    if (!FRuns.empty() && FRuns.back().Color == ARun.Color && FRuns.back().Side == ARun.Side) return;
    FRuns.push_back(ARun);
  }
  // The run of a stored item.
  const TRun& RunOf(std::int32_t AIndex) const {
    const auto after = std::upper_bound(FRuns.begin(), FRuns.end(), AIndex,
                                        [](std::int32_t AItem, const TRun& ARun) { return AItem < ARun.First; });
    return *(after - 1);
  }
  // The stored items' sides and colours, one per item.
  void ExpandRuns(T3DElemSide** ASides, TColor* AColors) const {
    for (std::size_t r = 0; r < FRuns.size(); ++r) {
      const auto from = static_cast<std::size_t>(FRuns[r].First);
      const auto to = static_cast<std::size_t>(r + 1 < FRuns.size() ? FRuns[r + 1].First : FCount);
      std::fill(ASides + from, ASides + to, FRuns[r].Side);
      std::fill(AColors + from, AColors + to, FRuns[r].Color);
    }
  }
  // From one pair for all to runs.
  void ToRuns() {
    FRuns.clear();
    if (FCount > 0) FRuns.push_back({0, FUniformColor, FUniformSide});
    FMode = TMode::mRuns;
  }
  // A pair per item once the runs (with their spare room) take more than that.
  void KeepRunsSmall() {
    if (FRuns.capacity() * sizeof(TRun) > static_cast<std::size_t>(FCapacity) * (sizeof(TColor) + sizeof(T3DElemSide*)))
      Diversify();
  }
  // Every item its own colour and side from now on.
  void Diversify() {
    if (FMode == TMode::mPerItem) return;
    TPodArray<T3DElemSide*> sides;
    TPodArray<TColor> colors;
    sides.ResizeForOverwrite(Slots(FCapacity, 1));
    colors.ResizeForOverwrite(Slots(FCapacity, 1));
    if (FMode == TMode::mRuns) {
      ExpandRuns(sides.data(), colors.data());
    } else {
      std::fill_n(sides.data(), Filled(1), FUniformSide);
      std::fill_n(colors.data(), Filled(1), FUniformColor);
    }
    FElementSides = std::move(sides);
    FColors = std::move(colors);
    FRuns.clear();
    FRuns.shrink_to_fit();
    FMode = TMode::mPerItem;
  }

  std::int32_t FCount = 0;
  std::int32_t FCapacity = 0;
  TPodArray<float> FVectors;
  // Per item, in the per-item mode.
  TPodArray<T3DElemSide*> FElementSides;
  TPodArray<TColor> FColors;
  // In the run mode, ascending by first item; the first run starts at item 0.
  std::vector<TRun> FRuns;
  TMode FMode = TMode::mUniform;
  bool FUniformSet = false;
  TColor FUniformColor = 0;
  T3DElemSide* FUniformSide = nullptr;
  TPodArray<std::uint8_t> FColourBits;
  TPodArray<std::uint32_t> FIndexList;
};

}  // namespace qvx::plot_rec_arrays
