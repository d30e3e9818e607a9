#include "platform/os/KnownFolders.h"

#include <stdlib.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using qvx::test::ScopedTempFolder;

namespace known_folders_test {

// Sets (or with nullopt unsets) an environment variable for the life of the guard.
class ScopedEnv {
public:
  ScopedEnv(const char* name, std::optional<std::string> value) : FName(name) {
    if (const char* old = ::getenv(name)) FOld = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (FOld) ::setenv(FName.c_str(), FOld->c_str(), 1);
    else ::unsetenv(FName.c_str());
  }

private:
  std::string FName;
  std::optional<std::string> FOld;
};

}  // namespace known_folders_test

using known_folders_test::ScopedEnv;

TEST(KnownFolders, TemporaryFolderRule) {
  ScopedTempFolder dir;
  const std::string existing = dir.Folder().substr(0, dir.Folder().size() - 1);
  struct Case {
    const char* tmpdir;
    const char* temp;
    std::string fallback;
    std::string expected;
  };
  const Case cases[] = {
      {"/var/tmp", "/other", "/tmp", "/var/tmp/"},
      {nullptr, "/other/", "/tmp", "/other/"},
      {"", "/other", "/tmp", "/other/"},                    // empty values do not count
      {"relative/dir", nullptr, existing, existing + "/"},  // nor relative ones
      {nullptr, nullptr, existing, existing + "/"},
      {nullptr, nullptr, dir.Path("missing"), ""},  // nothing set, no fallback folder: unknown
  };
  for (const auto& c : cases)
    EXPECT_EQ(TemporaryFolderFrom(c.tmpdir, c.temp, c.fallback), c.expected) << (c.tmpdir ? c.tmpdir : "-");

  ScopedEnv tmpdir("TMPDIR", existing);
  EXPECT_EQ(GetTemporaryFolder(), existing + "/");
}

TEST(KnownFolders, XdgFoldersAndTheirDefaults) {
  ScopedEnv home("HOME", "/home/tester");
  {
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(GetUserConfigFolder(), "/home/tester/.config/");
    EXPECT_EQ(GetUserDataFolder(), "/home/tester/.local/share/");
    EXPECT_EQ(GetCommonDataFolder(), "/home/tester/.local/share/all-users/");
  }
  ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
  ScopedEnv data("XDG_DATA_HOME", "relative");  // ignored: not absolute
  EXPECT_EQ(GetUserConfigFolder(), "/cfg/");
  EXPECT_EQ(GetUserDataFolder(), "/home/tester/.local/share/");
  SetCommonDataFolder("/srv/shared");
  EXPECT_EQ(GetCommonDataFolder(), "/srv/shared/");
  SetCommonDataFolder("");
  EXPECT_EQ(GetHomeFolder(), "/home/tester/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
}
