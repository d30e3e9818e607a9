// The on/off switches of one view: the view flags (axes, model contour and the
// panels around the drawing) and the geometry flags (which parts of the model
// are drawn: element contours, materials, loads, fixities, numbers, structures,
// plastic points, force components ...). Each view's display manager owns one,
// of the class that fits the view; that class decides which flags the view
// manages, and only managed flags are saved with the view ("Flags"), copied
// between views and written to the registry. Defaults come from the call type
// (why the viewer was opened) and from the user's last settings in the registry.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "core/Observers.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"

namespace pugi {
class xml_node;
}

namespace qvx {

// The view flags; the last five are the panels. Identifiers (accepted by the
// text forms of AddViewFlag and RemoveViewFlag), storage names (registry value
// and XML element names) and English display names (translated at start-up).
#define QVX_VIEW_FLAG(X)                             \
  X(vfAxes, "Axes", "Axes")                          \
  X(vfModelContour, "ModelContour", "Model contour") \
  X(vfRulers, "Rulers", "Rulers")                    \
  X(vfLegend, "Legend", "Legend")                    \
  X(vfTitle, "Title", "Title")                       \
  X(vfCommandLine, "CommandLine", "Command line")    \
  X(vfModelExplorer, "ModelExplorer", "Model explorer")
QVX_ENUM(TViewFlag, std::uint8_t, QVX_VIEW_FLAG)
using TViewFlagSet = EnumSet<TViewFlag>;

inline constexpr TViewFlagSet kPanelViewFlags = {TViewFlag::vfRulers, TViewFlag::vfLegend, TViewFlag::vfTitle,
                                                 TViewFlag::vfCommandLine, TViewFlag::vfModelExplorer};

std::string ViewFlagStorageName(TViewFlag AFlag);
// Translated at start-up (InitializeFlagManager); English before.
std::string ViewFlagDisplayName(TViewFlag AFlag);

// A set of geometry flags, numbers 0..103 (1..100 are used). Numbers outside
// read as absent and are never stored.
class TGeometryFlagSet {
public:
  static constexpr int kSize = 104;

  TGeometryFlagSet() = default;
  TGeometryFlagSet(std::initializer_list<int> AFlags) {
    for (int flag : AFlags) Include(flag);
  }
  // The flags AFirst..ALast.
  static TGeometryFlagSet Range(int AFirst, int ALast);

  bool Contains(int AFlag) const { return AFlag >= 0 && AFlag < kSize && FBits[static_cast<std::size_t>(AFlag)]; }
  TGeometryFlagSet& Include(int AFlag) {
    if (AFlag >= 0 && AFlag < kSize) FBits.set(static_cast<std::size_t>(AFlag));
    return *this;
  }
  TGeometryFlagSet& Exclude(int AFlag) {
    if (AFlag >= 0 && AFlag < kSize) FBits.reset(static_cast<std::size_t>(AFlag));
    return *this;
  }
  bool Empty() const { return FBits.none(); }
  int Count() const { return static_cast<int>(FBits.count()); }
  TGeometryFlagSet operator|(const TGeometryFlagSet& AOther) const { return TGeometryFlagSet(FBits | AOther.FBits); }
  TGeometryFlagSet operator&(const TGeometryFlagSet& AOther) const { return TGeometryFlagSet(FBits & AOther.FBits); }
  TGeometryFlagSet operator-(const TGeometryFlagSet& AOther) const { return TGeometryFlagSet(FBits & ~AOther.FBits); }
  bool operator==(const TGeometryFlagSet&) const = default;

private:
  explicit TGeometryFlagSet(std::bitset<kSize> ABits) : FBits(ABits) {}
  std::bitset<kSize> FBits;
};

// What the catalogue knows of a geometry flag.
struct TGeometryFlagProperties {
  std::string_view Name;         // display name, not translated
  std::string_view StorageName;  // registry value name, XML element name and command keyword
  bool IsAvailableForMPM = false;
};
// The catalogue entry of flags 1..100; empty names for the unnamed flags and outside 1..100.
const TGeometryFlagProperties& GeometryFlagProperties(int AFlag);
// Whether the flag has a name (those are stored, saved and read).
bool IsPersistableGeometryFlag(int AFlag);

inline constexpr int kFirstGeometryFlag = 1;
inline constexpr int kLastGeometryFlag = 100;

// The geometry flags the drawing code reads by number.
namespace geometry_flags {
inline constexpr int kElementContours = 1;
inline constexpr int kElementDeformationContours = 2;
inline constexpr int kMaterials = 3;
inline constexpr int kPhreaticLevel = 4;
inline constexpr int kClusterContours = 15;
inline constexpr int kCrossSectionContour = 16;
inline constexpr int kNodeNumbers = 17;
inline constexpr int kInputNodeNumbers = 18;
inline constexpr int kStressPointNumbers = 19;
inline constexpr int kForcesAsLoads = 52;
inline constexpr int kForcesAsEquivalentForces = 54;
inline constexpr int kHinge = 73;
inline constexpr int kFrames = 74;
inline constexpr int kSelectionLabels = 75;
inline constexpr int kElasticPoint = 85;
}  // namespace geometry_flags
// The force components (45..60) and the plastic-point flags of the display manager.
TGeometryFlagSet ForceGeometryFlags();
TGeometryFlagSet PlasticPointGeometryFlags();
// The geometry flag of a stress point's plastic-point code: 1..5 → 40..44, 6 → 92,
// 11..15 → 76..80, 16 → 93, 17 → 88, 18 → 89, 19 → 90, any other → 85 ("ElasticPoint").
int PlasticPointCodeToGeometryFlag(std::uint8_t ACode);

class TFlagManager : public TObject {
public:
  ~TFlagManager() override = default;
  TFlagManager(const TFlagManager&) = delete;
  TFlagManager& operator=(const TFlagManager&) = delete;

