#include "platform/os/FileSystem.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using qvx::test::ScopedTempFolder;

namespace file_system_test {

const TDirectoryEntry* find(const std::vector<TDirectoryEntry>& entries, const std::string& name) {
  for (const auto& e : entries)
    if (e.Name == name) return &e;
  return nullptr;
}

// Runs the test body in the UTC time zone.
class ScopedUtc {
public:
  ScopedUtc() {
    if (const char* tz = ::getenv("TZ")) FOld = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  ~ScopedUtc() {
    if (FOld) ::setenv("TZ", FOld->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

private:
  std::optional<std::string> FOld;
};

}  // namespace file_system_test

using namespace file_system_test;

TEST(FileSystem, FileMasks) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  const Case cases[] = {
      {"model.SF4", "*.sf4", true},
      {"model.sf4", "*.SF4", true},
      {"model.sf40", "*.sf4", false},
      {"noext", "*.*", true},
      {".hidden", "*", true},
      {"a.b.c", "*.c", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"äbc", "?bc", true},  // one character, two bytes
      {"data_12.txt", "data_*.txt", true},
      {"x[1].txt", "x[1].txt", true},  // brackets are plain characters
      {"aXbXc", "a*b*c", true},
      {"abcabd", "*abd", true},
      {"", "*", true},
      {"abc", "", false},
      // Invalid UTF-8: "?" stands for what the text converters read as one character.
      {"\xE0\x80x", "??x", true},
      {"\xE0\x80x", "?x", false},
      {"\xF0\x9F\x98x", "?x", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

TEST(FileSystem, EntriesCarryAttributesAndComeSorted) {
  ScopedTempFolder dir;
  dir.WriteFile("b.txt", "12345");
  dir.WriteFile("A.txt", "");
  dir.WriteFile(".hidden", "");
  dir.MakeFolder("sub");
  const std::string readOnly = dir.WriteFile("ro.txt", "");
  ::chmod(readOnly.c_str(), 0444);
  ASSERT_EQ(::symlink(dir.Path("sub").c_str(), dir.Path("link").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);

  std::vector<TDirectoryEntry> entries;
  ASSERT_TRUE(ReadDirectoryEntries(dir.Folder(), entries));
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.Name);
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "A.txt", "b.txt", "link", "pipe", "ro.txt", "sub"}));

  EXPECT_EQ(find(entries, "b.txt")->Attr, faArchive);
  EXPECT_EQ(find(entries, "b.txt")->Size, 5);
  EXPECT_EQ(find(entries, ".hidden")->Attr, faArchive | faHidden);
  EXPECT_EQ(find(entries, "sub")->Attr, faDirectory);
  EXPECT_EQ(find(entries, "sub")->Size, 0);
  EXPECT_EQ(find(entries, "ro.txt")->Attr, faArchive | faReadOnly);
  EXPECT_EQ(find(entries, "pipe")->Attr, faSysFile);
  // A link to a folder is never a folder.
  EXPECT_EQ(find(entries, "link")->Attr & (faDirectory | faSymLink), faSymLink);

  TDirectoryEntry entry;
  ASSERT_TRUE(GetDirectoryEntry(dir.Path("sub/"), entry));
  EXPECT_EQ(entry.Name, "sub");
  EXPECT_TRUE(entry.Attr & faDirectory);
  EXPECT_FALSE(GetDirectoryEntry(dir.Path("missing"), entry));
  EXPECT_FALSE(ReadDirectoryEntries(dir.Path("missing"), entries));
  EXPECT_TRUE(entries.empty());
}

TEST(FileSystem, CanonicalPathsOfExistingEntriesResolveEveryLink) {
  ScopedTempFolder dir;
  dir.MakeFolder("real");
  dir.WriteFile("real/f.txt", "x");
  ASSERT_EQ(::symlink(dir.Path("real").c_str(), dir.Path("folderlink").c_str()), 0);
  ASSERT_EQ(::symlink(dir.Path("real/f.txt").c_str(), dir.Path("filelink").c_str()), 0);
  ASSERT_EQ(::symlink(dir.Path("missing").c_str(), dir.Path("dangling").c_str()), 0);
  const std::string real = std::filesystem::canonical(dir.Path("real/f.txt")).string();
  // Every spelling of one file, through links and "." and "..", comes to the same path.
  for (const char* spelling : {"real/f.txt", "folderlink/f.txt", "filelink", "real/../folderlink/./f.txt"})
    EXPECT_EQ(CanonicalPathOfExisting(dir.Path(spelling)), real) << spelling;
  EXPECT_EQ(CanonicalPathOfExisting(dir.Path("folderlink/")), std::filesystem::canonical(dir.Path("real")).string());
  // Nothing is made up for entries that are not there.
  for (const char* missing : {"missing", "real/g.txt", "dangling", "real/f.txt/x"})
    EXPECT_EQ(CanonicalPathOfExisting(dir.Path(missing)), "") << missing;
  EXPECT_EQ(CanonicalPathOfExisting(""), "");
}

TEST(FileSystem, FileTimesAreLocalDateTimes) {
  ScopedUtc utc;
  // 2021-03-04 05:06:07.890 UTC.
  const TDateTime t = UnixTimeToLocalDateTime(1614834367, 890000000);
  EXPECT_NEAR(t, 44259.0 + (5 * 3600 + 6 * 60 + 7.89) / 86400.0, 1e-9);
  EXPECT_DOUBLE_EQ(UnixTimeToLocalDateTime(0, 0), UnixDateDelta);

  ScopedTempFolder dir;
  const std::string file = dir.WriteFile("f", "");
  struct timespec times[2] = {{1614834367, 0}, {1614834367, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  TDateTime written = 0;
  ASSERT_TRUE(ReadFileLastWriteTime(file, written));
  EXPECT_NEAR(written, 44259.0 + (5 * 3600 + 6 * 60 + 7) / 86400.0, 1e-9);
  EXPECT_FALSE(ReadFileLastWriteTime(dir.Path("missing"), written));
}
