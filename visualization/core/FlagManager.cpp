/*
 * Keeps the on/off state of a view's display options in two sets, view flags and numbered geometry
 * flags, and carries them between the registry, XML and other managers. Construct builds the state
 * in layers: built-in defaults for the call type first, then whatever the registry holds, then the
 * flags that must be on. Add, Remove and Switch alter a set and then report through Changing,
 * while loading and SetForceFlags write the sets directly. The descendants differ mainly in which
 * flags they manage, which decides what Assign copies and what WriteToRegistry stores. Flag names
 * come from two catalogues built on first use, whose storage names serve as both registry value
 * names and XML element names.
 */
#include "visualization/core/FlagManager.h"

#include <array>
#include <optional>

#include <pugixml.hpp>

#include "core/Translate.h"
#include "platform/os/Registry.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/ViewSettingsXml.h"

namespace qvx {

namespace flag_manager {

constexpr std::size_t kViewFlagCount = EnumCount<TViewFlag>();

// Both name tables expand the same flag list, so a name's position equals the numeric value of its
// TViewFlag. A flag added to the list gets its storage and display name together.
#define QVX_VIEW_FLAG_STORAGE(id, storage, display) storage,
constexpr std::array<std::string_view, kViewFlagCount> kViewFlagStorageNames = {QVX_VIEW_FLAG(QVX_VIEW_FLAG_STORAGE)};
#undef QVX_VIEW_FLAG_STORAGE
#define QVX_VIEW_FLAG_DISPLAY(id, storage, display) display,
constexpr std::array<std::string_view, kViewFlagCount> kViewFlagDisplayNames = {QVX_VIEW_FLAG(QVX_VIEW_FLAG_DISPLAY)};
#undef QVX_VIEW_FLAG_DISPLAY

// Names both the registry value and the XML element; changing it would orphan settings that are
// already stored.
constexpr std::string_view kHideAllPanels = "HideAllPanels";
constexpr std::string_view kFlagsElement = "Flags";
// Always on after construction: input node numbers and selection labels.
constexpr int kInputNodeNumbersFlag = geometry_flags::kInputNodeNumbers;
constexpr int kSelectionLabelsFlag = geometry_flags::kSelectionLabels;
constexpr int kMaterialsFlag = geometry_flags::kMaterials;

// The names start in English, so a lookup works before InitializeFlagManager has run. The
// reference is writable because that function and FinalizeFlagManager overwrite the table in
// place.
std::array<std::string, kViewFlagCount>& DisplayNames() {
  static std::array<std::string, kViewFlagCount> names = [] {
    std::array<std::string, kViewFlagCount> english;
    for (std::size_t i = 0; i < kViewFlagCount; ++i) english[i] = std::string(kViewFlagDisplayNames[i]);
    return english;
  }();
  return names;
}

// Indexed directly by flag number. A number the list doesn't mention keeps an empty entry, and its
// empty storage name is what marks it as not persistable.
const std::array<TGeometryFlagProperties, kLastGeometryFlag + 1>& GeometryFlagCatalogue() {
  static const auto catalogue = [] {
    std::array<TGeometryFlagProperties, kLastGeometryFlag + 1> table{};
#define QVX_GEOMETRY_FLAG(number, storage, display, mpm) table[number] = {display, storage, mpm};
#include "visualization/core/GeometryFlags.inc"
#undef QVX_GEOMETRY_FLAG
    return table;
  }();
  return catalogue;
}

template <class F>
void ForEachPersistableFlag(F&& AFunction) {
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag)
    if (IsPersistableGeometryFlag(flag)) AFunction(flag);
}

template <class F>
void ForEachViewFlag(F&& AFunction) {
  // The cast relies on the view flags being numbered from 0 without gaps.
  for (std::size_t i = 0; i < kViewFlagCount; ++i) AFunction(static_cast<TViewFlag>(i));
}

bool IsPanel(TViewFlag AFlag) { return kPanelViewFlags.Contains(AFlag); }

// A text that names no view flag answers vfAxes, so the text overloads of AddViewFlag and
// RemoveViewFlag then act on the axes.
TViewFlag ViewFlagFromString(std::string_view AText) {
  return EnumFromName<TViewFlag>(AText).value_or(TViewFlag::vfAxes);
}

// Compares storage names without regard to ASCII case. Only persistable flags can be found; any
// other text answers kFirstGeometryFlag.
int GeometryFlagFromString(std::string_view AText) {
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag)
    if (IsPersistableGeometryFlag(flag) && SameTextAscii(GeometryFlagCatalogue()[flag].StorageName, AText)) return flag;
  return kFirstGeometryFlag;
}

