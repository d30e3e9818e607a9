#include "platform/os/LargePages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <vector>

namespace qvx {

void AdviseLargePages(void* ABlock, std::size_t ASize) noexcept {
#ifdef MADV_HUGEPAGE
  if (!ABlock || ASize < LargePageBlockThreshold) return;
  constexpr std::uintptr_t HugePage = LargePageSize;
  const auto start = reinterpret_cast<std::uintptr_t>(ABlock);
  const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
  const std::uintptr_t last = (start + ASize) & ~(HugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)ABlock;
  (void)ASize;
#endif
}

namespace large_pages_detail {

std::size_t RoundedToLargePages(std::size_t ASize) { return (ASize + LargePageSize - 1) & ~(LargePageSize - 1); }

}  // namespace large_pages_detail

void* MapAlignedBlock(std::size_t ASize, std::size_t AAlignment, bool ALargePages) {
  if (ASize > std::numeric_limits<std::size_t>::max() - LargePageSize - AAlignment) throw std::bad_alloc();
  ASize = large_pages_detail::RoundedToLargePages(ASize);
  // Map AAlignment more than needed and trim both ends.
  const std::size_t mapped = ASize + AAlignment;
  void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + AAlignment - 1) & ~(std::uintptr_t{AAlignment} - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + ASize) ::munmap(reinterpret_cast<void*>(aligned + ASize), end - (aligned + ASize));
#ifdef MADV_HUGEPAGE
  // Only a hint: without huge pages the block works all the same.
  if (ALargePages) ::madvise(reinterpret_cast<void*>(aligned), ASize, MADV_HUGEPAGE);
#else
  (void)ALargePages;
#endif
  return reinterpret_cast<void*>(aligned);
}

void UnmapBlock(void* ABlock, std::size_t ASize) noexcept {
  if (ABlock) ::munmap(ABlock, large_pages_detail::RoundedToLargePages(ASize));
}

void MapLargeHeapBlocksAlways() noexcept {
  // A fixed threshold also stops the C library from adjusting it.
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(HeapMappedBlockThreshold));
  ::mallopt(M_ARENA_MAX, HeapArenas);
}

namespace large_pages_detail {

constexpr const char* TunablesVariable = "GLIBC_TUNABLES";
constexpr const char* HeapHugePagesTunable = "glibc.malloc.hugetlb";

// The program's arguments as the kernel holds them (NUL-separated).
std::vector<std::string> OwnArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('\0', start);
    arguments.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return arguments;
}

std::string OwnExecutable() {
  std::vector<char> path(4096);
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  return std::string(path.data(), static_cast<std::size_t>(length));
}

}  // namespace large_pages_detail

std::optional<std::string> HeapTunablesWithLargePages(const char* ACurrent) {
  using namespace large_pages_detail;
  const std::string setting = std::string(HeapHugePagesTunable) + "=1";
  if (!ACurrent || !*ACurrent) return setting;
  if (std::strstr(ACurrent, HeapHugePagesTunable)) return std::nullopt;
  return std::string(ACurrent) + ":" + setting;
}

void UseLargePagesForTheHeap() noexcept {
  using namespace large_pages_detail;
  try {
    const char* current = std::getenv(TunablesVariable);
    const std::optional<std::string> previous = current ? std::optional<std::string>(current) : std::nullopt;
    const std::optional<std::string> tunables = HeapTunablesWithLargePages(current);
    if (!tunables) return;
    const std::string executable = OwnExecutable();
    std::vector<std::string> arguments = OwnArguments();
    if (executable.empty() || arguments.empty()) return;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (::setenv(TunablesVariable, tunables->c_str(), 1) != 0) return;
    ::execv(executable.c_str(), argv.data());
    // Not restarted: go on as started, with the environment as it was.
    if (previous) {
      ::setenv(TunablesVariable, previous->c_str(), 1);
    } else {
      ::unsetenv(TunablesVariable);
    }
  } catch (...) {
    // Out of memory this early: go on as started.
  }
}

void RestartWithLargePageHeapAtLoad(int AArgc, char** AArgv, char** AEnvironment) noexcept {
  using namespace large_pages_detail;
  if (AArgc < 1 || !AArgv || !AEnvironment) return;
  const std::size_t nameLength = std::strlen(TunablesVariable);
  std::size_t count = 0;
  const char* current = nullptr;
  std::size_t currentAt = 0;
  for (; AEnvironment[count]; ++count)
    if (std::strncmp(AEnvironment[count], TunablesVariable, nameLength) == 0 &&
        AEnvironment[count][nameLength] == '=') {
      current = AEnvironment[count] + nameLength + 1;
      currentAt = count;
    }
  if (current && std::strstr(current, HeapHugePagesTunable)) return;
  static char executable[4096];
  const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof executable) return;
  executable[length] = '\0';
  // "GLIBC_TUNABLES=" followed by the tunables there were, a ':' and the heap's.
  const std::size_t settingLength =
      nameLength + 1 + (current ? std::strlen(current) + 1 : 0) + std::strlen(HeapHugePagesTunable) + 3;
  char* setting = static_cast<char*>(std::malloc(settingLength));
  char** environment = static_cast<char**>(std::malloc((count + 2) * sizeof(char*)));
  if (setting && environment) {
    std::snprintf(setting, settingLength, "%s=%s%s%s=1", TunablesVariable, current ? current : "", current ? ":" : "",
                  HeapHugePagesTunable);
    for (std::size_t i = 0; i < count; ++i) environment[i] = AEnvironment[i];
    environment[current ? currentAt : count] = setting;
    environment[current ? count : count + 1] = nullptr;
    ::execve(executable, AArgv, environment);
  }
  // Not restarted: main tries once more.
  std::free(setting);
  std::free(environment);
}

}  // namespace qvx
