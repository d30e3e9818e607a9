// How the cost of some work grows with its size, for the tests that show a
// reader or a tear-down costs time in proportion to its input: the time the
// work takes at size 4n over its time at size n, each the fastest of a few
// runs. Linear work gives about 4, quadratic work about 16; a test compares
// the ratio with a generous bound, never a time with a limit.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>

namespace qvx::test {

// AWork(size) does the work once at that size (set-up it does not want
// measured stays outside: AWork returns the time of its measured part, or a
// negative number to be timed whole).
inline double CostGrowthOver4x(const std::function<double(std::size_t)>& AWork, std::size_t AN, int ARuns = 3) {
  const auto fastest = [&](std::size_t ASize) {
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < ARuns; ++run) {
      const auto start = std::chrono::steady_clock::now();
      double seconds = AWork(ASize);
      if (seconds < 0) seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      best = std::min(best, seconds);
    }
    return std::max(best, 1e-9);
  };
  const double small = fastest(AN);
  return fastest(4 * AN) / small;
}

// The seconds since AStart, for the measured part of a work.
inline double SecondsSince(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

}  // namespace qvx::test
