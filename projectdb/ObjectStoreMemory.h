// Memory of the object store. A large project holds millions of results, each
// an object plus entries in several large tables and lists; the first touch of
// every fresh page costs a fault, and a table spread over hundreds of
// megabytes costs a TLB miss per look-up. So the store takes its memory in
// blocks of 2 MiB and more, mapped on their own, aligned, with transparent huge
// pages requested (but for a pool's first chunk), and returned to the system
// when no longer used:
// - blocks from 2 MiB (large tables) are such mappings themselves;
// - smaller blocks (list storage, small tables) come from pools of one size
//   class each (powers of two from 32 bytes to 1 MiB), carved from such chunks;
// - objects that come by the million (mesh-entity results) are carved from a
//   pool of their own size (TFixedSizePool).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

#include "platform/os/LargePages.h"

namespace qvx {

namespace object_store_memory {

// The size of a huge page: mappings are made in multiples of it.
inline constexpr std::size_t LargeBlockSize = LargePageSize;

// A block of at least `bytes`; raises std::bad_alloc when no memory is left.
void* AllocateBlock(std::size_t bytes);
// `bytes` as passed to AllocateBlock.
void FreeBlock(void* block, std::size_t bytes) noexcept;

}  // namespace object_store_memory

// A standard allocator over AllocateBlock, for the store's arrays.
template <class T>
struct TStoreAllocator {
  using value_type = T;
  TStoreAllocator() = default;
  template <class U>
  TStoreAllocator(const TStoreAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(object_store_memory::AllocateBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { object_store_memory::FreeBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TStoreAllocator<U>&) const noexcept {
    return true;
  }
};

// Slots of one size, carved from chunks (a power of two of at least 2 MiB,
// aligned to their size, so that a slot finds its chunk by its address). The
// first chunk a pool maps lies on small pages, the further ones on huge pages.
// A chunk whose slots are all free again goes back to the system; one empty
// chunk of 2 MiB is kept for reuse. Safe to use from several threads.
class TFixedSizePool {
public:
  explicit TFixedSizePool(std::size_t ASlotSize, std::size_t AChunkSize = object_store_memory::LargeBlockSize);
  TFixedSizePool(const TFixedSizePool&) = delete;
  TFixedSizePool& operator=(const TFixedSizePool&) = delete;
  ~TFixedSizePool();

  std::size_t SlotSize() const noexcept { return FSlotSize; }
  void* Allocate();
  void Free(void* ASlot) noexcept;
  // Bytes of the chunks held.
  std::size_t AllocatedBytes() const noexcept;

private:
  struct Chunk;
  // Room of the chunk header before the first slot (a cache line).
  static constexpr std::size_t ChunkHeaderSize = 64;
  void unlinkPartial(Chunk* AChunk) noexcept;
  void linkPartial(Chunk* AChunk) noexcept;
  void release(Chunk* AChunk) noexcept;

  std::size_t FSlotSize;
  std::size_t FChunkSize;
  std::size_t FSlotsPerChunk;
  Chunk* FPartial = nullptr;  // chunks with free slots
  Chunk* FSpare = nullptr;    // an empty chunk kept for reuse
  std::size_t FChunks = 0;
  mutable std::mutex FLock;
};

}  // namespace qvx
