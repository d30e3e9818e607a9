#include "storage/QueltoRegistry.h"

#include <filesystem>
#include <mutex>

#include "core/FileHelpers.h"
#include "core/ShellTools.h"
#include "core/VersionInfo.h"
#include "runtime/Format.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Registry.h"

namespace qvx {

namespace quelto_registry_detail {

std::mutex versionLock;
std::optional<std::string> versionOverride;

constexpr const char* kSettingsFamily = "Tarnwell/Quelto/";
constexpr const char* kMiddleLayoutFamily = "Corvane/Geotechnical/Quelto/";
constexpr const char* kOldestLayoutFolder = "Quelto";
constexpr const char* kLegacyVistarKey = "\\Software\\Quelto\\Vistar";

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string WithoutTrailingDelimiter(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string TwoDigits(int value) { return Format("%.2d", {value}); }

std::string ReadString(TRegistryRoot root, const std::string& key, const std::string& name) {
  TRegistry registry(true);
  registry.SetRootKey(root);
  if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return std::string();
  return registry.ReadString(name);
}

// Copies one key tree of the current user; false when the copy stopped.
bool CopyKeyTree(IRegistryStore& store, const std::string& source, const std::string& target) {
  constexpr TRegistryRoot root = TRegistryRoot::HKEY_CURRENT_USER;
  if (!store.KeyExists(root, source)) return false;
  if (!store.KeyExists(root, target)) {
    if (!store.CreateKey(root, target)) return false;
    for (const std::string& name : store.GetValueNames(root, source)) {
      const std::optional<TRegistryValue> value = store.ReadValue(root, source, name);
      if (!value) return false;
      switch (value->DataType) {
        case TRegDataType::rdString:
        case TRegDataType::rdExpandString:
        case TRegDataType::rdInteger:
        case TRegDataType::rdBinary:
          if (!store.WriteValue(root, target, name, *value)) return false;
          break;
        default: break;  // other types are not copied
      }
    }
  }
  for (const std::string& name : store.GetKeyNames(root, source))
    if (!CopyKeyTree(store, source + "\\" + name, target + "\\" + name)) return false;
  return true;
}

}  // namespace quelto_registry_detail

using namespace quelto_registry_detail;

std::string GetQueltoVersionText() {
  {
    std::lock_guard lock(versionLock);
    if (versionOverride) return *versionOverride;
  }
  TVersionInfo version = VersionInfoOfApplication();
  if (version.Major == 0 && version.Minor == 0 && version.UpdatePack == 0 && version.Build == 0) return std::string();
  if (version.Major < 2000) version.Major += 2000;
  return version.AsText();
}

void SetQueltoVersionText(std::optional<std::string> AVersion) {
  std::lock_guard lock(versionLock);
  versionOverride = std::move(AVersion);
}

// ---------------------------------------------------------------------------
// TQueltoRegistry

std::string TQueltoRegistry::GetProductKey(TProductType AProductType) {
  return TRegistryLocator::GetQueltoProductRoot(GetQueltoVersionText(), AProductType);
}

bool TQueltoRegistry::IsAutocompleteEnabled(TProductType AProductType) {
  return GetBooleanSetting("IsAutocompleteEnabled", AProductType, true);
}

bool TQueltoRegistry::IsNewsFeedEnabled(TProductType AProductType) {
  return GetBooleanSetting("IsNewsFeedEnabled", AProductType, true);
}

void TQueltoRegistry::SetIsAutocompleteEnabled(bool AValue, TProductType AProductType) {
  SetBooleanSetting("IsAutocompleteEnabled", AValue, AProductType);
}

void TQueltoRegistry::SetIsNewsFeedEnabled(bool AValue, TProductType AProductType) {
  SetBooleanSetting("IsNewsFeedEnabled", AValue, AProductType);
}

bool TQueltoRegistry::GetBooleanSetting(const std::string& ABooleanKey, TProductType AProductType, bool ADefault) {
  TRegistry registry(true);
  registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly(GetProductKey(AProductType)) || !registry.ValueExists(ABooleanKey)) return ADefault;
  return registry.ReadBool(ABooleanKey);
}

void TQueltoRegistry::SetBooleanSetting(const std::string& ABooleanKey, bool AValue, TProductType AProductType) {
  TRegistry registry(false);
  registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  if (!registry.OpenKey(GetProductKey(AProductType), true)) return;
  registry.WriteBool(ABooleanKey, AValue);
}

std::string TQueltoRegistry::GetQueltoProductGUID(const std::string& AProductName, TProductType AProductType) {
  return ReadString(TRegistryRoot::HKEY_LOCAL_MACHINE, GetProductKey(AProductType) + "\\Install", AProductName);
}

std::string TQueltoRegistry::GetQueltoPythonProductGUID(TProductType AProductType) {
  return GetQueltoProductGUID("QueltoPythonProduct", AProductType);
}

std::string TQueltoRegistry::GetQueltoPythonInternalProductGUID(TProductType AProductType) {
  return GetQueltoProductGUID("QueltoPythonInternalProduct", AProductType);
}

std::string TQueltoRegistry::GetProductName(TProductType AProductType) {
  return ReadString(TRegistryRoot::HKEY_LOCAL_MACHINE, GetProductKey(AProductType) + "\\Install", "ProductName");
}

std::string TQueltoRegistry::GetQueltoProductInstallDir(const std::string& AProductGUID) {
  if (AProductGUID.empty()) return std::string();
  return ReadString(TRegistryRoot::HKEY_LOCAL_MACHINE,
                    TRegistryLocator::GetCorvaneInstalledProductsRoot() + "\\" + AProductGUID, "InstallDir");
}

std::string TQueltoRegistry::GetDisplayedProductName(const std::string& AProductGUID) {
  if (AProductGUID.empty()) return std::string();
  return ReadString(TRegistryRoot::HKEY_LOCAL_MACHINE,
                    TRegistryLocator::GetCorvaneInstalledProductsRoot() + "\\" + AProductGUID, "DisplayProductName");
}

TProductType TQueltoRegistry::GetProductTypeFromAppIdentifier(const std::string& AAppIdentifier) {
  if (AAppIdentifier == "3D" || AAppIdentifier == "3DMPM") return pt3DQuelto;
  if (AAppIdentifier == "2D" || AAppIdentifier == "2DX" || AAppIdentifier == "2DMPM") return pt2DQuelto;
  return ptNone;
}

bool TQueltoRegistry::IsQueltoRegisteredWithDocuvault(TProductType AProductType) {
  TRegistry registry(true);
  registry.SetRootKey(TRegistryRoot::HKEY_CLASSES_ROOT);
  return registry.KeyExists("\\" + TRegistryLocator::GetProductRoot(AProductType) + "\\ODMA64");
}

void TQueltoRegistry::CopyLegacyVistarRegistryKeysIfNeeded(TProductType AProductType) {
  const std::shared_ptr<IRegistryStore> store = GetRegistryStore();
  try {
    CopyKeyTree(*store, kLegacyVistarKey, GetProductKey(AProductType) + "\\Vistar");
  } catch (const ERegistryException&) {
    // A value that cannot be read or written stops the copy there.
  }
}

// ---------------------------------------------------------------------------
// Settings folders

std::string GetAppDataFolder(bool ADiscriminateUser) {
  const std::string folder = ADiscriminateUser ? GetUserAppDataFolder() : GetCommonAppDataFolder();
  return IncludeTrailingPathDelimiter(folder);
}

std::string GetSettingsVersionFolderName() {
  const std::string version = GetQueltoVersionText();
  if (version.empty()) return "Default";
  return TRegistryLocator::GetVersionRoot(version);
}

std::string GetSettingsRootFolder(bool ADiscriminateUser) {
  return GetAppDataFolder(ADiscriminateUser) + kSettingsFamily + GetSettingsVersionFolderName();
}

std::string FindPreviousSettingsFolder(bool ADiscriminateUser) {
  const std::string version = GetSettingsVersionFolderName();
  int year = 0;
  if (version == "Default" || !TryStrToInt(version.substr(0, version.find('.')), year)) return std::string();
  const std::string appData = GetAppDataFolder(ADiscriminateUser);
  while (year >= 20) {
    --year;
    std::string candidate;
    if (year >= 23) candidate = appData + kSettingsFamily + TwoDigits(year) + ".00.00";
    else if (year >= 20) candidate = appData + kMiddleLayoutFamily + TwoDigits(year) + ".00.00";
    else candidate = appData + kOldestLayoutFolder;
    if (FolderExists(candidate)) return candidate;
  }
  return std::string();
}

std::string GetUserSettingsFolder(const std::string& AAppIdentifier, bool ADiscriminateUser) {
  const std::string root = GetSettingsRootFolder(ADiscriminateUser);
  if (!FolderExists(root)) {
    const std::string previous = FindPreviousSettingsFolder(ADiscriminateUser);
    if (!previous.empty()) {
      // Failures leave the folder as it is: the settings then start from their defaults.
      CopyDirectory(WithoutTrailingDelimiter(previous), root);
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(root, ec))
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
          std::error_code ignored;
          std::filesystem::remove(entry.path() / "Materials.settings.xml", ignored);
        }
    }
  }
  return root + "/" + AAppIdentifier + "/";
}

}  // namespace qvx
