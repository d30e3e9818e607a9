#include "platform/os/LargePages.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>
#include <new>

namespace qvx {

void AdviseLargePages(void* ABlock, std::size_t ASize) noexcept {
#ifdef MADV_HUGEPAGE
  if (!ABlock || ASize < LargePageBlockThreshold) return;
  constexpr std::uintptr_t HugePage = LargePageSize;
  const auto start = reinterpret_cast<std::uintptr_t>(ABlock);
  const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
  const std::uintptr_t last = (start + ASize) & ~(HugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)ABlock;
  (void)ASize;
#endif
}

namespace large_pages_detail {

std::size_t RoundedToLargePages(std::size_t ASize) { return (ASize + LargePageSize - 1) & ~(LargePageSize - 1); }

}  // namespace large_pages_detail

void* MapAlignedBlock(std::size_t ASize, std::size_t AAlignment) {
  if (ASize > std::numeric_limits<std::size_t>::max() - LargePageSize - AAlignment) throw std::bad_alloc();
  ASize = large_pages_detail::RoundedToLargePages(ASize);
  // Map AAlignment more than needed and trim both ends.
  const std::size_t mapped = ASize + AAlignment;
  void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + AAlignment - 1) & ~(std::uintptr_t{AAlignment} - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + ASize) ::munmap(reinterpret_cast<void*>(aligned + ASize), end - (aligned + ASize));
#ifdef MADV_HUGEPAGE
  // Only a hint: without huge pages the block works all the same.
  ::madvise(reinterpret_cast<void*>(aligned), ASize, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

void UnmapBlock(void* ABlock, std::size_t ASize) noexcept {
  if (ABlock) ::munmap(ABlock, large_pages_detail::RoundedToLargePages(ASize));
}

}  // namespace qvx
