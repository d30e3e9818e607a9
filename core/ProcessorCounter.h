// How many processors loops are split over: the processor counts of the machine,
// filled when the core is initialised and adjustable by the hidden toggles
// PRETEND_<n>_CPUS (both counts become n, the first n from 1 to 64 that is on)
// and PRETEND_HYPERTHREADING (the logical count becomes twice the physical one).
#pragma once

#include <atomic>
#include <cstdint>

namespace qvx {

struct TProcessorInformation {
  std::int32_t LogicalProcessorCount = 0;
  std::int32_t NumaNodeCount = 0;
  std::int32_t ProcessorCoreCount = 0;
  std::int32_t ProcessorL1CacheCount = 0;
  std::int32_t ProcessorL2CacheCount = 0;
  std::int32_t ProcessorL3CacheCount = 0;
  std::int32_t ProcessorPackageCount = 0;
};

// The default number of parallel loop blocks.
extern std::atomic<std::int32_t> LogicalProcessorCount;
// The number of processor cores (at most the logical count).
extern std::atomic<std::int32_t> PhysicalProcessorCount;

TProcessorInformation GetProcessorInformation();
// The number of set bits of a 64-bit mask.
int CountSetBits(std::uint64_t AMask);

// Fills both counts from GetProcessorInformation and the toggles.
void InitializeProcessorCounter();

}  // namespace qvx
