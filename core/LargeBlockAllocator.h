// An allocator for the big arrays of a loaded mesh (node coordinates, element
// lists, indexes): memory comes from the global operator new as with
// std::allocator, and blocks of several MiB are advised to huge pages, so that
// filling them does not pay a page fault per 4 KiB.
#pragma once

#include <cstddef>
#include <memory>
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

}  // namespace qvx
