// Memory of this process as /proc/self/status tells it, for the memory figures
// of the benchmarks.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace qvx::bench {

// The value of a "Vm...:" line of /proc/self/status in bytes (AKey with its
// colon, e.g. "VmRSS:"); 0 when there is none.
inline std::int64_t ProcessStatusBytes(const std::string& AKey) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(AKey, 0) == 0) return std::stoll(line.substr(AKey.size())) * 1024;
  return 0;
}

}  // namespace qvx::bench
