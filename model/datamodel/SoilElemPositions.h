// The positions of a soil element list: an element, or null, at each.
//
// A mesh's elements are made in blocks of the list's arena, one after the
// other at the size of their kind, and the lists of the mesh and of its
// clusters take them in that order. While they do, a run of positions is kept
// as its first element and the distance to the next instead of a pointer per
// position: the lists of a mesh of millions of elements then take a few runs
// instead of 8 bytes an element each. A change that breaks the pattern (a
// null position, an element placed elsewhere, a removal or insertion before
// the end, many short runs) writes the pointers out once, and the positions
// are kept one pointer each from then on.
//
// Not safe for a change beside readers; readers may share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/LargeBlockAllocator.h"
#include "core/Prefetch.h"

namespace qvx {

class TSoilElem;

class TSoilElemPositions {
public:
  std::size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  // Whether the positions are kept as runs (tests and benchmarks).
  bool KeptAsRuns() const { return !FRuns.empty(); }

  // The element at AIndex (below size).
  TSoilElem* operator[](std::size_t AIndex) const {
    if (FRuns.empty()) return FPointers[AIndex];
    const TRun& run = FRuns.size() == 1 ? FRuns.front() : runOf(AIndex);
    return reinterpret_cast<TSoilElem*>(run.Base + (AIndex - run.First) * run.Stride);
  }

  // Loads the pointer at AIndex ahead of a read, where the positions keep one
  // (a run's elements are found without a load).
  void Prefetch(std::size_t AIndex) const {
    if (FRuns.empty()) PrefetchForRead(FPointers.data() + AIndex);
  }

  // Appends AElement (null or not).
  void push_back(TSoilElem* AElement);
  // Appends ACount elements, the first at AFirst and each next AStride bytes further.
  void AppendRun(TSoilElem* AFirst, std::size_t AStride, std::size_t ACount);
  // Appends positions AFrom to AFrom + ACount - 1 of ASource (not this).
  void AppendFrom(const TSoilElemPositions& ASource, std::size_t AFrom, std::size_t ACount);
  // Puts AElement at AIndex (below size).
  void Set(std::size_t AIndex, TSoilElem* AElement);
  // Removes the position AIndex; those behind it move up.
  void Erase(std::size_t AIndex);
  // Keeps the first ACount positions, or adds null ones up to ACount.
  void Resize(std::size_t ACount);
  // Room for ACapacity positions kept one pointer each (none is taken while
  // the positions are runs).
  void Reserve(std::size_t ACapacity);
  // No positions, and no room.
  void Clear();
  // The first position of AElement; -1 when it has none.
  std::int64_t IndexOf(const TSoilElem* AElement) const;

  class const_iterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TSoilElem*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TSoilElem*;

    const_iterator() = default;
    const_iterator(const TSoilElemPositions* APositions, std::size_t AIndex) : FPositions(APositions), FIndex(AIndex) {}
    TSoilElem* operator*() const { return (*FPositions)[FIndex]; }
    TSoilElem* operator[](difference_type AOffset) const {
      return (*FPositions)[FIndex + static_cast<std::size_t>(AOffset)];
    }
    const_iterator& operator++() {
      ++FIndex;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++FIndex;
      return old;
    }
    const_iterator& operator--() {
      --FIndex;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator old = *this;
      --FIndex;
      return old;
    }
    const_iterator& operator+=(difference_type AOffset) {
      FIndex += static_cast<std::size_t>(AOffset);
      return *this;
    }
    const_iterator& operator-=(difference_type AOffset) {
      FIndex -= static_cast<std::size_t>(AOffset);
      return *this;
    }
    friend const_iterator operator+(const_iterator A, difference_type AOffset) { return A += AOffset; }
    friend const_iterator operator+(difference_type AOffset, const_iterator A) { return A += AOffset; }
    friend const_iterator operator-(const_iterator A, difference_type AOffset) { return A -= AOffset; }
    friend difference_type operator-(const const_iterator& A, const const_iterator& B) {
      return static_cast<difference_type>(A.FIndex) - static_cast<difference_type>(B.FIndex);
    }
    friend bool operator==(const const_iterator& A, const const_iterator& B) { return A.FIndex == B.FIndex; }
    friend auto operator<=>(const const_iterator& A, const const_iterator& B) { return A.FIndex <=> B.FIndex; }

  private:
    const TSoilElemPositions* FPositions = nullptr;
    std::size_t FIndex = 0;
  };

  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, FSize}; }

private:
  // Positions First up to the next run's First (or the size) hold the
  // elements at Base, Base + Stride, ...; a run of one has no stride yet.
  struct TRun {
    std::size_t First;
    std::uintptr_t Base;
    std::size_t Stride;
  };

  const TRun& runOf(std::size_t AIndex) const;
  std::size_t runCount(std::size_t ARun) const {
    return (ARun + 1 < FRuns.size() ? FRuns[ARun + 1].First : FSize) - FRuns[ARun].First;
  }
  // Appends the run of ACount elements from ABase (AStride apart), joined to
  // the last run when it goes on from it.
  void appendRun(std::uintptr_t ABase, std::size_t AStride, std::size_t ACount);
  // One pointer per position from now on.
  void writeOut();

  std::vector<TRun> FRuns;
  TLargeVector<TSoilElem*> FPointers;
  std::size_t FSize = 0;
};

}  // namespace qvx
