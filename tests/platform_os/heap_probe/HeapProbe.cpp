// Starts as a program's main starts (asking for the huge-page heap), then prints
// the tunables it runs with and its arguments, "|"-separated. With the single
// argument --mapped-blocks it maps large heap blocks always and prints, for
// blocks of 4 and 24 MiB, whether a second block of the size is a mapping of
// its own after the first was freed ("mapped") or comes from the heap's arena.
#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/LargePages.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  qvx::UseLargePagesForTheHeap();
  if (argc == 2 && std::strcmp(argv[1], "--mapped-blocks") == 0) {
    qvx::MapLargeHeapBlocksAlways();
    for (const std::size_t bytes : {std::size_t{4} << 20, std::size_t{24} << 20})
      std::printf("%s%s", bytes == (std::size_t{4} << 20) ? "" : "|", SecondBlockIsMapped(bytes) ? "mapped" : "arena");
    return 0;
  }
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  std::printf("%s", tunables ? tunables : "(none)");
  for (int i = 1; i < argc; ++i) std::printf("|%s", argv[i]);
  return 0;
}
