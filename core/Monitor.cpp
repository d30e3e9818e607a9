/*
 * Hashes an object's address to one of kStripes shared mutexes, made on the first call.
 */
#include "core/Monitor.h"

#include <array>

namespace qvx {

namespace monitor_detail {
// Aligned to 64 bytes so that neighbouring mutexes do not share a cache line.
struct alignas(64) Stripe {
  std::recursive_mutex mutex;
};
}  // namespace monitor_detail

std::recursive_mutex& TMonitor::Of(const void* object) noexcept {
  static std::array<monitor_detail::Stripe, kStripes> stripes;
  auto h = reinterpret_cast<std::uintptr_t>(object);
  h ^= h >> 17;
  h *= 0x9E3779B97F4A7C15ull;
  return stripes[(h >> 32) % kStripes].mutex;
}

}  // namespace qvx