// Reads a Boolean value of the open key; nothing when it is missing or unreadable.
std::optional<bool> ReadRegistryBool(const TRegistry& ARegistry, std::string_view AName) {
  const std::string name(AName);
  try {
    if (ARegistry.ValueExists(name)) return ARegistry.ReadBool(name);
  } catch (const ERegistryException&) {
    // A value of another type leaves the flag as it is.
  }
  // Nothing is kept apart from false, so callers leave a default alone instead of switching it
  // off.
  return std::nullopt;
}

}  // namespace flag_manager

using namespace flag_manager;

// --- Catalogues -----------------------------------------------------------------------

std::string ViewFlagStorageName(TViewFlag AFlag) {
  // A value outside the enumeration, a negative one included, becomes an index past the end and
  // gives an empty name.
  const auto i = static_cast<std::size_t>(AFlag);
  return i < kViewFlagCount ? std::string(kViewFlagStorageNames[i]) : std::string();
}

std::string ViewFlagDisplayName(TViewFlag AFlag) {
  const auto i = static_cast<std::size_t>(AFlag);
  return i < kViewFlagCount ? DisplayNames()[i] : std::string();
}

// Both ends belong to the range; a first number above the last gives an empty set.
TGeometryFlagSet TGeometryFlagSet::Range(int AFirst, int ALast) {
  TGeometryFlagSet set;
  for (int flag = AFirst; flag <= ALast; ++flag) set.Include(flag);
  return set;
}

// Numbers outside the catalogue share one empty record, so the returned reference stays valid and
// IsPersistableGeometryFlag answers false for them.
const TGeometryFlagProperties& GeometryFlagProperties(int AFlag) {
  static const TGeometryFlagProperties none{};
  return AFlag >= kFirstGeometryFlag && AFlag <= kLastGeometryFlag ? GeometryFlagCatalogue()[AFlag] : none;
}

bool IsPersistableGeometryFlag(int AFlag) { return !GeometryFlagProperties(AFlag).StorageName.empty(); }

// SetForceFlags and both IsGeometryFlagManaged of the model and forces managers spell out this
// range themselves, so a change here has to be made there too.
TGeometryFlagSet ForceGeometryFlags() { return TGeometryFlagSet::Range(45, 60); }

// These are exactly the flags PlasticPointCodeToGeometryFlag can answer; a new code there needs
// its flag here.
TGeometryFlagSet PlasticPointGeometryFlags() {
  return TGeometryFlagSet::Range(40, 44) | TGeometryFlagSet::Range(76, 80) | TGeometryFlagSet{85, 88, 89, 90, 92, 93};
}

// Two runs of codes map by a fixed offset, the rest one by one: code 3 gives 39 + 3 = 42, code 12
// gives 65 + 12 = 77. A code without an entry, such as 0 or 7, gives 85.
int PlasticPointCodeToGeometryFlag(std::uint8_t ACode) {
  if (ACode >= 1 && ACode <= 5) return 39 + ACode;
  if (ACode >= 11 && ACode <= 15) return 65 + ACode;
  switch (ACode) {
    case 6: return 92;
    case 16: return 93;
    case 17: return 88;
    case 18: return 89;
    case 19: return 90;
    default: return 85;
  }
}

void InitializeFlagManager() {
  // Translates from the English constants and not from the current names, so a repeated call
  // starts from the source text again.
  for (std::size_t i = 0; i < kViewFlagCount; ++i) DisplayNames()[i] = TranslateText(kViewFlagDisplayNames[i]);
}

void FinalizeFlagManager() {
  for (std::size_t i = 0; i < kViewFlagCount; ++i) DisplayNames()[i] = std::string(kViewFlagDisplayNames[i]);
}

// --- Construction ---------------------------------------------------------------------

