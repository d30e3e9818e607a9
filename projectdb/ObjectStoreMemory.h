// Memory of the object store. A large project holds millions of results, each
// an object plus entries in several large tables and lists; the first touch of
// every fresh page costs a fault, and a hash table spread over hundreds of
// megabytes costs a TLB miss per look-up. So:
// - blocks of 2 MiB and more (table slots, list storage, pool chunks) are
//   mapped on their own, aligned to 2 MiB, with transparent huge pages
//   requested, and returned to the system when freed;
// - small blocks (up to 4 KiB: the arrays of short lists, small tables) come
//   from pools of one size class each, carved from such large blocks;
// - objects that come by the million (mesh-entity results) are carved from
//   such blocks by a pool of fixed-size slots instead of one heap allocation
//   each (TFixedSizePool).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace qvx {

namespace object_store_memory {

// Blocks from this size on are mapped on their own.
inline constexpr std::size_t LargeBlockSize = std::size_t{2} << 20;

// Raises std::bad_alloc when no memory is left.
void* AllocateBlock(std::size_t bytes);
// `bytes` as passed to AllocateBlock.
void FreeBlock(void* block, std::size_t bytes) noexcept;
// `bytes` rounded up to whole large blocks.
std::size_t RoundUpToLargeBlocks(std::size_t bytes);

}  // namespace object_store_memory

// A standard allocator over AllocateBlock, for the store's large arrays.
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

// Slots of one size, carved from 2 MiB chunks; a chunk whose slots are all free
// again goes back to the system (one spare is kept). Safe to use from several
// threads.
class TFixedSizePool {
public:
  explicit TFixedSizePool(std::size_t ASlotSize);
  TFixedSizePool(const TFixedSizePool&) = delete;
  TFixedSizePool& operator=(const TFixedSizePool&) = delete;
  ~TFixedSizePool();

  std::size_t SlotSize() const noexcept { return FSlotSize; }
  void* Allocate();
  void Free(void* ASlot) noexcept;
  // Bytes of the chunks in use.
  std::size_t AllocatedBytes() const noexcept;

private:
  struct Chunk;
  // Room of the chunk header before the first slot (a cache line).
  static constexpr std::size_t ChunkHeaderSize = 64;
  void unlinkPartial(Chunk* AChunk) noexcept;
  void linkPartial(Chunk* AChunk) noexcept;

  std::size_t FSlotSize;
  std::size_t FSlotsPerChunk;
  Chunk* FPartial = nullptr;  // chunks with free slots
  Chunk* FSpare = nullptr;    // an empty chunk kept for reuse
  std::size_t FChunks = 0;
  mutable std::mutex FLock;
};

}  // namespace qvx
