#include "platform/os/LargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace qvx {

void AdviseLargePages(void* ABlock, std::size_t ASize) noexcept {
#ifdef MADV_HUGEPAGE
  if (!ABlock || ASize < LargePageBlockThreshold) return;
  constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(ABlock);
  const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
  const std::uintptr_t last = (start + ASize) & ~(HugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)ABlock;
  (void)ASize;
#endif
}

}  // namespace qvx
