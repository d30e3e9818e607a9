#include "projectdb/ObjectStoreMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace qvx {

namespace object_store_memory {

std::size_t RoundUpToLargeBlocks(std::size_t bytes) { return (bytes + LargeBlockSize - 1) & ~(LargeBlockSize - 1); }

// The pool of the size class of a small block (powers of two from 32 to 4096
// bytes), or null for a larger one. Never destroyed: blocks may be freed by
// static owners at exit.
TFixedSizePool* SmallBlockPool(std::size_t bytes) {
  constexpr std::size_t smallest = 32;
  constexpr std::size_t largest = 4096;
  static TFixedSizePool* const pools[] = {new TFixedSizePool(32),   new TFixedSizePool(64),
                                          new TFixedSizePool(128),  new TFixedSizePool(256),
                                          new TFixedSizePool(512),  new TFixedSizePool(1024),
                                          new TFixedSizePool(2048), new TFixedSizePool(4096)};
  if (bytes > largest) return nullptr;
  const std::size_t size = std::bit_ceil(std::max(bytes, smallest));
  return pools[std::countr_zero(size) - std::countr_zero(smallest)];
}

void* AllocateBlock(std::size_t bytes) {
  if (TFixedSizePool* pool = SmallBlockPool(bytes)) return pool->Allocate();
  if (bytes < LargeBlockSize) return ::operator new(bytes);
  const std::size_t size = RoundUpToLargeBlocks(bytes);
  // Map one huge page more than needed and trim both ends, so that the block
  // starts on a huge-page boundary.
  const std::size_t mapped = size + LargeBlockSize;
  void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + LargeBlockSize - 1) & ~(std::uintptr_t{LargeBlockSize} - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  // Only a hint: without huge pages the block works all the same.
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (TFixedSizePool* pool = SmallBlockPool(bytes))
    pool->Free(block);
  else if (bytes < LargeBlockSize)
    ::operator delete(block);
  else
    ::munmap(block, RoundUpToLargeBlocks(bytes));
}

}  // namespace object_store_memory

using object_store_memory::LargeBlockSize;

// A chunk: this header, then its slots. Slots never handed out yet lie past
// FBump; slots handed back are chained through their first bytes.
struct TFixedSizePool::Chunk {
  Chunk* Prev = nullptr;
  Chunk* Next = nullptr;
  void* FreeList = nullptr;
  std::size_t Bump = 0;
  std::size_t Live = 0;
  bool InPartial = false;
};

TFixedSizePool::TFixedSizePool(std::size_t ASlotSize)
    : FSlotSize((ASlotSize < sizeof(void*) ? sizeof(void*) : ASlotSize + 7) & ~std::size_t{7}),
      FSlotsPerChunk((LargeBlockSize - ChunkHeaderSize) / FSlotSize) {
  static_assert(sizeof(Chunk) <= ChunkHeaderSize);
}

TFixedSizePool::~TFixedSizePool() {
  // Slots still in use belong to objects that outlive the pool: their chunks
  // stay mapped. Only chunks without live slots are returned.
  if (FSpare) object_store_memory::FreeBlock(FSpare, LargeBlockSize);
  for (Chunk* chunk = FPartial; chunk;) {
    Chunk* next = chunk->Next;
    if (chunk->Live == 0) object_store_memory::FreeBlock(chunk, LargeBlockSize);
    chunk = next;
  }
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
      chunk = new (object_store_memory::AllocateBlock(LargeBlockSize)) Chunk;
      ++FChunks;
    }
    linkPartial(chunk);
  }
  void* slot;
  if (chunk->FreeList) {
    slot = chunk->FreeList;
    chunk->FreeList = *static_cast<void**>(slot);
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
  auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(ASlot) & ~(std::uintptr_t{LargeBlockSize} - 1));
  *static_cast<void**>(ASlot) = chunk->FreeList;
  chunk->FreeList = ASlot;
  --chunk->Live;
  if (!chunk->InPartial) linkPartial(chunk);
  if (chunk->Live == 0) {
    unlinkPartial(chunk);
    chunk->FreeList = nullptr;
    chunk->Bump = 0;
    if (FSpare) {
      object_store_memory::FreeBlock(chunk, LargeBlockSize);
      --FChunks;
    } else {
      FSpare = chunk;
    }
  }
}

std::size_t TFixedSizePool::AllocatedBytes() const noexcept {
  std::lock_guard<std::mutex> guard(FLock);
  return FChunks * LargeBlockSize;
}

}  // namespace qvx
