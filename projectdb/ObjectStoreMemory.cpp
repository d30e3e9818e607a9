#include "projectdb/ObjectStoreMemory.h"

#include <algorithm>
#include <bit>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Slots handed back are poisoned (but for the link to the next free one), so
// that the address sanitizer reports a use after free inside a pool too.
#define QVX_POOL_POISON(slot, size) ASAN_POISON_MEMORY_REGION(slot, size)
#define QVX_POOL_UNPOISON(slot, size) ASAN_UNPOISON_MEMORY_REGION(slot, size)
#else
#define QVX_POOL_POISON(slot, size) ((void)(slot), (void)(size))
#define QVX_POOL_UNPOISON(slot, size) ((void)(slot), (void)(size))
#endif

namespace qvx {

namespace object_store_memory {

namespace object_store_memory_detail {

constexpr std::size_t SmallestClass = 32;
constexpr std::size_t LargestClass = std::size_t{1} << 20;
constexpr int ClassCount = std::countr_zero(LargestClass) - std::countr_zero(SmallestClass) + 1;

// The pool of a block's size class, or null for a block too large for one.
// Never destroyed: blocks may be freed by static owners at exit.
TFixedSizePool* ClassPool(std::size_t bytes) {
  static TFixedSizePool* const* const pools = [] {
    static TFixedSizePool* made[ClassCount];
    for (int c = 0; c < ClassCount; ++c) {
      const std::size_t size = SmallestClass << c;
      // At least sixteen slots per chunk, so that little is left over.
      made[c] = new TFixedSizePool(size, std::max(LargeBlockSize, size * 16));
    }
    return made;
  }();
  if (bytes > LargestClass) return nullptr;
  const std::size_t size = std::bit_ceil(std::max(bytes, SmallestClass));
  return pools[std::countr_zero(size) - std::countr_zero(SmallestClass)];
}

}  // namespace object_store_memory_detail

using object_store_memory_detail::ClassPool;

void* AllocateBlock(std::size_t bytes) {
  if (TFixedSizePool* pool = ClassPool(bytes)) return pool->Allocate();
  return MapAlignedBlock(bytes, LargeBlockSize);
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (TFixedSizePool* pool = ClassPool(bytes)) pool->Free(block);
  else UnmapBlock(block, bytes);
}

}  // namespace object_store_memory

// A chunk: this header, then its slots. Slots never handed out yet lie past
// Bump; slots handed back are chained through their first bytes.
struct TFixedSizePool::Chunk {
  Chunk* Prev = nullptr;
  Chunk* Next = nullptr;
  void* FreeList = nullptr;
  std::size_t Bump = 0;
  std::size_t Live = 0;
  bool InPartial = false;
};

TFixedSizePool::TFixedSizePool(std::size_t ASlotSize, std::size_t AChunkSize)
    : FSlotSize((std::max(ASlotSize, sizeof(void*)) + 7) & ~std::size_t{7}),
      FChunkSize(std::bit_ceil(std::max(AChunkSize, object_store_memory::LargeBlockSize))),
      FSlotsPerChunk((FChunkSize - ChunkHeaderSize) / FSlotSize) {
  static_assert(sizeof(Chunk) <= ChunkHeaderSize);
}

TFixedSizePool::~TFixedSizePool() {
  // Slots still in use belong to objects that outlive the pool: their chunks
  // stay mapped. Only chunks without live slots are returned.
  if (FSpare) release(FSpare);
  for (Chunk* chunk = FPartial; chunk;) {
    Chunk* next = chunk->Next;
    if (chunk->Live == 0) release(chunk);
    chunk = next;
  }
}

void TFixedSizePool::release(Chunk* AChunk) noexcept {
  // The sanitizer's marks outlive the mapping: a later one at this address starts clean.
  QVX_POOL_UNPOISON(AChunk, FChunkSize);
  UnmapBlock(AChunk, FChunkSize);
  --FChunks;
}

void TFixedSizePool::unlinkPartial(Chunk* AChunk) noexcept {
  if (AChunk->Prev) AChunk->Prev->Next = AChunk->Next;
  if (AChunk->Next) AChunk->Next->Prev = AChunk->Prev;
  if (FPartial == AChunk) FPartial = AChunk->Next;
  AChunk->Prev = AChunk->Next = nullptr;
  AChunk->InPartial = false;
}

void TFixedSizePool::linkPartial(Chunk* AChunk) noexcept {
  AChunk->Prev = nullptr;
  AChunk->Next = FPartial;
  if (FPartial) FPartial->Prev = AChunk;
  FPartial = AChunk;
  AChunk->InPartial = true;
}

void* TFixedSizePool::Allocate() {
  std::lock_guard<std::mutex> guard(FLock);
  Chunk* chunk = FPartial;
  if (!chunk) {
    if (FSpare) {
      chunk = FSpare;
      FSpare = nullptr;
    } else {
      // A pool's first chunk on small pages: a size class that holds a few blocks (most of them, in a
      // project of few entities) then costs the pages it uses, not a huge page each; the pools that grow
      // (results by the million) have their further chunks on huge pages.
      chunk = new (MapAlignedBlock(FChunkSize, FChunkSize, FChunks > 0)) Chunk;
      ++FChunks;
    }
    linkPartial(chunk);
  }
  void* slot;
  if (chunk->FreeList) {
    slot = chunk->FreeList;
    chunk->FreeList = *static_cast<void**>(slot);
    QVX_POOL_UNPOISON(static_cast<char*>(slot) + sizeof(void*), FSlotSize - sizeof(void*));
  } else {
    slot = reinterpret_cast<char*>(chunk) + ChunkHeaderSize + chunk->Bump * FSlotSize;
    ++chunk->Bump;
  }
  ++chunk->Live;
  if (!chunk->FreeList && chunk->Bump == FSlotsPerChunk) unlinkPartial(chunk);
  return slot;
}

void TFixedSizePool::Free(void* ASlot) noexcept {
  if (!ASlot) return;
  std::lock_guard<std::mutex> guard(FLock);
  auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(ASlot) & ~(std::uintptr_t{FChunkSize} - 1));
  *static_cast<void**>(ASlot) = chunk->FreeList;
  chunk->FreeList = ASlot;
  QVX_POOL_POISON(static_cast<char*>(ASlot) + sizeof(void*), FSlotSize - sizeof(void*));
  --chunk->Live;
  if (!chunk->InPartial) linkPartial(chunk);
  if (chunk->Live > 0) return;
  unlinkPartial(chunk);
  if (FSpare || FChunkSize > object_store_memory::LargeBlockSize) {
    release(chunk);
  } else {
    chunk->FreeList = nullptr;
    chunk->Bump = 0;
    QVX_POOL_UNPOISON(reinterpret_cast<char*>(chunk) + ChunkHeaderSize, FChunkSize - ChunkHeaderSize);
    FSpare = chunk;
  }
}

std::size_t TFixedSizePool::AllocatedBytes() const noexcept {
  std::lock_guard<std::mutex> guard(FLock);
  return FChunks * FChunkSize;
}

}  // namespace qvx
