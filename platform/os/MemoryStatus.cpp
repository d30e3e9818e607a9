#include "platform/os/MemoryStatus.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/os/ProcessInfo.h"

namespace qvx {

namespace memory_status {

// The user-mode address space of a 64-bit Linux process (47 bits on x86-64 with
// four-level page tables, and the usual size on other 64-bit systems).
constexpr std::int64_t kUserAddressSpace = std::int64_t{1} << 47;

std::int64_t addressSpaceSize() {
  std::int64_t size = sizeof(void*) >= 8 ? kUserAddressSpace : std::int64_t{3} << 30;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    size = std::min<std::int64_t>(size, static_cast<std::int64_t>(limit.rlim_cur));
  return size;
}

int overcommitMode() {
  const std::string text = ReadSystemFile("/proc/sys/vm/overcommit_memory");
  return text.empty() ? 0 : text[0] - '0';
}

}  // namespace memory_status

std::int64_t ProcKilobyteField(std::string_view text, std::string_view name) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':') {
      std::int64_t value = 0;
      bool digits = false;
      for (std::size_t i = name.size() + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c >= '0' && c <= '9') {
          value = value * 10 + (c - '0');
          digits = true;
        } else if (digits) {
          break;
        }
      }
      if (!digits) return -1;
      return line.find("kB") != std::string_view::npos ? value * 1024 : value;
    }
    pos = end + 1;
  }
  return -1;
}

TSystemMemoryStatus MemoryStatusFromProc(std::string_view meminfo, std::string_view selfStatus, int overcommitMode,
                                         std::int64_t addressSpace) {
  auto field = [&](std::string_view name) { return std::max<std::int64_t>(0, ProcKilobyteField(meminfo, name)); };
  TSystemMemoryStatus s;
  s.TotalPhysical = field("MemTotal");
  std::int64_t available = ProcKilobyteField(meminfo, "MemAvailable");
  if (available < 0) available = field("MemFree") + field("Buffers") + field("Cached");  // kernels before 3.14
  s.AvailablePhysical = std::min(available, s.TotalPhysical);
  if (s.TotalPhysical > 0) {
    const std::int64_t used = s.TotalPhysical - s.AvailablePhysical;
    s.MemoryLoad = static_cast<int>((used * 100 + s.TotalPhysical / 2) / s.TotalPhysical);
  }
  if (overcommitMode == 2) {
    // Strict accounting: the kernel refuses allocations beyond the commit limit.
    s.TotalPageFile = field("CommitLimit");
    s.AvailablePageFile = std::max<std::int64_t>(0, s.TotalPageFile - field("Committed_AS"));
  } else {
    s.TotalPageFile = s.TotalPhysical + field("SwapTotal");
    s.AvailablePageFile = s.AvailablePhysical + field("SwapFree");
  }
  s.TotalVirtual = addressSpace;
  const std::int64_t used = std::max<std::int64_t>(0, ProcKilobyteField(selfStatus, "VmSize"));
  s.AvailableVirtual = std::max<std::int64_t>(0, addressSpace - used);
  return s;
}

TSystemMemoryStatus QuerySystemMemoryStatus() {
  const std::string meminfo = ReadSystemFile("/proc/meminfo");
  const std::string status = ReadSystemFile("/proc/self/status");
  if (!meminfo.empty())
    return MemoryStatusFromProc(meminfo, status, memory_status::overcommitMode(), memory_status::addressSpaceSize());
  // Without /proc: what sysinfo knows.
  TSystemMemoryStatus s;
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return s;
  const std::int64_t unit = info.mem_unit ? info.mem_unit : 1;
  s.TotalPhysical = static_cast<std::int64_t>(info.totalram) * unit;
  s.AvailablePhysical = static_cast<std::int64_t>(info.freeram + info.bufferram) * unit;
  if (s.TotalPhysical > 0)
    s.MemoryLoad =
        static_cast<int>(((s.TotalPhysical - s.AvailablePhysical) * 100 + s.TotalPhysical / 2) / s.TotalPhysical);
  s.TotalPageFile = s.TotalPhysical + static_cast<std::int64_t>(info.totalswap) * unit;
  s.AvailablePageFile = s.AvailablePhysical + static_cast<std::int64_t>(info.freeswap) * unit;
  s.TotalVirtual = memory_status::addressSpaceSize();
  s.AvailableVirtual = s.TotalVirtual;
  return s;
}

std::int64_t QueryProcessPrivateBytes() {
  const std::string text = ReadSystemFile("/proc/self/smaps_rollup");
  if (text.empty()) return 0;
  const std::int64_t clean = ProcKilobyteField(text, "Private_Clean");
  const std::int64_t dirty = ProcKilobyteField(text, "Private_Dirty");
  if (clean < 0 && dirty < 0) return 0;
  return std::max<std::int64_t>(0, clean) + std::max<std::int64_t>(0, dirty);
}

}  // namespace qvx