void TFlagManager::Construct(TCallType ACallType, bool AIs3D) {
  FViewFlags = {};
  FGeometryFlags = {};
  FForceNotPersistGeometryFlags = {};
  AddGeometryFlag(kSelectionLabelsFlag);
  FViewFlags = TViewFlagSet::All();
  // The command line under the plot is asked for; every other panel shows unless stored off.
  FViewFlags.Exclude(TViewFlag::vfCommandLine);

  TRegistry registry(true);
  if (registry.OpenKeyReadOnly(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey())) {
    ForEachViewFlag([&](TViewFlag flag) {
      if (const auto on = ReadRegistryBool(registry, kViewFlagStorageNames[static_cast<std::size_t>(flag)]))
        *on ? FViewFlags.Include(flag) : FViewFlags.Exclude(flag);
    });
    if (const auto hide = ReadRegistryBool(registry, kHideAllPanels)) FHideAllPanels = *hide;
  }

  // The defaults have to come before the stored geometry flags, because they replace the whole set
  // and would wipe out values already read. A flag with no stored value keeps its default.
  SetDefaultGeometryFlags(ACallType, AIs3D);
  SetNotPersistedGeometryFlags(ACallType, AIs3D);

  if (registry.OpenKeyReadOnly(TGlobalGUIDefinitionsRegistry::GetGeometrySettingsKey()))
    ForEachPersistableFlag([&](int flag) {
      if (const auto on = ReadRegistryBool(registry, GeometryFlagCatalogue()[flag].StorageName))
        *on ? FGeometryFlags.Include(flag) : FGeometryFlags.Exclude(flag);
    });

  // Comes last because the defaults may drop these two flags and a stored false may switch them
  // off.
  AddGeometryFlag(kInputNodeNumbersFlag);
  AddGeometryFlag(kSelectionLabelsFlag);
}

// Each listed call type replaces the whole set, except 6, which leaves it as it is. Call type 2
// gets flag 3 only when the view is not 3D. An unknown call type throws.
void TFlagManager::SetDefaultGeometryFlags(TCallType ACallType, bool AIs3D) {
  const int callType = static_cast<int>(ACallType);
  switch (callType) {
    case 1:
    case 9: FGeometryFlags = {1, 3, 15, 74}; break;
    case 2: FGeometryFlags = AIs3D ? TGeometryFlagSet{1, 15, 74} : TGeometryFlagSet{1, 3, 15, 74}; break;
    case 3:
    case 4: FGeometryFlags = {1, 3, 4, 10, 15, 74}; break;
    case 5:
    case 10:
    case 11: FGeometryFlags = {1, 3, 15, 74, 87}; break;
    case 6: break;
    default: throw Exception(Format("Unexpected CallType: %d", {callType}));
  }
}

// Only marks the flag; the descendants' IsGeometryFlagManaged refuse marked flags, which keeps
// them out of Assign, SaveToXML and WriteToRegistry.
void TFlagManager::SetNotPersistedGeometryFlags(TCallType ACallType, bool AIs3D) {
  if (AIs3D && ACallType == TCallType::cltMeshPointSelection) FForceNotPersistGeometryFlags.Include(kMaterialsFlag);
}

// Callers alter their set first, so the listener sees the new state. FChanged is set only after
// the listener returns.
void TFlagManager::Changing() {
  if (FOnChange) FOnChange(this);
  FChanged = true;
}

// The source decides which flags are copied; those it does not manage keep their value here. The
// listener is taken over too but not called, though the manager counts as changed.
void TFlagManager::Assign(const TFlagManager& ASource) {
  FOnChange = ASource.FOnChange;
  FHideAllPanels = ASource.FHideAllPanels;
  FChanged = true;
  ForEachViewFlag([&](TViewFlag flag) {
    if (!ASource.IsViewFlagManaged(flag)) return;
    ASource.IsViewFlagSet(flag) ? FViewFlags.Include(flag) : FViewFlags.Exclude(flag);
  });
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag) {
    if (!ASource.IsGeometryFlagManaged(flag)) continue;
    ASource.IsGeometryFlagSet(flag) ? FGeometryFlags.Include(flag) : FGeometryFlags.Exclude(flag);
  }
}

// --- View flags -----------------------------------------------------------------------

bool TFlagManager::IsViewFlagSet(TViewFlag AViewFlag) const {
  // Hiding all panels masks their flags without clearing them, so each panel's own choice is there
  // again when the mask is lifted.
  if (FHideAllPanels && IsPanel(AViewFlag)) return false;
  return FViewFlags.Contains(AViewFlag);
}

bool TFlagManager::IsViewFlagEnabled(TViewFlag AViewFlag) const { return !(FHideAllPanels && IsPanel(AViewFlag)); }

void TFlagManager::AddViewFlag(TViewFlag AViewFlag) {
  // While all panels are hidden, a panel counts as off even if its flag is in the set, so the call
  // goes on and lifts the mask. That also brings back the other panels whose flags are on.
  if (IsViewFlagSet(AViewFlag)) return;
  FViewFlags.Include(AViewFlag);
  if (IsPanel(AViewFlag)) FHideAllPanels = false;
  Changing();
}

