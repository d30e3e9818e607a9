#include "runtime/Object.h"

#include <atomic>

namespace qvx {

namespace object_detail {

// Serials are handed out in blocks per thread, so that making an object costs no
// atomic operation most of the time.
constexpr std::uint64_t kSerialBlock = 4096;
std::atomic<std::uint64_t> nextSerialBlock{1};
std::atomic<TObjectDestroyedHook> destroyedHook{nullptr};

struct SerialRange {
  std::uint64_t Next = 0;
  std::uint64_t End = 0;
};
thread_local SerialRange serials;

std::uint64_t NewSerial() noexcept {
  SerialRange& r = serials;
  if (r.Next == r.End) {
    r.Next = nextSerialBlock.fetch_add(kSerialBlock, std::memory_order_relaxed);
    r.End = r.Next + kSerialBlock;
  }
  return r.Next++;
}

void ObjectDestroyed(TObject* AObject) noexcept {
  if (TObjectDestroyedHook hook = destroyedHook.load(std::memory_order_acquire)) hook(AObject);
}

}  // namespace object_detail

TObjectDestroyedHook SetObjectDestroyedHook(TObjectDestroyedHook AHook) noexcept {
  return object_detail::destroyedHook.exchange(AHook, std::memory_order_acq_rel);
}

}  // namespace qvx
