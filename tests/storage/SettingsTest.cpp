/*
 * Checks a store of named, typed settings, from memory to disk. Setters create a property on first
 * use, the property list finds it by name, and loading and saving pass the same settings through a
 * back end chosen by the file type. Load and save failures are swallowed unless
 * SetReportPersistenceErrors is on, so tests switch it on where a hidden failure would mislead or
 * where the message itself is checked. A load or save also caches the file name, which the later
 * calls without a name and the save on destruction rely on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "runtime/NameIndex.h"
#include "storage/BaseObjectPersisters.h"
#include "storage/QvxSettings.h"
#include "tests/storage/StorageTestSupport.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GrowthRatio.h"
#include "tests/support/ScopedProcessState.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace settings_test {

using storage_test::RaisedMessage;

// A private configuration folder (the per-user settings live below it) and a
// private temporary folder for the life of each test.
class SettingsTest : public testing::Test {
protected:
  // The default settings path is built from this variable, so it has to point to the private
  // folder before a test body runs.
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) FOldConfig = old;
    ::setenv("XDG_CONFIG_HOME", FConfig.Folder().c_str(), 1);
  }
  void TearDown() override {
    if (FOldConfig) ::setenv("XDG_CONFIG_HOME", FOldConfig->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  // Binary mode writes the bytes unchanged, and the temporary stream closes at the end of the
  // statement, so the file is complete when the method returns.
  static void WriteText(const std::string& AFileName, const std::string& AText) {
    std::ofstream(AFileName, std::ios::binary) << AText;
  }

  // Declared first and therefore destroyed last, after both temporary folders.
  test::ScopedProcessState FState;
  test::ScopedTempFolder FConfig;
  test::ScopedTempFolder FFolder;
  // Empty when the variable was not set, which tells TearDown to unset it.
  std::optional<std::string> FOldConfig;
};

TEST_F(SettingsTest, SettingsAreMadeOnFirstSetAndReplacedByAnotherKind) {
  auto settings = TQvxSettings::Create(nullptr);
  // Reading an unknown name yields the caller's fallback.
  EXPECT_EQ(settings->GetString("Printer", "none"), "none");
  settings->SetString("Printer", "Laser");
  settings->SetDouble("Scale", 1.5);
  settings->SetBoolean("Colour", true);
  // Names are compared without regard to case or surrounding blanks.
  EXPECT_EQ(settings->GetString("  PRINTER ", "none"), "Laser");
  EXPECT_EQ(settings->GetDouble("scale", 0), 1.5);
  EXPECT_TRUE(settings->GetBoolean("Colour", false));
  EXPECT_EQ(settings->GetInteger("Scale", 5), 5);  // stored as a double: another kind
  const int count = settings->GetIntrinsicPropertiesCount();
  // A setter of another kind takes the place of the old property instead of adding a second one:
  // the count stays the same, the integer reads 7 and the double falls back to -1.
  settings->SetInteger("Scale", 7);
  EXPECT_EQ(settings->GetIntrinsicPropertiesCount(), count);
  EXPECT_EQ(settings->GetInteger("Scale", 5), 7);
  EXPECT_EQ(settings->GetDouble("Scale", -1), -1);
  // Printer, Scale and Colour; the replaced Scale counts once.
  EXPECT_EQ(settings->OwnDeclarationCount(), 3);
}

// A long list of settings keeps its name lookups: case-insensitive, the first
// of two equal names, positions right after reordering and removal.
TEST_F(SettingsTest, ManySettingsAreFoundByNameWhateverTheListDid) {
  auto settings = TQvxSettings::Create(nullptr);
  for (int i = 0; i < 40; ++i) settings->SetInteger("Setting" + std::to_string(i), i);
  TQvxIntrinsicPropertyList& list = *settings->GetIntrinsicPropertyList();
  // Other properties may stand before the settings, so positions are measured from the first
  // setting and not from zero.
  const int base = list.FindIndexByName("Setting0");
  ASSERT_GE(base, 0);
  EXPECT_EQ(list.FindIndexByName(" SETTING7 "), base + 7);
  EXPECT_EQ(list.FindIndexByName("Setting40"), -1);
  // A second property of a name stands behind the first.
  list.Add(list.GetItem(base + 3)->Declaration()->CreateInstanceOfProperty(settings.get()));
  // The twin is appended, so a lookup still answers with the property at base + 3 until the two
  // trade places.
  const int twin = list.Count() - 1;
  EXPECT_EQ(list.FindIndexByName("setting3"), base + 3);
  list.Exchange(base + 3, twin);
  EXPECT_EQ(list.FindIndexByName("setting3"), base + 3);  // the twin, now in front
  EXPECT_EQ(list.GetItem(base + 3), list.GetByName("Setting3"));
  // Moving the twin to the front shifts Setting0 to Setting2 back by one, so Setting0 is now at
  // base + 1. An index of names that was not updated would give the old positions.
  list.Move(base + 3, base);
  EXPECT_EQ(list.FindIndexByName("setting3"), base);
  EXPECT_EQ(list.FindIndexByName("setting0"), base + 1);
  // With the twin gone, the remaining Setting3 sits at the end, one place lower than where the
  // exchange put it. Setting39 is at base + 38 because one setting fewer stands before it.
  list.Delete(base);
  EXPECT_EQ(list.FindIndexByName("setting3"), twin - 1);  // the first one, at the end
  EXPECT_EQ(list.FindIndexByName("setting39"), base + 38);
  // Insert takes a raw pointer, hence the release, whereas Add above accepts the smart pointer
  // itself.
  list.Insert(base, list.GetItem(twin - 1)->Declaration()->CreateInstanceOfProperty(settings.get()).release());
  EXPECT_EQ(list.FindIndexByName("setting3"), base);
  // Removal by name takes the first match and returns its position. The second Setting3 must then
  // be found, back at twin - 1 after the insertion had moved it up.
  EXPECT_EQ(list.RemoveByName("setting3"), base);
  EXPECT_EQ(list.FindIndexByName("setting3"), twin - 1);
  EXPECT_EQ(settings->GetInteger("Setting39", -1), 39);
}

// Filling a settings object name by name, as reading its file does, reads
// bytes of names and allocates in proportion to the names (counted at n and 8n;
// searched from the front, each new name passed all those before it).
TEST_F(SettingsTest, DistinctNamesAreSetInLinearWork) {
  // Adds allocations and name bytes into one figure, so faster than linear growth in either one
  // shows. Counting starts after Create, which keeps the cost of an empty object out.
  const auto work = [](std::size_t ACount) -> std::uint64_t {
    auto settings = TQvxSettings::Create(nullptr);
    const std::uint64_t before = NameBytesRead();
    test::counting_allocator::StartCounting();
    for (std::size_t i = 0; i < ACount; ++i) settings->SetInteger("Name" + std::to_string(i), 1);
    const std::uint64_t allocated = test::counting_allocator::StopCounting();
    // Checked after StopCounting, so its allocations are left out; its single lookup still adds a
    // few name bytes.
    EXPECT_EQ(settings->GetInteger("Name" + std::to_string(ACount - 1), 0), 1);
    return allocated + (NameBytesRead() - before);
  };
  // The runs set 4096 and 32768 names. Linear work grows about 8 times between them, quadratic
  // work about 64 times.
  EXPECT_LT(test::CountedGrowthRatio(4096, work), test::kLinearCountBound);
}

TEST_F(SettingsTest, ACopyHasExactlyTheSourcesSettingsAndOutlivesIt) {
  auto source = TQvxSettings::Create(nullptr);
  source->SetDouble("Margin", 2.0);
  source->SetInteger("Margin", 3);  // replaces the double
  source->SetString("Title", "Report");
  source->SetComments("notes");
  auto copy = TQvxSettingsWithDefault::Create(nullptr);
  // Present only in the target, so it shows whether the copy replaces the old settings or merges
  // with them.
  copy->SetBoolean("Stale", true);
  copy->CopyIntrinsicPropertiesFrom(source.get(), {});
  // The source is destroyed before the copy is read, so the copy may not depend on declarations
  // that the source owned.
  source.reset();
  EXPECT_EQ(copy->GetInteger("Margin", 0), 3);
  EXPECT_EQ(copy->GetString("Title", ""), "Report");
  EXPECT_EQ(copy->GetComments(), "notes");
  EXPECT_FALSE(copy->GetBoolean("Stale", false));
  EXPECT_EQ(copy->GetIntrinsicPropertyByName("Stale"), nullptr);
  EXPECT_EQ(copy->OwnDeclarationCount(), 2);
}

TEST_F(SettingsTest, EveryKindRoundTripsThroughEveryBackEnd) {
  for (const auto& backEnd : storage_test::AllBackEnds()) {
    SCOPED_TRACE(backEnd.Label);
    storage_test::ScopedLayout layout(backEnd);
    // The label keeps the files apart even where two back ends share an extension.
    const std::string file = FFolder.Path("Print" + backEnd.Label + ".settings" + backEnd.Extension());
    auto settings = TQvxSettingsWithDefault::Create(nullptr);
    settings->SetReportPersistenceErrors(true);
    // Umlauts, angle brackets and quotes test encoding and escaping in each format.
    settings->SetString("Printer", "Größe <\"A\">");
    // The lowest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
    // before the minus sign is applied.
    settings->SetInteger("Copies", -2147483647 - 1);
    // 0.1 has no exact binary form, so the equality check below needs enough digits in the file to
    // restore the same double.
    settings->SetDouble("Scale", 0.1);
    settings->SetBoolean("Colour", true);
    settings->SaveToFile(file);
    EXPECT_EQ(settings->CachedFileName(), file);

    auto loaded = TQvxSettingsWithDefault::Create(nullptr);
    loaded->SetReportPersistenceErrors(true);
    // Loading turns Copies from a text into an integer, so the text lookup at the end must return
    // its fallback "gone".
    loaded->SetString("Copies", "text before");  // the file's kind wins
    loaded->LoadFromFile(file);
    EXPECT_EQ(loaded->GetString("printer", ""), "Größe <\"A\">");
    EXPECT_EQ(loaded->GetInteger("Copies", 0), -2147483647 - 1);
    EXPECT_EQ(loaded->GetDouble("Scale", 0), 0.1);
    EXPECT_TRUE(loaded->GetBoolean("Colour", false));
    EXPECT_EQ(loaded->GetString("Copies", "gone"), "gone");
  }
}

TEST_F(SettingsTest, TheDefaultFileLivesInThePerUserFolder) {
  const std::string expected = TQvxSettingsWithDefault::MakeDefaultSettingsFileName("Quelto3D", "Print", true);
  EXPECT_TRUE(expected.starts_with(FConfig.Folder())) << expected;
  EXPECT_TRUE(expected.ends_with("/Quelto3D/Print.settings.xml")) << expected;
  EXPECT_EQ(TQvxSettingsWithDefault::GetDefaultSettingsFilename("Export"), "Export.settings.xml");

  auto settings = TQvxSettingsWithDefault::Create(nullptr);
  settings->SetInteger("Copies", 4);
  // Saving and loading build the path from the same three arguments, so they meet in the same
  // file.
  settings->SaveToDefault("Quelto3D", "Print", true);
  EXPECT_TRUE(std::filesystem::is_regular_file(expected));
  auto loaded = TQvxSettingsWithDefault::Create(nullptr);
  loaded->LoadFromDefault("Quelto3D", "Print", true);
  EXPECT_EQ(loaded->GetInteger("Copies", 0), 4);
  EXPECT_EQ(loaded->CachedFileName(), expected);
}

TEST_F(SettingsTest, AMissingFileKeepsTheValuesAndCachesTheName) {
  const std::string file = FFolder.Path("sub/Copy.settings.xml");
  auto settings = TQvxSettingsWithDefault::Create(nullptr);
  settings->SetReportPersistenceErrors(true);
  EXPECT_EQ(RaisedMessage([&] { settings->SaveToCachedFileName(); }),
            "Cannot persist TQvxSettingsWithDefault to cached file name because it hasn't been cached yet");
  EXPECT_EQ(RaisedMessage([&] { settings->LoadFromCachedFileName(); }),
            "Cannot load TQvxSettingsWithDefault from cached file name because it hasn't been cached yet");
  settings->SetDouble("Zoom", 2.0);
  // A missing file is no error even with reporting on. The name is cached all the same, so a first
  // run can load, change values and save to that name.
  settings->LoadFromFile(file);
  EXPECT_EQ(settings->GetDouble("Zoom", 0), 2.0);
  EXPECT_EQ(settings->CachedFileName(), file);
  settings->SaveToCachedFileName();
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST_F(SettingsTest, AFileTypeWithoutBackEndIsIgnoredOrReported) {
  auto settings = TQvxSettingsWithDefault::Create(nullptr);
  settings->LoadFromFile(FFolder.Path("a.xml"));
  const std::string cached = settings->CachedFileName();
  // An unsupported type is turned away before the name is cached, so the earlier a.xml remains.
  settings->LoadFromFile(FFolder.Path("Print.ini"));
  EXPECT_EQ(settings->CachedFileName(), cached);
  settings->SetReportPersistenceErrors(true);
  EXPECT_EQ(RaisedMessage([&] { settings->LoadFromFile(FFolder.Path("Print.ini")); }),
            "Did not find storage class for file type \".ini\"");
}

TEST_F(SettingsTest, ACorruptFileIsIgnoredOrReportedAfterTheRetries) {
  const std::string file = FFolder.Path("Bad.settings.xml");
  // The element is cut off inside its tag, so the text cannot be parsed.
  WriteText(file, "<Settings><Text Name=\"A\"");
  auto settings = TQvxSettingsWithDefault::Create(nullptr);
  settings->SetString("A", "kept");
  EXPECT_NO_THROW(settings->LoadFromFile(file));
  // A load that fails leaves the values already held in place.
  EXPECT_EQ(settings->GetString("A", ""), "kept");
  settings->SetReportPersistenceErrors(true);
  const auto message = RaisedMessage([&] { settings->LoadFromFile(file); });
  // Stops the test here if nothing was raised, since the next line dereferences the optional.
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->starts_with("File \"" + file + "\" is corrupt,\r\n")) << *message;
}

TEST_F(SettingsTest, AnUnwritableFileIsIgnoredOrReported) {
  // A regular file where the path needs a folder makes the write fail for any user, while
  // permission bits would not stop an administrator.
  WriteText(FFolder.Path("blocker"), "a file, not a folder");
  const std::string file = FFolder.Path("blocker/Print.settings.xml");
  auto settings = TQvxSettingsWithDefault::Create(nullptr);
  settings->SetInteger("Copies", 1);
  EXPECT_NO_THROW(settings->SaveToFile(file));
  settings->SetReportPersistenceErrors(true);
  const auto message = RaisedMessage([&] { settings->SaveToFile(file); });
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->starts_with("Cannot write to file \"" + file + "\",\r\n")) << *message;
}

TEST_F(SettingsTest, UnknownSettingKindsAreSkippedAndNameAndCommentsAreNotStored) {
  const std::string file = FFolder.Path("Mixed.settings.xml");
  auto settings = TQvxSettingsWithDefault::Create(nullptr);
  settings->SetComments("local notes");
  settings->SetInteger("Copies", 2);
  settings->SaveToFile(file);
  // Opens the saved file as plain elements, so entries can be added that the setters do not
  // produce.
  auto root = THSNativeXML::StaticClassType().Create("");
  root->LoadFromFile(file);
  EXPECT_EQ(root->GetName(), "settings");  // read back in lower case
  EXPECT_EQ(root->GetChildByName("LargeText"), nullptr);
  // This entry has a name but an unknown kind, and the next one a known kind but no name. Neither
  // may stop the load or leave a declaration behind.
  root->AddChild("Gadget")->SetNamedValue("Name", "Odd");
  root->AddChild("Integer")->SetValueAsInteger(5);  // no name: skipped
  root->SaveToFile(file);

  auto loaded = TQvxSettingsWithDefault::Create(nullptr);
  loaded->SetReportPersistenceErrors(true);
  loaded->LoadFromFile(file);
  EXPECT_EQ(loaded->GetInteger("Copies", 0), 2);
  EXPECT_EQ(loaded->GetIntrinsicPropertyByName("Odd"), nullptr);
  // A copy in memory carries the comments along, but a file does not.
  EXPECT_EQ(loaded->GetComments(), "");
  EXPECT_EQ(loaded->OwnDeclarationCount(), 1);
}

TEST_F(SettingsTest, AutoSaveWritesTheCachedFileOnDestruction) {
  const std::string file = FFolder.Path("Auto.settings.json");
  {
    auto settings = TQvxSettingsWithDefault::Create(nullptr);
    // The file does not exist yet; the load serves to cache the name that the save on destruction
    // needs.
    settings->LoadFromFile(file);
    settings->SetAutoSaveOnDestroy(true);
    settings->SetString("Last", "value");
  }
  // The block above has ended, so the first object is destroyed and its file written before this
  // one loads it.
  auto loaded = TQvxSettingsWithDefault::Create(nullptr);
  loaded->LoadFromFile(file);
  EXPECT_EQ(loaded->GetString("Last", ""), "value");
}

}  // namespace settings_test
}  // namespace qvx
