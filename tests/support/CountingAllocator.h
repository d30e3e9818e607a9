// A counting allocator for memory tests and benchmarks. The program's global operator new and
// delete are replaced by CountingAllocator.cpp, which the build links into every test and
// benchmark program one of whose sources includes this header; the header itself holds only the
// counters, so any number of sources may include it. Allocations
// are counted only between StartCounting() and StopCounting(): the bytes asked
// for, and the net growth of the heap in that time (RetainedBytes: the usable
// sizes of the blocks allocated minus those freed), which leaves out temporaries,
// and the most that growth reached (PeakBytes), which counts them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace qvx::test::counting_allocator {
inline std::atomic<bool> counting{false};
inline std::atomic<std::size_t> allocated{0};
inline std::atomic<std::int64_t> retained{0};
inline std::atomic<std::int64_t> peak{0};

inline void StartCounting() {
  allocated = 0;
  retained = 0;
  peak = 0;
  counting = true;
}
// The bytes allocated since StartCounting().
inline std::size_t StopCounting() {
  counting = false;
  return allocated.load();
}
// The net heap growth between the last StartCounting() and StopCounting().
inline std::int64_t RetainedBytes() { return retained.load(); }
// The most the heap grew by, at any moment between StartCounting() and StopCounting().
inline std::int64_t PeakBytes() { return peak.load(); }

inline void CountAllocated(void* p) {
  if (!counting.load(std::memory_order_relaxed)) return;
  const auto size = static_cast<std::int64_t>(malloc_usable_size(p));
  const std::int64_t now = retained.fetch_add(size, std::memory_order_relaxed) + size;
  std::int64_t seen = peak.load(std::memory_order_relaxed);
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {}
}

inline void CountFreed(void* p) {
  if (p && counting.load(std::memory_order_relaxed))
    retained.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}

// Run once when the program starts: an allocation that the counters miss means the program runs
// on the library's operator new, and every memory figure it reported would be 0. It stops at once.
bool CheckAllocationsAreCounted();
inline const bool allocations_are_counted = CheckAllocationsAreCounted();
}  // namespace qvx::test::counting_allocator
