// Starts as a program's main starts (asking for the huge-page heap), then prints
// the tunables it runs with and its arguments, "|"-separated. With the single
// argument --mapped-blocks it maps large heap blocks always and prints, for
// blocks of 4 and 24 MiB, whether a second block of the size is a mapping of
// its own after the first was freed ("mapped") or comes from the heap's arena.
// With --at-init it prints how many times its initializers ran and the tunables they saw.
// With --arenas it maps large heap blocks always, lets eight threads allocate
// at once and prints the number of arenas the heap then has.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/LargePages.h"

QVX_RESTART_WITH_LARGE_PAGE_HEAP_AT_LOAD;

namespace {

// How many times the program's own initializers ran (counted in the environment, which a restart keeps)
// and the tunables they saw the last time.
const std::string InitializersRun = [] {
  const char* before = std::getenv("QVX_HEAP_PROBE_INITIALIZERS");
  const std::string count = std::to_string((before ? std::atoi(before) : 0) + 1);
  ::setenv("QVX_HEAP_PROBE_INITIALIZERS", count.c_str(), 1);
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  return count + "|" + (tunables ? tunables : "(none)");
}();

// Blocks the compiler cannot leave out of the program.
void* volatile Kept = nullptr;

bool SecondBlockIsMapped(std::size_t ABytes) {
  Kept = std::malloc(ABytes);
  std::free(Kept);
  const std::size_t before = mallinfo2().hblkhd;
  Kept = std::malloc(ABytes);
  const bool mapped = mallinfo2().hblkhd >= before + ABytes;
  std::free(Kept);
  return mapped && mallinfo2().hblkhd == before;
}

// The heaps malloc_info reports, each "<heap nr=" once.
int ArenaCount() {
  char* text = nullptr;
  std::size_t length = 0;
  FILE* stream = open_memstream(&text, &length);
  if (!stream) return -1;
  malloc_info(0, stream);
  std::fclose(stream);
  const std::string info(text, length);
  std::free(text);
  int count = 0;
  for (std::size_t at = info.find("<heap nr="); at != std::string::npos; at = info.find("<heap nr=", at + 1)) ++count;
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  qvx::UseLargePagesForTheHeap();
  if (argc == 2 && std::strcmp(argv[1], "--mapped-blocks") == 0) {
    qvx::MapLargeHeapBlocksAlways();
    for (const std::size_t bytes : {std::size_t{4} << 20, std::size_t{24} << 20})
      std::printf("%s%s", bytes == (std::size_t{4} << 20) ? "" : "|", SecondBlockIsMapped(bytes) ? "mapped" : "arena");
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--at-init") == 0) {
    std::printf("%s", InitializersRun.c_str());
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--arenas") == 0) {
    qvx::MapLargeHeapBlocksAlways();
    // Each thread holds its block until all have one, so that they allocate at the same time.
    std::vector<void*> blocks(8, nullptr);
    std::vector<std::thread> threads;
    std::atomic<int> holding{0};
    for (std::size_t t = 0; t < blocks.size(); ++t)
      threads.emplace_back([&, t] {
        blocks[t] = std::malloc(4096);
        ++holding;
        while (holding.load() < static_cast<int>(blocks.size())) std::this_thread::yield();
      });
    for (std::thread& thread : threads) thread.join();
    std::printf("%d", ArenaCount());
    for (void* block : blocks) std::free(block);
    return 0;
  }
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  std::printf("%s", tunables ? tunables : "(none)");
  for (int i = 1; i < argc; ++i) std::printf("|%s", argv[i]);
  return 0;
}
