// The processors the program may run on, as the operating system describes
// them (Linux: the affinity mask and the topology under /sys).
#pragma once

#include <cstdint>
#include <string>

namespace qvx {

// Counts of the processors of this machine that the process may use.
struct TSystemProcessorInfo {
  std::int32_t LogicalProcessorCount = 0;  // hardware threads in the affinity mask
  std::int32_t ProcessorCoreCount = 0;     // distinct cores among them
  std::int32_t NumaNodeCount = 0;
  std::int32_t ProcessorL1CacheCount = 0;  // cache instances (data and instruction count apart)
  std::int32_t ProcessorL2CacheCount = 0;
  std::int32_t ProcessorL3CacheCount = 0;
  std::int32_t ProcessorPackageCount = 0;
};

// Reads the counts from `sysRoot` (the /sys/devices/system folder, or a copy of
// it in tests). Processors that the affinity mask excludes are not counted; a
// topology that cannot be read counts each logical processor as its own core and
// package. Never raises; LogicalProcessorCount is at least 1.
TSystemProcessorInfo ReadSystemProcessorInfo(const std::string& sysRoot = "/sys/devices/system");

// The kernel's thread id of the calling thread.
std::uint32_t CurrentThreadId();

// Sets the calling thread's scheduling priority from a priority on the scale
// -15 (idle), -2 (lowest), -1 (below normal), 0 (normal), 1 (above normal),
// 2 (highest): idle uses SCHED_IDLE, lower ones a higher nice value, higher ones
// a lower nice value. Raising the priority needs a privilege the program does
// not usually have; it is then left as it is. Returns whether the priority was
// applied.
bool SetCurrentThreadPriority(int priority) noexcept;

}  // namespace qvx
