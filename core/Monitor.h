// Per-object monitors without a mutex in every object: a fixed table of
// re-entrant mutexes, the object's address choosing one. Two objects may share a
// mutex, which only costs contention; the mutexes are re-entrant, so a thread
// may hold the monitors of two objects that share one.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

namespace qvx {

class TMonitor {
public:
  static constexpr std::size_t kStripes = 64;

  // The monitor of `object`.
  static std::recursive_mutex& Of(const void* object) noexcept;
};

// Holds the monitors of two objects for its lifetime, taking them in an order
// that cannot deadlock against another thread taking the same pair.
class TMonitorPairLock {
public:
  TMonitorPairLock(const void* a, const void* b) : FFirst(&TMonitor::Of(a)), FSecond(&TMonitor::Of(b)) {
    if (FFirst == FSecond) {
      FFirst->lock();
      FSecond = nullptr;
    } else {
      std::lock(*FFirst, *FSecond);
    }
  }
  ~TMonitorPairLock() {
    if (FSecond) FSecond->unlock();
    FFirst->unlock();
  }
  TMonitorPairLock(const TMonitorPairLock&) = delete;
  TMonitorPairLock& operator=(const TMonitorPairLock&) = delete;

private:
  std::recursive_mutex* FFirst;
  std::recursive_mutex* FSecond;
};

}  // namespace qvx
