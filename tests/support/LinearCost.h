// The measured part of a work, for the tests that show a reader or a tear-down costs time in proportion to its
// input where only part of the work is timed (tests/support/GrowthRatio.h holds the measure: a work handed to
// MeasuredGrowthRatio answers the seconds of its measured part).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "tests/support/GrowthRatio.h"

namespace qvx::test {

// The seconds since AStart, for the measured part of a work.
inline double SecondsSince(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

}  // namespace qvx::test
