/*
 * Carves objects from the current chunk by advancing FNext and lowering FLeft together, and starts
 * a new chunk when the rest is too small.
 */
#include "model/datamodel/MeshArena.h"

#include <algorithm>
#include <cstdint>

#include "platform/os/LargePages.h"

namespace qvx {

void TMeshArena::newChunk(std::size_t ASize) {
  // Plain new[] leaves the bytes uninitialised, so the pages are not written before the advice
  // below.
  FChunks.push_back(std::unique_ptr<std::byte[]>(new std::byte[ASize]));
  AdviseLargePages(FChunks.back().get(), ASize);
  FReserved += ASize;
  FNext = FChunks.back().get();
  FLeft = ASize;
}

void* TMeshArena::Allocate(std::size_t ASize, std::size_t AAlign) {
  auto padding = [&] {
    // The mask needs a power of two: an address ending in 13 with alignment 8 gives 5, hence 3
    // bytes of padding.
    const auto misalignment = reinterpret_cast<std::uintptr_t>(FNext) & (AAlign - 1);
    return misalignment ? AAlign - misalignment : 0;
  };
  // The rest of the old chunk is abandoned. With 64 MiB reserved the next chunk is 8 MiB, or ASize
  // if larger.
  if (!FNext || padding() + ASize > FLeft)
    newChunk(std::max(ASize, std::clamp(FReserved / 8, MinChunkSize, MaxChunkSize)));
  // Computed again because FNext may now point into a new chunk.
  const std::size_t skip = padding();
  std::byte* result = FNext + skip;
  FNext = result + ASize;
  FLeft -= skip + ASize;
  return result;
}

void TMeshArena::Reserve(std::size_t ABytes) {
  if (FNext && FLeft >= ABytes) return;
  newChunk(ABytes);
}

void TMeshArena::Release() {
  FChunks.clear();
  FChunks.shrink_to_fit();
  FNext = nullptr;
  FLeft = 0;
  FReserved = 0;
}

}  // namespace qvx