void TFlagManager::RemoveViewFlag(TViewFlag AViewFlag) {
  if (!IsViewFlagSet(AViewFlag)) return;
  FViewFlags.Exclude(AViewFlag);
  Changing();
}

void TFlagManager::AddViewFlag(std::string_view AViewFlag) { AddViewFlag(ViewFlagFromString(AViewFlag)); }

void TFlagManager::RemoveViewFlag(std::string_view AViewFlag) { RemoveViewFlag(ViewFlagFromString(AViewFlag)); }

// Goes by what is visible, not by the stored flag: switching a panel while all are hidden shows
// it.
void TFlagManager::SwitchViewFlag(TViewFlag AViewFlag) {
  if (IsViewFlagSet(AViewFlag)) {
    FViewFlags.Exclude(AViewFlag);
  } else {
    FViewFlags.Include(AViewFlag);
    if (IsPanel(AViewFlag)) FHideAllPanels = false;
  }
  Changing();
}

// --- Geometry flags -------------------------------------------------------------------

void TFlagManager::AddGeometryFlag(int AFlag) {
  // Adding a flag that is already set, or a number the set cannot hold, does nothing and notifies
  // nobody.
  if (AFlag < 0 || AFlag >= TGeometryFlagSet::kSize || FGeometryFlags.Contains(AFlag)) return;
  FGeometryFlags.Include(AFlag);
  Changing();
}

void TFlagManager::RemoveGeometryFlag(int AFlag) {
  if (!FGeometryFlags.Contains(AFlag)) return;
  FGeometryFlags.Exclude(AFlag);
  Changing();
}

void TFlagManager::AddGeometryFlag(std::string_view AFlag) { AddGeometryFlag(GeometryFlagFromString(AFlag)); }

void TFlagManager::RemoveGeometryFlag(std::string_view AFlag) { RemoveGeometryFlag(GeometryFlagFromString(AFlag)); }

void TFlagManager::SwitchGeometryFlag(int AFlag) {
  if (AFlag < 0 || AFlag >= TGeometryFlagSet::kSize) return;
  FGeometryFlags.Contains(AFlag) ? FGeometryFlags.Exclude(AFlag) : FGeometryFlags.Include(AFlag);
  Changing();
}

// Copies only flags 45 to 60 and ignores the rest of the argument. It bypasses Changing, so no
// listener is called and FChanged stays as it was.
void TFlagManager::SetForceFlags(const TGeometryFlagSet& AGeometryFlags) {
  for (int flag = 45; flag <= 60; ++flag)
    AGeometryFlags.Contains(flag) ? FGeometryFlags.Include(flag) : FGeometryFlags.Exclude(flag);
}

// The materials flag is the master switch; under it the first flag set in the order 21, 20, 24,
// 23, 26 wins. With 20 and 26 both on, the answer is mitElement.
TMaterialInfoText TFlagManager::GetMaterialInfoText() const {
  if (!IsGeometryFlagSet(kMaterialsFlag)) return TMaterialInfoText::mitNone;
  if (IsGeometryFlagSet(21)) return TMaterialInfoText::mitChain;
  if (IsGeometryFlagSet(20)) return TMaterialInfoText::mitElement;
  if (IsGeometryFlagSet(24)) return TMaterialInfoText::mitClusterSubCluster;
  if (IsGeometryFlagSet(23)) return TMaterialInfoText::mitCluster;
  if (IsGeometryFlagSet(26)) return TMaterialInfoText::mitMaterial;
  return TMaterialInfoText::mitNone;
}

// --- Persistence ----------------------------------------------------------------------

void TFlagManager::SaveToXML(pugi::xml_node& ARoot) const {
  pugi::xml_node node = AddXmlElement(ARoot, kFlagsElement);
  ForEachPersistableFlag([&](int flag) {
    if (IsGeometryFlagManaged(flag))
      WriteXmlBoolean(node, GeometryFlagCatalogue()[flag].StorageName, IsGeometryFlagSet(flag));
  });
  ForEachViewFlag([&](TViewFlag flag) {
    // Writes the flag itself and not IsViewFlagSet, so the choices for hidden panels survive; the
    // mask is saved separately below.
    WriteXmlBoolean(node, kViewFlagStorageNames[static_cast<std::size_t>(flag)], FViewFlags.Contains(flag));
  });
  WriteXmlBoolean(node, kHideAllPanels, FHideAllPanels);
}

