#include "runtime/SmallObjectCache.h"

namespace qvx {

namespace small_object_cache_detail {

thread_local constinit TCache Cache{};

namespace {

// Releases the thread's cached blocks when the thread ends. Made on the
// thread's first use of the cache (its destructor is registered then).
struct TRelease {
  bool Registered = false;
  ~TRelease() {
    Cache.State = TCacheState::Released;
    for (std::size_t i = 0; i < kClassCount; ++i) {
      while (TFreeBlock* block = Cache.Heads[i]) {
        Cache.Heads[i] = block->Next;
        ::operator delete(block);
      }
      Cache.Counts[i] = 0;
    }
  }
};
thread_local TRelease release;

}  // namespace

void* AllocateSlow(std::size_t ASize) {
#ifndef QVX_SMALL_OBJECT_CACHE_OFF
  // A whole class's size, so that the block can serve any size of its class later.
  if (ASize - 1 < SmallObjectMaxSize) return ::operator new((ClassOf(ASize) + 1) * kGranule);
#endif
  return ::operator new(ASize);
}

void FreeSlow(void* ABlock, std::size_t ASize) noexcept {
  if (!ABlock) return;
#ifndef QVX_SMALL_OBJECT_CACHE_OFF
  if (ASize - 1 < SmallObjectMaxSize && Cache.State == TCacheState::Unused) {
    release.Registered = true;  // the first use of `release` registers its destructor
    Cache.State = TCacheState::Active;
    SmallObjectFree(ABlock, ASize);
    return;
  }
#endif
  ::operator delete(ABlock);
}

}  // namespace small_object_cache_detail

}  // namespace qvx
