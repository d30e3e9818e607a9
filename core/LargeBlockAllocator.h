// An allocator for the big arrays of a loaded mesh (node coordinates, element
// lists, indexes): memory comes from the global operator new as with
// std::allocator, and blocks of several MiB are advised to huge pages, so that
// filling them does not pay a page fault per 4 KiB.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/os/LargePages.h"

namespace qvx {

template <class T>
struct TLargeBlockAllocator {
  using value_type = T;

  TLargeBlockAllocator() noexcept = default;
  template <class U>
  TLargeBlockAllocator(const TLargeBlockAllocator<U>&) noexcept {}  // NOLINT: rebinding

  T* allocate(std::size_t ACount) {
    T* block = std::allocator<T>().allocate(ACount);
    AdviseLargePages(block, ACount * sizeof(T));
    return block;
  }
  void deallocate(T* ABlock, std::size_t ACount) noexcept { std::allocator<T>().deallocate(ABlock, ACount); }

  template <class U>
  friend bool operator==(const TLargeBlockAllocator&, const TLargeBlockAllocator<U>&) noexcept {
    return true;
  }
};

template <class T>
using TLargeVector = std::vector<T, TLargeBlockAllocator<T>>;

// The same allocator for arrays of plain records that their owner fills in
// parallel: growing the vector (resize) leaves the new elements as the memory
// holds them, so that the owner's threads, not one thread zeroing, touch the
// fresh pages first. Every element must be written before it is read.
template <class T>
struct TUnfilledLargeBlockAllocator : TLargeBlockAllocator<T> {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "only plain records may be left unfilled");

  template <class U>
  struct rebind {
    using other = TUnfilledLargeBlockAllocator<U>;
  };

  TUnfilledLargeBlockAllocator() noexcept = default;
  template <class U>
  TUnfilledLargeBlockAllocator(const TUnfilledLargeBlockAllocator<U>&) noexcept {}  // NOLINT: rebinding

  // Growing without a value: nothing written (the record's storage is its object).
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... TArgs>
  void construct(U* APlace, TArgs&&... AArgs) {
    ::new (static_cast<void*>(APlace)) U(std::forward<TArgs>(AArgs)...);
  }
};

template <class T>
using TUnfilledLargeVector = std::vector<T, TUnfilledLargeBlockAllocator<T>>;

}  // namespace qvx
