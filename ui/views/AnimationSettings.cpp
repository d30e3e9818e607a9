/*
 * Keeps the animation dialog's choices in the registry and works out its window-free rules.
 * Reading and writing both go through ForEachValue, which pairs each field with its value name,
 * while overloads chosen by the field's type do the conversion. Reading changes only the fields
 * whose values are stored, so SetDefaults belongs before ReadFromRegistry where the missing ones
 * need a sensible start. The remaining functions keep no state and turn edit texts, file names and
 * call types into answers.
 */
#include "ui/views/AnimationSettings.h"

#include <cmath>
#include <exception>
#include <filesystem>

#include "platform/os/Registry.h"
#include "runtime/AsciiText.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {

namespace animation_settings {

// The values in the order they are written.
template <class F>
void ForEachValue(TAnimationSettings& ASettings, F&& AVisit) {
  // These names are the stored format: a renamed one is no longer found, and its field silently
  // keeps what it had. A new field needs an entry here to be both read and written.
  AVisit("ImageWidth", ASettings.ImageWidth);
  AVisit("ImageHeight", ASettings.ImageHeight);
  AVisit("LockAspectRatio", ASettings.LockAspectRatio);
  AVisit("ShowAnimation", ASettings.ShowAnimation);
  AVisit("AnimationSpeed", ASettings.AnimationSpeed);
  AVisit("Compressor", ASettings.Compressor);
  AVisit("UseCurrentLegendAndDeformation", ASettings.UseCurrentLegendAndDeformation);
  AVisit("ShowLegend", ASettings.ShowLegend);
  AVisit("ShowTitle", ASettings.ShowTitle);
  AVisit("ShowRulers", ASettings.ShowRulers);
  AVisit("RotateCamera", ASettings.RotateCamera);
  AVisit("RotationSteps", ASettings.RotationSteps);
}

// The visitor is one generic lambda, so a field of another type needs its own overload here and in
// StoredValue.
void ReadValue(const TRegistry& ARegistry, const char* AName, std::int32_t& AValue) {
  AValue = ARegistry.ReadInteger(AName);
}
void ReadValue(const TRegistry& ARegistry, const char* AName, bool& AValue) { AValue = ARegistry.ReadBool(AName); }
void ReadValue(const TRegistry& ARegistry, const char* AName, std::string& AValue) {
  AValue = ARegistry.ReadString(AName);
}
// The values as the registry keeps them (a Boolean as the integer 1 or 0).
TRegistryValue StoredValue(std::int32_t AValue) { return TRegistryValue::Int(AValue); }
TRegistryValue StoredValue(bool AValue) { return TRegistryValue::Int(AValue ? 1 : 0); }
TRegistryValue StoredValue(const std::string& AValue) { return TRegistryValue::String(AValue); }

// The search resumes behind the inserted text, so a replacement that contains AFrom is not
// replaced again. AFrom must not be empty, as it would match everywhere and the loop would not
// end.
void ReplaceAll(std::string& AText, const std::string& AFrom, const std::string& ATo) {
  for (std::size_t at = AText.find(AFrom); at != std::string::npos; at = AText.find(AFrom, at + ATo.size()))
    AText.replace(at, AFrom.size(), ATo);
}

}  // namespace animation_settings

// The assignment of a fresh object first clears the fields not named below, the compressor's text
// included.
void TAnimationSettings::SetDefaults(std::int32_t AViewWidth, std::int32_t AViewHeight) {
  *this = TAnimationSettings{};
  ImageWidth = AViewWidth;
  ImageHeight = AViewHeight;
  LockAspectRatio = true;
  ShowLegend = true;
  RotationSteps = 90;
  AnimationSpeed = 30;
}

bool TAnimationSettings::ReadFromRegistry() {
  TRegistry registry(true);
  registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly(TGlobalGUIDefinitionsRegistry::GetAnimationSettingsKey())) return false;
  try {
    animation_settings::ForEachValue(*this, [&](const char* AName, auto& AValue) {
      // An absent value is skipped rather than read, so settings stored without it still load.
      if (registry.ValueExists(AName)) animation_settings::ReadValue(registry, AName, AValue);
    });
  } catch (const std::exception&) {
    // Values are read in ForEachValue's order and nothing is rolled back: if LockAspectRatio
    // fails, the two image sizes are already replaced and later fields are untouched.
    return false;
  }
  return true;
}