  std::string ClassName() const override { return "TFlagManager"; }

  // Copies the source's change handler, HideAllPanels, the view flags it manages
  // (as they read, so hidden panels arrive cleared) and the geometry flags it
  // manages; the others stay. Sets Changed; no event.
  void Assign(const TFlagManager& ASource);

  // --- View flags ---
  // The flag's bit; a panel reads false while HideAllPanels is on.
  bool IsViewFlagSet(TViewFlag AViewFlag) const;
  // False for a panel while HideAllPanels is on.
  bool IsViewFlagEnabled(TViewFlag AViewFlag) const;
  // Add, remove and switch act on the flag as it reads (IsViewFlagSet): adding or
  // switching on a panel ends HideAllPanels. A change calls OnChange and sets Changed.
  void AddViewFlag(TViewFlag AViewFlag);
  void RemoveViewFlag(TViewFlag AViewFlag);
  // By identifier ("vfLegend", any case); an unknown text means vfAxes.
  void AddViewFlag(std::string_view AViewFlag);
  void RemoveViewFlag(std::string_view AViewFlag);
  // Always calls OnChange and sets Changed.
  void SwitchViewFlag(TViewFlag AViewFlag);

  // --- Geometry flags ---
  bool IsGeometryFlagSet(int AFlag) const { return FGeometryFlags.Contains(AFlag); }
  void AddGeometryFlag(int AFlag);
  void RemoveGeometryFlag(int AFlag);
  // By storage name (any case); an unknown text means flag 1.
  void AddGeometryFlag(std::string_view AFlag);
  void RemoveGeometryFlag(std::string_view AFlag);
  void SwitchGeometryFlag(int AFlag);
  // Each force flag (45..60) on exactly when in AGeometryFlags; no event, Changed untouched.
  void SetForceFlags(const TGeometryFlagSet& AGeometryFlags);
  // Which numbers a plot writes on material areas.
  TMaterialInfoText GetMaterialInfoText() const;

  // --- Persistence ---
  // Appends "Flags" with the managed persistable flags, the seven view flags and HideAllPanels.
  void SaveToXML(pugi::xml_node& ARoot) const;
  // From "Flags" anywhere below ARoot (nothing without it): the flags become
  // exactly those saved as true. No event; Changed untouched. Raises
  // EConvertError, naming the element, for a malformed value, changing nothing.
  void LoadFromXML(const pugi::xml_node& ARoot);
  // The managed view flags and HideAllPanels under the view-settings key, the
  // managed persistable geometry flags under the geometry-settings key.
  void WriteToRegistry() const;

