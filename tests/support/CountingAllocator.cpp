// The counting allocator's operator new and delete (see CountingAllocator.h). This file is
// compiled once, into an object library that the build links into every test and benchmark
// program whose sources include the header: a definition in a header would depend on which
// of a unity batch's sources came first.
#include "tests/support/CountingAllocator.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include <malloc.h>

[[gnu::noinline]] void* operator new(std::size_t size) {
  if (qvx::test::counting_allocator::counting.load(std::memory_order_relaxed))
    qvx::test::counting_allocator::allocated.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) {
    qvx::test::counting_allocator::CountAllocated(p);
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

// The aligned forms (types aligned beyond the default, such as cache-line blocks) count alike.
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment) {
  if (qvx::test::counting_allocator::counting.load(std::memory_order_relaxed))
    qvx::test::counting_allocator::allocated.fetch_add(size, std::memory_order_relaxed);
  const std::size_t align =
      static_cast<std::size_t>(alignment) < sizeof(void*) ? sizeof(void*) : static_cast<std::size_t>(alignment);
  void* p = nullptr;
  if (posix_memalign(&p, align, size ? size : 1) != 0) throw std::bad_alloc();
  qvx::test::counting_allocator::CountAllocated(p);
  return p;
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t alignment) {
  return ::operator new(size, alignment);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size, alignment);
  } catch (...) {
    return nullptr;
  }
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t alignment,
                                       const std::nothrow_t& tag) noexcept {
  return ::operator new(size, alignment, tag);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  qvx::test::counting_allocator::CountFreed(p);
  std::free(p);
}

namespace qvx::test::counting_allocator {
namespace {
void* volatile self_check_block = nullptr;
}

bool CheckAllocationsAreCounted() {
  StartCounting();
  self_check_block = ::operator new(64);
  ::operator delete(self_check_block);
  self_check_block = nullptr;
  const std::size_t counted = StopCounting();
  allocated = 0;
  retained = 0;
  if (counted == 0) {
    std::fputs(
        "counting allocator: an allocation of 64 bytes was not counted; the program does not link "
        "tests/support/CountingAllocator.cpp, so its memory counters would all read 0\n",
        stderr);
    std::_Exit(3);
  }
  return true;
}
}  // namespace qvx::test::counting_allocator