// Works on a copy because ForEachValue takes a changeable object and this method is const.
void TAnimationSettings::WriteToRegistry() const {
  TRegistry registry;
  registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  if (!registry.OpenKey(TGlobalGUIDefinitionsRegistry::GetAnimationSettingsKey(), true)) return;
  // The twelve values in one change of the store: a key file is written once, however many values it holds.
  TAnimationSettings copy = *this;
  TRegistryValueList values;
  animation_settings::ForEachValue(copy, [&](const char* AName, const auto& AValue) {
    values.emplace_back(AName, animation_settings::StoredValue(AValue));
  });
  registry.WriteValues(values);
}

// Aspect 0.5 with width 801 gives 400.5 and so 400; width 803 gives 401.5 and so 402. An infinite
// or undefined aspect, as from a view of width 0, ends as 0, since converting it to an integer
// would be undefined.
std::int32_t LockedImageHeight(double AAspect, std::int32_t AWidth) {
  const double height = std::nearbyint(AAspect * AWidth);  // the default rounding: halves to even
  if (!std::isfinite(height) || height < 0) return 0;
  return height > 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(height);
}

std::int32_t AnimationEditValue(const std::string& AText, std::int32_t ADefault) {
  // At most ten characters, sign included, keep the 64-bit sum below from overflowing; the range
  // test then turns "2147483648" into ADefault.
  if (AText.empty() || AText.size() > 10) return ADefault;
  std::int64_t value = 0;
  std::size_t i = 0;
  const bool negative = AText[0] == '-';
  if (negative || AText[0] == '+') ++i;
  // A lone sign is no number.
  if (i == AText.size()) return ADefault;
  for (; i < AText.size(); ++i) {
    if (AText[i] < '0' || AText[i] > '9') return ADefault;
    value = value * 10 + (AText[i] - '0');
  }
  if (negative) value = -value;
  if (value > 2147483647 || value < -2147483647 - 1) return ADefault;
  return static_cast<std::int32_t>(value);
}

bool AnimationEditAcceptsKey(const std::string& AText, char32_t AKey) {
  // Control keys pass even when the edit is full, so the user can still erase. Signs are refused
  // here although AnimationEditValue would read them.
  if (AKey >= U'0' && AKey <= U'9') return AText.size() < 6;
  return AKey == 127 || AKey < 32;
}

std::string CompleteAnimationFileName(const std::string& AName) {
  const std::filesystem::path path(AName);
  const std::string extension = path.filename().string().empty() ? std::string() : path.extension().string();
  // Must come before the extension test: the extension of "film." is ".", not empty, so the name
  // would otherwise be returned as it is.
  if (!AName.empty() && AName.back() == '.') return AName + "avi";
  // Only the last path component counts: "v1.2/film" becomes "v1.2/film.avi", while "film.mp4"
  // stays.
  if (extension.empty()) return AName + ".avi";
  return AName;
}

std::string ProposedAnimationFileName(const std::string& ATemporaryDirectory, const std::string& AProjectFileName,
                                      const std::string& AProjectName, const std::string& AProgramDirectory) {
  std::string name;
  if (!AProjectFileName.empty()) {
    // A relative project file is placed under the temporary directory; an absolute one replaces
    // it. "/work/a/a.dat" with project name "Dam" gives "/work/Dam.avi".
    const std::filesystem::path file = std::filesystem::path(ATemporaryDirectory) / AProjectFileName;
    name = (file.parent_path().parent_path() / (AProjectName + ".avi")).string();
  } else {
    name = (std::filesystem::path(AProgramDirectory) / "Untitled.avi").string();
  }
  // These replacements run over the whole path, folder names included.
  animation_settings::ReplaceAll(name, "\t", "\\T");
  animation_settings::ReplaceAll(name, "\n", "\\N");
  std::erase(name, '<');
  std::erase(name, '>');
  return name;
}

// A new call type answers false both here and in AnimationHasNoSteps until it is listed, and so
// counts among those filmed by phases.
bool AnimationShowsSteps(TCallType ACallType) {
  return ACallType == TCallType::cltCalculationResults || ACallType == TCallType::cltPreviewIntermediateResults;
}

bool AnimationHasNoSteps(TCallType ACallType) {
  return ACallType == TCallType::cltGeneratedMesh || ACallType == TCallType::cltGeneratedMeshUnnamed;
}

}  // namespace qvx
