// The product-wide registry values of the suite and the per-user settings folders.
//
// TQueltoRegistry reads and writes a few values under the versioned product key
// \Software\Corvane\Quelto\<YY>.00.00\<product> (current user: Boolean
// preferences; local machine: installation information; classes root: the
// document-management registration). Keys are opened for reading without ever
// being created; nothing is cached.
//
// The settings folder of a program is
//   <application data>/Tarnwell/Quelto/<YY>.00.00/<application identifier>/
// where the application-data folder is the user's configuration folder, or the
// folder shared by all users when the caller does not discriminate the user.
// The first time a release runs, the newest earlier release's folder is copied
// (without its "Materials.settings.xml" files).
#pragma once

#include <optional>
#include <string>

#include "core/RegistryLocator.h"

namespace qvx {

// The product kinds of registry key names.
using TProductType = TRegistryProduct;
inline constexpr TProductType ptNone = TRegistryProduct::rpShared;
inline constexpr TProductType pt2DQuelto = TRegistryProduct::rp2D;
inline constexpr TProductType pt3DQuelto = TRegistryProduct::rp3D;
inline constexpr TProductType ptPylora = TRegistryProduct::rpPylora;
inline constexpr TProductType pt2DVistarViewer = TRegistryProduct::rp2DViewer;
inline constexpr TProductType pt3DVistarViewer = TRegistryProduct::rp3DViewer;

// The running program's version as "20yy.x.y.z" (a first number below 2000 is
// a file major version and gets 2000 added); empty when the program has none.
std::string GetQueltoVersionText();
// Puts another version in place of the program's (tests); nothing restores it.
void SetQueltoVersionText(std::optional<std::string> AVersion);

class TQueltoRegistry {
public:
  TQueltoRegistry() = delete;

  // The product key of the running version, e.g. \Software\Corvane\Quelto\23.00.00\Quelto3D.
  // Raises the registry locator's errors for a version not of the form 20xx.x.x.x.
  static std::string GetProductKey(TProductType AProductType);

  static bool IsAutocompleteEnabled(TProductType AProductType);
  static bool IsNewsFeedEnabled(TProductType AProductType);
  static void SetIsAutocompleteEnabled(bool AValue, TProductType AProductType);
  static void SetIsNewsFeedEnabled(bool AValue, TProductType AProductType);
  // The current user's value under the product key (any non-zero integer is
  // true); ADefault when the key or the value is missing. A value of another
  // type raises the registry's error.
  static bool GetBooleanSetting(const std::string& ABooleanKey, TProductType AProductType, bool ADefault);
  // Writes 1 or 0 under the product key of the current user (created when missing).
  static void SetBooleanSetting(const std::string& ABooleanKey, bool AValue, TProductType AProductType);

  // The string value AProductName of the local machine's "<product key>\Install", or empty.
  static std::string GetQueltoProductGUID(const std::string& AProductName, TProductType AProductType);
  static std::string GetQueltoPythonProductGUID(TProductType AProductType);
  static std::string GetQueltoPythonInternalProductGUID(TProductType AProductType);
  // The value "ProductName" of the same key, or empty.
  static std::string GetProductName(TProductType AProductType);
  // "InstallDir" / "DisplayProductName" of \Software\Corvane\Installed_Products\<GUID>;
  // empty for an empty GUID (the registry is not touched) or a missing key or value.
  static std::string GetQueltoProductInstallDir(const std::string& AProductGUID);
  static std::string GetDisplayedProductName(const std::string& AProductGUID);

  // "3D", "3DMPM": pt3DQuelto; "2D", "2DX", "2DMPM": pt2DQuelto; else ptNone (exact comparison).
  static TProductType GetProductTypeFromAppIdentifier(const std::string& AAppIdentifier);
  // Whether the classes root has the key "<product root>\ODMA64".
  static bool IsQueltoRegisteredWithDocuvault(TProductType AProductType);
  // Copies the current user's key tree \Software\Quelto\Vistar into "<product
  // key>\Vistar": strings, expandable strings, integers and binary values; a
  // target key that exists keeps its values, its missing sub-keys are filled.
  static void CopyLegacyVistarRegistryKeysIfNeeded(TProductType AProductType);
};

// The application-data folder with a trailing "/": the user's own when
// ADiscriminateUser, else the one shared by all users; empty when unknown.
std::string GetAppDataFolder(bool ADiscriminateUser);
// "<YY>.00.00" of the running version, or "Default" when it has none.
std::string GetSettingsVersionFolderName();
// <application data>/Tarnwell/Quelto/<version folder>
std::string GetSettingsRootFolder(bool ADiscriminateUser);
// The newest settings folder of an earlier release, or empty.
std::string FindPreviousSettingsFolder(bool ADiscriminateUser);
// The program's settings folder with a trailing "/". The release folder is
// carried over from an earlier release the first time; the folder itself is
// created by the first save into it.
std::string GetUserSettingsFolder(const std::string& AAppIdentifier, bool ADiscriminateUser);

}  // namespace qvx
