// A counting allocator for memory tests: this header replaces the global
// operator new and delete of the test program that includes it, so include it
// from exactly one source file per test program; further files of the program
// define QVX_COUNTING_ALLOCATOR_COUNTERS_ONLY before including it. Allocations
// are counted only between StartCounting() and StopCounting().
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace qvx::test::counting_allocator {
inline std::atomic<bool> counting{false};
inline std::atomic<std::size_t> allocated{0};

inline void StartCounting() {
  allocated = 0;
  counting = true;
}
// The bytes allocated since StartCounting().
inline std::size_t StopCounting() {
  counting = false;
  return allocated.load();
}
}  // namespace qvx::test::counting_allocator

#ifndef QVX_COUNTING_ALLOCATOR_COUNTERS_ONLY
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (qvx::test::counting_allocator::counting.load(std::memory_order_relaxed))
    qvx::test::counting_allocator::allocated.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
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
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// Not inlined, so that no caller sees free() meet a pointer of operator new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
