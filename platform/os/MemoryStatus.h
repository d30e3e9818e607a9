// The memory status of the machine and of the own process, read from /proc
// (sysinfo when /proc cannot be read).
#pragma once

#include <cstdint>
#include <string_view>

namespace qvx {

struct TSystemMemoryStatus {
  int MemoryLoad = 0;  // percentage of physical memory in use, 0 to 100
  std::int64_t TotalPhysical = 0;
  std::int64_t AvailablePhysical = 0;
  // Committable memory: with the kernel's strict commit accounting its commit
  // limit and what is left of it; otherwise physical memory plus swap, and what
  // of both is available.
  std::int64_t TotalPageFile = 0;
  std::int64_t AvailablePageFile = 0;
  // The process's user-mode address space (limited by RLIMIT_AS when set).
  std::int64_t TotalVirtual = 0;
  std::int64_t AvailableVirtual = 0;
};

// Queries the status afresh.
TSystemMemoryStatus QuerySystemMemoryStatus();

// The status described by the texts of /proc/meminfo and the process's
// /proc/self/status, the overcommit mode (0 heuristic, 1 always, 2 strict) and
// the address-space size; exposed for tests. Fields the texts lack stay 0.
TSystemMemoryStatus MemoryStatusFromProc(std::string_view meminfo, std::string_view selfStatus, int overcommitMode,
                                         std::int64_t addressSpace);

// Private bytes of the own process (private clean and dirty pages, from
// /proc/self/smaps_rollup); 0 when the system cannot tell.
std::int64_t QueryProcessPrivateBytes();

// The value in bytes of a "Name:   123 kB" line of a /proc text; -1 when absent.
std::int64_t ProcKilobyteField(std::string_view text, std::string_view name);

}  // namespace qvx
