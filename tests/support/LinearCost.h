// How the cost of some work grows with its size, for the tests that show a
// reader or a tear-down costs time in proportion to its input, where only part
// of the work is measured (tests/support/GrowthRatio.h holds the measure).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "tests/support/GrowthRatio.h"

namespace qvx::test {

// AWork(size) does the work once at that size (set-up it does not want measured stays outside: AWork returns the
// time of its measured part, or a negative number to be timed whole).
inline double CostGrowthOver4x(const std::function<double(std::size_t)>& AWork, std::size_t AN, int ARuns = 5) {
  return MeasuredGrowthRatio(AN, AWork, ARuns, 4);
}

// The seconds since AStart, for the measured part of a work.
inline double SecondsSince(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

}  // namespace qvx::test
