/*
 * Keeps an ordered list of element addresses in one of two forms, runs of evenly spaced addresses
 * in FRuns or one pointer per position in FPointers, with FSize counting the positions of both. An
 * empty FRuns with FSize above 0 means the pointer form. Elements are appended through appendRun,
 * which extends the last run or opens another, and writeOut turns the runs into pointers before a
 * change that runs cannot express. Pointers give way to runs again only once the list has become
 * empty.
 */
#include "model/datamodel/SoilElemPositions.h"

#include <algorithm>

namespace qvx {

namespace soil_elem_positions {

// Past a few runs, runs averaging fewer than this many positions are written
// out: a position is then found by one read instead of a search among many runs.
constexpr std::size_t FewRuns = 16;
constexpr std::size_t PositionsPerRun = 64;

}  // namespace soil_elem_positions

// Needs at least one run and AIndex below FSize. The first run starts at 0, so a run before the
// one found exists: with First values 0, 10 and 25, index 12 stops at 25 and gives the run from
// 10.
const TSoilElemPositions::TRun& TSoilElemPositions::runOf(std::size_t AIndex) const {
  const auto after = std::upper_bound(FRuns.begin(), FRuns.end(), AIndex,
                                      [](std::size_t AAt, const TRun& ARun) { return AAt < ARun.First; });
  return *(after - 1);
}

void TSoilElemPositions::writeOut() {
  if (FRuns.empty()) return;
  TLargeVector<TSoilElem*> pointers;
  // FPointers holds nothing here but may still own room from earlier use; the larger size keeps
  // it.
  pointers.reserve(std::max(FSize, FPointers.capacity()));
  for (std::size_t r = 0; r < FRuns.size(); ++r) {
    const TRun& run = FRuns[r];
    const std::size_t count = runCount(r);
    for (std::size_t i = 0; i < count; ++i) pointers.push_back(reinterpret_cast<TSoilElem*>(run.Base + i * run.Stride));
  }
  FPointers.swap(pointers);
  FRuns = {};
}

void TSoilElemPositions::appendRun(std::uintptr_t ABase, std::size_t AStride, std::size_t ACount) {
  if (ACount == 0) return;
  if (FRuns.empty() && FSize > 0) {
    // Kept one pointer each.
    for (std::size_t i = 0; i < ACount; ++i) FPointers.push_back(reinterpret_cast<TSoilElem*>(ABase + i * AStride));
    FSize += ACount;
    return;
  }
  if (!FRuns.empty()) {
    TRun& last = FRuns.back();
    const std::size_t count = runCount(FRuns.size() - 1);
    // A run cut down to one position by Erase or Resize keeps its stride, so it takes the other
    // branch and grows only at that distance.
    if (count == 1 && last.Stride == 0) {
      // A run of one goes on to any element after it, which fixes its stride.
      if (ABase > last.Base && (ACount == 1 || AStride == ABase - last.Base)) {
        last.Stride = ABase - last.Base;
        FSize += ACount;
        return;
      }
    } else if (ABase == last.Base + count * last.Stride && (ACount == 1 || AStride == last.Stride)) {
      FSize += ACount;
      return;
    }
  }
  FRuns.push_back({FSize, ABase, ACount == 1 ? 0 : AStride});
  FSize += ACount;
  // With 17 runs the pointers are written out while the list has fewer than 17 * 64 = 1088
  // positions.
  if (FRuns.size() > soil_elem_positions::FewRuns && FRuns.size() * soil_elem_positions::PositionsPerRun > FSize)
    writeOut();
}

void TSoilElemPositions::push_back(TSoilElem* AElement) {
  if (!AElement) {
    writeOut();
    FPointers.push_back(nullptr);
    ++FSize;
    return;
  }
  appendRun(reinterpret_cast<std::uintptr_t>(AElement), 0, 1);
}

void TSoilElemPositions::AppendRun(TSoilElem* AFirst, std::size_t AStride, std::size_t ACount) {
  appendRun(reinterpret_cast<std::uintptr_t>(AFirst), AStride, ACount);
}

void TSoilElemPositions::AppendFrom(const TSoilElemPositions& ASource, std::size_t AFrom, std::size_t ACount) {
  const std::size_t to = AFrom + ACount;
  if (ASource.FRuns.empty()) {
    for (std::size_t i = AFrom; i < to; ++i) push_back(ASource.FPointers[i]);
    return;
  }
  std::size_t r = static_cast<std::size_t>(&ASource.runOf(AFrom) - ASource.FRuns.data());
  for (std::size_t at = AFrom; at < to; ++r) {
    const TRun& run = ASource.FRuns[r];
    const std::size_t end = std::min(to, run.First + ASource.runCount(r));
    // The range may start or end inside a run: from index 12 of a run with First 10, it starts two
    // strides past Base.
    appendRun(run.Base + (at - run.First) * run.Stride, run.Stride, end - at);
    at = end;
  }
}

void TSoilElemPositions::Set(std::size_t AIndex, TSoilElem* AElement) {
  if (!FRuns.empty()) {
    if ((*this)[AIndex] == AElement) return;
    writeOut();
  }
  FPointers[AIndex] = AElement;
}

void TSoilElemPositions::Erase(std::size_t AIndex) {
  // The last run's count follows from FSize, so lowering FSize removes its last position. A run
  // left without positions must go, as appendRun counts on the last run holding one.
  if (!FRuns.empty() && AIndex + 1 == FSize) {
    --FSize;
    if (FRuns.back().First == FSize) FRuns.pop_back();
    return;
  }
  writeOut();
  FPointers.erase(FPointers.begin() + static_cast<std::ptrdiff_t>(AIndex));
  --FSize;
}

void TSoilElemPositions::Resize(std::size_t ACount) {
  if (ACount < FSize && !FRuns.empty()) {
    FSize = ACount;
    while (!FRuns.empty() && FRuns.back().First >= FSize) FRuns.pop_back();
    return;
  }
  if (ACount == FSize) return;
  writeOut();
  FPointers.resize(ACount, nullptr);
  FSize = ACount;
}

void TSoilElemPositions::Reserve(std::size_t ACapacity) {
  if (FRuns.empty() && FSize > 0) FPointers.reserve(ACapacity);
}

void TSoilElemPositions::Clear() {
  FRuns = {};
  FPointers = {};
  FSize = 0;
}

std::int64_t TSoilElemPositions::IndexOf(const TSoilElem* AElement) const {
  if (FRuns.empty()) {
    const auto it = std::find(FPointers.begin(), FPointers.end(), AElement);
    return it == FPointers.end() ? -1 : it - FPointers.begin();
  }
  const auto address = reinterpret_cast<std::uintptr_t>(AElement);
  for (std::size_t r = 0; r < FRuns.size(); ++r) {
    const TRun& run = FRuns[r];
    if (address < run.Base) continue;
    const std::uintptr_t offset = address - run.Base;
    // A run of one has stride 0, by which the remainder below cannot be taken.
    if (run.Stride == 0) {
      if (offset == 0) return static_cast<std::int64_t>(run.First);
      continue;
    }
    // With Base 1000 and Stride 96, address 1192 is position First + 2, while 1200 lies between
    // two elements and is not found.
    if (offset % run.Stride == 0 && offset / run.Stride < runCount(r))
      return static_cast<std::int64_t>(run.First + offset / run.Stride);
  }
  return -1;
}

}  // namespace qvx
