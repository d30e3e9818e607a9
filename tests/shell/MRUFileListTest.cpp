#include "ui/shell/MRUFileList.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Registry.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/CountingRegistryStore.h"
#include "tests/support/GrowthRatio.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "visualization/core/MemoryMenuEntry.h"

namespace qvx {
namespace mru_file_list_test {

using Menu = TMemoryMenuEntry;

// A list over the file menu of this program: the entries stand above "E&xit".
struct MRUFixture : ::testing::Test {
  MRUFixture() {
    File.AddOwn("&Open project...");
    File.AddOwn("-");
    Exit = &File.AddOwn("E&xit");
    List.SetAutoSave(false);
    List.SetMaxCaptionWidth(0);
    List.SetInsertSeparator(false);
    List.SetDeferredCall([this](std::function<void()> AWork) { Deferred.push_back(std::move(AWork)); });
    List.SetOnMRUItemClick([this](const std::string& AEntry) { Picked.push_back(AEntry); });
  }
  void RunDeferred() {
    while (!Deferred.empty()) {
      auto work = std::move(Deferred.front());
      Deferred.pop_front();
      work();
    }
  }
  void Fill(std::vector<std::string> AEntries) {
    for (auto it = AEntries.rbegin(); it != AEntries.rend(); ++it) List.InsertItem(0, *it);
  }

