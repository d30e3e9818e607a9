/*
 * Checks the program's own path and command line from inside the running test binary, so both
 * tests depend on that binary being named test_platform_os.
 */
#include "platform/os/ProcessInfo.h"

#include <gtest/gtest.h>

using namespace qvx;

TEST(ProcessInfo, ExecutablePathAndFolder) {
  const std::string exe = GetExecutableFileName();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.front(), '/');
  const std::string folder = GetExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(exe.substr(0, folder.size()), folder);
  EXPECT_EQ(exe.substr(folder.size()), "test_platform_os");
  EXPECT_EQ(ParamStr(0), exe);
}

TEST(ProcessInfo, CommandLineWordsOfThisProcess) {
  const auto words = GetProcessCommandLineWords();
  ASSERT_FALSE(words.empty());
  const auto slash = words[0].rfind('/');
  // The launcher may have given a bare name or a path, so only the last part is compared.
  EXPECT_EQ(words[0].substr(slash == std::string::npos ? 0 : slash + 1), "test_platform_os");
  EXPECT_EQ(ParamCount(), static_cast<int>(words.size()) - 1);
  for (int i = 1; i <= ParamCount(); ++i) EXPECT_EQ(ParamStr(i), words[static_cast<std::size_t>(i)]);
  EXPECT_EQ(ParamStr(ParamCount() + 1), "");
  // An index outside 0 to ParamCount() gives an empty string.
  EXPECT_EQ(ParamStr(-1), "");
}
