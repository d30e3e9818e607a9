// How the cost of a piece of work grows with its size. A test of growth counts its work where the work can be
// counted (CountedGrowthRatio: visits, comparisons, bytes allocated), which does not depend on the machine at all.
// Where it cannot, the time of the calling thread on a processor (ThreadSeconds, not the clock on the wall, so that
// waiting for a processor on a busy machine does not count) is measured: the best of a few runs at size 8n over the
// best at size n. A cost linear in the size gives about 8, n log n a little more, a quadratic one about 64; a test
// compares the ratio with a generous bound instead of timing anything absolutely. (At 4n the linear and quadratic
// ratios, 4 and 16, lay so close that the cache misses of the larger size and a busy machine's noise crossed a bound
// between them.)
//
//   const double ratio = test::GrowthRatio(1024, [](std::size_t n) { ReadAll(MakeInput(n)); });
//   EXPECT_LT(ratio, test::kLinearGrowthBound);
//
// The work should take some milliseconds at size n, so that the clock's resolution does not decide the figure.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace qvx::test {

// Above any linear or n log n cost's ratio with noise, far below a quadratic cost's.
inline constexpr double kLinearGrowthBound = 24.0;

// The processor time the calling thread has used, in seconds: a thread that waits for a processor on a busy machine
// uses none, so the growth measures below see the work, not the machine's load (work the measured code hands to
// other threads is not seen).
inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// AWork(size) does the work once at that size and answers the seconds of its measured part (measured with
// ThreadSeconds), or a negative number to be timed whole. The runs at n and at the larger size (8n unless AFactor says)
// alternate, so that a busy moment of a shared machine slows both alike; each size keeps its fastest run.
inline double MeasuredGrowthRatio(std::size_t AN, const std::function<double(std::size_t ASize)>& AWork, int ARuns = 7,
                                  std::size_t AFactor = 8) {
  const auto once = [&](std::size_t ASize) {
    const double start = ThreadSeconds();
    const double measured = AWork(ASize);
    return measured >= 0 ? measured : ThreadSeconds() - start;
  };
  double small = 0, large = 0;
  for (int run = 0; run < ARuns; ++run) {
    const double atN = once(AN), atLarge = once(AFactor * AN);
    small = run == 0 ? atN : std::min(small, atN);
    large = run == 0 ? atLarge : std::min(large, atLarge);
  }
  return large / std::max(small, 1e-9);
}

// Above a linear count's ratio with the constant parts of the work, far below a quadratic count's (64).
inline constexpr double kLinearCountBound = 12.0;

// How a count of the work (visits, comparisons, bytes allocated) grows from size AN to AFactor times AN: AWork(size)
// does the work once and answers its count. Counts do not depend on the machine or its load, so one run of each size
// decides; a test of growth counts its work this way, and leaves timing to a benchmark.
inline double CountedGrowthRatio(std::size_t AN, const std::function<std::uint64_t(std::size_t ASize)>& AWork,
                                 std::size_t AFactor = 8) {
  const std::uint64_t small = AWork(AN), large = AWork(AFactor * AN);
  return static_cast<double>(large) / static_cast<double>(std::max<std::uint64_t>(small, 1));
}

inline double GrowthRatio(std::size_t AN, const std::function<void(std::size_t ASize)>& AWork, int ARuns = 7) {
  return MeasuredGrowthRatio(
      AN,
      [&](std::size_t ASize) {
        AWork(ASize);
        return -1.0;
      },
      ARuns);
}

}  // namespace qvx::test
