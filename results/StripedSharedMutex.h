// A reader-writer lock for data read by many threads at once and changed
// rarely. std::shared_mutex counts its readers in one word, so threads that
// only read still pass that cache line between them at every lock and unlock;
// here each thread counts itself in one of several padded slots, and only a
// writer looks at all of them.
//
// A reader adds itself to its slot and then checks the writer flag; a writer
// raises the flag and then waits until every slot is empty. Both steps are
// sequentially consistent, so at least one side sees the other: a reader that
// finds the flag raised steps back out and waits on the writers' mutex until the
// writer is done.
// Writers are thus preferred, and one writer at a time holds the lock (the
// writers take a plain mutex among themselves).
//
// It meets the SharedMutex requirements (std::shared_lock, std::unique_lock).
// Like std::shared_mutex it is not re-entrant: a thread holding it in either
// mode must not lock it again.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace qvx {

class TStripedSharedMutex {
public:
  TStripedSharedMutex() = default;
  TStripedSharedMutex(const TStripedSharedMutex&) = delete;
  TStripedSharedMutex& operator=(const TStripedSharedMutex&) = delete;

  void lock_shared() {
    std::atomic<std::int32_t>& readers = FSlots[ThreadSlot()].Readers;
    for (;;) {
      readers.fetch_add(1, std::memory_order_seq_cst);
      if (!FWriter.load(std::memory_order_seq_cst)) return;
      readers.fetch_sub(1, std::memory_order_release);
      waitForWriter();
    }
  }
  bool try_lock_shared() {
    std::atomic<std::int32_t>& readers = FSlots[ThreadSlot()].Readers;
    readers.fetch_add(1, std::memory_order_seq_cst);
    if (!FWriter.load(std::memory_order_seq_cst)) return true;
    readers.fetch_sub(1, std::memory_order_release);
    return false;
  }
  void unlock_shared() { FSlots[ThreadSlot()].Readers.fetch_sub(1, std::memory_order_release); }

  void lock() {
    FWriters.lock();
    FWriter.store(true, std::memory_order_seq_cst);
    waitForReaders();
  }
  bool try_lock() {
    if (!FWriters.try_lock()) return false;
    FWriter.store(true, std::memory_order_seq_cst);
    for (const TSlot& slot : FSlots)
      if (slot.Readers.load(std::memory_order_seq_cst) != 0) {
        FWriter.store(false, std::memory_order_release);
        FWriters.unlock();
        return false;
      }
    return true;
  }
  void unlock() {
    FWriter.store(false, std::memory_order_release);
    FWriters.unlock();
  }

  static constexpr std::size_t SlotCount = 64;
  // The slot of the calling thread: threads are given slots in turn as they
  // first ask, so up to SlotCount threads count apart.
  static std::size_t ThreadSlot();

private:
  struct alignas(64) TSlot {
    std::atomic<std::int32_t> Readers{0};
  };

  void waitForWriter() const;
  void waitForReaders() const;

  std::array<TSlot, SlotCount> FSlots{};
  alignas(64) std::atomic<bool> FWriter{false};
  mutable std::mutex FWriters;
};

}  // namespace qvx
