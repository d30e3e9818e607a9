#include "results/StripedSharedMutex.h"

#include <thread>

namespace qvx {

std::size_t TStripedSharedMutex::ThreadSlot() {
  static std::atomic<std::size_t> next{0};
  thread_local const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed) % SlotCount;
  return slot;
}

void TStripedSharedMutex::waitForWriter() const {
  // The writer holds FWriters while it writes: wait there instead of spinning
  // through a long write (a read from the database).
  const std::lock_guard writers(FWriters);
}

void TStripedSharedMutex::waitForReaders() const {
  for (const TSlot& slot : FSlots)
    while (slot.Readers.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
}

}  // namespace qvx
