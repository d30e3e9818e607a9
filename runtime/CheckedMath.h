// Integer arithmetic and array access with the run time's checks: a sum or a
// product beyond its type raises EIntOverflow "Integer overflow", an index
// outside an array ERangeError "Range check error".
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"

namespace qvx {

[[noreturn]] inline void RaiseIntOverflow() { throw EIntOverflow("Integer overflow"); }
[[noreturn]] inline void RaiseRangeError() { throw ERangeError("Range check error"); }

template <std::integral T>
T CheckedAdd(T A, T B) {
  T result;
  if (__builtin_add_overflow(A, B, &result)) RaiseIntOverflow();
  return result;
}

template <std::integral T>
T CheckedMul(T A, T B) {
  T result;
  if (__builtin_mul_overflow(A, B, &result)) RaiseIntOverflow();
  return result;
}

// ERangeError unless 0 <= AIndex < ALength.
inline void CheckIndex(std::int64_t AIndex, std::size_t ALength) {
  if (AIndex < 0 || static_cast<std::uint64_t>(AIndex) >= ALength) RaiseRangeError();
}

// The element at AIndex, range-checked against the array's length.
template <class T, class A>
const T& CheckedAt(const std::vector<T, A>& AArray, std::int64_t AIndex) {
  CheckIndex(AIndex, AArray.size());
  return AArray[static_cast<std::size_t>(AIndex)];
}

template <class T, class A>
T& CheckedAt(std::vector<T, A>& AArray, std::int64_t AIndex) {
  CheckIndex(AIndex, AArray.size());
  return AArray[static_cast<std::size_t>(AIndex)];
}

// The two parameters of a queued window message: the long one signed, the word one unsigned, both of
// pointer width.
using TLParam = std::intptr_t;
using TWParam = std::uintptr_t;

// AValue as To; ERangeError when To cannot hold it (-1 as TWParam).
template <std::integral To, std::integral From>
To RangeCheckedCast(From AValue) {
  if (!std::in_range<To>(AValue)) RaiseRangeError();
  return static_cast<To>(AValue);
}

}  // namespace qvx
