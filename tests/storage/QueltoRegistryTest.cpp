/*
 * Checks how the product registry keys and the per-release settings folders are found, and how
 * data of earlier releases is taken over. The version text drives both: it picks the release part
 * of a registry key and the release folder below the configuration folder. The fixture fixes that
 * text and redirects the registry and the configuration folder, and some tests then change the
 * version halfway to look from another release. Several lookups have side effects, such as copying
 * old keys or files, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/os/Registry.h"
#include "storage/QueltoRegistry.h"
#include "tests/storage/StorageTestSupport.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace quelto_registry_test {

using storage_test::RaisedMessage;

// A fixed program version, an empty in-memory registry and a private
// configuration folder for the life of the guard.
class QueltoRegistryTest : public testing::Test {
protected:
  // Version text and environment are process-wide, so they are set before each test and put back
  // in TearDown.
  void SetUp() override {
    SetQueltoVersionText("2023.1.0.5");
    // The old value is copied into a string because a later setenv may invalidate the pointer that
    // getenv returned. A null pointer means the variable was not set, and FOldConfig then stays
    // empty.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) FOldConfig = old;
    ::setenv("XDG_CONFIG_HOME", FConfig.Folder().c_str(), 1);
  }
  // An empty optional withdraws the version text, which is not the same as an empty string: that
  // one counts as a version text and leads to the folder name "Default". An unset variable is
  // unset again instead of being left as empty text.
  void TearDown() override {
    SetQueltoVersionText(std::nullopt);
    if (FOldConfig) ::setenv("XDG_CONFIG_HOME", FOldConfig->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  // Writes one value as an installer would: the root is opened for this write and then marked
  // read-only, so the code under test meets a root it cannot write to. The root ends up read-only
  // whatever its state was before.
  void PlayInstaller(TRegistryRoot root, const std::string& key, const std::string& name, const TRegistryValue& value) {
    FRegistry.Store().SetReadOnly(root, false);
    FRegistry.Store().WriteValue(root, key, name, value);
    FRegistry.Store().SetReadOnly(root, true);
  }

  test::ScopedRegistry FRegistry;
  test::ScopedTempFolder FConfig;
  std::optional<std::string> FOldConfig;
};

TEST_F(QueltoRegistryTest, ProductKeysFollowTheVersion) {
  // Only the release reaches the key: 2023.1.0.5 becomes 23.00.00, with the century dropped and
  // the minor parts set to zero.
  EXPECT_EQ(TQueltoRegistry::GetProductKey(pt3DQuelto), "\\Software\\Corvane\\Quelto\\23.00.00\\Quelto3D");
  EXPECT_EQ(TQueltoRegistry::GetProductKey(pt3DVistarViewer), "\\Software\\Corvane\\Quelto\\23.00.00\\ResultViewer3D");
  SetQueltoVersionText("23.1.0");
  // ptNone has no key, and asking for one raises an error instead of returning an empty path.
  EXPECT_TRUE(RaisedMessage([] { TQueltoRegistry::GetProductKey(ptNone); }));
}

TEST_F(QueltoRegistryTest, BooleanPreferencesDefaultToTrue) {
  EXPECT_TRUE(TQueltoRegistry::IsNewsFeedEnabled(pt3DVistarViewer));
  EXPECT_TRUE(TQueltoRegistry::IsAutocompleteEnabled(pt3DVistarViewer));
  EXPECT_FALSE(
      FRegistry.Store().KeyExists(TRegistryRoot::HKEY_CURRENT_USER,
                                  TQueltoRegistry::GetProductKey(pt3DVistarViewer)));  // reading creates nothing
  TQueltoRegistry::SetIsNewsFeedEnabled(false, pt3DVistarViewer);
  EXPECT_FALSE(TQueltoRegistry::IsNewsFeedEnabled(pt3DVistarViewer));
  EXPECT_TRUE(TQueltoRegistry::IsNewsFeedEnabled(pt2DVistarViewer));  // another product
  // The flag is stored as an integer under the current user, so false is read back as 0.
  EXPECT_EQ(FRegistry.Store().ReadValue(TRegistryRoot::HKEY_CURRENT_USER,
                                        TQueltoRegistry::GetProductKey(pt3DVistarViewer), "IsNewsFeedEnabled"),
            TRegistryValue::Int(0));
  // The default of true stands in for an absent value only. A value of the wrong type, here the
  // text "yes", raises an exception.
  FRegistry.Store().WriteValue(TRegistryRoot::HKEY_CURRENT_USER, TQueltoRegistry::GetProductKey(pt2DQuelto),
                               "IsAutocompleteEnabled", TRegistryValue::String("yes"));
  EXPECT_THROW(TQueltoRegistry::IsAutocompleteEnabled(pt2DQuelto), ERegistryException);
}

TEST_F(QueltoRegistryTest, InstallationValuesOfTheLocalMachine) {
  const std::string install = TQueltoRegistry::GetProductKey(pt3DQuelto) + "\\Install";
  PlayInstaller(TRegistryRoot::HKEY_LOCAL_MACHINE, install, "ProductName", TRegistryValue::String("Quelto 3D"));
  PlayInstaller(TRegistryRoot::HKEY_LOCAL_MACHINE, install, "QueltoPythonProduct", TRegistryValue::String("{G-1}"));
  // The GUID links two places: the Install key of the product yields {G-1}, and the entry of that
  // name under Installed_Products yields /opt/quelto.
  PlayInstaller(TRegistryRoot::HKEY_LOCAL_MACHINE, "\\Software\\Corvane\\Installed_Products\\{G-1}", "InstallDir",
                TRegistryValue::String("/opt/quelto"));
  EXPECT_EQ(TQueltoRegistry::GetProductName(pt3DQuelto), "Quelto 3D");
  EXPECT_EQ(TQueltoRegistry::GetQueltoPythonProductGUID(pt3DQuelto), "{G-1}");
  // Whatever was not written comes back as empty text without an error: a missing value, a missing
  // display name, an empty GUID or a product without an Install key.
  EXPECT_EQ(TQueltoRegistry::GetQueltoPythonInternalProductGUID(pt3DQuelto), "");
  EXPECT_EQ(TQueltoRegistry::GetQueltoProductInstallDir("{G-1}"), "/opt/quelto");
  EXPECT_EQ(TQueltoRegistry::GetDisplayedProductName("{G-1}"), "");
  EXPECT_EQ(TQueltoRegistry::GetQueltoProductInstallDir(""), "");
  EXPECT_EQ(TQueltoRegistry::GetProductName(pt2DQuelto), "");
}

TEST_F(QueltoRegistryTest, AppIdentifiersAndDocumentManagement) {
  EXPECT_EQ(TQueltoRegistry::GetProductTypeFromAppIdentifier("3D"), pt3DQuelto);
  // The identifier is matched by its first characters and by case: 3DMPM and 2DX are accepted for
  // their beginnings, while 3d is not.
  EXPECT_EQ(TQueltoRegistry::GetProductTypeFromAppIdentifier("3DMPM"), pt3DQuelto);
  EXPECT_EQ(TQueltoRegistry::GetProductTypeFromAppIdentifier("2DX"), pt2DQuelto);
  EXPECT_EQ(TQueltoRegistry::GetProductTypeFromAppIdentifier("3d"), ptNone);
  EXPECT_EQ(TQueltoRegistry::GetProductTypeFromAppIdentifier("Viewer"), ptNone);
  EXPECT_FALSE(TQueltoRegistry::IsQueltoRegisteredWithDocuvault(pt3DQuelto));
  FRegistry.Store().SetReadOnly(TRegistryRoot::HKEY_CLASSES_ROOT, false);
  // The existence of the key is enough to count as registered, since no value is written. The 2D
  // product stays unregistered, so the key belongs to one product.
  FRegistry.Store().CreateKey(TRegistryRoot::HKEY_CLASSES_ROOT, "Quelto3D\\ODMA64");
  EXPECT_TRUE(TQueltoRegistry::IsQueltoRegisteredWithDocuvault(pt3DQuelto));
  EXPECT_FALSE(TQueltoRegistry::IsQueltoRegisteredWithDocuvault(pt2DQuelto));
}

TEST_F(QueltoRegistryTest, LegacyViewerKeysAreCopiedOnce) {
  auto& store = FRegistry.Store();
  const TRegistryRoot user = TRegistryRoot::HKEY_CURRENT_USER;
  // The source mixes four value types over three key levels, so the copy has to descend into
  // sub-keys and keep the type of each value.
  store.WriteValue(user, "Software\\Quelto\\Vistar", "Text", TRegistryValue::String("a"));
  store.WriteValue(user, "Software\\Quelto\\Vistar", "Path", TRegistryValue::ExpandString("%HOME%"));
  store.WriteValue(user, "Software\\Quelto\\Vistar\\Colors", "Back", TRegistryValue::Int(42));
  store.WriteValue(user, "Software\\Quelto\\Vistar\\Colors\\Deep", "Raw", TRegistryValue::Binary({1, 2, 3}));
  const std::string target = TQueltoRegistry::GetProductKey(pt3DVistarViewer) + "\\Vistar";

  TQueltoRegistry::CopyLegacyVistarRegistryKeysIfNeeded(pt3DVistarViewer);
  EXPECT_EQ(store.ReadValue(user, target, "Text"), TRegistryValue::String("a"));
  // The placeholder must arrive unexpanded and still marked as expandable.
  EXPECT_EQ(store.ReadValue(user, target, "Path"), TRegistryValue::ExpandString("%HOME%"));
  EXPECT_EQ(store.ReadValue(user, target + "\\Colors", "Back"), TRegistryValue::Int(42));
  EXPECT_EQ(store.ReadValue(user, target + "\\Colors\\Deep", "Raw"), TRegistryValue::Binary({1, 2, 3}));

  // Keys that exist keep their values; missing sub-keys are still filled.
  store.WriteValue(user, "Software\\Quelto\\Vistar\\Colors", "Back", TRegistryValue::Int(99));
  // Existence is decided at each key and not just at the top: Colors is already there and keeps 42
  // although the source now says 99, yet its new child Late is copied with 5.
  store.WriteValue(user, "Software\\Quelto\\Vistar\\Colors\\Late", "New", TRegistryValue::Int(5));
  TQueltoRegistry::CopyLegacyVistarRegistryKeysIfNeeded(pt3DVistarViewer);
  EXPECT_EQ(store.ReadValue(user, target + "\\Colors", "Back"), TRegistryValue::Int(42));
  EXPECT_EQ(store.ReadValue(user, target + "\\Colors\\Late", "New"), TRegistryValue::Int(5));

  // Without a source nothing happens.
  test::ScopedRegistry empty;
  // The new guard supplies a registry without legacy keys, and the target key must not be created
  // as an empty shell.
  TQueltoRegistry::CopyLegacyVistarRegistryKeysIfNeeded(pt3DVistarViewer);
  EXPECT_FALSE(empty.Store().KeyExists(user, target));
}

TEST_F(QueltoRegistryTest, SettingsFoldersPerReleaseAndApplication) {
  EXPECT_EQ(GetAppDataFolder(true), FConfig.Folder());
  EXPECT_EQ(GetSettingsRootFolder(true), FConfig.Path("Tarnwell/Quelto/23.00.00"));
  // The user folder ends with a slash and the root folder does not, so a file name can be appended
  // to the former directly.
  EXPECT_EQ(GetUserSettingsFolder("ResultViewer3D", true), FConfig.Path("Tarnwell/Quelto/23.00.00/ResultViewer3D/"));
  // No earlier settings: no folder until something is saved.
  EXPECT_FALSE(std::filesystem::exists(FConfig.Path("Tarnwell")));
  SetQueltoVersionText(std::string());
  EXPECT_EQ(GetSettingsVersionFolderName(), "Default");
  EXPECT_EQ(FindPreviousSettingsFolder(true), "");
}

TEST_F(QueltoRegistryTest, ANewReleaseCarriesTheNewestEarlierFolderOver) {
  FConfig.WriteFile("Corvane/Geotechnical/Quelto/21.00.00/App/Materials.settings.xml", "old materials");
  FConfig.WriteFile("Corvane/Geotechnical/Quelto/21.00.00/App/Print.settings.xml", "print");
  FConfig.WriteFile("Corvane/Geotechnical/Quelto/20.00.00/App/Print.settings.xml", "older");
  FConfig.WriteFile("Quelto/App/Print.settings.xml", "oldest");
  // Releases 21 and 20 and the folder without a release all qualify for release 23, and the
  // highest number wins.
  EXPECT_EQ(FindPreviousSettingsFolder(true), FConfig.Path("Corvane/Geotechnical/Quelto/21.00.00"));
  // This lookup also performs the copy from the 21.00.00 folder. Print settings come over, but the
  // materials file is left behind.
  const std::string folder = GetUserSettingsFolder("App", true);
  EXPECT_EQ(folder, FConfig.Path("Tarnwell/Quelto/23.00.00/App/"));
  EXPECT_EQ(test::ScopedTempFolder::ReadPath(folder + "Print.settings.xml"), "print");
  EXPECT_FALSE(std::filesystem::exists(folder + "Materials.settings.xml"));
  // The copy happens once: later changes of the old folder are not carried over.
  FConfig.WriteFile("Corvane/Geotechnical/Quelto/21.00.00/App/Late.settings.xml", "late");
  // Called for its side effect alone: a second copy would bring Late.settings.xml along.
  GetUserSettingsFolder("App", true);
  EXPECT_FALSE(std::filesystem::exists(folder + "Late.settings.xml"));

  SetQueltoVersionText("2025.0.0.0");  // 24 and 23 are looked at first
  // The 23.00.00 folder exists by now because the copy above made it, so it is found before
  // release 21.
  EXPECT_EQ(FindPreviousSettingsFolder(true), FConfig.Path("Tarnwell/Quelto/23.00.00"));
  SetQueltoVersionText("2020.0.0.0");
  // The 20.00.00 folder is no earlier release for version 2020 itself, which leaves the folder
  // without a release number.
  EXPECT_EQ(FindPreviousSettingsFolder(true), FConfig.Path("Quelto"));
}

}  // namespace quelto_registry_test
}  // namespace qvx
