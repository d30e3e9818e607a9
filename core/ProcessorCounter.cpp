/*
 * Reads the machine's processor counts, corrects them to a usable pair, lets hidden settings
 * override them and publishes the result in two atomics. InitializeProcessorCounter runs these
 * steps in that order, so the overrides win over the measured values.
 */
#include "core/ProcessorCounter.h"

#include <bit>

#include "core/HiddenSettings.h"
#include "runtime/Format.h"
#include "platform/os/ProcessorInfo.h"

namespace qvx {

// Both counts start at 1, so code that reads them before initialisation sees a single processor.
std::atomic<std::int32_t> LogicalProcessorCount{1};
std::atomic<std::int32_t> PhysicalProcessorCount{1};

TProcessorInformation GetProcessorInformation() {
  const TSystemProcessorInfo system = ReadSystemProcessorInfo();
  TProcessorInformation info;
  info.LogicalProcessorCount = system.LogicalProcessorCount;
  info.NumaNodeCount = system.NumaNodeCount;
  info.ProcessorCoreCount = system.ProcessorCoreCount;
  info.ProcessorL1CacheCount = system.ProcessorL1CacheCount;
  info.ProcessorL2CacheCount = system.ProcessorL2CacheCount;
  info.ProcessorL3CacheCount = system.ProcessorL3CacheCount;
  info.ProcessorPackageCount = system.ProcessorPackageCount;
  return info;
}

int CountSetBits(std::uint64_t AMask) { return std::popcount(AMask); }

void InitializeProcessorCounter() {
  const TProcessorInformation info = GetProcessorInformation();
  std::int32_t logical = info.LogicalProcessorCount < 1 ? 1 : info.LogicalProcessorCount;
  // An unknown core count falls back to the logical one: 8 logical and 0 cores give 8 and 8.
  std::int32_t physical = info.ProcessorCoreCount < 1 ? logical : info.ProcessorCoreCount;
  if (physical > logical) physical = logical;
  for (int n = 1; n <= 64; ++n) {
    if (GetHiddenSetting(Format("PRETEND_%d_CPUS", {n}))) {
      logical = n;
      physical = n;
      break;
    }
  }
  // Applied after the loop so that it doubles a pretended count: PRETEND_4_CPUS with this setting
  // gives 8 logical and 4 physical.
  if (GetHiddenSetting("PRETEND_HYPERTHREADING")) logical = 2 * physical;
  LogicalProcessorCount = logical;
  PhysicalProcessorCount = physical;
}

}  // namespace qvx