  test::ScopedRegistry Registry;
  Menu MainMenu;
  Menu& File = MainMenu.AddOwn("&File");
  Menu* Exit = nullptr;
  TMRUFileList List;
  std::deque<std::function<void()>> Deferred;
  std::vector<std::string> Picked;
};

using Entries = std::vector<std::string>;

TEST_F(MRUFixture, InsertionMovesKnownEntriesToTheTopAndTrimsToTheMaximum) {
  List.SetMaximum(10);
  Fill({"a", "b", "c", "d", "/W/Dam.q3d (step 3)", "f"});
  // Another letter case: the stored entry moves to the top, no second entry.
  List.InsertItem(0, "/w/dam.q3d (STEP 3)");
  EXPECT_EQ(List.Items(), (Entries{"/W/Dam.q3d (step 3)", "a", "b", "c", "d", "f"}));
  // Known at any index goes to 0.
  List.InsertItem(2, "d");
  EXPECT_EQ(List.Items()[0], "d");
  EXPECT_EQ(List.Items().size(), 6u);
  // A new one at its index.
  List.InsertItem(2, "new");
  EXPECT_EQ(List.Items()[2], "new");
  Fill({"1", "2", "3", "4"});
  ASSERT_EQ(List.Items().size(), 10u);
  const std::string oldest = List.Items().back();
  List.InsertItem(0, "newest");
  EXPECT_EQ(List.Items().size(), 10u);
  EXPECT_EQ(List.Items().front(), "newest");
  EXPECT_EQ(std::count(List.Items().begin(), List.Items().end(), oldest), 0);
  // On a full list an appended entry is the one dropped again.
  List.AddItem("appended");
  EXPECT_EQ(List.Items().back(), List.Items()[9]);
  EXPECT_EQ(std::count(List.Items().begin(), List.Items().end(), "appended"), 0);
}

TEST_F(MRUFixture, LoweringTheMaximumKeepsTheFirstEntries) {
  List.SetMaximum(10);
  Fill({"1", "2", "3", "4", "5", "6", "7"});
  List.SetMaximum(3);
  EXPECT_EQ(List.Items(), (Entries{"1", "2", "3"}));
}

TEST_F(MRUFixture, RemoveAndReplaceTouchOnlyKnownEntries) {
  List.SetMaximum(10);
  Fill({"a", "b", "c"});
  List.ReplaceItem("B", "x");
  List.ReplaceItem("none", "y");
  List.RemoveItem("C");
  List.RemoveItem("none");
  EXPECT_EQ(List.Items(), (Entries{"a", "x"}));
}

TEST_F(MRUFixture, MenuItemsStandAboveExitNumberedByTheFilterAndPickTheirOwnEntry) {
  List.SetMaximum(10);
  List.SetFileMenu(Exit);
  Fill({"/w/one.q3d", "/w/two.q2d", "/w/three.q3d"});
  List.SetMRUFilter([](const std::string& AEntry) { return AEntry.ends_with(".q3d"); });
  EXPECT_EQ(File.Captions(), (Entries{"&Open project...", "-", "&1 /w/one.q3d", "&2 /w/three.q3d", "-", "E&xit"}));
  // The item numbered 2 stands for the third entry.
  File.Items(3).Click();
  RunDeferred();
  EXPECT_EQ(Picked, Entries{"/w/three.q3d"});
  EXPECT_EQ(List.Items(), (Entries{"/w/one.q3d", "/w/two.q2d"}));
  EXPECT_EQ(File.Captions(), (Entries{"&Open project...", "-", "&1 /w/one.q3d", "-", "E&xit"}));
  // An empty list leaves the menu as the form made it.
  List.RemoveItem("/w/one.q3d");
  List.RemoveItem("/w/two.q2d");
  EXPECT_EQ(File.Captions(), (Entries{"&Open project...", "-", "E&xit"}));
}

TEST_F(MRUFixture, ASubmenuAndSeparatorsAndShortenedCaptions) {
  List.SetMaximum(10);
  Fill({"/home/user/projects/dams/north/dam.q3d"});
  List.SetFileMenu(Exit);
  List.SetUseSubmenu(true);
  List.SetSubmenuName("Reopen");
  List.SetInsertSeparator(true);
  // One pixel a character: the root, "..." and the last folders that fit.
  List.SetCaptionMeasure([](std::string_view AText) { return static_cast<std::int32_t>(AText.size()); });
  List.SetMaxCaptionWidth(20);
  ASSERT_EQ(File.Captions(), (Entries{"&Open project...", "-", "Reopen", "-", "-", "E&xit"}));
  EXPECT_EQ(File.Items(2).Captions(), Entries{"&1 /.../north/dam.q3d"});
  EXPECT_EQ(List.FullCaptions(), Entries{"&1 /home/user/projects/dams/north/dam.q3d"});
  // A second list in the same menu leaves the first one's items alone.
  TMRUFileList other;
  other.SetAutoSave(false);
  other.SetFileMenu(Exit);
  other.InsertItem(0, "x");
  other.RemoveItem("x");
  EXPECT_EQ(File.Items(2).Caption(), "Reopen");
}

// Two entries whose shortened captions would read the same are shown whole; the others stay short.
TEST_F(MRUFixture, EntriesThatWouldReadTheSameAreShownWhole) {
  List.SetMaximum(10);
  Fill({"/home/user/a/north/dam.q3d", "/home/user/b/north/dam.q3d", "/home/user/projects/dams/east/wall.q3d"});
  List.SetFileMenu(Exit);
  List.SetCaptionMeasure([](std::string_view AText) { return static_cast<std::int32_t>(AText.size()); });
  List.SetMaxCaptionWidth(18);
  EXPECT_EQ(File.Captions(), (Entries{"&Open project...", "-", "&1 /home/user/a/north/dam.q3d",
                                      "&2 /home/user/b/north/dam.q3d", "&3 /.../east/wall.q3d", "-", "E&xit"}));
}

TEST(ShortenPathToWidth, KeepsRootDotsLastFoldersAndTheFileName) {
  const TTextWidthMeasure chars = [](std::string_view AText) { return static_cast<std::int32_t>(AText.size()); };
  const struct {
    const char* Path;
    std::int32_t Width;
    const char* Shortened;
  } cases[] = {
      {"/a/b/c/file.q3d", 100, "/a/b/c/file.q3d"},
      {"/aaaa/bbbb/cccc/file.q3d", 19, "/.../cccc/file.q3d"},
      {"/aaaa/bbbb/cccc/file.q3d", 5, "/.../file.q3d"},
      {"C:\\Users\\me\\dam.q3d", 17, "C:\\...\\me\\dam.q3d"},
      {"file.q3d", 2, "file.q3d"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenPathToWidth(c.Path, c.Width, chars), c.Shortened) << c.Path;
}

TEST_F(MRUFixture, RegistryHoldsNumberedValuesInListOrder) {
  List.SetAutoSaveName("\\Software\\Test\\Vistar\\");
  List.SetAutoSaveKey("MRU");
  List.SetMaximum(10);
  Fill({"/w/a=b.q3d (step 1)", "/w/c.q3d"});
  ASSERT_TRUE(List.Save());
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Test\\Vistar\\MRU", false));
  EXPECT_EQ(registry.GetValueNames(), (Entries{"0", "1"}));
  EXPECT_EQ(registry.ReadString("0"), "/w/a=b.q3d (step 1)");

  TMRUFileList again;
  again.SetAutoSave(false);
  again.SetAutoSaveName("\\Software\\Test\\Vistar\\");
  again.SetAutoSaveKey("MRU");
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.Items(), List.Items());

  // An empty list leaves no sub-key.
  List.RemoveItem("/w/c.q3d");
  List.RemoveItem("/w/a=b.q3d (step 1)");
  List.Save();
  EXPECT_FALSE(registry.KeyExists("\\Software\\Test\\Vistar\\MRU"));
  // No key names: nothing is read or written.
  List.SetAutoSaveKey("");
  EXPECT_FALSE(List.Save());
  EXPECT_FALSE(List.Load());
}

TEST_F(MRUFixture, StoredValuesLoadUpToTheMaximum) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Test\\MRU", true));
  registry.WriteString("empty", "");
  for (int i = 0; i < 12; ++i) registry.WriteString(std::to_string(i), "entry " + std::to_string(i));
  List.SetMaximum(10);
  List.SetAutoSaveName("Software\\Test");
  List.SetAutoSaveKey("MRU");
  ASSERT_TRUE(List.Load());
  // An empty value adds nothing and takes no place.
  EXPECT_EQ(List.Items().size(), 10u);
  EXPECT_EQ(List.Items().front(), "entry 0");
  EXPECT_EQ(List.Items().back(), "entry 9");
  // A second load appends, still up to the maximum.
  ASSERT_TRUE(List.Load());
  EXPECT_EQ(List.Items().size(), 10u);
}

using CountingStore = test::CountingRegistryStore;

TEST_F(MRUFixture, SavingIsOneChangeOfTheStoreThatLeavesOnlyTheEntries) {
  auto store = std::make_shared<CountingStore>();
  const std::shared_ptr<IRegistryStore> previous = SetRegistryStore(store);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Test\\MRU\\Old", true));
  registry.WriteString("stale", "x");
  List.SetMaximum(10);
  List.SetAutoSaveName("\\Software\\Test");
  List.SetAutoSaveKey("MRU");
  Fill({"/w/a.q3d", "/w/b.q3d", "/w/c.q3d"});
  store->Changes = 0;
  ASSERT_TRUE(List.Save());
  EXPECT_EQ(store->Changes, 1);
  ASSERT_TRUE(registry.OpenKey("\\Software\\Test\\MRU", false));
  EXPECT_EQ(registry.GetValueNames(), (Entries{"0", "1", "2"}));
  EXPECT_EQ(registry.ReadString("2"), "/w/c.q3d");
  EXPECT_FALSE(registry.HasSubKeys());
  SetRegistryStore(previous);
}

// The key file of n entries read and written back as the main form does when
// it opens and closes: the bytes it allocates grow with the file, not with n
// squared (counted at n and 8n; each entry read by a read of the whole file,
// n times the file).
TEST(MRUFileListGrowth, LoadAndSaveOfALongKeyFileGrowLinearly) {
  test::ScopedTempFolder folder;
  const std::string base = folder.Folder();
  std::filesystem::create_directories(base + "HKCU/Software");
  auto store = std::make_shared<TFileRegistryStore>(
      std::array<std::filesystem::path, 3>{base + "HKCR", base + "HKCU", base + "HKLM"}, 2);
  const std::shared_ptr<IRegistryStore> previous = SetRegistryStore(store);
  const auto writeKeyFile = [&](std::size_t ACount) {
    std::string text = R"({"values": {}, "keys": {"Vistar": {"values": {}, "keys": {"MRU": {"values": {)";
    for (std::size_t i = 0; i < ACount; ++i)
      text += std::string(i > 0 ? "," : "") + "\"" + std::to_string(i) +
              "\": {\"type\": \"string\", \"data\": \"/w/project " + std::to_string(i) + ".q3d (step 1)\"}";
    text += "}, \"keys\": {}}}}}}";
    std::ofstream(base + "HKCU/Software/Growth.json") << text;
  };
  std::size_t loaded = 0;
  const auto allocated = [&](std::size_t ACount) -> std::uint64_t {
    writeKeyFile(ACount);
    TMRUFileList list;
    list.SetAutoSave(false);
    list.SetMaximum(10);
    list.SetAutoSaveName("\\Software\\Growth\\Vistar");
    list.SetAutoSaveKey("MRU");
    test::counting_allocator::StartCounting();
    list.Load();
    loaded = list.Items().size();
    list.Save();
    return test::counting_allocator::StopCounting();
  };
  const double ratio = test::CountedGrowthRatio(256, allocated);
  SetRegistryStore(previous);
  EXPECT_EQ(loaded, 10u);
  EXPECT_LT(ratio, test::kLinearCountBound);
}

}  // namespace mru_file_list_test
}  // namespace qvx
