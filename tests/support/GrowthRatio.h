// How the time of a piece of work grows with its size: the best of a few runs
// at size 4n over the best at size n. A cost linear in the size gives about 4,
// a quadratic one about 16, whatever the machine; a test compares the ratio
// with a generous bound instead of timing anything absolutely.
//
//   const double ratio = test::GrowthRatio(1024, [](std::size_t n) { ReadAll(MakeInput(n)); });
//   EXPECT_LT(ratio, test::kLinearGrowthBound);
//
// The work should take some milliseconds at size n, so that the clock's
// resolution and the noise of a shared machine do not decide the figure.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>

namespace qvx::test {

// Above any linear cost's ratio with noise, below a quadratic cost's.
inline constexpr double kLinearGrowthBound = 9.0;

inline double GrowthRatio(std::size_t AN, const std::function<void(std::size_t ASize)>& AWork, int ARuns = 3) {
  const auto best = [&](std::size_t ASize) {
    double fastest = 0;
    for (int run = 0; run < ARuns; ++run) {
      const auto start = std::chrono::steady_clock::now();
      AWork(ASize);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      fastest = run == 0 ? seconds : std::min(fastest, seconds);
    }
    return std::max(fastest, 1e-6);
  };
  const double small = best(AN);
  return best(4 * AN) / small;
}

}  // namespace qvx::test
