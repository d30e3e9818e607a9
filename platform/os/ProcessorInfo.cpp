/*
 * Counts the processors, cores, packages, caches and memory nodes available to the program, and
 * sets the calling thread's priority. ReadSystemProcessorInfo takes the list of usable processors
 * from the affinity mask, then reads each one's folder under sysRoot. Processors that share a core
 * or cache describe it in the same terms, so sets reduce these repeated descriptions to one entry
 * per real unit.
 */
#include "platform/os/ProcessorInfo.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

namespace qvx {

namespace processor_info_detail {

// Reads the first line only and drops blanks at its end. An empty file still counts as read, with
// an empty text.
bool readText(const std::string& path, std::string& text) {
  std::ifstream in(path);
  if (!in) return false;
  std::getline(in, text);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return true;
}

// Accepts digits with an optional leading minus and nothing else. On failure value is left
// untouched.
bool readInt(const std::string& path, long& value) {
  std::string text;
  if (!readText(path, text) || text.empty()) return false;
  long v = 0;
  bool negative = false;
  std::size_t i = 0;
  if (text[0] == '-') {
    negative = true;
    i = 1;
  }
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

// The CPUs of a list such as "0-3,8,10-11".
std::vector<int> parseCpuList(const std::string& text) {
  std::vector<int> cpus;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(',', pos);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(pos, end - pos);
    const std::size_t dash = part.find('-');
    try {
      if (dash == std::string::npos) {
        if (!part.empty()) cpus.push_back(std::stoi(part));
      } else {
        const int a = std::stoi(part.substr(0, dash)), b = std::stoi(part.substr(dash + 1));
        for (int c = a; c <= b && c - a < 65536; ++c) cpus.push_back(c);
      }
    } catch (...) {
      // a malformed part is skipped
    }
    pos = end + 1;
  }
  return cpus;
}

}  // namespace processor_info_detail

TSystemProcessorInfo ReadSystemProcessorInfo(const std::string& sysRoot) {
  using namespace processor_info_detail;
  namespace fs = std::filesystem;
  TSystemProcessorInfo info;

  // The processors the process may use.
  std::vector<int> cpus;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &set)) cpus.push_back(c);
  }
  // Without a usable mask the processors are numbered from 0. hardware_concurrency may return 0
  // when the count is unknown, hence the minimum of 1.
  if (cpus.empty()) {
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned c = 0; c < n; ++c) cpus.push_back(static_cast<int>(c));
  }
  info.LogicalProcessorCount = static_cast<std::int32_t>(cpus.size());

  // Core numbers can repeat between packages, so only the pair identifies a core: (0, 0) and (1,
  // 0) are two cores.
  std::set<std::pair<long, long>> cores;  // (package, core)
  std::set<long> packages;
  // Two threads of one core both report level 1, "Data", "0,4", which makes one entry. The
  // instruction cache differs in type and the next core's cache in its list, so each of those
  // counts separately.
  std::set<std::tuple<long, std::string, std::string>> caches;  // (level, type, shared CPUs)
  const std::string cpuRoot = sysRoot + "/cpu/cpu";
  for (int cpu : cpus) {
    const std::string base = cpuRoot + std::to_string(cpu);
    long package = -1, core = -1;
    const bool hasTopology =
        readInt(base + "/topology/physical_package_id", package) && readInt(base + "/topology/core_id", core);
    // Both numbers are replaced even if only one was unreadable, so a package number that was read
    // is not mixed with a made-up core.
    if (!hasTopology) {
      package = cpu;
      core = cpu;
    }
    cores.insert({package, core});
    packages.insert(package);
    for (int index = 0; index < 16; ++index) {
      const std::string cache = base + "/cache/index" + std::to_string(index);
      long level = 0;
      // The first index without a readable level ends the search for this processor.
      if (!readInt(cache + "/level", level)) break;
      std::string type, shared;
      readText(cache + "/type", type);
      // Without a sharing list the cache counts as this processor's own.
      if (!readText(cache + "/shared_cpu_list", shared)) shared = std::to_string(cpu);
      caches.insert({level, type, shared});
    }
  }
  info.ProcessorCoreCount = static_cast<std::int32_t>(cores.size());
  info.ProcessorPackageCount = static_cast<std::int32_t>(packages.size());
  for (const auto& c : caches) {
    switch (std::get<0>(c)) {
      case 1: ++info.ProcessorL1CacheCount; break;
      case 2: ++info.ProcessorL2CacheCount; break;
      case 3: ++info.ProcessorL3CacheCount; break;
      default: break;
    }
  }

  std::error_code ec;
  int nodes = 0;
  // A missing node folder sets ec, so the loop is not entered and the count falls back to 1 below.
  for (fs::directory_iterator it(sysRoot + "/node", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // "node0" and "node12" count; "node" alone and other entries such as "online" do not.
    if (name.size() > 4 && name.compare(0, 4, "node") == 0 &&
        name.find_first_not_of("0123456789", 4) == std::string::npos)
      ++nodes;
  }
  info.NumaNodeCount = nodes > 0 ? nodes : 1;
  return info;
}

std::uint32_t CurrentThreadId() { return static_cast<std::uint32_t>(::syscall(SYS_gettid)); }

bool SetCurrentThreadPriority(int priority) noexcept {
  // SCHED_IDLE is a scheduling policy rather than a nice value, and it requires a sched_priority
  // of 0.
  if (priority <= -15) {
    sched_param param{};
    param.sched_priority = 0;
    return ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &param) == 0;
  }
  int nice = 0;
  switch (priority) {
    case -2: nice = 10; break;
    case -1: nice = 5; break;
    case 0: nice = 0; break;
    case 1: nice = -5; break;
    // Values between the named steps join the nearest end: -14 to -3 get 10 like -2, and 2 or more
    // get -10.
    default: nice = priority > 1 ? -10 : 10; break;
  }
  // On Linux the nice value of a thread id applies to that thread alone.
  const id_t tid = static_cast<id_t>(::syscall(SYS_gettid));
  // A thread already at nice 0 needs no change, so normal priority succeeds here without a
  // privilege.
  if (nice == 0 && ::getpriority(PRIO_PROCESS, tid) == 0) return true;
  return ::setpriority(PRIO_PROCESS, tid, nice) == 0;
}

}  // namespace qvx
