// How the cost of a piece of work grows with its size, as a test of growth judges it: by a count of the work (the
// visits, comparisons or bytes of names read that the code path counts, the bytes allocated through
// CountingAllocator.h, the shapes and points a painter is handed), which no machine's speed or load changes, never
// by a time: timings are benchmarks (bench/). A count linear in the size gives about 8 from n to 8n, n log n a little
// more, a quadratic one about 64; a test compares the ratio with a bound between them.
//
//   const auto bytesRead = [](std::size_t n) -> std::uint64_t {
//     const std::uint64_t before = NameBytesRead();
//     ReadAll(MakeInput(n));
//     return NameBytesRead() - before;
//   };
//   EXPECT_LT(test::CountedGrowthRatio(1024, bytesRead), test::kLinearCountBound);
//
// A count must be of the real work (what the code did, counted where it does it), not a restatement of n.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace qvx::test {

// Above a linear count's ratio with the constant parts of the work, far below a quadratic count's (64).
inline constexpr double kLinearCountBound = 12.0;

// How a count of the work grows from size AN to AFactor times AN: AWork(size) does the work once and answers its
// count. Counts do not depend on the machine or its load, so one run of each size decides.
inline double CountedGrowthRatio(std::size_t AN, const std::function<std::uint64_t(std::size_t ASize)>& AWork,
                                 std::size_t AFactor = 8) {
  const std::uint64_t small = AWork(AN), large = AWork(AFactor * AN);
  return static_cast<double>(large) / static_cast<double>(std::max<std::uint64_t>(small, 1));
}

}  // namespace qvx::test
