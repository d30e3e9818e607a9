// Memory for the many small objects of a loaded mesh that live and die
// together (soil elements, and later the other mesh entities). Objects are
// carved one after the other from chunks; nothing is handed back before the
// arena is released. Making an object costs a pointer bump, and releasing a
// million costs freeing a few chunks.
//
// Chunks grow with the arena (an eighth of what it holds, from 256 KiB to
// 16 MiB), so that little is left unused; a caller that knows how much is
// coming reserves it in one chunk. Large chunks are backed by huge pages.
//
// The arena runs no destructors: whoever makes an object destroys it (its
// owning list does) before the arena is released or destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace qvx {

class TMeshArena {
public:
  static constexpr std::size_t MinChunkSize = std::size_t{256} << 10;
  static constexpr std::size_t MaxChunkSize = std::size_t{16} << 20;

  TMeshArena() = default;
  TMeshArena(const TMeshArena&) = delete;
  TMeshArena& operator=(const TMeshArena&) = delete;

  // ASize bytes aligned to AAlign (a power of two up to alignof(std::max_align_t)).
  void* Allocate(std::size_t ASize, std::size_t AAlign);

  template <class T, class... A>
  T* Make(A&&... AArgs) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<A>(AArgs)...);
  }

  // Makes sure the next ABytes come from one chunk (a new one of that size when
  // the current one has less room left).
  void Reserve(std::size_t ABytes);

  // Frees every chunk; the objects in them must be destroyed already.
  void Release();

  // Bytes taken from the heap.
  std::size_t ReservedBytes() const { return FReserved; }

private:
  void newChunk(std::size_t ASize);

  std::vector<std::unique_ptr<std::byte[]>> FChunks;
  std::byte* FNext = nullptr;
  std::size_t FLeft = 0;
  std::size_t FReserved = 0;
};

}  // namespace qvx
