#include "platform/os/LargePages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

TEST(LargePages, TunablesForTheRestart) {
  EXPECT_EQ(HeapTunablesWithLargePages(nullptr), "glibc.malloc.hugetlb=1");
  EXPECT_EQ(HeapTunablesWithLargePages(""), "glibc.malloc.hugetlb=1");
  EXPECT_EQ(HeapTunablesWithLargePages("glibc.malloc.hugetlb=2"), std::nullopt);
}

}  // namespace large_pages_test
}  // namespace qvx
