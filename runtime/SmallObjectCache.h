// Per-thread caches of freed small blocks, for classes whose objects are made
// and freed by the million in short bursts (the tokens of command lines and the
// nodes of their trees). The C library keeps only a few freed blocks of a size
// per thread before it takes its slower path; these caches keep up to
// SmallObjectCacheDepth blocks per size class of 16 bytes, up to
// SmallObjectMaxSize bytes. A block is an ordinary operator-new block, so an
// object may be freed on another thread than the one that made it; a thread's
// cache is released when the thread ends.
//
// Sanitizer builds pass every request straight to operator new and delete, so
// that a use after free stays visible.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QVX_SMALL_OBJECT_CACHE_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QVX_SMALL_OBJECT_CACHE_OFF 1
#endif
#endif

namespace qvx {

inline constexpr std::size_t SmallObjectMaxSize = 256;
inline constexpr std::size_t SmallObjectCacheDepth = 4096;

namespace small_object_cache_detail {

inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kClassCount = SmallObjectMaxSize / kGranule;

struct TFreeBlock {
  TFreeBlock* Next;
};

enum class TCacheState : std::uint8_t { Unused, Active, Released };

// Plain data, constant-initialised, so that reaching it costs no check and it
// stays usable while other objects of the thread are destroyed at its end.
struct TCache {
  TFreeBlock* Heads[kClassCount];
  std::uint32_t Counts[kClassCount];
  TCacheState State;
};
extern thread_local constinit TCache Cache;

// The size class of a size of 1 to SmallObjectMaxSize bytes.
constexpr std::size_t ClassOf(std::size_t ASize) { return (ASize - 1) / kGranule; }

void* AllocateSlow(std::size_t ASize);
void FreeSlow(void* ABlock, std::size_t ASize) noexcept;

}  // namespace small_object_cache_detail

// Blocks are operator-new blocks, aligned for any standard type.
inline void* SmallObjectAllocate(std::size_t ASize) {
#ifndef QVX_SMALL_OBJECT_CACHE_OFF
  using namespace small_object_cache_detail;
  if (ASize - 1 < SmallObjectMaxSize) {
    const std::size_t c = ClassOf(ASize);
    if (TFreeBlock* block = Cache.Heads[c]) {
      Cache.Heads[c] = block->Next;
      --Cache.Counts[c];
      return block;
    }
  }
#endif
  return small_object_cache_detail::AllocateSlow(ASize);
}

inline void SmallObjectFree(void* ABlock, std::size_t ASize) noexcept {
#ifndef QVX_SMALL_OBJECT_CACHE_OFF
  using namespace small_object_cache_detail;
  if (ABlock && ASize - 1 < SmallObjectMaxSize && Cache.State == TCacheState::Active) {
    const std::size_t c = ClassOf(ASize);
    if (Cache.Counts[c] < SmallObjectCacheDepth) {
      auto* block = static_cast<TFreeBlock*>(ABlock);
      block->Next = Cache.Heads[c];
      Cache.Heads[c] = block;
      ++Cache.Counts[c];
      return;
    }
  }
#endif
  small_object_cache_detail::FreeSlow(ABlock, ASize);
}

// A standard allocator over the cache, for the short arrays of such objects
// (a container's storage beyond SmallObjectMaxSize comes from operator new as usual).
template <class T>
struct TSmallObjectAllocator {
  using value_type = T;
  TSmallObjectAllocator() noexcept = default;
  template <class U>
  TSmallObjectAllocator(const TSmallObjectAllocator<U>&) noexcept {}
  T* allocate(std::size_t ACount) { return static_cast<T*>(SmallObjectAllocate(ACount * sizeof(T))); }
  void deallocate(T* ABlock, std::size_t ACount) noexcept { SmallObjectFree(ABlock, ACount * sizeof(T)); }
  template <class U>
  bool operator==(const TSmallObjectAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace qvx

// Gives a class (and its descendants) the cache as its operator new and delete.
// The class needs a virtual destructor when objects are freed through a base.
#define QVX_SMALL_OBJECT_ALLOCATION                                                          \
  static void* operator new(std::size_t ASize) { return ::qvx::SmallObjectAllocate(ASize); } \
  static void operator delete(void* ABlock, std::size_t ASize) noexcept { ::qvx::SmallObjectFree(ABlock, ASize); }
