#include "platform/os/LargePages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/Sanitizers.h"

namespace qvx {
namespace large_pages_test {

std::string RunCommand(const std::string& ACommand) {
  std::string output;
  if (FILE* pipe = ::popen(ACommand.c_str(), "r")) {
    char buffer[256];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

TEST(LargePages, AProgramRestartsOnceWithTheHugePageHeapAndItsOwnArguments) {
  struct TCase {
    const char* Environment;
    const char* Expected;
  };
  const TCase cases[] = {
      {"env -u GLIBC_TUNABLES", "glibc.malloc.hugetlb=1|a b||c"},
      // Other tunables are kept.
      {"env GLIBC_TUNABLES=glibc.malloc.trim_threshold=131072",
       "glibc.malloc.trim_threshold=131072:glibc.malloc.hugetlb=1|a b||c"},
      // A choice the environment makes stands.
      {"env GLIBC_TUNABLES=glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0|a b||c"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(RunCommand(std::string(c.Environment) + " '" QVX_TEST_HEAP_PROBE "' 'a b' '' c"), c.Expected)
        << c.Environment;
}

// The restart is made at load: the program's own initializers run once, already with the tunable.
TEST(LargePages, TheRestartComesBeforeTheProgramsInitializers) {
  EXPECT_EQ(RunCommand("env -u GLIBC_TUNABLES '" QVX_TEST_HEAP_PROBE "' --at-init"), "1|glibc.malloc.hugetlb=1");
  EXPECT_EQ(RunCommand("env GLIBC_TUNABLES=glibc.malloc.trim_threshold=131072 '" QVX_TEST_HEAP_PROBE "' --at-init"),
            "1|glibc.malloc.trim_threshold=131072:glibc.malloc.hugetlb=1");
}

// By default a freed mapped block raises the C library's threshold to its size, and the next such block
// comes from the heap's arena, whose pages stay resident after it is freed. In a process of its own, whose
// arena has no room left by others.
TEST(LargePages, LargeHeapBlocksAreMappingsOfTheirOwnAfterOneIsFreed) {
#ifdef QVX_TEST_SANITIZED
  GTEST_SKIP() << "a sanitizer's allocator keeps its own blocks";
#else
  EXPECT_EQ(RunCommand("'" QVX_TEST_HEAP_PROBE "' --mapped-blocks"), "mapped|mapped");
#endif
}

// Threads allocating at once share the heap's few arenas instead of taking one each.
TEST(LargePages, TheHeapKeepsAtMostItsArenasForThreadsAllocatingAtOnce) {
#ifdef QVX_TEST_SANITIZED
  GTEST_SKIP() << "a sanitizer's allocator keeps its own blocks";
#else
  const int arenas = std::stoi(RunCommand("'" QVX_TEST_HEAP_PROBE "' --arenas"));
  EXPECT_GE(arenas, 1);
  EXPECT_LE(arenas, HeapArenas);
#endif
}

TEST(LargePages, TunablesForTheRestart) {
  EXPECT_EQ(HeapTunablesWithLargePages(nullptr), "glibc.malloc.hugetlb=1");
  EXPECT_EQ(HeapTunablesWithLargePages(""), "glibc.malloc.hugetlb=1");
  EXPECT_EQ(HeapTunablesWithLargePages("glibc.malloc.hugetlb=2"), std::nullopt);
}

}  // namespace large_pages_test
}  // namespace qvx
