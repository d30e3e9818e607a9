// Reading the loaders' arrays for the structure builder: every entry is read
// through a bounds check, so that an array shorter than its headers or counts
// promise ends the build with ERangeError instead of reading past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "runtime/Exceptions.h"
#include "model/datamodel/Structure.h"

namespace qvx::structure_builder_arrays {

[[noreturn]] inline void RaiseRange() { throw ERangeError("Range check error"); }

template <class T>
T At(std::span<const T> AArray, std::int64_t AIndex) {
  if (AIndex < 0 || static_cast<std::uint64_t>(AIndex) >= AArray.size()) RaiseRange();
  return AArray[static_cast<std::size_t>(AIndex)];
}

// The most nodes a structural element has (the shape arrays hold 15 values).
inline constexpr std::int32_t MaxElementNodes = 15;

// A node count per element from the loaders: ERangeError outside 1 .. MaxElementNodes.
inline std::int32_t CheckedNodeCount(std::int64_t ACount) {
  if (ACount < 1 || ACount > MaxElementNodes) RaiseRange();
  return static_cast<std::int32_t>(ACount);
}

// The chain number of chain AOrdinal (0-based): the array's entry when it has
// one, else AOrdinal + 1.
inline std::int32_t ChainNumber(std::span<const std::int32_t> AChainNumbers, std::int64_t AOrdinal) {
  if (AOrdinal >= 0 && static_cast<std::uint64_t>(AOrdinal) < AChainNumbers.size())
    return AChainNumbers[static_cast<std::size_t>(AOrdinal)];
  return static_cast<std::int32_t>(AOrdinal + 1);
}

// The element count a run-length header stands for (a header holds the negated
// count); negative for a positive header.
inline std::int64_t HeaderCount(std::int32_t AHeader) { return -static_cast<std::int64_t>(AHeader); }

// Appends the structure to the list, which takes it over.
template <class T>
T& Append(TStructureList& AList, std::unique_ptr<T> AStructure) {
  T& result = *AStructure;
  AList.Add(std::move(AStructure));
  return result;
}

}  // namespace qvx::structure_builder_arrays