void TFlagManager::LoadFromXML(const pugi::xml_node& ARoot) {
  const pugi::xml_node node = FindXmlElement(ARoot, kFlagsElement);
  // Without a Flags element the current state stays untouched.
  if (!node) return;
  // Everything is read before anything changes, so a malformed value changes nothing.
  // The flags' elements are indexed once: a flag is looked up by name among a hundred.
  const TXmlElementIndex elements(node);
  // The new sets start empty and a missing element reads as off, whereas a missing HideAllPanels
  // keeps the current value.
  TGeometryFlagSet geometryFlags;
  ForEachPersistableFlag([&](int flag) {
    if (elements.ReadBoolean(GeometryFlagCatalogue()[flag].StorageName).value_or(false)) geometryFlags.Include(flag);
  });
  TViewFlagSet viewFlags;
  ForEachViewFlag([&](TViewFlag flag) {
    if (elements.ReadBoolean(kViewFlagStorageNames[static_cast<std::size_t>(flag)]).value_or(false))
      viewFlags.Include(flag);
  });
  const std::optional<bool> hide = elements.ReadBoolean(kHideAllPanels);

  FGeometryFlags = geometryFlags;
  FViewFlags = viewFlags;
  if (hide) FHideAllPanels = *hide;
}

// Writes only managed flags, so managers of different kinds can share the same keys without
// overwriting each other's geometry flags. The HideAllPanels value is written by every kind.
void TFlagManager::WriteToRegistry() const {
  TRegistry registry;
  if (registry.OpenKey(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey(), true)) {
    ForEachViewFlag([&](TViewFlag flag) {
      if (IsViewFlagManaged(flag))
        registry.WriteBool(std::string(kViewFlagStorageNames[static_cast<std::size_t>(flag)]),
                           FViewFlags.Contains(flag));
    });
    registry.WriteBool(std::string(kHideAllPanels), FHideAllPanels);
  }
  if (registry.OpenKey(TGlobalGUIDefinitionsRegistry::GetGeometrySettingsKey(), true))
    ForEachPersistableFlag([&](int flag) {
      if (IsGeometryFlagManaged(flag))
        registry.WriteBool(std::string(GeometryFlagCatalogue()[flag].StorageName), FGeometryFlags.Contains(flag));
    });
}

// --- Descendants ----------------------------------------------------------------------

bool TFlagManagerModel::IsGeometryFlagManaged(int AFlag) const {
  // The excluded flags include all those the forces, structures and cross-section managers handle,
  // so no geometry flag is managed by two kinds.
  static const TGeometryFlagSet excluded = TGeometryFlagSet{16, 68, 69, 74, 75, 87} | TGeometryFlagSet::Range(45, 62);
  return AFlag >= kFirstGeometryFlag && AFlag <= kLastGeometryFlag && !excluded.Contains(AFlag) &&
         !FForceNotPersistGeometryFlags.Contains(AFlag);
}

bool TFlagManagerModel::IsViewFlagManaged(TViewFlag) const { return true; }

bool TFlagManagerForces::IsGeometryFlagManaged(int AFlag) const {
  return AFlag >= 45 && AFlag <= 60 && !FForceNotPersistGeometryFlags.Contains(AFlag);
}

bool TFlagManagerForces::IsViewFlagManaged(TViewFlag) const { return true; }

bool TFlagManagerStructures::IsGeometryFlagManaged(int AFlag) const {
  return AFlag == 62 && !FForceNotPersistGeometryFlags.Contains(AFlag);
}

// With no view flag managed, Assign from this manager and its registry writes leave the individual
// view flags alone.
bool TFlagManagerStructures::IsViewFlagManaged(TViewFlag) const { return false; }

void TFlagManagerStructures::SetDefaultGeometryFlags(TCallType ACallType, bool AIs3D) {
  // The inherited defaults assign the whole set, so the materials flag has to be added after them.
  TFlagManager::SetDefaultGeometryFlags(ACallType, AIs3D);
  if (AIs3D && ACallType == TCallType::cltMeshPointSelection) FGeometryFlags.Include(kMaterialsFlag);
}

bool TFlagManagerCrossSection::IsGeometryFlagManaged(int AFlag) const {
  // Each of these is on the model manager's excluded list; a flag added here has to be excluded
  // there as well.
  static const TGeometryFlagSet managed{16, 61, 68, 69, 87};
  return managed.Contains(AFlag) && !FForceNotPersistGeometryFlags.Contains(AFlag);
}

bool TFlagManagerCrossSection::IsViewFlagManaged(TViewFlag) const { return true; }

}  // namespace qvx
