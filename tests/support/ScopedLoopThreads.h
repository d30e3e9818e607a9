// Sets how many parts the parallel loops are cut into (the logical processor
// count they split by) for the life of the guard, so that a test can compare a
// computation on one thread with the same on many.
#pragma once

#include <cstdint>

#include "core/ProcessorCounter.h"

namespace qvx::test {

class ScopedLoopThreads {
public:
  explicit ScopedLoopThreads(std::int32_t AThreads) : FSaved(LogicalProcessorCount.exchange(AThreads)) {}
  ~ScopedLoopThreads() { LogicalProcessorCount.store(FSaved); }
  ScopedLoopThreads(const ScopedLoopThreads&) = delete;
  ScopedLoopThreads& operator=(const ScopedLoopThreads&) = delete;

private:
  std::int32_t FSaved;
};

}  // namespace qvx::test
