// Unpacking project packages beside themselves: the name's rule, what lands
// where, and the packages that are refused without a trace.
#include "ui/views/ProjectPackage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/ProjectPackages.h"

namespace qvx {
namespace project_package_test {

namespace fs = std::filesystem;

// Reads in binary so that the bytes are compared as they lie on disk. A file that cannot be opened
// gives an empty text, not an error.
std::string ReadAll(const fs::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in a folder tree, relative and sorted.
std::vector<std::string> Tree(const fs::path& AFolder) {
  // Folders are listed as well as files, so an empty folder left behind shows up too. The iterator
  // promises no order, hence the sort.
  std::vector<std::string> names;
  for (const auto& item : fs::recursive_directory_iterator(AFolder))
    names.push_back(fs::relative(item.path(), AFolder).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each test starts with an empty projects folder inside a root of its own. The extra level lets a
// test see anything written outside the folder it unpacks into.
class ProjectPackageTest : public ::testing::Test {
protected:
  void SetUp() override {
    Root = fs::temp_directory_path() / ("qvx-package-test-" + std::to_string(::getpid()));
    fs::remove_all(Root);
    Folder = Root / "projects";
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Root); }
  fs::path Root, Folder;
};

TEST_F(ProjectPackageTest, OtherNamesPassUnchanged) {
  // Only the last extension counts, so "demo.qvxzip.bak" is no package. False without a message
  // means just that, while a refused package gives false and a message.
  for (std::string name : {"demo.qvx", "demo.zip", "demo.qvxzip.bak", "demo"}) {
    const std::string before = name;
    bool shown = false;
    EXPECT_FALSE(DecompressProjectPackage(name, [&](const std::string&) { shown = true; })) << before;
    EXPECT_EQ(name, before);
    EXPECT_FALSE(shown);
  }
}

TEST_F(ProjectPackageTest, UnpacksBesideThePackageInEitherCaseAndForm) {
  for (const auto& [name, store] : {std::pair{"demo.QVXZIP", false}, std::pair{"demo.qvxzip", true}}) {
    // Both rounds produce the same demo.qvx, so files left from the first would let the second
    // pass without unpacking.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    test::WritePackage(Folder / name, test::DemoProjectEntries(), store);
    std::string fileName = (Folder / name).string();
    std::string error;
    ASSERT_TRUE(DecompressProjectPackage(fileName, [&](const std::string& AText) { error = AText; })) << error;
    // The argument works both ways: it goes in as the package's path and comes back as the
    // project's.
    EXPECT_EQ(fileName, (Folder / "demo.qvx").string());
    EXPECT_EQ(ReadAll(fileName), "project file of demo\n");
    EXPECT_EQ(ReadAll(Folder / "demo.qvx.data/mesh/mesh.dat"), std::string(3000, 'm'));
    // The package itself stays in place.
    std::vector<std::string> expected{name,
                                      "demo.qvx",
                                      "demo.qvx.data",
                                      "demo.qvx.data/mesh",
                                      "demo.qvx.data/mesh/mesh.dat",
                                      "demo.qvx.data/results.dat"};
    // Sorted here because the package's place depends on its case: "demo.QVXZIP" comes before
    // "demo.qvx", "demo.qvxzip" after the data folder's files.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Tree(Folder), expected) << "no scratch folder is left";
  }
}

TEST_F(ProjectPackageTest, UnpackingAgainReplacesTheOldProject) {
  test::WritePackage(Folder / "demo.QVXZIP", test::DemoProjectEntries());
  fs::create_directories(Folder / "demo.qvx.data");
  // No entry of the package has this name. It can vanish only if the old data folder is replaced
  // whole and not merged into.
  std::ofstream(Folder / "demo.qvx.data/stale.dat") << "old";
  std::ofstream(Folder / "demo.qvx") << "old project";
  UnpackProjectPackage(Folder / "demo.QVXZIP", Folder);
  EXPECT_EQ(ReadAll(Folder / "demo.qvx"), "project file of demo\n");
  EXPECT_FALSE(fs::exists(Folder / "demo.qvx.data/stale.dat"));
}

TEST_F(ProjectPackageTest, HostilePackagesAreRefusedAndWriteNothing) {
  std::vector<std::pair<std::string, std::vector<test::TPackageEntry>>> packages;
  // The bad entry follows a complete, valid project, so unpacking entry by entry into the folder
  // would already have left files there.
  for (const test::THostileEntry& hostile : test::HostileEntries()) {
    auto entries = test::DemoProjectEntries();
    entries.push_back(hostile.Entry);
    packages.emplace_back(hostile.Why, std::move(entries));
  }
  // 4 << 20 is 4194304 zero bytes, which deflate packs into a few kilobytes.
  packages.push_back({"a bomb (many times its packed size)", {{"demo.qvx", std::string(4 << 20, '\0')}}});
  packages.push_back({"an empty package", {}});
  // Something already beside the package that must survive a refusal.
  std::ofstream(Folder / "demo.qvx") << "kept";
  for (const auto& [why, entries] : packages) {
    const fs::path package = Folder / "hostile.QVXZIP";
    if (entries.empty()) {
      // A zip archive without entries is nothing but its end record: the 4 signature bytes and 18
      // zero bytes, 22 in all.
      std::ofstream(package, std::ios::binary) << "PK\x05\x06" << std::string(18, '\0');
    } else {
      test::WritePackage(package, entries);
    }
    std::string fileName = package.string(), error;
    EXPECT_FALSE(DecompressProjectPackage(fileName, [&](const std::string& AText) { error = AText; })) << why;
    EXPECT_EQ(fileName, package.string()) << why;
    EXPECT_EQ(error.rfind("Error unpacking: " + package.string() + "\n", 0), 0u) << why << ": " << error;
    // Lists from Root and not from Folder, so that an entry that climbed one level up would be
    // seen.
    EXPECT_EQ(Tree(Root), (std::vector<std::string>{"projects", "projects/demo.qvx", "projects/hostile.QVXZIP"}))
        << why;
    EXPECT_EQ(ReadAll(Folder / "demo.qvx"), "kept") << why;
  }
}

TEST_F(ProjectPackageTest, TheSizeLimitIsASetting) {
  test::WritePackage(Folder / "demo.QVXZIP", test::DemoProjectEntries());
  TUnpackLimits small;
  // Of the 8021 bytes, 21 are the project file and 3000 the mesh, which leaves 5000 for
  // results.dat. A limit of 7000 is too small and 9000 is enough.
  small.MaxUnpackedBytes = 7000;  // the project holds 8021 bytes
  // Called directly, unpacking raises. DecompressProjectPackage reports a refusal through its
  // callback and returns false.
  EXPECT_THROW(UnpackProjectPackage(Folder / "demo.QVXZIP", Folder, small), EProjectPackage);
  EXPECT_FALSE(fs::exists(Folder / "demo.qvx"));
  small.MaxUnpackedBytes = 9000;
  EXPECT_NO_THROW(UnpackProjectPackage(Folder / "demo.QVXZIP", Folder, small));
}

TEST_F(ProjectPackageTest, NonPackagesAndMissingFilesGiveTheMessage) {
  std::ofstream(Folder / "text.QVXZIP") << "this is no zip archive";
  // A file that is no archive and one that does not exist end the same way, with a message and no
  // exception.
  for (const fs::path& package : {Folder / "text.QVXZIP", Folder / "missing.QVXZIP"}) {
    std::string fileName = package.string(), error;
    EXPECT_FALSE(DecompressProjectPackage(fileName, [&](const std::string& AText) { error = AText; }));
    EXPECT_EQ(error.rfind("Error unpacking: " + package.string(), 0), 0u) << error;
  }
}

}  // namespace project_package_test
}  // namespace qvx