  // --- Managed flags ---
  virtual bool IsGeometryFlagManaged(int AFlag) const = 0;
  virtual bool IsViewFlagManaged(TViewFlag AViewFlag) const = 0;

  // --- Properties (writing stores the value alone) ---
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = std::move(AValue); }
  TViewFlagSet ViewFlags() const { return FViewFlags; }
  void SetViewFlags(TViewFlagSet AValue) { FViewFlags = AValue; }
  bool HideAllPanels() const { return FHideAllPanels; }
  void SetHideAllPanels(bool AValue) { FHideAllPanels = AValue; }
  bool Changed() const { return FChanged; }
  void SetChanged(bool AValue) { FChanged = AValue; }
  const TGeometryFlagSet& GeometryFlags() const { return FGeometryFlags; }
  void SetGeometryFlags(const TGeometryFlagSet& AValue) { FGeometryFlags = AValue; }
  const TGeometryFlagSet& ForceNotPersistGeometryFlags() const { return FForceNotPersistGeometryFlags; }

protected:
  TFlagManager() = default;
  // The construction steps that reach the class's own defaults; every concrete
  // class (they are final) runs it at the end of its constructor. Raises
  // Exception "Unexpected CallType: %d" for a call type without defaults.
  void Construct(TCallType ACallType, bool AIs3D);

  // The geometry flags of a new view by call type (replacing the whole set).
  virtual void SetDefaultGeometryFlags(TCallType ACallType, bool AIs3D);
  // Flags this view must neither save nor copy.
  virtual void SetNotPersistedGeometryFlags(TCallType ACallType, bool AIs3D);

  void Changing();

  TNotifyEvent FOnChange;
  TViewFlagSet FViewFlags;
  bool FHideAllPanels = false;
  bool FChanged = false;
  TGeometryFlagSet FGeometryFlags;
  TGeometryFlagSet FForceNotPersistGeometryFlags;
};

// Model views: every flag but 16, 45..62, 68, 69, 74, 75 and 87; all view flags.
class TFlagManagerModel final : public TFlagManager {
public:
  TFlagManagerModel(TCallType ACallType, bool AIs3D) { Construct(ACallType, AIs3D); }
  std::string ClassName() const override { return "TFlagManagerModel"; }
  bool IsGeometryFlagManaged(int AFlag) const override;
  bool IsViewFlagManaged(TViewFlag AViewFlag) const override;
};

// Force views: the force components 45..60; all view flags.
class TFlagManagerForces final : public TFlagManager {
public:
  TFlagManagerForces(TCallType ACallType, bool AIs3D) { Construct(ACallType, AIs3D); }
  std::string ClassName() const override { return "TFlagManagerForces"; }
  bool IsGeometryFlagManaged(int AFlag) const override;
  bool IsViewFlagManaged(TViewFlag AViewFlag) const override;
};

// Structure views: flag 62 only, no view flags; a 3D mesh-point selection shows materials.
class TFlagManagerStructures final : public TFlagManager {
public:
  TFlagManagerStructures(TCallType ACallType, bool AIs3D) { Construct(ACallType, AIs3D); }
  std::string ClassName() const override { return "TFlagManagerStructures"; }
  bool IsGeometryFlagManaged(int AFlag) const override;
  bool IsViewFlagManaged(TViewFlag AViewFlag) const override;

protected:
  void SetDefaultGeometryFlags(TCallType ACallType, bool AIs3D) override;
};

// Cross sections: flags 16, 61, 68, 69 and 87; all view flags.
class TFlagManagerCrossSection final : public TFlagManager {
public:
  TFlagManagerCrossSection(TCallType ACallType, bool AIs3D) { Construct(ACallType, AIs3D); }
  std::string ClassName() const override { return "TFlagManagerCrossSection"; }
  bool IsGeometryFlagManaged(int AFlag) const override;
  bool IsViewFlagManaged(TViewFlag AViewFlag) const override;
};

// Start-up: translates the view flags' display names for the chosen language.
void InitializeFlagManager();
// Unit end: the English names stand again.
void FinalizeFlagManager();

}  // namespace qvx
