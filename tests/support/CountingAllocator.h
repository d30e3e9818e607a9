// A counting allocator for memory tests: this header replaces the global
// operator new and delete of the test program that includes it, so include it
// from exactly one source file per test program; further files of the program
// define QVX_COUNTING_ALLOCATOR_COUNTERS_ONLY before including it. Allocations
// are counted only between StartCounting() and StopCounting(): the bytes asked
// for, and the net growth of the heap in that time (RetainedBytes: the usable
// sizes of the blocks allocated minus those freed), which leaves out temporaries.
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

inline void StartCounting() {
  allocated = 0;
  retained = 0;
  counting = true;
}
// The bytes allocated since StartCounting().
inline std::size_t StopCounting() {
  counting = false;
  return allocated.load();
}
// The net heap growth between the last StartCounting() and StopCounting().
inline std::int64_t RetainedBytes() { return retained.load(); }

inline void CountFreed(void* p) {
  if (p && counting.load(std::memory_order_relaxed))
    retained.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}
}  // namespace qvx::test::counting_allocator

#ifndef QVX_COUNTING_ALLOCATOR_COUNTERS_ONLY
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (qvx::test::counting_allocator::counting.load(std::memory_order_relaxed))
    qvx::test::counting_allocator::allocated.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) {
    if (qvx::test::counting_allocator::counting.load(std::memory_order_relaxed))
      qvx::test::counting_allocator::retained.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p)),
                                                        std::memory_order_relaxed);
    return p;
  }
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return ::operator new(size); }
// Every form that frees with free() must allocate with malloc(): the nothrow forms too.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}
// Not inlined, so that no caller sees free() meet a pointer of operator new.
[[gnu::noinline]] void operator delete(void* p) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}
#endif
